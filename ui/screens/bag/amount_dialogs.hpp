#pragma once
// The bag's two amount dialogs, each over "UI/AlphaBG": SellItemDialog ("UI/SellItemDialog")
// sells a chosen amount of an entry for its "ItemData" price, MergeItemDialog
// ("UI/MergeItemDialog") merges the recipe of an item a chosen number of times. The amount is
// set by a slider, by the minus and plus buttons and by typing it; the proceeds come through the
// reward popup, and the bag page (when open) refreshes its list.
//
// A typed amount is read as digits (with an optional leading minus), saturating instead of
// overflowing, and then limited to the dialog's range; a text that is not a number puts the
// field back to the amount it held. A sale is refused when the player holds fewer than the
// amount by then; a merge below 1 is refused like a merge without the ingredients.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/engine.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/data/package_service.hpp"
#include "ui/screens/items/item_widgets.hpp"
#include "ui/toolkit/stack/ui_behaviour.hpp"

namespace UI {

// The number a typed text holds, saturated to the int range; none when the text is not a whole
// number (empty, or anything besides digits after an optional leading '-').
std::optional<int> ParseAmount(std::string_view text);

class SellItemDialog : public VelUI::UIBehaviour {
 public:
  static constexpr const char* kTemplate = "UI/SellItemDialog";
  static void Show(std::shared_ptr<PackageInfo> packageInfo);

  void InvokeShowArgs(const VelUI::UIArgs& args) override { CallShowArgs(this, &SellItemDialog::OnUIShowArgs, args); }
  void OnUIShowArgs(const std::shared_ptr<PackageInfo>& packageInfo);
  void SetAmount(int amount, bool setSlider);
  void OnSliderChange();
  void AddOrDecrease(bool add);
  void InputOnEndEdit();
  void OkClick();

  engine::Ref<engine::ui::Slider> slider;
  engine::Ref<engine::ui::InputField> inputField;
  engine::Ref<ItemIcon> itemIcon;
  engine::Ref<engine::ui::Text> sellPriceText;

  int amount() const { return _sliderAmount; }
  int maxAmount() const { return _maxAmount; }

 private:
  int _maxAmount = 0;
  int _sliderAmount = 0;
  int _sellPricePer = 0;
  std::shared_ptr<PackageInfo> _packageInfo;
  bool _needSlider = false;
};

class MergeItemDialog : public VelUI::UIBehaviour {
 public:
  static constexpr const char* kTemplate = "UI/MergeItemDialog";
  static constexpr const char* kGuideTip = "Guide/ItemMergeTip";
  static void Show(const ItemData& targetItemData);

  void InvokeShowArgs(const VelUI::UIArgs& args) override { CallShowArgs(this, &MergeItemDialog::OnUIShowArgs, args); }
  void OnUIShowArgs(const ItemData& target);
  void SetAmount(int amount, bool setSlider);
  void OnSliderChange();
  void AddOrDecrease(bool add);
  void InputOnEndEdit();
  void OkClick();

  engine::Ref<engine::ui::Slider> slider;
  engine::Ref<engine::ui::InputField> inputField;
  engine::Ref<ItemIcon> mergeItem1, mergeItem2, targetItem;
  engine::Ref<engine::ui::Text> mergeItemAmountText1, mergeItemAmountText2, targetItemAmountText;

  int amount() const { return _sliderAmount; }
  int maxAmount() const { return _maxAmount; }

 private:
  std::optional<ItemData> _targetItemData;
  int _sliderAmount = 0;
  int _maxAmount = 0;
  bool _needSlider = false;
};

// Builds both dialogs' templates (called by PackageDialog::RegisterTemplates).
void RegisterAmountDialogTemplates();

}  // namespace UI
