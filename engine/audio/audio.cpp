#include "engine/audio/audio.hpp"

#include <string>

#include "engine/audio/sdl_mixer.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace engine {

namespace {

struct AudioState {
  std::unique_ptr<AudioMixer> mixer = std::make_unique<SilentMixer>();
  // The engine the system was added to; the token lives as long as the system does, so a new
  // engine built at the same address is told apart.
  Engine* attachedTo = nullptr;
  std::weak_ptr<int> attachToken;
};

AudioState& State() {
  static AudioState state;
  return state;
}

}  // namespace

AudioMixer& Audio::Mixer() { return *State().mixer; }

void Audio::UseMixer(std::unique_ptr<AudioMixer> mixer) {
  auto& state = State();
  state.mixer->StopAll();
  state.mixer = mixer ? std::move(mixer) : std::make_unique<SilentMixer>();
}

void Audio::UseSilentMixer() { UseMixer(nullptr); }

bool Audio::UseSdlMixer() {
  // Close a previous device before opening it again.
  if (Mixer().name() == "sdl") UseSilentMixer();
  std::string error;
  auto mixer = OpenSdlMixer(&error);
  if (!mixer) {
    Log::Warning("The sound device cannot be opened (" + error + "); sound stays silent");
    UseSilentMixer();
    return false;
  }
  UseMixer(std::move(mixer));
  return true;
}

void Audio::Shutdown() { UseSilentMixer(); }

void Audio::Attach(Engine& engine) {
  auto& state = State();
  if (state.attachedTo == &engine && !state.attachToken.expired()) return;
  auto token = std::make_shared<int>(0);
  engine.RemoveSystem(FramePhase::Render, "audio");
  engine.AddSystem(FramePhase::Render, "audio", [token] { Audio::Mixer().Advance(Time::unscaledDeltaTime()); });
  state.attachedTo = &engine;
  state.attachToken = token;
}

void Audio::AttachToCurrent() {
  if (Engine* engine = Engine::Current()) Attach(*engine);
}

}  // namespace engine
