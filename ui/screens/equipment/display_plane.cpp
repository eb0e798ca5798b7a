/*
 * Stores the module id shown for each kind in _ids and derives the rest from it: the SetX methods
 * write the id first, then rebuild the model or re-arm the guns, and the record lookups read the
 * id back at each use. Three kinds of delayed work run on top: the rise tween, the level routine
 * and the bar and number animations. Each is stopped before it is started again, so quick
 * switching leaves one of each. OnlySetDetail turns a record into plain numbers, and SetDetail and
 * FillBar draw them. Unlock, Upgrade and Advance change the record only; the caller refreshes the
 * panel afterwards.
 */
#include "ui/screens/equipment/display_plane.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/animation/animator.hpp"
#include "engine/tween/shortcuts.hpp"
#include "framework/localization/localized_util.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/plane_controller.hpp"
#include "game/data/services.hpp"
#include "game/data/utils.hpp"
#include "ui/screens/equipment/plane_sprite.hpp"
#include "ui/screens/guide/guide_control.hpp"
#include "ui/screens/guide/guide_service.hpp"

namespace UI {

using VelPlugin::Localization::LocalizedUtil;

namespace {

constexpr float kRiseTime = 0.5f;
// In the holder's local units: a holder resting at y 0 starts its rise at -300.
constexpr float kRiseDepth = 300.0f;
constexpr float kBarTime = 0.3f;
constexpr float kCountTime = 0.5f;
// Turns world-sized sprites into canvas-sized ones. Build's holders keep scale 1 and each model
// takes this scale itself, while the flat image, the wing places and the effect carry it on their
// own nodes. With the preview's 1.6 on top, one model unit covers 72 * 1.6 = 115.2 units of the
// page.
constexpr engine::Vector3 kModelScale{72.0f, 72.0f, 1.0f};

// Index into the six entries of _ids. A value outside 0 to 5 falls back to slot 0 instead of
// reading past the array, so slot 0 stands for "no kind" and DisplayId answers 0 for it.
std::size_t Slot(ModuleType type) {
  const int value = static_cast<int>(type);
  return value >= 0 && value < 6 ? static_cast<std::size_t>(value) : 0;
}

// Does nothing when the reference is empty or its object is gone, so a panel lacking one of the
// template fields still works.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (engine::GameObject* live = go.Get()) live->SetActive(on);
}

// May answer null, both without a PlaneSprite instance and when that has no sprite for the id; the
// skill image is switched off in that case.
std::shared_ptr<engine::Sprite> SpriteOf(int id) {
  const PlaneSprite* sprites = PlaneSprite::Ins();
  return sprites ? sprites->GetSpriteById(id) : nullptr;
}

// Compares the shown record's row id with the loadout's id in use. False also when the loadout,
// the record or its row is missing, so an unknown piece never counts as in use.
template <class T>
bool Using(const BaseInfo<T>* info, ModuleType type) {
  const PlaneController* planes = PlaneController::Ins();
  return planes && info && info->Data && info->Data->Id == planes->UsingId(type);
}

int UsingId(ModuleType type) {
  const PlaneController* planes = PlaneController::Ins();
  return planes ? planes->UsingId(type) : 0;
}

// value / max as a fill; empty when there is no positive maximum.
float Fraction(int value, int max) {
  // The clamp keeps a value above the strongest row at a full bar: 300 of 1200 gives 0.25, 1500 of
  // 1200 gives 1. The test comes first to avoid a division by zero.
  if (max <= 0) return 0.0f;
  return std::clamp(static_cast<float>(value) / static_cast<float>(max), 0.0f, 1.0f);
}

}  // namespace

// ---- The shown records ----

