#include "game/battle/trace_input.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace Game {

namespace {

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

bool ReadFloat(std::string_view word, float& out) {
  auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && ptr == word.data() + word.size() && std::isfinite(out);
}

bool ReadFrames(std::string_view word, std::uint64_t& out) {
  auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && ptr == word.data() + word.size();
}

std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
  return text;
}

}  // namespace

bool InputScript::Parse(std::string_view text, InputScript& out, std::string& error) {
  out.events.clear();
  std::uint64_t frame = 0;
  int lineNumber = 0;
  // Frames over this are refused: a script of more than a year at 60 frames a second is a typo.
  constexpr std::uint64_t kMaxFrames = 60ull * 60 * 60 * 24 * 366;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const std::vector<std::string_view> w = Words(line);
    if (w.empty()) continue;
    const auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNumber) + ": " + why;
      out.events.clear();
      return false;
    };
    const std::string_view verb = w[0];
    const auto push = [&](ScriptedEvent::Kind kind, engine::InputEvent event, std::uint64_t at) {
      out.events.push_back({at, kind, std::move(event)});
    };
    if (verb == "wait") {
      std::uint64_t n = 0;
      if (w.size() != 2 || !ReadFrames(w[1], n)) return fail("'wait' takes a whole number of frames");
      if (n > kMaxFrames || frame + n > kMaxFrames) return fail("'wait' of more frames than a script may run");
      frame += n;
    } else if (verb == "click" || verb == "down" || verb == "move" || verb == "up") {
      engine::Vector2 at;
      if (w.size() != 3 || !ReadFloat(w[1], at.x) || !ReadFloat(w[2], at.y))
        return fail("'" + std::string(verb) + "' takes a screen point X Y");
      if (verb == "click") {
        push(ScriptedEvent::Kind::Input, engine::InputEvent::PointerMove(at), frame);
        push(ScriptedEvent::Kind::Input, engine::InputEvent::Pointer(0, true, at), frame);
        ++frame;
        push(ScriptedEvent::Kind::Input, engine::InputEvent::Pointer(0, false, at), frame);
      } else if (verb == "move") {
        push(ScriptedEvent::Kind::Input, engine::InputEvent::PointerMove(at), frame);
      } else {
        push(ScriptedEvent::Kind::Input, engine::InputEvent::Pointer(0, verb == "down", at), frame);
      }
    } else if (verb == "escape") {
      if (w.size() != 1) return fail("'escape' takes nothing");
      push(ScriptedEvent::Kind::Input, engine::InputEvent::Key(engine::KeyCode::Escape, true), frame);
      ++frame;
      push(ScriptedEvent::Kind::Input, engine::InputEvent::Key(engine::KeyCode::Escape, false), frame);
    } else if (verb == "close") {
      if (w.size() != 1) return fail("'close' takes nothing");
      push(ScriptedEvent::Kind::Close, {}, frame);
    } else {
      return fail("unknown event '" + std::string(verb) + "' (wait, click, down, move, up, escape or close)");
    }
  }
  return true;
}

bool InputScript::Load(const std::string& path, InputScript& out, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot be read";
    return false;
  }
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) {
    error = path + ": cannot be read";
    return false;
  }
  if (!Parse(text.str(), out, error)) {
    // "FILE:3: ..." as compilers name a line.
    if (error.rfind("line ", 0) == 0) error = path + ":" + error.substr(5);
    return false;
  }
  return true;
}

std::string InputScript::Format(const std::vector<ScriptedEvent>& events, std::uint64_t frames) {
  std::string text;
  std::uint64_t frame = 0;
  for (const ScriptedEvent& e : events) {
    if (e.frame > frame) {
      text += "wait " + std::to_string(e.frame - frame) + "\n";
      frame = e.frame;
    }
    if (e.kind == ScriptedEvent::Kind::Close) {
      text += "close\n";
      continue;
    }
    const engine::InputEvent& ev = e.event;
    using K = engine::InputEvent::Kind;
    const std::string at = " " + Number(ev.position.x) + " " + Number(ev.position.y) + "\n";
    if (ev.kind == K::PointerMove) {
      text += "move" + at;
    } else if ((ev.kind == K::PointerDown || ev.kind == K::PointerUp) && ev.code == 0) {
      text += (ev.kind == K::PointerDown ? "down" : "up") + at;
    } else if (ev.kind == K::KeyDown && ev.code == engine::ToInt(engine::KeyCode::Escape)) {
      // "escape" lets go in the next frame by itself.
      text += "escape\n";
      ++frame;
    }
  }
  if (frames > frame) text += "wait " + std::to_string(frames - frame) + "\n";
  return text;
}

template <typename Sink>
bool InputScriptPlayer::Play(std::uint64_t frame, Sink&& sink) {
  bool close = false;
  while (next_ < script_.events.size() && script_.events[next_].frame <= frame) {
    const ScriptedEvent& e = script_.events[next_++];
    if (e.kind == ScriptedEvent::Kind::Close)
      close = true;
    else
      sink(e.event);
  }
  if (close) closed_ = true;
  return close;
}

bool InputScriptPlayer::Feed(std::uint64_t frame, engine::ScriptedInputSource& input) {
  return Play(frame, [&](const engine::InputEvent& e) { input.Push(e); });
}

void InputScriptPlayer::Poll(std::vector<engine::InputEvent>& events) {
  if (closed_) return;
  Play(polled_++, [&](const engine::InputEvent& e) { events.push_back(e); });
}

void InputRecorder::Poll(std::vector<engine::InputEvent>& events) {
  const std::size_t first = events.size();
  if (source_) source_->Poll(events);
  using K = engine::InputEvent::Kind;
  for (std::size_t i = first; i < events.size(); ++i) {
    const engine::InputEvent& e = events[i];
    // Only what replays as it came: an Escape line would fix its release to the next frame.
    if (e.kind == K::PointerMove || ((e.kind == K::PointerDown || e.kind == K::PointerUp) && e.code == 0))
      events_.push_back({frames_, ScriptedEvent::Kind::Input, e});
    else
      complete_ = false;
  }
  ++frames_;
}

}  // namespace Game
