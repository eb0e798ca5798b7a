#pragma once
// A demonstration screen that logs every hook the stack and the pool send it, one info line
// each: its text, then " OnUIShow : " and the texts of the arguments joined without separator,
// " OnUIPause " or " OnUIResume" and the flag's text, " OnUISpawned", " OnUIDespawn" or
// " OnUIClose". Test scenes only.

#include <any>
#include <string>

#include "ui/toolkit/stack/ui_behaviour.hpp"

namespace VelUI {

// The text of a show argument: numbers, texts, flags ("True"/"False"), objects and components
// by their own text, none as empty.
std::string ArgText(const std::any& arg);

class MsgTest : public engine::Behaviour, public IUIStackBehaviour, public IUIPoolBehaviour {
 public:
  void OnUIShow(const UIArgs& args) override;
  void OnUIClose() override;
  void OnUIPause(bool cover) override;
  void OnUIResume(bool fromCover) override;
  void OnUISpawned() override;
  void OnUIDespawn() override;
};

}  // namespace VelUI
