/*
 * Puts the software rasterizer's frames on screen through SDL and feeds window events back to the
 * engine. Open must succeed first: it creates the window and renderer, publishes the screen size
 * and sets the timing state. PumpEvents then keeps that size and the pause state current, Present
 * draws a frame and copies it through one streaming texture, and Pace waits until the next frame
 * is due.
 */
#include "engine/render/sdl_window.hpp"

#include <SDL.h>

#include <cstring>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/device.hpp"

namespace engine {

struct SdlWindow::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureW = 0;
  int textureH = 0;
  bool videoStarted = false;
  int appliedSleepTimeout = 0;  // none applied yet
};

SdlWindow::SdlWindow() : impl_(std::make_unique<Impl>()) {}

SdlWindow::~SdlWindow() {
  // The texture belongs to the renderer and the renderer to the window, so they are released in
  // that order.
  if (impl_->texture) SDL_DestroyTexture(impl_->texture);
  if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  if (impl_->videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

bool SdlWindow::Open(const WindowOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Error(std::string("Window: no video: ") + SDL_GetError());
    return false;
  }
  // Set before the steps that can fail, so the destructor balances the subsystem start even after
  // a failed Open.
  impl_->videoStarted = true;
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  impl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, flags);
  if (!impl_->window) {
    Log::Error(std::string("Window: cannot open: ") + SDL_GetError());
    return false;
  }
  Uint32 rendererFlags = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  impl_->renderer = SDL_CreateRenderer(impl_->window, -1, rendererFlags);
  // The software fallback does not ask for vsync, which is one reason the flag is read back from
  // the renderer below.
  if (!impl_->renderer) impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
  if (!impl_->renderer) {
    Log::Error(std::string("Window: no renderer: ") + SDL_GetError());
    return false;
  }
  SDL_RendererInfo info;
  vsync_ = SDL_GetRendererInfo(impl_->renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  SDL_DisplayMode mode;
  // 0 means the rate is unknown, which sends Pace to its timer.
  refreshRate_ = SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(impl_->window), &mode) == 0 ? mode.refresh_rate : 0;
  fullscreen_ = options.fullscreen;
  // Keeps fps_ positive, since Pace may divide by it.
  fps_ = options.framesPerSecond > 0 ? options.framesPerSecond : 60;
  SDL_GetWindowSize(impl_->window, &width_, &height_);
  Device::SetScreenSize(width_, height_);
  Input::SetSource(&input_);
  input_.StartTextInput();
  Log::Info("Window: " + std::to_string(width_) + "x" + std::to_string(height_) + ", renderer " + info.name +
            (vsync_ ? ", vsync" : ", paced by timer"));
  nextFrameAt_ = SDL_GetPerformanceCounter();
  return true;
}

bool SdlWindow::isOpen() const { return impl_->window != nullptr; }

void SdlWindow::SetFullscreen(bool fullscreen) {
  if (!impl_->window) return;
  if (SDL_SetWindowFullscreen(impl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("Window: fullscreen toggle failed: ") + SDL_GetError());
    return;
  }
  // Changed only once SDL accepts the switch, so the next toggle starts from the real state.
  fullscreen_ = fullscreen;
}

bool SdlWindow::PumpEvents() {
  if (!impl_->window || closeRequested_) return false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        closeRequested_ = true;
        return false;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          width_ = event.window.data1;
          height_ = event.window.data2;
          Device::SetScreenSize(width_, height_);
        } else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimized_) {
          // A minimised window is the desktop's form of an application sent to the background.
          minimized_ = true;
          Application::SetPaused(true);
        } else if (event.window.event == SDL_WINDOWEVENT_RESTORED && minimized_) {
          // SDL also reports RESTORED when a maximised window returns to normal size; the
          // minimized_ test stops that from resuming an application that was not paused here.
          minimized_ = false;
          Application::SetPaused(false);
        }
        break;
      case SDL_KEYDOWN: {
        const SDL_Keycode key = event.key.keysym.sym;
        const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
        if (!event.key.repeat && (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)))) {
          SetFullscreen(!fullscreen_);
          // Continues the polling loop, so the input source never sees the key press that toggled
          // fullscreen.
          continue;
        }
        break;
      }
      default: break;
    }
    input_.Handle(event, width_, height_);
  }
  return true;
}

void SdlWindow::Present(const RenderFrame& frame) {
  if (!impl_->renderer) return;
  // Keep the screen awake while the game asks for it; else leave dimming to the system.
  if (const int sleep = Device::SleepTimeout(); sleep != impl_->appliedSleepTimeout) {
    impl_->appliedSleepTimeout = sleep;
    if (sleep == Device::kNeverSleep)
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
  }
  rasterizer_.Render(frame, framebuffer_);
  const int w = framebuffer_.width(), h = framebuffer_.height();
  if (w <= 0 || h <= 0) return;
  // Reused while the frame size holds. A failed creation leaves the pointer null, so the next
  // Present tries again.
  if (!impl_->texture || impl_->textureW != w || impl_->textureH != h) {
    if (impl_->texture) SDL_DestroyTexture(impl_->texture);
    impl_->texture = SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
    impl_->textureW = w;
    impl_->textureH = h;
    if (!impl_->texture) {
      Log::Error(std::string("Window: no frame texture: ") + SDL_GetError());
      return;
    }
  }
  // Framebuffer rows run from the bottom; the texture's from the top.
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(impl_->texture, nullptr, &pixels, &pitch) == 0) {
    auto* dst = static_cast<std::uint8_t*>(pixels);
    for (int y = 0; y < h; ++y) {
      // Copied row by row because pitch may exceed w * 4 bytes. With h = 960, texture row 0 takes
      // framebuffer row 959.
      std::memcpy(dst + static_cast<std::ptrdiff_t>(y) * pitch, &framebuffer_.At(0, h - 1 - y),
                  static_cast<std::size_t>(w) * 4);
    }
    SDL_UnlockTexture(impl_->texture);
  }
  SDL_RenderClear(impl_->renderer);
  // Null rectangles stretch the whole texture over the whole output, so a frame of another size
  // still fills the window.
  SDL_RenderCopy(impl_->renderer, impl_->texture, nullptr, nullptr);
  SDL_RenderPresent(impl_->renderer);
  CountFrame();
}

void SdlWindow::Pace() {
  // The game's target frame rate when it set one, else the window's.
  const int target = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : fps_;
  const std::uint64_t frequency = SDL_GetPerformanceFrequency();
  // Counter ticks per frame: 10,000,000 ticks a second at 60 frames gives 166,666.
  const std::uint64_t period = frequency / static_cast<std::uint64_t>(target);
  const std::uint64_t now = SDL_GetPerformanceCounter();
  // A 60 Hz display with a target of 60 returns here; at 144 Hz the display would run too fast, so
  // the timer below paces instead.
  if (vsync_ && refreshRate_ > 0 && refreshRate_ <= target + 1) {
    nextFrameAt_ = now;  // the display's refresh paces the frames
    return;
  }
  // Advances from the previous deadline rather than from now, so a late wake-up shortens the next
  // wait instead of adding drift.
  nextFrameAt_ += period;
  if (nextFrameAt_ > now) {
    // Multiplying before dividing keeps the precision; the result rounds down to whole
    // milliseconds, so 166,666 ticks at 10 MHz wait 16 ms.
    SDL_Delay(static_cast<Uint32>((nextFrameAt_ - now) * 1000 / frequency));
  } else if (now - nextFrameAt_ > period * 4) {
    nextFrameAt_ = now;  // far behind: do not try to catch up
  }
}

}  // namespace engine
