/*
 * Registers the battle's layer names, templates and play content, then builds the whole play scene
 * in code: camera, singletons, plane and HUD. Register hands Build over as the play content, and
 * Build wires the objects to each other through their public fields, so the order in which it
 * makes them matters. Once the scene runs, PlayBindings starts the plane's flight and turns
 * presses and releases into lifting and laying the pause mask. The rest serves the running battle:
 * falling groups, conversions between screen and world with the camera at rest, and camera shakes
 * that add up.
 */
#include "game/battle/play_scene.hpp"

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/camera/camera.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/math/color.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/ui/button.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "framework/util/pool.hpp"
#include "game/battle/battle_radar.hpp"
#include "game/battle/driver_skill/driver_skill_manager.hpp"
#include "game/battle/game_manager.hpp"
#include "framework/localization/localized_util.hpp"
#include "game/battle/hud/battle_hud.hpp"
#include "game/battle/pickups/drop_manager.hpp"
#include "game/battle/pickups/pickup_content.hpp"
#include "game/battle/pickups/player_buff_manager.hpp"
#include "game/battle/player.hpp"
#include "game/battle/skills/skill_controller.hpp"
#include "game/battle/skills/skills.hpp"
#include "game/battle/sounds/gaming_sound_controller.hpp"
#include "game/battle/weapons/weapon_controller.hpp"
#include "game/battle/weapons/weapon_templates.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/scenes.hpp"
#include "game/data/services.hpp"
#include "game/opponents/background/map_bg_reassign.hpp"
#include "game/opponents/enemies/enemy_templates.hpp"
#include "game/opponents/spawn/boss_spawn_controller.hpp"
#include "game/opponents/spawn/enemy_spawn.hpp"
#include "ui/screens/guide/guide_service.hpp"

