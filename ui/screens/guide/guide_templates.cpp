/*
 * Turns a table of tutorial steps into overlay templates. Layouts() describes how each step is
 * laid out and answered, and RegisterStep() wraps one description in a builder that it hands to
 * engine::Templates. A builder takes one of three shapes: a full-screen button, a pointer that
 * tracks a hangar button and takes no tap, or an invisible button over a fixed place.
 * GuideOverlaySteps() reads its list from the same table, so the steps it reports and the
 * templates registered stay in agreement.
 */
#include "ui/screens/guide/guide_templates.hpp"

#include <functional>
#include <string>
#include <string_view>

#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "ui/screens/guide/guide_control.hpp"
#include "ui/screens/hangar/magazine_dialog.hpp"
#include "ui/screens/home/home_controller.hpp"
#include "ui/screens/kit/kit.hpp"
#include "ui/screens/menu/mod_menu.hpp"

namespace UI {

namespace {

using engine::Vector2;

// What a step's tap does.
struct StepLayout {
  GuideStep step = GuideStep::None;
  // A tap anywhere closes the step: with this wait it goes on to the next (-1: it stays).
  bool tapAnywhere = true;
  float nextTime = -1.0f;
  // Read in the tap-anywhere branch alone, where the tap resets the time scale before it hides the
  // overlay.
  bool resetTimeScale = false;
  // Otherwise a button named `button` over `at` answers.
  const char* button = nullptr;
  // Hangar steps leave this at zero, because HangarPointer moves the pointer once it finds the
  // button.
  Vector2 at{};
  std::function<void(GuideControl*)> press;
  // A hangar step: the pointer follows the hangar's button of that name and a tap goes to it.
  bool hangar = false;
  // Places the tip panel and also sets the height of the pilot picture, which stands 40 above this
  // y at a fixed x.
  Vector2 tipAt{120, -120};
};

// Depth-first search that tests the object itself before its children and returns the first match
// in child order. An inactive object ends its whole branch, so a button of the same name under a
// hidden tab is passed over.
engine::GameObject* FindActive(engine::GameObject* go, std::string_view name) {
  if (!go || !go->activeInHierarchy()) return nullptr;
  if (go->name() == name) return go;
  for (int i = 0; i < go->transform()->childCount(); ++i)
    if (engine::GameObject* found = FindActive(go->transform()->GetChild(i)->gameObject(), name)) return found;
  return nullptr;
}

// Keeps the pointer over the hangar's button of its name.
class HangarPointer : public engine::Behaviour {
 public:
  std::string target;
  engine::Ref<engine::Transform> pointer;

 protected:
  // Placed once at the start and again on each update, since the button may move, or become active
  // only after the overlay has opened.
  void Start() override { Place(); }
  void Update() override { Place(); }

