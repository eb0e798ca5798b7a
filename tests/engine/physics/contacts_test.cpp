#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"

namespace engine {
namespace {

std::vector<std::string>& Log2() {
  static std::vector<std::string> lines;
  return lines;
}

// Records every contact callback as "<own object> <Hook> <other object>".
class Probe : public Behaviour {
 public:
  std::function<void(Collider2D&)> onEnter;
  void OnTriggerEnter2D(Collider2D& other) override {
    Log2().push_back(name() + " Enter " + other.name());
    if (onEnter) onEnter(other);
  }
  void OnTriggerStay2D(Collider2D& other) override { Log2().push_back(name() + " Stay " + other.name()); }
  void OnTriggerExit2D(Collider2D& other) override { Log2().push_back(name() + " Exit " + other.name()); }
  void OnCollisionEnter2D(Collision2D& c) override {
    Log2().push_back(name() + " CollisionEnter " + c.gameObject()->name() + " own " +
                     c.otherCollider()->name());
  }
  void OnCollisionExit2D(Collision2D& c) override {
    Log2().push_back(name() + " CollisionExit " + c.gameObject()->name());
  }
};

class ContactsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log2().clear();
    Physics2D::ResetSettings();
  }
  void TearDown() override { Physics2D::ResetSettings(); }

  GameObject* Circle(const char* name, Vector2 at, float radius, bool trigger = true) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    auto* c = go->AddComponent<CircleCollider2D>();
    c->SetRadius(radius);
    c->SetIsTrigger(trigger);
    go->AddComponent<Probe>();
    return go;
  }
  GameObject* Box(const char* name, Vector2 at, Vector2 size, bool trigger = true) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    auto* c = go->AddComponent<BoxCollider2D>();
    c->SetSize(size);
    c->SetIsTrigger(trigger);
    go->AddComponent<Probe>();
    return go;
  }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(Log2());
    return out;
  }

  Engine engine_;
  RecordingLogSink log_;
};

using Lines = std::vector<std::string>;

TEST_F(ContactsTest, ABulletTouchingTwoEnemiesHearsBoth) {
  GameObject* bullet = Circle("bullet", {0, 0}, 0.5f);
  Box("enemy1", {0.6f, 0}, {1, 1});
  Box("enemy2", {-0.6f, 0}, {1, 1});
  Physics2D::Simulate(0.02f);
  EXPECT_EQ(Take(), (Lines{"bullet Enter enemy1", "enemy1 Enter bullet", "bullet Enter enemy2",
                           "enemy2 Enter bullet"}));
  Physics2D::Simulate(0.02f);
  EXPECT_EQ(Take(), (Lines{"bullet Stay enemy1", "enemy1 Stay bullet", "bullet Stay enemy2",
                           "enemy2 Stay bullet"}));
  EXPECT_EQ(Physics2D::contactCount(), 2u);
  (void)bullet;
}

TEST_F(ContactsTest, ABulletSwitchedOffByItsFirstHitReportsNoMore) {
  GameObject* bullet = Circle("bullet", {0, 0}, 0.5f);
  GameObject* e1 = Box("enemy1", {0.6f, 0}, {1, 1});
  Box("enemy2", {-0.6f, 0}, {1, 1});
  e1->SetTag("Enemy");
  bullet->GetComponent<Probe>()->onEnter = [bullet](Collider2D& other) {
    if (other.CompareTag("Enemy")) bullet->SetActive(false);  // back to the pool
  };
  Physics2D::Simulate(0.02f);
  // The enemy is not told of a contact with a bullet that ended first; the second enemy
  // never meets it; the pooled bullet hears nothing more.
  EXPECT_EQ(Take(), (Lines{"bullet Enter enemy1"}));
  EXPECT_EQ(Physics2D::contactCount(), 0u);
  Physics2D::Simulate(0.02f);
  EXPECT_TRUE(Take().empty());
  // Handed out again, it starts afresh.
  bullet->GetComponent<Probe>()->onEnter = nullptr;
  bullet->SetActive(true);
  Physics2D::Simulate(0.02f);
  EXPECT_EQ(Take().size(), 4u);
}

