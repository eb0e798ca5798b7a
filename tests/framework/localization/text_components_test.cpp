// ShowByLang, TextLocalizedHelper, TextHelper and LangItem on objects built like templates.

#include "framework/localization/text_components.hpp"

#include <gmock/gmock.h>

#include "engine/core/templates.hpp"
#include "engine/ui/text.hpp"
#include "framework/localization/lang_item.hpp"
#include "framework/localization/localized_util.hpp"
#include "framework/localization/lstring.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "tests/framework/localization/localization_fixture.hpp"

namespace localization_test {
namespace {

using engine::GameObject;
using engine::ui::Text;
using VelPlugin::Localization::LangItem;
using VelPlugin::Localization::LocalTextPlatform;
using VelPlugin::Localization::LString;
using VelPlugin::Localization::ShowByLang;
using VelPlugin::Localization::TextLocalizedHelper;
using VelPlugin::Security::PlayerPrefsAES;
using VelLocalization::TextHelper;

// Gives two languages the same three keys and builds objects from throwaway templates. A test
// picks the language first and builds afterwards, since the components read the language and the
// dictionary when they wake.
class TextComponentsTest : public LocalizationTest {
 protected:
  void SetUp() override {
    LocalizationTest::SetUp();
    testsupport::WriteFile(Shipped("zh/UIPrefabText.json"), R"({"Title": "设置", "Hello": "你好"})");
    testsupport::WriteFile(Shipped("en/UIPrefabText.json"), R"({"Title": "Settings", "Hello": "Hello"})");
    testsupport::WriteFile(Shipped("zh/ClientScriptText.json"), R"({"SwitchLangSucc": "语言切换成功"})");
    testsupport::WriteFile(Shipped("en/ClientScriptText.json"), R"({"SwitchLangSucc": "Language changed."})");
  }
  void TearDown() override {
    // Templates are registered under a path for the whole process; left in place they would
    // outlive the test, along with the builders' references to its locals.
    for (const auto& path : registered_) engine::Templates::Unregister(path);
    LocalizationTest::TearDown();
  }

  void UseLanguage(LanguageEnum language) {
    // The old texts go first so that no key is replaced and logged. Init comes before the loads
    // because the language decides which folder they read.
    LocalizedDict::UnLoad();
    Localization::Init(language);
    LString::Load_UIPrefabText();
    LString::Load_ClientScriptText();
  }

  // Builds a one-off template and instantiates it, so fields are set before Awake runs.
  GameObject* Build(engine::TemplateBuilder builder) {
    // The number of templates so far makes the path unique within a test: Test/L10n0, then
    // Test/L10n1.
    const std::string path = "Test/L10n" + std::to_string(registered_.size());
    engine::Templates::Register(path, std::move(builder));
    registered_.push_back(path);
    return engine::Instantiate(path);
  }

