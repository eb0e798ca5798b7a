/*
 * Runs the two bag dialogs that ask for an amount, one selling an item and one merging ingredients
 * into a new one, and builds their templates. Show puts the dialog on the ModMenu stack, and
 * OnUIShowArgs fills it and works out the largest amount. The slider, the plus and minus buttons
 * and the typed field all go through SetAmount, which keeps the number, the texts and the slider
 * in agreement. OkClick checks the chosen amount, closes the dialog, shows the gain in
 * GetItemDialog and refreshes the bag page if it is open.
 */
#include "ui/screens/bag/amount_dialogs.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "client/host/stat_event.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "framework/localization/localized_util.hpp"
#include "game/data/common_service.hpp"
#include "game/data/item_holder.hpp"
#include "game/data/services.hpp"
#include "game/data/utils.hpp"
#include "ui/screens/bag/package_dialog.hpp"
#include "ui/screens/items/item_dialogs.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/screens/tips/common_tip.hpp"
#include "ui/screens/tips/widgets.hpp"

namespace UI {

using VelPlugin::Localization::LocalizedUtil;

// Reads an optional minus sign and decimal digits; empty text, a lone "-" or any other character
// gives nullopt, which callers treat as "keep the old amount". Numbers too large for an int are
// pinned to its limits and not refused: "99999999999" gives 2147483647.
std::optional<int> ParseAmount(std::string_view text) {
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  long long value = 0;
  // One above the int maximum, because the magnitude of the int minimum is that much larger.
  // "-2147483648" therefore comes through exactly, while a positive value is cut back by one at
  // the end.
  constexpr long long kLimit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // Capping after each digit keeps value * 10 far inside long long, however long the text is.
    // The loop still runs to the end, so a stray letter after many digits is refused.
    value = std::min(kLimit, value * 10 + (c - '0'));
  }
  if (negative) return static_cast<int>(std::max(-value, static_cast<long long>(std::numeric_limits<int>::min())));
  return static_cast<int>(std::min(value, static_cast<long long>(std::numeric_limits<int>::max())));
}

namespace {

// When high is below low the result is low: Clamp(5, 1, 0) is 1.
int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

// Rounds down, so a slider at 0.57 with a maximum of 10 gives 5, and the full 10 needs the right
// end. A missing slider counts as 0.
int SliderCount(const engine::ui::Slider* slider, int maxAmount) {
  if (!slider) return 0;
  return static_cast<int>(std::trunc(static_cast<double>(slider->value()) * maxAmount));
}

// Sets the slider without raising its change event. Otherwise OnSliderChange would work the amount
// out again from a rounded float: 7 of 10 is held as about 0.69999999, which would come back as 6.
// A maximum of 0 puts the handle at the left end and avoids dividing by zero.
void PutSlider(engine::ui::Slider* slider, int amount, int maxAmount) {
  if (!slider) return;
  slider->SetValueWithoutNotify(maxAmount > 0 ? static_cast<float>(amount) / static_cast<float>(maxAmount) : 0.0f);
}

void CloseTop() {
  if (ModMenu* menu = ModMenu::Ins()) menu->Back(true);
}

// Registration comes first so that the template path is known when the stack is asked to open it.
// Without a ModMenu the request is logged and dropped, and the result is false.
bool Overlay(const char* templatePath, VelUI::UIArgs args) {
  PackageDialog::RegisterTemplates();
  ModMenu* menu = ModMenu::Ins();
  if (!menu) {
    engine::Log::Warning(std::string(templatePath) + ": no screen stack to open it on");
    return false;
  }
  menu->Overlay({"UI/AlphaBG", templatePath}, std::move(args));
  return true;
}

std::string TypeName(ItemType type) { return std::string(ItemTypeName(type)); }

}  // namespace

// ---- SellItemDialog ----

void SellItemDialog::Show(std::shared_ptr<PackageInfo> packageInfo) {
  if (!packageInfo) return;
  Overlay(kTemplate, {std::any(std::move(packageInfo))});
}