TEST_F(ContactsTest, AColliderDestroyedByAnEarlierHandlerIsSkippedAndTheRestStillHear) {
  GameObject* bullet = Circle("bullet", {0, 0}, 0.5f);
  GameObject* e1 = Box("enemy1", {0.7f, 0}, {0.6f, 0.6f});
  Ref<GameObject> e2 = Box("enemy2", {-0.7f, 0}, {0.6f, 0.6f});
  Box("enemy3", {0, 0.7f}, {0.6f, 0.6f});
  e1->GetComponent<Probe>()->onEnter = [e2](Collider2D&) { DestroyImmediate(e2); };
  Physics2D::Simulate(0.02f);
  EXPECT_EQ(Take(), (Lines{"bullet Enter enemy1", "enemy1 Enter bullet", "bullet Enter enemy3",
                           "enemy3 Enter bullet"}));
  e1->GetComponent<Probe>()->onEnter = nullptr;
  Physics2D::Simulate(0.02f);
  EXPECT_EQ(Take(), (Lines{"bullet Stay enemy1", "enemy1 Stay bullet", "bullet Stay enemy3",
                           "enemy3 Stay bullet"}));
  (void)bullet;
}

TEST_F(ContactsTest, DisablingTheColliderInTheSecondSidesHandlerEndsTheContactForBoth) {
  GameObject* bullet = Circle("bullet", {0, 0}, 0.5f);
  GameObject* enemy = Box("enemy", {0.6f, 0}, {1, 1});
  enemy->GetComponent<Probe>()->onEnter = [enemy](Collider2D&) {
    enemy->GetComponent<BoxCollider2D>()->SetEnabled(false);
  };
  Physics2D::Simulate(0.02f);
  // Both were told the enter; the collider switched off ends the contact at once, telling both
  // (the enemy's object is still active).
  EXPECT_EQ(Take(), (Lines{"bullet Enter enemy", "enemy Enter bullet", "bullet Exit enemy",
                           "enemy Exit bullet"}));
  (void)bullet;
}

TEST_F(ContactsTest, EnterAndExitOnceEachAcrossACrossing) {
  GameObject* bullet = Circle("bullet", {-2, 0}, 0.25f);
  auto* body = bullet->AddComponent<Rigidbody2D>();
  body->SetBodyType(RigidbodyType2D::Kinematic);
  body->SetVelocity({50, 0});  // one unit per 0.02 s step
  Box("enemy", {0, 0}, {1, 1});
  std::vector<std::string> seen;
  for (int i = 0; i < 6; ++i) {
    Physics2D::Simulate(0.02f);
    for (const std::string& line : Take())
      if (line.rfind("bullet", 0) == 0) seen.push_back(line);
  }
  // Steps put the bullet at -1, 0, 1, 2, ...: it touches at 0 only... and at -1 the edge
  // (-0.75 vs -0.5) is apart.
  EXPECT_EQ(seen, (Lines{"bullet Enter enemy", "bullet Exit enemy"}));
  body->SetVelocity({12.5f, 0});  // a quarter unit per step: several steps inside
  bullet->transform()->SetPosition({-2, 0, 0});
  seen.clear();
  for (int i = 0; i < 20; ++i) {
    Physics2D::Simulate(0.02f);
    for (const std::string& line : Take())
      if (line.rfind("bullet", 0) == 0) seen.push_back(line);
  }
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front(), "bullet Enter enemy");
  EXPECT_EQ(seen.back(), "bullet Exit enemy");
  for (std::size_t i = 1; i + 1 < seen.size(); ++i) EXPECT_EQ(seen[i], "bullet Stay enemy");
}

