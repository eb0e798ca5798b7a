#pragma once
// The treasure hunt, a draw for diamonds over the main stack's backdrop:
//   TreasureDialog  "UI/TreasureHuntDialog": the day's board of slots, each an item or a module
//                   with a weight out of 100. A draw (10 diamonds) or ten draws (95) run a light
//                   over the board for 2.1 s of real time, then light the last result and hand
//                   every result to the common reward popup, which grants them. The lucky value
//                   counts results that were not rare and forces the board's first rare slot
//                   when it reaches 100. A row of boxes rewards the hunts done and is reset at
//                   the first opening on a Sunday.
//   BoxItem         one box of the row: its hunt target, its reward and whether it was opened.
//   TreasureReward  "UI/TreasureReward": the results of one draw or of ten, granted when it
//                   opens (the hunt itself uses the common reward popup).
//
// The state lives in the profile: TreasureTime / TreasureList (the board, drawn afresh on the
// first opening of each local day, or whenever the stored board is missing or does not read),
// LuckyValue, HuntNum, BoxStatus and CleanBoxTime. The boards come from the configuration
// entry "TreasureItems", the box rewards from "TreasureBox".

#include <optional>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/math/vector.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "framework/json/json_token.hpp"
#include "game/data/item.hpp"
#include "ui/screens/items/item_widgets.hpp"
#include "ui/toolkit/list/simple_scroller.hpp"
#include "ui/toolkit/stack/single_ui_behaviour.hpp"

namespace UI {

// A slot of a board (or a prize of the wheel): its reward, its place and its weight.
class TreasureData : public GeneralItem {
 public:
  // From a slot object {"ItemId" (default 3000), "Amount" (default 1), "RandomVal" (default 0)}.
  TreasureData(const VelPlugin::Data::Json::JToken& data, int index);

  int Index = 0;
  int RandomVal = 0;
};

// Registers the templates of the treasure hunt. Safe to call again.
void RegisterTreasureTemplates();
// The gallery's entries of the treasure hunt.
void RegisterTreasureGalleryEntries();

class BoxItem : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> icon, openIcon, lightImg;
  engine::Ref<engine::ui::Text> amount;
  int targetAmount = 0;
  // The targets of the boxes set so far, after a leading 0.
  inline static std::vector<int> TargetList{0};

  // Shows box `index` for `nowAmount` hunts; returns its share of the progress bar (0.2 for a
  // reached box, a part of it for the box being worked towards, 0 beyond).
  float SetBox(int index, int nowAmount, bool open);
  // Opens a reached box (granting its reward); an opened or unreached box previews its reward.
  void OnClick();

  int index() const { return _index; }
  bool open() const { return _open; }
  bool enough() const { return _enough; }
  const std::optional<GeneralItem>& reward() const { return _reward; }

 private:
  std::optional<GeneralItem> _reward;
  int _index = 0;
  bool _open = false;
  bool _enough = false;
};

class TreasureDialog : public VelUI::SingleUiBehaviour<TreasureDialog> {
 public:
  static constexpr const char* kTemplate = "UI/TreasureHuntDialog";
  static constexpr int OneCost = 10;
  static constexpr int TenCost = 95;
  static constexpr int TurnNum = 14;
  static constexpr float kStep = 0.15f;
  static constexpr int kLuckyMax = 100;

  static void Show();
  // How many times Show was called in this process.
  static int ShowCount();

  // Draws a new board when the stored one is older than today's local midnight or does not
  // read as a board; true when it drew one.
  static bool CheckTreasure();
  // The Sunday reset of the boxes; true when it reset them.
  static bool CheckBox();

  void OnUIShow(const VelUI::UIArgs& args) override;
  void OnUIPause(bool cover) override;
  void OnUIResume(bool fromCover) override;

  void OneClick();
  void TenClick();
  void CloseClick();
  void PreviewReward(const GeneralItem& item, engine::Vector3 pos);

  void SetLuckyValue();
  void SetItems();
  void SetBoxes();
  void LightMove(int times);
  // One result: the forced rare slot at a lucky value of 100, else a weighted pick (slot 0 with
  // a tip when the weights leave the drawn number uncovered). The board must not be empty.
  TreasureData GetRandomItem();
  TreasureData GetRareItem();

  bool isTurning() const { return _isTurning; }
  const std::vector<TreasureData>& treasureList() const { return _treasureList; }
  const std::vector<TreasureData>& rewardList() const { return _rewardList; }

  engine::Ref<engine::ui::Text> oneCost, tenCost, luckyValue;
  std::vector<engine::Ref<TreasureItem>> items;
  engine::Ref<engine::GameObject> starBurst;
  engine::Ref<engine::ui::Image> progress;
  std::vector<engine::Ref<BoxItem>> boxItems;
  engine::Ref<TreasureItem> previewItem;
  engine::Ref<engine::GameObject> previewObj;
  engine::Ref<engine::ui::Image> luckyValImg;
  engine::Ref<engine::GameObject> effect;

 protected:
  void Update() override;

 private:
  engine::Routine Turn(int last);
  engine::Routine LightAfter(int slot, float seconds);
  // Pays and draws `times` results; false (nothing paid) when the draw cannot run.
  bool Draw(int times, int cost);

  bool _isTurning = false;
  std::vector<TreasureData> _treasureList;
  std::vector<TreasureData> _rewardList;
  engine::Tween _previewIn;
  engine::Sequence _previewOut;
};

class TreasureRewardItem : public Scrovel::SimpleCellView {
 public:
  engine::Ref<engine::ui::Image> quality, icon;
  engine::Ref<engine::ui::Text> amountText;
  engine::Ref<engine::ui::Text> nameText;  // optional
  engine::Ref<engine::GameObject> chipObj;

  void SetItem(const GeneralItem& data);
  void UpdateCell(Scrovel::SimpleViewHolder& holder, const std::any& data) override;
};

class TreasureReward : public VelUI::UIBehaviour {
 public:
  static constexpr const char* kTemplate = "UI/TreasureReward";
  static void Show(const std::vector<TreasureData>& rewardList);

  void InvokeShowArgs(const VelUI::UIArgs& args) override { CallShowArgs(this, &TreasureReward::OnUIShowArgs, args); }
  void OnUIShowArgs(const std::vector<TreasureData>& rewardList);

  engine::Ref<engine::GameObject> onceObj, tenObj;
  engine::Ref<TreasureRewardItem> onceItem;
  std::vector<engine::Ref<TreasureRewardItem>> tenItems;
};

}  // namespace UI
