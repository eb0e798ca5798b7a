#pragma once
// The SDL2_mixer output: every voice of the mixer plays on a mixer channel.
//
// Clips are decoded by SDL2_mixer from their encoded bytes the first time they play (WAV and
// Ogg Vorbis) and kept while the clip lives. A voice started or moved to a position inside the
// clip plays the rest of the decoded sound from there; when it loops it continues with the
// whole clip after its first wrap. Positions are the mixer's own (see audio_mixer.hpp), so
// they read the same as on the silent mixer.

#include <memory>
#include <string>

#include "engine/audio/audio_mixer.hpp"

namespace engine {

// Opens the default sound device through SDL (SDL_AUDIODRIVER chooses the driver). None, with
// the reason in `error`, when the device cannot be opened.
std::unique_ptr<AudioMixer> OpenSdlMixer(std::string* error = nullptr);

}  // namespace engine