TEST_F(ContactsTest, MovedRootsEnterStayAndExitAtTheStepsTheirPositionsGive) {
  Box("enemy", {0, 0}, {1, 1});
  GameObject* bullet = Circle("bullet", {-2.0625f, 0}, 0.25f);
  for (float speed : {0.125f, 0.25f, 0.5f, 1.0f, 1.5f}) {
    SCOPED_TRACE(speed);
    bullet->transform()->SetPosition({-2.0625f, 0, 0});
    bullet->transform()->SetEulerAngles({0, 0, 90});  // moved along its own -y, which is +x
    Physics2D::Simulate(0.02f);
    Take();
    Lines seen, expected;
    bool inside = false;
    for (int step = 1; step <= 40; ++step) {
      bullet->transform()->Translate(0, -speed, 0);
      Physics2D::Simulate(0.02f);
      for (const std::string& line : Take())
        if (line.rfind("bullet", 0) == 0) seen.push_back(std::to_string(step) + " " + line);
      // Dyadic steps: the circle never just touches the box's edge at |x| = 0.75.
      const float x = -2.0625f + speed * static_cast<float>(step);
      const bool touching = x > -0.75f && x < 0.75f;
      if (touching) expected.push_back(std::to_string(step) + (inside ? " bullet Stay enemy" : " bullet Enter enemy"));
      if (!touching && inside) expected.push_back(std::to_string(step) + " bullet Exit enemy");
      inside = touching;
    }
    EXPECT_EQ(seen, expected);
  }
}

TEST_F(ContactsTest, AContactThatEndsAndOneThatBeginsInTheSameStepKeepTheirOwnState) {
  Box("enemy", {0, 0}, {1, 1});
  GameObject* first = Circle("first", {0, 0}, 0.25f);
  GameObject* second = Circle("second", {5, 0}, 0.25f);
  Physics2D::Simulate(0.02f);
  EXPECT_EQ(Take(), (Lines{"enemy Enter first", "first Enter enemy"}));
  for (int round = 0; round < 3; ++round) {
    std::swap(first, second);
    first->transform()->SetPosition({0, 0, 0});
    second->transform()->SetPosition({5, 0, 0});
    Physics2D::Simulate(0.02f);
    const std::string in = first->name(), out = second->name();
    EXPECT_EQ(Take(), (Lines{"enemy Enter " + in, in + " Enter enemy", "enemy Exit " + out, out + " Exit enemy"}));
    EXPECT_EQ(Physics2D::contactCount(), 1u);
  }
  // Switched off and on again inside its own stay: the contact ends, then begins anew.
  auto* collider = first->GetComponent<CircleCollider2D>();
  struct Toggler : Behaviour {
    std::function<void()> then;
    void OnTriggerStay2D(Collider2D&) override {
      if (then) std::exchange(then, nullptr)();
    }
  };
  first->AddComponent<Toggler>()->then = [&] {
    collider->SetEnabled(false);
    collider->SetEnabled(true);
  };
  Physics2D::Simulate(0.02f);
  const std::string name = first->name();
  EXPECT_THAT(Take(), ::testing::IsSupersetOf({"enemy Exit " + name, name + " Exit enemy"}));
  EXPECT_EQ(Physics2D::contactCount(), 0u);
  Physics2D::Simulate(0.02f);
  EXPECT_EQ(Take(), (Lines{"enemy Enter " + name, name + " Enter enemy"}));
  EXPECT_EQ(Physics2D::contactCount(), 1u);
}

TEST_F(ContactsTest, ACrowdedLayerThatMeetsItselfIsReportedOnce) {
  for (int i = 0; i < 2000; ++i) {
    GameObject* go = GameObject::Create("bullet");
    go->SetLayer(9);
    go->transform()->SetPosition({static_cast<float>(i % 50), static_cast<float>(i / 50), 0});
    go->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
  }
  for (int i = 0; i < 3; ++i) Physics2D::Simulate(0.02f);
  EXPECT_EQ(log_.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log_.ContainsAny("layer 9 holds 2000 colliders"));
  EXPECT_EQ(Physics2D::contactCount(), 0u);
}

