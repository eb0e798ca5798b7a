#pragma once
// Application-level hooks: opening a web page in the system browser and quitting.
//
// Headless, both are only logged (and Quit raises QuitRequested for the frame loop to see).
// The window build installs handlers: one that gives the URL to the desktop, one that ends the
// frame loop. Safe to call from any thread; handlers run on the calling thread.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Application {
 public:
  using UrlHandler = std::function<void(const std::string& url)>;
  using QuitHandler = std::function<void()>;

  // Opens an http or https URL. Other schemes (file:, javascript:, custom handlers) and URLs
  // with spaces or control characters are refused with an error in the log, since the URL may
  // come from downloaded data and the desktop would act on whatever it names.
  // Returns whether the URL was accepted.
  static bool OpenURL(std::string_view url);
  static void Quit();
  static bool QuitRequested();

  // An empty handler goes back to logging. ResetForTests also clears QuitRequested.
  static void SetUrlHandler(UrlHandler handler);
  static void SetQuitHandler(QuitHandler handler);
  static void ResetForTests();

  // The accepted form of OpenURL, without side effects.
  static bool IsOpenableUrl(std::string_view url);
};

}  // namespace engine
