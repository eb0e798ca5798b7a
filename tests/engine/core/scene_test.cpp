/*
 * Drives scene loading frame by frame and checks what lives, what dies and which hooks have run at
 * each point. The fixture registers two small scenes by name, and their builders attach recorders
 * that write hook calls into one shared event list. A test asks for a load, steps the engine and
 * then compares that list and the root objects with an exact order. A load takes effect inside a
 * frame, so checks on the new scene have to follow a frame step. A separate test at the end covers
 * template path lookup and needs no engine.
 */
#include <gmock/gmock.h>

#include <string>

#include "tests/engine/core/core_test_support.hpp"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class SceneTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // "board" gets no recorder, so it shows up among the roots but not in the events. "cell" is
    // the reverse: it records but is no root.
    SceneManager::RegisterScene("TestMain", [] {
      GameObject::Create("menu")->AddComponent<Recorder>();
      GameObject* board = GameObject::Create("board");
      GameObject::Create("cell", board->transform())->AddComponent<Recorder>();
    });
    SceneManager::RegisterScene("TestPlay", [] { GameObject::Create("battle")->AddComponent<Recorder>(); });
  }
  void TearDown() override {
    SceneManager::UnregisterScene("TestMain");
    SceneManager::UnregisterScene("TestPlay");
    CoreTest::TearDown();
  }

  static std::vector<std::string> RootNames(const Scene& scene) {
    std::vector<std::string> names;
    for (GameObject* go : scene.GetRootGameObjects()) names.push_back(go->name());
    return names;
  }
};

TEST_F(SceneTest, AsyncLoadProgressesOverFramesAndWakesTheNewScene) {
  AsyncOperation op = SceneManager::LoadSceneAsync("TestMain");
  ASSERT_TRUE(op.valid());
  EXPECT_FALSE(op.isDone());
  // Asking for the load does no visible work. The first frame leaves progress strictly between 0
  // and 1, and the second completes it.
  EXPECT_EQ(op.progress(), 0.0f);
  engine_.Frame();
  EXPECT_FALSE(op.isDone());
  EXPECT_GT(op.progress(), 0.0f);
  EXPECT_LT(op.progress(), 1.0f);
  engine_.Frame();
  EXPECT_TRUE(op.isDone());
  EXPECT_EQ(op.progress(), 1.0f);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "TestMain");
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_THAT(RootNames(SceneManager::GetSceneAt(0)), ElementsAre("menu", "board"));
  // The builder ran with hooks held back, then the whole scene woke in tree order.
  EXPECT_THAT(Events(), ElementsAre("menu.Awake", "menu.OnEnable", "cell.Awake", "cell.OnEnable"));
}

TEST_F(SceneTest, PersistentObjectsSurviveALoadThatDestroysTheOldRoots) {
  SceneManager::LoadScene("TestMain");
  engine_.Frame();
  GameObject* host = GameObject::Create("Client");
  host->AddComponent<Recorder>();
  GameObject::Create("child", host->transform());
  DontDestroyOnLoad(host);
  // Handles rather than raw pointers, since these objects are destroyed by the next load and a
  // handle can still be tested afterwards.
  Ref<GameObject> menu(GameObject::Find("menu"));
  Ref<GameObject> cell(GameObject::Find("board/cell"));
  ASSERT_TRUE(menu);
  // Lets the first frame of the new host pass before the list is cleared, so that what is compared
  // below comes from the load alone.
  engine_.Frame();
  Events().clear();

  AsyncOperation op = SceneManager::LoadSceneAsync("TestPlay");
  engine_.RunFrames(2);
  ASSERT_TRUE(op.isDone());
  EXPECT_FALSE(menu);
  EXPECT_FALSE(cell);
  EXPECT_EQ(GameObject::Find("Client"), host);
  EXPECT_EQ(host->scene(), SceneManager::PersistentScene());
  EXPECT_EQ(SceneManager::PersistentScene().name(), "DontDestroyOnLoad");
  EXPECT_THAT(RootNames(SceneManager::GetActiveScene()), ElementsAre("battle"));
  // The old scene is torn down completely before the new one wakes. The host has a recorder too,
  // and its absence here shows that it was neither disabled nor woken again.
  EXPECT_THAT(Events(), ElementsAre("menu.OnDisable", "menu.OnDestroy", "cell.OnDisable", "cell.OnDestroy",
                                    "battle.Awake", "battle.OnEnable"));
  // The persistent scene holds the host but is not counted.
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneTest, UnregisteredSceneLogsAndGivesAnEmptyOperation) {
  AsyncOperation op = SceneManager::LoadSceneAsync("Nowhere");
  EXPECT_FALSE(op.valid());
  // An empty operation does not become done, however many frames pass, so waiting on isDone()
  // without checking valid() first would not end.
  EXPECT_FALSE(op.isDone());
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "LoadSceneAsync: scene \"Nowhere\" is not registered"));
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
  engine_.RunFrames(3);
  EXPECT_FALSE(op.isDone());
}

