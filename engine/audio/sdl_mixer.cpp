#include "engine/audio/sdl_mixer.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/log.hpp"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;
constexpr int kChannels = 32;

class SdlMixer final : public AudioMixer {
 public:
  SdlMixer() = default;
  ~SdlMixer() override {
    if (!opened_) return;
    StopAll();
    Mix_HaltChannel(-1);
    for (auto& [clip, decoded] : chunks_)
      if (decoded.chunk != nullptr) Mix_FreeChunk(decoded.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
      error = Mix_GetError();
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    frequency_ = frequency;
    bytesPerFrame_ = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    Mix_AllocateChannels(kChannels);
    owners_.assign(kChannels, 0);
    opened_ = true;
    return true;
  }

  std::string_view name() const override { return "sdl"; }

 protected:
  void OnStarted(VoiceId id, const Voice& voice) override { PlayFrom(id, voice); }

  void OnPaused(VoiceId id, const Voice&) override {
    if (int channel = ChannelOf(id); channel >= 0) Mix_Pause(channel);
  }

  void OnResumed(VoiceId id, const Voice&) override {
    if (int channel = ChannelOf(id); channel >= 0) Mix_Resume(channel);
  }

  // A voice that reached its end is let finish on its channel (the mixer's clock moves in
  // whole frames, so the channel may have a few milliseconds left); a stopped one is cut.
  void OnEnded(VoiceId id, const Voice&, bool reachedEnd) override { Release(id, !reachedEnd); }

  void OnGainChanged(VoiceId id, const Voice& voice) override {
    if (int channel = ChannelOf(id); channel >= 0) Mix_Volume(channel, Volume(voice.gain));
  }

  // Loops are played by the channel itself, so a change of the flag restarts the channel
  // from the current position with the new count.
  void OnLoopChanged(VoiceId id, const Voice& voice) override { Restart(id, voice); }
  void OnSeeked(VoiceId id, const Voice& voice) override { Restart(id, voice); }

  // A voice that began inside its clip played only the rest of it; from its first wrap on the
  // channel loops the whole sound.
  void OnWrapped(VoiceId id, const Voice& voice) override {
    auto found = playing_.find(id);
    if (found == playing_.end() || found->second.tail == nullptr) return;
    const int channel = ChannelOf(id);
    Mix_Chunk* chunk = ChunkOf(voice.clip);
    if (channel >= 0) Mix_HaltChannel(channel);
    FreeTail(found->second);
    if (channel < 0 || chunk == nullptr || Mix_PlayChannel(channel, chunk, -1) < 0) {
      if (channel >= 0) owners_[channel] = 0;
      playing_.erase(found);
    }
  }

  void OnAdvanced() override {
    // Forget decoded sounds of clips nobody holds any more.
    for (auto it = chunks_.begin(); it != chunks_.end();) {
      if (it->second.owner.expired()) {
        if (it->second.chunk != nullptr) Mix_FreeChunk(it->second.chunk);
        it = chunks_.erase(it);
      } else {
        ++it;
      }
    }
  }

 private:
  struct Decoded {
    std::weak_ptr<const AudioClip> owner;
    Mix_Chunk* chunk = nullptr;  // none: SDL could not decode it (logged once)
  };
  struct Playing {
    int channel = -1;
    Mix_Chunk* tail = nullptr;  // the rest of the sound from a start position, when not 0
  };

  static int Volume(float gain) { return static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)); }

  int ChannelOf(VoiceId id) const {
    auto found = playing_.find(id);
    if (found == playing_.end() || owners_[found->second.channel] != id) return -1;
    return found->second.channel;
  }

  Mix_Chunk* ChunkOf(const AudioClipPtr& clip) {
    auto found = chunks_.find(clip.get());
    if (found != chunks_.end() && found->second.owner.lock() == clip) return found->second.chunk;
    if (found != chunks_.end()) {  // a dead clip's memory reused by a new one
      if (found->second.chunk != nullptr) Mix_FreeChunk(found->second.chunk);
      chunks_.erase(found);
    }
    const auto bytes = clip->bytes();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw == nullptr ? nullptr : Mix_LoadWAV_RW(rw, 1);
    if (chunk == nullptr)
      Log::Warning("Audio clip \"" + clip->name() + "\" cannot be played by the sound device (" + Mix_GetError() +
                   "); it plays as silence");
    chunks_.emplace(clip.get(), Decoded{clip, chunk});
    return chunk;
  }

  static void FreeTail(Playing& playing) {
    if (playing.tail != nullptr) Mix_FreeChunk(playing.tail);  // does not own the samples
    playing.tail = nullptr;
  }

  void Release(VoiceId id, bool cut) {
    auto found = playing_.find(id);
    if (found == playing_.end()) return;
    if (owners_[found->second.channel] == id) {
      // A tail's samples may go with its clip, so a tail is always cut.
      if (cut || found->second.tail != nullptr) Mix_HaltChannel(found->second.channel);
      owners_[found->second.channel] = 0;
    }
    FreeTail(found->second);
    playing_.erase(found);
  }

  void Restart(VoiceId id, const Voice& voice) {
    Release(id, true);
    PlayFrom(id, voice);
    if (voice.paused)
      if (int channel = ChannelOf(id); channel >= 0) Mix_Pause(channel);
  }

  void PlayFrom(VoiceId id, const Voice& voice) {
    Mix_Chunk* chunk = ChunkOf(voice.clip);
    if (chunk == nullptr || bytesPerFrame_ <= 0) return;
    Playing playing;
    Mix_Chunk* source = chunk;
    const auto offsetFrames = static_cast<Uint32>(std::floor(voice.position * frequency_));
    const Uint32 offset = offsetFrames * static_cast<Uint32>(bytesPerFrame_);
    if (offset > 0 && offset < chunk->alen) {
      playing.tail = Mix_QuickLoad_RAW(chunk->abuf + offset, chunk->alen - offset);
      if (playing.tail != nullptr) source = playing.tail;
    } else if (offset >= chunk->alen && !voice.loop) {
      return;  // at the very end: nothing left to hear
    }
    // A tail plays once; its first wrap restarts the whole sound looping (OnWrapped).
    const int loops = voice.loop && playing.tail == nullptr ? -1 : 0;
    // The channel's volume is set before it starts, so no sample plays at an old volume.
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0 || channel >= kChannels) {
      if (!warnedFull_) Log::Warning("Sound device: all channels are busy; further sounds play silently");
      warnedFull_ = true;
      FreeTail(playing);
      return;
    }
    Mix_Volume(channel, Volume(voice.gain));
    if (Mix_PlayChannel(channel, source, loops) < 0) {
      FreeTail(playing);
      return;
    }
    // The channel may still be marked as another voice's when SDL finished first.
    if (VoiceId previous = owners_[channel]; previous != 0 && previous != id) {
      auto old = playing_.find(previous);
      if (old != playing_.end()) {
        FreeTail(old->second);
        playing_.erase(old);
      }
    }
    owners_[channel] = id;
    playing.channel = channel;
    playing_[id] = playing;
  }

  bool opened_ = false;
  int frequency_ = kFrequency;
  int bytesPerFrame_ = 0;
  bool warnedFull_ = false;
  std::vector<VoiceId> owners_;
  std::unordered_map<VoiceId, Playing> playing_;
  std::unordered_map<const AudioClip*, Decoded> chunks_;
};

}  // namespace

std::unique_ptr<AudioMixer> OpenSdlMixer(std::string* error) {
  auto mixer = std::make_unique<SdlMixer>();
  std::string reason;
  if (!mixer->Open(reason)) {
    if (error != nullptr) *error = reason;
    return nullptr;
  }
  return mixer;
}

}  // namespace engine
