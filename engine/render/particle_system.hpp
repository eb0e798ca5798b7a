#pragma once
// A simple particle system: particles emitted at a rate and in bursts from a circle around the
// object, flying out within a spread angle around the object's up axis, falling with gravity,
// shrinking and fading over their lifetime, drawn as quads of the particle texture (the
// material's main texture, else a soft dot). Simulated in scaled time in LateUpdate; random
// choices come from the cosmetic stream, so effects never shift gameplay.

#include <memory>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

enum class ParticleSimulationSpace { Local, World };

struct ParticleBurst {
  float time = 0.0f;  // seconds into the cycle
  int count = 0;
};

struct Particle {
  Vector3 position;
  Vector3 velocity;
  float lifetime = 1.0f;   // total seconds
  float age = 0.0f;
  float size = 1.0f;
  Color startColor = Color::White();
};

class ParticleSystem final : public Renderer {
 public:
  struct Settings {
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSpeedRandom = 0.0f;  // plus or minus
    float startSize = 1.0f;
    float startSizeRandom = 0.0f;
    Color startColor = Color::White();
    float gravityModifier = 0.0f;   // times 9.81 units per second squared, downwards
    int maxParticles = 1000;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    float rateOverTime = 10.0f;     // particles per second
    std::vector<ParticleBurst> bursts;
    float shapeRadius = 0.0f;       // emission circle
    float spreadAngle = 25.0f;      // degrees either side of up
    Color endColor = Color(1.0f, 1.0f, 1.0f, 0.0f);  // multiplied in over the lifetime
    float endSizeFactor = 1.0f;
  };

  Settings& settings() { return settings_; }
  const Settings& settings() const { return settings_; }
  // A sprite to draw each particle with (else the material's main texture, else a soft dot).
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }

  // Each of these acts on the particle systems of the object's children too, unless told not to.
  // Play starts emitting from the start of the cycle (a paused system continues instead).
  void Play(bool withChildren = true);
  // Stops emitting; with `clear`, removes the particles that are alive too.
  void Stop(bool withChildren = true, bool clear = false);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Emits `count` particles now (playing or not).
  void Emit(int count);
  // Advances the simulation by `seconds` (what LateUpdate does with the frame's scaled delta).
  void Simulate(float seconds);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isEmitting() const { return playing_ && !paused_ && emitting_; }
  bool isStopped() const { return !playing_ && particles_.empty(); }
  bool IsAlive() const { return isEmitting() || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  float time() const { return cycleTime_; }

  bool WorldBounds(Bounds& out) const override;
  void Submit(const RenderView& view, DrawList& list) override;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  template <typename F>
  void ForSelfAndChildren(bool withChildren, F&& action);
  void PlaySelf();
  void StopSelf(bool clear);
  Vector3 ToWorld(Vector3 p) const;
  void EmitOne();

  Settings settings_;
  std::shared_ptr<Sprite> sprite_;
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool paused_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0.0f;
  float emitDebt_ = 0.0f;
  std::size_t nextBurst_ = 0;
};

// The soft round dot particles use when they have no texture.
const std::shared_ptr<Texture2D>& DefaultParticleTexture();

}  // namespace engine