namespace Game {

namespace {

// Ids given templates before any table is read. Build adds the ids of the loaded tables, and plane
// ids already registered are skipped there.
constexpr int kShippedPlaneIds[] = {1001, 1002, 1003, 1004, 1005, 1006, 1007};
constexpr int kShippedArmourIds[] = {2001, 2002, 2003, 2004, 2005, 2006, 2007};

// Returns the renderer so that callers can chain a scale or a colour. A higher `order` draws in
// front: the ring uses 5, the plane 10, coins 20, explosions 30, bullet hits 35 and the life point
// 40, all below the pause mask at 90.
engine::SpriteRenderer* AddPicture(engine::GameObject& go, std::string_view path, int order) {
  auto* renderer = go.AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(engine::Sprites::Load(path));
  renderer->SetSortingOrder(order);
  return renderer;
}

// The plane model: a picture that glows while "Rage" is set.
void BuildPlaneModel(engine::GameObject& root, int id) {
  // The picture sits on a child, while the Animator sits on the root; the clips therefore look for
  // the renderer among the children, inactive ones included.
  engine::GameObject* body = engine::GameObject::Create("Body", root.transform());
  AddPicture(*body, "Player/plane_" + std::to_string(id), 10);
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddBool("Rage");
  // Makes a clip's sampling function. It ignores the clip time and sets one constant colour, so
  // the looping clips hold a tint instead of moving anything. `colour` is captured by value
  // because the inner function outlives this call.
  auto tint = [](engine::Color colour) {
    return [colour](engine::GameObject& object, float) {
      if (auto* picture = object.GetComponentInChildren<engine::SpriteRenderer>(true)) picture->SetColor(colour);
    };
  };
  controller->AddState("Idle", std::make_shared<engine::AnimationClip>("Idle", 1.0f, true, tint({1, 1, 1, 1})));
  controller->AddState("Rage",
                       std::make_shared<engine::AnimationClip>("Rage", 1.0f, true, tint({1.0f, 0.55f, 0.35f, 1.0f})));
  // One bool drives both directions, so clearing "Rage" is enough to return to the plain white
  // tint.
  controller->AddTransition("Idle", "Rage", {{"Rage", true}});
  controller->AddTransition("Rage", "Idle", {{"Rage", false}});
  root.AddComponent<engine::Animator>()->SetController(controller);
}

// A bonus group: coin pickups laid out by `offsets`, falling together.
void BuildBonus(engine::GameObject& root, const std::vector<engine::Vector2>& offsets) {
  // One motion on the root moves the whole group; the coins keep their local offsets, and those
  // not yet collected go when the root is destroyed below the screen.
  root.AddComponent<FallingMotion>();
  int n = 0;
  for (const engine::Vector2& at : offsets) {
    engine::GameObject* coin = engine::GameObject::Create("Coin" + std::to_string(n++), root.transform());
    coin->transform()->SetLocalPosition({at.x, at.y, 0.0f});
    coin->SetTag("Item");
    // ApplyLayerMatrix takes this layer out of contact with both bullet layers, so shots pass
    // through coins.
    coin->SetLayer(layers::kPickup);
    AddPicture(*coin, "Pickup/pickup_coin", 20);
    auto* collider = coin->AddComponent<engine::CircleCollider2D>();
    collider->SetRadius(0.2f);
    collider->SetIsTrigger(true);
    coin->AddComponent<ItemBuff>()->type = BuffType::Add_Coin;
    coin->AddComponent<RadarMark>(RadarKind::Good);
  }
}

// Each path is checked before it is registered, so a second call adds nothing and a template
// registered earlier under the same path stays in use.
void RegisterTemplates() {
  using V = engine::Vector2;
  // Offsets from the group's root in world units at scale 1. The third entry, for example, is a
  // block of two rows of three coins, 0.6 apart.
  const std::vector<std::vector<V>> bonus = {
      {{-1.6f, 0}, {-0.8f, 0}, {0, 0}, {0.8f, 0}, {1.6f, 0}},
      {{-1.2f, 0.8f}, {-0.6f, 0.4f}, {0, 0}, {0.6f, 0.4f}, {1.2f, 0.8f}},
      {{-0.6f, 0}, {0, 0}, {0.6f, 0}, {-0.6f, 0.6f}, {0, 0.6f}, {0.6f, 0.6f}},
      {{0, 0}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1.0f}},
      {{0, 0}, {0, 0.6f}, {0, 1.2f}, {0, 1.8f}},
  };
  for (std::size_t i = 0; i < bonus.size(); ++i) {
    // Names count from 1 while the list counts from 0: the entry at index 2 becomes
    // "Bonus/Bonus3".
    const std::string path = "Bonus/Bonus" + std::to_string(i + 1);
    if (engine::Templates::Contains(path)) continue;
    // The offsets are copied into the builder, since `bonus` is gone when this function returns
    // and the builder runs later, for each instance made.
    engine::Templates::Register(path, [offsets = bonus[i]](engine::GameObject& root) { BuildBonus(root, offsets); });
  }
  if (!engine::Templates::Contains("BulletHit")) {
    engine::Templates::Register("BulletHit", [](engine::GameObject& root) {
      AddPicture(root, "Effect/bullet_hit", 35)->transform()->SetLocalScale({0.4f, 0.4f, 1.0f});
      root.AddComponent<BulletHit>();
    });
  }
  if (!engine::Templates::Contains("Explosion/Explosion_2")) {
    engine::Templates::Register("Explosion/Explosion_2", [](engine::GameObject& root) {
      AddPicture(root, "Effect/explosion_2", 30);
      root.transform()->SetLocalScale({0.5f, 0.5f, 1.0f});
      // Grows and is gone after 1 s.
      struct Burst : engine::Behaviour {
        void Start() override {
          // Grows from the 0.5 set by the builder to 1.6. The tween is targeted at this behaviour,
          // not at the transform it scales.
          engine::tweens::Scale(transform(), engine::Vector3{1.6f, 1.6f, 1.0f}, 1.0f).SetTarget(this);
          // Holds a Ref instead of a raw pointer, because the object may already have been
          // destroyed by something else when the second is over.
          engine::Ref<engine::GameObject> self(gameObject());
          Invoke("End", 1.0, [self] {
            if (self) engine::Destroy(self.Get());
          });
        }
      };
      root.AddComponent<Burst>();
    });
  }
}

// Equal minimum and maximum anchors keep the size fixed, whatever the parent's size, and `offset`
// runs from the anchor to the button's centre. The pause button, at anchor {1, 1} with offset
// {-60, -60} and size 80, covers 20 to 100 units in from the right and top edges. The image stays
// a raycast target, unlike the HUD pictures, so that it can be pressed.
engine::GameObject* MakeButton(engine::Transform* parent, const std::string& name, std::string_view sprite,
                               engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  engine::RectTransform* rect = engine::RectTransform::AddTo(go);
  rect->SetAnchorMin(anchor);
  rect->SetAnchorMax(anchor);
  rect->SetPivot({0.5f, 0.5f});
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(offset);
  go->AddComponent<engine::ui::Image>()->SetSprite(engine::Sprites::Load(sprite));
  go->AddComponent<engine::ui::Button>();
  return go;
}

// A rect under `parent` anchored at `anchor`, placed at `offset` with `size`.
engine::GameObject* MakeRect(engine::Transform* parent, const std::string& name, engine::Vector2 anchor,
                             engine::Vector2 offset, engine::Vector2 size) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  engine::RectTransform* rect = engine::RectTransform::AddTo(go);
  rect->SetAnchorMin(anchor);
  rect->SetAnchorMax(anchor);
  rect->SetPivot({0.5f, 0.5f});
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(offset);
  return go;
}

