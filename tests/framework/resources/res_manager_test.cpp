/*
 * Tests loading through UResources and the ResManager behind it, with real files in temporary
 * folders and frames stepped by hand. A load looks for a downloaded bundle first and uses the
 * shipped resource when there is no bundle for that path; objects from bundles are cached until
 * after the next scene load. Asynchronous requests for one path share a load and answer while
 * frames run, unless the answer is known at once. The manager lists the download directory when it
 * is created, so a test writes its files before calling Manager() or calls ReadDownloadDir()
 * afterwards.
 */
#include "framework/resources/res_manager.hpp"

#include <gmock/gmock.h>

#include "engine/core/scene.hpp"
#include "framework/resources/uresources.hpp"
#include "tests/framework/resources/resources_test_support.hpp"

namespace resources_test {
namespace {

using ::testing::ElementsAre;
using VelPlugin::Update::ObjectTemplate;
using VelPlugin::Update::ResCastError;
using VelPlugin::Update::ResManager;
using VelPlugin::Update::ResObject;
using VelPlugin::Update::ResTypes;
using VelPlugin::Update::TextAsset;
using VelPlugin::Update::UResources;

std::string TextOf(const ResObject& object) {
  auto text = object.TryAs<TextAsset>();
  return text ? text->text() : std::string("<none>");
}

// A type whose shipped loader counts how often it runs, to tell one load from several.
struct Counted {
  // The value of the load counter when this object was made: the first load of a test gives 1, the
  // second 2.
  int serial;
};
// The counter is a function-local static handed out by reference, so the loader, which captures
// nothing, can raise it and the fixture can reset it. It outlives a single test, which is why
// SetUp puts it back to 0.
int& CountedLoads() {
  static int loads = 0;
  return loads;
}
// The static local makes the registration run once per process, however many tests call this. A
// test has to call it before it loads a Counted, since nothing else here registers the type.
const VelPlugin::Update::ResType& CountedType() {
  static const auto& type = ResTypes::Register(
      "Counted", typeid(Counted),
      [](const VelPlugin::Update::ResType& self, std::string_view path) {
        // The prefix "Counted/" is 8 characters long. A path outside it gives an empty object and
        // leaves the counter alone.
        if (path.substr(0, 8) != "Counted/") return ResObject();
        return ResObject(std::make_shared<const Counted>(Counted{++CountedLoads()}), &self);
      },
      nullptr);
  return type;
}

class ResManagerTest : public ResourcesTest {
 protected:
  void SetUp() override {
    ResourcesTest::SetUp();
    CountedLoads() = 0;
    // Load paths leave out the extension: this file is asked for as "Atlas/ItemIcon" and the next
    // as "Tables/Plain".
    testsupport::WriteFile(Shipped("Atlas/ItemIcon.txt"), "shipped icons");
    testsupport::WriteFile(Shipped("Tables/Plain.json"), "{\"plain\": true}");
  }
  void TearDown() override {
    // Scene registrations belong to the process, not to the fixture's engine object, so they are
    // taken back here, whether or not the test made one.
    engine::SceneManager::UnregisterScene("ResTestScene");
    ResourcesTest::TearDown();
  }

