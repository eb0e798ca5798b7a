/*
 * Turns the screen's pixel size into canvas-unit sizes for the game area, the edge bars and the
 * safe-area rectangle. Update polls Check until the fields are ready and runs the first Resize;
 * from then on the size-change handler calls Resize. Resize picks one scale from the screen's
 * aspect, sizes the game area with it, then passes the same scale to GetSafeAreaRect to place the
 * safe area inside the result. lastSize_ makes repeated calls for one screen size cheap, and
 * fited_ keeps the handler quiet before the first fit.
 */
#include "ui/toolkit/fit/screen_fit.hpp"

#include <charconv>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/device.hpp"
#include "engine/ui/canvas_scaler.hpp"

namespace UI {
namespace {

// A float in its shortest form ("1080", "2338.56").
std::string Text(float v) {
  // The shortest form of any float fits in 32 characters, so the conversion cannot run out of room
  // and its error code is not tested.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

void ShowEdge(engine::RectTransform* edge, engine::RectAxis axis, float size) {
  edge->SetSizeWithCurrentAnchors(axis, size);
  edge->gameObject()->SetActive(true);
}

}  // namespace

engine::Vector2 ScreenFit::GetMainGameViewSize() {
  return {static_cast<float>(engine::Device::ScreenWidth()), static_cast<float>(engine::Device::ScreenHeight())};
}

void ScreenFit::Awake() { ins_ = this; }

void ScreenFit::OnDestroy() {
  // A fitter that woke later may have taken ins_ over; the one being destroyed must not clear
  // that.
  if (ins_.Get() == this) ins_.Reset();
}

void ScreenFit::OnEnable() {
  engine::Ref<ScreenFit> self(this);
  // The call is scheduled, so it goes through a Ref and does nothing if the fitter is gone by
  // then.
  Invoke("OnRectTransformDimensionsChange", 0, [self] {
    if (ScreenFit* fit = self.Get()) fit->OnRectTransformDimensionsChange();
  });
}

void ScreenFit::OnRectTransformDimensionsChange() {
  if (fited_) Resize();
}

void ScreenFit::Update() {
  if (!fited_ && Check()) {
    Resize();
    // Set even when Resize returned early, for example on a zero-sized screen; after that Update
    // no longer tries and the size-change handler does.
    fited_ = true;
  }
}

bool ScreenFit::Check() const {
  if (!Canvas || !GameArea || !LeftEdge || !RightEdge || !TopEdge || !BottomEdge) return false;
  if (!Canvas->GetComponent<engine::ui::CanvasScaler>()) return false;
  // With the default limits 2436 / 1125 = 2.165 is compared with 4 / 3 = 1.333, which passes.
  if (Tall.y / Tall.x < Wide.y / Wide.x) {
    engine::Log::Error("ScreenFit: Tall rate < Wide rate!");
    return false;
  }
  // A NaN width puts the fit off; Update asks again next frame.
  return !std::isnan(engine::Device::SafeArea().width);
}

void ScreenFit::Resize() {
  const engine::Vector2 screen = GetMainGameViewSize();
  const float W = screen.x, H = screen.y;
  if (screen == lastSize_) return;
  // A minimised window has no size to fit; the next real size fits.
  if (!(W > 0 && H > 0)) return;
  engine::ui::Canvas* canvas = Canvas.Get();
  engine::RectTransform* gameArea = GameArea.Get();
  engine::RectTransform *left = LeftEdge.Get(), *right = RightEdge.Get(), *top = TopEdge.Get(),
                        *bottom = BottomEdge.Get();
  engine::ui::CanvasScaler* scaler = canvas ? canvas->GetComponent<engine::ui::CanvasScaler>() : nullptr;
  if (!canvas || !gameArea || !left || !right || !top || !bottom || !scaler) return;
  const engine::Vector2 ref = scaler->referenceResolution();
  const float refW = ref.x, refH = ref.y;
  if (!(refW > 0 && refH > 0)) return;
  // Remembered only once every field and size has passed, so an early return above leaves this
  // size open for another try.
  lastSize_ = screen;
  engine::Log::Info("ScreenFit: " + Text(W) + " x " + Text(H));

  // The previous fit may have shown the other pair of bars, so all four are hidden before the
  // branches below show what this size needs.
  for (engine::RectTransform* edge : {left, right, top, bottom}) edge->gameObject()->SetActive(false);

  float scale = 1;
  engine::Vector2 area;
  if (refH / refW < H / W) {
    scale = refW / W;
    area = {refW, H * scale};
    const float t = Tall.y / Tall.x;
    if (H / W >= t) {
      // With a 1080 x 1920 design and the default Tall, a 1080 x 2520 screen has scale 1 and a
      // game area 2338.56 high: (2520 - 2338.56) / 2 = 90.72, so each bar is 91. Rounding up
      // overlaps the game area by a fraction rather than leaving a gap.
      const float bar = std::ceil((H * scale - t * refW) * 0.5f);
      ShowEdge(top, engine::RectAxis::Vertical, bar);
      ShowEdge(bottom, engine::RectAxis::Vertical, bar);
      area = {refW, t * refW};
    }
  } else {
    scale = refH / H;
    area = {W * scale, refH};
    const float w = Wide.y / Wide.x;
    if (H / W < w) {
      // With the same design and the default Wide, a 2048 x 1536 screen has scale 1.25 and a
      // scaled width of 2560; the game area is 1440 wide and each bar 560.
      const float bar = std::ceil((W * scale - refH / w) * 0.5f);
      ShowEdge(left, engine::RectAxis::Horizontal, bar);
      ShowEdge(right, engine::RectAxis::Horizontal, bar);
      area = {refH / w, refH};
    }
  }
  gameArea->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, area.x);
  gameArea->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, area.y);

