/*
 * Lists the chapters of ten levels each, with their stars and lock state, and takes the player to
 * the one tapped. Show registers the templates and has the menu cover the screen with the page;
 * OnUIShow then computes a ChapterInfo per chapter and gives the rows to the scroller. The
 * scroller's cells are filled through UpdateCell, which also keeps the chapter and its lock state
 * for a later OnClick. Rows are snapshots of the profile, taken anew at each showing.
 */
#include "ui/screens/explore/chapter_dialog.hpp"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_mask.hpp"
#include "framework/localization/localized_util.hpp"
#include "game/data/game_config_loader.hpp"
#include "game/data/game_data.hpp"
#include "game/data/services.hpp"
#include "ui/screens/explore/escape_click.hpp"
#include "ui/screens/explore/explore_dialog.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/menu/mod_menu.hpp"
#include "ui/toolkit/effects/ugui_grey.hpp"

namespace UI {

namespace {
using VelPlugin::Localization::LocalizedUtil;

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
  if (engine::GameObject* o = go.Get()) o->SetActive(on);
}
}  // namespace

// Chapters reuse seven map pictures in turn: chapter 1 has index 0, chapter 7 index 6 and chapter
// 8 index 0 again.
ChapterInfo::ChapterInfo(int chapter) : Chapter(chapter), MapIndex((chapter - 1) % 7) {
  const GameData* profile = GameData::Ins();
  // Without a profile the level counts as 1, which leaves chapter 1 open and the later ones
  // locked.
  const int u = profile ? profile->UnlockLevel() : 1;
  // Chapter 3 covers levels 21 to 30 and opens once level 21 is unlocked, as 10 * 3 - 9 = 21.
  IsUnlock = u >= 10 * chapter - 9;
  if (!IsUnlock || !profile) return;
  for (int level = 10 * chapter - 9; level <= 10 * chapter; ++level) StarNum += profile->GetLevelStar(level);
  // Ten levels at three stars make 30; the cap keeps the sum within the " / 30" that the cell
  // prints.
  StarNum = std::min(StarNum, 30);
}

void ChapterItem::UpdateCell(Scrovel::SimpleViewHolder& holder, const std::any& data) {
  (void)holder;
  // The pointer form of any_cast gives null on another type instead of throwing, and the cell then
  // keeps what it showed.
  const ChapterInfo* info = std::any_cast<ChapterInfo>(&data);
  if (!info) return;
  chapter_ = info->Chapter;
  unlocked_ = info->IsUnlock;
  const std::string title = LocalizedUtil::T("Chapter", info->Chapter);
  if (info->IsUnlock) {
    if (engine::ui::Image* bar = progress.Get()) bar->SetFillAmount(info->ProgressRate());
    if (engine::ui::Text* text = progressText.Get()) text->SetText(std::to_string(info->StarNum) + " / 30");
    if (engine::ui::Text* text = chapter.Get()) text->SetText(title);
  } else if (engine::ui::Text* text = chapterHui.Get()) {
    text->SetText(title);
  }
  // Both halves are switched on every update, so a cell that is given another chapter does not
  // keep the look of the last one.
  SetActive(unlockObj, info->IsUnlock);
  SetActive(noUnlockObj, !info->IsUnlock);
  if (engine::ui::Image* icon = mapIcon.Get()) {
    // The icon's own material is kept from the first update, before any greying; read later, it
    // could be the grey one and the colours could not be brought back. The flag, not the pointer,
    // marks it as taken, so a null material is remembered as well.
    if (!haveMaterial_) {
      haveMaterial_ = true;
      ownMaterial_ = icon->material();
    }
    icon->SetSprite(engine::Sprites::Load("MapIcon/" + std::to_string(info->MapIndex)));
    VelPlugin::UI::UGUIGrey::SetGreyMaterail(icon, !info->IsUnlock, ownMaterial_);
  }
}

void ChapterItem::OnClick() {
  // A cell that was never filled counts as locked or has no valid chapter, so tapping it does
  // nothing.
  if (!unlocked_ || chapter_ < 1) return;
  if (ModMenu* menu = ModMenu::Ins()) menu->Back(true);
  if (ExploreDialog* map = ExploreDialog::Ins()) map->GoToChapter(chapter_);
}

std::vector<ChapterInfo> ChapterDialog::Chapters() {
  const ::GameConfigLoader* tables = Services::GameConfigLoader();
  const int count = tables ? tables->LevelCount() : 0;
  std::vector<ChapterInfo> chapters;
  // A last chapter with fewer than ten levels still gets a row: 25 levels give offsets 0, 10 and
  // 20, thus chapters 1 to 3. Without tables the count is 0 and the list is empty.
  for (int offset = 0; offset < count; offset += 10) chapters.emplace_back(offset / 10 + 1);
  return chapters;
}

void ChapterDialog::Show() {
  ModMenu* menu = ModMenu::Ins();
  if (!menu) return;
  // Must precede Cover, which refers to the page by its template name.
  ExploreDialog::RegisterTemplates();
  menu->Cover({kTemplate});
}

