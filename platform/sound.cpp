// Synchronous sound playback: libsndfile decodes, libpulse-simple plays and waits for the end.
#include "platform/sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <pulse/channelmap.h>
#include <pulse/simple.h>
#include <sndfile.h>

namespace arvuri::platform {

namespace {

constexpr int kMinRate = 1000;
constexpr int kMaxRate = 192000;
constexpr int kMaxSeconds = 60;
constexpr sf_count_t kChunkFrames = 4096;

struct SndfileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};
struct PulseFreer {
    void operator()(pa_simple* s) const { pa_simple_free(s); }
};

// Samples come as floats in [-1, 1] whatever the file holds: reading shorts straight from a
// float file would give near-silence, and libsndfile's scaling option would normalise it.
std::int16_t toS16(float x) { return static_cast<std::int16_t>(std::lrint(std::clamp(x, -1.0f, 1.0f) * 32767.0f)); }

}  // namespace

bool playSoundFileSync(const std::string& path) {
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file || info.frames < 1 || info.channels < 1 || info.channels > int(PA_CHANNELS_MAX) ||
        info.samplerate < kMinRate || info.samplerate > kMaxRate)
        return false;

    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_S16NE;
    spec.rate = static_cast<std::uint32_t>(info.samplerate);
    spec.channels = static_cast<std::uint8_t>(info.channels);
    // The default map covers only up to six channels; "extend" names the rest auxiliary ones.
    pa_channel_map map;
    if (!pa_channel_map_init_extend(&map, spec.channels, PA_CHANNEL_MAP_DEFAULT)) return false;
    // 300 ms queued on the server: with 50 to 200 ms an idle virtual machine woke the writer too
    // late now and then, and the server played gaps. The call still returns as the last sample is
    // heard, since the drain waits for it.
    pa_buffer_attr buffer;
    buffer.maxlength = buffer.prebuf = buffer.minreq = buffer.fragsize = static_cast<std::uint32_t>(-1);
    buffer.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(300 * 1000, &spec));

    int error = 0;
    std::unique_ptr<pa_simple, PulseFreer> stream(
        pa_simple_new(nullptr, "Arvuri", PA_STREAM_PLAYBACK, nullptr, "sound", &spec, &map, &buffer, &error));
    if (!stream) return false;

    const auto channels = static_cast<std::size_t>(info.channels);
    std::vector<float> decoded(static_cast<std::size_t>(kChunkFrames) * channels);
    std::vector<std::int16_t> samples(decoded.size());
    const sf_count_t maxFrames = sf_count_t(kMaxSeconds) * info.samplerate;
    sf_count_t framesLeft = maxFrames;
    while (framesLeft > 0) {
        const sf_count_t frames = sf_readf_float(file.get(), decoded.data(), std::min(kChunkFrames, framesLeft));
        if (frames <= 0) break;
        const std::size_t count = static_cast<std::size_t>(frames) * channels;
        std::transform(decoded.begin(), decoded.begin() + static_cast<std::ptrdiff_t>(count), samples.begin(), toS16);
        if (pa_simple_write(stream.get(), samples.data(), count * sizeof(std::int16_t), &error) < 0) return false;
        framesLeft -= frames;
    }
    // A header that promised frames the decoder could not deliver is an unplayable file.
    return framesLeft < maxFrames && pa_simple_drain(stream.get(), &error) == 0;
}

}  // namespace arvuri::platform