// HUD pictures and texts never take a press: a finger on them steers the plane.
engine::ui::Image* MakeHudImage(engine::Transform* parent, const std::string& name, std::string_view sprite,
                                engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size) {
  auto* image = MakeRect(parent, name, anchor, offset, size)->AddComponent<engine::ui::Image>();
  image->SetSprite(engine::Sprites::Load(sprite));
  image->SetRaycastTarget(false);
  return image;
}

// `offset` places the centre of the label's box, not the start of the text; `align` then places
// the text inside that box.
engine::ui::Text* MakeHudText(engine::Transform* parent, const std::string& name, engine::Vector2 anchor,
                              engine::Vector2 offset, engine::Vector2 size, int fontSize, engine::ui::TextAnchor align,
                              std::string text) {
  auto* label = MakeRect(parent, name, anchor, offset, size)->AddComponent<engine::ui::Text>();
  label->SetFontSize(fontSize);
  label->SetAlignment(align);
  label->SetRaycastTarget(false);
  label->SetText(std::move(text));
  return label;
}

// A plain dark picture, translucent at alpha 1: the pause mask's cover.
std::shared_ptr<engine::Sprite> MaskSprite() {
  // Built on the first call and shared afterwards. One pixel at 1 pixel per unit gives a sprite of
  // 1 x 1 world units, which the mask object scales up. Its alpha of 150 out of 255 is about 0.59,
  // the darkest the cover gets when the renderer's own alpha reaches 1.
  static std::shared_ptr<engine::Sprite> sprite = [] {
    auto texture = std::make_shared<engine::Texture2D>(1, 1, "PauseMask");
    texture->SetPixel(0, 0, engine::Color32(0, 0, 0, 150));
    texture->Apply();
    return engine::Sprite::Create(texture, engine::Rect(0, 0, 1, 1), {0.5f, 0.5f}, 1.0f);
  }();
  return sprite;
}

