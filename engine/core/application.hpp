#pragma once
// Application: pause, focus and quit of the running engine, the target frame rate, and the
// settings the platform modules read (the persistent data folder).

#include <string>

namespace engine {

class Application {
 public:
  // Broadcast OnApplicationPause / OnApplicationFocus to every live behaviour (only on change).
  static void SetPaused(bool paused);
  static void SetFocused(bool focused);
  static bool isPaused();
  static bool isFocused();
  // Asks the frame driver to stop after the current frame; Engine::Shutdown then broadcasts
  // OnApplicationQuit.
  static void Quit();
  static bool quitRequested();
  static bool isPlaying();  // an engine runs
  static bool isHeadless();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  // The player's data folder given on the command line; empty: the platform default.
  static const std::string& persistentDataPath();
  static void SetPersistentDataPath(std::string path);
};

}  // namespace engine
