/*
 * Uses the identity of one static material as the grey state, so greying is a swap and IsGrey a
 * pointer comparison. InstallInit subscribes to scene loading, and its handler runs Init and then
 * unsubscribes. Until Init has made the material, greying passes a null one, the same as restoring
 * without an origin material.
 */
#include "ui/toolkit/effects/ugui_grey.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/image.hpp"

namespace VelPlugin::UI {

void UGUIGrey::Init() {
  if (greyMaterial_) return;
  const engine::Shader* shader = engine::Shader::Find("UI/Default-Grey");
  if (!shader) {
    engine::Log::Error("没有找到UI/Default-Grey，你是否移除了它?");
    return;
  }
  // Held here for the whole run, so nothing unloads it.
  greyMaterial_ = std::make_shared<engine::Material>(shader, "UI_Default_Grey_Mat");
}

void UGUIGrey::InstallInit() {
  if (greyMaterial_) return;
  // The handler needs its own id, known only once AddSceneLoaded returns; the shared int carries
  // it in.
  auto id = std::make_shared<int>(0);
  *id = engine::SceneManager::AddSceneLoaded([id](engine::Scene) {
    // The handler is removed even if Init found no shader, so later scene loads do not retry.
    Init();
    engine::SceneManager::RemoveSceneLoaded(*id);
  });
}

void UGUIGrey::SetGreyMaterail(engine::ui::Graphic* graphic, bool grey, std::shared_ptr<engine::Material> originMaterial) {
  if (!graphic) return;
  graphic->SetMaterial(grey ? greyMaterial_ : std::move(originMaterial));
}

void UGUIGrey::SetChildrenGrey(engine::GameObject* object, bool grey) {
  if (!object) return;
  for (engine::ui::Graphic* graphic : object->GetComponentsInChildren<engine::ui::Graphic>())
    SetGreyMaterail(graphic, grey, nullptr);
}

void UGUIGrey::SetBtnDisableGrey(engine::ui::Button* button, bool enable, std::optional<engine::Color> labelColor) {
  (void)labelColor;
  if (!button) return;
  button->SetInteractable(enable);
  for (engine::ui::Image* image : button->GetComponentsInChildren<engine::ui::Image>())
    SetGreyMaterail(image, !enable, nullptr);
}

bool UGUIGrey::IsGrey(const engine::ui::Graphic* graphic) {
  // Without the test of greyMaterial_, a null material would count as grey before Init.
  return graphic && greyMaterial_ && graphic->material() == greyMaterial_;
}

}  // namespace VelPlugin::UI
