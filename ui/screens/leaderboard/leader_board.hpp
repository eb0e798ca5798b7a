#pragma once
// The leaderboard screens over LeaderBoardService:
//   LeaderBoard            "UI/LeaderBoard": a page (no backdrop) with one tab per board, the
//                          board's rivals in a recycling list, the player's own row and the
//                          reward table button; on a Sunday (the settlement day) every tab
//                          shows only the settlement notice.
//   LeaderBoardTab         a tab of the page's tab bar.
//   LeaderBoardItem        a list cell: medal or rank, name and value; the rival at the player's
//                          rank shows the player's own record on the own-row background.
//   LeaderBoardShowReward  "UI/LeaderBoardShowReward": the board's reward table; rows beyond
//                          the board's reward rows are hidden.
//   LeaderBoardGetReward   "UI/LeaderBoardReward": the settlement's rewards, granted as it opens.
// The service opens the settlement popup through ScreenSeams::ShowLeaderBoardReward, which this
// module sets when the program starts.

#include <optional>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/data/item.hpp"
#include "game/data/leaderboard_service.hpp"
#include "ui/screens/items/item_widgets.hpp"
#include "ui/screens/tips/widgets.hpp"
#include "ui/toolkit/list/simple_scroller.hpp"
#include "ui/toolkit/stack/single_ui_behaviour.hpp"

namespace UI {

// Registers the templates of the leaderboard screens. Safe to call again.
void RegisterLeaderBoardTemplates();
// The gallery's entries of the leaderboard screens.
void RegisterLeaderBoardGalleryEntries();

// The value of a record as the board's measure shows it.
std::string ValueDesc(const LeaderBoardInfo& info, LeaderBoardType type);

class LeaderBoard : public VelUI::SingleUiBehaviour<LeaderBoard> {
 public:
  static constexpr const char* kTemplate = "UI/LeaderBoard";
  static void Show();
  // How many times Show was called in this process.
  static int ShowCount();

  void OnUIShow(const VelUI::UIArgs& args) override;
  void SwitchTab(LeaderBoardType type);
  void SetMyRank();
  void ShowReward();
  void ShowMagazine();

  engine::Ref<Scrovel::SimpleScroller> scroller;
  engine::Ref<engine::ui::Text> meRankText, meValueText, myIDText;
  engine::Ref<engine::GameObject> rewardBtn, settlementTip, contentObj, boardRuleTip;
  std::optional<LeaderBoardInfo> MyRank;
  LeaderBoardType NowBoardType = LeaderBoardType::EndlessScore;
  bool settlementDay() const { return _settlementDay; }

 private:
  bool _settlementDay = false;
};

class LeaderBoardTab : public BaseTabItem {
 public:
  static constexpr float TweenTime = 0.2f;
  static constexpr float kSelectedWidth = 300.0f;
  static constexpr float kWidth = 200.0f;

  LeaderBoardType leaderBoardType = LeaderBoardType::EndlessScore;
  engine::Ref<engine::ui::Image> bg;
  engine::Ref<FlowImage> selectBg;

  void SwitchTab(bool show) override;
  void SelectTween() override;
  void UnSelectTween() override;

 private:
  void TweenWidth(float width);
  engine::Vector3 _bgScale{1.3f, 1.3f, 1.0f};
};

class LeaderBoardItem : public Scrovel::SimpleCellView {
 public:
  static constexpr const char* kTemplate = "UI/LeaderBoardItem";

  void UpdateCell(Scrovel::SimpleViewHolder& holder, const std::any& data) override;

  engine::Ref<engine::ui::Text> nameText, valueText, numberText;
  engine::Ref<engine::ui::Image> numberImg;
  engine::Ref<engine::GameObject> bgObj, myBgObj;
  const std::optional<LeaderBoardInfo>& info() const { return _info; }

 private:
  std::optional<LeaderBoardInfo> _info;
};

class ShowRewardItem : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Text> rankText;  // optional
  engine::Ref<ItemIcon> itemTemplate;
  engine::Ref<engine::GameObject> itemParent;

  void SetReward(const LeaderBoardReward& reward);
  std::vector<engine::Ref<ItemIcon>> shown;
};

class LeaderBoardShowReward : public VelUI::UIBehaviour {
 public:
  static constexpr const char* kTemplate = "UI/LeaderBoardShowReward";
  static void Show(const std::vector<LeaderBoardReward>& rows);

  void InvokeShowArgs(const VelUI::UIArgs& args) override {
    CallShowArgs(this, &LeaderBoardShowReward::OnUIShowArgs, args);
  }
  void OnUIShowArgs(const std::vector<LeaderBoardReward>& rows);

  std::vector<engine::Ref<ShowRewardItem>> items;
};

class LeaderBoardGetReward : public VelUI::UIBehaviour {
 public:
  static constexpr const char* kTemplate = "UI/LeaderBoardReward";
  // Opens the popup with the items and grants them; without a main stack the items are still
  // granted (with a warning).
  static void Show(const std::vector<Item>& items);

  void InvokeShowArgs(const VelUI::UIArgs& args) override {
    CallShowArgs(this, &LeaderBoardGetReward::OnUIShowArgs, args);
  }
  void OnUIShowArgs(const std::vector<Item>& items);

  engine::Ref<ItemIcon> itemTemplate;
  engine::Ref<engine::GameObject> itemParent;
  std::vector<engine::Ref<ItemIcon>> shown;
};

}  // namespace UI