TEST_F(ContactsTest, InactiveObjectsAndIgnoredLayersMakeNoContacts) {
  GameObject* a = Circle("a", {0, 0}, 1);
  GameObject* b = Circle("b", {0.5f, 0}, 1);
  b->SetActive(false);
  Physics2D::Simulate(0.02f);
  EXPECT_TRUE(Take().empty());
  b->SetActive(true);
  a->SetLayer(8);
  b->SetLayer(9);
  Physics2D::IgnoreLayerCollision(8, 9);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
  Physics2D::Simulate(0.02f);
  EXPECT_TRUE(Take().empty());
  Physics2D::IgnoreLayerCollision(8, 9, false);
  Physics2D::Simulate(0.02f);
  EXPECT_EQ(Take().size(), 2u);
  // Deactivating one side mid-contact tells the other side at once.
  b->SetActive(false);
  EXPECT_EQ(Take(), (Lines{"a Exit b"}));
}

TEST_F(ContactsTest, TheAttachedBodyIsFoundAndItsObjectHearsToo) {
  GameObject* enemy = GameObject::Create("enemy");
  enemy->SetTag("Enemy");
  enemy->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  enemy->AddComponent<Probe>();
  GameObject* part = Box("part", {0, 0}, {1, 1});
  part->transform()->SetParent(enemy->transform());
  // A second collider of the same body never touches the first.
  GameObject* part2 = Box("part2", {0.2f, 0}, {1, 1});
  part2->transform()->SetParent(enemy->transform());
  GameObject* bullet = Circle("bullet", {0.3f, 0}, 0.1f);
  Collider2D* hit = nullptr;
  bullet->GetComponent<Probe>()->onEnter = [&](Collider2D& other) {
    if (!hit) hit = &other;
  };
  Physics2D::Simulate(0.02f);
  ASSERT_NE(hit, nullptr);
  ASSERT_NE(hit->attachedRigidbody(), nullptr);
  EXPECT_TRUE(hit->attachedRigidbody()->CompareTag("Enemy"));
  Lines lines = Take();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "enemy Enter bullet"), 2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "part Enter part2"), 0);
}

TEST_F(ContactsTest, ABodyDestroyedByItsPartsHandlerIsNotToldAfterwards) {
  GameObject* enemy = GameObject::Create("enemy");
  enemy->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  enemy->AddComponent<Probe>();
  GameObject* part = Box("part", {0, 0}, {1, 1});
  part->transform()->SetParent(enemy->transform());
  Circle("bullet", {0.3f, 0}, 0.1f);
  Ref<GameObject> target(enemy);
  part->GetComponent<Probe>()->onEnter = [target](Collider2D&) { DestroyImmediate(target); };
  Physics2D::Simulate(0.02f);
  // The part's own handler ends the enemy, part and all: nobody else hears of the contact.
  EXPECT_EQ(Take(), (Lines{"part Enter bullet"}));
  EXPECT_EQ(Physics2D::contactCount(), 0u);
}

TEST_F(ContactsTest, BehavioursAddedOrRemovedMidContactAreHeardOrNotFromTheNextStep) {
  GameObject* a = Circle("a", {0, 0}, 1);
  Circle("b", {0.5f, 0}, 1);
  Physics2D::Simulate(0.02f);
  Take();
  Probe* second = a->AddComponent<Probe>();
  Physics2D::Simulate(0.02f);
  Lines lines = Take();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "a Stay b"), 2);
  DestroyImmediate(a->GetComponent<Probe>());
  Physics2D::Simulate(0.02f);
  lines = Take();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "a Stay b"), 1);
  // One goes and another comes between two steps: still exactly one listener.
  DestroyImmediate(second);
  a->AddComponent<Probe>();
  Physics2D::Simulate(0.02f);
  lines = Take();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "a Stay b"), 1);
  engine_.Frame();  // destroyed components are cleared out
  DestroyImmediate(a->GetComponent<Probe>());
  engine_.Frame();
  a->AddComponent<Probe>();
  Take();
  Physics2D::Simulate(0.02f);
  lines = Take();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "a Stay b"), 1);
}