  engine::RectTransform* safe = SafeArea.Get();
  if (!safe) return;
  // Must follow the two size calls above, because it reads the game area's new rectangle.
  const engine::Rect r = GetSafeAreaRect(scale, gameArea->rect());
  if (!(r.width > 0 && r.height > 0)) {
    // Nothing of the safe area lies in the game area: a scale of 0 would hide every screen.
    engine::Log::Warning("ScreenFit: the safe area misses the game area; the safe area takes the game area");
    safe->SetAnchoredPosition(gameArea->rect().Center());
    safe->SetLocalScale({1, 1, 1});
    safe->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, area.x);
    safe->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, area.y);
    return;
  }
  safe->SetAnchoredPosition(r.Center());
  engine::Vector2 size = r.Size();
  float k = 1;
  // The size is divided by k so that, once scaled, it covers r again. For r = 1080 x 1800 and a
  // 1080 x 1920 design, kH = 0.9375 is the smaller: the size becomes 1152 x 1920, which scales
  // back to 1080 x 1800.
  if (!(r.width >= refW && r.height >= refH)) {
    const float kW = r.width / refW, kH = r.height / refH;
    if (kW < kH) {
      k = kW;
      size = {refW, r.height / kW};
    } else {
      k = kH;
      size = {r.width / kH, refH};
    }
  }
  safe->SetLocalScale({k, k, 1});
  safe->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, size.x);
  safe->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, size.y);
}

engine::Rect ScreenFit::GetSafeAreaRect(float scale, engine::Rect gameRect) const {
  const engine::ScreenRect device = engine::Device::SafeArea();
  engine::Rect s(device.x, device.y, device.width, device.height);
  engine::Log::Info("SafeArea: " + s.ToString());
  // Stretches the safe area down to the screen's bottom while its top edge stays: y 34 and height
  // 2300 become 0 and 2334.
  if (!BottomMargin && s.y > 0) {
    s.height += s.y;
    s.y = 0;
  }
  const engine::Vector2 screen = GetMainGameViewSize();
  // Moves the origin from the screen's corner to its centre before scaling, to match a game
  // rectangle measured from its centre.
  const engine::Rect scaled((s.x - screen.x / 2) * scale, (s.y - screen.y / 2) * scale, s.width * scale,
                            s.height * scale);
  if (!scaled.Overlaps(gameRect)) return engine::Rect();
  return engine::Rect::Intersection(scaled, gameRect);
}

}  // namespace UI