// The top bar, the wave bar and the hit-point label on the HUD canvas.
void BuildHud(engine::GameObject& hud, UITopScore& top, PlayerHpController& hp) {
  using engine::ui::TextAnchor;
  engine::Transform* root = hud.transform();
  const engine::Vector2 topLeft{0.0f, 1.0f}, topCentre{0.5f, 1.0f};
  // Centred 50 units below the top edge and 100 high, so it fills exactly the top 100 units. It is
  // made first so that the score, coins and diamonds draw over it.
  MakeHudImage(root, "TopBar", "UI/Battle/top_bar_panel", topCentre, {0.0f, -50.0f}, {720.0f, 100.0f});
  top.scoreText = MakeHudText(root, "Score", topCentre, {0.0f, -45.0f}, {320.0f, 60.0f}, 44, TextAnchor::MiddleCenter,
                              "00000000");
  engine::ui::Image* coin = MakeHudImage(root, "CoinIcon", "UI/Battle/icon_coin", topLeft, {40.0f, -30.0f},
                                         {40.0f, 40.0f});
  top.CoinIcon = coin->transform();
  // The box is 160 wide around x = 150, so the left-aligned number starts at 70, 10 units to the
  // right of the icon, which ends at 60.
  top.coinText = MakeHudText(root, "Coin", topLeft, {150.0f, -30.0f}, {160.0f, 40.0f}, 28, TextAnchor::MiddleLeft, "0");
  engine::ui::Image* diamond = MakeHudImage(root, "DiamondIcon", "UI/Battle/icon_diamond", topLeft, {40.0f, -75.0f},
                                            {40.0f, 40.0f});
  top.diamondIcon = diamond->transform();
  top.diamondText =
      MakeHudText(root, "Diamond", topLeft, {150.0f, -75.0f}, {160.0f, 40.0f}, 28, TextAnchor::MiddleLeft, "0");

  // The wave bar runs upwards from -250 to 260 in its own units.
  engine::GameObject* bar = MakeRect(root, "LevelProgress", {0.0f, 0.5f}, {40.0f, 5.0f}, {24.0f, 510.0f});
  // Moves the bar's origin to 250 units above its bottom end, with 260 above it. Children anchored
  // at {0.5, 0.5} start from the middle of the rect, 5 units above that origin; keep this in mind
  // when placing anything along the bar.
  bar->GetComponent<engine::RectTransform>()->SetPivot({0.5f, 250.0f / 510.0f});
  MakeHudImage(bar->transform(), "Bg", "UI/Battle/progress_bg_panel", {0.5f, 0.5f}, {0.0f, 0.0f}, {24.0f, 510.0f});
  for (int k = 0; k < 2; ++k) {
    // Slightly larger than the 24 x 510 background, so the light shows 6 units beyond it on each
    // side.
    engine::GameObject* light = MakeHudImage(bar->transform(), "Stage" + std::to_string(k + 1) + "Light",
                                             "UI/Battle/progress_light", {0.5f, 0.5f}, {0.0f, 0.0f}, {36.0f, 522.0f})
                                    ->gameObject();
    top.bgTween[static_cast<std::size_t>(k)] = light;
  }
  engine::ui::Image* fill =
      MakeHudImage(bar->transform(), "Fill", "UI/Battle/progress_fill", {0.5f, 0.5f}, {0.0f, 0.0f}, {18.0f, 504.0f});
  // A vertical fill from the bottom cuts the picture off at the fill amount instead of stretching
  // it: 0.25 would show the lowest quarter. It starts empty.
  fill->SetType(engine::ui::ImageType::Filled);
  fill->SetFillMethod(engine::ui::FillMethod::Vertical);
  fill->SetFillOrigin(engine::ui::OriginVertical::Bottom);
  fill->SetFillAmount(0.0f);
  top.sliderFg = fill;
  auto* slider = bar->AddComponent<engine::ui::Slider>();
  slider->SetDirection(engine::ui::SliderDirection::BottomToTop);
  // The slider only displays progress; a finger can't drag it.
  slider->SetInteractable(false);
  // Sets the start value without raising the change event, so no listener takes it for progress.
  slider->SetValueWithoutNotify(0.0f);
  top.levelProgress = slider;
  // Made after the fill, because later siblings draw on top. Both points start at the middle of
  // the bar and are handed to `top`, which holds them for placing.
  for (int k = 0; k < 2; ++k) {
    engine::ui::Image* point = MakeHudImage(bar->transform(), "Point" + std::to_string(k + 1), "UI/Battle/icon_stage",
                                            {0.5f, 0.5f}, {0.0f, 0.0f}, {40.0f, 40.0f});
    top.progressPoints[static_cast<std::size_t>(k)] = point;
  }
  // Its centre is 280 below the bar's middle. With half a bar of 255 and half a label of 18, this
  // leaves 7 units between the two.
  top.progressDes = MakeHudText(bar->transform(), "Percent", {0.5f, 0.5f}, {0.0f, -280.0f}, {90.0f, 36.0f}, 24,
                                TextAnchor::MiddleCenter, "0%");

  // Shown when the fly-in ends: the wave bar in normal battles, a boss banner in boss fights.
  bar->SetActive(false);
  top.hideByFlyObjInNormal = {bar};
  engine::GameObject* boss = MakeHudImage(root, "BossBanner", "UI/Battle/boss_banner_panel", {0.5f, 1.0f},
                                          {0.0f, -130.0f}, {300.0f, 40.0f})
                                 ->gameObject();
  boss->SetActive(false);
  top.hideByFlyObjInBoss = {boss};

  // The hit-point label: moved in world units beside or above the plane.
  engine::GameObject* label = MakeRect(root, "PlayerHp", {0.5f, 0.5f}, {0.0f, 0.0f}, {110.0f, 40.0f});
  engine::ui::Image* heart =
      MakeHudImage(label->transform(), "Hard", "UI/Battle/icon_hp", {0.0f, 0.5f}, {14.0f, 0.0f}, {28.0f, 28.0f});
  hp.hpObj = label;
  hp.hard = heart->gameObject();
  hp.hpLabel = MakeHudText(label->transform(), "Hp", {0.5f, 0.5f}, {14.0f, 0.0f}, {80.0f, 36.0f}, 26,
                           TextAnchor::MiddleCenter, "100%");
}

// The skill button's icon, its cool-down cover (filled radially, hidden until a press) and the
// count of charges.
void BuildSkillButton(engine::GameObject& button, SkillController& skills) {
  // The icon comes before the cover so that the cover draws over it at the same place and size.
  skills.skillIcon = MakeHudImage(button.transform(), "Icon", "UI/Battle/icon_skill", {0.5f, 0.5f}, {0.0f, 0.0f},
                                  {90.0f, 90.0f});
  engine::ui::Image* cover =
      MakeHudImage(button.transform(), "Mask", "UI/Battle/icon_skill", {0.5f, 0.5f}, {0.0f, 0.0f}, {90.0f, 90.0f});
  // Uses the icon's own sprite tinted black at 0.6, so the shading follows the icon's outline and
  // not a square.
  cover->SetColor({0.0f, 0.0f, 0.0f, 0.6f});
  cover->SetType(engine::ui::ImageType::Filled);
  cover->SetFillMethod(engine::ui::FillMethod::Radial360);
  cover->gameObject()->SetActive(false);
  skills.mask = cover;
  skills.countText = MakeHudText(button.transform(), "Count", {0.5f, 0.0f}, {0.0f, -14.0f}, {110.0f, 34.0f}, 26,
                                 engine::ui::TextAnchor::MiddleCenter, "x0");
}

// Gives each component an active object of its own, so the component comes to life inside this
// call. Where references must be set first, Build makes the object inactive instead of using this
// helper.
template <class T>
T* AddSingleton(std::string name) {
  return engine::GameObject::Create(std::move(name))->AddComponent<T>();
}

}  // namespace