TEST_F(ContactsTest, SolidPairsReportCollisions) {
  Circle("ball", {0, 0}, 0.5f, false);
  Box("wall", {0.9f, 0}, {1, 4}, false);
  Physics2D::Simulate(0.02f);
  EXPECT_EQ(Take(), (Lines{"ball CollisionEnter wall own ball", "wall CollisionEnter ball own wall"}));
  GameObject::Find("wall")->transform()->SetPosition({5, 0, 0});
  Physics2D::Simulate(0.02f);
  EXPECT_EQ(Take(), (Lines{"ball CollisionExit wall", "wall CollisionExit ball"}));
}

TEST_F(ContactsTest, StepsRunInFixedStepsAndNotAtTimeScaleZero) {
  GameObject* a = Circle("a", {0, 0}, 1);
  Circle("b", {0.5f, 0}, 1);
  Time::SetTimeScale(0);
  engine_.RunFrames(10);
  EXPECT_TRUE(Take().empty());
  Time::SetTimeScale(1);
  engine_.RunFrames(3);
  Lines lines = Take();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "a Enter b");
  // A destroyed partner ends the contact when it goes, at the end of the frame.
  Destroy(GameObject::Find("b"));
  engine_.Frame();
  lines = Take();
  EXPECT_EQ(lines.back(), "a Exit b");
  (void)a;
}

TEST_F(ContactsTest, DynamicBodiesFallAndFrozenOnesDoNotTurn) {
  GameObject* go = GameObject::Create("rock");
  auto* body = go->AddComponent<Rigidbody2D>();
  body->SetAngularVelocity(90);
  body->SetFreezeRotation(true);
  Physics2D::Simulate(0.5f);
  EXPECT_FLOAT_EQ(body->velocity().y, -9.81f * 0.5f);
  EXPECT_FLOAT_EQ(body->position().y, -9.81f * 0.25f);
  EXPECT_FLOAT_EQ(body->rotation(), 0.0f);
  body->SetFreezeRotation(false);
  body->SetAngularVelocity(90);
  body->SetGravityScale(0);
  body->SetVelocity({0, 0});
  Physics2D::Simulate(0.5f);
  EXPECT_NEAR(body->rotation(), 45.0f, 1e-3f);
  EXPECT_FLOAT_EQ(body->position().y, -9.81f * 0.25f);
}

TEST_F(ContactsTest, BadShapesAndPosesAreRefusedWithALogLine) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  GameObject* a = Circle("a", {0, 0}, 1);
  auto* circle = a->GetComponent<CircleCollider2D>();
  circle->SetRadius(0);
  circle->SetRadius(-1);
  circle->SetRadius(nan);
  EXPECT_EQ(circle->radius(), 1.0f);
  GameObject* b = Box("b", {0.5f, 0}, {1, 1});
  b->GetComponent<BoxCollider2D>()->SetSize({0, 1});
  b->GetComponent<BoxCollider2D>()->SetSize({1, nan});
  EXPECT_EQ(b->GetComponent<BoxCollider2D>()->size(), Vector2(1, 1));
  auto* poly = b->AddComponent<PolygonCollider2D>();
  EXPECT_FALSE(poly->SetPoints({{0, 0}, {1, 1}}));
  EXPECT_FALSE(poly->SetPoints({{0, 0}, {1, 1}, {2, 2}}));
  EXPECT_EQ(poly->points().size(), 4u);  // the default square stays
  EXPECT_EQ(log_.Count(LogLevel::Error), 7u);

  // A position that is not a number is refused when set; a bad layer is logged once; a zero
  // scale makes the shape vanish quietly.
  a->transform()->SetPosition({nan, 0, 0});
  a->SetLayer(40);
  log_.Clear();
  Physics2D::Simulate(0.02f);
  Physics2D::Simulate(0.02f);
  EXPECT_EQ(log_.Count(LogLevel::Error), 1u);  // the bad layer, once
  EXPECT_TRUE(log_.ContainsAny("outside 0..31"));
  a->SetLayer(0);
  b->transform()->SetLocalScale({0, 0, 0});
  Take();
  Physics2D::Simulate(0.02f);
  EXPECT_TRUE(Take().empty());
  Physics2D::Simulate(std::numeric_limits<float>::infinity());
  EXPECT_TRUE(log_.ContainsAny("Simulate"));
}

