#include "ui/screens/tips/common_tip.hpp"

#include <string>

#include "engine/core/log.hpp"

namespace UI {
namespace {
bool& Shown() {
  static bool shown = false;
  return shown;
}
}  // namespace

void CommonTip::Show(std::string_view text) { engine::Log::Info("[CommonTip] " + std::string(text)); }

void WaitTip::Show() { Shown() = true; }

void WaitTip::Hide() { Shown() = false; }

bool WaitTip::IsShown() { return Shown(); }

}  // namespace UI
