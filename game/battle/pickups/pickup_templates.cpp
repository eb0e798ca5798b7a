// The battle's pickup and buff templates, and the buff objects the play scene holds.

#include <string>
#include <vector>

#include "engine/core/rect_transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"
#include "game/battle/battle_radar.hpp"
#include "game/battle/bullets/player_bullets.hpp"
#include "game/battle/driver_skill/driver_skill_manager.hpp"
#include "game/battle/pickups/drop_manager.hpp"
#include "game/battle/pickups/pickup_content.hpp"
#include "game/battle/pickups/player_buff_manager.hpp"
#include "game/battle/play_scene.hpp"
#include "game/battle/side_gun/driver_hor_shoot.hpp"

namespace Game {

namespace {

// Returns the renderer so that a caller can go on to tint it, as the armour halo does.
engine::SpriteRenderer* AddPicture(engine::GameObject& go, std::string_view path, int order) {
  auto* renderer = go.AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(engine::Sprites::Load(path));
  renderer->SetSortingOrder(order);
  return renderer;
}

// Gone `seconds` after it starts (scaled time).
class TimedEnd : public engine::Behaviour {
 public:
  // Read in Start, so a builder can still set it after adding the component.
  float seconds = 0.5f;

 protected:
  void Start() override {
    // The delayed call holds a weak handle and checks it, since the object may already be gone
    // when the time is up.
    engine::Ref<engine::GameObject> self(gameObject());
    Invoke("End", seconds, [self] {
      if (self) engine::Destroy(self.Get());
    });
  }
};

// Everything sits on the root: ItemBuff destroys its own game object, and that must take the
// picture, collider and motion with it.
void BuildPickup(engine::GameObject& root, BuffType type, const char* sprite, int updataLevel) {
  root.SetTag("Item");
  root.SetLayer(layers::kPickup);
  AddPicture(root, sprite, 20);
  auto* collider = root.AddComponent<engine::CircleCollider2D>();
  collider->SetRadius(0.3f);
  // A trigger reports the touch to ItemBuff::OnTriggerEnter2D without pushing the plane.
  collider->SetIsTrigger(true);
  auto* fall = root.AddComponent<FallingMotion>();
  fall->speed = 1.5f;
  auto* buff = root.AddComponent<ItemBuff>();
  buff->type = type;
  buff->updataLevel = updataLevel;
  root.AddComponent<RadarMark>(RadarKind::Good);
}

// The first builder registered for a path stays, so building the play scene again leaves the
// templates alone.
void RegisterOnce(const std::string& path, engine::TemplateBuilder builder) {
  if (!engine::Templates::Contains(path)) engine::Templates::Register(path, std::move(builder));
}

}  // namespace

// Has to run before anything instantiates these paths: the drops, the coin flights, the flash, the
// magnet effect and the armour models. Calling it again with further armour ids adds just the new
// ones.
void RegisterPickupTemplates(const std::vector<int>& armourIds) {
  struct Kind {
    BuffType type;
    const char* path;
    const char* sprite;
  };
  // The paths must match those in DropManager::DefaultDropList, which is what a drop instantiates;
  // change both together.
  const Kind kinds[] = {{BuffType::Up_HP, "Item/Up_HP", "Pickup/pickup_hp"},
                        {BuffType::Magnet, "Item/Magnet", "Pickup/pickup_magnet"},
                        {BuffType::Up_Weapon, "Item/Up_Weapon", "Pickup/pickup_weapon"},
                        {BuffType::Add_Coin, "Item/Add_Coin", "Pickup/pickup_coin"},
                        {BuffType::Up_Weapon_Main, "Item/Up_Weapon_Main", "Pickup/pickup_weapon_main"}};
  // Each builder copies its `kind`, because it runs long after this local array is gone; the
  // pointers inside are string literals and stay valid.
  for (const Kind& kind : kinds)
    RegisterOnce(kind.path, [kind](engine::GameObject& root) { BuildPickup(root, kind.type, kind.sprite, 1); });

  // The coins and diamonds that fly to the HUD.
  RegisterOnce("CoinPrefab", [](engine::GameObject& root) {
    // Picture only, with no collider or ItemBuff: PlayerBuffManager::Fly moves and destroys it.
    // Order 60 draws it over the pickups' 20.
    AddPicture(root, "Pickup/pickup_coin", 60);
    root.transform()->SetLocalScale({0.6f, 0.6f, 1.0f});
  });
  RegisterOnce("DiamondPrefab", [](engine::GameObject& root) {
    AddPicture(root, "Pickup/pickup_diamond", 60);
    root.transform()->SetLocalScale({0.6f, 0.6f, 1.0f});
  });
  // A short flash at the plane when it takes a pickup.
  RegisterOnce("ItemEffect", [](engine::GameObject& root) {
    AddPicture(root, "Effect/item_effect", 45);
    root.transform()->SetLocalScale({0.5f, 0.5f, 1.0f});
    // The flash removes itself after half a second, so whoever creates it need not keep a handle.
    root.AddComponent<TimedEnd>()->seconds = 0.5f;
  });
  // The magnet's glow around the plane.
  RegisterOnce("MagnetEffect", [](engine::GameObject& root) { AddPicture(root, "Effect/magnet_effect", 5); });
  // The shield charges' counter: a world-space text next to the plane.
  RegisterOnce("ShieldDefense", [](engine::GameObject& root) {
    engine::RectTransform* rect = engine::RectTransform::AddTo(&root);
    rect->SetSizeDelta({100.0f, 40.0f});
    // Brings the 100 by 40 canvas down to 1.0 by 0.4 units beside the plane.
    root.transform()->SetLocalScale({0.01f, 0.01f, 1.0f});
    root.AddComponent<engine::ui::Canvas>()->SetRenderMode(engine::ui::RenderMode::WorldSpace);
    engine::GameObject* label = engine::GameObject::Create("Num", root.transform());
    engine::RectTransform* labelRect = engine::RectTransform::AddTo(label);
    // Anchors at opposite corners with a zero size delta stretch the label over the whole canvas.
    labelRect->SetAnchorMin({0.0f, 0.0f});
    labelRect->SetAnchorMax({1.0f, 1.0f});
    labelRect->SetSizeDelta({0.0f, 0.0f});
    auto* text = label->AddComponent<engine::ui::Text>();
    text->SetFontSize(30);
    // Hidden until ShieldDefenseController::ChangeNum brings the count to at least 1. The label is
    // switched and not the root, so the controller's Update goes on running.
    label->SetActive(false);
    root.AddComponent<ShieldDefenseController>()->numLabel = text;
  });
  // The armour models around the plane: enemies that touch them die as if shot, and the
  // model's ArmorBullet hurts every enemy it touches with the plane's power.
  DriverHorShoot::RegisterTemplate();
  for (int id : armourIds) {
    RegisterOnce("Armor/" + std::to_string(id), [id](engine::GameObject& root) {
      root.SetTag("Shell");
      root.SetLayer(layers::kPlayerBullet);
      // A see-through halo drawn over the plane.
      engine::GameObject* halo = engine::GameObject::Create("Halo", root.transform());
      // The scale is on the child, so it enlarges the picture and not the root's collider. With
      // the 0.6 that ShellController gives the model, the halo's scale comes to 1.5 and the
      // collider's radius to 0.54.
      halo->transform()->SetLocalScale({2.5f, 2.5f, 1.0f});
      // Alpha 0.45 keeps the plane visible through the halo.
      AddPicture(*halo, "Armor/armor_" + std::to_string(id), 11)->SetColor({1.0f, 1.0f, 1.0f, 0.45f});
      auto* collider = root.AddComponent<engine::CircleCollider2D>();
      collider->SetRadius(0.9f);
      collider->SetIsTrigger(true);
      root.AddComponent<_Scripts::PlayScene::Weapons::Armor::ArmorBullet>()->DontNeedDeSpawn = true;
    });
  }
}

namespace {
// The scene's singleton of type T on the object `name` (hooks have not run while a scene builds).
template <class T>
T* SceneSingleton(std::string_view name) {
  engine::GameObject* go = engine::GameObject::Find(name);
  // Null both for a missing object and for one without a T; the callers then skip that part of the
  // setup.
  return go ? go->GetComponent<T>() : nullptr;
}
}  // namespace

// The templates must be registered by now, since the magnet effect is instantiated here.
void BuildBuffObjects(engine::GameObject& plane, engine::Transform* hud) {
  if (engine::GameObject* effect = engine::Instantiate("MagnetEffect", plane.transform())) {
    // Starts hidden; MagnetController shows and hides it through the handle stored below.
    effect->SetActive(false);
    if (auto* magnet = SceneSingleton<MagnetController>("MagnetController")) magnet->magnet = effect;
  }
  // ShellController makes the armour model under its own transform, so hanging that on the plane
  // makes the model follow it. With false the holder keeps its local placement and takes it
  // relative to the plane.
  if (auto* shell = SceneSingleton<ShellController>("ShellController")) shell->transform()->SetParent(plane.transform(), false);
  // A list that is already filled is left as it is.
  if (auto* drops = SceneSingleton<DropManager>("DropManager"))
    if (drops->buffItemList.empty()) drops->buffItemList = DropManager::DefaultDropList();
  if (auto* buffs = SceneSingleton<PlayerBuffManager>("PlayerBuffManager"))
    if (hud) buffs->BuildIcons(hud);
  if (auto* driver = SceneSingleton<DriverSkillManager>("DriverSkillManager")) driver->BuildHud(hud, plane);
}

}  // namespace Game