TEST_F(ContactsTest, PolygonsAndPointQueries) {
  GameObject* l = GameObject::Create("l");
  auto* poly = l->AddComponent<PolygonCollider2D>();
  ASSERT_TRUE(poly->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}));
  poly->SetIsTrigger(true);
  l->AddComponent<Probe>();
  EXPECT_TRUE(poly->OverlapPoint({0.5f, 1.5f}));
  EXPECT_FALSE(poly->OverlapPoint({1.5f, 1.5f}));
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}), poly);
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}, 1 << 3), nullptr);
  Circle("in the notch", {1.6f, 1.6f}, 0.3f);
  Physics2D::Simulate(0.02f);
  EXPECT_TRUE(Take().empty());
  l->transform()->SetEulerAngles({0, 0, 90});  // the notch turns away to the other side
  Physics2D::Simulate(0.02f);
  EXPECT_TRUE(Take().empty());
  l->transform()->SetEulerAngles({0, 0, 0});
  l->transform()->SetLocalScale({2, 2, 1});  // now the notch is at 2..4: the circle is inside
  Physics2D::Simulate(0.02f);
  EXPECT_EQ(Take().size(), 2u);
  Bounds b = poly->bounds();
  EXPECT_EQ(b.Max(), Vector3(4, 4, 0));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Updates the object every frame but takes no contact callbacks.
class Mover : public Behaviour {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};
// Takes contacts through a base class that overrides the hook.
class DerivedProbe final : public Probe {};