  ResManager& Manager() {
    ResManager* manager = ResManager::Ins();
    // The ASSERT macros return void and cannot be used in a function with a result, hence EXPECT.
    EXPECT_NE(manager, nullptr);
    return *manager;
  }
  void LoadAnotherScene() {
    engine::SceneManager::RegisterScene("ResTestScene", [] {});
    engine::SceneManager::LoadScene("ResTestScene");
    engine_.Frame();  // the load activates at the end of this frame
  }
};

TEST_F(ResManagerTest, FirstUseCreatesTheDownloadDirectoryAndLoadsComeFromTheShippedResources) {
  ASSERT_FALSE(fs::exists(ResManager::FullDownloadDir()));
  ResManager& manager = Manager();
  EXPECT_TRUE(fs::is_directory(ResManager::FullDownloadDir()));
  EXPECT_EQ(ResManager::FullDownloadDir(), (root_.path / "data").string() + "/Update/");
  engine::GameObject* host = engine::GameObject::Find("ResManager(AUTO)");
  ASSERT_NE(host, nullptr);
  // In the persistent scene the host object survives scene loads, and the manager with it.
  EXPECT_EQ(host->scene(), engine::SceneManager::PersistentScene());
  EXPECT_EQ(ResManager::Ins(), &manager);

  EXPECT_EQ(TextOf(UResources::Load("Atlas/ItemIcon")), "shipped icons");
  EXPECT_EQ(UResources::Load<TextAsset>("Tables/Plain")->text(), "{\"plain\": true}");
  EXPECT_EQ(manager.CachedObjectCount(), 0u);  // shipped resources are never cached
  // A miss gives an empty object from the untyped load and a null pointer from the typed one.
  EXPECT_FALSE(UResources::Load("Tables/Missing"));
  EXPECT_EQ(UResources::Load<TextAsset>("Tables/Missing"), nullptr);
}

TEST_F(ResManagerTest, ADownloadedBundleOverridesTheShippedAssetAndIsCachedUntilTheNextScene) {
  // The bundle's file name is the load path with "/" replaced by "_!_". Inside it the asset is
  // found by its file name: the folder "art" does not appear in the load path.
  WriteBundle(Downloaded("Atlas_!_ItemIcon"), {{"art/ItemIcon.txt", "patched icons"}});
  ResManager& manager = Manager();

  ResObject first = UResources::Load("Atlas/ItemIcon", ResTypes::Of<TextAsset>());
  EXPECT_EQ(TextOf(first), "patched icons");
  EXPECT_TRUE(manager.IsCached("Atlas/ItemIcon"));

  // The second load in the scene is served from the cache without touching the file.
  WriteBundle(Downloaded("Atlas_!_ItemIcon"), {{"art/ItemIcon.txt", "patched again"}});
  // Equality here means the same object, not equal text, so a second read of the bundle would fail
  // the check.
  EXPECT_TRUE(UResources::Load("Atlas/ItemIcon") == first);

  LoadAnotherScene();
  EXPECT_TRUE(manager.IsCached("Atlas/ItemIcon"));  // emptied one frame after the load
  // This is the second frame: LoadAnotherScene ran the first, in which the scene became active,
  // and the cache is emptied in the one after it.
  engine_.Frame();
  EXPECT_EQ(manager.CachedObjectCount(), 0u);
  EXPECT_EQ(TextOf(UResources::Load("Atlas/ItemIcon")), "patched again");
}

TEST_F(ResManagerTest, ABundleWithoutTheAssetGivesNoneWithoutFallingBackToTheShippedCopy) {
  WriteBundle(Downloaded("Atlas_!_ItemIcon"), {{"art/Other.txt", "other"}});
  testsupport::WriteFile(Downloaded("Tables_!_Plain"), "this is no zip archive");
  Manager();
  EXPECT_FALSE(UResources::Load("Atlas/ItemIcon"));
  // The file is no archive, so opening it fails and an error naming the bundle is logged. The
  // shipped Tables/Plain exists, yet the mere presence of a download under that name rules it out.
  EXPECT_FALSE(UResources::Load("Tables/Plain"));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Tables_!_Plain"));
  // Failed loads leave no entry in the cache.
  EXPECT_EQ(Manager().CachedObjectCount(), 0u);
}

TEST_F(ResManagerTest, LocalizedPathsHaveTheirOwnBundlesBesideThePlainOne) {
  testsupport::WriteFile(Shipped("zh/Texts/Hello.txt"), "shipped zh");
  testsupport::WriteFile(Shipped("Texts/Hello.txt"), "shipped plain");
  WriteBundle(Downloaded("zh_!_Texts_!_Hello"), {{"Hello.txt", "patched zh"}});
  Manager();
  EXPECT_EQ(TextOf(UResources::Load("zh/Texts/Hello")), "patched zh");
  EXPECT_EQ(TextOf(UResources::Load("Texts/Hello")), "shipped plain");
  // The language prefix is an ordinary part of the path: with no copy under "en", the load does
  // not go on to the plain "Texts/Hello".
  EXPECT_FALSE(UResources::Load("en/Texts/Hello"));
}

TEST_F(ResManagerTest, TypedLoadsConvertOrRaiseACastError) {
  EXPECT_NE(UResources::Load<TextAsset>("Atlas/ItemIcon"), nullptr);
  EXPECT_EQ(UResources::Load<engine::Image>("Atlas/ItemIcon"), nullptr);  // no image there
  // A cached object answers whatever type is asked for: the conversion then fails.
  WriteBundle(Downloaded("Atlas_!_ItemIcon"), {{"ItemIcon.txt", "patched"}});
  // The bundle was written after the manager had listed the directory, so without this call the
  // shipped text would be loaded and nothing would be cached.
  Manager().ReadDownloadDir();
  ASSERT_NE(UResources::Load<TextAsset>("Atlas/ItemIcon"), nullptr);
  // Compare the same request above, which gave null: there the loader looked for an image and
  // found none, while here the cache already holds a text for the path.
  EXPECT_THROW(UResources::Load<engine::Image>("Atlas/ItemIcon"), ResCastError);
}

TEST_F(ResManagerTest, ObjectTemplatesComeOnlyFromTheTemplatesRegisteredInCode) {
  engine::Templates::Register("UI/ResTestDialog", [](engine::GameObject&) {});
  Manager();
  // The lookup ignores case, and path() then reports the spelling used at registration. The new
  // object is named after the last part of that path.
  auto dialog = UResources::Load<ObjectTemplate>("ui/restestdialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->path(), "UI/ResTestDialog");
  engine::GameObject* made = dialog->Instantiate();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name(), "ResTestDialog");

  // A bundle carries data only: one at a template's path holds no template.
  WriteBundle(Downloaded("UI_!_ResTestDialog"), {{"ResTestDialog.txt", "data only"}});
  Manager().ReadDownloadDir();
  EXPECT_EQ(UResources::Load<ObjectTemplate>("UI/ResTestDialog"), nullptr);
  // Templates are registered for the whole process, so a leftover would be visible to later tests.
  engine::Templates::Unregister("UI/ResTestDialog");
}

TEST_F(ResManagerTest, ConcurrentAsyncLoadsOfOnePathShareOneLoadAndAnswerInCallOrder) {
  CountedType();
  ResManager& manager = Manager();
  std::vector<std::string> calls;
  std::vector<ResObject> results;
  for (const char* who : {"first", "second", "third"}) {
    // The loop variable is captured by value because the callbacks run after the loop has ended; a
    // reference to it would dangle by then.
    UResources::LoadAsync<Counted>("Counted/Boss", [&, who](ResObject object) {
      calls.push_back(who);
      results.push_back(object);
    });
  }
  EXPECT_TRUE(calls.empty());
  // Three requests, one load: the later two only add their callbacks to the load that the first
  // one started.
  EXPECT_EQ(manager.LoadsInFlight(), 1u);
  Frames(3);
  EXPECT_THAT(calls, ElementsAre("first", "second", "third"));
  EXPECT_EQ(CountedLoads(), 1);
  ASSERT_TRUE(results[0]);
  EXPECT_TRUE(results[0] == results[1] && results[1] == results[2]);
  EXPECT_EQ(manager.LoadsInFlight(), 0u);
}

TEST_F(ResManagerTest, AsyncBundleLoadsAreMergedCachedAndThenAnsweredAtOnce) {
  WriteBundle(Downloaded("Atlas_!_ItemIcon"), {{"ItemIcon.txt", "patched icons"}});
  ResManager& manager = Manager();
  std::vector<ResObject> results;
  UResources::LoadAsync("Atlas/ItemIcon", [&](ResObject object) { results.push_back(object); });
  UResources::LoadAsync("Atlas/ItemIcon", [&](ResObject object) { results.push_back(object); });
  // There is no bundle for this path, so it takes the shipped route, which needs fewer frames than
  // opening a bundle. Its answer therefore lands at index 0 although it was requested last.
  UResources::LoadAsync("Atlas/Missing", [&](ResObject object) { results.push_back(object); });
  Frames(3);
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(TextOf(results[0]), "<none>");  // the shipped load of the missing path ends first
  EXPECT_EQ(TextOf(results[1]), "patched icons");
  EXPECT_TRUE(results[1] == results[2]);
  EXPECT_TRUE(manager.IsCached("Atlas/ItemIcon"));

  bool answered = false;
  UResources::LoadAsync("Atlas/ItemIcon", [&](ResObject object) { answered = object == results[1]; });
  // The object is cached by now, so the callback runs before LoadAsync returns. Callers must be
  // ready for both timings.
  EXPECT_TRUE(answered);  // inside the call
}

TEST_F(ResManagerTest, ReReadingTheDownloadDirectoryDuringALoadStillAnswersEveryCallbackOnce) {
  CountedType();
  WriteBundle(Downloaded("Atlas_!_ItemIcon"), {{"ItemIcon.txt", "old patch"}});
  ResManager& manager = Manager();
  std::vector<std::string> calls;
  UResources::LoadAsync<Counted>("Counted/Wing", [&](ResObject o) { calls.push_back("wing before " + std::to_string(o.As<Counted>()->serial)); });
  UResources::LoadAsync("Atlas/ItemIcon", [&](ResObject o) { calls.push_back("icon before: " + TextOf(o)); });

  WriteBundle(Downloaded("Atlas_!_ItemIcon"), {{"ItemIcon.txt", "new patch"}});
  manager.ReadDownloadDir();
  // The re-read drops the running loads from the table, so later requests cannot join them, but
  // their callbacks are still owed an answer.
  EXPECT_EQ(manager.LoadsInFlight(), 0u);
  // A new request after the re-read starts a new load.
  UResources::LoadAsync<Counted>("Counted/Wing", [&](ResObject o) { calls.push_back("wing after " + std::to_string(o.As<Counted>()->serial)); });
  UResources::LoadAsync("Atlas/ItemIcon", [&](ResObject o) { calls.push_back("icon after: " + TextOf(o)); });
  Frames(5);

  // Each request is answered by the load it started: the first Counted has serial 1 and the second
  // 2, and the first icon request still sees the old bundle. The icons come last because bundle
  // loads take more frames.
  EXPECT_THAT(calls, ElementsAre("wing before 1", "wing after 2", "icon before: old patch", "icon after: new patch"));
  EXPECT_EQ(CountedLoads(), 2);
  // What the older load read is not cached: the directory has changed since.
  EXPECT_EQ(TextOf(UResources::Load("Atlas/ItemIcon")), "new patch");
}

TEST_F(ResManagerTest, AFailingCallbackIsLoggedAndTheOthersStillRun) {
  CountedType();
  Manager();
  int later = 0;
  UResources::LoadAsync<Counted>("Counted/X", [](ResObject) { throw std::runtime_error("listener broke"); });
  UResources::LoadAsync<Counted>("Counted/X", [&](ResObject) { ++later; });
  UResources::LoadAsync<Counted>("Counted/X", nullptr);  // a missing callback is skipped
  // The first callback throws, yet the exception must neither leave the frame nor stop the
  // callbacks queued behind it.
  Frames(2);
  EXPECT_EQ(later, 1);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Exception, "listener broke"));
}

