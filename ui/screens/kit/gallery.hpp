#pragma once
// The screen gallery's entries: each screen registers how it is drawn for the gallery (the
// scene it opens in, the sample state put in place before that scene loads, and how it is
// shown). Templates that are parts of screens rather than screens are listed as such, so that
// every "UI/" and "Guide/" template is either drawn or named here.

#include <functional>
#include <string>
#include <vector>

namespace UI {

struct GalleryEntry {
  std::string name;          // the file name, "<name>.png"
  std::string templatePath;  // the screen's template
  std::string scene = "Main";
  std::function<void()> state;  // before the scene loads (profile records, switches); may be empty
  std::function<void()> show;   // once the scene runs
  bool hasText = true;          // zh and en must then differ
  // Seconds of real time after `show` at which the picture is taken; 0: once the tweens settle.
  double captureAfter = 0.0;
};

class Gallery {
 public:
  static void Add(GalleryEntry entry);
  static const std::vector<GalleryEntry>& Entries();
  static void AddNonScreen(std::string templatePath);
  static const std::vector<std::string>& NonScreens();
  // Registers the entries of the screens built so far. Safe to call again.
  static void RegisterEntries();
};

}  // namespace UI
