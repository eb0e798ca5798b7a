#include "game/opponents/background/map_bg_reassign.hpp"

#include <string>

#include "engine/camera/camera.hpp"
#include "engine/math/color.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/data/game_data.hpp"

namespace Game {

namespace {

// Sorting orders: the map at the back, the haze over it, the start clouds over the plane.
constexpr int kMapOrder = -100;
constexpr int kRoadOrder = -99;
constexpr int kHazeOrder = -60;
constexpr int kCloudOrder = 60;
// The board is 10 units high and 5.625 wide at 720 x 1280; the map is a little wider.
constexpr float kMapWidth = 6.4f;

engine::SpriteRenderer* AddPicture(engine::GameObject& go, const std::string& path, int order, engine::Vector2 size,
                                   engine::Color colour = engine::Color::White()) {
  auto* renderer = go.AddComponent<engine::SpriteRenderer>();
  auto sprite = engine::Sprites::Load(path);
  renderer->SetSprite(sprite);
  renderer->SetSortingOrder(order);
  renderer->SetColor(colour);
  const engine::Vector2 native = sprite ? sprite->worldSize() : engine::Vector2{1.0f, 1.0f};
  go.transform()->SetLocalScale({size.x / native.x, size.y / native.y, 1.0f});
  return renderer;
}

// A picture of `height` along the flight made of two halves, the upper one mirrored, so that
// stacked copies run on without a seam.
void AddMirrored(engine::Transform* parent, const std::string& name, const std::string& path, int order,
                 engine::Vector3 at, engine::Vector2 size, engine::Color colour = engine::Color::White()) {
  for (int half = 0; half < 2; ++half) {
    engine::GameObject* picture = engine::GameObject::Create(name + std::to_string(half), parent);
    picture->transform()->SetLocalPosition({at.x, at.y + size.y * (half == 0 ? -0.25f : 0.25f), at.z});
    AddPicture(*picture, path, order, {size.x, size.y * 0.5f}, colour)->SetFlipY(half == 1);
  }
}

// One map: two tiles of the map's ground stacked along the flight, so that the holder's scroll
// of one tile length never shows an edge; each tile has two roads.
void BuildMap(engine::GameObject& root, int index) {
  const std::string ground = "GameMap/map_" + std::to_string(index) + "_bg";
  const std::string road = "GameMap/map_" + std::to_string(index) + "_road";
  for (int k = 0; k < 2; ++k) {
    engine::GameObject* tile = engine::GameObject::Create("Tile" + std::to_string(k), root.transform());
    tile->transform()->SetLocalPosition({0.0f, MapBGReassign::kTileLength * static_cast<float>(k), 0.0f});
    AddMirrored(tile->transform(), "Ground", ground, kMapOrder, {}, {kMapWidth, MapBGReassign::kTileLength});
    for (int r = 0; r < 2; ++r) {
      const float x = (r == 0 ? -1.2f : 1.5f) + 0.15f * static_cast<float>(index % 3);
      AddMirrored(tile->transform(), "Road" + std::to_string(r) + "_", road, kRoadOrder, {x, 0.0f, 0.0f},
                  {0.35f + 0.1f * static_cast<float>(r), MapBGReassign::kTileLength}, {1.0f, 1.0f, 1.0f, 0.55f});
    }
  }
}

engine::GameObject* Puff(engine::Transform* parent, engine::Vector3 at, float size, int order, float alpha) {
  engine::GameObject* puff = engine::GameObject::Create("Puff", parent);
  puff->transform()->SetLocalPosition(at);
  AddPicture(*puff, "Effect/mist_glow", order, {size, size}, {1.0f, 1.0f, 1.0f, alpha});
  return puff;
}

}  // namespace

int MapBGReassign::MapIndexForLevel(int playLevel) {
  const int p = playLevel - 1;
  return p / 10 - (p / 70) * 7;
}

void MapBGReassign::RegisterTemplates() {
  for (int index = 0; index < kMapCount; ++index) {
    const std::string path = "GameMap/Map_" + std::to_string(index);
    if (engine::Templates::Contains(path)) continue;
    engine::Templates::Register(path, [index](engine::GameObject& root) { BuildMap(root, index); });
  }
}

void MapBGReassign::Awake() {
  Singleton::Awake();
  RegisterTemplates();
  BuildLayers();
  SetMapSprite(MapIndexForLevel(GameData::PlayLevel));
}

void MapBGReassign::BuildLayers() {
  // The holder scrolls, and the map with it.
  bgMoveMents.emplace_back(gameObject()->AddComponent<BGMoveMent>());

  // The cloud bank of the start: rows of puffs one sixth of its repeat apart.
  engine::GameObject* bank = engine::GameObject::Create("StartClouds");
  engine::GameObject* clouds = engine::GameObject::Create("Clouds", bank->transform());
  const float step = 7.77f / 6.0f;
  for (int row = -4; row <= 12; ++row) {
    const float y = step * static_cast<float>(row);
    const float shift = (row % 2 == 0) ? 0.0f : 0.9f;
    for (int column = 0; column < 3; ++column)
      Puff(clouds->transform(), {-1.8f + shift + 1.8f * static_cast<float>(column), y, 0.0f}, 2.6f, kCloudOrder,
           0.55f);
  }
  clouds->AddComponent<CloudMoveMent>();

  // The haze: three sheets one width apart drift left and wrap around.
  engine::GameObject* haze = engine::GameObject::Create("DriftClouds");
  for (int k = 0; k < 3; ++k) {
    engine::GameObject* sheet = engine::GameObject::Create("Haze" + std::to_string(k), haze->transform());
    sheet->transform()->SetPosition({7.38f * static_cast<float>(k), 0.0f, 0.0f});
    for (int p = 0; p < 4; ++p)
      Puff(sheet->transform(), {-2.6f + 1.8f * static_cast<float>(p), 3.2f - 2.3f * static_cast<float>(p), 0.0f},
           3.2f, kHazeOrder, 0.22f);
    sheet->AddComponent<CloudMove>();
  }
}

void MapBGReassign::SetMapSprite(int mapIndex) {
  mapIndex_ = mapIndex;
  engine::Camera* camera = engine::Camera::main();
  engine::GameObject* cameraObject = camera ? camera->gameObject() : engine::GameObject::Find("Main Camera");
  if (cameraObject) cameraObject->transform()->SetPosition({0.0f, 0.0f, -15.0f});
  const std::string path = "GameMap/Map_" + std::to_string(mapIndex);
  if (!engine::Templates::Contains(path)) {
    engine::Log::Warning("MapBGReassign: no map template " + path + "; the current map stays");
    return;
  }
  if (engine::GameObject* old = map.Get()) engine::Destroy(old);
  engine::GameObject* made = engine::Instantiate(path, transform());
  if (made) made->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
  map = made;
}

void MapBGReassign::UpBGMapSpeed() {
  for (const auto& layer : bgMoveMents)
    if (BGMoveMent* live = layer.Get()) live->speed = 3.0f;
}

}  // namespace Game