TEST_F(ResManagerTest, SceneBundlesAreKeptOpenForTheirSceneAndClosedAfterASceneLoad) {
  // Play is registered with the engine and also has a bundle. Other has just a bundle, whose scene
  // entry carries a different name, so a bundle file alone is not enough for ReqScene to succeed.
  engine::SceneManager::RegisterScene("Play", [] {});
  WriteBundle(Downloaded("Play"), {{"Scenes/Play.scene", "scene data"}});
  WriteBundle(Downloaded("Other"), {{"Scenes/Play.scene", "not the scene Other"}});
  ResManager& manager = Manager();

  EXPECT_TRUE(UResources::ReqScene("Play"));
  EXPECT_TRUE(manager.HasSceneBundle("Play"));
  EXPECT_FALSE(UResources::ReqScene("Other"));  // neither registered nor held by its bundle
  EXPECT_FALSE(manager.HasSceneBundle("Other"));
  EXPECT_FALSE(UResources::ReqScene("Nowhere"));

  LoadAnotherScene();
  // Scene bundles are closed as soon as the new scene is active, one frame earlier than the object
  // cache is emptied.
  EXPECT_FALSE(manager.HasSceneBundle("Play"));  // closed at once
  engine_.Frame();

  std::vector<std::string> calls;
  UResources::ReqSceneAsync("Play", [&](bool ok) { calls.push_back(ok ? "a:true" : "a:false"); });
  UResources::ReqSceneAsync("Play", [&](bool ok) { calls.push_back(ok ? "b:true" : "b:false"); });
  manager.ReadDownloadDir();  // both still answer, once
  UResources::ReqSceneAsync("Nowhere", [&](bool ok) { calls.push_back(ok ? "c:true" : "c:false"); });
  // With no scene and no bundle to open, the answer false is given inside the call, ahead of the
  // two requests made earlier.
  EXPECT_THAT(calls, ElementsAre("c:false"));
  Frames(2);
  EXPECT_THAT(calls, ElementsAre("c:false", "a:true", "b:true"));
  EXPECT_FALSE(manager.HasSceneBundle("Play"));  // opened under the old index: not recorded
  // TearDown removes ResTestScene but not this one.
  engine::SceneManager::UnregisterScene("Play");
}

