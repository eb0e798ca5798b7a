#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/input/sdl_input_source.hpp"

namespace engine {
namespace {

class SdlInputSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    Input::SetSource(&source_);
  }
  void TearDown() override {
    Input::SetSource(nullptr);
    Input::Reset();
  }
  void Key(SDL_Keycode sym, bool down, int repeat = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.repeat = static_cast<Uint8>(repeat);
    source_.Handle(e, 800, 600);
  }
  SdlInputSource source_;
};

TEST(SdlKeyMapTest, KeysButtonsAndAxes) {
  struct Case {
    SDL_Keycode sdl;
    int code;
  };
  const Case keys[] = {{SDLK_RETURN, 13}, {SDLK_ESCAPE, 27}, {SDLK_AC_BACK, 27}, {SDLK_PAUSE, 19},
                       {SDLK_UP, 273},    {SDLK_DOWN, 274},  {SDLK_RIGHT, 275},  {SDLK_LEFT, 276},
                       {SDLK_HOME, 278},  {SDLK_RCTRL, 305}, {SDLK_MENU, 319},   {SDLK_a, 'a'},
                       {SDLK_F1, 282},    {SDLK_KP_ENTER, 13}};
  for (const Case& c : keys) EXPECT_EQ(KeyCodeFromSdl(c.sdl), c.code) << c.sdl;
  EXPECT_FALSE(KeyCodeFromSdl(SDLK_VOLUMEUP).has_value());
  EXPECT_EQ(GamepadButtonFromSdl(SDL_CONTROLLER_BUTTON_B), GamepadButton::B);
  EXPECT_EQ(GamepadButtonFromSdl(SDL_CONTROLLER_BUTTON_BACK), GamepadButton::Back);
  EXPECT_EQ(GamepadAxisFromSdl(SDL_CONTROLLER_AXIS_LEFTY), GamepadAxis::LeftY);
  EXPECT_FALSE(GamepadButtonFromSdl(99).has_value());
}

TEST_F(SdlInputSourceTest, EventsBecomeEngineInput) {
  Key(SDLK_ESCAPE, true);
  Key(SDLK_ESCAPE, true, 1);  // repeat: no second press
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.x = 100;
  click.button.y = 50;
  source_.Handle(click, 800, 600);
  SDL_Event pad{};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  source_.Handle(pad, 800, 600);
  SDL_Event stick{};
  stick.type = SDL_CONTROLLERAXISMOTION;
  stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  stick.caxis.value = -32768;  // pushed up
  source_.Handle(stick, 800, 600);
  Input::Update();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::MousePosition(), Vector2(100, 550));
  EXPECT_TRUE(Input::GetKeyDown(330));
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
  EXPECT_TRUE(Input::GetKey(KeyCode::UpArrow));

  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 3;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  source_.Handle(finger, 800, 600);
  SDL_Event fromTouch = click;  // SDL's copy of the touch as a mouse press is dropped
  fromTouch.button.which = SDL_TOUCH_MOUSEID;
  source_.Handle(fromTouch, 800, 600);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Input::Update();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(400, 450));
  source_.Handle(focus, 800, 600);
  Input::Update();
  EXPECT_FALSE(Input::AnyKey());
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(SdlInputSourceTest, TextInputAndTheWheelPassOn) {
  source_.StartTextInput();  // no video here: nothing to start, and nothing breaks
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "\xe4\xb8\xad\xe6\x96\x87");  // two Chinese characters
  source_.Handle(text, 800, 600);
  SDL_Event full{};  // a buffer filled to its end, with no terminator
  full.type = SDL_TEXTINPUT;
  std::memset(full.text.text, 'x', sizeof(full.text.text));
  source_.Handle(full, 800, 600);
  SDL_Event empty{};
  empty.type = SDL_TEXTINPUT;
  source_.Handle(empty, 800, 600);

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  wheel.wheel.preciseY = 1.0f;
  source_.Handle(wheel, 800, 600);
  SDL_Event flipped = wheel;  // natural scrolling: the same turn reported the other way round
  flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  flipped.wheel.x = -2;
  flipped.wheel.y = -1;
  flipped.wheel.preciseX = -2.0f;
  flipped.wheel.preciseY = -1.0f;
  source_.Handle(flipped, 800, 600);
  SDL_Event fromTouch = wheel;
  fromTouch.wheel.which = SDL_TOUCH_MOUSEID;
  source_.Handle(fromTouch, 800, 600);
  Input::Update();
  EXPECT_EQ(Input::InputString(), "\xe4\xb8\xad\xe6\x96\x87" + std::string(sizeof(full.text.text), 'x'));
  EXPECT_EQ(Input::MouseScrollDelta(), Vector2(2, 2));
}

}  // namespace
}  // namespace engine
