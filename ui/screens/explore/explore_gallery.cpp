/*
 * Registers gallery entries for the level map, the chapter list and the mode guides. Each entry
 * pairs a lambda that saves a made-up profile through Player with one that opens the screen.
 * Player overwrites the saved records, so the screens show a known state.
 */
#include "ui/screens/explore/explore_gallery.hpp"

#include <string>

#include "framework/json/json_token.hpp"
#include "game/data/common_service.hpp"
#include "game/data/game_data.hpp"
#include "game/data/utils.hpp"
#include "ui/screens/explore/chapter_dialog.hpp"
#include "ui/screens/explore/explore_dialog.hpp"
#include "ui/screens/explore/explore_templates.hpp"
#include "ui/screens/guide/guide_gallery.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/kit/gallery.hpp"

namespace UI {

namespace {

// A player past the tutorial at `unlock`, with stars on the levels passed and every mode's
// first visit behind (no unlock guide) unless `modeGuides`.
void Player(int unlock, bool modeGuides = false) {
  VelPlugin::Data::Json::JObject common;
  common.Set("IsGuideDone", true);
  common.Set("DailyCombatGuide", !modeGuides);
  common.Set("AbyssTrailGuide", !modeGuides);
  common.Set("EndlessGuide", !modeGuides);
  _Scripts::Utils::SaveJson(CommonService::kRecord, common);
  VelPlugin::Data::Json::JObject data;
  data.Set("UnlockLevel", unlock);
  data.Set("RestStrengthCount", 30);
  _Scripts::Utils::SaveJson("DataJson", data);
  VelPlugin::Data::Json::JObject stars;
  // Varies the stars by level: 1 gets 2, 2 gets 3, 3 gets 1, then the same again. Levels from
  // `unlock` on get none, so Player(1) saves an empty record.
  for (int level = 1; level < unlock; ++level) stars.Set(std::to_string(level), 1 + level % 3);
  _Scripts::Utils::SaveJson("LevelDataJson", stars);
}

}  // namespace

void RegisterExploreGalleryEntries() {
  RegisterExploreTemplates();
  for (int n = 1; n <= 5; ++n) Gallery::AddNonScreen("UI/MapChapter_" + std::to_string(n));
  Gallery::AddNonScreen(ChapterDialog::kCellTemplate);

  const char* map = ExploreDialog::kTemplate;
  // The unlocked levels pick different cases: 1 is the very first node, 25 a current boss in the
  // middle of a chapter, and 31 the first node of a new chapter, next to nine locked ones.
  Gallery::Add({"ExploreDialog_1", map, "Main", [] { Player(1); }, [] { ExploreDialog::Show(-1); }, true, 1.2});
  Gallery::Add({"ExploreDialog_25", map, "Main", [] { Player(25); }, [] { ExploreDialog::Show(-1); }, true, 1.2});
  Gallery::Add({"ExploreDialog_31", map, "Main", [] { Player(31); }, [] { ExploreDialog::Show(-1); }, true, 1.2});
  Gallery::Add({"ExploreDialog_Hard", map, "Main", [] { Player(25); },
                [] {
                  ExploreDialog::Show(-1);
                  // The tab belongs to the live page, so the switch comes after Show and is
                  // skipped if no page opened.
                  if (ExploreDialog* page = ExploreDialog::Ins()) page->HardClick();
                },
                true, 1.2});
  Gallery::Add({"ChapterDialog", ChapterDialog::kTemplate, "Main", [] { Player(75); },
                [] {
                  ExploreDialog::Show(-1);
                  ChapterDialog::Show();
                },
                true, 1.0});
  // A player who has just opened the daily boss: the pointer at the map's back button, then the
  // pointer at the mode button on the home page.
  Gallery::Add({"UnlockGuide", ExploreDialog::kUnlockGuide, "Main",
                [] { Player(MiscConfig::DailyCombatUnlock() + 1, true); }, [] { ExploreDialog::Show(-1); }, true, 1.2});
  // Holds functions rather than numbers, so the unlock level is read when an entry's setup runs,
  // not when it is registered.
  const struct {
    const char* name;
    int (*unlock)();
  } guides[] = {{"ClickDailyCombat", &MiscConfig::DailyCombatUnlock},
                {"ClickAbyssTrail", &MiscConfig::AbyssTrailUnlock},
                {"ClickEndless", &MiscConfig::EndlessUnlock}};
  for (const auto& g : guides) {
    const std::string name = g.name;
    auto unlock = g.unlock;
    // One above the unlock level is the value CheckUnlock tests for. The lambdas copy name and
    // unlock, since both end with this loop pass.
    Gallery::Add({name, "Guide/" + name, "Main", [unlock] { Player(unlock() + 1, true); },
                  [name] { ShowClickGuide(name); }, true, 0.5});
  }
  RegisterGuideGalleryEntries();
}

}  // namespace UI