TEST_F(ResManagerTest, ReqFileAndTheIndexSeeOnlyFilesDirectlyInTheDownloadDirectory) {
  testsupport::WriteFile(Downloaded(".patchIndex"), "index");
  testsupport::WriteFile(Downloaded("sub/Inner"), "inner");
  ResManager& manager = Manager();
  auto index = UResources::ReqFile(".patchIndex");
  ASSERT_TRUE(index.has_value());
  EXPECT_EQ(index->Name, ".patchIndex");
  EXPECT_EQ(index->FullName, Downloaded(".patchIndex"));
  EXPECT_FALSE(UResources::ReqFile("sub"));
  EXPECT_FALSE(UResources::ReqFile("Inner"));
  // Of the two files written, the one in "sub" is not counted, and neither is the folder itself,
  // which leaves .patchIndex.
  EXPECT_EQ(manager.DownloadedFiles().size(), 1u);
}

TEST_F(ResManagerTest, StreamingAssetsResolveToADownloadedCopyFirst) {
  testsupport::WriteFile(Streaming("Config.json"), "shipped config");
  testsupport::WriteFile(Streaming("zh/language.txt"), "zh");
  ResManager& manager = Manager();
  EXPECT_EQ(manager.GetUpdatedStreamingAssetPath("Config.json"), "file://" + Streaming("Config.json").string());
  EXPECT_EQ(UResources::LoadStreamingAsset("Config.json")->Text(), "shipped config");

  // The downloaded copy of "Config.json" is named without its extension, and the manager needs a
  // re-read to notice it.
  testsupport::WriteFile(Downloaded("Config"), "downloaded config");
  manager.ReadDownloadDir();
  EXPECT_EQ(manager.GetUpdatedStreamingAssetPath("Config.json"), "file://" + Downloaded("Config").string());
  engine::WebRequestPtr read = UResources::LoadStreamingAsset("Config.json");
  // The plain call returns a finished request, so its text and error can be read without running a
  // frame.
  ASSERT_TRUE(read->IsDone());
  EXPECT_EQ(read->Error(), "");
  EXPECT_EQ(read->Text(), "downloaded config");

  engine::WebRequestPtr missing = UResources::LoadStreamingAsset("Missing.json");
  // A missing file still gives a request object, and the failure is reported through its Error
  // text.
  EXPECT_TRUE(missing->IsDone());
  EXPECT_NE(missing->Error(), "");

  std::vector<std::string> texts;
  UResources::LoadStreamingAssetAsync("zh/language.txt", [&](engine::WebRequestPtr r) { texts.push_back(r->Text()); });
  UResources::LoadStreamingAssetAsync("Missing.json", [&](engine::WebRequestPtr r) { texts.push_back("error: " + std::string(r->Error().empty() ? "no" : "yes")); });
  EXPECT_TRUE(texts.empty());
  // These reads finish in real time and not after a fixed number of frames, so the test waits for
  // both answers instead of counting frames.
  RunFramesUntil([&] { return texts.size() >= 2; });
  EXPECT_THAT(texts, ElementsAre("zh", "error: yes"));
}

