/*
 * Checks the path from submitted draw items to a sorted list: submitters fill a DrawList for a
 * view, Sort drops items with empty meshes and orders the rest, and the frame hands them on.
 * Sorting layers and submitters live in static registries that outlast a single test, so layers
 * are reset around each fixture test and submitters are removed by id. The last test covers the
 * index pattern that quads add to a mesh.
 */
#include "engine/render/draw_list.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"

namespace engine {
namespace {

// The layer table is static, so it is reset on both sides: before, in case another test left
// layers defined, and after, so that the names defined here do not leak out.
class SortingLayerTest : public ::testing::Test {
 protected:
  void SetUp() override { SortingLayer::Reset(); }
  void TearDown() override { SortingLayer::Reset(); }
};

// Gives the item one quad because an item without geometry would not survive Sort. The sequence in
// the key is 0 for every item made here, so equal keys can only be told apart by what the list
// does with the order of Add.
DrawItem Item(int layerValue, int order, float depth, int tieBreak, const char* tag) {
  DrawItem item;
  item.key = SortKey{layerValue, order, depth, tieBreak, 0};
  item.mesh.AddQuad({}, {}, {}, {});
  item.source = tag;
  return item;
}

TEST_F(SortingLayerTest, DrawOrderFollowsLayerThenOrderThenDepthThenTieBreakThenSubmission) {
  struct Case {
    int layer, order;
    float depth;
    int tie;
    const char* tag;
  };
  // Added in this (shuffled) order; expected drawing order is alphabetical by tag.
  const std::vector<Case> cases = {
      {1, 0, 0.0f, 0, "g"},      // higher layer beats any order
      {0, 5, 0.0f, 0, "f"},      // order in layer
      {0, 0, 10.0f, 0, "a"},     // farther first
      {0, 0, 1.0f, 0, "b"},
      {0, 0, 1.0f, 2, "d"},      // tie-break
      {0, 0, 1.0f, 1, "c"},
      {0, 0, 1.0f, 2, "e"},      // same key: submission order
      {-1, 100, 0.0f, 0, "0"},   // a layer below Default
  };
  // Traced: layer -1 puts "0" first despite its order of 100. In layer 0 with order 0, depth 10
  // puts "a" before the items at depth 1, which follow by tie-break 0, 1, 2, 2. Order 5 then puts
  // "f" after them, and layer 1 leaves "g" last.
  DrawList list;
  for (const auto& c : cases) list.Add(Item(c.layer, c.order, c.depth, c.tie, c.tag));
  list.Add(DrawItem{});  // empty meshes are dropped
  list.Sort();
  std::string order;
  for (const auto& item : list.items()) order += item.source;
  EXPECT_EQ(order, "0abcdefg");
}

TEST_F(SortingLayerTest, ItemsReusedAfterAClearOrADropStartFresh) {
  DrawList list;
  auto texture = std::make_shared<Texture2D>(2, 2);
  for (int round = 0; round < 3; ++round) {
    list.Clear();
    DrawItem& full = list.Emplace();
    // Sequence numbers restart at 0 after Clear, in the later rounds too, when items may be
    // reused.
    EXPECT_EQ(full.key.sequence, 0u);
    EXPECT_TRUE(full.mesh.empty());
    EXPECT_FALSE(full.texture);
    EXPECT_FALSE(full.material);
    EXPECT_FALSE(full.clip.has_value());
    EXPECT_TRUE(full.source.empty());
    // The order runs 5, 4, 3 over the rounds, so this item sorts behind "second", which keeps its
    // default order.
    full.key.order = 5 - round;
    full.texture = texture;
    full.clip = Rect{0, 0, 1, 1};
    full.source = "full";
    full.mesh.AddQuad({}, {}, {}, {});
    list.Emplace().source = "empty";  // dropped by Sort, then handed out again
    DrawItem& second = list.Emplace();
    // The empty item took sequence 1 although Sort will drop it, so this one gets 2.
    EXPECT_EQ(second.key.sequence, 2u);
    EXPECT_TRUE(second.mesh.empty());
    second.mesh.AddQuad({}, {}, {}, {});
    second.source = "second";
    list.Sort();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(std::string(list.items()[0].source), "second");
    EXPECT_EQ(list.items()[1].mesh.vertices.size(), 4u);
    EXPECT_EQ(list.items()[1].mesh.indices.size(), 6u);
  }
  list.Clear();
  // Only the local pointer is left: a cleared item that kept its texture would hold the count
  // above 1.
  EXPECT_EQ(texture.use_count(), 1) << "cleared items hold no texture";
}

TEST_F(SortingLayerTest, LayersByName) {
  EXPECT_EQ(SortingLayer::layerNames(), std::vector<std::string>{"Default"});
  ASSERT_TRUE(SortingLayer::Define({"Background", "Default", "Bullet", "UI"}));
  // A layer's value is its position in the defined list and decides drawing order, while its id is
  // a separate number: here Default has value 1 but id 0.
  EXPECT_EQ(SortingLayer::GetLayerValueFromName("Background"), 0);
  EXPECT_EQ(SortingLayer::GetLayerValueFromName("Default"), 1);
  EXPECT_EQ(SortingLayer::GetLayerValueFromName("UI"), 3);
  const int bullet = SortingLayer::NameToID("Bullet");
  EXPECT_EQ(SortingLayer::IDToName(bullet), "Bullet");
  EXPECT_EQ(SortingLayer::NameToID("Nope"), 0) << "unknown names are Default";
  EXPECT_EQ(SortingLayer::GetLayerValueFromName("Nope"), 1);
  // Redefining keeps ids of layers that stay.
  ASSERT_TRUE(SortingLayer::Define({"Bullet", "Effects"}));
  EXPECT_EQ(SortingLayer::NameToID("Bullet"), bullet);
  EXPECT_EQ(SortingLayer::GetLayerValueFromName("Default"), 0) << "Default goes first when missing";
  // The table is now Default, Bullet, Effects, so Bullet's value fell from 2 to 1 while its id
  // stayed the same.
  EXPECT_EQ(SortingLayer::GetLayerValueFromID(bullet), 1);

  RecordingLogSink log;
  // A duplicate or empty name rejects the whole call: one error is logged for each and the
  // previous table stays in force.
  EXPECT_FALSE(SortingLayer::Define({"A", "A"}));
  EXPECT_FALSE(SortingLayer::Define({""}));
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_EQ(SortingLayer::layerNames(), (std::vector<std::string>{"Default", "Bullet", "Effects"}));
}

TEST_F(SortingLayerTest, SubmittersContributeToEveryViewInRegistrationOrder) {
  std::vector<std::string> calls;
  const int a = RenderRegistry::AddSubmitter("a", [&](const RenderView& view, DrawList& list) {
    calls.push_back(view.overlay() ? "a:overlay" : "a:camera");
    list.Add(Item(0, 1, 0, 0, "a"));
  });
  const int b = RenderRegistry::AddSubmitter("b", [&](const RenderView& view, DrawList& list) {
    calls.push_back(view.overlay() ? "b:overlay" : "b:camera");
    list.Add(Item(0, 0, 0, 0, "b"));
  });
  // No camera in this test: the overlay view only.
  RenderFrame frame = RenderRegistry::BuildFrame(64, 32);
  ASSERT_EQ(frame.views.size(), 1u);
  EXPECT_TRUE(frame.views[0].view.overlay());
  EXPECT_EQ(frame.views[0].view.screenWidth, 64);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:overlay", "b:overlay"}));
  ASSERT_EQ(frame.views[0].list.size(), 2u);
  EXPECT_EQ(frame.views[0].list.items()[0].source, "b") << "sorted by order, not by submitter";
  // The registry outlives this test and the lambdas refer to its local vector, so a submitter left
  // registered would write to a dead object in a later BuildFrame.
  EXPECT_TRUE(RenderRegistry::RemoveSubmitter(a));
  EXPECT_FALSE(RenderRegistry::RemoveSubmitter(a));
  EXPECT_TRUE(RenderRegistry::RemoveSubmitter(b));
}

TEST(MeshData, QuadCornersAndTriangles) {
  MeshData mesh;
  Vertex v;
  mesh.AddQuad(v, v, v, v);
  mesh.AddQuad(v, v, v, v);
  EXPECT_EQ(mesh.vertices.size(), 8u);
  // Each quad adds 4 vertices and 6 indices. The second quad's indices are the first's plus 4, the
  // vertex count before it was added.
  EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
}

}  // namespace
}  // namespace engine
