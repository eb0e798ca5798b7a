#pragma once
// Scripted input, one event a line: the file of `skyraid --input FILE`, and the input a source
// gave (the automatic pilot's), recorded frame by frame and replayed through an
// engine::ScriptedInputSource.
//
//   # a comment; blank lines are skipped
//   wait N        N frames pass before the next line (a whole number, 0 or more)
//   click X Y     the pointer moves to (X, Y) and presses mouse button 0 in this frame and lets
//                 go in the next one; the following line comes in that next frame
//   down X Y      mouse button 0 (the primary touch) pressed at (X, Y)
//   move X Y      the pointer moved to (X, Y)
//   up X Y        mouse button 0 let go at (X, Y)
//   escape        Escape pressed in this frame and let go in the next (the menus' back); the
//                 following line comes in that next frame
//   close         the game is asked to quit, as the window's close button asks it
//
// Positions are screen pixels with the origin at the bottom left, as the engine reads the
// pointer; X and Y may have fractions. Lines between two waits fall into one frame, in their
// order. Positions are written with nine significant digits, so a float reads back as the same
// float and a replayed battle is the recorded one.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.hpp"

namespace Game {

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
  // (its release is implied), a quit as close, and waits between frames; with `frames`, a final
  // wait runs the script to that many frames. Events of a kind the file cannot state are left
  // out.
  static std::string Format(const std::vector<ScriptedEvent>& events, std::uint64_t frames = 0);
};

// Plays a script frame by frame, either fed by the caller's frame count into a scripted source
// (the events due in a frame are pushed before it runs, so input the source follows, a window
// or a pilot, comes after them), or as a source itself, each poll being the next frame.
class InputScriptPlayer final : public engine::InputSource {
 public:
  explicit InputScriptPlayer(const InputScript& script) : script_(script) {}
  // Pushes the events of frame `frame` (0 for the first) into `input`; true when one of them is
  // a close.
  bool Feed(std::uint64_t frame, engine::ScriptedInputSource& input);
  // As a source (for ScriptedInputSource::Follow): the next frame's events; none after the
  // frame of a close.
  void Poll(std::vector<engine::InputEvent>& events) override;
  bool finished() const { return next_ >= script_.events.size(); }
  // A close has been played.
  bool closed() const { return closed_; }

 private:
  template <typename Sink>
  bool Play(std::uint64_t frame, Sink&& sink);

  const InputScript& script_;
  std::size_t next_ = 0;
  std::uint64_t polled_ = 0;
  bool closed_ = false;
};

// A source that hands on what `source` gives and writes down, frame by frame, what the format
// replays exactly: the pointer's moves and mouse button 0.
class InputRecorder final : public engine::InputSource {
 public:
  explicit InputRecorder(engine::InputSource* source) : source_(source) {}
  void Poll(std::vector<engine::InputEvent>& events) override;
  // The recorded text so far (the frames after the last event are counted in its final wait).
  std::string Text() const { return InputScript::Format(events_, frames_); }
  // False for an event the format cannot hold (it is passed on, not written).
  bool complete() const { return complete_; }

 private:
  engine::InputSource* source_;
  std::vector<ScriptedEvent> events_;
  std::uint64_t frames_ = 0;
  bool complete_ = true;
};

}  // namespace Game
