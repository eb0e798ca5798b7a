#pragma once
// UGUIGrey: greys UI graphics out and back by swapping their material for one shared grey
// material, made once from the shader "UI/Default-Grey" and kept for the run. It remembers
// nothing per graphic: a caller that restores a graphic to a material of its own keeps that
// material and passes it back as `originMaterial`; without one the graphic gets its default
// material again.
//
// The material is made by Init, which runs by itself once the first scene has loaded
// (InstallInit, called at start-up, arranges that); nothing else calls it. Greying nothing (a
// null graphic, object or button) is ignored.

#include <memory>
#include <optional>

#include "engine/core/game_object.hpp"
#include "engine/math/color.hpp"
#include "engine/render/material.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"

namespace VelPlugin::UI {

class UGUIGrey {
 public:
  // The shared grey material; none before Init.
  static const std::shared_ptr<engine::Material>& UI_Default_Grey_Mat() { return greyMaterial_; }

  // Makes the grey material (once); logs when the shader is missing.
  static void Init();
  // Runs Init after the running engine's next scene load, once; nothing when it was made.
  static void InstallInit();

  static void SetGreyMaterail(engine::ui::Graphic* graphic, bool grey,
                              std::shared_ptr<engine::Material> originMaterial = nullptr);
  // Every graphic on active objects at and below `object`.
  static void SetChildrenGrey(engine::GameObject* object, bool grey);
  // The button's interactable state becomes `enable`; its images (on active objects at and below
  // it) are greyed when it is not enabled. The label colour is not used.
  static void SetBtnDisableGrey(engine::ui::Button* button, bool enable,
                                std::optional<engine::Color> labelColor = std::nullopt);
  // Whether the graphic draws with the shared grey material.
  static bool IsGrey(const engine::ui::Graphic* graphic);

 private:
  static inline std::shared_ptr<engine::Material> greyMaterial_;
};

}  // namespace VelPlugin::UI
