// The battle background: the map chosen by chapter, the scrolling and drifting layers, and a
// missing map template.

#include <cmath>

#include "engine/camera/camera.hpp"
#include "engine/core/templates.hpp"
#include "game/opponents/background/map_bg_reassign.hpp"
#include "tests/game/opponents/modes/modes_fixture.hpp"

namespace modestest {
namespace {

using Game::MapBGReassign;

class BackgroundTest : public ModesTest {
 protected:
  static engine::GameObject* Layer(const char* name, engine::Vector3 at, engine::Transform* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetPosition(at);
    return go;
  }
};

TEST(MapIndexTest, TenLevelChaptersModuloSeven) {
  const int cases[][2] = {{1, 0}, {10, 0}, {11, 1}, {20, 1}, {61, 6}, {70, 6}, {71, 0}, {80, 0}, {81, 1}, {500, 0}};
  for (const auto& c : cases) EXPECT_EQ(MapBGReassign::MapIndexForLevel(c[0]), c[1]) << c[0];
}

TEST_F(BackgroundTest, BattleShowsTheChaptersMapUnderTheScrollingHolder) {
  StartBattle(70, GameMode::Level);
  MapBGReassign* holder = MapBGReassign::Ins();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->mapIndex(), 6);
  engine::GameObject* map = holder->map.Get();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->name(), "Map_6");
  EXPECT_EQ(map->transform()->parent(), holder->transform());
  EXPECT_EQ(map->transform()->localPosition().y, 0.0f);
  EXPECT_EQ(engine::Camera::main()->transform()->position().z, -15.0f);
  ASSERT_EQ(holder->bgMoveMents.size(), 1u);
  EXPECT_EQ(holder->bgMoveMents[0]->gameObject(), holder->gameObject());

  // An endless floor (or any caller) replaces the map; a missing template keeps it.
  holder->SetMapSprite(0);
  Frame();
  engine::GameObject* first = holder->map.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name(), "Map_0");
  ASSERT_TRUE(engine::Templates::Unregister("GameMap/Map_3"));
  holder->SetMapSprite(3);
  EXPECT_EQ(holder->map.Get(), first);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "no map template GameMap/Map_3"));
  MapBGReassign::RegisterTemplates();
  holder->SetMapSprite(3);
  ASSERT_NE(holder->map.Get(), nullptr);
  EXPECT_EQ(holder->map->name(), "Map_3");

  holder->bgMoveMents[0]->speed = 1.0f;
  holder->UpBGMapSpeed();
  EXPECT_EQ(holder->bgMoveMents[0]->speed, 3.0f);
}

TEST_F(BackgroundTest, EveryEndlessFloorBringsTheMapOfItsNumber) {
  StartBattle(1, GameMode::EndlessMode);
  MapBGReassign* holder = MapBGReassign::Ins();
  for (int k = 0; k < 8; ++k) {
    const int floor = Gm().EndlessModeFloor() + 1;
    Gm().ContinueEndlessMode();
    EXPECT_EQ(holder->mapIndex(), floor % 7);
    ASSERT_NE(holder->map.Get(), nullptr);
    EXPECT_EQ(holder->map->name(), "Map_" + std::to_string(floor % 7));
    Frame();
    // The map replaced is gone at the end of the frame: one map under the holder.
    int maps = 0;
    for (engine::Transform* child : holder->transform()->children()) maps += child->gameObject()->name().rfind("Map_", 0) == 0;
    EXPECT_EQ(maps, 1);
  }
}

TEST_F(BackgroundTest, ScrollingLayerReturnsToItsStartEvery3_4Seconds) {
  Boot();  // "Main": no level run
  engine::GameObject* go = Layer("Layer", {0.5f, 5.0f, 2.0f});
  go->AddComponent<Game::BGMoveMent>();
  int wraps = 0;
  // The layer follows the game time since start-up: its first frame puts it in its place.
  Frame();
  float lastOffset = 5.0f - go->transform()->position().y;
  const double begin = engine::Time::time();
  while (engine::Time::time() < begin + 10.5) {
    Frame();
    const float t = static_cast<float>(engine::Time::time());
    const engine::Vector3 at = go->transform()->position();
    const float offset = 5.0f - at.y;
    ASSERT_GE(offset, 0.0f);
    ASSERT_LT(offset, 10.2f + 1e-4f);
    ASSERT_EQ(at.x, 0.5f);
    ASSERT_EQ(at.z, 2.0f);
    if (offset < lastOffset) {
      ++wraps;
      // Back at the start in the frame that reaches a multiple of 3.4 s.
      EXPECT_NEAR(std::fmod(static_cast<double>(t), 3.4), 0.0, 1.0 / 60.0 + 1e-4) << t;
      EXPECT_LT(offset, 3.0f / 60.0f + 1e-3f);
    } else {
      EXPECT_NEAR(offset - lastOffset, 3.0f / 60.0f, 1e-3f);
    }
    lastOffset = offset;
  }
  EXPECT_EQ(wraps, static_cast<int>((begin + 10.5) / 3.4) - static_cast<int>(begin / 3.4));
}

