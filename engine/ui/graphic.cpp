/*
 * Maps screen points into rectangles, and gives graphics their dirty flags, mesh building, pointer
 * test and cross-fade. Setters only raise flags; Rebuild later fills a scratch VertexHelper
 * through OnPopulateMesh, passes it through the active mesh modifiers and writes the result to the
 * stored mesh. Tint and group alpha stay outside the mesh: DrawColor multiplies them in, so a fade
 * needs no rebuild. Enabling and disabling keep a shared list of graphics in step.
 */
#include "engine/ui/graphic.hpp"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/enabled_list.hpp"
#include "engine/ui/rect_mask.hpp"

namespace engine::ui {
bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                        const Camera* camera, Vector2* localPoint) {
  if (!rect) return false;
  Vector3 origin;
  Vector3 direction;
  bool lineOnly = false;  // a screen-space overlay: the view line has no front or back
  // Without a camera, screen coordinates are used directly as world coordinates and the line runs
  // along z.
  if (!camera) {
    origin = {screenPoint.x, screenPoint.y, 0.0f};
    direction = {0.0f, 0.0f, 1.0f};
    lineOnly = true;
  } else if (camera->orthographic()) {
    origin = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, camera->nearClipPlane()});
    direction = camera->transform()->forward();
  } else {
    origin = camera->transform()->position();
    direction = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 1.0f}) - origin;
  }
  Vector3 p0 = rect->InverseTransformPoint(origin);
  // Two points are transformed instead of the direction, so the rectangle's position, rotation and
  // scale all enter the difference, and t keeps counting in lengths of `direction`.
  Vector3 p1 = rect->InverseTransformPoint(origin + direction);
  Vector3 d = p1 - p0;
  if (std::fabs(d.z) < 1e-9f) return false;
  // Solves p0.z + t * d.z = 0, the plane of the rectangle being z = 0 in its own space. With p0.z
  // = -10 and d.z = 2, t is 5.
  float t = -p0.z / d.z;
  if (!lineOnly && t < 0.0f) return false;
  Vector3 hit = p0 + d * t;
  if (!hit.IsFinite()) return false;
  if (localPoint) *localPoint = {hit.x, hit.y};
  return true;
}

bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, const Camera* camera) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, &local)) return false;
  Rect r = rect->rect();
  // Edges count as inside on every side.
  return local.x >= r.XMin() && local.x <= r.XMax() && local.y >= r.YMin() && local.y <= r.YMax();
}

// Removal here as well keeps a dangling pointer out of the shared list should OnDisable not have
// run.
Graphic::~Graphic() { detail::Enabled<Graphic>().Remove(this); }

std::vector<Graphic*> Graphic::allGraphics() { return detail::Enabled<Graphic>().items(); }

void Graphic::Awake() { RectTransform::AddTo(gameObject()); }

void Graphic::OnEnable() {
  detail::Enabled<Graphic>().Add(this);
  InstallCanvasUpdate();
  SetAllDirty();
}

void Graphic::OnDisable() { detail::Enabled<Graphic>().Remove(this); }

Canvas* Graphic::canvas() const {
  Canvas* found = nullptr;
  // The walk passes over disabled canvases and goes on to the parents, so a graphic under a
  // disabled nested canvas belongs to the next enabled one above.
  for (Transform* t = transform(); t && !found; t = t->parent())
    t->gameObject()->FindComponent<Canvas>([&](Canvas* c) {
      if (c->isActiveAndEnabled()) found = c;
      return found != nullptr;
    });
  return found;
}

void Graphic::SetColor(Color color) {
  if (color == color_) return;
  color_ = color;
  SetVerticesDirty();
}

const std::shared_ptr<Material>& Graphic::material() const {
  return material_ ? material_ : Material::DefaultUI();
}

void Graphic::SetMaterial(std::shared_ptr<Material> material) {
  if (material == material_) return;
  material_ = std::move(material);
  SetMaterialDirty();
}

std::shared_ptr<Texture2D> Graphic::mainTexture() const {
  const std::shared_ptr<Texture2D>& t = material()->mainTexture();
  return t ? t : WhiteTexture();
}

void Graphic::SetVerticesDirty() { verticesDirty_ = true; }
void Graphic::SetMaterialDirty() { materialDirty_ = true; }

