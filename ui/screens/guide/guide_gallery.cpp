/*
 * Registers one gallery entry for the input blocker and one for each step that GuideOverlaySteps
 * returns, all prepared with the same saved tutorial state. A step's entry shows its overlay
 * directly, without the wait and blocker that GuideStart can add.
 */
#include "ui/screens/guide/guide_gallery.hpp"

#include <string>

#include "framework/json/json_token.hpp"
#include "game/data/services.hpp"
#include "game/data/utils.hpp"
#include "ui/screens/guide/guide_service.hpp"
#include "ui/screens/guide/guide_templates.hpp"
#include "ui/screens/kit/gallery.hpp"

namespace UI {

namespace {
// A player in the tutorial at the home page (the explore step, which resumes as it stands).
void InTutorial() {
  VelPlugin::Data::Json::JObject data;
  data.Set("UnlockLevel", 2);
  _Scripts::Utils::SaveJson("DataJson", data);
  VelPlugin::Data::Json::JObject step;
  // Resume leaves this step unchanged, and Init queues Begin only for GuideStart, so no first
  // battle is started.
  step.Set("CurrentStep", static_cast<int>(GuideStep::ClickExplore));
  _Scripts::Utils::SaveJson(GuideService::kRecord, step);
}
}  // namespace

void RegisterGuideGalleryEntries() {
  RegisterGuideTemplates();
  Gallery::Add({"GuideBlock", GuideService::kBlock, "Main", InTutorial,
                [] {
                  if (GuideService* guide = Services::Guide()) guide->ShowBlock();
                },
                false, 0.3});
  for (GuideStep step : GuideOverlaySteps()) {
    const std::string name(ToString(step));
    Gallery::Add({"Guide_" + name, "Guide/" + name, "Main", InTutorial,
                  [step] {
                    GuideService* guide = Services::Guide();
                    if (!guide) return;
                    // ShowGuide picks the overlay from CurrentStep, so the step is set first.
                    guide->CurrentStep = step;
                    guide->ShowGuide();
                  },
                  true, 1.1});
  }
}

}  // namespace UI
