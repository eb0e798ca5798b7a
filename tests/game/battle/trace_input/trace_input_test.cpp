// Scripted input, one event a line (`skyraid --input FILE` and the pilot's recorded input): what
// each line makes in which frame, the lines that are refused (naming the line), a recorded stream
// written and read back unchanged, and the player fed by frame or polled as a source.

#include <gtest/gtest.h>

#include <string>

#include "game/battle/trace_input.hpp"

namespace {

using engine::InputEvent;
using Game::InputScript;
using Game::ScriptedEvent;
using Kind = InputEvent::Kind;

// Turns script text into events numbered by frame and back, and replays or records them. A running
// frame number starts at 0; `wait N` moves it on by N, and a click or an escape moves it on by
// one, because its release falls into the next frame. The player hands out the events of one frame
// at a time, either into a given source by frame number or as a source whose polls count the
// frames. The recorder wraps another source, passes its events on and writes them as script text.
TEST(InputScriptTest, EachLineFallsIntoItsFrame) {
  InputScript script;
  std::string error;
  // Worked through: wait 2 leads to frame 2, the click's release moves on to 3, the escape's
  // release to 4, and wait 3 to 7, where the last three lines fall. Empty lines and comments, also
  // those behind an event, take no frame.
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
  ASSERT_EQ(script.events.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const ScriptedEvent& e = script.events[i];
    EXPECT_EQ(e.frame, expected[i].frame);
    EXPECT_EQ(e.kind, expected[i].kind);
    // A close carries no input event, so the input kind and position listed for it in the table
    // are only fillers.
    if (e.kind == ScriptedEvent::Kind::Close) continue;
    EXPECT_EQ(e.event.kind, expected[i].input);
    if (e.event.kind == Kind::KeyDown || e.event.kind == Kind::KeyUp) {
      // The table has no column for codes: a key event here must be Escape, and a pointer event
      // must have code 0.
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
      {"wait 1\ndown 1\n", "line 2: 'down' takes a screen point X Y"},
      {"wait 1\nmove 1 2 3\n", "line 2: 'move' takes a screen point X Y"},
      {"wait 1\nwait x\n", "line 2: 'wait' takes a whole number of frames"},
      {"wait 1\nkey escape\n", "line 2: unknown event 'key'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    InputScript script;
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, script, error));
    // rfind with position 0 tests for a prefix, so a message may go on after the listed text.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    // A refused script leaves no events that a caller could play by mistake.
    EXPECT_TRUE(script.events.empty());
  }
  InputScript script;
  std::string error;
  // A file that cannot be read is named by its path, since there is no line to name.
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
  // The text holds waits instead of frame numbers, so Format has to turn frames into gaps that
  // Parse adds up again. The Escape press in frame 9 and its release in frame 10 match what one
  // escape line makes.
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
    // Equality and not nearness: the text must keep enough digits, up to nine significant ones for
    // a float, for values such as 1/3 to come back unchanged.
    EXPECT_EQ(back.events[i].event.position.x, recorded[i].event.position.x);
    EXPECT_EQ(back.events[i].event.position.y, recorded[i].event.position.y);
  }
}

TEST(InputScriptTest, ThePlayerFeedsEachFramesEventsAndTellsTheClose) {
  InputScript script;
  std::string error;
  // The click fills frames 0 and 1, and wait 2 then puts the close in frame 3.
  ASSERT_TRUE(InputScript::Parse("click 5 6\nwait 2\nclose\n", script, error));
  engine::ScriptedInputSource input;
  Game::InputScriptPlayer player(script);
  std::vector<InputEvent> polled;
  EXPECT_FALSE(player.Feed(0, input));
  input.Poll(polled);
  ASSERT_EQ(polled.size(), 2u);
  EXPECT_EQ(polled[1].kind, Kind::PointerDown);
  // Emptied so that the next size counts the events of frame 1 alone.
  polled.clear();
  EXPECT_FALSE(player.Feed(1, input));
  input.Poll(polled);
  ASSERT_EQ(polled.size(), 1u);
  EXPECT_EQ(polled[0].kind, Kind::PointerUp);
  // Frame 2 holds nothing, and Feed returns true only in the frame with the close.
  EXPECT_FALSE(player.Feed(2, input));
  EXPECT_TRUE(player.Feed(3, input));
  EXPECT_TRUE(player.finished());
}

