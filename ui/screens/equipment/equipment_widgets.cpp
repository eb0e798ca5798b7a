/*
 * Shows small pieces of hangar information: a combat change that animates and hides itself, an
 * item requirement, and an unlock condition. For each widget a static Build makes the child
 * objects and stores references to them, and a setter later fills them from the data passed in.
 * The setters check their references before use, so a part that was not built or is gone is passed
 * over. Held amounts are read from GameData at the moment of the call, so a widget must be set
 * again after the profile changes. Pictures come from the item or the PlaneSprite catalogue, and
 * an image without one is switched off.
 */
#include "ui/screens/equipment/equipment_widgets.hpp"

#include <cstdlib>

#include "engine/text/format.hpp"
#include "engine/tween/shortcuts.hpp"
#include "framework/localization/localized_util.hpp"
#include "game/data/game_data.hpp"
#include "game/data/screen_seams.hpp"
#include "ui/screens/equipment/plane_sprite.hpp"

namespace UI {

using VelPlugin::Localization::LocalizedUtil;

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (engine::GameObject* live = go.Get()) live->SetActive(on);
}

// Gives null both when no catalogue is alive and when it has no sprite for the id; SetPicture
// turns either into a hidden image.
std::shared_ptr<engine::Sprite> ModuleSprite(int id) {
  const PlaneSprite* sprites = PlaneSprite::Ins();
  return sprites ? sprites->GetSpriteById(id) : nullptr;
}

// Sets the picture, or hides the image when there is none to show.
void SetPicture(engine::ui::Image* image, std::shared_ptr<engine::Sprite> sprite, bool nativeSize) {
  if (!image) return;
  // Set in both directions, so an image hidden for one item comes back when the next item has a
  // picture.
  image->SetEnabled(sprite != nullptr);
  if (!sprite) return;
  image->SetSprite(std::move(sprite));
  // Comes after SetSprite because the native size is that of the sprite now assigned.
  if (nativeSize) image->SetNativeSize();
}

// The text's fitter, added once so that the text takes its preferred width.
engine::ui::ContentSizeFitter* FitterOf(engine::ui::Text* text) {
  if (!text) return nullptr;
  auto* fitter = text->GetComponent<engine::ui::ContentSizeFitter>();
  // A fitter already on the text is used with the fit mode it has; only a new one is set to the
  // preferred width.
  if (!fitter) {
    fitter = text->gameObject()->AddComponent<engine::ui::ContentSizeFitter>();
    fitter->SetHorizontalFit(engine::ui::FitMode::PreferredSize);
  }
  return fitter;
}

// Applies the fitted width at once instead of waiting for a later layout pass. Call it after
// SetText, or the width is that of the old text.
void Relayout(engine::ui::ContentSizeFitter* fitter) {
  if (!fitter) return;
  fitter->SetLayoutHorizontal();
}

}  // namespace

// ---- CombatArrow ----

void CombatArrow::Awake() {
  // The resting place and scale are taken here, before any animation has moved the object;
  // SetArrow measures its slide from them. The changeNum field must be set by now, or the gradient
  // is not found and the number keeps its bottom colour.
  _originPos = transform()->localPosition();
  _originScale = transform()->localScale();
  if (engine::ui::Text* text = changeNum.Get()) _gradientColor = text->GetComponent<engine::ui::VerticalGradient>();
  gameObject()->SetActive(false);
}

void CombatArrow::OnDestroy() { _sequence.Kill(); }

