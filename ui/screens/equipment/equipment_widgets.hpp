#pragma once
// The hangar's small widgets:
//   CombatArrow     the rising (green) or falling (red) change beside the total combat: it
//                   slides into place from 80 below (up) or above (down) in 0.5 s, waits 0.8 s,
//                   shrinks to half in 0.2 s and hides; its scale comes back however it ends.
//   NeedItem        one requirement row: the item's icon and its amount, either as held/needed
//                   (" 3/10", red while short, green otherwise) or as a plain number.
//   UnlockTextItem  the unlock condition of a locked piece: the chips held against those needed
//                   ("3 / 10") beside the piece's image, or the text of its unlock option.
// Each has a builder that makes its template part with the kit.

#include <string>

#include "engine/core/engine.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/effects.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "game/data/equipment_rows.hpp"
#include "game/data/item.hpp"
#include "ui/screens/kit/kit.hpp"

namespace UI {

class CombatArrow : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> redArrow, greenArrow;
  engine::Ref<engine::ui::Text> changeNum;

  // Shows the change `num` (nothing for 0).
  void SetArrow(int num);

  // The part: arrows and number under `parent` at `pos`; hidden until SetArrow.
  static CombatArrow* Build(Kit& kit, engine::GameObject* parent, std::string name, engine::Vector2 pos = {});

  // The running animation (for tests).
  const engine::Sequence& sequence() const { return _sequence; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Vector3 _originPos{};
  engine::Vector3 _originScale{1.0f, 1.0f, 1.0f};
  engine::Ref<engine::ui::VerticalGradient> _gradientColor;
  engine::Sequence _sequence;
};

class NeedItem : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Image> icon;
  engine::Ref<engine::ui::Text> amount;
  engine::Ref<engine::ui::Text> itemName;  // optional
  engine::Ref<engine::ui::Image> quality;  // optional

  // With `showNow`, " held/needed" red or green; otherwise the needed amount alone.
  void SetItem(const Item& item, bool showNow);

  // The part: icon, amount and, when asked, the item's name and quality frame.
  static NeedItem* Build(Kit& kit, engine::GameObject* parent, std::string name, engine::Vector2 pos = {},
                         bool withName = false, bool withQuality = false);

 private:
  engine::Ref<engine::ui::ContentSizeFitter> _amountContentSize;
  engine::Ref<engine::ui::ContentSizeFitter> _nameContentSize;
};

class UnlockTextItem : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Text> normalText;
  engine::Ref<engine::ui::Text> spAmount;
  engine::Ref<engine::GameObject> spCost;
  engine::Ref<engine::ui::Image> spIcon;

  void SetUnlockText(const BaseData& row);
  // The localized condition of an unlock option ("UnlockByCoin" ...); empty for the options
  // without a text.
  static std::string GetUnlockDes(UnlockOption option, int amount);

  static UnlockTextItem* Build(Kit& kit, engine::GameObject* parent, std::string name, engine::Vector2 pos = {});
};

}  // namespace UI
