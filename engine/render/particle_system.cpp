/*
 * Carries a particle effect from emission to drawing. LateUpdate passes the frame's delta to
 * Simulate, which ages and moves the living particles, drops the expired ones and then adds new
 * ones through EmitOne; Submit turns those alive into quads for a view. Positions are stored in
 * the space chosen by simulationSpace, so drawing and bounds both go through ToWorld.
 */
#include "engine/render/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace engine {

const std::shared_ptr<Texture2D>& DefaultParticleTexture() {
  // Built once, on the first call, and shared after that. Pixels are sampled at their centres:
  // pixel 7 gives 7.5 / 8 - 1 = -0.0625 on each axis, so the middle reaches alpha 232, while the
  // corners clamp to 0.
  static const std::shared_ptr<Texture2D> texture = [] {
    auto t = std::make_shared<Texture2D>(16, 16, "Default-Particle");
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f) / 8.0f - 1.0f, dy = (static_cast<float>(y) + 0.5f) / 8.0f - 1.0f;
        const float d = std::sqrt(dx * dx + dy * dy);
        const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
        t->SetPixel(x, y, Color32(255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255.0f))));
      }
    }
    t->Apply();
    return t;
  }();
  return texture;
}

void ParticleSystem::Awake() {
  if (settings_.playOnAwake) PlaySelf();
}

template <typename F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& action) {
  action(*this);
  if (!withChildren) return;
  for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>()) {
    if (system != this) action(*system);
  }
}

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  ForSelfAndChildren(withChildren, [clear](ParticleSystem& s) { s.StopSelf(clear); });
}

void ParticleSystem::Pause(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.paused_ = true; });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

void ParticleSystem::PlaySelf() {
  // Resuming keeps the cycle time, emission debt and burst position. After a Stop, emitting_ is
  // false, so Play starts a fresh cycle while older particles are still in flight.
  if (paused_) {
    paused_ = false;
    return;
  }
  if (playing_ && emitting_) return;
  playing_ = true;
  emitting_ = true;
  cycleTime_ = 0.0f;
  emitDebt_ = 0.0f;
  nextBurst_ = 0;
}

void ParticleSystem::StopSelf(bool clear) {
  // playing_ is left alone here: Simulate clears it once no particle is left.
  emitting_ = false;
  paused_ = false;
  if (clear) particles_.clear();
}