void CombatArrow::SetArrow(int num) {
  // Zero leaves before anything is touched, so an animation already running goes on with its own
  // number.
  if (num == 0) return;
  const bool up = num > 0;
  Show(greenArrow, up);
  Show(redArrow, !up);
  // Widened before abs because the lowest int has no positive counterpart in int; -250 shows as
  // "250".
  if (engine::ui::Text* text = changeNum.Get()) text->SetText(std::to_string(std::abs(static_cast<long long>(num))));
  if (engine::ui::VerticalGradient* gradient = _gradientColor.Get())
    gradient->SetBottomColor(up ? engine::Color::Green() : engine::Color::Red());

  // The earlier run ends before the new one is set up. Its kill callback puts the scale back, so a
  // call made during the shrinking does not start from a half-sized arrow; the position needs the
  // explicit reset below.
  _sequence.Kill();
  engine::Transform* t = transform();
  t->SetLocalPosition(_originPos);
  gameObject()->SetActive(true);
  // The callbacks hold a Ref and look the arrow up when they run, since it may have been destroyed
  // by then.
  engine::Ref<CombatArrow> self(this);
  const engine::Vector3 scale = _originScale;
  auto restore = [self, scale] {
    if (CombatArrow* live = self.Get()) live->transform()->SetLocalScale(scale);
  };
  engine::Sequence sequence = engine::Tweens::NewSequence();
  // Only y moves. With a resting y of 20 a gain starts at -60 and rises, a loss starts at 100 and
  // falls, and both settle at 20. OutBack overshoots a little before it settles.
  sequence.Append(engine::tweens::LocalMoveY(t, _originPos.y, 0.5f)
                      .From(_originPos.y + (up ? -80.0f : 80.0f))
                      .SetEase(engine::Ease::OutBack));
  sequence.AppendInterval(0.8f);
  sequence.Append(engine::tweens::Scale(t, 0.5f, 0.2f));
  // Hiding belongs to completion alone, after 0.5 + 0.8 + 0.2 = 1.5 s. A kill from a new SetArrow
  // only restores the scale, leaving the object's visibility to the new run.
  sequence.OnComplete([self] {
    if (CombatArrow* live = self.Get()) live->gameObject()->SetActive(false);
  });
  sequence.OnKill(restore);
  sequence.SetTarget(gameObject());
  _sequence = sequence;
}

CombatArrow* CombatArrow::Build(Kit& kit, engine::GameObject* parent, std::string name, engine::Vector2 pos) {
  engine::GameObject* go = kit.Node(parent, std::move(name), {160, 48}, pos);
  // Hidden while the fields are set, so that its first wake sees them.
  go->SetActive(false);
  engine::ui::Image* green = kit.Icon(go, "GreenArrow", "UI/Icon/Magazine_ArrowUp", {28, 36}, {-50, 0});
  green->SetColor({0.2f, 0.9f, 0.3f, 1.0f});
  engine::ui::Image* red = kit.Icon(go, "RedArrow", "UI/Icon/Magazine_ArrowDown", {28, 36}, {-50, 0});
  red->SetColor({0.95f, 0.2f, 0.2f, 1.0f});
  engine::ui::Text* number = kit.Value(go, "ChangeNum", {110, 44}, {20, 0}, 30, engine::ui::TextAnchor::MiddleLeft);
  // Only the top colour is fixed here; SetArrow picks the bottom one by the sign of the change.
  number->gameObject()->AddComponent<engine::ui::VerticalGradient>()->SetTopColor(engine::Color::White());
  auto* arrow = go->AddComponent<CombatArrow>();
  arrow->greenArrow = green->gameObject();
  arrow->redArrow = red->gameObject();
  arrow->changeNum = number;
  go->SetActive(true);  // wakes: stores its place and hides itself
  return arrow;
}

// ---- NeedItem ----

void NeedItem::SetItem(const Item& item, bool showNow) {
  engine::ui::Text* text = amount.Get();
  // The fitter is looked up on the first call and kept for later ones.
  if (text && !_amountContentSize) _amountContentSize = FitterOf(text);
  SetPicture(icon.Get(), item.Icon(), true);
  if (text) {
    if (showNow) {
      const GameData* profile = GameData::Ins();
      // Without a profile the held count is 0, so the row still shows, as " 0/10" for a need of
      // 10.
      const int have = profile ? profile->GetItemCount(item.Type) : 0;
      text->SetText(engine::text::Format(" {0}/{1}", have, item.Amount));
      // Holding exactly the needed amount counts as enough: 10 of 10 is green, 9 of 10 is red.
      text->SetColor(have < item.Amount ? engine::Color::Red() : engine::Color::Green());
    } else {
      text->SetText(std::to_string(item.Amount));
    }
    Relayout(_amountContentSize.Get());
  }
  if (engine::ui::Image* frame = quality.Get()) {
    const PlaneSprite* sprites = PlaneSprite::Ins();
    SetPicture(frame, sprites ? sprites->GetQuality(item.Quality) : nullptr, false);
  }
  if (engine::ui::Text* label = itemName.Get()) {
    if (!_nameContentSize) _nameContentSize = FitterOf(label);
    label->SetText(item.Name());
    Relayout(_nameContentSize.Get());
  }
}