BaseInfo<PlaneData>* DisplayPlane::PlaneInfo() const {
  // None as well while there is no PlaneController. The pointer belongs to the loadout and is
  // fetched again at each use, so callers test it and do not store it.
  PlaneController* planes = PlaneController::Ins();
  return planes ? planes->PlaneInfos.Find(_ids[Slot(ModuleType::Player)]) : nullptr;
}
BaseInfo<ArmorData>* DisplayPlane::ArmorInfo() const {
  PlaneController* planes = PlaneController::Ins();
  return planes ? planes->ArmorInfos.Find(_ids[Slot(ModuleType::Armor)]) : nullptr;
}
BaseInfo<SecondWeaponData>* DisplayPlane::SecondWeaponInfo() const {
  PlaneController* planes = PlaneController::Ins();
  return planes ? planes->SecondWeaponInfos.Find(_ids[Slot(ModuleType::SecondWeapon)]) : nullptr;
}
BaseInfo<WingmanData>* DisplayPlane::WingmanInfo() const {
  PlaneController* planes = PlaneController::Ins();
  return planes ? planes->WingmanInfos.Find(_ids[Slot(ModuleType::Wingman)]) : nullptr;
}

bool DisplayPlane::PlaneUsing() const { return Using(PlaneInfo(), ModuleType::Player); }
bool DisplayPlane::ArmorUsing() const { return Using(ArmorInfo(), ModuleType::Armor); }
bool DisplayPlane::SecondWeaponUsing() const { return Using(SecondWeaponInfo(), ModuleType::SecondWeapon); }
bool DisplayPlane::WingmanUsing() const { return Using(WingmanInfo(), ModuleType::Wingman); }

// Slot 0 is answered without reading the array, because it is where every unknown kind ends up.
int DisplayPlane::DisplayId(ModuleType type) const { return Slot(type) ? _ids[Slot(type)] : 0; }

// ---- Showing ----

void DisplayPlane::SetAll() {
  // The plane comes last and is the one with details, so the panel ends on the plane tab and no
  // bar is animated for the other three. The second weapon and the wingmen each restart the level
  // cycle, and the end of the plane's rise restarts it once more, this time with the main weapon
  // firing.
  SetArmor(false);
  SetSecondWeapon(false);
  SetWingman(false);
  SetPlane(true);
}

// These overloads take the id from the loadout, or 0 when there is none, and pass it to the
// overload that does the work. An id without a record is allowed: the guns are then set up without
// a row and the panel only logs.
void DisplayPlane::SetPlane(bool setDetail) { SetPlane(UsingId(ModuleType::Player), setDetail); }
void DisplayPlane::SetArmor(bool setDetail) { SetArmor(UsingId(ModuleType::Armor), setDetail); }
void DisplayPlane::SetSecondWeapon(bool setDetail) { SetSecondWeapon(UsingId(ModuleType::SecondWeapon), setDetail); }
void DisplayPlane::SetWingman(bool setDetail) { SetWingman(UsingId(ModuleType::Wingman), setDetail); }

// A holder carries at most one model, so removing the first child is enough. The removal has to be
// immediate: MakeModel adds the new model in the same call, and OnRiseEnd takes child 0 for the
// current one.
void DisplayPlane::ClearHolder(engine::Transform* holder) {
  if (holder && holder->childCount() > 0) engine::DestroyImmediate(holder->GetChild(0)->gameObject());
}

engine::GameObject* DisplayPlane::MakeModel(engine::Transform* holder, ModuleType type, int id) {
  if (!holder) return nullptr;
  const auto prefab = _Scripts::Utils::GetPrefab(type, id);
  if (!prefab) {
    // Kind and id packed into one number, so that the warning comes once per piece and component:
    // kind 2 with id 15 gives 2000015. Keys stay distinct as long as ids are below 1000000.
    const int key = static_cast<int>(type) * 1000000 + id;
    if (std::find(reported_.begin(), reported_.end(), key) == reported_.end()) {
      reported_.push_back(key);
      engine::Log::Warning("DisplayPlane: no model template for " + ModuleTypeName(type) + " " + std::to_string(id));
    }
    return nullptr;
  }
  engine::GameObject* model = prefab->Instantiate(holder);
  if (!model) return nullptr;
  // The template may carry its own offset and scale; both are overwritten so that every piece sits
  // at the holder's centre in the same size.
  model->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
  model->transform()->SetLocalScale(kModelScale);
  return model;
}