// Names the layers, registers the templates and then hands over Build. Build relies on the
// templates for planes and pickups that its tables don't list.
void PlayScene::Register() {
  engine::LayerMask::SetLayerName(layers::kPlayer, "Player");
  engine::LayerMask::SetLayerName(layers::kEnemy, "Enemy");
  engine::LayerMask::SetLayerName(layers::kPlayerBullet, "PlayerBullet");
  engine::LayerMask::SetLayerName(layers::kEnemyBullet, "EnemyBullet");
  engine::LayerMask::SetLayerName(layers::kPickup, "Item");
  RegisterTemplates();
  OpponentTemplates::Register();
  RegisterPlaneModels({std::begin(kShippedPlaneIds), std::end(kShippedPlaneIds)});
  RegisterPickupTemplates({std::begin(kShippedArmourIds), std::end(kShippedArmourIds)});
  RegisterWeaponTemplates();
  RegisterSkillTemplates();
  game::scenes::RegisterGameScenes();
  game::scenes::SetPlayContent(&PlayScene::Build);
}

void PlayScene::RegisterPlaneModels(const std::vector<int>& ids) {
  // Id 1003 gives the template "Player/1003", whose body shows the picture "Player/plane_1003".
  // The id is captured by value, as the builder runs long after the loop. Duplicate ids are
  // skipped, so the lists may overlap.
  for (int id : ids) {
    const std::string path = "Player/" + std::to_string(id);
    if (engine::Templates::Contains(path)) continue;
    engine::Templates::Register(path, [id](engine::GameObject& root) { BuildPlaneModel(root, id); });
  }
}

// Only the pairs listed are switched off. Player bullets against enemies, enemy bullets against
// the player, and the player against enemies and pickups are left untouched here, since hits and
// collecting need them.
void PlayScene::ApplyLayerMatrix() {
  using namespace layers;
  engine::Physics2D::IgnoreLayerCollision(kPlayerBullet, kPlayerBullet);
  engine::Physics2D::IgnoreLayerCollision(kEnemyBullet, kEnemyBullet);
  engine::Physics2D::IgnoreLayerCollision(kPlayerBullet, kEnemyBullet);
  engine::Physics2D::IgnoreLayerCollision(kPlayerBullet, kPlayer);
  engine::Physics2D::IgnoreLayerCollision(kEnemyBullet, kEnemy);
  engine::Physics2D::IgnoreLayerCollision(kPlayerBullet, kPickup);
  engine::Physics2D::IgnoreLayerCollision(kEnemyBullet, kPickup);
}

