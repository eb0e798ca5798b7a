// Language-first loads of assets, streaming assets and downloaded files.

#include "framework/localization/lresources.hpp"

#include <gmock/gmock.h>

#include "framework/resources/res_manager.hpp"
#include "tests/framework/localization/localization_fixture.hpp"

namespace localization_test {
namespace {

using VelPlugin::Localization::LResources;
using VelPlugin::Update::ResManager;
using VelPlugin::Update::ResObject;
using VelPlugin::Update::TextAsset;

std::string TextOf(const ResObject& object) {
  auto text = object.TryAs<TextAsset>();
  return text ? text->text() : std::string("<none>");
}

class LResourcesTest : public LocalizationTest {
 protected:
  void SetUp() override {
    LocalizationTest::SetUp();
    // Title exists both plain and below zh, while Plain has no localized copy, so one language
    // covers both the preferred copy and the fallback.
    testsupport::WriteFile(Shipped("UI/Title.txt"), "plain");
    testsupport::WriteFile(Shipped("zh/UI/Title.txt"), "localized");
    testsupport::WriteFile(Shipped("UI/Plain.txt"), "only plain");
  }
};

TEST_F(LResourcesTest, TheLocalizedCopyComesFirst) {
  Localization::Init(LanguageEnum::zh);
  EXPECT_EQ(TextOf(LResources::Load("UI/Title")), "localized");
  EXPECT_EQ(LResources::Load<TextAsset>("UI/Title")->text(), "localized");
  EXPECT_EQ(TextOf(LResources::Load("UI/Plain")), "only plain");
  EXPECT_FALSE(LResources::Load("UI/Nothing"));
  EXPECT_EQ(LResources::Load<TextAsset>("UI/Nothing"), nullptr);

  // None of these languages has a folder here. zht does not borrow the zh copy: a language looks
  // in its own folder and then at the plain path.
  for (LanguageEnum other : {LanguageEnum::en, LanguageEnum::unkonwn, LanguageEnum::zht}) {
    Localization::Init(other);
    EXPECT_EQ(TextOf(LResources::Load("UI/Title")), "plain");
  }
}

TEST_F(LResourcesTest, AsynchronousLoadsCallBackOnce) {
  Localization::Init(LanguageEnum::zh);
  std::vector<std::string> results;
  LResources::LoadAsync("UI/Title", [&](ResObject o) { results.push_back(TextOf(o)); });
  LResources::LoadAsync<TextAsset>("UI/Plain", [&](ResObject o) { results.push_back(TextOf(o)); });
  // A load that finds nothing still calls back, with an empty object, so a caller waiting for the
  // answer is not left hanging.
  LResources::LoadAsync("UI/Nothing", [&](ResObject o) { results.push_back(TextOf(o)); });
  Frames(10);
  // The order in which the loads finish is not part of the check, but the count is: a second
  // callback would add a fourth entry.
  EXPECT_THAT(results, ::testing::UnorderedElementsAre("localized", "only plain", "<none>"));
}

TEST_F(LResourcesTest, StreamingAssetsTryTheLanguageFolderFirst) {
  testsupport::WriteFile(Streaming("Notice.txt"), "plain notice");
  testsupport::WriteFile(Streaming("en/Notice.txt"), "english notice");
  Localization::Init(LanguageEnum::en);
  auto read = LResources::LoadStreamingAsset("Notice.txt");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Text(), "english notice");

  Localization::Init(LanguageEnum::jp);
  read = LResources::LoadStreamingAsset("Notice.txt");
  ASSERT_TRUE(read);
  // The failed try in the jp folder leaves no trace in the read that is returned.
  EXPECT_TRUE(read->Error().empty());
  EXPECT_EQ(read->Text(), "plain notice");

  // Neither copy: the plain path's read with its error.
  read = LResources::LoadStreamingAsset("Missing.txt");
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->Error().empty());

  std::vector<std::string> texts;
  int calls = 0;
  Localization::Init(LanguageEnum::en);
  LResources::LoadStreamingAssetAsync("Notice.txt", [&](engine::WebRequestPtr r) {
    ++calls;
    texts.push_back(r ? r->Text() : "<none>");
  });
  // The language changes while the first read may still be running. That read must still deliver
  // the English text, so the folder is chosen when the load is asked for.
  Localization::Init(LanguageEnum::jp);
  LResources::LoadStreamingAssetAsync("Notice.txt", [&](engine::WebRequestPtr r) {
    ++calls;
    texts.push_back(r ? r->Text() : "<none>");
  });
  // Waits for the two callbacks, but for at most 2000 frames, so a lost callback fails the check
  // below instead of hanging the run.
  for (int i = 0; i < 2000 && calls < 2; ++i) Frames(1);
  EXPECT_EQ(calls, 2);
  EXPECT_THAT(texts, ::testing::UnorderedElementsAre("english notice", "plain notice"));
}

TEST_F(LResourcesTest, DownloadedFilesByPlainName) {
  testsupport::WriteFile(fs::path(ResManager::FullDownloadDir()) / ".patchIndex", "x");
  Localization::Init(LanguageEnum::en);
  const auto file = LResources::ReqFile(".patchIndex");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->Name, ".patchIndex");
  EXPECT_FALSE(LResources::ReqFile("nothing"));
}

}  // namespace
}  // namespace localization_test