// The id must be stored before anything else, because PlaneInfo, which OnRiseEnd and the stat
// panel use, looks the record up by it.
void DisplayPlane::SetPlane(int id, bool setDetail) {
  _ids[Slot(ModuleType::Player)] = id;
  if (engine::SpriteRenderer* flat = huiPlane.Get()) flat->SetSprite(SpriteOf(id));

  // The main weapon is silent during the rise; OnRiseEnd arms it again with the new plane's row.
  if (Game::MainWeaponController* main = mainWeaponController.Get()) main->StopShoot();
  engine::Transform* holder = plane.Get();
  ClearHolder(holder);
  MakeModel(holder, ModuleType::Player, id);

  // A rise cut short puts the holder back first, so the new rise starts from its place.
  _planeTw.Kill();
  if (holder) {
    // Read only after the Kill above. With a rest at 0, a holder caught at -150 would otherwise
    // become the new rest and the next rise would start from -450, so the plane would sink with
    // each quick switch.
    planeRest_ = holder->position();
    const float restY = holder->localPosition().y;
    engine::Ref<engine::Transform> ref(holder);
    const engine::Vector3 rest = planeRest_;
    engine::Ref<DisplayPlane> self(this);
    // The tween moves the local y, while the kill callback restores the whole world position saved
    // above. That callback holds the position by value and the holder by reference, so it does not
    // need this component to be alive; the completion callback checks for it first.
    _planeTw = engine::tweens::LocalMoveY(holder, restY, kRiseTime)
                   .From(restY - kRiseDepth)
                   .SetTarget(holder->gameObject())
                   .OnKill([ref, rest] {
                     if (engine::Transform* t = ref.Get()) t->SetPosition(rest);
                   })
                   .OnComplete([self] {
                     if (DisplayPlane* live = self.Get()) live->OnRiseEnd();
                   });
  } else {
    // Without a holder there is nothing to raise, so the weapon and the level cycle start at once.
    OnRiseEnd();
  }

  // The panel does not wait for the rise: bars and numbers start moving while the plane is still
  // coming up.
  if (setDetail) OnlySetDetail(ModuleType::Player, true);
}

// Arms the main weapon for the plane now in the holder. The animator is looked up in the model
// that MakeModel left as child 0, inactive children included; with no model the weapon gets none,
// which also drops the one of the plane before.
void DisplayPlane::OnRiseEnd() {
  Game::MainWeaponController* main = mainWeaponController.Get();
  if (main) {
    engine::Transform* holder = plane.Get();
    engine::GameObject* model = holder && holder->childCount() > 0 ? holder->GetChild(0)->gameObject() : nullptr;
    main->SetPlaneAnim(model ? model->GetComponentInChildren<engine::Animator>(true) : nullptr);
    const BaseInfo<PlaneData>* info = PlaneInfo();
    main->InitWeapon(info ? info->Data : nullptr, 1, true);
  }
  // The same step of -10 that GraduallyIncrease uses after level 5 to return to level 1, so the
  // guns and the restarted count begin together.
  if (Game::WeaponController* weapons = weaponController.Get()) weapons->ChangeWeaponLevel(-10);
  StartGradually();
}

void DisplayPlane::SetArmor(int id, bool setDetail) {
  _ids[Slot(ModuleType::Armor)] = id;
  engine::Transform* holder = armor.Get();
  ClearHolder(holder);
  MakeModel(holder, ModuleType::Armor, id);
  if (setDetail) OnlySetDetail(ModuleType::Armor, true);
}

// SecondWeaponInfo depends on the id stored in the first line. There is no model to make here, as
// the controller is given the row at level 1; SetWingman works the same way.
void DisplayPlane::SetSecondWeapon(int id, bool setDetail) {
  _ids[Slot(ModuleType::SecondWeapon)] = id;
  if (Game::SecondWeaponController* second = secondWeaponController.Get()) {
    const BaseInfo<SecondWeaponData>* info = SecondWeaponInfo();
    second->InitWeapon(info ? info->Data : nullptr, 1, true);
  }
  StartGradually();
  if (setDetail) OnlySetDetail(ModuleType::SecondWeapon, true);
}

