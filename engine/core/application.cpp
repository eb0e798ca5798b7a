/*
 * Keeps the process-wide hooks for opening URLs and quitting, with a flag that remembers a quit
 * request, in one state shared by the calling threads. Setters replace a handler under the mutex;
 * callers copy it out under the same mutex and run the copy after unlocking, so a handler may
 * install another one without deadlocking.
 */
#include "engine/core/application.hpp"

#include <atomic>
#include <cctype>
#include <mutex>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/loggable_url.hpp"

namespace engine {
namespace {

struct AppState {
  std::mutex mutex;
  Application::UrlHandler url;
  Application::QuitHandler quit;
  std::atomic<bool> quitRequested{false};
};

AppState& State() {
  static AppState state;
  return state;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool Application::IsOpenableUrl(std::string_view url) {
  std::size_t hostStart;
  if (StartsWithNoCase(url, "https://")) hostStart = 8;
  else if (StartsWithNoCase(url, "http://")) hostStart = 7;
  else return false;
  if (url.size() == hostStart || url[hostStart] == '/') return false;  // no host
  for (char c : url) {
    // Without the cast, bytes from 0x80 up would compare as negative where char is signed and be
    // refused as control characters.
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

bool Application::OpenURL(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    Log::Error("Application.OpenURL: refused \"" + LoggableUrl(url) + "\": only http and https addresses are opened");
    return false;
  }
  UrlHandler handler;
  {
    AppState& s = State();
    std::lock_guard lock(s.mutex);
    handler = s.url;
  }
  const std::string text(url);
  if (handler) handler(text);
  else Log::Info("Application.OpenURL: " + LoggableUrl(text));
  return true;
}

void detail::NoteQuitRequest() {
  AppState& s = State();
  // Set before the handler runs, so a handler that asks QuitRequested() already gets true.
  s.quitRequested = true;
  Application::QuitHandler handler;
  {
    std::lock_guard lock(s.mutex);
    handler = s.quit;
  }
  Log::Info("Application.Quit");
  if (handler) handler();
}

bool Application::QuitRequested() { return State().quitRequested.load(); }

void Application::SetUrlHandler(UrlHandler handler) {
  AppState& s = State();
  std::lock_guard lock(s.mutex);
  s.url = std::move(handler);
}

void Application::SetQuitHandler(QuitHandler handler) {
  AppState& s = State();
  std::lock_guard lock(s.mutex);
  s.quit = std::move(handler);
}

void Application::ResetForTests() {
  AppState& s = State();
  std::lock_guard lock(s.mutex);
  s.url = nullptr;
  s.quit = nullptr;
  s.quitRequested = false;
}

}  // namespace engine