 private:
  void Place() {
    MagazineDialog* page = MagazineDialog::Ins();
    engine::Transform* p = pointer.Get();
    if (!page || !p) return;
    // While no active button has the name, the pointer stays where it was last put.
    if (engine::GameObject* button = FindActive(page->gameObject(), target)) p->SetPosition(button->transform()->position());
  }
};

StepLayout Make(GuideStep step, bool tapAnywhere = true, float nextTime = -1.0f) {
  StepLayout l;
  l.step = step;
  l.tapAnywhere = tapAnywhere;
  l.nextTime = nextTime;
  return l;
}

// Looks the controller up at the moment of the tap, not when the template is registered; with no
// home screen the tap does nothing.
void HomeButton(void (HomeController::*handler)()) {
  if (HomeController* home = HomeController::Ins()) (home->*handler)();
}

// The hangar's steps point at the hangar's own buttons and let the tap through to them; the
// hangar ends those steps itself.
std::vector<StepLayout> Layouts() {
  std::vector<StepLayout> list;
  // These steps keep the wait of -1, so their tap resets the time scale and hides the overlay
  // without going on to the next step.
  for (GuideStep s : {GuideStep::GuideStart, GuideStep::DriverSkillTip, GuideStep::UseSkill}) {
    StepLayout l = Make(s);
    l.resetTimeScale = true;
    list.push_back(l);
  }
  list.push_back(Make(GuideStep::ExploreDone));
  // A wait of 0 instead of -1 makes the tap lead straight on to the next step.
  list.push_back(Make(GuideStep::MainBoardTip1, true, 0.0f));
  list.push_back(Make(GuideStep::MainBoardTip2, true, 0.0f));
  StepLayout tip3 = Make(GuideStep::MainBoardTip3, false);
  tip3.button = "Magazine";
  tip3.at = {-240, -520};
  tip3.press = [](GuideControl*) { HomeButton(&HomeController::ShowMagazineDialog); };
  tip3.tipAt = {60, -300};
  list.push_back(tip3);
  const struct {
    GuideStep step;
    const char* button;
    Vector2 tipAt;
  } hangar[] = {{GuideStep::ClickUpgrade, "UpgradeBtn", {0, -250}},
                {GuideStep::ClickWingman, "WingmanTab", {0, 150}},
                {GuideStep::WingmanUpgrade, "UpgradeBtn", {0, -250}},
                {GuideStep::GoExplore, "BackBtn", {60, 420}}};
  // `press` stays empty here because the hangar branch of RegisterStep never reads it. For
  // ClickUpgrade the pointer looks for "UpgradeBtn" and the tip stands at y -250.
  for (const auto& h : hangar) {
    StepLayout l = Make(h.step, false);
    l.button = h.button;
    l.hangar = true;
    l.tipAt = h.tipAt;
    list.push_back(l);
  }
  StepLayout explore = Make(GuideStep::ClickExplore, false);
  explore.button = "Explore";
  explore.at = {0, -510};
  explore.press = [](GuideControl*) { HomeButton(&HomeController::ShowExploreDialog); };
  explore.tipAt = {60, -300};
  list.push_back(explore);
  list.push_back(Make(GuideStep::ExploreTip));
  return list;
}

void RegisterStep(const StepLayout& layout) {
  const std::string path = "Guide/" + std::string(ToString(layout.step));
  // Makes repeated registration harmless: a path that is already known keeps its first builder.
  if (engine::Templates::Contains(path)) return;
  // The layout is captured by value because the caller's reference points into a temporary list
  // that is gone once its loop ends.
  engine::Templates::Register(path, [path, layout](engine::GameObject& root) {
    Kit kit(root, path);
    auto* control = root.AddComponent<GuideControl>();
    control->step = layout.step;
    auto* mask = root.AddComponent<engine::ui::Image>();
    mask->SetColor({0, 0, 0, 0});
    // Only a tap-anywhere step blocks the screen below.
    mask->SetRaycastTarget(layout.tapAnywhere);
    control->mask = mask;
    // The listeners keep this Ref instead of the raw pointer, so a tap can find out whether the
    // control still exists.
    engine::Ref<GuideControl> self(control);
    if (layout.tapAnywhere) {
      auto* button = root.AddComponent<engine::ui::Button>();
      button->SetTargetGraphic(mask);
      const float next = layout.nextTime;
      const bool reset = layout.resetTimeScale;
      button->onClick().AddListener([self, next, reset] {
        GuideControl* me = self.Get();
        if (!me) return;
        // Comes before HideGuide, so that time already runs normally when the overlay closes.
        if (reset) GuideControl::ResetTimeScale();
        me->HideGuide(next);
      });
    } else if (layout.hangar) {
      // Nothing here takes the tap: it reaches the hangar's button below.
      engine::GameObject* pointer = kit.Node(&root, layout.button, {170, 120}, layout.at);
      engine::ui::Image* ring = kit.Icon(pointer, "Ring", "UI/Icon/Guide_Ring", {190, 130});
      ring->SetColor({1.0f, 0.9f, 0.3f, 0.9f});
      kit.Icon(pointer, "Finger", "UI/Icon/Guide_Finger", {80, 80}, {50, -60});
      auto* follow = root.AddComponent<HangarPointer>();
      // The node above carries the same name as this target, but the search starts at the hangar
      // page's own object, not at the overlay.
      follow->target = layout.button;
      follow->pointer = pointer->transform();
    } else {
      engine::GameObject* pointer = kit.Node(&root, "Pointer", {170, 130}, layout.at);
      engine::ui::Image* ring = kit.Icon(pointer, "Ring", "UI/Icon/Guide_Ring", {190, 130});
      ring->SetColor({1.0f, 0.9f, 0.3f, 0.9f});
      engine::ui::Button* hole = kit.Button(pointer, layout.button, {170, 120}, {}, false);
      // Zero alpha lets the real button below show through while this one receives the tap.
      hole->GetComponent<engine::ui::Image>()->SetColor({1, 1, 1, 0});
      auto press = layout.press;
      // `press` is copied so that the listener does not depend on the layout. The control it
      // passes on may be null; the handlers in the table ignore that argument.
      hole->onClick().AddListener([self, press] {
        if (press) press(self.Get());
      });
      kit.Icon(pointer, "Finger", "UI/Icon/Guide_Finger", {80, 80}, {50, -60});
    }
    // With tipAt.y at -300, as for MainBoardTip3, the pilot stands at y -260.
    engine::ui::Image* pilot = kit.Icon(&root, "Icon", "UI/Icon/Guide_Pilot", {260, 300}, {-220, layout.tipAt.y + 40});
    control->icon = pilot->transform();
    engine::GameObject* tip = kit.Node(&root, "Tip", {440, 150}, layout.tipAt);
    engine::ui::Image* bg = kit.Panel(tip, "Bg", {440, 150}, {}, "UI/Panel/Guide_Tip");
    // Keeps the tip panel from swallowing a tap meant for the full-screen button or for the screen
    // below.
    bg->SetRaycastTarget(false);
    control->tipText = kit.Label(bg->gameObject(), "Text", {400, 130}, {}, 28);
    control->tip = tip->transform();
  });
}

}  // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. The order is that of Layouts().
const std::vector<GuideStep>& GuideOverlaySteps() {
  static const std::vector<GuideStep> steps = [] {
    std::vector<GuideStep> out;
    for (const StepLayout& l : Layouts()) out.push_back(l.step);
    return out;
  }();
  return steps;
}

// The blocker has its own Contains check, as RegisterStep has for each step, so a second call adds
// nothing.
void RegisterGuideTemplates() {
  if (!engine::Templates::Contains(GuideService::kBlock)) {
    engine::Templates::Register(GuideService::kBlock, [](engine::GameObject& root) {
      Kit kit(root, GuideService::kBlock);
      // Invisible: it only keeps taps from the screens below.
      root.AddComponent<engine::ui::Image>()->SetColor({0, 0, 0, 0});
    });
  }
  for (const StepLayout& layout : Layouts()) RegisterStep(layout);
}

}  // namespace UI
