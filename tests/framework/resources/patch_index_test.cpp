/*
 * Tests the index of downloadable patches: its defaults, how it is read from a JSON document,
 * compared with another index, checked against files on disk, and saved encrypted. An entry whose
 * MD5 is empty or absent is a delete marker, and that rule shapes the totals, the update filter
 * and the file check alike. Names coming from a document pass through the name check before they
 * enter the map. Tests that write the index or check files on disk start the resource manager
 * first, because its first use creates the download directory.
 */
#include "framework/resources/patch_index.hpp"

#include <gmock/gmock.h>

#include "framework/resources/uresources.hpp"
#include "framework/security/des_util.hpp"
#include "framework/security/md5_util.hpp"
#include "tests/framework/resources/resources_test_support.hpp"

namespace resources_test {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
using VelPlugin::Data::Json::JObject;
using VelPlugin::Update::IsSafePatchName;
using VelPlugin::Update::MainPakIndex;
using VelPlugin::Update::Patch;
using VelPlugin::Update::PatchIndex;
using VelPlugin::Update::PatchMap;
using VelPlugin::Update::ResManager;

// Keeps the map's own iteration order, so an ElementsAre check on the result pins the order of the
// patches as well as their names.
std::vector<std::string> Names(const PatchMap& map) {
  std::vector<std::string> names;
  for (const auto& [name, patch] : map) names.push_back(name);
  return names;
}

// Fills the map through Set in list order, which is the order the tests later expect back. Set is
// called on the map directly, so the name check of the index plays no part here.
PatchMap Map(std::initializer_list<std::pair<std::string, Patch>> entries) {
  PatchMap map;
  for (const auto& [name, patch] : entries) map.Set(name, patch);
  return map;
}

// The patch index reads the shipped key asset, so this fixture keeps the real resources.
class PatchIndexTest : public ResourcesTest {
 protected:
  // The base SetUp points the resources folder at an empty temporary one, so the override has to
  // be cleared after that call, not before it. With the temporary folder left in place, the key
  // asset would not be found and the encrypted index could not be written or read.
  void SetUp() override {
    ResourcesTest::SetUp();
    engine::Paths::SetResourcesDir({});
  }
};

TEST_F(PatchIndexTest, DefaultsOfTheEmptyIndexAndTheMainPackage) {
  PatchIndex index;
  EXPECT_EQ(index.Version, -1);
  EXPECT_EQ(index.PatchVersion, 0);
  EXPECT_TRUE(index.Patches.empty());
  EXPECT_EQ(index.TotalPatchSize, 0.0f);
  EXPECT_EQ(index.PatchInfo, "默认补丁包更新公告");
  ASSERT_TRUE(index.PatchBaseURL.has_value());
  EXPECT_THAT(*index.PatchBaseURL, ::testing::EndsWith("/PatchDownload/{0}-{1}"));

  MainPakIndex pak;
  EXPECT_EQ(pak.Version, 10000);
  EXPECT_THAT(pak.URL, ::testing::EndsWith("/MainDownload/110.apk"));
  EXPECT_EQ(pak.Info, "默认整包更新公告");
  // The version comes from the first argument. A document that lacks Info gives an empty text, not
  // the default notice that a default-constructed object carries.
  MainPakIndex read(42, JObject::Parse(R"({"URL": "https://get/app.apk"})"));
  EXPECT_EQ(read.Version, 42);
  EXPECT_EQ(read.URL, "https://get/app.apk");
  EXPECT_EQ(read.Info, "");
}

TEST_F(PatchIndexTest, TheServerDocumentIsReadWithItsDefaults) {
  // The number passed in is a fallback: an empty document keeps 17, while the document below
  // carries its own Version and gives 20. Absent texts stay nullopt here, unlike the filled-in
  // defaults of PatchIndex().
  PatchIndex bare(17, JObject::Parse("{}"));
  EXPECT_EQ(bare.Version, 17);
  EXPECT_EQ(bare.PatchVersion, 0);
  EXPECT_EQ(bare.PatchInfo, std::nullopt);
  EXPECT_EQ(bare.PatchBaseURL, std::nullopt);

  PatchIndex index(17, JObject::Parse(R"({"Version": 20, "PatchVersion": 4, "Info": "notice",
      "URL": "https://p/{0}-{1}", "Patches": {
        "Atlas_!_ItemIcon": {"Version": 2, "Size": 1.5, "MD5": "ab"},
        "Config": {"Version": 1, "Size": 2, "MD5": "cd"},
        "Old": {"Version": 3, "Size": 7},
        "Broken": 5}})"));
  EXPECT_EQ(index.Version, 20);
  EXPECT_EQ(index.PatchVersion, 4);
  EXPECT_EQ(index.PatchInfo, "notice");
  EXPECT_EQ(index.PatchBaseURL, "https://p/{0}-{1}");
  EXPECT_THAT(Names(index.Patches), ElementsAre("Atlas_!_ItemIcon", "Config", "Old", "Broken"));
  EXPECT_EQ(*index.Patches.Find("Atlas_!_ItemIcon"), Patch(2, 1.5f, "ab"));
  // Old has a version and a size but no MD5, and that alone makes it a delete marker.
  EXPECT_TRUE(index.Patches.Find("Old")->NeedDelete());
  EXPECT_EQ(*index.Patches.Find("Broken"), Patch());  // not an object: a delete marker
  // The sum is 1.5 + 2 = 3.5; the 7 of Old is left out, and Broken adds nothing.
  EXPECT_FLOAT_EQ(index.TotalPatchSize, 3.5f);         // the delete marker's size does not count
}

TEST_F(PatchIndexTest, FilterUpdatePatchTakesNewNamesNewerVersionsAndEveryDeleteMarker) {
  PatchIndex local;
  local.Patches = Map({{"a", Patch(3, 1, "aaaa")}, {"d", Patch(5, 1, "dddd")}, {"e", Patch(1, 1, "eeee")}});
  PatchIndex server;
  server.Patches = Map({{"a", Patch(3, 1, "other md5")},
                        {"b", Patch(1, 1, "bbbb")},
                        {"c", Patch(0, 7, "")},
                        {"d", Patch(4, 1, "older")},
                        {"e", Patch(2, 1, "newer")},
                        {"a2", Patch(9, 1, "")}});
  // Against the local index, a is skipped because both versions are 3, even though the MD5
  // differs, and d is skipped because 4 is older than 5. The entry e goes from 1 to 2 and b is
  // new, so both are taken, as are the delete markers c and a2, c even at version 0. The result
  // follows the order of the server's map.
  PatchMap taken = PatchIndex::FilterUpdatePatch(local, server);
  EXPECT_THAT(Names(taken), ElementsAre("b", "c", "e", "a2"));
  EXPECT_EQ(*taken.Find("e"), Patch(2, 1, "newer"));
}

TEST_F(PatchIndexTest, VerifyPatchesComparesTheIndexedFilesByMd5IgnoringCase) {
  testsupport::WriteFile(Downloaded("Good"), "good bytes");
  testsupport::WriteFile(Downloaded("Bad"), "damaged bytes");
  testsupport::WriteFile(Downloaded("Stale"), "should have been deleted");
  ResManager::Ins();
  std::string md5 = VelPlugin::Security::MD5Util::GetMD5("good bytes");
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  for (char& c : md5) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

  PatchIndex index;
  // Good matches in spite of its upper-case digest, Bad has other bytes, and Missing has no file.
  // The last two are delete markers: Stale is reported because its file still exists, while Gone
  // has no file and so is already in the wanted state.
  index.Patches = Map({{"Good", Patch(1, 1, md5)},
                       {"Bad", Patch(1, 1, VelPlugin::Security::MD5Util::GetMD5("good bytes"))},
                       {"Missing", Patch(1, 1, md5)},
                       {"Stale", Patch(1, 1, "")},
                       {"Gone", Patch(1, 1, "")}});
  EXPECT_THAT(Names(index.VerifyPatches()), ElementsAre("Bad", "Missing", "Stale"));
  EXPECT_EQ(index.Patches.size(), 5u);  // the index itself is unchanged
}

TEST_F(PatchIndexTest, TheIndexFileIsWrittenEncryptedAndReadsBack) {
  // Creates the download directory; without it WriteToFile would throw, as the next test shows.
  ResManager::Ins();
  PatchIndex index(9, JObject::Parse(R"({"PatchVersion": 3, "URL": "https://p/{0}-{1}", "Info": "n"})"));
  index.UpdatePatch("Atlas_!_ItemIcon", Patch(2, 12, "ABCD"));
  index.UpdatePatch("Old", Patch(1, 0.5f, ""));
  index.UpdatePatch("Atlas_!_ItemIcon", Patch(3, 12, "abcd"));  // replaced in its place
  index.WriteToFile();

  EXPECT_EQ(PatchIndex::IndexFilePath(), fs::path(ResManager::FullDownloadDir() + ".patchIndex"));
  const std::string text = VelPlugin::Security::ReadFileText(PatchIndex::IndexFilePath());
  // Info is not part of the written text, and the address is stored under PatchBaseURL, whereas
  // the constructor above took it from URL. This is why both come back as nullopt below.
  EXPECT_EQ(VelPlugin::Security::DESUtil::DefaultDecrypt(text),
            R"({"Version":9,"PatchVersion":3,"PatchBaseURL":"https://p/{0}-{1}","Patches":{)"
            R"("Atlas_!_ItemIcon":{"Version":3,"Size":12.0,"MD5":"abcd"},"Old":{"Version":1,"Size":0.5,"MD5":""}}})");

  // The stored version 9 wins over the 1 passed in as the fallback.
  PatchIndex back = PatchIndex::ReadIndexText(text, 1);
  EXPECT_EQ(back.Version, 9);
  EXPECT_EQ(back.PatchVersion, 3);
  EXPECT_EQ(back.Patches, index.Patches);
  EXPECT_EQ(back.PatchBaseURL, std::nullopt);
  EXPECT_EQ(back.PatchInfo, std::nullopt);
  // Just the 12 of the atlas counts, since Old, with size 0.5, is a delete marker.
  EXPECT_FLOAT_EQ(back.TotalPatchSize, 12.0f);

  PatchIndex none;
  none.PatchBaseURL.reset();
  none.WriteToFile();
  // A missing address is written as an explicit null; the key is not dropped.
  EXPECT_THAT(VelPlugin::Security::DESFileUtil::DefaultRead(PatchIndex::IndexFilePath()),
              ::testing::HasSubstr(R"("PatchBaseURL":null)"));
  EXPECT_THAT(Names(PatchIndex(0, JObject::Parse(R"({"Patches": {}})")).Patches), ElementsAre());
}

TEST_F(PatchIndexTest, WritingIntoAMissingDirectoryRaisesTheFileSystemError) {
  // No manager has created the download directory.
  EXPECT_THROW(PatchIndex().WriteToFile(), std::filesystem::filesystem_error);
}

TEST_F(PatchIndexTest, SetNewPatchesReplacesTheSetAndItsTotal) {
  PatchIndex index;
  index.SetNewPatches(Map({{"a", Patch(1, 2.5f, "x")}, {"b", Patch(1, 4, "")}}));
  EXPECT_THAT(Names(index.Patches), ElementsAre("a", "b"));
  // The 4 of b is not added, because its empty MD5 marks it for deletion.
  EXPECT_FLOAT_EQ(index.TotalPatchSize, 2.5f);
}

TEST_F(PatchIndexTest, UnsafePatchNamesAreRefusedWithALogLineAndNeverTouched) {
  // A file outside the download directory that a hostile name points at.
  testsupport::WriteFile(root_.path / "data" / "Victim", "keep me");
  ResManager::Ins();
  // The download directory is data/Update/, so "../Victim" would reach the file written above.
  // "_!_" stands for a slash in bundle names, which is why the form with ".." between two of them
  // is listed too. ".patchIndex" is the index's own file name. The string with a NUL needs its
  // length of 3, or it would end after "a".
  const std::string unsafe[] = {"../Victim", "..",  ".", "a/b", "a\\b", "C:Victim", "/etc/passwd", "",
                                "_!_.._!_Victim", ".patchIndex", std::string("a\0b", 3), "a\nb", "a*b", "a?b",
                                "a|b", "a\"b", std::string(256, 'x')};
  for (const std::string& name : unsafe) {
    SCOPED_TRACE(name);
    std::string reason;
    EXPECT_FALSE(IsSafePatchName(name, &reason));
    EXPECT_FALSE(reason.empty());
  }
  for (const std::string name : {"Atlas_!_ItemIcon", "Config", "Play", "zh_!_UI_!_Text.v2", "~draft", "a.b"})
    EXPECT_TRUE(IsSafePatchName(name)) << name;

  auto patches = std::make_shared<JObject>();
  // Setting the names on the raw JSON bypasses the name check, so the PatchIndex constructor has
  // to do the filtering. The empty MD5 makes each a delete marker, the kind of entry that asks for
  // a file to be removed.
  for (const std::string& name : unsafe) patches->Set(name, Patch(1, 1, "").ToJObject());
  patches->Set("Config", Patch(1, 1, "ab").ToJObject());
  auto doc = std::make_shared<JObject>();
  doc->Set("Patches", patches);
  PatchIndex index(1, doc);
  EXPECT_THAT(Names(index.Patches), ElementsAre("Config"));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "refused the patch name \"../Victim\": it holds \"..\""));
  // The line feed appears as the escape \x0A, so a name cannot split the log line.
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "refused the patch name \"a\\x0Ab\": it holds a control character"));

  EXPECT_FALSE(index.UpdatePatch("../Victim", Patch(1, 1, "")));
  EXPECT_FALSE(index.Patches.Contains("../Victim"));
  EXPECT_THAT(Names(index.VerifyPatches()), ElementsAre("Config"));  // missing file
  EXPECT_EQ(VelPlugin::Security::ReadFileText(root_.path / "data" / "Victim"), "keep me");
}

}  // namespace
}  // namespace resources_test
