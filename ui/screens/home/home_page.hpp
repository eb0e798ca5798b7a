#pragma once
// HomePage: the home page "UI/BaseDialog", the page every screen of "Main" starts from. What
// stands here is the least page: a backdrop, the title and the home music started when the page
// is made; its bars, buttons and routes come with the home page's screens.

#include "ui/toolkit/stack/single_ui_behaviour.hpp"

namespace UI {

class HomePage : public VelUI::SingleUiBehaviour<HomePage> {
 public:
  static constexpr const char* kTemplate = "UI/BaseDialog";

  // Covers the main stack with the home page; without a main stack, a warning.
  static void Show();
  static void RegisterTemplate();

 protected:
  void Awake() override;
};

}  // namespace UI