NeedItem* NeedItem::Build(Kit& kit, engine::GameObject* parent, std::string name, engine::Vector2 pos, bool withName,
                          bool withQuality) {
  engine::GameObject* go = kit.Node(parent, std::move(name), {220, 64}, pos);
  auto* need = go->AddComponent<NeedItem>();
  if (withQuality) need->quality = kit.Icon(go, "Quality", "UI/Icon/Magazine_Quality", {64, 64}, {-70, 0});
  need->icon = kit.Icon(go, "Icon", "UI/Icon/Magazine_NeedItem", {56, 56}, {-70, 0});
  // With a name the amount drops 14 below the centre to make room for the name at 16 above it;
  // otherwise it stays centred.
  need->amount = kit.Value(go, "Amount", {140, 40}, {40, withName ? -14.0f : 0.0f}, 26, engine::ui::TextAnchor::MiddleLeft);
  if (withName) need->itemName = kit.Value(go, "Name", {140, 30}, {40, 16}, 22, engine::ui::TextAnchor::MiddleLeft);
  return need;
}

// ---- UnlockTextItem ----

void UnlockTextItem::SetUnlockText(const BaseData& row) {
  // Exactly one of the two displays is on after this call: the chip cost for ByOwnDebris, the text
  // for every other option. Both are switched each time, so the same widget can be set again with
  // another row.
  const UnlockOption option = row.UnlockOption();
  const bool debris = option == UnlockOption::ByOwnDebris;
  Show(spCost, debris);
  if (engine::ui::Text* text = normalText.Get()) text->gameObject()->SetActive(!debris);
  if (debris) {
    SetPicture(spIcon.Get(), ModuleSprite(row.Id), false);
    const GameData* profile = GameData::Ins();
    // A piece's chips are counted under its own id plus 30000, so piece 1005 looks up item 31005.
    const int held = profile ? profile->GetItemCount(row.Id + 30000) : 0;
    if (engine::ui::Text* text = spAmount.Get()) text->SetText(engine::text::Format("{0} / {1}", held, row.UnlockAmount()));
    return;
  }
  if (engine::ui::Text* text = normalText.Get()) text->SetText(GetUnlockDes(option, row.UnlockAmount()));
}

std::string UnlockTextItem::GetUnlockDes(UnlockOption option, int amount) {
  switch (option) {
    case UnlockOption::ByCoin: return LocalizedUtil::T("UnlockByCoin", amount);
    case UnlockOption::ByRuby: return LocalizedUtil::T("UnlockByRuby", amount);
    case UnlockOption::BySign: {
      const GameData* profile = GameData::Ins();
      // The days signed go in before the days needed; the localized text depends on this argument
      // order.
      return LocalizedUtil::T("UnlockBySign", profile ? profile->SignNum() : 0, amount);
    }
    case UnlockOption::ByBoss: return LocalizedUtil::T("UnlockByBoss");
    case UnlockOption::ByHunt:
    case UnlockOption::ByLucky: return LocalizedUtil::T("UnlockByLucky");
    // ByOwnDebris lands here too, as SetUnlockText shows it with chips and never asks for its
    // text.
    default: return {};
  }
}

UnlockTextItem* UnlockTextItem::Build(Kit& kit, engine::GameObject* parent, std::string name, engine::Vector2 pos) {
  engine::GameObject* go = kit.Node(parent, std::move(name), {520, 60}, pos);
  auto* item = go->AddComponent<UnlockTextItem>();
  item->normalText = kit.Value(go, "NormalText", {520, 56}, {}, 26);
  engine::GameObject* cost = kit.Node(go, "SpCost", {300, 60});
  item->spIcon = kit.Icon(cost, "SpIcon", "UI/Icon/Magazine_Chip", {52, 52}, {-70, 0});
  item->spAmount = kit.Value(cost, "SpAmount", {160, 50}, {40, 0}, 28, engine::ui::TextAnchor::MiddleLeft);
  item->spCost = cost;
  // Starts hidden so that the two displays do not overlap before the first SetUnlockText.
  cost->SetActive(false);
  return item;
}

}  // namespace UI