void SellItemDialog::OnUIShowArgs(const std::shared_ptr<PackageInfo>& packageInfo) {
  _packageInfo = packageInfo;
  if (!_packageInfo) return;
  if (ItemIcon* icon = itemIcon.Get()) icon->SetItem(_packageInfo->Item());
  const PackageService* bag = Services::Package();
  const ItemData* row = bag ? bag->FindItemData(_packageInfo->Item().Type) : nullptr;
  // An item without a data row sells for 0 and does not stop the dialog from opening.
  _sellPricePer = row ? row->SellPrice : 0;
  _maxAmount = std::max(0, _packageInfo->Item().Amount);
  SetAmount(1, true);
}

// The one place where the amount changes. Pass setSlider as true when the change came from the
// buttons or the field, and false when it came from the slider, so that the handle is not moved
// under the player's finger. The range is not checked here; callers limit the amount first.
void SellItemDialog::SetAmount(int amount, bool setSlider) {
  _sliderAmount = amount;
  if (engine::ui::InputField* field = inputField.Get()) field->SetTextWithoutNotify(std::to_string(amount));
  // Multiplied as long long, since 100000 items at 50000 each come to 5000000000, more than an int
  // holds.
  _Scripts::Utils::FormatCoin(sellPriceText.Get(), static_cast<long long>(amount) * _sellPricePer, 2);
  if (setSlider) {
    PutSlider(slider.Get(), amount, _maxAmount);
    // Lets OnSliderChange through again after AddOrDecrease or InputOnEndEdit has blocked it for
    // the length of the update.
    _needSlider = true;
  }
}

void SellItemDialog::OnSliderChange() {
  if (!_needSlider) return;
  SetAmount(SliderCount(slider.Get(), _maxAmount), false);
}

void SellItemDialog::AddOrDecrease(bool add) {
  // Selling allows 0 as the lowest amount, and OkClick refuses it there; merging stops at 1.
  if ((_sliderAmount <= 0 && !add) || (_sliderAmount >= _maxAmount && add)) return;
  _needSlider = false;
  SetAmount(_sliderAmount + (add ? 1 : -1), true);
}

void SellItemDialog::InputOnEndEdit() {
  _needSlider = false;
  engine::ui::InputField* field = inputField.Get();
  const std::optional<int> typed = field ? ParseAmount(field->text()) : std::nullopt;
  // With 99 held, "250" becomes 99 and "-5" becomes 0. Unreadable text keeps the current amount,
  // and SetAmount still runs so that the field shows that number again.
  SetAmount(typed ? Clamp(*typed, 0, _maxAmount) : _sliderAmount, true);
}

void SellItemDialog::OkClick() {
  // A refused amount only shows a tip; the dialog stays open for another choice.
  if (_sliderAmount <= 0 || !_packageInfo) {
    CommonTip::Show(LocalizedUtil::T("SELLITEMDIALOG_OKCLICK"));
    return;
  }
  const int amount = _sliderAmount;
  const std::shared_ptr<PackageInfo> info = _packageInfo;
  const ItemType type = info->Item().Type;
  CloseTop();
  // The amount held may have changed since the dialog opened, so it is read again before the
  // comparison below and _maxAmount is not relied on.
  info->RefreshAmount();
  IItemHolder* holder = IItemHolder::Get();
  if (!holder || info->Item().Amount < amount) {
    // Fewer are held than were chosen (a merge has used some meanwhile): nothing is sold.
    CommonTip::Show(LocalizedUtil::T("SELLITEMDIALOG_OKCLICK_1"));
    if (PackageDialog* page = PackageDialog::Ins()) page->RefreshScroller(std::nullopt);
    return;
  }
  // Taken off only after the check above, so the count cannot go below zero through this sale.
  holder->ChangeItemAmount(type, -amount);
  GameClient::StatEvent::仓库.Trigger({{"出售成功", TypeName(type)}});
  // An item amount is an int, so the sum is worked out as long long and capped: 3 items at
  // 1000000000 each pay 2147483647.
  const long long coins = std::min(static_cast<long long>(amount) * _sellPricePer,
                                   static_cast<long long>(std::numeric_limits<int>::max()));
  GetItemDialog::Show(GeneralItem(ItemType::Coin, static_cast<int>(coins)));
  if (PackageDialog* page = PackageDialog::Ins()) page->RefreshScroller(std::nullopt);
}

