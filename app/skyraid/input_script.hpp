#pragma once
// A scripted input file for `skyraid --input FILE`: one event a line, played frame by frame.
//
//   # a comment; blank lines are skipped
//   wait N        N frames pass before the next line (a whole number, 0 or more)
//   click X Y     the pointer moves to (X, Y) and presses mouse button 0 in this frame and lets
//                 go in the next one; the following line comes in that next frame
//   down X Y      mouse button 0 pressed at (X, Y)
//   move X Y      the pointer moved to (X, Y)
//   up X Y        mouse button 0 let go at (X, Y)
//   escape        Escape pressed in this frame and let go in the next (the menus' back); the
//                 following line comes in that next frame
//   close         the game is asked to quit, as the window's close button asks it
//
// Positions are screen pixels with the origin at the bottom left, as the engine reads the
// pointer; X and Y may have fractions. Lines between two waits fall into one frame, in their
// order. A recorded input (the pilot's, frame by frame) is written in the same form by Format.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.hpp"

namespace skyraid {

struct ScriptedEvent {
  enum class Kind { Input, Close };
  // The frame the event is read in, counted from 0 (the first frame run).
  std::uint64_t frame = 0;
  Kind kind = Kind::Input;
  engine::InputEvent event;
};

struct InputScript {
  // In frame order (stable for events of one frame).
  std::vector<ScriptedEvent> events;

  // Reads the text of a script; on a line that does not parse, false and `error` naming the
  // line ("line 3: ...").
  static bool Parse(std::string_view text, InputScript& out, std::string& error);
  // Reads a file; false with `error` ("FILE: cannot be read" or "FILE:3: ...").
  static bool Load(const std::string& path, InputScript& out, std::string& error);
  // The lines of a script: pointer events as down, move and up, Escape presses as escape
  // (its release is implied), a quit as close, and waits between frames. Events of a kind the
  // file cannot state are left out.
  static std::string Format(const std::vector<ScriptedEvent>& events);
};

// Feeds a script frame by frame into an input stream: the events due in a frame are pushed to
// `input` before it runs (input the source it follows, a window or a pilot, comes after them).
class InputScriptPlayer {
 public:
  InputScriptPlayer(const InputScript& script, engine::ScriptedInputSource& input) : script_(script), input_(input) {}
  // Pushes the events of frame `frame` (0 for the first); true when one of them is a close.
  bool Feed(std::uint64_t frame);
  bool finished() const { return next_ >= script_.events.size(); }

 private:
  const InputScript& script_;
  engine::ScriptedInputSource& input_;
  std::size_t next_ = 0;
};

}  // namespace skyraid