TEST_F(BackgroundTest, AtTheEndScrollingStopsAndCloudsFlyOn) {
  StartBattle(1, GameMode::Level);
  UntilPlay();
  engine::GameObject* scroll = Layer("Scroll", {0.0f, 0.0f, 0.0f});
  scroll->AddComponent<Game::BGMoveMent>();
  engine::GameObject* bank = Layer("Bank", {0.0f, 0.0f, 0.0f});
  engine::GameObject* cloud = Layer("Cloud", {0.0f, -90.0f, 0.0f}, bank->transform());
  cloud->AddComponent<Game::CloudMoveMent>();
  Frames(3);
  Gm().gameState = GameState::Over;
  Frame();
  const float scrollY = scroll->transform()->position().y;
  const float cloudY = cloud->transform()->position().y;
  Frames(30);  // 0.5 s
  EXPECT_EQ(scroll->transform()->position().y, scrollY);
  EXPECT_NEAR(cloud->transform()->position().y, cloudY - 5.0f, 1e-3f);
  EXPECT_TRUE(bank->activeSelf());
  // Once the cloud is 100 units down its bank goes away.
  EXPECT_LT(FramesUntil([&] { return !bank->activeSelf(); }, 120), 120);
  EXPECT_LE(cloud->transform()->position().y, -100.0f);
  EXPECT_GT(cloud->transform()->position().y, -100.0f - 10.0f / 60.0f - 1e-3f);
  // The start clouds of the scene have flown off by now too (10 units a second from the start).
  engine::GameObject* startClouds = engine::GameObject::Find("StartClouds");
  ASSERT_NE(startClouds, nullptr);
  EXPECT_LT(FramesUntil([&] { return !startClouds->activeSelf(); }, 900), 900);
}

TEST_F(BackgroundTest, CloudsWaitingForTheStartRepeatInPlace) {
  Boot();
  engine::GameObject* cloud = Layer("Cloud", {0.0f, 1.0f, 0.0f}, Layer("Bank", {})->transform());
  cloud->AddComponent<Game::CloudMoveMent>();
  for (int i = 0; i < 120; ++i) {
    Frame();
    const float offset = 1.0f - cloud->transform()->position().y;
    ASSERT_GE(offset, 0.0f);
    ASSERT_LT(offset, 7.77f + 1e-4f);
  }
}

TEST_F(BackgroundTest, DriftingLayerWrapsAroundAfterItsWidth) {
  Boot();
  engine::GameObject* go = Layer("Haze", {0.0f, 2.0f, 0.0f});
  go->AddComponent<Game::CloudMove>();
  // Steps are counted from the positions: n steps left of 0 is x = -0.02 n, and j steps after
  // the jump x = 14.76 - 0.02 j.
  double start = -1.0;
  float lowest = 0.0f;
  double jumpedAt = -1.0;
  for (int frame = 0; frame < 600 && jumpedAt < 0.0; ++frame) {
    Frame();
    const float x = go->transform()->position().x;
    const double now = engine::Time::fixedTime();
    if (start < 0.0 && x < 0.0f) start = now - 0.02 * std::lround(-x / 0.02f);
    if (x > 10.0f) {
      jumpedAt = now - 0.02 * static_cast<double>(std::lround((14.76f - x) / 0.02f) - 1) - start;
    } else {
      lowest = std::min(lowest, x);
    }
    ASSERT_EQ(go->transform()->position().y, 2.0f);
  }
  // Sums of 0.02 s steps: allow one physics step either way.
  EXPECT_NEAR(lowest, -7.38f, 0.02f + 1e-4f);
  EXPECT_NEAR(jumpedAt, 7.40, 0.02 + 1e-6);
}

}  // namespace
}  // namespace modestest