// ---- MergeItemDialog ----

void MergeItemDialog::Show(const ItemData& targetItemData) { Overlay(kTemplate, {std::any(targetItemData)}); }

// Fills in the recipe and starts at one merge, even when _maxAmount is 0, so the player sees what
// a single merge needs. Either ingredient may be absent, and its icon is then left as it is.
void MergeItemDialog::OnUIShowArgs(const ItemData& target) {
  _targetItemData = target;
  _maxAmount = target.CanMergeMaxAmount();
  if (target.MergeItem1)
    if (ItemIcon* icon = mergeItem1.Get()) icon->SetItem(*target.MergeItem1);
  if (target.MergeItem2)
    if (ItemIcon* icon = mergeItem2.Get()) icon->SetItem(*target.MergeItem2);
  // The amount is 0 because the icon only shows which item is made; the number stands in
  // targetItemAmountText.
  if (ItemIcon* icon = targetItem.Get()) icon->SetItem(Item(target.ItemType, 0));
  SetAmount(1, true);
  CommonService* common = Services::Common();
  if (common && !common->ItemMergeGuide) {
    // The flag is set and saved before the tip opens, so the guide appears once and not again at
    // the next merge.
    common->ItemMergeGuide = true;
    common->Save();
    if (ModMenu* menu = ModMenu::Ins()) menu->Overlay({kGuideTip});
  }
}

void MergeItemDialog::SetAmount(int amount, bool setSlider) {
  _sliderAmount = amount;
  if (engine::ui::InputField* field = inputField.Get()) field->SetTextWithoutNotify(std::to_string(amount));
  const IItemHolder* holder = IItemHolder::Get();
  // Writes "held/needed" for one ingredient, coloured by whether enough is held. A recipe taking
  // 3, merged 4 times, needs 12, so holding 10 gives "10/12" in the colour for too few. Without an
  // item holder the held count is 0.
  const auto ingredientText = [&](const std::optional<Item>& ingredient, engine::ui::Text* text) {
    if (!text || !ingredient) return;
    const long long need = static_cast<long long>(ingredient->Amount) * amount;
    const int held = holder ? holder->GetItemCount(ingredient->Type) : 0;
    text->SetText(_Scripts::Utils::GreenOrRedText(held, held >= need) + "/" + std::to_string(need));
  };
  if (_targetItemData) {
    ingredientText(_targetItemData->MergeItem1, mergeItemAmountText1.Get());
    ingredientText(_targetItemData->MergeItem2, mergeItemAmountText2.Get());
  }
  if (engine::ui::Text* text = targetItemAmountText.Get()) text->SetText("x" + std::to_string(amount));
  if (setSlider) {
    PutSlider(slider.Get(), amount, _maxAmount);
    _needSlider = true;
  }
}

void MergeItemDialog::OnSliderChange() {
  // With no merge possible the slider is ignored, and the amount stays at the 1 set on opening.
  if (_maxAmount <= 0 || !_needSlider) return;
  // The left end of the slider is one merge, as for the buttons and the typed amount.
  SetAmount(std::max(1, SliderCount(slider.Get(), _maxAmount)), false);
}

void MergeItemDialog::AddOrDecrease(bool add) {
  // The amount moves between 1 and _maxAmount, and both buttons do nothing when _maxAmount is 0.
  if (_maxAmount <= 0 || (_sliderAmount >= _maxAmount && add) || (_sliderAmount <= 1 && !add)) return;
  _needSlider = false;
  SetAmount(_sliderAmount + (add ? 1 : -1), true);
}

void MergeItemDialog::InputOnEndEdit() {
  engine::ui::InputField* field = inputField.Get();
  // Clamping to a range of 1 to 0 would have no meaning, so the field is simply put back to the
  // opening amount.
  if (_maxAmount <= 0) {
    if (field) field->SetTextWithoutNotify("1");
    return;
  }
  _needSlider = false;
  const std::optional<int> typed = field ? ParseAmount(field->text()) : std::nullopt;
  SetAmount(typed ? Clamp(*typed, 1, _maxAmount) : _sliderAmount, true);
}