void ChapterDialog::OnUIShow(const VelUI::UIArgs& args) {
  VelUI::SingleUiBehaviour<ChapterDialog>::OnUIShow(args);
  Scrovel::SimpleScroller* grid = list.Get();
  if (!grid) return;
  auto rows = std::make_shared<Scrovel::DataList>();
  int unlocked = 0;
  for (const ChapterInfo& info : Chapters()) {
    if (info.IsUnlock) ++unlocked;
    rows->emplace_back(info);
  }
  grid->SetDatas(rows);
  // Each showing starts from the top, whatever place the list was left at.
  grid->SetScrollPosition(0);
  // Glides towards the newest open chapters: with 9 unlocked it scrolls to 5, while with 6 or
  // fewer it stays at the top. The threshold also keeps the target from going below 3.
  if (unlocked > 6) grid->SmoothScrollTo(unlocked - 4, 0.3f);
}

void ChapterDialog::RegisterTemplate() {
  // Both registrations are guarded by name, so calling this again changes nothing. The cell has
  // its own check, apart from the page's, so either can be added when the other already exists.
  if (!engine::Templates::Contains(kCellTemplate)) {
    engine::Templates::Register(kCellTemplate, [](engine::GameObject& root) {
      Kit kit(root, kCellTemplate);
      engine::RectTransform* rect = engine::RectTransform::Of(&root);
      rect->SetAnchorMin({0.5f, 0.5f});
      rect->SetAnchorMax({0.5f, 0.5f});
      rect->SetSizeDelta({640, 170});
      auto* back = root.AddComponent<engine::ui::Image>();
      back->SetSprite(engine::Sprites::Load("UI/Panel/ChapterItem_Bg"));
      auto* item = root.AddComponent<ChapterItem>();
      auto* button = root.AddComponent<engine::ui::Button>();
      button->SetTargetGraphic(back);
      // The listener holds a Ref, so a click that arrives after the cell is gone finds nothing and
      // is dropped.
      engine::Ref<ChapterItem> self(item);
      button->onClick().AddListener([self] {
        if (ChapterItem* me = self.Get()) me->OnClick();
      });
      item->mapIcon = kit.Icon(&root, "MapIcon", "MapIcon/0", {200, 140}, {-200, 0});
      engine::GameObject* on = kit.Node(&root, "Unlock", {400, 150}, {100, 0});
      item->chapter = kit.Value(on, "Chapter", {380, 56}, {0, 40}, 38, engine::ui::TextAnchor::MiddleLeft);
      engine::ui::Image* bar = kit.Icon(on, "ProgressBg", "UI/Panel/ChapterItem_ProgressBg", {300, 30}, {-40, -30});
      engine::ui::Image* fill = kit.Icon(bar->gameObject(), "Progress", "UI/Panel/ChapterItem_Progress", {300, 30});
      fill->SetColor({1.0f, 0.8f, 0.2f, 1.0f});
      // The Filled type is what makes the fill amount from UpdateCell set the visible length of
      // the bar.
      fill->SetType(engine::ui::ImageType::Filled);
      fill->SetFillMethod(engine::ui::FillMethod::Horizontal);
      item->progress = fill;
      kit.Icon(on, "Star", "UI/Icon/ChapterItem_Star", {40, 40}, {135, -30});
      item->progressText = kit.Value(on, "ProgressText", {140, 36}, {130, 10}, 24);
      item->unlockObj = on;
      // Lies at the same place as the "Unlock" node; UpdateCell shows one of the two.
      engine::GameObject* off = kit.Node(&root, "NoUnlock", {400, 150}, {100, 0});
      item->chapterHui = kit.Value(off, "Chapter", {380, 56}, {0, 40}, 38, engine::ui::TextAnchor::MiddleLeft);
      item->chapterHui.Get()->SetColor({0.6f, 0.6f, 0.6f, 1.0f});
      kit.Icon(off, "Lock", "UI/Icon/ChapterItem_Lock", {48, 56}, {-160, -30});
      kit.Label(off, "Tip", {300, 40}, {20, -30}, 24, engine::ui::TextAnchor::MiddleLeft);
      item->noUnlockObj = off;
    });
  }
  if (engine::Templates::Contains(kTemplate)) return;
  engine::Templates::Register(kTemplate, [](engine::GameObject& root) {
    Kit kit(root, kTemplate);
    auto* back = root.AddComponent<engine::ui::Image>();
    back->SetSprite(engine::Sprites::Load("UI/BG/bg_chapter"));
    auto* page = root.AddComponent<ChapterDialog>();
    engine::GameObject* top = kit.Node(&root, "Top", {720, 120}, {0, 570});
    engine::ui::Button* backBtn = kit.Button(top, "BackBtn", {96, 96}, {-300, 0}, false);
    // Closes the list's own group, wherever it lies.
    engine::Ref<ChapterDialog> self(page);
    backBtn->onClick().AddListener([self] {
      ModMenu* menu = ModMenu::Ins();
      ChapterDialog* me = self.Get();
      if (!menu || !me) return;
      menu->Close(menu->GroupOf(me->gameObject()), true);
    });
    backBtn->gameObject()->AddComponent<EscapeClick>();
    kit.Label(top, "Title", {400, 70}, {0, 0}, 44);
    engine::GameObject* holder = kit.Node(&root, "List", {660, 1060}, {0, -50});
    // Inactive while the scroller is added and configured, so that it wakes with its cell
    // template, spacing and padding already set. Activating it earlier would wake it without them.
    holder->SetActive(false);
    holder->AddComponent<engine::ui::RectMask2D>();
    auto* grid = holder->AddComponent<Scrovel::SimpleScroller>();
    grid->parameters().cellTemplatePath = kCellTemplate;
    grid->parameters().spacing = {0, 16};
    grid->parameters().paddingStart = 8;
    holder->SetActive(true);
    page->list = grid;
  });
}

}  // namespace UI
