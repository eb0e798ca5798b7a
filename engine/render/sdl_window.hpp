#pragma once
// The game window: an SDL2 window, resizable, that shows each frame drawn by the software
// rasterizer, paced to the target frame rate (Time::targetFrameRate, else 60 per second): by the
// display's vertical sync where the renderer has it at that rate, else by waiting out the rest
// of each frame. F11 and Alt+Enter toggle fullscreen.
// Resizing the window changes the device screen size the game lays itself out for. Every other
// event goes to the window's input source. Closing the window (or SIGINT / SIGTERM) ends
// PumpEvents; the frame loop then stops.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/input/sdl_input_source.hpp"
#include "engine/render/render_backend.hpp"

namespace engine {

struct WindowOptions {
  std::string title = "skyraid";
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  bool vsync = true;
  int framesPerSecond = 60;
};

class SdlWindow final : public RenderBackend {
 public:
  SdlWindow();
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Opens the window; false with the reason in the log when there is no display.
  bool Open(const WindowOptions& options);
  bool isOpen() const;
  // Handles pending events; false once the window was closed.
  bool PumpEvents();
  bool closeRequested() const { return closeRequested_; }
  void Present(const RenderFrame& frame) override;
  // Waits out the rest of the frame when vertical sync does not pace it.
  void Pace();

  void SetFullscreen(bool fullscreen);
  bool fullscreen() const { return fullscreen_; }
  // Minimising pauses the application (OnApplicationPause(true)); restoring resumes it.
  bool minimized() const { return minimized_; }
  bool vsyncActive() const { return vsync_; }
  int width() const { return width_; }
  int height() const { return height_; }
  SdlInputSource& input() { return input_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  SdlInputSource input_;
  SoftwareRasterizer rasterizer_;
  Framebuffer framebuffer_;
  bool fullscreen_ = false;
  bool minimized_ = false;
  bool closeRequested_ = false;
  bool vsync_ = false;
  int width_ = 0;
  int height_ = 0;
  int fps_ = 60;
  int refreshRate_ = 0;
  std::uint64_t nextFrameAt_ = 0;
};

}  // namespace engine
