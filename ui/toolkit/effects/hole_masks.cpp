/*
 * Covers a camera's view with a flat plane and places a rectangular hole in it. Both masks use the
 * same arithmetic: the view's corners at a fixed depth give the plane's size, the camera's pixel
 * width divided by the plane's width gives pixels per unit, and these turn a screen rectangle into
 * local units. A world position first becomes a screen rectangle and then takes the same path.
 * QuadMask measures once, in Start, while DarkHole measures again at every Set, so it follows
 * later changes of the camera.
 */
#include "ui/toolkit/effects/hole_masks.hpp"

#include <utility>

#include "engine/platform/device.hpp"
#include "framework/util/extensions.hpp"

namespace VelPlugin {
namespace {

// Bottom-left, top-left, top-right, bottom-right corners of the hole.
std::array<engine::Vector3, 4> HoleCorners(engine::Rect r) {
  return {engine::Vector3{r.x, r.y, 0}, engine::Vector3{r.x, r.y + r.height, 0},
          engine::Vector3{r.x + r.width, r.y + r.height, 0}, engine::Vector3{r.x + r.width, r.y, 0}};
}

// The hole in the plane's local units for a screen rectangle, from the viewport point of its
// bottom-left corner at `depth`.
engine::Rect LocalHole(const engine::Camera& camera, float depth, engine::Rect screenRect, engine::Vector2 cornerScreen,
                       float screenRate) {
  // Viewport coordinates run from 0 to 1, so subtracting 0.5 puts the origin at the plane's
  // centre. With 1000 pixels over a plane 2 units wide the rate is 500: a rectangle at x 250 and
  // 100 wide starts at 2 x (0.25 - 0.5) = -0.5 and is 0.2 wide.
  const engine::Vector3 p = camera.ScreenToViewportPoint({screenRect.x, screenRect.y, depth});
  return {cornerScreen.x * (p.x - 0.5f), (p.y - 0.5f) * cornerScreen.y, screenRect.width / screenRate,
          screenRect.height / screenRate};
}

// Steps back by half the size from the centre: 100 x 60 pixels around (400, 300) start at (350,
// 270).
engine::Rect CenteredOn(const engine::Camera& camera, engine::Vector3 worldPos, engine::Vector2 wh) {
  const engine::Vector3 q = camera.WorldToScreenPoint(worldPos);
  return {q.x - wh.x * 0.5f, q.y - wh.y * 0.5f, wh.x, wh.y};
}

// Width and height of the plane spanned by bottom-left, top-left, top-right corners.
engine::Vector2 PlaneSize(const engine::Vector3& bl, const engine::Vector3& tl, const engine::Vector3& tr) {
  return {engine::Vector3::Distance(tl, tr), engine::Vector3::Distance(bl, tl)};
}

// A plane without width yields 0, which both Set methods take as not measured and refuse, so
// LocalHole never divides by it.
float PixelsPerUnit(const engine::Camera& camera, engine::Vector2 cornerScreen) {
  return cornerScreen.x > 0 ? static_cast<float>(camera.pixelWidth()) / cornerScreen.x : 0.0f;
}

}  // namespace

const std::array<engine::Vector3, 4>& QuadMask::GetWorldCorners(const engine::Camera& camera, float depth,
                                                               const engine::Transform* relativeTo) {
  static std::array<engine::Vector3, 4> sides;
  if (camera.orthographic()) {
    const float s = camera.orthographicSize();
    const engine::Rect vp = camera.rect();
    const engine::Vector2 screen = screenSize();
    // The screen's aspect times that of the camera's viewport: 1920 x 1080 with a viewport of half
    // the width gives about 0.89, so a size of 5 reaches about 4.44 to each side. Zero heights
    // fall back to a factor of 1.
    const float a = (screen.y > 0 ? screen.x / screen.y : 1.0f) * (vp.height != 0 ? vp.width / vp.height : 1.0f);
    const engine::Transform& t = *camera.transform();
    const engine::Quaternion rotation = t.rotation();
    const engine::Vector3 position = t.position();
    const std::array<engine::Vector3, 4> local{engine::Vector3{-a * s, -s, depth}, engine::Vector3{-a * s, s, depth},
                                               engine::Vector3{a * s, s, depth}, engine::Vector3{a * s, -s, depth}};
    // Only the camera's rotation and position are applied, so a scale on its transform does not
    // stretch the corners.
    for (std::size_t i = 0; i < 4; ++i) sides[i] = rotation * local[i] + position;
  } else {
    const std::array<engine::Vector2, 4> viewport{engine::Vector2{0, 0}, engine::Vector2{0, 1}, engine::Vector2{1, 1},
                                                  engine::Vector2{1, 0}};
    for (std::size_t i = 0; i < 4; ++i) sides[i] = camera.ViewportToWorldPoint({viewport[i].x, viewport[i].y, depth});
  }
  if (relativeTo)
    for (auto& corner : sides) corner = relativeTo->InverseTransformPoint(corner);
  return sides;
}

engine::Vector2 QuadMask::screenSize() {
  return {static_cast<float>(engine::Device::ScreenWidth()), static_cast<float>(engine::Device::ScreenHeight())};
}

void QuadMask::Start() {
  engine::Camera* camera = Camera.Get();
  if (!camera) camera = GetComponent<engine::Camera>();
  if (!camera) {
    engine::Log::Error("camera not found");
    return;
  }
  const float nearPlane = camera->nearClipPlane();
  // Must come before the object's position is read below, since the corners are stored as offsets
  // from it.
  if (UseCameraZ) transform()->SetLocalPosition({0, 0, nearPlane});
  // A copy, so the changes below do not touch the shared static array.
  std::array<engine::Vector3, 4> corners = GetWorldCorners(*camera, nearPlane);
  const engine::Vector3 origin = transform()->position();
  for (auto& c : corners) {
    c = c - origin;
    c.z = 0;
  }
  cornerScreen_ = PlaneSize(corners[0], corners[1], corners[2]);
  screenRate_ = PixelsPerUnit(*camera, cornerScreen_);
  // The hole starts as large as the plane, so the four bands have no area and nothing is darkened
  // until the first Set.
  for (std::size_t i = 0; i < 4; ++i) verts_[i] = verts_[i + 4] = corners[i];

  mesh_ = std::make_shared<engine::Mesh>();
  mesh_->name = "QuadMask";
  mesh_->SetVertices(verts_);
  // Six indices per band, in the order left, top, right, bottom. They stay valid for every hole,
  // since later updates move only vertices 4 to 7.
  mesh_->SetTriangles({5, 4, 0, 5, 0, 1, 6, 5, 1, 6, 1, 2, 7, 6, 2, 7, 2, 3, 4, 7, 3, 4, 3, 0});
  mesh_->RecalculateBounds();
  auto* filter = GetComponent<engine::MeshFilter>();
  if (!filter) filter = gameObject()->AddComponent<engine::MeshFilter>();
  auto* renderer = GetComponent<engine::MeshRenderer>();
  if (!renderer) renderer = gameObject()->AddComponent<engine::MeshRenderer>();
  if (filter) filter->SetSharedMesh(mesh_);
  if (renderer) renderer->SetSharedMaterial(Material);
  // Stored last, as the sign that the mask is ready; until then Set and SetByWorld do nothing.
  built_ = camera;
}

void QuadMask::Set(engine::Rect screenRect) {
  engine::Camera* camera = built_.Get();
  if (!camera || screenRate_ <= 0) return;
  // The depth has to be the one Start measured the plane at, or the hole and the plane would
  // disagree.
  rect_ = LocalHole(*camera, camera->nearClipPlane(), screenRect, cornerScreen_, screenRate_);
  UpdateMesh();
}

void QuadMask::SetByWorld(engine::Vector3 worldPos, engine::Vector2 wh) {
  if (engine::Camera* camera = built_.Get()) Set(CenteredOn(*camera, worldPos, wh));
}

void QuadMask::UpdateMesh() {
  if (!mesh_) return;
  const auto hole = HoleCorners(rect_);
  for (std::size_t i = 0; i < 4; ++i) verts_[4 + i] = hole[i];
  mesh_->SetVertices(verts_);
  mesh_->RecalculateBounds();
}

}  // namespace VelPlugin