void DisplayPlane::SetWingman(int id, bool setDetail) {
  _ids[Slot(ModuleType::Wingman)] = id;
  if (Game::WingController* wings = wingController.Get()) {
    const BaseInfo<WingmanData>* info = WingmanInfo();
    wings->InitWing(info ? info->Data : nullptr, 1, true);
  }
  StartGradually();
  if (setDetail) OnlySetDetail(ModuleType::Wingman, true);
}

// ---- Demo fire ----

void DisplayPlane::StartGradually() {
  // Stopped by name before the new start, since two cycles at once would both raise the level and
  // both advance _changeNum. On an inactive object the count is reset but nothing starts, so the
  // cycle needs another call once the page is active.
  StopRoutine("GraduallyIncrease");
  _changeNum = 0;
  if (!gameObject()->activeInHierarchy()) return;
  StartRoutine("GraduallyIncrease", GraduallyIncrease());
}

// Runs until it is stopped. Each pass publishes the level, waits, then moves the guns to the next
// one: count 0 shows level 1 for 1 s and adds 1, count 4 shows level 5 for 3 s and then drops by
// 10, and count 5 is level 1 again. One full cycle takes 4 * 1 + 3 = 7 s.
engine::Routine DisplayPlane::GraduallyIncrease() {
  for (;;) {
    const int s = _changeNum % 5;
    displayed_ = s + 1;
    co_await engine::Wait::Seconds(s == 4 ? 3.0f : 1.0f);
    if (Game::WeaponController* weapons = weaponController.Get()) weapons->ChangeWeaponLevel(displayed_ < 5 ? 1 : -10);
    ++_changeNum;
  }
}

// ---- The stat panel ----

void DisplayPlane::OnlySetDetail(ModuleType type, bool killChange) {
  // A -1 for harm or life means the kind has no such value, and SetDetail hides that row: armour
  // has no harm, second weapons and wingmen have no life. A plane passes no row as nowData because
  // its skill panel takes the place of the detail text. A missing record leaves the switch by
  // break and reaches the warning, while an unknown kind returns silently.
  switch (type) {
    case ModuleType::Player: {
      const BaseInfo<PlaneData>* info = PlaneInfo();
      if (!info || !info->Data) break;
      const PlaneData& row = *info->Data;
      const PlaneData* max = GameConfigLoader::MaxPlaneData.get();
      SetDetail(row.GetCombat(type), row.ShowHarm(type), row.FBlood(), true, killChange, max, max ? max->FBlood() : 0,
                type, nullptr);
      return;
    }
    case ModuleType::Armor: {
      const BaseInfo<ArmorData>* info = ArmorInfo();
      if (!info || !info->Data) break;
      const ArmorData& row = *info->Data;
      const ArmorData* max = GameConfigLoader::MaxArmorData.get();
      SetDetail(row.GetCombat(type), -1, row.FLife(), false, killChange, max, max ? max->FLife() : 0, type, &row);
      return;
    }
    case ModuleType::SecondWeapon: {
      const BaseInfo<SecondWeaponData>* info = SecondWeaponInfo();
      if (!info || !info->Data) break;
      const SecondWeaponData& row = *info->Data;
      SetDetail(row.GetCombat(type), row.ShowHarm(type), -1, false, killChange,
                GameConfigLoader::MaxSecondWeaponData.get(), 0, type, &row);
      return;
    }
    case ModuleType::Wingman: {
      const BaseInfo<WingmanData>* info = WingmanInfo();
      if (!info || !info->Data) break;
      const WingmanData& row = *info->Data;
      SetDetail(row.GetCombat(type), row.ShowHarm(type), -1, false, killChange, GameConfigLoader::MaxWingmanData.get(),
                0, type, &row);
      return;
    }
    default: return;
  }
  engine::Log::Warning("DisplayPlane: no record for " + ModuleTypeName(type) + " " + std::to_string(DisplayId(type)));
}

