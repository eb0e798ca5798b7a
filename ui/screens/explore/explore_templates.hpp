#pragma once
// The templates of the level map and its guides, and the home page's click guides.

#include <string>
#include <string_view>

#include "engine/core/engine.hpp"

namespace UI {

// A click guide over the home page: its pointer stands over the home page's button named
// `target` (found when the guide first updates) and lets the tap through to that button.
class ClickGuide : public engine::Behaviour {
 public:
  std::string target;
  engine::Ref<engine::Transform> pointer, tip;

 protected:
  void Update() override;

 private:
  bool placed_ = false;
};

// The three click guides and the home page's button each points at.
struct ClickGuides {
  static constexpr const char* kNames[] = {"ClickDailyCombat", "ClickAbyssTrail", "ClickEndless"};
  static std::string TargetOf(std::string_view name);
};

// Lays "Guide/<name>" over the home page and tells the home page that a click guide is up
// (the mode button it points at closes it).
void ShowClickGuide(const std::string& name);

void RegisterExploreTemplates();

}  // namespace UI