namespace Game {

engine::Ref<DarkHole> DarkHole::ins;

void DarkHole::Awake() { ins = this; }

void DarkHole::Start() { Setup(); }

// Runs at the start and again before every hole, so it must be repeatable: it reuses the filter
// and mesh it finds and overwrites only the plane's corners and the colours.
bool DarkHole::Setup() {
  engine::Camera* camera = cam.Get();
  if (!camera) {
    engine::Log::Error("camera is null ,darkhole will be disable!");
    return false;
  }
  auto* filter = GetComponent<engine::MeshFilter>();
  if (!filter) filter = gameObject()->AddComponent<engine::MeshFilter>();
  if (!filter) return false;
  mesh_ = filter->mesh();

  // One unit beyond the near plane, so the mask is not clipped away; Set uses the same depth for
  // the hole.
  const float depth = camera->nearClipPlane() + 1;
  transform()->SetLocalPosition({0, 0, depth});
  TransformExtensionMethods::CounteractLocalScale(*transform());

  const std::array<engine::Vector2, 4> viewport{engine::Vector2{0, 0}, engine::Vector2{0, 1}, engine::Vector2{1, 1},
                                                engine::Vector2{1, 0}};
  std::array<engine::Vector3, 4> c;  // bottom-left, top-left, top-right, bottom-right
  // Read only after the object has been moved, because the corners become offsets from this point.
  const engine::Vector3 origin = transform()->position();
  for (std::size_t i = 0; i < 4; ++i) {
    c[i] = camera->ViewportToWorldPoint({viewport[i].x, viewport[i].y, depth}) - origin;
    c[i].z = 0;
  }
  cornerScreen_ = VelPlugin::PlaneSize(c[0], c[1], c[2]);
  screenRate_ = VelPlugin::PixelsPerUnit(*camera, cornerScreen_);

  // The mesh asset carries twelve vertices; a shorter one is widened so every slot exists.
  verts_ = mesh_->vertices();
  if (verts_.size() < 12) verts_.resize(12);
  // The mesh orders its corners differently from c, hence the crossed indices; a straight copy
  // would twist the plane.
  verts_[0] = c[2];
  verts_[1] = c[1];
  verts_[2] = c[3];
  verts_[3] = c[0];
  mesh_->SetVertices(verts_);
  // Alpha is read again at each measurement, so a changed value shows with the next Set.
  mesh_->SetColors(std::vector<engine::Color32>(12, engine::Color32(engine::Color{1, 1, 1, Alpha})));
  return true;
}

void DarkHole::Set(engine::Rect screenRect) {
  // A successful Setup proves that the camera exists, which is why it is dereferenced below
  // without a test.
  if (!Setup() || screenRate_ <= 0) return;
  engine::Camera& camera = *cam.Get();
  rect_ = VelPlugin::LocalHole(camera, camera.nearClipPlane() + 1, screenRect, cornerScreen_, screenRate_);
  UpdateMesh();
}

void DarkHole::SetByWorld(engine::Vector3 worldPos, engine::Vector2 wh) {
  if (engine::Camera* camera = cam.Get()) Set(VelPlugin::CenteredOn(*camera, worldPos, wh));
}

void DarkHole::UpdateMesh() {
  // The list is filled by Setup, so a call before the first successful one ends here.
  if (!mesh_ || verts_.size() < 12) return;
  const auto hole = VelPlugin::HoleCorners(rect_);  // bottom-left, top-left, top-right, bottom-right
  // Each hole corner is held by two vertices, and these tables map HoleCorners' order to them: the
  // bottom left goes to 6 and 10, the top left to 5 and 9. Both copies must get the same point, or
  // the faces that use them come apart.
  static constexpr std::array<std::size_t, 4> kFirst{6, 5, 4, 7};
  static constexpr std::array<std::size_t, 4> kSecond{10, 9, 8, 11};
  for (std::size_t i = 0; i < 4; ++i) verts_[kFirst[i]] = verts_[kSecond[i]] = hole[i];
  mesh_->SetVertices(verts_);
  mesh_->RecalculateBounds();
  // One colour for each colour the mesh already has, so the count stays as it was.
  mesh_->SetColors(std::vector<engine::Color32>(mesh_->colors().size(), engine::Color32(engine::Color{1, 1, 1, Alpha})));
}

}  // namespace Game