void MergeItemDialog::OkClick() {
  // Merge comes last in the condition and so runs only for a present recipe and an amount of at
  // least 1. It does the exchange itself; when it returns false the tip appears and the dialog
  // stays open.
  if (!_targetItemData || _sliderAmount < 1 || !_targetItemData->Merge(_sliderAmount)) {
    CommonTip::Show(LocalizedUtil::T("MERGEITEMDIALOG_OKCLICK"));
    return;
  }
  CloseTop();
  const GeneralItem product(_targetItemData->ItemType, _sliderAmount);
  GameClient::StatEvent::仓库.Trigger({{"合成获得", TypeName(product.Type)}});
  GetItemDialog::Show(product);
  // The product is passed along here, whereas a sale passes nullopt because it adds no item to the
  // bag list.
  if (PackageDialog* page = PackageDialog::Ins()) page->RefreshScroller(product);
}

// ---- Templates ----

namespace {

// The amount row: minus, the typed field, plus, and the slider under them.
template <class Dialog>
void AmountControls(Kit& kit, engine::GameObject* parent, Dialog* dialog, float y) {
  // Shared by both dialogs, so Dialog must offer AddOrDecrease, InputOnEndEdit, OnSliderChange and
  // the inputField and slider members. The listeners hold a Ref and skip the call once the dialog
  // no longer resolves.
  engine::Ref<Dialog> self(dialog);
  engine::ui::Button* decrease = kit.Button(parent, "DecreaseBtn", {80, 80}, {-200, y}, false);
  decrease->onClick().AddListener([self] {
    if (Dialog* me = self.Get()) me->AddOrDecrease(false);
  });
  kit.Value(decrease->gameObject(), "Sign", {80, 80}, {}, 48)->SetText("-");
  engine::ui::Button* add = kit.Button(parent, "AddBtn", {80, 80}, {200, y}, false);
  add->onClick().AddListener([self] {
    if (Dialog* me = self.Get()) me->AddOrDecrease(true);
  });
  kit.Value(add->gameObject(), "Sign", {80, 80}, {}, 48)->SetText("+");
  engine::ui::Image* box = kit.Panel(parent, "Input", {260, 80}, {0, y});
  auto* field = box->gameObject()->AddComponent<engine::ui::InputField>();
  field->SetTargetGraphic(box);
  field->SetContentType(engine::ui::ContentType::IntegerNumber);
  engine::ui::Text* label = kit.Value(box->gameObject(), "Text", {240, 70}, {}, 34);
  field->SetTextComponent(label);
  // The text passed in is ignored, because InputOnEndEdit reads the field itself through
  // dialog->inputField, which is set below.
  field->onEndEdit().AddListener([self](const std::string&) {
    if (Dialog* me = self.Get()) me->InputOnEndEdit();
  });
  dialog->inputField = field;

  // The bar sits 90 under the row: a y of -20 puts the slider at -110.
  engine::GameObject* bar = kit.Node(parent, "Slider", {460, 36}, {0, y - 90});
  engine::ui::Image* track = bar->AddComponent<engine::ui::Image>();
  track->SetColor({0.12f, 0.12f, 0.18f, 1.0f});
  auto* sliderComp = bar->AddComponent<engine::ui::Slider>();
  sliderComp->SetTargetGraphic(track);
  engine::GameObject* fillArea = kit.Stretch(bar, "Fill", 4.0f);
  auto* fill = fillArea->AddComponent<engine::ui::Image>();
  fill->SetColor({1.0f, 0.7f, 0.2f, 1.0f});
  // The fill lies over the track, so it is kept out of pointer hits and the track behind it
  // receives them.
  fill->SetRaycastTarget(false);
  sliderComp->SetFillRect(engine::RectTransform::Of(fillArea));
  engine::GameObject* handle = kit.Node(bar, "Handle", {44, 56});
  kit.Icon(handle, "Knob", "UI/Icon/" + kit.name() + "_SliderHandle", {44, 56});
  sliderComp->SetHandleRect(engine::RectTransform::Of(handle));
  sliderComp->onValueChanged().AddListener([self](float) {
    if (Dialog* me = self.Get()) me->OnSliderChange();
  });
  dialog->slider = sliderComp;
}

template <class Dialog>
void OkAndCancel(Kit& kit, engine::GameObject* parent, Dialog* dialog, float y) {
  engine::Ref<Dialog> self(dialog);
  kit.Button(parent, "OkBtn", {220, 90}, {130, y})->onClick().AddListener([self] {
    if (Dialog* me = self.Get()) me->OkClick();
  });
  // Cancel needs no listener here, as MenuBackBtn handles the click; nothing has to be undone,
  // since the bag changes only in OkClick.
  kit.Button(parent, "CancelBtn", {220, 90}, {-130, y})->gameObject()->AddComponent<MenuBackBtn>();
}

}  // namespace

