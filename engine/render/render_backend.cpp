/*
 * Connects an engine's render phase to a backend, with one static frame that is refilled in place
 * and shared by all backends.
 */
#include "engine/render/render_backend.hpp"

#include "engine/core/engine.hpp"
#include "engine/platform/device.hpp"

namespace engine {

namespace {

RenderFrame& Frame() {
  static RenderFrame frame;
  return frame;
}

}  // namespace

void OffscreenTarget::Present(const RenderFrame& frame) {
  rasterizer_.Render(frame, framebuffer_);
  CountFrame();
}

void RenderSystem::RenderNow(RenderBackend& backend) {
  RenderFrame& frame = Frame();
  // A backend that wants no frames is still presented to, so it can count; the frame then keeps
  // what was last built.
  if (backend.wantsFrames()) RenderRegistry::BuildFrame(Device::ScreenWidth(), Device::ScreenHeight(), frame);
  backend.Present(frame);
}

bool RenderSystem::Install(Engine& engine, RenderBackend& backend) {
  return engine.AddSystem(FramePhase::Render, "Render", [&backend] { RenderNow(backend); });
}

void RenderSystem::Uninstall(Engine& engine) { engine.RemoveSystem(FramePhase::Render, "Render"); }

const RenderFrame& RenderSystem::lastFrame() { return Frame(); }

}  // namespace engine