// Both parts replace their own earlier run, and either may be absent. The bar moves on from
// whatever fill it has now, whereas the number counts from the value passed in.
void DisplayPlane::FillBar(const char* routine, engine::ui::Image* bar, engine::ui::Text* number, int from, int value,
                           int max) {
  if (bar) {
    engine::Tweens::KillTarget(bar);
    engine::tweens::FillAmount(bar, Fraction(value, max), kBarTime).SetTarget(bar);
  }
  if (number) {
    // A count still running would keep writing its old numbers into the same text.
    StopRoutine(routine);
    if (gameObject()->activeInHierarchy()) {
      StartRoutine(routine, _Scripts::Utils::UpdateText(from, value, number, kCountTime));
    } else {
      // An inactive object runs no routine, so the final number is written directly.
      number->SetText(_Scripts::Utils::IntText(value));
    }
  }
}

void DisplayPlane::SetDetail(int combatV, int harmV, int lifeV, bool killShow, bool killChange, const BaseData* maxData,
                             int maxLife, ModuleType type, const BaseData* nowData) {
  Show(kill, killShow);
  Show(detailObj, !killShow);

  // The stored value is passed as the start of the count and replaced only afterwards: going from
  // 300 to 450 counts 300 up to 450. It holds the last target, not the number on screen, so a
  // count cut short continues from the target it was heading for.
  FillBar("CountCombat", combatPro.Get(), combatNum.Get(), _combatVal, combatV, maxData ? maxData->Combat : 0);
  _combatVal = combatV;

  // A hidden row keeps its stored value. After a plane with harm 200 and then an armour, the next
  // second weapon counts its harm from 200.
  Show(harm, harmV != -1);
  if (harmV != -1) {
    FillBar("CountHarm", harmPro.Get(), harmNum.Get(), _harmVal, harmV, maxData ? maxData->ShowHarm(type) : 0);
    _harmVal = harmV;
  }

  Show(life, lifeV != -1);
  if (lifeV != -1) {
    FillBar("CountLife", lifePro.Get(), lifeNum.Get(), _lifeVal, lifeV, maxLife);
    _lifeVal = lifeV;
  }

  if (!killChange)
    for (const engine::Ref<engine::ParticleSystem>& effect : proEffects)
      if (engine::ParticleSystem* live = effect.Get()) live->Play(true);

  // Splits the two lower panels. Every kind but the plane goes in here and rewrites its texts. A
  // plane gets here only after an upgrade or advance and leaves at the null nowData, so its skill
  // panel is neither rewritten nor popped again.
  if (!killShow || !killChange) {
    if (!nowData) return;
    int level = 0;
    // The level comes from the record, which progress changes; name and detail come from the table
    // row.
    switch (type) {
      case ModuleType::Armor: level = ArmorInfo() ? ArmorInfo()->NowLevel() : 0; break;
      case ModuleType::SecondWeapon: level = SecondWeaponInfo() ? SecondWeaponInfo()->NowLevel() : 0; break;
      case ModuleType::Wingman: level = WingmanInfo() ? WingmanInfo()->NowLevel() : 0; break;
      default: level = PlaneInfo() ? PlaneInfo()->NowLevel() : 0; break;
    }
    if (engine::ui::Text* text = detailLv.Get()) text->SetText("Lv." + std::to_string(level));
    if (engine::ui::Text* text = detailName.Get()) text->SetText(nowData->Name());
    if (engine::ui::Text* text = detail.Get()) text->SetText(nowData->Detail());
    return;
  }

  // The plane's ultimate skill.
  const BaseInfo<PlaneData>* info = PlaneInfo();
  if (info && info->Data) {
    // Reading the skill can throw for a plane that has none. It is caught here so that bad table
    // data costs one log line and the rest of the panel still appears.
    try {
      const int skill = info->Data->SkillId();
      if (engine::ui::Image* image = killImg.Get()) {
        std::shared_ptr<engine::Sprite> sprite = SpriteOf(skill);
        image->SetEnabled(sprite != nullptr);
        if (sprite) image->SetSprite(std::move(sprite));
      }
      if (engine::ui::Text* text = killName.Get()) text->SetText(info->Data->SkillName());
    } catch (const std::exception& error) {
      engine::Log::Error("DisplayPlane: plane " + std::to_string(info->Data->Id) + " has no ultimate skill: " +
                         error.what());
    }
  }
  if (engine::GameObject* panel = kill.Get()) {
    engine::Transform* t = panel->transform();
    // An earlier pop on the panel is ended before the scale is read, since the value read becomes
    // the target of the new one. The completion callback sets the scale to 1 in any case, so
    // repeated pops cannot leave the panel shrunken.
    engine::Tweens::KillTarget(panel, true);
    const engine::Vector3 scale = t->localScale();
    engine::Ref<engine::Transform> ref(t);
    engine::tweens::Scale(t, scale, kBarTime)
        .From(engine::Vector3{0.3f, 0.3f, 0.3f})
        .SetTarget(panel)
        .OnComplete([ref] {
          if (engine::Transform* live = ref.Get()) live->SetLocalScale({1.0f, 1.0f, 1.0f});
        });
  }
}

