#pragma once
// The game's "Main" scene with its home page, headless, for the screens' benchmarks: a profile
// in a temporary folder (the guide done) under a fixed clock, the scene loaded until the home
// page, the planes and the driver are there (or 600 frames have passed). The destructor shuts
// the engine down and removes the folder. A benchmark program lists main_scene.cpp among its
// sources.

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/engine.hpp"
#include "engine/render/render_backend.hpp"

namespace benchsupport {

class MainScene {
 public:
  struct Options {
    // The temporary data folder's name, before the process id.
    const char* name = "main-bench";
    // Above 0, the profile starts at this unlock level.
    int unlockLevel = 0;
    // Above 0, every frame is drawn offscreen at 720 x 1280 with this many rasterizer threads.
    int drawThreads = 0;
  };

  explicit MainScene(const Options& options);
  ~MainScene();
  MainScene(const MainScene&) = delete;
  MainScene& operator=(const MainScene&) = delete;

  engine::Engine& engine() { return *engine_; }
  // Runs n frames, each after the pending answers of the desktop stand-in for the phone's side.
  void Frames(int n);

 private:
  std::filesystem::path data_;
  std::unique_ptr<engine::Engine> engine_;
  std::optional<engine::OffscreenTarget> target_;
};

}  // namespace benchsupport
