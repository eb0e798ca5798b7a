#pragma once
// Recorded input: the events a source gave, frame by frame, as text of one event a line, and
// their replay into an engine::ScriptedInputSource.
//
//   down X Y     mouse button 0 (the primary touch) pressed at screen point X, Y (pixels,
//   up X Y       origin at the bottom left); released there
//   move X Y     the pointer moved to X, Y
//   click X Y    pressed and released at X, Y in one frame
//   key CODE     a key pressed and released in one frame: a key code number or a name
//                ("escape", "return", "space", "backspace")
//   wait N       the frame ends; N - 1 more frames pass without input (N >= 1)
//   close        the run ends here
//
// Every event before a "wait" falls into the same frame; a script without a final wait ends
// its frame at its end. Blank lines and lines starting with '#' are ignored. Coordinates are
// written with nine significant digits, so a float reads back as the same float and a
// replayed battle is the recorded one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.hpp"

namespace Game {

class InputScript final : public engine::InputSource {
 public:
  struct Frame {
    std::vector<engine::InputEvent> events;
    bool close = false;
  };

  // Parses `text`; none with `error` naming the line ("line 3: ...") when a line does not parse.
  static std::optional<InputScript> Parse(std::string_view text, std::string& error);
  // Reads and parses a file; none with `error` set when it cannot be read or parsed.
  static std::optional<InputScript> Load(const std::string& path, std::string& error);

  // Pushes the next frame's events into `input` (read by its next poll); false once the
  // script is used up or has reached its "close".
  bool Feed(engine::ScriptedInputSource& input);
  // As a source (for ScriptedInputSource::Follow): each poll gives the next frame's events.
  void Poll(std::vector<engine::InputEvent>& events) override;
  bool done() const { return next_ >= frames_.size(); }
  bool closed() const { return closed_; }
  std::size_t frameCount() const { return frames_.size(); }

 private:
  std::vector<Frame> frames_;
  std::size_t next_ = 0;
  bool closed_ = false;
};

// A source that hands on what `source` gives and writes it down in the format above.
class InputRecorder final : public engine::InputSource {
 public:
  explicit InputRecorder(engine::InputSource* source) : source_(source) {}
  void Poll(std::vector<engine::InputEvent>& events) override;
  // The recorded text so far (the frames after the last event are counted in its final wait).
  std::string Text() const;
  // False for an event the format cannot hold (it is passed on, not written).
  bool complete() const { return complete_; }

 private:
  engine::InputSource* source_;
  std::string text_;
  std::uint64_t waiting_ = 0;
  bool complete_ = true;
};

}  // namespace Game
