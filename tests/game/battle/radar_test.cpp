// The battle radar's lists: marks stand in the order they were enabled, whatever went in between.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "game/battle/battle_radar.hpp"

namespace {

using Game::BattleRadar;
using Game::RadarKind;
using Game::RadarMark;

std::string Names(RadarKind kind) {
  std::string names;
  for (const RadarMark* mark : BattleRadar::Marks(kind)) names += mark->gameObject()->name();
  return names;
}

TEST(BattleRadarTest, MarksKeepTheirEnableOrderThroughLeavingsReturnsAndBursts) {
  engine::Engine engine;
  std::vector<engine::GameObject*> objects;
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->AddComponent<RadarMark>(RadarKind::Threat);
    objects.push_back(go);
  }
  engine::GameObject* coin = engine::GameObject::Create("g");
  coin->AddComponent<RadarMark>(RadarKind::Good);
  EXPECT_EQ(Names(RadarKind::Threat), "abcde");
  EXPECT_EQ(Names(RadarKind::Good), "g");

  objects[1]->SetActive(false);
  objects[3]->SetActive(false);
  objects[3]->SetActive(false);  // twice: still one leaving
  EXPECT_EQ(Names(RadarKind::Threat), "ace");
  objects[1]->SetActive(true);   // back at the end
  EXPECT_EQ(Names(RadarKind::Threat), "aceb");

  // Leavings not read in between: the list closes up on its own as marks come in.
  for (engine::GameObject* go : objects) go->SetActive(false);
  objects[4]->SetActive(true);
  objects[0]->SetActive(true);
  objects[2]->SetActive(false);
  engine::Destroy(objects[2]);
  engine::GameObject* late = engine::GameObject::Create("f");
  late->AddComponent<RadarMark>(RadarKind::Threat);
  EXPECT_EQ(Names(RadarKind::Threat), "eaf");

  engine::Destroy(objects[4]);
  engine::Destroy(coin);
  engine.Frame();
  EXPECT_EQ(Names(RadarKind::Threat), "af");
  EXPECT_EQ(Names(RadarKind::Good), "");
  engine::Destroy(objects[0]);
  engine::Destroy(late);
  engine.Frame();
  EXPECT_EQ(Names(RadarKind::Threat), "");
}

}  // namespace
