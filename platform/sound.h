// Plays a sound file to its end on the desktop's audio server (PulseAudio or PipeWire's pulse
// server), the way the game's sounds are played: the caller waits until the sound is over.
#pragma once

#include <string>

namespace arvuri::platform {

// Decodes the file (any WAV that libsndfile reads: 8/16/24/32-bit PCM, float, ADPCM, µ-law...)
// and plays it, returning only once the sound has ended. A missing or undecodable file, or no
// audio server, returns false at once and prints nothing. Sounds longer than a minute are cut
// at one minute so that a stray file cannot hold the game for long.
bool playSoundFileSync(const std::string& path);

}  // namespace arvuri::platform
