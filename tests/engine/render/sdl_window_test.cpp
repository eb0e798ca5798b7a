// The window backend on SDL's dummy video driver: no display needed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/core/engine.hpp"
#include "engine/platform/device.hpp"
#include "engine/render/sdl_window.hpp"

namespace engine {
namespace {

TEST(SdlWindow, PresentsFramesFollowsResizesTogglesFullscreenAndCloses) {
  // Must come before the window opens, because SDL reads the variable when it starts its video
  // system. The last argument replaces a value already set.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Engine engine;
  {
    // The inner block ends the window's life before the engine's.
    SdlWindow window;
    WindowOptions options;
    options.width = 120;
    options.height = 200;
    ASSERT_TRUE(window.Open(options));
    EXPECT_EQ(Device::ScreenWidth(), 120);
    EXPECT_EQ(Device::ScreenHeight(), 200);
    ASSERT_TRUE(RenderSystem::Install(engine, window));
    engine.Frame();
    engine.Frame();
    EXPECT_EQ(window.framesPresented(), 2u);
    Device::SetSleepTimeout(Device::kSystemSetting);
    engine.Frame();
    // The timeout reaches SDL during a frame, so each change is followed by one before the check.
    Device::SetSleepTimeout(Device::kNeverSleep);
    engine.Frame();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    Device::SetSleepTimeout(Device::kSystemSetting);
    engine.Frame();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    EXPECT_EQ(window.framesPresented(), 5u);

    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 300;
    resize.window.data2 = 400;
    // The event waits in SDL's queue until PumpEvents reads it.
    SDL_PushEvent(&resize);
    EXPECT_TRUE(window.PumpEvents());
    EXPECT_EQ(Device::ScreenWidth(), 300);
    EXPECT_EQ(Device::ScreenHeight(), 400);

    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&f11);
    window.PumpEvents();
    EXPECT_TRUE(window.fullscreen());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window.PumpEvents());
    EXPECT_TRUE(window.closeRequested());
    // The close request stays set, so pumping an empty queue still returns false.
    EXPECT_FALSE(window.PumpEvents());
    // Detached while the window it presents to still exists.
    RenderSystem::Uninstall(engine);
  }
  // The screen size is shared by the whole process, so later tests need it put back.
  Device::SetScreenSize(720, 1280);
}

}  // namespace
}  // namespace engine