  std::vector<std::string> registered_;
};

// An object is active exactly when "the language is in langs" equals show. For {zh} with show
// false, zh gives true against false, so the object is hidden, and en gives false against false,
// so it stays. An empty list holds no language, so show false leaves the object visible and show
// true hides it.
TEST_F(TextComponentsTest, ShowByLangTable) {
  const struct {
    std::vector<LanguageEnum> langs;
    bool show;
    LanguageEnum language;
    bool active;
  } cases[] = {
      {{LanguageEnum::zh}, false, LanguageEnum::zh, false},
      {{LanguageEnum::zh}, false, LanguageEnum::en, true},
      {{LanguageEnum::zh}, false, LanguageEnum::zht, true},
      {{LanguageEnum::zh, LanguageEnum::zht}, true, LanguageEnum::zht, true},
      {{LanguageEnum::zh}, true, LanguageEnum::en, false},
      {{}, false, LanguageEnum::zh, true},
      {{}, true, LanguageEnum::zh, false},
  };
  for (const auto& c : cases) {
    Localization::Init(c.language);
    GameObject* root = Build([&](GameObject& r) {
      auto* rule = r.AddComponent<ShowByLang>();
      rule->langs = c.langs;
      rule->show = c.show;
    });
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->activeSelf(), c.active) << ToString(c.language) << " show=" << c.show;
  }
}

TEST_F(TextComponentsTest, ShowByLangSetsItsTargetsNotItself) {
  Localization::Init(LanguageEnum::en);
  GameObject* first = nullptr;
  GameObject* second = nullptr;
  // The builder runs on the instance itself, so the pointers it stores outside are the live
  // children the checks look at.
  GameObject* root = Build([&](GameObject& r) {
    first = GameObject::Create("First", r.transform());
    second = GameObject::Create("Second", r.transform());
    auto* rule = r.AddComponent<ShowByLang>();
    rule->langs = {LanguageEnum::en};
    rule->show = false;
    rule->Targets = {first, second};
  });
  EXPECT_TRUE(root->activeSelf());
  EXPECT_FALSE(first->activeSelf());
  EXPECT_FALSE(second->activeSelf());
}

TEST_F(TextComponentsTest, TextHelpersPutTheLocalizedText) {
  UseLanguage(LanguageEnum::zh);
  Text* all = nullptr;
  Text* android = nullptr;
  Text* ios = nullptr;
  Text* helper = nullptr;
  Text* noKey = nullptr;
  Build([&](GameObject& r) {
    // Adds a child whose helper has its key and platform before it wakes; the returned Text shows
    // afterwards whether "template" was replaced.
    const auto add = [&](const char* name, LocalTextPlatform platform) {
      GameObject* child = GameObject::Create(name, r.transform());
      Text* text = child->AddComponent<Text>();
      text->SetText("template");
      auto* h = child->AddComponent<TextLocalizedHelper>();
      h->Key = "Title";
      h->Platform = platform;
      return text;
    };
    all = add("All", LocalTextPlatform::All);
    android = add("Android", LocalTextPlatform::Android);
    ios = add("Ios", LocalTextPlatform::Ios);

    GameObject* child = GameObject::Create("Helper", r.transform());
    helper = child->AddComponent<Text>();
    child->AddComponent<TextHelper>()->Key = "Hello";
    GameObject* empty = GameObject::Create("NoKey", r.transform());
    noKey = empty->AddComponent<Text>();
    noKey->SetText("as made");
    // A TextHelper without a key leaves the text alone and, by the error count below, does not
    // report a missing key.
    empty->AddComponent<TextHelper>();
  });
  EXPECT_EQ(all->text(), "设置");
  EXPECT_EQ(android->text(), "设置");
  // A helper for another platform does nothing, so the template's own text stays. The Android one
  // applies in this build.
  EXPECT_EQ(ios->text(), "template");
  EXPECT_EQ(helper->text(), "你好");
  EXPECT_EQ(noKey->text(), "as made");
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

// Both objects lack a Text, but one error is expected: TextLocalizedHelper reports it, TextHelper
// stays quiet.
TEST_F(TextComponentsTest, MissingTextComponents) {
  UseLanguage(LanguageEnum::en);
  Build([&](GameObject& r) {
    r.AddComponent<TextLocalizedHelper>()->Key = "Title";
    GameObject* child = GameObject::Create("Silent", r.transform());
    child->AddComponent<TextHelper>()->Key = "Title";
  });
  EXPECT_EQ(log_.Messages(engine::LogLevel::Error), (std::vector<std::string>{"没有找到Text组件"}));
}

TEST_F(TextComponentsTest, TextHelperTemplateTools) {
  GameObject* object = GameObject::Create("Label");
  Text* text = object->AddComponent<Text>();
  auto* helper = object->AddComponent<TextHelper>();
  helper->OriginStringValue = "Original";
  text->SetText("shown");
  // A text that is showing is not overwritten. After DebugClean has emptied it, DebugRecover puts
  // back OriginStringValue, "Original", and not the "shown" that was there before.
  helper->DebugRecover();
  EXPECT_EQ(text->text(), "shown");
  helper->DebugClean();
  EXPECT_EQ(text->text(), "");
  helper->DebugRecover();
  EXPECT_EQ(text->text(), "Original");
}

TEST_F(TextComponentsTest, LangItemMarksTheCurrentLanguage) {
  UseLanguage(LanguageEnum::zh);
  LangItem* zhItem = nullptr;
  LangItem* enItem = nullptr;
  GameObject* zhTick = nullptr;
  GameObject* enTick = nullptr;
  Build([&](GameObject& r) {
    // tick is a reference to the caller's pointer, so creating the object here also fills zhTick
    // or enTick for the checks.
    const auto add = [&](const char* name, LanguageEnum language, GameObject*& tick) {
      GameObject* entry = GameObject::Create(name, r.transform());
      tick = GameObject::Create("Tick", entry->transform());
      auto* item = entry->AddComponent<LangItem>();
      item->langEnum = language;
      item->tick = tick;
      return item;
    };
    zhItem = add("Zh", LanguageEnum::zh, zhTick);
    enItem = add("En", LanguageEnum::en, enTick);
  });
  Frames(1);
  EXPECT_TRUE(zhItem->isOn());
  EXPECT_FALSE(enItem->isOn());
  EXPECT_TRUE(zhTick->activeSelf());
  EXPECT_FALSE(enTick->activeSelf());

  // The current language's entry changes nothing and stores nothing.
  int saves = 0;
  LanguageSwitch::SaveProfile = [&] { ++saves; };
  zhItem->OnClick();
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(PlayerPrefsAES::GetString("lang"), std::nullopt);
}

TEST_F(TextComponentsTest, LangItemSwitchesTheWholeGame) {
  UseLanguage(LanguageEnum::zh);
  LangItem* enItem = nullptr;
  Build([&](GameObject& r) {
    enItem = r.AddComponent<LangItem>();
    enItem->langEnum = LanguageEnum::en;
  });
  Frames(1);

  // The save and rebuild hooks record the text that "Title" has when they are called, which shows
  // on which side of the table change each one runs.
  std::vector<std::string> steps;
  LanguageSwitch::SaveProfile = [&] {
    // The choice is stored before the profile is saved, and the old texts are still loaded.
    steps.push_back("save:" + PlayerPrefsAES::GetString("lang", "-") + ":" +
                    VelPlugin::Localization::LocalizedUtil::T("Title"));
  };
  LanguageSwitch::RebuildScreens = [&] { steps.push_back("rebuild:" + VelPlugin::Localization::LocalizedUtil::T("Title")); };
  LanguageSwitch::ShowTip = [&](const std::string& tip) { steps.push_back("tip:" + tip); };
  enItem->OnClick();

  // The order matters: store and save with the old tables, then change language and tables, then
  // rebuild, so the new screens pick up "Settings". The tip comes last and is already in the new
  // language.
  EXPECT_THAT(steps, ::testing::ElementsAre("save:en:设置", "rebuild:Settings", "tip:Language changed."));
  EXPECT_EQ(Localization::Language(), LanguageEnum::en);
  // The culture follows the language, so numbers are formatted to match the new texts.
  EXPECT_EQ(engine::text::Culture::Current().Name(), "en-US");
  // Only the new language's tables are loaded.
  EXPECT_EQ(LocalizedDict::Ins().Dict().size(), 3u);
}

// The hooks are optional. Without them the choice is stored, the language changes and the tip goes
// to the log as Info, in Chinese because the new tables are in by then. Two warnings are logged on
// the way.
TEST_F(TextComponentsTest, LangSwitchWithoutGameHooksStillSwitches) {
  UseLanguage(LanguageEnum::en);
  VelPlugin::Localization::LanguageSwitch::SwitchTo(LanguageEnum::zh);
  EXPECT_EQ(Localization::Language(), LanguageEnum::zh);
  EXPECT_EQ(PlayerPrefsAES::GetString("lang"), "zh");
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "语言切换成功"));
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 2u);
}

}  // namespace
}  // namespace localization_test
