// The templates of the leaderboard screens and their gallery entries.
#include <chrono>
#include <string>

#include "engine/core/rect_transform.hpp"
#include "engine/ui/layout.hpp"
#include "framework/json/json_token.hpp"
#include "framework/util/time_util.hpp"
#include "game/data/common_service.hpp"
#include "game/data/utils.hpp"
#include "ui/screens/kit/gallery.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/leaderboard/leader_board.hpp"

namespace UI {

namespace {

constexpr int kRewardRows = 6;
// The order matters: the tab loop pairs kTabNames[i] with LeaderBoardService::kBoards[i], so a
// name added or moved here needs the same change in that table. Each name also becomes the tab's
// object name.
constexpr const char* kTabNames[] = {"EndlessScore", "EndlessLevel", "Explore", "Combat"};

// Calls a member function of the owner when the button is clicked. The listener keeps an
// engine::Ref instead of the raw pointer and looks it up on every click, so a click after the
// owner is gone does nothing.
template <typename T, typename F>
void Bind(engine::ui::Button* button, T* owner, F method) {
  engine::Ref<T> self(owner);
  button->onClick().AddListener([self, method] {
    if (T* me = self.Get()) (me->*method)();
  });
}

// With both anchors on the parent's centre, the size delta is the object's real size and no longer
// depends on how large the parent is.
void FixedRoot(engine::GameObject& root, engine::Vector2 size) {
  engine::RectTransform* rect = engine::RectTransform::Of(&root);
  rect->SetAnchorMin({0.5f, 0.5f});
  rect->SetAnchorMax({0.5f, 0.5f});
  rect->SetSizeDelta(size);
}

}  // namespace

void RegisterLeaderBoardTemplates() {
  // The page's own key stands for the whole set: once it is registered, a repeated call returns
  // before any of the templates here is registered a second time.
  if (engine::Templates::Contains(LeaderBoard::kTemplate)) return;
  Kit::RegisterCommonTemplates();

  engine::Templates::Register(LeaderBoardItem::kTemplate, [](engine::GameObject& root) {
    Kit kit(root, LeaderBoardItem::kTemplate);
    FixedRoot(root, {660, 100});
    auto* cell = root.AddComponent<LeaderBoardItem>();
    cell->bgObj = kit.Panel(&root, "Bg", {650, 92})->gameObject();
    // The two backgrounds share one size and place, and the cell holds both objects so that either
    // can be switched on its own. The tint is the same as that of the page's "Me" panel, which
    // ties the two together visually.
    engine::ui::Image* mine = kit.Panel(&root, "MyBg", {650, 92});
    mine->SetColor({1.0f, 0.85f, 0.4f, 1.0f});
    cell->myBgObj = mine->gameObject();
    // The rank picture and the rank number sit on the same spot, at x = -270, as two ways to show
    // one rank.
    cell->numberImg = kit.Icon(&root, "NumberImg", "UI/Rank/i_1", {70, 70}, {-270, 0});
    cell->numberText = kit.Value(&root, "NumberText", {100, 60}, {-270, 0}, 34);
    cell->nameText = kit.Value(&root, "Name", {280, 50}, {-60, 0}, 28, engine::ui::TextAnchor::MiddleLeft);
    cell->valueText = kit.Value(&root, "Value", {220, 50}, {200, 0}, 28, engine::ui::TextAnchor::MiddleRight);
  });

  engine::Templates::Register(LeaderBoard::kTemplate, [](engine::GameObject& root) {
    Kit kit(root, LeaderBoard::kTemplate);
    auto* page = root.AddComponent<LeaderBoard>();
    auto* back = root.AddComponent<engine::ui::Image>();
    back->SetSprite(engine::Sprites::Load("UI/Bg/LeaderBoard_Bg"));
    back->SetColor({0.1f, 0.12f, 0.2f, 1.0f});
    kit.Label(&root, "Title", {400, 80}, {0, 560}, 48);
    kit.BackButton(&root);

    // Four tabs, one wide: the bar is drawn smaller to fit the width.
    engine::GameObject* tabs = kit.Node(&root, "TabBtns", {920, 90}, {0, 460});
    // The scale shrinks the drawn bar from 920 to about 699 units (920 * 0.76), which keeps it
    // inside the 720 units of the content below. Sizes set on the tabs are still in unscaled
    // units.
    tabs->transform()->SetLocalScale({0.76f, 0.76f, 1.0f});
    auto* layout = tabs->AddComponent<engine::ui::HorizontalLayoutGroup>();
    layout->SetSpacing(4);
    layout->SetChildAlignment(engine::ui::TextAnchor::MiddleCenter);
    // The layout group only places the tabs and leaves their sizes alone. With size control or
    // forced expansion on, it would override the width each tab is given, and the selected tab
    // could not be wider than the others.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    auto* bar = tabs->AddComponent<TabButton>();
    for (std::size_t i = 0; i < std::size(kTabNames); ++i) {
      engine::GameObject* tab = kit.Node(tabs, kTabNames[i], {LeaderBoardTab::kWidth, 84});
      auto* item = tab->AddComponent<LeaderBoardTab>();
      item->leaderBoardType = LeaderBoardService::kBoards[i];
      // The highlight is built at the selected width from the start. It begins with alpha 0, so it
      // can't be seen yet, and takes no raycasts, so it can't catch clicks meant for the tab.
      engine::ui::Image* select = kit.Panel(tab, "SelectBg", {LeaderBoardTab::kSelectedWidth - 16, 84});
      select->SetRaycastTarget(false);
      select->SetColor({1, 1, 1, 0});
      item->selectBg = select->gameObject()->AddComponent<FlowImage>();
      engine::ui::Image* bg = kit.Panel(tab, "Bg", {LeaderBoardTab::kWidth - 10, 80});
      item->bg = bg;
      kit.Label(bg->gameObject(), "Text", {LeaderBoardTab::kWidth - 12, 60}, {}, 26);
      // The position in tabItems follows kTabNames, so an index names the same board for the bar
      // and the gallery: SwitchTab(2) is meant for "Explore".
      bar->tabItems.emplace_back(item);
    }

    engine::ui::Text* settlement = kit.Label(&root, "SettlementTip", {600, 200}, {0, 40}, 36);
    // The tip starts hidden while the content starts visible; the page keeps both objects so that
    // it can swap them.
    settlement->gameObject()->SetActive(false);
    page->settlementTip = settlement->gameObject();

    engine::GameObject* content = kit.Node(&root, "Content", {720, 1000}, {0, -60});
    page->contentObj = content;
    engine::ui::Text* rule = kit.Label(content, "RuleTip", {660, 36}, {0, 455}, 22);
    page->boardRuleTip = rule->gameObject();
    engine::GameObject* list = kit.Node(content, "Scroller", {680, 680}, {0, 90});
    auto* scroller = list->AddComponent<Scrovel::SimpleScroller>();
    // The scroller finds its cells by template key, so this must be the key registered above for
    // LeaderBoardItem. One cell per line makes it a plain vertical list with gaps of 8.
    scroller->parameters().cellTemplatePath = LeaderBoardItem::kTemplate;
    scroller->parameters().cellsPerLine = 1;
    scroller->parameters().spacing = {0, 8};
    page->scroller = scroller;
    engine::ui::Image* me = kit.Panel(content, "Me", {660, 130}, {0, -310});
    me->SetColor({1.0f, 0.85f, 0.4f, 1.0f});
    kit.Label(me->gameObject(), "Label", {200, 30}, {-220, 48}, 20);
    page->meRankText = kit.Value(me->gameObject(), "MeRank", {110, 60}, {-270, 0}, 34);
    page->myIDText = kit.Value(me->gameObject(), "MyID", {300, 50}, {-50, 0}, 26, engine::ui::TextAnchor::MiddleLeft);
    page->meValueText = kit.Value(me->gameObject(), "MeValue", {220, 50}, {200, 0}, 28, engine::ui::TextAnchor::MiddleRight);
    engine::ui::Button* reward = kit.Button(content, "RewardBtn", {240, 90}, {-150, -420});
    Bind(reward, page, &LeaderBoard::ShowReward);
    page->rewardBtn = reward->gameObject();
    Bind(kit.Button(&root, "MagazineBtn", {240, 90}, {150, -480}), page, &LeaderBoard::ShowMagazine);
  });

  engine::Templates::Register(LeaderBoardShowReward::kTemplate, [](engine::GameObject& root) {
    Kit kit(root, LeaderBoardShowReward::kTemplate);
    auto* dialog = root.AddComponent<LeaderBoardShowReward>();
    engine::GameObject* panel = kit.Panel(&root, "Panel", {680, 1000})->gameObject();
    kit.Label(panel, "Title", {500, 80}, {0, 440}, 44);
    for (int i = 0; i < kRewardRows; ++i) {
      // Rows are 120 high and 130 apart, which leaves gaps of 10. Row 0 is centred at y = 320 and
      // row 5 at 320 - 650 = -330, so its lower edge at -390 still lies within the panel, which
      // ends at -500. More rows need a taller panel.
      engine::GameObject* row = kit.Panel(panel, "Row" + std::to_string(i), {640, 120}, {0, 320 - 130.0f * i})->gameObject();
      auto* item = row->AddComponent<ShowRewardItem>();
      item->rankText = kit.Value(row, "Rank", {180, 60}, {-220, 0}, 30);
      engine::GameObject* parent = kit.Node(row, "Items", {420, 110}, {100, 0});
      item->itemParent = parent;
      item->itemTemplate = ItemWidgets::BuildItemIcon(kit, parent, "Template", {-150, 0}, 96);
      dialog->items.emplace_back(item);
    }
    kit.BackButton(panel, "CloseBtn");
  });

  engine::Templates::Register(LeaderBoardGetReward::kTemplate, [](engine::GameObject& root) {
    Kit kit(root, LeaderBoardGetReward::kTemplate);
    auto* dialog = root.AddComponent<LeaderBoardGetReward>();
    engine::GameObject* panel = kit.Panel(&root, "Panel", {660, 560})->gameObject();
    kit.Label(panel, "Title", {560, 80}, {0, 210}, 44);
    kit.Label(panel, "Tip", {600, 60}, {0, 130}, 26);
    engine::GameObject* parent = kit.Node(panel, "Items", {600, 160}, {0, 0});
    dialog->itemParent = parent;
    dialog->itemTemplate = ItemWidgets::BuildItemIcon(kit, parent, "Template", {-130, 0}, 120, true);
    engine::ui::Button* ok = kit.Button(panel, "OkBtn", {260, 90}, {0, -200});
    ok->gameObject()->AddComponent<MenuBackBtn>();
  });
}

namespace {

// Saves the player state that the gallery entries start from: the guide done and level 12
// unlocked. Both objects are built fresh with a single key, so nothing from earlier records is
// merged into them.
void BoardPlayer() {
  VelPlugin::Data::Json::JObject common;
  common.Set("IsGuideDone", true);
  _Scripts::Utils::SaveJson(CommonService::kRecord, common);
  VelPlugin::Data::Json::JObject profile;
  profile.Set("UnlockLevel", 12);
  _Scripts::Utils::SaveJson("DataJson", profile);
}

// Opens the page on tab `index`.
void ShowTab(int index) {
  LeaderBoard::Show();
  LeaderBoard* page = LeaderBoard::Ins();
  // The instance is looked up after Show, and without a page the call ends quietly with no tab
  // switched.
  if (!page) return;
  if (auto* bar = page->gameObject()->GetComponentInChildren<TabButton>()) bar->SwitchTab(index);
}

}  // namespace

void RegisterLeaderBoardGalleryEntries() {
  Gallery::AddNonScreen(LeaderBoardItem::kTemplate);
  // Adds one entry per board, named after its type. The lambda captures i by value because it runs
  // after the loop has ended, when a reference to i would no longer be valid.
  for (int i = 0; i < 4; ++i)
    Gallery::Add({"LeaderBoard_" + std::string(LeaderBoardTypeName(LeaderBoardService::kBoards[i])),
                  LeaderBoard::kTemplate, "Main", BoardPlayer, [i] { ShowTab(i); }});
  // Shows the page under a fixed clock. The replaced clock returns the same moment on every call,
  // so time does not advance for code that reads it. It is set in the preparing callback, apart
  // from the one that opens the page.
  Gallery::Add({"LeaderBoard_Sunday", LeaderBoard::kTemplate, "Main",
                [] {
                  BoardPlayer();
                  // 2026-06-07, a Sunday.
                  TimeUtil::SetClock(
                      [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1780822800)); });
                },
                [] { ShowTab(0); }});
  // ShowReward is a member of the page, so the page has to be opened first; the reward list then
  // opens from it.
  Gallery::Add({"LeaderBoardShowReward", LeaderBoardShowReward::kTemplate, "Main", BoardPlayer, [] {
                  ShowTab(0);
                  if (LeaderBoard* page = LeaderBoard::Ins()) page->ShowReward();
                }});
  // Needs no leaderboard page: two sample rewards, 120 rubies and 15000 coins, go straight to
  // Show.
  Gallery::Add({"LeaderBoardReward", LeaderBoardGetReward::kTemplate, "Main", BoardPlayer,
                [] { LeaderBoardGetReward::Show({Item(ItemType::Ruby, 120), Item(ItemType::Coin, 15000)}); }});
}

}  // namespace UI
