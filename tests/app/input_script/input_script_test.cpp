// The scripted input file of `skyraid --input`: what each line makes in which frame, the lines
// that are refused (naming the line), and a recorded stream written and read back unchanged.

#include <gtest/gtest.h>

#include <string>

#include "app/skyraid/input_script.hpp"

namespace {

using engine::InputEvent;
using skyraid::InputScript;
using skyraid::ScriptedEvent;
using Kind = InputEvent::Kind;

// The frame clock starts at 0 and moves on with 'wait', and also by one with 'click' and 'escape',
// whose release falls into the next frame. Here wait 2 gives frame 2, the click ends at 3, escape
// at 4, and wait 3 leads to 7, where the last three lines share the frame.
TEST(InputScriptTest, EachLineFallsIntoItsFrame) {
  InputScript script;
  std::string error;
  // The comment, the blank line and the trailing comment must add no event; only the nine below
  // may come out.
  ASSERT_TRUE(InputScript::Parse("# start\n\nwait 2\nclick 10 20.5  # a tap\nmove 1 2\nescape\nwait 3\n"
                                 "down 4 5\nup 4 5\nclose\n",
                                 script, error))
      << error;
  struct Expected {
    std::uint64_t frame;
    ScriptedEvent::Kind kind;
    Kind input;
    float x, y;
  };
  const Expected expected[] = {
      {2, ScriptedEvent::Kind::Input, Kind::PointerMove, 10, 20.5f},
      {2, ScriptedEvent::Kind::Input, Kind::PointerDown, 10, 20.5f},
      {3, ScriptedEvent::Kind::Input, Kind::PointerUp, 10, 20.5f},  // a click lets go in the next frame
      {3, ScriptedEvent::Kind::Input, Kind::PointerMove, 1, 2},
      {3, ScriptedEvent::Kind::Input, Kind::KeyDown, 0, 0},
      {4, ScriptedEvent::Kind::Input, Kind::KeyUp, 0, 0},
      {7, ScriptedEvent::Kind::Input, Kind::PointerDown, 4, 5},
      {7, ScriptedEvent::Kind::Input, Kind::PointerUp, 4, 5},
      {7, ScriptedEvent::Kind::Close, Kind::KeyDown, 0, 0},
  };
  // An assertion that ends the test, since the loop indexes script.events by the size of the
  // table.
  ASSERT_EQ(script.events.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const ScriptedEvent& e = script.events[i];
    EXPECT_EQ(e.frame, expected[i].frame);
    EXPECT_EQ(e.kind, expected[i].kind);
    // A close carries no input to compare, so the Kind::KeyDown in its row is only a filler.
    if (e.kind == ScriptedEvent::Kind::Close) continue;
    EXPECT_EQ(e.event.kind, expected[i].input);
    // Only 'escape' makes key events here, so the code is fixed and the table needs no column for
    // it.
    if (e.event.kind == Kind::KeyDown || e.event.kind == Kind::KeyUp) {
      EXPECT_EQ(e.event.code, engine::ToInt(engine::KeyCode::Escape));
    } else {
      EXPECT_EQ(e.event.code, 0);
      EXPECT_EQ(e.event.position.x, expected[i].x);
      EXPECT_EQ(e.event.position.y, expected[i].y);
    }
  }
}

TEST(InputScriptTest, ALineThatDoesNotParseIsNamed) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"wait 1\njump 3 4\n", "line 2: unknown event 'jump'"},
      {"click 100\n", "line 1: 'click' takes a screen point X Y"},
      {"\n\nmove 1 two\n", "line 3: 'move' takes a screen point X Y"},
      {"down 1 nan\n", "line 1: 'down' takes a screen point X Y"},
      {"wait -1\n", "line 1: 'wait' takes a whole number of frames"},
      {"wait 1.5\n", "line 1: 'wait' takes a whole number of frames"},
      {"wait\n", "line 1: 'wait' takes a whole number of frames"},
      {"wait 99999999999999\n", "line 1: 'wait' of more frames"},
      {"escape now\n", "line 1: 'escape' takes nothing"},
      {"close 1\n", "line 1: 'close' takes nothing"},
      {"CLICK 1 2\n", "line 1: unknown event 'CLICK'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    InputScript script;
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, script, error));
    // rfind from position 0 can match only at the start, so this asks for a prefix and leaves the
    // rest of the message free.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    EXPECT_TRUE(script.events.empty());
  }
  InputScript script;
  std::string error;
  // With no line to blame, the message names the path instead.
  EXPECT_FALSE(InputScript::Load("/nonexistent/input.txt", script, error));
  EXPECT_EQ(error, "/nonexistent/input.txt: cannot be read");
}