TEST(InputScriptTest, AsASourceEachPollIsTheNextFrameUntilTheClose) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(InputScript::Parse("# a comment\ndown 10.5 20\nwait 3\nmove 0.1 -2\nclick 5 6\nescape\n\nclose\nup 1 1\n",
                                 script, error))
      << error;
  Game::InputScriptPlayer player(script);
  // Each call starts a new list, so an empty result means a frame without events.
  const auto poll = [&] {
    std::vector<InputEvent> events;
    player.Poll(events);
    return events;
  };
  // Frame 0: the press; frames 1 and 2 empty; frame 3: the move and the click's press.
  std::vector<InputEvent> events = poll();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, Kind::PointerDown);
  EXPECT_EQ(events[0].position, (engine::Vector2{10.5f, 20.0f}));
  EXPECT_TRUE(poll().empty());
  EXPECT_TRUE(poll().empty());
  events = poll();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].position, (engine::Vector2{0.1f, -2.0f}));
  EXPECT_EQ(events[2].kind, Kind::PointerDown);
  // Frame 4: the click's release and Escape's press; frame 5: its release, the close and the
  // rest of that frame.
  events = poll();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].code, engine::ToInt(engine::KeyCode::Escape));
  // The close stands in frame 5, so it must not be told while only frame 4 has been polled.
  EXPECT_FALSE(player.closed());
  events = poll();
  // The release written after the close line belongs to the same frame and is still given out. The
  // close itself is not among the events; it shows only in closed().
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, Kind::KeyUp);
  EXPECT_EQ(events[1].kind, Kind::PointerUp);
  EXPECT_TRUE(player.closed());
  EXPECT_TRUE(poll().empty());
}

// A source that gives one prepared frame a poll.
struct FramesSource final : engine::InputSource {
  std::vector<std::vector<InputEvent>> frames;
  // Counts polls, not frames given, so it runs on past the end of the list. It has to be set back
  // to 0 before a new list is played.
  std::size_t next = 0;
  void Poll(std::vector<InputEvent>& events) override {
    // Appends, leaving what the caller already holds; beyond the last frame a poll adds nothing.
    if (next < frames.size()) events.insert(events.end(), frames[next].begin(), frames[next].end());
    ++next;
  }
};

TEST(InputScriptTest, TheRecorderPassesEverythingOnAndWritesWhatReplaysExactly) {
  FramesSource source;
  source.frames = {{},
                   {InputEvent::Pointer(0, true, {360.5f, 1.0f / 3.0f})},
                   {},
                   {},
                   {InputEvent::PointerMove({2, 3}), InputEvent::Pointer(0, false, {2, 3})},
                   {}};
  // The recorder is given the source's address, so the source must live for as long as the
  // recorder is polled.
  Game::InputRecorder recorder(&source);
  std::vector<InputEvent> passed;
  for (int frame = 0; frame < 6; ++frame) recorder.Poll(passed);
  EXPECT_EQ(passed.size(), 3u);
  EXPECT_TRUE(recorder.complete());
  // Frame 0 is empty, hence wait 1; from frame 1 to 4 is wait 3; the closing wait 2 brings the
  // total to 6, the number of polls, so empty frames at the end are not lost. Nine digits are
  // enough to bring 1/3 back as the same float.
  EXPECT_EQ(recorder.Text(), "wait 1\ndown 360.5 0.333333343\nwait 3\nmove 2 3\nup 2 3\nwait 2\n");
  InputScript back;
  std::string error;
  ASSERT_TRUE(InputScript::Parse(recorder.Text(), back, error)) << error;
  ASSERT_EQ(back.events.size(), 3u);
  EXPECT_EQ(back.events[0].frame, 1u);
  EXPECT_EQ(back.events[0].event.position.y, 1.0f / 3.0f);
  EXPECT_EQ(back.events[2].frame, 4u);

  // A key (or another button) is passed on but not written: the record is no longer whole.
  source.frames = {{InputEvent::Key(engine::KeyCode::Escape, true), InputEvent::Pointer(1, true, {1, 1})}};
  source.next = 0;
  Game::InputRecorder keys(&source);
  passed.clear();
  keys.Poll(passed);
  EXPECT_EQ(passed.size(), 2u);
  EXPECT_FALSE(keys.complete());
  // The polled frame still counts in the text, though neither of its events is written.
  EXPECT_EQ(keys.Text(), "wait 1\n");
}

}  // namespace
