#pragma once
// The tutorial's overlays: the input blocker "Guide/GuideBlock" and one overlay "Guide/<step>"
// per step, each with its GuideControl. Where a step asks for a button of the screen below, the
// overlay holds a button of the same name over that place that acts as the screen's button
// would; elsewhere a tap anywhere closes the step (and lets a battle that stood still for it
// run on).

#include <string>
#include <vector>

#include "ui/screens/guide/guide_service.hpp"

namespace UI {

// Registers the blocker and the step overlays. Safe to call again.
void RegisterGuideTemplates();
// The steps that have an overlay, in order.
const std::vector<GuideStep>& GuideOverlaySteps();

}  // namespace UI