TEST_F(ResManagerTest, AManagerThatCannotRunRoutinesAnswersEveryCallbackAtOnceWithNone) {
  testsupport::WriteFile(Streaming("Config.json"), "shipped config");
  ResManager& manager = Manager();
  // An inactive object cannot run coroutines, so no request started from here on could finish over
  // later frames. The manager has to answer inside each call, or the callbacks would wait forever.
  manager.gameObject()->SetActive(false);
  std::vector<std::string> answers;
  const auto record = [&](const char* what) {
    return [&answers, what](engine::WebRequestPtr read) { answers.push_back(std::string(what) + (read ? ": a read" : ": none")); };
  };
  manager.LoadStreamingAssetAsync("Config.json", record("streaming"));
  manager.LoadAssetAsync("Cache", "file://" + Streaming("Config.json").string(), record("url"));
  manager.LoadAsync("Tables/Plain", nullptr, [&](const ResObject& object) { answers.push_back(object ? "load: an object" : "load: none"); });
  // The last answer is none even though Tables/Plain is a shipped resource: the load is not tried
  // in some other way.
  EXPECT_THAT(answers, ElementsAre("streaming: none", "url: none", "load: none"));
  // Runs some frames to show that no late second answer follows the immediate one.
  engine_.RunFrames(3);
  EXPECT_EQ(answers.size(), 3u) << "each callback runs once";
}

TEST_F(ResManagerTest, ClosingTheManagerForgetsTheInstance) {
  ResManager* manager = ResManager::Ins();
  ASSERT_NE(manager, nullptr);
  engine::DestroyImmediate(manager->gameObject());
  // After the destruction the old pointer dangles and must not be read. The new one is not
  // compared with it either, since a new manager may be given the same address; the test looks for
  // a living host object instead.
  ResManager* again = ResManager::Ins();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(engine::GameObject::Find("ResManager(AUTO)"), nullptr);
}

}  // namespace
}  // namespace resources_test
