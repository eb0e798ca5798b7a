#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "game/data/loading_behaviour.hpp"
#include "game/data/scenes.hpp"

namespace {

class LoadingTest : public ::testing::Test {
 protected:
  LoadingTest() {
    // Once a start-up test has registered the start-up object, "Main" would boot the whole game
    // (the client host, the registry, the profile) beside the loader: these tests see the scene
    // on its own. Start-up tests register the template again when they need it.
    engine::Templates::Unregister(game::scenes::kGameMasterTemplate);
    game::scenes::RegisterGameScenes();
    engine::SceneManager::SetLoadFrames(3);
    engine::SceneManager::LoadScene(game::scenes::kMain);
    engine_.Frame();
  }
  static std::string Active() { return engine::SceneManager::GetActiveScene().name(); }

  engine::Engine engine_;
  engine::RecordingLogSink log_;
};

}  // namespace

TEST_F(LoadingTest, MainHoldsItsObjectsAndTheLoader) {
  EXPECT_EQ(Active(), "Main");
  ASSERT_NE(LoadingBehaviour::Ins(), nullptr);
  EXPECT_NE(engine::GameObject::Find("Main Camera"), nullptr);
  EXPECT_NE(engine::GameObject::Find("UIRoot"), nullptr);
  // Loading "Main" again keeps the one loader.
  LoadingBehaviour* loader = LoadingBehaviour::Ins();
  loader->LoadingScene("Main");
  engine_.RunFrames(5);
  EXPECT_EQ(LoadingBehaviour::Ins(), loader);
  int loaders = 0;
  for (engine::GameObject* root : engine::SceneManager::PersistentScene().GetRootGameObjects())
    loaders += root->GetComponent<LoadingBehaviour>() ? 1 : 0;
  EXPECT_EQ(loaders, 1);
}

TEST_F(LoadingTest, StartRunsInsideTheCallAndFinishOnceWhenDone) {
  std::vector<std::string> events;
  std::int64_t finishFrame = -1;
  LoadingBehaviour::Ins()->LoadingScene(
      "Play", [&] { events.push_back("start:" + Active()); },
      [&] {
        events.push_back("finish:" + Active());
        finishFrame = engine::Time::frameCount();
      });
  ASSERT_EQ(events, (std::vector<std::string>{"start:Main"}));
  std::int64_t activated = -1;
  for (int i = 0; i < 10; ++i) {
    engine_.Frame();
    if (activated < 0 && Active() == "Play") activated = engine::Time::frameCount();
  }
  EXPECT_EQ(events, (std::vector<std::string>{"start:Main", "finish:Play"}));
  // The load is reported done at the end of the frame that activates it; the routine sees it
  // in the next frame.
  EXPECT_EQ(finishFrame, activated + 1);
  EXPECT_FALSE(LoadingBehaviour::Ins()->OnFinishLoading);
  EXPECT_NE(engine::GameObject::Find("Main Camera"), nullptr);
}

TEST_F(LoadingTest, NoCallbacksAndSecondCallReplacesTheFirst) {
  LoadingBehaviour* loader = LoadingBehaviour::Ins();
  loader->LoadingScene("Play");
  engine_.RunFrames(6);
  EXPECT_EQ(Active(), "Play");

  int first = 0;
  int second = 0;
  loader->LoadingScene("Main", nullptr, [&] { ++first; });
  loader->LoadingScene("Main", nullptr, [&] { ++second; });
  engine_.RunFrames(10);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(Active(), "Main");
}

TEST_F(LoadingTest, UnknownSceneNeverFinishes) {
  int finished = 0;
  LoadingBehaviour::Ins()->LoadingScene("Nowhere", nullptr, [&] { ++finished; });
  engine_.RunFrames(10);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(Active(), "Main");
  EXPECT_GE(log_.Count(engine::LogLevel::Error), 1u);
}