TEST(InputScriptTest, ARecordedStreamIsWrittenAndReadBackUnchanged) {
  // A pilot's stream: a press held over frames with drags at positions of any fraction.
  std::vector<ScriptedEvent> recorded = {
      {0, ScriptedEvent::Kind::Input, InputEvent::PointerMove({360.123456f, 200.0f})},
      {0, ScriptedEvent::Kind::Input, InputEvent::Pointer(0, true, {360.123456f, 200.0f})},
      {5, ScriptedEvent::Kind::Input, InputEvent::PointerMove({1.0f / 3.0f, 1e-7f})},
      {6, ScriptedEvent::Kind::Input, InputEvent::PointerMove({719.99994f, 1279.5f})},
      {9, ScriptedEvent::Kind::Input, InputEvent::Pointer(0, false, {719.99994f, 1279.5f})},
      {9, ScriptedEvent::Kind::Input, InputEvent::Key(engine::KeyCode::Escape, true)},
      {10, ScriptedEvent::Kind::Input, InputEvent::Key(engine::KeyCode::Escape, false)},
      {12, ScriptedEvent::Kind::Close, {}},
  };
  // The key's release at 10 is where an 'escape' line in frame 9 leaves the clock, so 2 more
  // frames lead to the close at 12.
  const std::string text = InputScript::Format(recorded);
  InputScript back;
  std::string error;
  ASSERT_TRUE(InputScript::Parse(text, back, error)) << error << "\n" << text;
  ASSERT_EQ(back.events.size(), recorded.size()) << text;
  for (std::size_t i = 0; i < recorded.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back.events[i].frame, recorded[i].frame);
    EXPECT_EQ(back.events[i].kind, recorded[i].kind);
    EXPECT_EQ(back.events[i].event.kind, recorded[i].event.kind);
    EXPECT_EQ(back.events[i].event.code, recorded[i].event.code);
    // Compared exactly, not nearly: values such as 1/3 have no short decimal form, so the text
    // must carry enough digits to give the same float back.
    EXPECT_EQ(back.events[i].event.position.x, recorded[i].event.position.x);
    EXPECT_EQ(back.events[i].event.position.y, recorded[i].event.position.y);
  }
}

TEST(InputScriptTest, ThePlayerFeedsEachFramesEventsAndTellsTheClose) {
  InputScript script;
  std::string error;
  // The click takes frames 0 and 1, and wait 2 leads from 1 to 3, so frame 2 stays empty.
  ASSERT_TRUE(InputScript::Parse("click 5 6\nwait 2\nclose\n", script, error));
  engine::ScriptedInputSource input;
  skyraid::InputScriptPlayer player(script, input);
  std::vector<InputEvent> polled;
  EXPECT_FALSE(player.Feed(0));
  input.Poll(polled);
  ASSERT_EQ(polled.size(), 2u);
  EXPECT_EQ(polled[1].kind, Kind::PointerDown);
  // Emptied so that the next size counts the events of frame 1 alone.
  polled.clear();
  EXPECT_FALSE(player.Feed(1));
  input.Poll(polled);
  ASSERT_EQ(polled.size(), 1u);
  EXPECT_EQ(polled[0].kind, Kind::PointerUp);
  // An empty frame in the middle must not pass for the end; only the close at frame 3 makes Feed
  // answer true.
  EXPECT_FALSE(player.Feed(2));
  EXPECT_TRUE(player.Feed(3));
  EXPECT_TRUE(player.finished());
}

}  // namespace