// ---- Progress operations ----

bool DisplayPlane::Unlock(ModuleType type) {
  // One generic lambda serves the four record types, which share no common type here. The
  // condition is tested again at the moment of the tap, so a caller may offer the button without
  // checking first.
  auto unlock = [](auto* info) {
    if (!info || !info->CheckUnlock()) return false;
    info->Unlock();
    return true;
  };
  switch (type) {
    case ModuleType::Player: return unlock(PlaneInfo());
    case ModuleType::Armor: return unlock(ArmorInfo());
    case ModuleType::SecondWeapon: return unlock(SecondWeaponInfo());
    case ModuleType::Wingman: return unlock(WingmanInfo());
    default: return false;
  }
}

OperateState DisplayPlane::Upgrade(ModuleType type) {
  // Answers with the state found before the upgrade, so CanDo means the upgrade was carried out
  // and any other state that nothing changed. A missing record is a Fail.
  auto upgrade = [](auto* info) {
    if (!info) return OperateState::Fail;
    const OperateState state = info->CheckUpgrade(false);
    if (state == OperateState::CanDo) info->UpgradeLevel();
    return state;
  };
  OperateState state = OperateState::None;
  switch (type) {
    case ModuleType::Player: state = upgrade(PlaneInfo()); break;
    // Armour and second weapons return directly because no tutorial step belongs to them; planes
    // and wingmen go on to EndTutorialStep.
    case ModuleType::Armor: return upgrade(ArmorInfo());
    case ModuleType::SecondWeapon: return upgrade(SecondWeaponInfo());
    case ModuleType::Wingman: state = upgrade(WingmanInfo()); break;
    default: return OperateState::None;
  }
  EndTutorialStep(type);
  return state;
}

void DisplayPlane::EndTutorialStep(ModuleType type) {
  // Upgrade calls this for planes and wingmen only, so everything that is not a plane can be taken
  // for a wingman.
  const GuideStep step = type == ModuleType::Player ? GuideStep::ClickUpgrade : GuideStep::WingmanUpgrade;
  if (!GuideService::IsStep(step)) return;
  GuideService* guide = Services::Guide();
  if (!guide) return;
  // The tap ends the step whatever the upgrade's answer was.
  GuideControl* control = guide->CurrentGuideControl();
  // The control on screen is hidden directly if it belongs to this step and is not already
  // leaving; otherwise the service is asked to end the step by its name.
  if (control && control->step == step && !control->exiting()) {
    control->HideGuide(0.2f);
  } else {
    guide->HideGuide(step, 0.2f);
  }
}

OperateState DisplayPlane::Advance(ModuleType type) {
  // Same pattern as Upgrade, with the check asked for an advance. No tutorial step hangs on it, so
  // every kind returns directly.
  auto advance = [](auto* info) {
    if (!info) return OperateState::Fail;
    const OperateState state = info->CheckUpgrade(true);
    if (state == OperateState::CanDo) info->Advance();
    return state;
  };
  switch (type) {
    case ModuleType::Player: return advance(PlaneInfo());
    case ModuleType::Armor: return advance(ArmorInfo());
    case ModuleType::SecondWeapon: return advance(SecondWeaponInfo());
    case ModuleType::Wingman: return advance(WingmanInfo());
    default: return OperateState::None;
  }
}

