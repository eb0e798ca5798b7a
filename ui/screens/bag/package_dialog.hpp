#pragma once
// PackageDialog: the bag "UI/PackageDialog", a cover page of the main stack opened from the home
// page. Four tabs (upgrade materials, merge materials, chips, other) list the items held of each
// kind, in id order; a tap selects an entry (entries of Other cannot be selected) and brings up
// the operation bar with the sell button and, for upgrade materials, the merge button; holding
// an entry for half a second of real time opens its detail. The sell and merge dialogs
// (amount_dialogs.hpp) pay out through the reward popup and then refresh the list.
//
// The first visit lays the tip "Guide/PackageTip" over the page.

#include <memory>
#include <optional>

#include "engine/core/engine.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/event_data.hpp"
#include "engine/ui/image.hpp"
#include "game/data/package_service.hpp"
#include "ui/screens/items/item_widgets.hpp"
#include "ui/screens/tips/widgets.hpp"
#include "ui/toolkit/list/simple_scroller.hpp"
#include "ui/toolkit/stack/single_ui_behaviour.hpp"

namespace UI {

class PackageItem;

// A bag entry with the list cell that last showed it.
class PackageEntry : public PackageInfo {
 public:
  using PackageInfo::PackageInfo;
  engine::Ref<UI::PackageItem> PackageItem;
  void SetPackageItem(UI::PackageItem* cell) { PackageItem = cell; }
};
using PackageEntryPtr = std::shared_ptr<PackageEntry>;

class PackageDialog : public VelUI::SingleUiBehaviour<PackageDialog> {
 public:
  static constexpr const char* kTemplate = "UI/PackageDialog";
  static constexpr const char* kGuideTip = "Guide/PackageTip";
  static constexpr float kBarTime = 0.2f;
  static constexpr float kBarOffset = -500.0f;

  static void Show();
  // How many times Show was called in this process.
  static int ShowCount();
  // Registers the bag's templates (page, cell, amount dialogs, guide tips). Safe to call again.
  static void RegisterTemplates();

  void OnUIShow(const VelUI::UIArgs& args) override;

  void SwitchTab(PackageType packageType);
  void ShowOperateBtn(bool showMergeBtn);
  void HideOperateBtn();
  // Refreshes every entry's amount from the profile, removes the entries no longer held and, when
  // `item` is an item of the shown tab that has no entry yet, adds one at the end.
  void RefreshScroller(const std::optional<Item>& item);
  void SellClick();
  void MergeClick();
  void ShowMagazine();

  engine::Ref<engine::GameObject> operateBtn, emptyTipObj, mergeBtn;
  engine::Ref<Scrovel::SimpleScroller> scroller;
  PackageType packageType() const { return type_; }
  const std::shared_ptr<Scrovel::DataList>& entries() const { return list_; }
  // The shown entry of an item type, or none.
  PackageEntryPtr Find(ItemType type) const;

 private:
  PackageType type_ = PackageType::None;
  std::shared_ptr<Scrovel::DataList> list_ = std::make_shared<Scrovel::DataList>();
  engine::Tween barTween_;
};

// A cell of the bag's list.
class PackageItem : public Scrovel::SimpleCellView,
                    public engine::ui::IPointerDownHandler,
                    public engine::ui::IPointerUpHandler,
                    public engine::ui::IPointerClickHandler {
 public:
  static constexpr const char* kTemplate = "UI/PackageItem";
  static constexpr float LongPressTime = 0.5f;
  static constexpr float kFadeTime = 0.15f;
  // The selected entry, or none; one for the whole game.
  inline static PackageEntryPtr LastSelectInfo;

  engine::Ref<ItemIcon> itemIcon;
  engine::Ref<engine::ui::Image> selectBg;

  void UpdateCell(Scrovel::SimpleViewHolder& holder, const std::any& data) override;
  void OnPointerDown(engine::ui::PointerEventData& data) override;
  void OnPointerUp(engine::ui::PointerEventData& data) override;
  void OnPointerClick(engine::ui::PointerEventData& data) override;
  void OnClick();
  void UnSelect();
  const PackageEntryPtr& info() const { return _info; }

 private:
  engine::Routine LongPress(int itemId);
  PackageEntryPtr _info;
  double _pressDownTime = 0.0;
  engine::RoutineHandle longPress_;
};

// A tab of the bag's tab bar.
class PackageTab : public BaseTabItem {
 public:
  static constexpr float TweenTime = 0.2f;
  // Four tabs fit the 720-unit width: one selected and three not.
  static constexpr float kSelectedWidth = 240.0f;
  static constexpr float kWidth = 150.0f;

  PackageType packageType = PackageType::UpgradeItem;
  engine::Ref<engine::ui::Image> bg;
  engine::Ref<FlowImage> selectBg;

  void SwitchTab(bool show) override;
  void SelectTween() override;
  void UnSelectTween() override;

 private:
  void TweenWidth(float width);
  engine::Ref<engine::RectTransform> _rectTrans;
  engine::Vector3 _bgScale{1.3f, 1.3f, 1.0f};
};

// The gallery's entries of the bag, the amount dialogs and the item dialogs.
void RegisterBagGalleryEntries();

}  // namespace UI