TEST_F(SceneTest, DontDestroyOnLoadRefusesChildren) {
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child", root->transform());
  DontDestroyOnLoad(child);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "DontDestroyOnLoad only works for root objects: child (GameObject)"));
  EXPECT_EQ(child->scene(), SceneManager::GetActiveScene());
}

TEST_F(SceneTest, SceneLoadedListenersRunAfterTheNewSceneWokeAndBeforeItsStart) {
  const int first = SceneManager::AddSceneLoaded([](Scene scene) { Events().push_back("loaded " + scene.name()); });
  // Sits between two good listeners: its exception is logged and the one added after it still
  // runs.
  SceneManager::AddSceneLoaded([](Scene) { throw std::runtime_error("listener fault"); });
  SceneManager::AddSceneLoaded([](Scene) { Events().push_back("second listener"); });
  SceneManager::LoadScene("TestPlay");
  engine_.Frame();
  EXPECT_THAT(Events(), ElementsAre("battle.Awake", "battle.OnEnable", "loaded TestPlay", "second listener"));
  EXPECT_TRUE(log_.Contains(LogLevel::Exception, "listener fault"));

  Events().clear();
  EXPECT_TRUE(SceneManager::RemoveSceneLoaded(first));
  EXPECT_FALSE(SceneManager::RemoveSceneLoaded(first));
  SceneManager::LoadScene("TestMain");
  engine_.Frame();
  // Looks for single entries instead of the full list, because leaving the previous scene adds
  // events of its own.
  EXPECT_THAT(Events(), ::testing::Contains("second listener"));
  EXPECT_THAT(Events(), ::testing::Not(::testing::Contains("loaded TestMain")));
}

}  // namespace

TEST(TemplatesTest, ContainsIgnoresLetterCaseForShortAndLongPaths) {
  // 307 characters, well over the 256 that edgePath fills exactly, so both sides of that limit are
  // tried.
  const std::string longPath = "Folder/" + std::string(300, 'X');
  const std::string edgePath(256, 'E');  // the longest path folded without the heap
  Templates::Register("Folder/Thing_12", [](GameObject&) {});
  Templates::Register(longPath, [](GameObject&) {});
  Templates::Register(edgePath, [](GameObject&) {});
  EXPECT_TRUE(Templates::Contains(std::string(256, 'e')));
  // One character short of a registered path is no match; the whole length counts, as it does for
  // the 299 below.
  EXPECT_FALSE(Templates::Contains(std::string(255, 'e')));
  EXPECT_TRUE(Templates::Contains("Folder/Thing_12"));
  EXPECT_TRUE(Templates::Contains("fOLDER/thing_12"));
  EXPECT_FALSE(Templates::Contains("Folder/Thing_1"));
  EXPECT_FALSE(Templates::Contains("Folder/Thing_12 "));
  EXPECT_FALSE(Templates::Contains(""));
  EXPECT_TRUE(Templates::Contains("folder/" + std::string(300, 'x')));
  EXPECT_FALSE(Templates::Contains("folder/" + std::string(299, 'x')));
  Templates::Unregister("Folder/Thing_12");
  Templates::Unregister(longPath);
  Templates::Unregister(edgePath);
  EXPECT_FALSE(Templates::Contains("folder/thing_12"));
}

}  // namespace engine::testing