// An object without a behaviour that takes contacts is passed over without a list of its
// receivers; adding one, a derived one, or taking it away is heard from the next step.
TEST_F(ContactsTest, AnObjectWithoutReceiversHearsContactsOnceOneIsAdded) {
  GameObject* bullet = GameObject::Create("bullet");
  bullet->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
  Mover* mover = bullet->AddComponent<Mover>();
  Circle("plane", {0.5f, 0}, 1);
  Physics2D::Simulate(0.02f);
  EXPECT_EQ(Take(), (Lines{"plane Enter bullet"}));
  Physics2D::Simulate(0.02f);
  EXPECT_EQ(Take(), (Lines{"plane Stay bullet"}));
  Probe* probe = bullet->AddComponent<DerivedProbe>();
  Physics2D::Simulate(0.02f);
  Lines both = Take();
  std::sort(both.begin(), both.end());
  EXPECT_EQ(both, (Lines{"bullet Stay plane", "plane Stay bullet"}));
  DestroyImmediate(probe);
  Physics2D::Simulate(0.02f);
  EXPECT_EQ(Take(), (Lines{"plane Stay bullet"}));
  engine_.Frame();
  EXPECT_EQ(mover->updates, 1);  // its update still runs
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Shapes are built again only when something they come from changed: each way a pose or a shape
// can change between two steps is seen in the next one, whether it makes or ends a contact.
TEST_F(ContactsTest, EveryChangeOfPoseOrShapeIsSeenInTheNextStep) {
  struct Case {
    const char* what;
    Vector2 start;  // the bullet's; the enemy's box of 1 x 1 stands at the origin
    std::function<void(GameObject* bullet, GameObject* enemy, GameObject* holder)> change;
    Lines expected;  // in the step after the change
  };
  // The enemy is made first: the lower id, told first.
  const Lines enter{"enemy Enter bullet", "bullet Enter enemy"};
  const Lines exit{"enemy Exit bullet", "bullet Exit enemy"};
  const Lines stay{"enemy Stay bullet", "bullet Stay enemy"};
  const Vector2 far{5, 0}, in{0, 0};
  const Case cases[] = {
      {"moved far in", far, [](GameObject* b, GameObject*, GameObject*) { b->transform()->SetPosition({0, 0, 0}); }, enter},
      {"moved far out", in, [](GameObject* b, GameObject*, GameObject*) { b->transform()->SetPosition({0, 40, 0}); }, exit},
      {"moved in and out again", far,
       [](GameObject* b, GameObject*, GameObject*) {
         b->transform()->SetPosition({0, 0, 0});
         b->transform()->SetPosition({5, 0, 0});
       },
       {}},
      {"grown to reach", far, [](GameObject* b, GameObject*, GameObject*) { b->GetComponent<CircleCollider2D>()->SetRadius(5); }, enter},
      {"shrunk away", {0.7f, 0}, [](GameObject* b, GameObject*, GameObject*) { b->GetComponent<CircleCollider2D>()->SetRadius(0.1f); }, exit},
      {"offset onto it", far, [](GameObject* b, GameObject*, GameObject*) { b->GetComponent<Collider2D>()->SetOffset({-5, 0}); }, enter},
      {"box widened", far, [](GameObject*, GameObject* e, GameObject*) { e->GetComponent<BoxCollider2D>()->SetSize({11, 1}); }, enter},
      {"box stretched", far, [](GameObject*, GameObject* e, GameObject*) { e->transform()->SetLocalScale({12, 1, 1}); }, enter},
      {"box stretched upright, then turned", far,
       [](GameObject*, GameObject* e, GameObject*) {
         e->transform()->SetLocalScale({1, 12, 1});
         e->transform()->SetEulerAngles({0, 0, 90});
       },
       enter},
      {"scaled to nothing", in, [](GameObject* b, GameObject*, GameObject*) { b->transform()->SetLocalScale({0, 0, 0}); }, exit},
      {"its parent moved", far,
       [](GameObject* b, GameObject*, GameObject* h) {
         b->transform()->SetParent(h->transform(), true);
         h->transform()->SetPosition({-5, 0, 0});
       },
       enter},
      {"put under a parent that places it", far,
       [](GameObject* b, GameObject*, GameObject* h) {
         h->transform()->SetPosition({-5, 0, 0});
         b->transform()->SetParent(h->transform(), false);  // keeps its local (5, 0)
       },
       enter},
      {"taken from under its parent", far,
       [](GameObject* b, GameObject*, GameObject* h) {
         b->transform()->SetParent(h->transform(), true);
         Physics2D::Simulate(0.02f);
         h->transform()->SetPosition({-5, 0, 0});
         b->transform()->SetParent(nullptr, false);  // its local (5, 0) is its world pose again
       },
       {}},
      {"put on a layer that meets nothing", in, [](GameObject* b, GameObject*, GameObject*) { b->SetLayer(8); }, exit},
      {"disabled and enabled, far", far,
       [](GameObject* b, GameObject*, GameObject*) {
         b->GetComponent<Collider2D>()->SetEnabled(false);
         b->transform()->SetPosition({0, 0, 0});
         b->GetComponent<Collider2D>()->SetEnabled(true);
       },
       enter},
      {"disabled and enabled, touching", in,
       [this](GameObject* b, GameObject*, GameObject*) {
         b->GetComponent<Collider2D>()->SetEnabled(false);
         EXPECT_EQ(Take(), (Lines{"enemy Exit bullet", "bullet Exit enemy"}));
         b->GetComponent<Collider2D>()->SetEnabled(true);
       },
       enter},
      {"left alone", in, [](GameObject*, GameObject*, GameObject*) {}, stay},
  };
  Physics2D::IgnoreLayerCollision(0, 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* enemy = Box("enemy", {0, 0}, {1, 1});
    GameObject* bullet = Circle("bullet", c.start, 0.25f);
    GameObject* holder = GameObject::Create("holder");
    Physics2D::Simulate(0.02f);
    Take();
    c.change(bullet, enemy, holder);
    Physics2D::Simulate(0.02f);
    EXPECT_EQ(Take(), c.expected);
    DestroyImmediate(bullet);
    DestroyImmediate(enemy);
    DestroyImmediate(holder);
    Take();
    EXPECT_EQ(Physics2D::colliderCount(), 0u);
  }
}

// The lists of an object's receivers are recycled: one changed by a callback while a loop walks
// it is left to that loop, and the object is listed afresh for the callbacks after.
TEST_F(ContactsTest, ReceiversChangedByACallbackAreHeardFromTheNextCallback) {
  GameObject* bullet = Circle("bullet", {0, 0}, 0.25f);
  Box("enemy1", {0.3f, 0}, {0.5f, 0.5f});
  Box("enemy2", {-0.3f, 0}, {0.5f, 0.5f});
  Probe* first = bullet->GetComponent<Probe>();
  bool swapped = false;
  first->onEnter = [&](Collider2D&) {
    if (std::exchange(swapped, true)) return;
    bullet->AddComponent<Probe>();  // a second listener
    DestroyImmediate(first);        // and the first one gone, inside its own callback
  };
  Physics2D::Simulate(0.02f);
  // enemy1 is met first (the lower id): the first probe hears it and goes; the new one hears
  // the second enemy.
  EXPECT_EQ(Take(), (Lines{"bullet Enter enemy1", "enemy1 Enter bullet", "bullet Enter enemy2",
                           "enemy2 Enter bullet"}));
  Physics2D::Simulate(0.02f);
  Lines lines = Take();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "bullet Stay enemy1"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "bullet Stay enemy2"), 1);
}