Rect Graphic::GetPixelAdjustedRect() const {
  RectTransform* rt = rectTransform();
  return rt ? rt->rect() : Rect{};
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  Rect r = GetPixelAdjustedRect();
  Color32 c = color_;
  // Corners run bottom-left, top-left, top-right, bottom-right, which winds both triangles
  // clockwise.
  vh.AddVert({r.XMin(), r.YMin(), 0}, c, {0, 0});
  vh.AddVert({r.XMin(), r.YMax(), 0}, c, {0, 1});
  vh.AddVert({r.XMax(), r.YMax(), 0}, c, {1, 1});
  vh.AddVert({r.XMax(), r.YMin(), 0}, c, {1, 0});
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(2, 3, 0);
}

void Graphic::Rebuild() {
  scratch_.Clear();
  OnPopulateMesh(scratch_);
  // Modifiers may switch each other off or on; collect first, ask each while it is active.
  // Most graphics have none: nothing is collected for them.
  if (gameObject()->FindComponent<IMeshModifier>([](IMeshModifier*) { return true; })) {
    static detail::ScratchLists<Ref<Component>> lists;
    auto modifiers = lists.Take();
    // Returning false keeps the search going, so it visits all components and serves as a loop.
    gameObject()->FindComponent<Component>([&](Component* c) {
      if (dynamic_cast<IMeshModifier*>(c)) modifiers->emplace_back(c);
      return false;
    });
    for (const Ref<Component>& ref : *modifiers) {
      // A modifier destroyed by an earlier one reads as null here.
      Component* c = ref.Get();
      if (!c) continue;
      if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
      dynamic_cast<IMeshModifier*>(c)->ModifyMesh(scratch_);
    }
  }
  scratch_.FillMesh(mesh_);
  // The flags fall after the modifiers ran, so a dirty mark set during the build does not cause
  // another one.
  verticesDirty_ = false;
  materialDirty_ = false;
  ++rebuildCount_;
}

// The rectangle itself is not tested here; GraphicRaycaster::Raycast does that before calling.
bool Graphic::Raycast(Vector2 screenPoint, Camera* eventCamera) const {
  if (!isActiveAndEnabled()) return false;
  if (auto clip = RectMask2D::ClipRectFor(gameObject(), eventCamera)) {
    if (screenPoint.x < clip->XMin() || screenPoint.x > clip->XMax() || screenPoint.y < clip->YMin() ||
        screenPoint.y > clip->YMax())
      return false;
  }
  for (Transform* t = transform(); t; t = t->parent()) {
    GameObject* go = t->gameObject();
    for (Component* c : go->GetComponents<Component>()) {
      auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c);
      if (!filter) continue;
      // A filter that is not a Behaviour has no enabled state and is always asked.
      if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
      if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
    }
  }
  return CanvasGroup::AllowsRaycasts(gameObject());
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
  // The target takes over the present alpha, so the interpolation leaves alpha where it is.
  if (!useAlpha) target.a = tint_.a;
  // The negated comparison also sends a NaN duration down the immediate path, so UpdateCrossFade
  // divides by a positive duration.
  if (!(duration > 0.0f) || !isActiveAndEnabled()) {
    tint_ = target;
    fading_ = false;
    return;
  }
  // Starting from the current tint lets a new fade replace a running one without a jump.
  fadeFrom_ = tint_;
  fadeTo_ = target;
  fadeDuration_ = duration;
  fadeElapsed_ = 0.0f;
  fadeUnscaled_ = ignoreTimeScale;
  fading_ = true;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  CrossFadeColor(tint_.WithAlpha(alpha), duration, ignoreTimeScale, true);
}

void Graphic::UpdateCrossFade(float scaledDelta, float unscaledDelta) {
  if (!fading_) return;
  fadeElapsed_ += fadeUnscaled_ ? unscaledDelta : scaledDelta;
  // With a duration of 0.5 and 0.25 elapsed, k is 0.5; a long frame is clamped to 1 and lands
  // exactly on the target.
  float k = std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
  tint_ = Color::Lerp(fadeFrom_, fadeTo_, k);
  if (k >= 1.0f) fading_ = false;
}

Color32 Graphic::DrawColor(Color32 c) const {
  Color f = Color(c) * tint_;
  // Alphas multiply: an opaque vertex under a tint alpha of 0.5 and a group alpha of 0.5 is drawn
  // at 0.25.
  f.a *= CanvasGroup::EffectiveAlpha(gameObject());
  return f;
}

}  // namespace engine::ui
