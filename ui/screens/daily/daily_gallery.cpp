// The gallery's pictures of the sign-in, the sign-in gifts and the tasks and achievements.
#include "ui/screens/daily/daily_gallery.hpp"

#include <string>

#include "framework/json/json_token.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "framework/util/time_util.hpp"
#include "game/data/common_service.hpp"
#include "game/data/daily_task.hpp"
#include "game/data/utils.hpp"
#include "ui/screens/daily/daily_sign.hpp"
#include "ui/screens/daily/daily_task_dialog.hpp"
#include "ui/screens/daily/sign_dialogs.hpp"
#include "ui/screens/kit/gallery.hpp"
#include "ui/screens/settings/setting_dialog.hpp"
#include "ui/screens/tips/widgets.hpp"

namespace UI {

namespace {

using VelPlugin::Data::Json::JArray;
using VelPlugin::Data::Json::JObject;
using VelPlugin::Security::PlayerPrefsAES;

// A player past the tutorial with `signs` sign-ins made and the gifts `taken` taken.
void Player(int signs, std::initializer_list<int> taken = {}) {
  JObject common;
  common.Set("IsGuideDone", true);
  _Scripts::Utils::SaveJson(CommonService::kRecord, common);
  JObject profile;
  profile.Set("UnlockLevel", 6);
  profile.Set("SignNum", signs);
  auto gifts = std::make_shared<JArray>();
  for (int i : taken) gifts->Add(i);
  profile.Set("AlreadySignGift", gifts);
  _Scripts::Utils::SaveJson("DataJson", profile);
}

// `days` of the run done, the last one `daysAgo` days ago (none: never signed).
void Signed(int days, int daysAgo) {
  Player(days);
  PlayerPrefsAES::SetInt(DailySign::kSignDayNum, days);
  if (daysAgo >= 0)
    PlayerPrefsAES::SetLong(DailySign::kLastSignTime, TimeUtil::TodayStamp() + 3600 - daysAgo * DailySign::OneDay);
}

// Today's tasks: the video task complete (with `taskDone`, else nearly), the battles open, the
// kills collected; the kills achievement's first stage complete, the battles one open and the
// video one collected once. Without a complete task the dialog opens on the achievements.
void Tasks(bool taskDone) {
  Player(1);
  JObject tasks;
  auto task = [&](int type, int progress, bool received) {
    auto status = std::make_shared<JObject>();
    status->Set("Progress", progress);
    status->Set("IsReceive", received);
    tasks.Set(std::to_string(type), status);
  };
  task(1002, taskDone ? 3 : 2, false);
  task(1003, 2, false);
  task(1004, 300, true);
  _Scripts::Utils::SaveJson(DailyTask::kTaskStatus, tasks);
  JObject achievements;
  auto achievement = std::make_shared<JObject>();
  auto add = [&](const std::string& key, int progress, std::initializer_list<bool> receives) {
    auto status = std::make_shared<JObject>();
    status->Set("Progress", progress);
    auto flags = std::make_shared<JArray>();
    for (bool r : receives) flags->Add(r);
    status->Set("Receives", flags);
    achievements.Set(key, status);
  };
  add("10020", 12, {true, false, false, false, false, false});
  add("10030", 4, {false, false, false, false, false, false});
  add("10040", 150, {false, false, false, false, false, false});
  _Scripts::Utils::SaveJson(DailyTask::kAchievementStatus, achievements);
  PlayerPrefsAES::SetInt(DailyTask::kTaskCompleteNum, taskDone ? 1 : 0);
  PlayerPrefsAES::SetBool(DailyTask::kAchievementCompleteNum, true);
  PlayerPrefsAES::SetLong(DailyTask::kFlushTaskTime, TimeUtil::Timestamp());
}

}  // namespace

void RegisterDailyGalleryEntries() {
  // The gallery draws every screen in one process: the sign-in never opens by itself over
  // another screen's picture.
  DailySignDialog::AlreadyShow = true;
  Gallery::AddNonScreen(AchievementItem::kTemplate);
  Gallery::Add({"DailySignDialog_Day1", DailySignDialog::kTemplate, "Main", [] { Signed(0, -1); },
                [] { DailySignDialog::Show(); }});
  Gallery::Add({"DailySignDialog_Day4Signed", DailySignDialog::kTemplate, "Main", [] { Signed(4, 0); },
                [] { DailySignDialog::Show(); }});
  Gallery::Add({"DailySignDialog_Day7", DailySignDialog::kTemplate, "Main", [] { Signed(6, 1); },
                [] { DailySignDialog::Show(); }});
  Gallery::Add({"SignGiftDialog_One", SignGiftDialog::kTemplate, "Main", [] { Player(3); },
                [] { SignGiftDialog::Show(); }});
  Gallery::Add({"SignGiftDialog_Two", SignGiftDialog::kTemplate, "Main", [] { Player(8); },
                [] { SignGiftDialog::Show(); }});
  Gallery::Add({"DailyTaskDialog_Tasks", DailyTaskDialog::kTemplate, "Main", [] { Tasks(true); },
                [] { DailyTaskDialog::Show(); }});
  Gallery::Add({"DailyTaskDialog_Achievements", DailyTaskDialog::kTemplate, "Main", [] { Tasks(false); },
                [] { DailyTaskDialog::Show(); }});
  RegisterSettingGalleryEntries();
}

}  // namespace UI