void PlayScene::Build() {
  ApplyLayerMatrix();
  OpponentTemplates::BuildPlay();
  // Every plane row has its model, the rows of a downloaded table too.
  if (const GameConfigLoader* tables = UI::Services::GameConfigLoader()) {
    // Without loaded tables this part is skipped and the ids registered at start-up have to do.
    std::vector<int> ids;
    for (const auto& [id, rows] : tables->AllPlaneData) ids.push_back(id);
    RegisterPlaneModels(ids);
    std::vector<int> armourIds;
    for (const auto& [id, rows] : tables->AllArmorData) armourIds.push_back(id);
    RegisterPickupTemplates(armourIds);
  }

  engine::GameObject* cameraObject = engine::GameObject::Find("Main Camera");
  engine::Camera* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
  if (camera) {
    camera->SetOrthographic(true);
    // The size is half the height of the view, so 10 world units are visible from bottom to top.
    camera->SetOrthographicSize(5.0f);
    cameraObject->transform()->SetPosition(kPlayCameraRest);
  }
  engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();

  // The singletons.
  GameManager* game = AddSingleton<GameManager>("GameManager");
  AddSingleton<EnemySpawn>("EnemySpawn");
  AddSingleton<BossSpawnController>("BossSpawnController");
  AddSingleton<MapBGReassign>("MapBG");
  AddSingleton<DropManager>("DropManager");
  AddSingleton<PlayerBuffManager>("PlayerBuffManager");
  AddSingleton<ShellController>("ShellController");
  AddSingleton<MagnetController>("MagnetController");
  AddSingleton<DriverSkillManager>("DriverSkillManager");
  {
    // The controller with its music, hit and pickup channels, set before it comes to life.
    engine::GameObject* soundObject = engine::GameObject::Create("GamingSoundController");
    soundObject->SetActive(false);
    auto* sound = soundObject->AddComponent<GamingSoundController>();
    // The channels are children of the inactive object, so they too come to life only when it is
    // switched on below.
    auto channel = [soundObject](const char* name) {
      return engine::GameObject::Create(name, soundObject->transform())->AddComponent<engine::AudioSource>();
    };
    engine::AudioSource* music = channel("BGM");
    music->SetLoop(true);
    sound->BGMSource = music;
    sound->BulletSource = channel("Bullet");
    sound->ItemSource = channel("Item");
    soundObject->SetActive(true);
  }
  AddSingleton<TevraUtility::HitEffectPool>("HitEffectPool");
  // The ring under the plane and the mask over the board, made inactive so their scene
  // references are set before they come to life.
  engine::GameObject* circleObject = engine::GameObject::Create("PlayerWaitCircle");
  circleObject->SetActive(false);
  engine::GameObject* ring = engine::GameObject::Create("Circle", circleObject->transform());
  auto* ringPicture = AddPicture(*ring, "Effect/wait_circle", 5);
  // Starts fully transparent; the ring is there from the beginning but unseen until its colour is
  // changed.
  ringPicture->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
  circleObject->AddComponent<PlayerWaitCircle>()->waitCircle = ringPicture;
  circleObject->transform()->SetPosition({0.0f, -3.1f, 0.0f});
  circleObject->SetActive(true);

  engine::GameObject* maskObject = engine::GameObject::Create("PauseMask");
  auto* cover = maskObject->AddComponent<engine::SpriteRenderer>();
  cover->SetSprite(MaskSprite());
  cover->SetSortingOrder(90);
  cover->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
  // Turns the 1 x 1 sprite into 40 x 40 world units, well beyond the 10 units of the view's
  // height, so the cover has room to spare at the edges.
  maskObject->transform()->SetLocalScale({40.0f, 40.0f, 1.0f});
  auto* pauseMask = maskObject->AddComponent<PauseMask>();
  pauseMask->mask = cover;
  // Kept in a variable because its label doesn't exist yet; BuildHud fills in the references once
  // the canvas is there.
  PlayerHpController* hp = AddSingleton<PlayerHpController>("PlayerHpController");
  AddSingleton<TevraUtility::BulletPool>("BulletPool");
  engine::GameObject* bindings = engine::GameObject::Create("Bindings");
  bindings->AddComponent<PlayBindings>();
  bindings->AddComponent<UI::GuideTapAnswer>();

  // The plane: its model goes under "MainPlane", its guns on the plane.
  engine::GameObject* plane = engine::GameObject::Create("Player");
  plane->SetTag("Player");
  plane->SetLayer(layers::kPlayer);
  // The plane waits here until PlayBindings finds a game mode and calls StartFly.
  plane->transform()->SetPosition({0.0f, -7.0f, 0.0f});
  engine::GameObject* mainPlane = engine::GameObject::Create("MainPlane", plane->transform());
  engine::GameObject* lifePoint = engine::GameObject::Create("LifePoint", plane->transform());
  AddPicture(*lifePoint, "Effect/life_point", 40)->transform()->SetLocalScale({0.25f, 0.25f, 1.0f});
  lifePoint->SetActive(false);
  auto* weapons = plane->AddComponent<WeaponController>();
  auto* collider = plane->AddComponent<engine::CircleCollider2D>();
  collider->SetRadius(0.25f);
  // As a trigger on a kinematic body, the plane reports overlaps without being pushed by what it
  // touches or by gravity.
  collider->SetIsTrigger(true);
  plane->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
  Player* player = plane->AddComponent<Player>();
  player->mainPlane = mainPlane->transform();
  player->weaponController = weapons;
  player->lifePoint = lifePoint;

  // The HUD: a canvas through the play camera with the pause and skill buttons.
  engine::GameObject* hud = engine::GameObject::Create("HUD");
  engine::RectTransform::AddTo(hud);
  auto* canvas = hud->AddComponent<engine::ui::Canvas>();
  canvas->SetRenderMode(engine::ui::RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(camera);
  canvas->SetPlaneDistance(5.0f);
  auto* scaler = hud->AddComponent<engine::ui::CanvasScaler>();
  scaler->SetUiScaleMode(engine::ui::ScaleMode::ScaleWithScreenSize);
  // HUD sizes and offsets are given in these units: on a screen of 720 x 1280 one unit is one
  // pixel, and other sizes are scaled.
  scaler->SetReferenceResolution({720.0f, 1280.0f});
  hud->AddComponent<engine::ui::GraphicRaycaster>();
  UITopScore* top = hud->AddComponent<UITopScore>();
  BuildHud(*hud, *top, *hp);
  // The hint shown with the mask until the help has been seen; on tall screens the help
  // overlay stands just above the plane (PlayHelp).
  engine::GameObject* tip =
      MakeHudText(hud->transform(), "MaskTip", {0.5f, 0.5f}, {0.0f, 120.0f}, {600.0f, 60.0f}, 30,
                  engine::ui::TextAnchor::MiddleCenter, VelPlugin::Localization::LocalizedUtil::T("HUD_MaskTip"))
          ->gameObject();
  tip->AddComponent<PlayHelp>();
  tip->SetActive(false);
  pauseMask->tip = tip;

  engine::GameObject* pause = MakeButton(hud->transform(), "BtnPause", "UI/btn_pause", {1.0f, 1.0f}, {-60.0f, -60.0f},
                                         {80.0f, 80.0f});
  pause->GetComponent<engine::ui::Button>()->onClick().AddListener([] {
    // The singleton is looked up at each press instead of being captured here, so a press does
    // nothing when there is no manager.
    if (GameManager* game = GameManager::Ins()) game->OnPauseGameClick();
  });
  engine::GameObject* skill = MakeButton(hud->transform(), "BtnSkill", "UI/btn_skill", {1.0f, 0.0f}, {-80.0f, 120.0f},
                                         {110.0f, 110.0f});
  skill->GetComponent<engine::ui::Button>()->onClick().AddListener([] {
    if (SkillController* skills = SkillController::Ins()) skills->ClickUseSkill();
  });
  engine::GameObject* upWeapon = MakeButton(hud->transform(), "BtnUpWeapon", "UI/btn_up_weapon", {0.5f, 0.5f},
                                            {0.0f, -200.0f}, {220.0f, 90.0f});
  upWeapon->GetComponent<engine::ui::Button>()->onClick().AddListener([] {
    if (GameManager* game = GameManager::Ins()) game->ClickOnUpWeapon();
  });
  // Hidden from the start; the game manager receives the object below and so can show it.
  upWeapon->SetActive(false);

  auto* skills = hud->AddComponent<SkillController>();
  skills->skillBtn = skill;
  BuildSkillButton(*skill, *skills);
  game->upWeaponOnPause = upWeapon;
  // Comes last because it needs both the finished plane and the HUD.
  BuildBuffObjects(*plane, hud->transform());
}

// Works in two phases. Until a game manager reports a valid mode, each frame only waits; the first
// valid one starts the flight and the ring once, and `flown_` keeps it from happening again. Later
// frames handle presses and releases.
void PlayBindings::Update() {
  const GameManager* game = GameManager::Ins();
  if (!flown_) {
    if (!game || !IsGameMode(static_cast<int>(game->gameMode()))) return;
    flown_ = true;
    if (Player* player = Player::Ins()) player->StartFly();
    if (PlayerWaitCircle* circle = PlayerWaitCircle::Ins()) circle->ShowWaitCircleByBegin();
    // The frame that starts the flight ignores input, so a press made in it doesn't lift the mask.
    return;
  }
  // A press that begins on the interface (the pause or skill button) neither lifts nor lays
  // the mask: its dialog owns the time scale.
  if (engine::Input::GetMouseButtonDown(0)) {
    const Player* player = Player::Ins();
    // Remembered until the release, since the finger may have moved by then: where the press began
    // decides. Without a player the press counts as off the interface.
    pressOffUi_ = !(player && player->IfTouchUI());
    if (pressOffUi_) {
      if (PauseMask* mask = PauseMask::Ins()) mask->HideMask();
      if (PlayerWaitCircle* circle = PlayerWaitCircle::Ins()) circle->HideWaitCircle();
    }
  }
  if (engine::Input::GetMouseButtonUp(0)) {
    // Read and cleared before the state check, so an old press can't lay the mask at a later
    // release. The press is handled first in the same call, so a tap that goes down and up within
    // one frame still lifts and then lays the mask.
    const bool offUi = pressOffUi_;
    pressOffUi_ = false;
    // Outside the state Play a release leaves the mask and the ring as they are.
    if (offUi && game && game->gameState == GameState::Play) {
      if (PauseMask* mask = PauseMask::Ins()) mask->ShowMask();
      if (PlayerWaitCircle* circle = PlayerWaitCircle::Ins()) circle->ShowWaitCircleByPause();
    }
  }
}

void FallingMotion::Update() {
  // Moves in world space, so a rotated group still falls straight down. Scaling by the frame time
  // keeps the speed independent of the frame rate: at a speed of 2, a frame of 0.02 s moves it
  // 0.04 units.
  transform()->Translate(engine::Vector3{0.0f, -speed * engine::Time::deltaTime(), 0.0f}, engine::Space::World);
  // The check uses the root's own height, so coins placed above the root are destroyed with it
  // even if they are still higher up.
  if (transform()->position().y < bottom) engine::Destroy(gameObject());
}

namespace {
// Runs `convert` with the main camera moved to its place at rest for the call.
template <typename F>
engine::Vector3 AtRest(F&& convert, engine::Vector3 fallback) {
  engine::Camera* camera = engine::Camera::main();
  // With no main camera there is nothing to convert with; both callers pass their input as the
  // fallback and so get it back unchanged.
  if (!camera) return fallback;
  engine::Transform* t = camera->transform();
  const engine::Vector3 shaken = t->position();
  // At rest already, so the transform isn't touched.
  if (shaken == kPlayCameraRest) return convert(*camera);
  t->SetPosition(kPlayCameraRest);
  const engine::Vector3 out = convert(*camera);
  // Put back before returning, so the move lasts only for the conversion and the camera keeps its
  // current place for the rest of the frame.
  t->SetPosition(shaken);
  return out;
}
}  // namespace

// The same screen point gives the same world point wherever the camera has been moved to, so a
// steady finger doesn't make its target jitter.
engine::Vector3 ScreenToBattleWorld(engine::Vector3 screen) {
  return AtRest([&](const engine::Camera& c) { return c.ScreenToWorldPoint(screen); }, screen);
}

// The reverse conversion, under the same rule, for placing things on the screen by their world
// position.
engine::Vector3 BattleWorldToScreen(engine::Vector3 world) {
  return AtRest([&](const engine::Camera& c) { return c.WorldToScreenPoint(world); }, world);
}

namespace {
// The live shakes of a camera, each an offset of its own around the camera's rest: the camera
// is drawn moved by their sum and stands at rest again once the last has ended.
class CameraShakes final : public engine::Behaviour {
 public:
  // Ids count up from 0 and are not reused by this component, so a late callback of an ended shake
  // can't reach the slot of a newer one. The tween is kept so that LateUpdate can tell whether it
  // is still running.
  int Begin(engine::Tween tween) {
    slots_.push_back({next_, {}, std::move(tween)});
    return next_++;
  }
  // An id without a slot changes no offset; the unchanged sum is simply applied again.
  void Set(int id, engine::Vector3 offset) {
    for (Slot& slot : slots_)
      if (slot.id == id) slot.offset = offset;
    Apply();
  }
  // May come after LateUpdate has already removed the slot; then nothing is erased and the sum
  // stays the same.
  void End(int id) {
    std::erase_if(slots_, [id](const Slot& slot) { return slot.id == id; });
    Apply();
  }

 protected:
  // A shake dropped without its callbacks (all tweens cleared) gives its place back here.
  void LateUpdate() override {
    // Without this, the last offset of such a shake would stay in the sum and leave the picture
    // shifted. The sum is applied again only if a slot was removed.
    if (std::erase_if(slots_, [](const Slot& slot) { return !slot.tween.IsActive(); }) > 0) Apply();
  }

 private:
  struct Slot {
    int id;
    engine::Vector3 offset;
    engine::Tween tween;
  };
  // Adds up the offsets afresh each time, so no rounding error builds up over many shakes. Offsets
  // of {0.1, 0, 0} and {-0.05, 0.02, 0} draw the camera at {0.05, 0.02, 0}; with no slots left the
  // sum is zero.
  void Apply() {
    engine::Vector3 sum;
    for (const Slot& slot : slots_) sum = sum + slot.offset;
    if (engine::Camera* camera = GetComponent<engine::Camera>()) camera->SetDrawOffset(sum);
  }
  std::vector<Slot> slots_;
  int next_ = 0;
};
}  // namespace

engine::Tween PlayCamera::Shake(float seconds, float strength, int vibrato) {
  engine::Camera* camera = engine::Camera::main();
  // With shakes switched off or no main camera the caller gets an empty tween and nothing is added
  // to the scene.
  if (!shakes || !camera) return {};
  // One component per camera serves all its shakes; it is added at the first shake and found again
  // by later ones.
  CameraShakes* live = camera->GetComponent<CameraShakes>();
  if (!live) live = camera->gameObject()->AddComponent<CameraShakes>();
  // The tween's callbacks may run after the camera is gone, so they hold a Ref and check it before
  // each use.
  const engine::Ref<CameraShakes> ref(live);
  // The callbacks need the slot's id, but Begin can give one only once the tween exists. They
  // share this value, which is filled in afterwards; until then it is -1, which matches no slot
  // because ids start at 0.
  auto id = std::make_shared<int>(-1);
  // Around zero: the offset of this shake alone, drawn on top of the others.
  engine::Tween tween = engine::Tweens::Shake<engine::Vector3>(
      [] { return engine::Vector3{}; },
      [ref, id](const engine::Vector3& offset) {
        if (CameraShakes* s = ref.Get()) s->Set(*id, offset);
      },
      seconds, engine::Vector3{strength, strength, 0.0f}, vibrato, 90.0f, false, true);
  tween.SetTarget(camera->transform());
  // The slot is released on kill and not on completion, so a shake that is cut short also gives up
  // its offset.
  tween.OnKill([ref, id] {
    if (CameraShakes* s = ref.Get()) s->End(*id);
  });
  *id = live->Begin(tween);
  // The caller gets a handle to the same tween that the slot watches, so killing it ends this
  // shake and leaves the others running.
  return tween;
}

}  // namespace Game