void DisplayPlane::ShowSkillDetail() {
  const BaseInfo<PlaneData>* info = PlaneInfo();
  if (!info || !info->Data) return;
  if (!ShowSkillDetailHook) {
    engine::Log::Info("DisplayPlane: the skill detail is not available yet");
    return;
  }
  ShowSkillDetailHook(info->Data);
}

void DisplayPlane::OnDestroy() {
  // The rise ends with the page; its holder goes back to its place.
  _planeTw.Kill();
}

// ---- The template part ----

DisplayPlane* DisplayPlane::Build(Kit& kit, engine::GameObject* parent, engine::Vector2 previewPos,
                                  engine::Vector2 panelPos) {
  engine::GameObject* root = kit.Stretch(parent, "DisplayPlane");
  root->SetActive(false);  // fields first, then everything wakes
  auto* display = root->AddComponent<DisplayPlane>();

  // The preview: the flat image, the model holders and the guns.
  engine::GameObject* preview = kit.Node(root, "Preview", {420, 420}, previewPos);
  // The models are drawn larger than in battle, so the piece reads at a glance.
  preview->transform()->SetLocalScale({1.6f, 1.6f, 1.0f});
  // A dark, mostly transparent picture of the plane in the models' scale. It stays in place while
  // the model rises, as only the "Plane" holder moves.
  engine::GameObject* flat = kit.Node(preview, "HuiPlane", {100, 100});
  flat->transform()->SetLocalScale(kModelScale);
  auto* flatRenderer = flat->AddComponent<engine::SpriteRenderer>();
  flatRenderer->SetColor({0.2f, 0.2f, 0.25f, 0.35f});
  flatRenderer->SetSortingOrder(5);
  display->huiPlane = flatRenderer;
  display->armor = kit.Node(preview, "Armor", {100, 100})->transform();
  display->plane = kit.Node(preview, "Plane", {100, 100})->transform();

  engine::GameObject* guns = kit.Node(preview, "Guns", {100, 100});
  auto* wings = guns->AddComponent<Game::WingController>();
  wings->justForDisPlay = true;
  for (int i = 0; i < 2; ++i) {
    // Index 0 is the left place at x -95, index 1 the right one at 95.
    engine::GameObject* place = kit.Node(guns, "WingPos" + std::to_string(i), {60, 60}, {i == 0 ? -95.0f : 95.0f, -40.0f});
    place->transform()->SetLocalScale(kModelScale);
    wings->displayPos.emplace_back(place->transform());
  }
  // The hub finds its three controllers on its object when it wakes.
  display->mainWeaponController = guns->AddComponent<Game::MainWeaponController>();
  display->secondWeaponController = guns->AddComponent<Game::SecondWeaponController>();
  display->wingController = wings;
  // Added after the three controllers it looks for. The root is still inactive, so none of the
  // four has woken yet.
  display->weaponController = guns->AddComponent<Game::WeaponController>();

  // The effect of an upgrade or advance.
  engine::GameObject* effect = kit.Node(preview, "ProEffect", {100, 100});
  effect->transform()->SetLocalScale(kModelScale);
  auto* particles = effect->AddComponent<engine::ParticleSystem>();
  {
    // One burst of 30 particles per Play and no steady stream. It neither loops nor starts by
    // itself; SetDetail plays it when killChange is false.
    auto& s = particles->settings();
    s.loop = false;
    s.playOnAwake = false;
    s.duration = 0.6f;
    s.startLifetime = 0.6f;
    s.startSpeed = 3.0f;
    s.startSpeedRandom = 1.0f;
    s.startSize = 0.15f;
    s.rateOverTime = 0.0f;
    s.bursts.push_back({0.0f, 30});
    s.spreadAngle = 180.0f;
    s.startColor = {1.0f, 0.85f, 0.3f, 1.0f};
  }
  particles->SetSortingOrder(20);
  display->proEffects.emplace_back(particles);

  // The stat panel.
  engine::ui::Image* panelImage = kit.Panel(root, "StatPanel", {660, 250}, panelPos, "UI/Panel/DisplayPlane_StatPanel");
  engine::GameObject* panel = panelImage->gameObject();
  // Builds one stat row, hands bar and number back through the references and returns the row's
  // object, so harm and life can be hidden as a whole. The result for combat is dropped because
  // that row is always shown. The bar starts at fill 0 and the number at "0", matching the stored
  // values' start.
  auto row = [&](const char* name, const char* key, float y, engine::Ref<engine::ui::Image>& bar,
                 engine::Ref<engine::ui::Text>& number) {
    engine::GameObject* go = kit.Node(panel, name, {620, 44}, {0, y});
    kit.Value(go, "Title", {120, 40}, {-250, 0}, 26, engine::ui::TextAnchor::MiddleLeft)->SetText(LocalizedUtil::T(key));
    kit.Icon(go, "BarBG", "UI/Panel/DisplayPlane_BarBG", {330, 22}, {-10, 0})->SetColor({0.15f, 0.18f, 0.25f, 1.0f});
    engine::ui::Image* fill = kit.Icon(go, "Bar", "UI/Panel/DisplayPlane_Bar", {330, 22}, {-10, 0});
    fill->SetType(engine::ui::ImageType::Filled);
    fill->SetFillMethod(engine::ui::FillMethod::Horizontal);
    fill->SetFillAmount(0.0f);
    bar = fill;
    number = kit.Value(go, "Num", {120, 40}, {240, 0}, 26, engine::ui::TextAnchor::MiddleRight);
    number->SetText("0");
    return go;
  };
  row("Combat", "DisplayPlane_Combat", 95, display->combatPro, display->combatNum);
  display->harm = row("Harm", "DisplayPlane_Harm", 50, display->harmPro, display->harmNum);
  display->life = row("Life", "DisplayPlane_Life", 5, display->lifePro, display->lifeNum);
  if (engine::ui::Image* bar = display->combatPro.Get()) bar->SetColor({1.0f, 0.8f, 0.25f, 1.0f});
  if (engine::ui::Image* bar = display->harmPro.Get()) bar->SetColor({0.95f, 0.35f, 0.3f, 1.0f});
  if (engine::ui::Image* bar = display->lifePro.Get()) bar->SetColor({0.35f, 0.85f, 0.45f, 1.0f});

  // The plane's ultimate skill: a button that opens its detail.
  engine::ui::Button* skill = kit.Button(panel, "Kill", {600, 90}, {0, -70}, false);
  display->kill = skill->gameObject();
  display->killImg = kit.Icon(skill->gameObject(), "KillImg", "UI/Icon/DisplayPlane_Skill", {72, 72}, {-250, 0});
  kit.Value(skill->gameObject(), "KillTitle", {200, 34}, {-90, 18}, 22, engine::ui::TextAnchor::MiddleLeft)
      ->SetText(LocalizedUtil::T("DisplayPlane_Skill"));
  display->killName =
      kit.Value(skill->gameObject(), "KillName", {380, 40}, {0, -18}, 28, engine::ui::TextAnchor::MiddleLeft);
  // The listener keeps a checked reference instead of the raw pointer, so a click after the
  // component is gone does nothing.
  engine::Ref<DisplayPlane> self(display);
  skill->onClick().AddListener([self] {
    if (DisplayPlane* live = self.Get()) live->ShowSkillDetail();
  });

  // The detail of an armour, second weapon or wingman.
  engine::GameObject* detailObj = kit.Node(panel, "DetailObj", {600, 100}, {0, -70});
  display->detailObj = detailObj;
  display->detailLv = kit.Value(detailObj, "DetailLv", {120, 36}, {-240, 28}, 26, engine::ui::TextAnchor::MiddleLeft);
  display->detailName =
      kit.Value(detailObj, "DetailName", {360, 36}, {60, 28}, 26, engine::ui::TextAnchor::MiddleLeft);
  display->detail = kit.Value(detailObj, "Detail", {600, 56}, {0, -18}, 22, engine::ui::TextAnchor::MiddleLeft);
  detailObj->SetActive(false);

  root->SetActive(true);
  return display;
}

}  // namespace UI