// The lists live with the collider and the body that hold them: each may go inside a callback
// that walks its list, and the object of a body removed that way is still told.
TEST_F(ContactsTest, AColliderOrBodyRemovedInsideItsOwnCallbacksLeavesTheRestToldAsBefore) {
  GameObject* enemy = GameObject::Create("enemy");
  auto* body = enemy->AddComponent<Rigidbody2D>();
  body->SetBodyType(RigidbodyType2D::Kinematic);
  enemy->AddComponent<Probe>();
  GameObject* part = Box("part", {0, 0}, {1, 1});
  part->transform()->SetParent(enemy->transform());
  GameObject* bullet = Circle("bullet", {0.3f, 0}, 0.1f);
  part->GetComponent<Probe>()->onEnter = [body](Collider2D&) { DestroyImmediate(body); };
  Physics2D::Simulate(0.02f);
  EXPECT_EQ(Take(), (Lines{"part Enter bullet", "enemy Enter bullet", "bullet Enter part"}));
  // The bullet takes its own collider away on its first stay: the contact ends there.
  struct Leaver : Behaviour {
    void OnTriggerStay2D(Collider2D&) override { DestroyImmediate(GetComponent<CircleCollider2D>()); }
  };
  bullet->AddComponent<Leaver>();
  Physics2D::Simulate(0.02f);
  EXPECT_EQ(Take(), (Lines{"part Stay bullet", "bullet Stay part", "part Exit bullet", "bullet Exit part"}));
  EXPECT_EQ(Physics2D::contactCount(), 0u);
  Physics2D::Simulate(0.02f);
  EXPECT_TRUE(Take().empty());
}

}  // namespace
}  // namespace engine