void RegisterAmountDialogTemplates() {
  // Both templates are registered together, so finding the first one means the second is there
  // too, and repeated calls do nothing.
  if (engine::Templates::Contains(SellItemDialog::kTemplate)) return;
  engine::Templates::Register(SellItemDialog::kTemplate, [](engine::GameObject& root) {
    Kit kit(root, SellItemDialog::kTemplate);
    auto* dialog = root.AddComponent<SellItemDialog>();
    engine::GameObject* content = kit.Panel(&root, "Content", {620, 760})->gameObject();
    kit.Label(content, "Title", {500, 70}, {0, 320}, 44);
    dialog->itemIcon = ItemWidgets::BuildItemIcon(kit, content, "Item", {0, 170}, 140, true);
    AmountControls(kit, content, dialog, -20);
    kit.Label(content, "PriceTitle", {200, 50}, {-130, -190}, 30, engine::ui::TextAnchor::MiddleRight);
    kit.Icon(content, "Coin", "Atlas/ItemIcon/3001", {48, 48}, {0, -190});
    dialog->sellPriceText = kit.Value(content, "Price", {200, 50}, {134, -190}, 32, engine::ui::TextAnchor::MiddleLeft);
    OkAndCancel(kit, content, dialog, -300);
  });
  engine::Templates::Register(MergeItemDialog::kTemplate, [](engine::GameObject& root) {
    Kit kit(root, MergeItemDialog::kTemplate);
    auto* dialog = root.AddComponent<MergeItemDialog>();
    engine::GameObject* content = kit.Panel(&root, "Content", {640, 820})->gameObject();
    kit.Label(content, "Title", {500, 70}, {0, 350}, 44);
    dialog->mergeItem1 = ItemWidgets::BuildItemIcon(kit, content, "MergeItem1", {-200, 180}, 120, true);
    dialog->mergeItem2 = ItemWidgets::BuildItemIcon(kit, content, "MergeItem2", {0, 180}, 120, true);
    dialog->targetItem = ItemWidgets::BuildItemIcon(kit, content, "TargetItem", {200, 180}, 120, true);
    // The icons' own amount labels are hidden because the texts below show held and needed counts,
    // which SetAmount rewrites on each change.
    for (ItemIcon* icon : {dialog->mergeItem1.Get(), dialog->mergeItem2.Get(), dialog->targetItem.Get()})
      if (engine::ui::Text* amount = icon->amount.Get()) amount->gameObject()->SetActive(false);
    kit.Value(content, "Plus", {60, 60}, {-100, 180}, 44)->SetText("+");
    kit.Value(content, "Arrow", {60, 60}, {100, 180}, 44)->SetText(">");
    dialog->mergeItemAmountText1 = kit.Value(content, "Amount1", {190, 44}, {-200, 60}, 26);
    dialog->mergeItemAmountText2 = kit.Value(content, "Amount2", {190, 44}, {0, 60}, 26);
    dialog->targetItemAmountText = kit.Value(content, "TargetAmount", {190, 44}, {200, 60}, 26);
    // The dialog is passed in so that its slider and inputField get filled; SetAmount and the
    // handlers skip controls that are null.
    AmountControls(kit, content, dialog, -60);
    OkAndCancel(kit, content, dialog, -320);
  });
}

}  // namespace UI
