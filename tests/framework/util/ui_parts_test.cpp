/*
 * Checks two UI helpers on objects placed under a canvas: MakeRect builds the object, the test
 * adds a graphic to it, and the geometry or colour is read back.
 */
#include <gmock/gmock.h>

#include "engine/core/rect_transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "framework/util/extensions.hpp"
#include "framework/util/raw_image_pot.hpp"
#include "tests/framework/util/util_test_support.hpp"

namespace utiltest {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

class UiPartsTest : public EngineTest {
 protected:
  RectTransform* MakeRect(const char* name) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    GameObject* go = GameObject::Create(name, canvas->transform());
    return RectTransform::AddTo(go);
  }
};

TEST_F(UiPartsTest, RawImagePotCollapsesItsAnchorsAndTakesItsOriginSize) {
  RectTransform* rt = MakeRect("Photo");
  rt->SetAnchorMin({0.25f, 0.5f});
  rt->SetAnchorMax({1, 1});
  rt->SetSizeDelta({-10, -10});
  auto* pot = rt->gameObject()->AddComponent<RawImagePot>();
  pot->SetOriginSize();
  // Both anchors end at the former minimum, so the size no longer depends on the parent's. The
  // stretched delta of -10 gives way to the default OriginSize of 100 by 100.
  EXPECT_EQ(rt->anchorMax(), (Vector2{0.25f, 0.5f}));
  EXPECT_EQ(rt->anchorMin(), (Vector2{0.25f, 0.5f}));
  EXPECT_EQ(rt->sizeDelta(), (Vector2{100, 100}));
  pot->OriginSize = {64, 32};
  pot->SetOriginSize();
  // With the anchors together the rect's size equals sizeDelta, whatever the canvas measures.
  EXPECT_EQ(rt->rect().Size(), (Vector2{64, 32}));
}

TEST_F(UiPartsTest, SetColorAlphaKeepsTheImagesColour) {
  auto* image = MakeRect("Icon")->gameObject()->AddComponent<engine::ui::Image>();
  image->SetColor({0.2f, 0.4f, 0.6f, 1});
  PluginExtension::SetColorAlpha(*image, 0.5f);
  EXPECT_EQ(image->color(), (engine::Color{0.2f, 0.4f, 0.6f, 0.5f}));
}

}  // namespace
}  // namespace utiltest
