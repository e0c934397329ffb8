// Synchronous sound playback: libsndfile decodes, libpulse-simple plays and waits for the end.
// Both libraries are loaded at the first sound rather than at start-up: the window comes up
// without waiting for them and their dozen dependencies, and a game with its sounds off never
// maps them at all.
#include "platform/sound.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The functions playback uses, found in the two libraries once they are loaded.
struct SoundLibraries {
    decltype(&sf_open_fd) sfOpenFd = nullptr;
    decltype(&sf_readf_float) sfReadfFloat = nullptr;
    decltype(&sf_close) sfClose = nullptr;
    decltype(&pa_simple_new) paSimpleNew = nullptr;
    decltype(&pa_simple_write) paSimpleWrite = nullptr;
    decltype(&pa_simple_drain) paSimpleDrain = nullptr;
    decltype(&pa_simple_free) paSimpleFree = nullptr;
    decltype(&pa_channel_map_init_extend) paChannelMapInitExtend = nullptr;
    decltype(&pa_usec_to_bytes) paUsecToBytes = nullptr;
};

template <typename Function> bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Loaded at the first call and kept; nullptr when either library or any function is missing,
// and then every sound fails quietly, as with no audio server. The names are the libraries'
// sonames, which linking against them would have recorded; the channel map and buffer size
// helpers come from libpulse, which libpulse-simple loads and dlsym searches through.
const SoundLibraries* soundLibraries() {
    static const std::unique_ptr<const SoundLibraries> loaded = [] {
        void* sndfile = dlopen("libsndfile.so.1", RTLD_LAZY | RTLD_LOCAL);
        void* pulse = dlopen("libpulse-simple.so.0", RTLD_LAZY | RTLD_LOCAL);
        auto l = std::make_unique<SoundLibraries>();
        const bool found = sndfile && pulse && find(sndfile, "sf_open_fd", l->sfOpenFd) &&
                           find(sndfile, "sf_readf_float", l->sfReadfFloat) && find(sndfile, "sf_close", l->sfClose) &&
                           find(pulse, "pa_simple_new", l->paSimpleNew) &&
                           find(pulse, "pa_simple_write", l->paSimpleWrite) &&
                           find(pulse, "pa_simple_drain", l->paSimpleDrain) &&
                           find(pulse, "pa_simple_free", l->paSimpleFree) &&
                           find(pulse, "pa_channel_map_init_extend", l->paChannelMapInitExtend) &&
                           find(pulse, "pa_usec_to_bytes", l->paUsecToBytes);
        return found ? std::unique_ptr<const SoundLibraries>(std::move(l)) : nullptr;
    }();
    return loaded.get();
}

// Samples come as floats in [-1, 1] whatever the file holds: reading shorts straight from a
// float file would give near-silence, and libsndfile's scaling option would normalise it.
// Opens the sound only when it is a regular file, and without waiting: a pipe in its place would
// hold the game until something wrote to it, and a device may act on being opened. -1 otherwise.
int openRegular(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::int16_t toS16(float x) { return static_cast<std::int16_t>(std::lrint(std::clamp(x, -1.0f, 1.0f) * 32767.0f)); }

}  // namespace

bool playSoundFileSync(const std::string& path) {
    const SoundLibraries* libraries = soundLibraries();
    if (!libraries) return false;
    const SoundLibraries& l = *libraries;
    const auto closeFile = [&l](SNDFILE* f) { l.sfClose(f); };
    const auto freeStream = [&l](pa_simple* s) { l.paSimpleFree(s); };

    const int fd = openRegular(path);
    if (fd < 0) return false;
    const auto closeDescriptor = [](const int* d) { ::close(*d); };
    const std::unique_ptr<const int, decltype(closeDescriptor)> descriptor(&fd, closeDescriptor);
    SF_INFO info{};
    std::unique_ptr<SNDFILE, decltype(closeFile)> file(l.sfOpenFd(fd, SFM_READ, &info, SF_FALSE), closeFile);
    if (!file || info.frames < 1 || info.channels < 1 || info.channels > int(PA_CHANNELS_MAX) ||
        info.samplerate < kMinRate || info.samplerate > kMaxRate)
        return false;

    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_S16NE;
    spec.rate = static_cast<std::uint32_t>(info.samplerate);
    spec.channels = static_cast<std::uint8_t>(info.channels);
    // The default map covers only up to six channels; "extend" names the rest auxiliary ones.
    pa_channel_map map;
    if (!l.paChannelMapInitExtend(&map, spec.channels, PA_CHANNEL_MAP_DEFAULT)) return false;
    // 300 ms queued on the server: with 50 to 200 ms an idle virtual machine woke the writer too
    // late now and then, and the server played gaps. The call still returns as the last sample is
    // heard, since the drain waits for it.
    pa_buffer_attr buffer;
    buffer.maxlength = buffer.prebuf = buffer.minreq = buffer.fragsize = static_cast<std::uint32_t>(-1);
    buffer.tlength = static_cast<std::uint32_t>(l.paUsecToBytes(300 * 1000, &spec));

    int error = 0;
    std::unique_ptr<pa_simple, decltype(freeStream)> stream(l.paSimpleNew(nullptr, "Arvuri", PA_STREAM_PLAYBACK,
                                                                          nullptr, "sound", &spec, &map, &buffer,
                                                                          &error),
                                                            freeStream);
    if (!stream) return false;

    const auto channels = static_cast<std::size_t>(info.channels);
    std::vector<float> decoded(static_cast<std::size_t>(kChunkFrames) * channels);
    std::vector<std::int16_t> samples(decoded.size());
    const sf_count_t maxFrames = sf_count_t(kMaxSeconds) * info.samplerate;
    sf_count_t framesLeft = maxFrames;
    while (framesLeft > 0) {
        const sf_count_t frames = l.sfReadfFloat(file.get(), decoded.data(), std::min(kChunkFrames, framesLeft));
        if (frames <= 0) break;
        const std::size_t count = static_cast<std::size_t>(frames) * channels;
        std::transform(decoded.begin(), decoded.begin() + static_cast<std::ptrdiff_t>(count), samples.begin(), toS16);
        if (l.paSimpleWrite(stream.get(), samples.data(), count * sizeof(std::int16_t), &error) < 0) return false;
        framesLeft -= frames;
    }
    // A header that promised frames the decoder could not deliver is an unplayable file.
    return framesLeft < maxFrames && l.paSimpleDrain(stream.get(), &error) == 0;
}

}  // namespace arvuri::platform
