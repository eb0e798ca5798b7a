/*
 * Checks when objects are told that they entered or left the view. A frame runs the visibility
 * pass, which compares each object's bounds with the cameras and calls the hooks on a change;
 * Watcher turns those calls into lines in a shared list. A test moves or switches something, runs
 * a frame and takes the lines, so each expectation covers just the changes since the last take.
 * The fixture's camera and the 0.5 wide boxes give the edge numbers used throughout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/camera.hpp"
#include "engine/camera/visibility.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/platform/device.hpp"

namespace engine {
namespace {

// One list for the whole process, because the hooks have no access to the fixture. It outlives a
// test, which is why SetUp clears it.
std::vector<std::string>& Seen() {
  static std::vector<std::string> lines;
  return lines;
}

class Watcher : public Behaviour {
 public:
  void OnBecameVisible() override { Seen().push_back(name() + " visible"); }
  void OnBecameInvisible() override { Seen().push_back(name() + " invisible"); }
};

class VisibilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Seen().clear();
    Device::SetScreenSize(1080, 1920);
    GameObject* go = GameObject::Create("camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition({0, 0, -10});
    camera_ = go->AddComponent<Camera>();  // sees x in -2.8125..2.8125, y in -5..5
  }
  void TearDown() override { Device::SetScreenSize(720, 1280); }

  GameObject* Thing(const char* name, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    // The second argument is the full size, so the box reaches 0.25 to each side of the object.
    go->AddComponent<VisibilityBounds>()->SetLocalBox({0, 0}, {0.5f, 0.5f});
    go->AddComponent<Watcher>();
    return go;
  }
  // Empties the list by swapping it out. Calling it and ignoring the result is how a test drops
  // lines it has no interest in.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(Seen());
    return out;
  }

  Engine engine_;
  RecordingLogSink log_;
  // Points at a component owned by its game object. The test with CameraBreaker destroys that
  // object and does not use this pointer afterwards.
  Camera* camera_ = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(VisibilityTest, OnlyTransitionsAreReported) {
  GameObject* enemy = Thing("enemy", {0, 8, 0});  // spawned above the view
  engine_.RunFrames(3);
  EXPECT_TRUE(Take().empty());  // never seen: never reported leaving
  auto* bounds = enemy->GetComponent<VisibilityBounds>();
  EXPECT_FALSE(bounds->isVisible());
  // 5.2 - 0.25 = 4.95, just below the top of the view at 5.
  enemy->transform()->SetPosition({0, 5.2f, 0});  // its lower edge reaches the view
  engine_.Frame();
  EXPECT_EQ(Take(), (Lines{"enemy visible"}));
  EXPECT_TRUE(bounds->isVisible());
  enemy->transform()->SetPosition({0, 0, 0});
  engine_.RunFrames(3);
  EXPECT_TRUE(Take().empty());
  // The upper edge is at -6 + 0.25 = -5.75, below the bottom of the view at -5.
  enemy->transform()->SetPosition({0, -6, 0});
  engine_.Frame();
  EXPECT_EQ(Take(), (Lines{"enemy invisible"}));
  engine_.Frame();
  EXPECT_TRUE(Take().empty());
}

TEST_F(VisibilityTest, LeavingMeansLeavingEveryCamera) {
  GameObject* second = GameObject::Create("second");
  // This camera sees x in 7.1875..12.8125, which does not overlap the first camera's view.
  second->transform()->SetPosition({10, 0, -10});
  second->AddComponent<Camera>();
  GameObject* thing = Thing("thing", {0, 0, 0});
  engine_.Frame();
  EXPECT_EQ(Take(), (Lines{"thing visible"}));
  thing->transform()->SetPosition({10, 0, 0});  // out of the first, into the second
  engine_.Frame();
  EXPECT_TRUE(Take().empty());
  // Clears bit 8 of the mask, so the second camera skips layer 8. The first camera does not reach
  // x = 10, so no camera is left that sees the thing.
  second->GetComponent<Camera>()->SetCullingMask(~(1 << 8));
  thing->SetLayer(8);
  engine_.Frame();
  EXPECT_EQ(Take(), (Lines{"thing invisible"}));
}

TEST_F(VisibilityTest, SwitchedOffWhileSeenReportsLeavingInTheNextPass) {
  GameObject* bullet = Thing("bullet", {0, 0, 0});
  engine_.Frame();
  Take();
  bullet->SetActive(false);  // back to the pool
  engine_.Frame();
  // The line is written by the bullet's own Watcher, so the leaving hook is delivered even though
  // the object is already inactive.
  EXPECT_EQ(Take(), (Lines{"bullet invisible"}));
  EXPECT_FALSE(bullet->GetComponent<VisibilityBounds>()->isVisible());
  bullet->SetActive(true);
  engine_.Frame();
  EXPECT_EQ(Take(), (Lines{"bullet visible"}));
  // Disabling the camera leaves everything unseen.
  camera_->SetEnabled(false);
  engine_.Frame();
  EXPECT_EQ(Take(), (Lines{"bullet invisible"}));
}

TEST_F(VisibilityTest, ColliderBoundsServeWhenNoBoxIsGiven) {
  GameObject* go = GameObject::Create("rock");
  // The circle's left edge is at 3.0 - 0.5 = 2.5, inside the view's 2.8125.
  go->transform()->SetPosition({3.0f, 0, 0});  // centre outside, radius reaches in
  go->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
  auto* vb = go->AddComponent<VisibilityBounds>();
  go->AddComponent<Watcher>();
  engine_.Frame();
  EXPECT_EQ(Take(), (Lines{"rock visible"}));
  // A box given by hand replaces the collider's bounds: its edge is at 3.0 - 0.05 = 2.95, outside
  // the view, although the circle still reaches in.
  vb->SetLocalBox({0, 0}, {0.1f, 0.1f});
  engine_.Frame();
  EXPECT_EQ(Take(), (Lines{"rock invisible"}));
  // A box with zero width is reported in the log.
  vb->SetLocalBox({0, 0}, {0, 1});
  EXPECT_TRUE(log_.ContainsAny("VisibilityBounds"));
}

class CameraBreaker : public Behaviour {
 public:
  void OnBecameVisible() override {
    if (GameObject* cam = GameObject::Find("camera")) DestroyImmediate(cam);
  }
};

TEST_F(VisibilityTest, ACameraDestroyedByAHookOfThePassEndsTheViewInTheNext) {
  GameObject* a = Thing("a", {0, 0, 0});
  a->AddComponent<CameraBreaker>();
  Thing("b", {1, 0, 0});
  engine_.Frame();
  // The camera is destroyed in a's hook, before b is reported, yet b still becomes visible: the
  // pass finishes with the view it had. The next one finds no camera and reports both as gone.
  EXPECT_EQ(Take(), (Lines{"a visible", "b visible"}));
  engine_.Frame();
  EXPECT_EQ(Take(), (Lines{"a invisible", "b invisible"}));
}

TEST_F(VisibilityTest, ViewEdgesCountAsSeenForUnrotatedAndRotatedCameras) {
  // The view spans x in -2.8125..2.8125 and y in -5..5; the boxes are 0.5 wide.
  GameObject* touching = Thing("touching", {3.0625f, 0, 0});
  // Its left edge is at 3.0635 - 0.25 = 2.8135, only 0.001 past the view, while the box above ends
  // exactly on 2.8125 and counts as seen.
  GameObject* past = Thing("past", {3.0635f, 0, 0});
  GameObject* below = Thing("below", {0, -5.25f, 0});
  GameObject* behind = Thing("behind", {0, 0, -10.5f});  // behind the near plane
  engine_.Frame();
  EXPECT_EQ(Take(), (Lines{"touching visible", "below visible"}));
  // Turned a quarter, the camera sees x in -5..5 and y in -2.8125..2.8125.
  camera_->transform()->SetEulerAngles({0, 0, 90});
  engine_.Frame();
  // The wider x range now takes in past, and below, whose top is at -5, falls outside -2.8125. The
  // touching box stays seen, so it adds no line.
  EXPECT_EQ(Take(), (Lines{"past visible", "below invisible"}));
  EXPECT_FALSE(behind->GetComponent<VisibilityBounds>()->isVisible());
  EXPECT_TRUE(touching->GetComponent<VisibilityBounds>()->isVisible());
  (void)past;
  (void)below;
}

// A draw offset (a shake) moves the camera as drawn only: which objects are seen, and when
// one at the edge leaves, follow the camera's transform alone.
TEST_F(VisibilityTest, ADrawOffsetChangesNothingThatIsSeen) {
  GameObject* edge = Thing("edge", {3.0625f, 0, 0});  // touching the right edge
  GameObject* past = Thing("past", {3.0635f, 0, 0});
  engine_.Frame();
  EXPECT_EQ(Take(), (Lines{"edge visible"}));
  // If they counted, the first offset would push edge out of view, the second would bring past in,
  // and the third would carry the camera beyond the objects, to z = 10.
  for (Vector3 offset : {Vector3{-0.3f, 0, 0}, Vector3{0.3f, 0.3f, 0}, Vector3{0, 0, 20}}) {
    camera_->SetDrawOffset(offset);
    engine_.Frame();
    EXPECT_EQ(Take(), Lines{}) << offset.ToString();
    EXPECT_EQ(camera_->WorldToViewportPoint({0, 0, 0}).x, 0.5f);
  }
  // A NaN offset is refused with an error, and the last offset of the loop stays.
  camera_->SetDrawOffset({std::nanf(""), 0, 0});
  EXPECT_EQ(camera_->drawOffset(), (Vector3{0, 0, 20}));
  EXPECT_EQ(log_.Count(LogLevel::Error), 1u);
  // The transform moving still moves the view.
  camera_->SetDrawOffset({});
  // The right edge moves to 2.8225, beyond the 2.8135 where past begins. The other box was in view
  // already and stays silent.
  camera_->transform()->Translate(Vector3{0.01f, 0, 0});
  engine_.Frame();
  EXPECT_EQ(Take(), (Lines{"past visible"}));
  (void)edge;
  (void)past;
}

}  // namespace
}  // namespace engine
