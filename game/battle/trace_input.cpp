#include "game/battle/trace_input.hpp"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace Game {

namespace {

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    const std::size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

template <typename T>
bool Number(std::string_view text, T& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

bool KeyByName(std::string_view word, int& code) {
  struct Name {
    const char* name;
    engine::KeyCode key;
  };
  static const Name kNames[] = {{"escape", engine::KeyCode::Escape},
                                {"return", engine::KeyCode::Return},
                                {"space", engine::KeyCode::Space},
                                {"backspace", engine::KeyCode::Backspace}};
  for (const Name& n : kNames) {
    if (word.size() != std::char_traits<char>::length(n.name)) continue;
    bool same = true;
    for (std::size_t i = 0; i < word.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(word[i])) == n.name[i];
    if (same) {
      code = engine::ToInt(n.key);
      return true;
    }
  }
  return Number(word, code) && code >= 0;
}

std::string Real(float f) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(f));
  return text;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
  InputScript script;
  Frame current;
  bool open = false;  // the current frame has something in it
  int lineNo = 0;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++lineNo;
    const std::vector<std::string_view> w = Words(line);
    if (w.empty() || w[0].front() == '#') {
      if (end == text.size()) break;
      continue;
    }
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNo) + ": " + why + " (\"" + std::string(line) + "\")";
      return std::nullopt;
    };
    const std::string_view verb = w[0];
    if (verb == "down" || verb == "up" || verb == "move" || verb == "click") {
      engine::Vector2 p;
      if (w.size() != 3 || !Number(w[1], p.x) || !Number(w[2], p.y)) return fail(std::string(verb) + " takes X Y");
      if (verb == "move") {
        current.events.push_back(engine::InputEvent::PointerMove(p));
      } else if (verb == "click") {
        current.events.push_back(engine::InputEvent::Pointer(0, true, p));
        current.events.push_back(engine::InputEvent::Pointer(0, false, p));
      } else {
        current.events.push_back(engine::InputEvent::Pointer(0, verb == "down", p));
      }
      open = true;
    } else if (verb == "key") {
      int code = 0;
      if (w.size() != 2 || !KeyByName(w[1], code)) return fail("key takes a key code or a key name");
      current.events.push_back(engine::InputEvent::Key(code, true));
      current.events.push_back(engine::InputEvent::Key(code, false));
      open = true;
    } else if (verb == "wait") {
      std::uint32_t n = 0;
      if (w.size() != 2 || !Number(w[1], n) || n < 1 || n > 10'000'000) return fail("wait takes a frame count from 1");
      script.frames_.push_back(std::move(current));
      current = Frame{};
      open = false;
      for (std::uint32_t i = 1; i < n; ++i) script.frames_.emplace_back();
    } else if (verb == "close") {
      if (w.size() != 1) return fail("close takes nothing");
      current.close = true;
      script.frames_.push_back(std::move(current));
      return script;  // nothing after a close is read
    } else {
      return fail("unknown event '" + std::string(verb) + "'");
    }
    if (end == text.size()) break;
  }
  if (open) script.frames_.push_back(std::move(current));
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  auto script = Parse(text.str(), error);
  if (!script) error = path + ": " + error;
  return script;
}

bool InputScript::Feed(engine::ScriptedInputSource& input) {
  if (closed_ || next_ >= frames_.size()) return false;
  const Frame& frame = frames_[next_++];
  for (const engine::InputEvent& e : frame.events) input.Push(e);
  if (frame.close) closed_ = true;
  return true;
}

void InputScript::Poll(std::vector<engine::InputEvent>& events) {
  if (closed_ || next_ >= frames_.size()) return;
  const Frame& frame = frames_[next_++];
  events.insert(events.end(), frame.events.begin(), frame.events.end());
  if (frame.close) closed_ = true;
}

void InputRecorder::Poll(std::vector<engine::InputEvent>& events) {
  const std::size_t first = events.size();
  if (source_) source_->Poll(events);
  for (std::size_t i = first; i < events.size(); ++i) {
    const engine::InputEvent& e = events[i];
    std::string line;
    switch (e.kind) {
      case engine::InputEvent::Kind::PointerMove: line = "move"; break;
      case engine::InputEvent::Kind::PointerDown:
      case engine::InputEvent::Kind::PointerUp:
        if (e.code == 0) line = e.kind == engine::InputEvent::Kind::PointerDown ? "down" : "up";
        break;
      default: break;
    }
    if (line.empty()) {
      complete_ = false;
      continue;
    }
    if (waiting_ > 0) {
      text_ += "wait " + std::to_string(waiting_) + "\n";
      waiting_ = 0;
    }
    text_ += line + " " + Real(e.position.x) + " " + Real(e.position.y) + "\n";
  }
  ++waiting_;
}

std::string InputRecorder::Text() const {
  return waiting_ > 0 ? text_ + "wait " + std::to_string(waiting_) + "\n" : text_;
}

}  // namespace Game
