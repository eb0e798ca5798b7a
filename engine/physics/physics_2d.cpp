/*
 * Static front for the one physics world: calls check their arguments and forward to
 * PhysicsWorld2D::Get(), which holds gravity and the layer matrix. The layer names live here
 * instead, in a table shared by the LayerMask functions.
 */
#include "engine/physics/physics_2d.hpp"

#include <array>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {
namespace {

bool CheckLayer(int layer, const char* what) {
  if (layer >= 0 && layer < physics::kLayerCount) return true;
  Log::Error(std::string("Physics2D: ") + what + ": layer " + std::to_string(layer) +
             " is outside 0..31");
  return false;
}

// Built on the first call and returned by reference, so a SetLayerName is seen by later lookups.
// Layers not assigned here, such as 3, start with an empty name.
std::array<std::string, physics::kLayerCount>& LayerNames() {
  static std::array<std::string, physics::kLayerCount> names = [] {
    std::array<std::string, physics::kLayerCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

}  // namespace

Vector2 Physics2D::gravity() { return PhysicsWorld2D::Get().gravity; }

void Physics2D::SetGravity(Vector2 gravity) {
  if (!gravity.IsFinite()) {
    Log::Error("Physics2D: gravity " + gravity.ToString() + " is not a number; ignored");
    return;
  }
  PhysicsWorld2D::Get().gravity = gravity;
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!CheckLayer(a, "IgnoreLayerCollision") || !CheckLayer(b, "IgnoreLayerCollision")) return;
  // The matrix stores "collides", the opposite of `ignore`, hence the negation here and in the
  // getter.
  PhysicsWorld2D::Get().matrix.Set(a, b, !ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  if (!CheckLayer(a, "GetIgnoreLayerCollision") || !CheckLayer(b, "GetIgnoreLayerCollision")) {
    // A bad layer reads as ignored, in line with LayerMatrix::Collide, which is false outside the
    // range.
    return true;
  }
  return !PhysicsWorld2D::Get().matrix.Collide(a, b);
}

// Makes all layer pairs collide again, so a game's ignored pairs must be set anew; layer names are
// kept.
void Physics2D::ResetSettings() {
  PhysicsWorld2D::Get().matrix.Reset();
  PhysicsWorld2D::Get().gravity = {0.0f, -9.81f};
}

void Physics2D::Simulate(float deltaTime) {
  // A step of zero is accepted and forwarded.
  if (!std::isfinite(deltaTime) || deltaTime < 0.0f) {
    Log::Error("Physics2D: Simulate with a step of " + std::to_string(deltaTime) + "; refused");
    return;
  }
  PhysicsWorld2D::Get().Step(deltaTime);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  if (!point.IsFinite()) return nullptr;
  return PhysicsWorld2D::Get().OverlapPoint(point, layerMask);
}

std::size_t Physics2D::colliderCount() { return PhysicsWorld2D::Get().colliderCount(); }
std::size_t Physics2D::contactCount() { return PhysicsWorld2D::Get().contactCount(); }

int LayerMask::NameToLayer(std::string_view name) {
  // Without this test an empty name would match the first unnamed layer.
  if (name.empty()) return -1;
  const auto& names = LayerNames();
  for (int i = 0; i < physics::kLayerCount; ++i) {
    // Exact, case-sensitive match; when two layers share a name, the lower number wins.
    if (names[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= physics::kLayerCount) return {};
  return LayerNames()[static_cast<std::size_t>(layer)];
}

bool LayerMask::SetLayerName(int layer, std::string name) {
  if (!CheckLayer(layer, "SetLayerName")) return false;
  LayerNames()[static_cast<std::size_t>(layer)] = std::move(name);
  return true;
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (std::string_view n : names) {
    int layer = NameToLayer(n);
    // Unknown names are skipped without a log line. "Default" and "Water" give 1 | 16 = 17 under
    // the initial names; if no name is known, the mask is 0.
    if (layer >= 0) mask |= 1 << layer;
  }
  return mask;
}

}  // namespace engine
