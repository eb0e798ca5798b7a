#pragma once
// Backends: where the frames go. The render system, installed in an engine's render phase,
// builds the frame's draw lists for the device screen size (Device::ScreenWidth/Height) and
// hands them to its backend:
//   NullBackend      draws nothing and builds no frame (headless runs and tests that only
//                    look at meshes and states);
//   OffscreenTarget  rasterizes every frame into a framebuffer in memory, which can be saved
//                    as a PNG file (screenshots, golden-image tests);
//   SdlWindow        (sdl_window.hpp) rasterizes and shows the frame in a window.

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/render/draw_list.hpp"
#include "engine/render/software_rasterizer.hpp"

namespace engine {

class Engine;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // False: the render system does not build frames for this backend.
  virtual bool wantsFrames() const { return true; }
  virtual void Present(const RenderFrame& frame) = 0;
  std::uint64_t framesPresented() const { return presented_; }

 protected:
  void CountFrame() { ++presented_; }

 private:
  std::uint64_t presented_ = 0;
};

class NullBackend final : public RenderBackend {
 public:
  bool wantsFrames() const override { return false; }
  void Present(const RenderFrame&) override { CountFrame(); }
};

class OffscreenTarget final : public RenderBackend {
 public:
  void Present(const RenderFrame& frame) override;
  const Framebuffer& framebuffer() const { return framebuffer_; }
  SoftwareRasterizer& rasterizer() { return rasterizer_; }
  bool SavePng(const std::filesystem::path& file, std::string* error = nullptr) const {
    return framebuffer_.SavePng(file, error);
  }

 private:
  SoftwareRasterizer rasterizer_;
  Framebuffer framebuffer_;
};

class RenderSystem {
 public:
  // Adds the system "Render" to the engine's render phase, presenting to `backend` (which must
  // outlive the engine or be uninstalled first). False when one is installed already.
  static bool Install(Engine& engine, RenderBackend& backend);
  static void Uninstall(Engine& engine);
  // Builds and presents one frame now (what the system does each frame).
  static void RenderNow(RenderBackend& backend);
  // The last frame built (its draw lists), for diagnostics and benchmarks.
  static const RenderFrame& lastFrame();
};

}  // namespace engine
