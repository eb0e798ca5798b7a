#pragma once
// Small scene components: each acts only in its engine hooks, on its own object, with the
// settings its scene or template data give it (the member defaults are a new component's).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/math/color.hpp"
#include "engine/math/rect.hpp"
#include "engine/math/vector.hpp"
#include "framework/util/singleton.hpp"

// A text label for the immediate-mode GUI pass: a rectangle in GUI pixels (origin at the top
// left of the screen, y downwards), a font size and a colour.
struct GuiLabel {
  std::string text;
  engine::Rect rect;
  int fontSize = 0;
  engine::Color color{1, 1, 1, 1};
};

// The text style of a GUI label.
struct GuiStyle {
  int fontSize = 0;
  engine::Color textColor{1, 1, 1, 1};
};

namespace TevraUtility {

// Destroys its object `delay` seconds after play starts: real seconds when ignoreTimeScale,
// else scaled seconds.
class AutoDestroy : public engine::Behaviour {
 public:
  float delay = 5;
  bool ignoreTimeScale = false;

 protected:
  void Start() override;
};

struct LayerCullData {
  int Layer = 0;  // a layer index 0..31
  int Distance = 0;
};

// Gives the camera on its object per-layer cull distances when play starts: every layer 0
// (the far plane), then entry Layer = Bias x Distance for each pair in order (a later pair of
// the same layer wins). A pair whose layer lies outside 0..31 is skipped with a warning.
class CameraLayerCull : public Singleton<CameraLayerCull> {
 public:
  std::vector<LayerCullData> LayerCull;
  inline static float Bias = 1;

 protected:
  void Start() override;
};

// Sets the target frame rate and, with neverSleep, keeps the screen from dimming or sleeping,
// when it comes to life.
class CommonPlayerSetting : public engine::Behaviour {
 public:
  int targetFrameRate = 60;
  bool neverSleep = true;

 protected:
  void Awake() override;
};

// Destroys its own object at once when it comes to life.
class DestroyOnCreate : public engine::Behaviour {
 protected:
  void Awake() override;
};

// When it comes to life, makes a copy of each template of Templates in order, then of each
// template loaded by path from TemplatesInRes through UResources (a path that loads nothing is
// skipped). With asParent each copy becomes a child of this object keeping its local placement.
class LoadTemplatesOnCreate : public engine::Behaviour {
 public:
  bool asParent = false;
  std::vector<std::string> Templates;
  std::vector<std::string> TemplatesInRes;

 protected:
  void Awake() override;
};

// A frame counter: the frame rate over windows of updateInterval real seconds, shown as
// "fps 59.98" in red below 30 frames per second, else green, by the GUI pass (gui_labels.hpp)
// while the component is enabled.
class ShowFPS : public engine::Behaviour {
 public:
  int fontSize = 16;
  float updateInterval = 0.1f;
  double lastInterval = 0;
  int frames = 0;
  float fps = 0;
  GuiStyle style;  // made when play starts

  // What the GUI pass draws: at x = s * 100, y = screen height - 100, s * 100 wide and s * 20
  // high, font size s * fontSize, with s = screen height / 640.
  GuiLabel Label() const;

 protected:
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace TevraUtility

// Frames per second counted over windows of 1 s of scaled time; shows "FPS: 60" at the top
// left through the GUI pass while enabled. The first window has length 0, so the first frame
// shows 1.
class FPSCartoon : public engine::Behaviour {
 public:
  GuiStyle guiStyleHeader{14, engine::Color{1, 1, 1, 1}};
  float timeleft = 0;
  float fps = 0;
  int frames = 0;

  GuiLabel Label() const;

 protected:
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
};

// Reports the end of each pass of the animator's current state on layer 0: once the fraction
// of its normalized time reaches 0.9, or when the whole part grew since the last frame (a
// frame that skipped past 90 %), OnAnimatorStateEnd runs once with the state and the first
// clip playing on layer 0; the report is armed again when neither holds. A looping state is
// thus reported once per loop. Takes the animator of its own object when none is set.
class AnimatorCheckEnd : public engine::Behaviour {
 public:
  using StateEnd = std::function<void(const engine::AnimatorStateInfo& state,
                                      const std::shared_ptr<engine::AnimationClip>& clip)>;

  engine::Ref<engine::Animator> animator;
  StateEnd OnAnimatorStateEnd = [](const engine::AnimatorStateInfo&, const std::shared_ptr<engine::AnimationClip>&) {};
  float _lastNormalizedTime = 0;
  bool thisAnimAlreadyEnd = false;

 protected:
  void Start() override;
  void Update() override;
};

// Turns its transform about its own axes by eulerAngle degrees per second (scaled time when
// timeScale, else unscaled).
class Rotate : public engine::Behaviour {
 public:
  engine::Vector3 eulerAngle;
  bool timeScale = true;

 protected:
  void Update() override;
};

// Editor markers: no behaviour at run time.
class CubeGizmos : public engine::Behaviour {};
class SphereGizmos : public engine::Behaviour {};
class ShowGizmosIcon : public engine::Behaviour {};
class SampleAnimation : public engine::Behaviour {};

namespace Game {

// Keeps its object across scene loads from the moment it comes to life.
class DontDestroyThis : public engine::Behaviour {
 protected:
  void Awake() override;
};

}  // namespace Game
