/*
 * Implements the engine hooks of small scene components: one-time work runs in Awake or Start, and
 * the counters, the animator check and the rotation run in Update. Both frame counters register a
 * callback with GuiLabels while enabled, and the label is built afresh from the latest measured
 * rate each time that callback runs.
 */
#include "framework/util/components.hpp"

#include <array>
#include <cmath>

#include "engine/camera/camera.hpp"
#include "engine/platform/device.hpp"
#include "engine/text/culture.hpp"
#include "engine/text/format.hpp"
#include "framework/resources/uresources.hpp"
#include "framework/util/gui_labels.hpp"

namespace {

// The parameters are taken by value because the routine goes on after the Start call that launched
// it has returned.
engine::Routine DestroyAfter(engine::GameObject* go, double delay, bool realSeconds) {
  // The routine belongs to a component of `go`, so `go` still lives whenever it resumes.
  co_await (realSeconds ? engine::Wait::RealSeconds(delay) : engine::Wait::Seconds(delay));
  engine::Destroy(go);
}

}  // namespace

namespace TevraUtility {

void AutoDestroy::Start() { StartRoutine(DestroyAfter(gameObject(), delay, ignoreTimeScale)); }

void CameraLayerCull::Start() {
  std::array<float, 32> distances{};
  for (const LayerCullData& pair : LayerCull) {
    if (pair.Layer < 0 || pair.Layer >= static_cast<int>(distances.size())) {
      engine::Log::Warning("CameraLayerCull: layer " + std::to_string(pair.Layer) + " of " + ToString() +
                           " is not a layer index 0..31; skipped");
      continue;
    }
    // With Bias 0.5 a Distance of 100 gives 50. Bias is shared by the whole class and read only
    // here, so changing it later does not alter distances already handed to the camera.
    distances[static_cast<std::size_t>(pair.Layer)] = Bias * static_cast<float>(pair.Distance);
  }
  auto* camera = GetComponent<engine::Camera>();
  if (!camera) {
    engine::Log::Error("CameraLayerCull: no camera on " + gameObject()->ToString());
    return;
  }
  camera->SetLayerCullDistances(distances);
}

void CommonPlayerSetting::Awake() {
  engine::Application::SetTargetFrameRate(targetFrameRate);
  if (neverSleep) engine::Device::SetSleepTimeout(engine::Device::kNeverSleep);
}

void DestroyOnCreate::Awake() { engine::DestroyImmediate(gameObject()); }

void LoadTemplatesOnCreate::Awake() {
  engine::Transform* parent = asParent ? transform() : nullptr;
  for (const std::string& path : Templates) engine::Instantiate(path, parent);
  for (const std::string& path : TemplatesInRes)
    if (auto loaded = VelPlugin::Update::UResources::Load<VelPlugin::Update::ObjectTemplate>(path))
      loaded->Instantiate(parent);
}

void ShowFPS::Start() {
  lastInterval = engine::Time::realtimeSinceStartup();
  frames = 0;
  style = GuiStyle{fontSize, engine::Color{1, 1, 1, 1}};
}

void ShowFPS::Update() {
  ++frames;
  const double now = engine::Time::realtimeSinceStartup();
  // Dividing by the time really elapsed, not by updateInterval, keeps the overshoot of the last
  // frame from inflating the rate: with frames of 0.03 s and an interval of 0.1 s the window
  // closes after 4 frames at 0.12 s, giving 33.3 rather than 40.
  if (now > lastInterval + updateInterval) {
    fps = static_cast<float>(frames / (now - lastInterval));
    frames = 0;
    lastInterval = now;
  }
}

void ShowFPS::OnEnable() {
  // The callback holds a plain pointer to this component, so OnDisable has to remove it before the
  // component goes away.
  GuiLabels::Add(*this, [this] { return Label(); });
}

void ShowFPS::OnDisable() { GuiLabels::Remove(*this); }

GuiLabel ShowFPS::Label() const {
  const float height = static_cast<float>(engine::Device::ScreenHeight());
  // A screen 1280 high gives s = 2, hence a rectangle at (200, 1180), 200 wide and 40 high, with
  // font size 32 for the default 16. The offset of 100 from the bottom does not scale.
  const float s = height / 640.0f;
  GuiLabel label;
  label.text = "fps " + engine::text::FormatArg(fps).ToString(engine::text::Culture::Current(), "f2");
  label.rect = engine::Rect(s * 100, height - 100, s * 100, s * 20);
  label.fontSize = static_cast<int>(s * static_cast<float>(fontSize));
  label.color = fps < 30 ? engine::Color{1, 0, 0, 1} : engine::Color{0, 1, 0, 1};
  return label;
}

}  // namespace TevraUtility

void FPSCartoon::Update() {
  timeleft -= engine::Time::deltaTime();
  ++frames;
  // The frame count itself serves as the rate, and the overshoot is not carried into the next
  // window: frames of 0.03 s close it on the 34th, at 1.02 s, and 34 is shown. While scaled time
  // stands still, an open window stays open and the number holds.
  if (timeleft <= 0) {
    fps = static_cast<float>(frames);
    timeleft = 1;
    frames = 0;
  }
}

void FPSCartoon::OnEnable() {
  GuiLabels::Add(*this, [this] { return Label(); });
}

void FPSCartoon::OnDisable() { GuiLabels::Remove(*this); }

GuiLabel FPSCartoon::Label() const {
  GuiLabel label;
  label.text = "FPS: " + std::to_string(static_cast<int>(fps));
  label.rect = engine::Rect(0, 0, 30, 30);
  label.fontSize = guiStyleHeader.fontSize;
  label.color = guiStyleHeader.textColor;
  return label;
}

void AnimatorCheckEnd::Start() {
  // An animator set beforehand wins over the one on this object. With neither, the warning comes
  // once and Update returns early each frame.
  if (!animator) animator = GetComponent<engine::Animator>();
  if (!animator) engine::Log::Warning("AnimatorCheckEnd: no animator on " + gameObject()->ToString());
}

void AnimatorCheckEnd::Update() {
  engine::Animator* a = animator.Get();
  if (!a) return;
  const engine::AnimatorStateInfo state = a->GetCurrentAnimatorStateInfo(0);
  const float t = state.normalizedTime;
  const float whole = std::floor(t);
  // Going from 0.85 to 0.92 reports by the fraction, and from 0.85 to 1.02 by the grown whole
  // part. After a report at 0.92, a frame at 1.05 still meets the second test but the flag blocks
  // a repeat; the next one, at 1.08, meets neither and arms the report again.
  if (t - whole >= 0.9f || whole > std::floor(_lastNormalizedTime)) {
    if (!thisAnimAlreadyEnd) {
      const std::vector<engine::AnimatorClipInfo> clips = a->GetCurrentAnimatorClipInfo(0);
      thisAnimAlreadyEnd = true;
      // Calling an empty std::function would throw, hence the test. Handlers must accept a null
      // clip, which they get when layer 0 plays none.
      if (OnAnimatorStateEnd) OnAnimatorStateEnd(state, clips.empty() ? nullptr : clips.front().clip);
    }
  } else {
    thisAnimAlreadyEnd = false;
  }
  _lastNormalizedTime = t;
}

void Rotate::Update() {
  const float dt = timeScale ? engine::Time::deltaTime() : engine::Time::unscaledDeltaTime();
  // At 90 degrees per second, a frame of 0.02 s turns it by 1.8 degrees.
  transform()->Rotate(eulerAngle * dt, engine::Space::Self);
}

namespace Game {

void DontDestroyThis::Awake() { engine::DontDestroyOnLoad(gameObject()); }

}  // namespace Game
