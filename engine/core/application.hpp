#pragma once
// Application: pause, focus and quit of the running engine, the target frame rate, the
// settings the platform modules read (the persistent data folder), and the application-level
// hooks: opening a web page in the system browser and quitting.
//
// Headless, OpenURL and Quit are only logged. The window build installs handlers: one that gives
// the URL to the desktop, one that ends the frame loop. OpenURL, Quit and the handlers are safe to
// call from any thread; handlers run on the calling thread.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Application {
 public:
  using UrlHandler = std::function<void(const std::string& url)>;
  using QuitHandler = std::function<void()>;

  // Broadcast OnApplicationPause / OnApplicationFocus to every live behaviour (only on change).
  static void SetPaused(bool paused);
  static void SetFocused(bool focused);
  static bool isPaused();
  static bool isFocused();
  // Logs the request, runs the quit handler, and asks a running engine's frame driver to stop
  // after the current frame; Engine::Shutdown then broadcasts OnApplicationQuit.
  static void Quit();
  // Whether the running engine was asked to stop.
  static bool quitRequested();
  // Whether Quit was called at all since the start (or ResetForTests), engine or not.
  static bool QuitRequested();
  static bool isPlaying();  // an engine runs
  static bool isHeadless();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  // The player's data folder given on the command line; empty: the platform default.
  static const std::string& persistentDataPath();
  static void SetPersistentDataPath(std::string path);

  // Opens an http or https URL. Other schemes (file:, javascript:, custom handlers) and URLs
  // with spaces or control characters are refused with an error in the log, since the URL may
  // come from downloaded data and the desktop would act on whatever it names.
  // Returns whether the URL was accepted.
  static bool OpenURL(std::string_view url);
  // The accepted form of OpenURL, without side effects.
  static bool IsOpenableUrl(std::string_view url);

  // An empty handler goes back to logging. ResetForTests also clears QuitRequested.
  static void SetUrlHandler(UrlHandler handler);
  static void SetQuitHandler(QuitHandler handler);
  static void ResetForTests();
};

namespace detail {
// The hook side of Quit: logs it, marks QuitRequested and runs the handler.
void NoteQuitRequest();
}  // namespace detail

}  // namespace engine
