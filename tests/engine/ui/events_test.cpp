/*
 * Covers the way from a pointer position to the object that reacts. The first tests cast rays
 * directly and ask which object is in front, given sorting, masks, canvas groups and cameras. The
 * later ones feed scripted input through whole frames and check selection, button states and the
 * order of handler calls. Most tests use a recording component or a click counter as witness, and
 * the rest ask the event system for its selection or its hits.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/execute_events.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_mask.hpp"
#include "ui_test_support.hpp"

namespace engine::ui {
namespace {

using testing::UiTest;

// Records every pointer event it receives as "name:event".
class Recorder final : public Behaviour,
                       public IPointerEnterHandler,
                       public IPointerExitHandler,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler {
 public:
  // The log outlives the scene: the engine's teardown still sends exits.
  explicit Recorder(std::shared_ptr<std::vector<std::string>> log) : log_(std::move(log)) {}
  void OnPointerEnter(PointerEventData&) override { Add("enter"); }
  void OnPointerExit(PointerEventData&) override { Add("exit"); }
  void OnPointerDown(PointerEventData&) override { Add("down"); }
  void OnPointerUp(PointerEventData&) override { Add("up"); }
  void OnPointerClick(PointerEventData&) override { Add("click"); }
  void OnBeginDrag(PointerEventData&) override { Add("begin"); }
  void OnDrag(PointerEventData&) override { Add("drag"); }
  void OnEndDrag(PointerEventData&) override { Add("end"); }

 private:
  // Puts the object's name first, so that one log shared by several recorders also shows who
  // received an event and in which order.
  void Add(const char* what) { log_->push_back(name() + ":" + what); }
  std::shared_ptr<std::vector<std::string>> log_;
};

// Provides the event system that the tests cast and click with. Scripted input is not set up here,
// because one test depends on there being no input source; those that need it ask for it
// themselves.
class EventsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    es_ = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  }
  Image* MakeImage(const std::string& name, Transform* parent, Vector2 centre, Vector2 size) {
    return MakeRect(name, parent, centre, size)->gameObject()->AddComponent<Image>();
  }
  // Asks the event system for its hits at a screen point and takes the first, which is the front
  // one. Null means nothing was hit. It needs no input and no frame, so a change to the scene can
  // be checked right away.
  GameObject* TopAt(Vector2 p) {
    PointerEventData data(es_);
    data.position = p;
    std::vector<RaycastResult> hits;
    es_->RaycastAll(data, hits);
    return hits.empty() ? nullptr : hits.front().gameObject.Get();
  }
  EventSystem* es_ = nullptr;
};

TEST_F(EventsTest, RayCastHitsTheTopMostCanvasAndRespectsBlocking) {
  Canvas* low = MakeCanvas("Low", 0);
  Canvas* high = MakeCanvas("High", 10);
  Image* a = MakeImage("A", low->transform(), {100, 100}, {100, 100});
  Image* b = MakeImage("B", high->transform(), {120, 120}, {100, 100});
  // Created later but sorted lower: sort order wins over creation order.
  EXPECT_EQ(TopAt({110, 110}), b->gameObject());
  EXPECT_EQ(TopAt({60, 60}), a->gameObject());  // only A there
  EXPECT_EQ(TopAt({400, 400}), nullptr);

  // The change of order counts from the next cast on. It is put back afterwards, so that in the
  // checks below B is in front unless the setting under test takes it out.
  high->SetSortingOrder(-1);
  EXPECT_EQ(TopAt({110, 110}), a->gameObject());
  high->SetSortingOrder(10);

  // A canvas group that does not block lets the pointer through to the canvas below.
  auto* group = high->gameObject()->AddComponent<CanvasGroup>();
  group->SetBlocksRaycasts(false);
  EXPECT_EQ(TopAt({110, 110}), a->gameObject());
  group->SetBlocksRaycasts(true);
  // So does an image that takes no pointer hits.
  b->SetRaycastTarget(false);
  EXPECT_EQ(TopAt({110, 110}), a->gameObject());
  b->SetRaycastTarget(true);
  // And a hidden one.
  b->gameObject()->SetActive(false);
  EXPECT_EQ(TopAt({110, 110}), a->gameObject());
}

TEST_F(EventsTest, OfTwoCanvasesWithEqualSortingTheLaterIsInFront) {
  Canvas* first = MakeCanvas("First", 4);
  Canvas* second = MakeCanvas("Second", 4);
  MakeImage("A", first->transform(), {100, 100}, {100, 100});
  // The first canvas gets two images and the second one. A comparison of depth inside the canvases
  // alone would put A2 in front of B, so the canvas itself has to decide first.
  MakeImage("A2", first->transform(), {100, 100}, {100, 100});
  Image* b = MakeImage("B", second->transform(), {100, 100}, {100, 100});
  EXPECT_EQ(TopAt({100, 100}), b->gameObject());
}

TEST_F(EventsTest, WithinACanvasLaterSiblingsAreInFrontAndNestedSortingCounts) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* back = MakeImage("Back", canvas->transform(), {100, 100}, {100, 100});
  Image* front = MakeImage("Front", canvas->transform(), {100, 100}, {100, 100});
  EXPECT_EQ(TopAt({100, 100}), front->gameObject());
  // Reordering the siblings changes what is hit without a rebuild by hand. It also leaves Front
  // behind, so the nested canvas below has something to overcome.
  back->transform()->SetAsLastSibling();
  EXPECT_EQ(TopAt({100, 100}), back->gameObject());

  // A nested canvas sorting on its own, with its own receiver, goes above.
  Canvas* nested = front->gameObject()->AddComponent<Canvas>();
  nested->SetOverrideSorting(true);
  nested->SetSortingOrder(3);
  // The nested canvas needs a raycaster of its own, since its graphics are no longer handled by
  // the one on the outer canvas.
  front->gameObject()->AddComponent<GraphicRaycaster>();
  EXPECT_EQ(TopAt({100, 100}), front->gameObject());
}

TEST_F(EventsTest, MasksClipHitsAndCameraCanvasesAreCastThroughTheirCamera) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* viewport = MakeRect("Viewport", canvas->transform(), {100, 100}, {100, 100});
  viewport->gameObject()->AddComponent<RectMask2D>();
  // The viewport covers 50 to 150 on both axes. The content is centred at (100, 150) on the screen
  // and reaches from y = 0 to y = 300, well past the viewport's upper edge.
  Image* inside = MakeImage("Content", viewport, {50, 100}, {100, 300});
  EXPECT_EQ(TopAt({100, 100}), inside->gameObject());
  EXPECT_EQ(TopAt({100, 190}), nullptr);  // on the content but outside the viewport

  GameObject* camGo = GameObject::Create("Camera");
  camGo->transform()->SetPosition({0, 0, -10});
  Camera* cam = camGo->AddComponent<Camera>();
  Canvas* world = MakeCanvas("World", 20);
  world->SetRenderMode(RenderMode::ScreenSpaceCamera);
  world->SetWorldCamera(cam);
  world->SetPlaneDistance(5.0f);
  Image* full = MakeImage("Full", world->transform(), {400, 300}, {100, 100});  // screen centre
  EXPECT_EQ(TopAt({400, 300}), full->gameObject());
  // The camera canvas has the higher order, but its image covers 350 to 450 across and misses this
  // point, so the cast goes on to the overlay canvas.
  EXPECT_EQ(TopAt({100, 100}), inside->gameObject());
}

TEST_F(EventsTest, WorldSpaceCanvasesAreCastThroughTheMainCamera) {
  GameObject* camGo = GameObject::Create("Camera");
  // The canvas is given no camera, so the cast has to find one by this tag.
  camGo->SetTag("MainCamera");
  camGo->transform()->SetPosition({0, 0, -10});
  // A half height of 3 shows 6 units on 600 pixels.
  camGo->AddComponent<Camera>()->SetOrthographicSize(3.0f);  // 100 pixels per unit
  Canvas* world = MakeCanvas("World");
  world->SetRenderMode(RenderMode::WorldSpace);
  RectTransform* rt = world->rectTransform();
  rt->SetSizeDelta({400, 200});
  rt->SetLocalScale({0.01f, 0.01f, 1.0f});  // 4 x 2 units at the origin
  rt->SetPosition({0, 0, 0});
  // 300 along a canvas 400 wide is 100 right of its middle, which the scale of 0.01 turns into x =
  // 1.
  Image* img = MakeImage("Sign", rt, {300, 100}, {100, 100});  // right half: x 0.5 .. 1.5 units
  // One unit right of the screen's centre is pixel 500 and hits the image. Pixel 300 is x = -1, on
  // the canvas but off the image.
  EXPECT_EQ(TopAt({400 + 100, 300}), img->gameObject());
  EXPECT_EQ(TopAt({400 - 100, 300}), nullptr);
  // Seen from behind it takes no hits.
  img->transform()->SetLocalEulerAngles({0, 180, 0});
  EXPECT_EQ(TopAt({400 + 100, 300}), nullptr);
}

// Takes one button through hover, press and release a frame at a time, so each state can be seen
// before the next input changes it.
TEST_F(EventsTest, AnInjectedPressAndReleaseClicksTheButton) {
  UseScriptedInput();
  Canvas* canvas = MakeCanvas("Canvas");
  Image* img = MakeImage("Ok", canvas->transform(), {100, 100}, {80, 40});
  auto* button = img->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick().AddListener([&] { ++clicks; });

  input_.PointerMove({100, 100});
  Frame();
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Highlighted);
  input_.PointerDown({100, 100});
  Frame();
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
  // Selection happens on the press, before the click is complete.
  EXPECT_EQ(es_->currentSelectedGameObject(), img->gameObject());
  input_.PointerUp({100, 100});
  Frame();
  EXPECT_EQ(clicks, 1);
  // The pointer is still over the button, so being selected outranks being highlighted.
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Selected);

  // A second event system takes over; the first one no longer delivers.
  EventSystem* other = GameObject::Create("Other")->AddComponent<EventSystem>();
  EXPECT_EQ(EventSystem::current(), other);
  input_.PointerDown({100, 100});
  input_.PointerUp({100, 100});
  Frame();
  // Exactly one more click: if both event systems had delivered the press and release, the count
  // would be 3.
  EXPECT_EQ(clicks, 2);
  DestroyImmediate(other->gameObject());
  // With the newer system gone, the earlier one becomes current again, and the remaining input
  // goes through it.
  EXPECT_EQ(EventSystem::current(), es_);
  // Resets the count, so that the two checks below can expect it to stay at 1.
  clicks = 1;

  // Released away from the button: no click.
  input_.PointerDown({100, 100});
  Frame();
  // The button covers 60 to 140 by 80 to 120, so the release happens over empty space.
  input_.PointerUp({300, 300});
  Frame();
  EXPECT_EQ(clicks, 1);

  // Not interactable, also through a canvas group: no click, and it shows as disabled.
  auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
  group->SetInteractable(false);
  input_.PointerDown({100, 100});
  input_.PointerUp({100, 100});
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled);
}

TEST_F(EventsTest, PointerEventsArriveInOrderAndDragsStartPastTheThreshold) {
  UseScriptedInput();
  auto shared = std::make_shared<std::vector<std::string>>();
  // A reference to the vector the recorders write to, so clearing it between steps leaves just the
  // events of the next step.
  std::vector<std::string>& log = *shared;
  Canvas* canvas = MakeCanvas("Canvas");
  Image* parent = MakeImage("Panel", canvas->transform(), {200, 200}, {300, 300});
  parent->gameObject()->AddComponent<Recorder>(shared);
  // The cell covers 175 to 225 on both axes in the middle of the panel, which reaches from 50 to
  // 350.
  Image* child = MakeImage("Cell", parent->transform(), {150, 150}, {50, 50});
  child->gameObject()->AddComponent<Recorder>(shared);

  input_.PointerMove({200, 200});
  Frame();
  // The pointer enters the cell and the panel around it, with the inner one told first.
  EXPECT_EQ(log, (std::vector<std::string>{"Cell:enter", "Panel:enter"}));
  log.clear();
  input_.PointerDown({200, 200});
  Frame();
  input_.PointerMove({204, 200});  // under the threshold
  Frame();
  // The panel handles presses as well, but the press stops at the cell, the first object with a
  // handler. Four pixels of movement produce no drag event.
  EXPECT_EQ(log, (std::vector<std::string>{"Cell:down"}));
  log.clear();
  input_.PointerMove({240, 200});  // past it, and off the cell
  Frame();
  // x = 240 is off the cell and still on the panel, so the panel gets no exit. The drag stays with
  // the object that was pressed, and beginning and first movement arrive in the same frame.
  EXPECT_EQ(log, (std::vector<std::string>{"Cell:exit", "Cell:begin", "Cell:drag"}));
  log.clear();
  input_.PointerUp({240, 200});
  Frame();
  // The release goes to the pressed cell although the pointer is over the panel, and it makes no
  // click.
  EXPECT_EQ(log, (std::vector<std::string>{"Cell:up", "Cell:end"}));
}

TEST_F(EventsTest, WithoutAnInputSourceNothingIsHovered) {
  auto shared = std::make_shared<std::vector<std::string>>();
  Canvas* canvas = MakeCanvas("Canvas");
  // If a missing input source were read as a pointer resting at (0, 0), this image would be
  // entered and the log would not stay empty.
  Image* corner = MakeImage("Corner", canvas->transform(), {0, 0}, {50, 50});  // under (0, 0)
  corner->gameObject()->AddComponent<Recorder>(shared);
  Frame();
  Frame();
  EXPECT_TRUE(shared->empty());
  EXPECT_FALSE(es_->IsPointerOverGameObject());
}

TEST_F(EventsTest, SendingAClickToAnObjectReachesEveryHandlerOnIt) {
  auto shared = std::make_shared<std::vector<std::string>>();
  std::vector<std::string>& log = *shared;
  Canvas* canvas = MakeCanvas("Canvas");
  Image* img = MakeImage("Item", canvas->transform(), {10, 10}, {10, 10});
  img->gameObject()->AddComponent<Recorder>(shared);
  auto* button = img->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick().AddListener([&] { ++clicks; });
  PointerEventData data(es_);
  // Calls the handlers directly, with no raycast and no frame. Recorder and button both implement
  // the click interface on this object, and both must be reached; the result says whether there
  // was a handler.
  EXPECT_TRUE(ExecuteEvents::Execute(img->gameObject(), data, &IPointerClickHandler::OnPointerClick));
  EXPECT_EQ(log, (std::vector<std::string>{"Item:click"}));
  EXPECT_EQ(clicks, 1);
  // No receiver is no error.
  EXPECT_FALSE(ExecuteEvents::Execute(canvas->gameObject(), data, &IPointerClickHandler::OnPointerClick));
  // This is the fixture's record of engine messages, not the recorder's list of events.
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
}

TEST_F(EventsTest, SelectionMovesAndClears) {
  UseScriptedInput();
  Canvas* canvas = MakeCanvas("Canvas");
  Image* a = MakeImage("A", canvas->transform(), {50, 50}, {40, 40});
  Image* b = MakeImage("B", canvas->transform(), {150, 50}, {40, 40});
  auto* ba = a->gameObject()->AddComponent<Button>();
  b->gameObject()->AddComponent<Button>();
  // Selecting from code works without the pointer and takes effect at once.
  ba->Select();
  EXPECT_EQ(es_->currentSelectedGameObject(), a->gameObject());
  // B lies around (150, 50). Clicking it replaces the earlier selection.
  input_.PointerDown({150, 50});
  input_.PointerUp({150, 50});
  Frame();
  EXPECT_EQ(es_->currentSelectedGameObject(), b->gameObject());
  input_.PointerDown({400, 400});  // nothing there
  input_.PointerUp({400, 400});
  Frame();
  EXPECT_EQ(es_->currentSelectedGameObject(), nullptr);
  // A destroyed selection reads as none.
  ba->Select();
  // The object goes away while it is selected, so the event system must not hand out the old
  // pointer.
  DestroyImmediate(a->gameObject());
  EXPECT_EQ(es_->currentSelectedGameObject(), nullptr);
  // One more frame runs with the destroyed selection, to show that the event system's own update
  // copes with it.
  Frame();
}

}  // namespace
}  // namespace engine::ui