Vector3 ParticleSystem::ToWorld(Vector3 p) const {
  if (settings_.simulationSpace == ParticleSimulationSpace::World) return p;
  return transform()->localToWorldMatrix().MultiplyPoint(p);
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= settings_.maxParticles) return;
  RandomStream& rng = Random::Cosmetic();
  Particle p;
  const float around = rng.Range(0.0f, 6.2831853f);
  // The square root spreads particles evenly over the circle's area; a plain random factor would
  // crowd them at the centre.
  const float r = settings_.shapeRadius * std::sqrt(rng.value());
  const Vector3 local(std::cos(around) * r, std::sin(around) * r, 0.0f);
  const float spread = settings_.spreadAngle * 0.017453292f;
  const float angle = 1.5707963f + rng.Range(-spread, spread);
  const float speed = settings_.startSpeed + rng.Range(-settings_.startSpeedRandom, settings_.startSpeedRandom);
  const Vector3 dir(std::cos(angle), std::sin(angle), 0.0f);
  if (settings_.simulationSpace == ParticleSimulationSpace::World) {
    const Matrix4x4& m = transform()->localToWorldMatrix();
    p.position = m.MultiplyPoint(local);
    // Rotation only, so the object's scale does not change the speed.
    p.velocity = transform()->rotation() * dir * speed;
  } else {
    p.position = local;
    p.velocity = dir * speed;
  }
  // Submit divides by the lifetime, so it must stay above zero.
  p.lifetime = std::max(settings_.startLifetime, 0.001f);
  p.size = std::max(0.0f, settings_.startSize + rng.Range(-settings_.startSizeRandom, settings_.startSizeRandom));
  p.startColor = settings_.startColor;
  particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Simulate(float dt) {
  // Written as a negation so that a NaN delta is refused along with zero and negative ones.
  if (paused_ || !(dt > 0.0f)) return;
  // Age and move.
  const float gravity = -9.81f * settings_.gravityModifier;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y += gravity * dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (!playing_ || !emitting_) {
    if (particles_.empty()) playing_ = false;
    return;
  }
  // Emit along the cycle.
  float remaining = dt;
  // A delta that crosses the end of a looping cycle is split: with a duration of 5 and the cycle
  // at 4.9, a dt of 0.3 runs 0.1 to the end and 0.2 from the new start.
  while (remaining > 0.0f && emitting_) {
    const float duration = std::max(settings_.duration, 0.0001f);
    const float step = std::min(remaining, duration - cycleTime_);
    const float from = cycleTime_, to = cycleTime_ + step;
    // Bursts must be listed in ascending time, because nextBurst_ only moves forward within a
    // cycle. The interval includes its start but not its end, so a burst on the boundary of two
    // steps fires once, and one at or past the duration does not fire.
    while (nextBurst_ < settings_.bursts.size() && settings_.bursts[nextBurst_].time < to) {
      if (settings_.bursts[nextBurst_].time >= from) Emit(settings_.bursts[nextBurst_].count);
      ++nextBurst_;
    }
    // Fractions carry over: 10 per second at steps of 0.016 s adds 0.16 each, so the seventh step
    // reaches 1.12, emits one particle and keeps 0.12.
    emitDebt_ += settings_.rateOverTime * step;
    const int whole = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(whole);
    Emit(whole);
    cycleTime_ = to;
    remaining -= step;
    if (cycleTime_ >= duration) {
      if (settings_.loop) {
        cycleTime_ = 0.0f;
        nextBurst_ = 0;
      } else {
        emitting_ = false;
      }
    }
  }
}

void ParticleSystem::LateUpdate() { Simulate(Time::deltaTime()); }

bool ParticleSystem::WorldBounds(Bounds& out) const {
  if (particles_.empty()) return false;
  float biggest = 0.0f;
  out = Bounds(ToWorld(particles_.front().position), Vector3());
  for (const Particle& p : particles_) {
    out.Encapsulate(ToWorld(p.position));
    biggest = std::max(biggest, p.size);
  }
  out.Expand(biggest);
  return true;
}

void ParticleSystem::Submit(const RenderView& view, DrawList& list) {
  if (particles_.empty()) return;
  DrawItem& item = BeginItem(view, list, transform()->position(), "ParticleSystem");
  Vector4 uv(0, 0, 1, 1);
  if (sprite_) {
    item.texture = sprite_->texture();
    uv = sprite_->outerUV();
  } else if (!item.material->mainTexture()) {
    item.texture = DefaultParticleTexture();
  }
  item.mesh.vertices.reserve(particles_.size() * 4);
  item.mesh.indices.reserve(particles_.size() * 6);
  for (const Particle& p : particles_) {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // With size 2 and endSizeFactor 0.5, halfway through life this is 0.5 * 2 * 0.75 = 0.75.
    const float half = 0.5f * p.size * (1.0f + (settings_.endSizeFactor - 1.0f) * t);
    const Color32 c(p.startColor * Color::Lerp(Color::White(), settings_.endColor, t));
    const Vector3 centre = ToWorld(p.position);
    // Corners are offset along the world axes, so the quads stay upright when the object turns.
    item.mesh.AddQuad({centre + Vector3(-half, -half, 0), c, {uv.x, uv.y}}, {centre + Vector3(-half, half, 0), c, {uv.x, uv.w}},
                      {centre + Vector3(half, half, 0), c, {uv.z, uv.w}}, {centre + Vector3(half, -half, 0), c, {uv.z, uv.y}});
  }
}

}  // namespace engine
