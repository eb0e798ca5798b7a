/*
 * Resolves resource names to registered template paths and hands those paths to the stack and the
 * pool underneath, which know nothing of names. All names of a call are resolved, in order, before
 * anything is opened.
 */
#include "ui/toolkit/stack/ui_mod.hpp"

#include "framework/localization/lresources.hpp"

namespace VelUI {

UIMod<void>::Template UIMod<void>::GetPrefab(std::string_view name) {
  try {
    // An exception from the load ends here as an error line and none, so one bad name does not
    // abort the opening of the others.
    return VelPlugin::Localization::LResources::Load<VelPlugin::Update::ObjectTemplate>(name);
  } catch (const std::exception& error) {
    engine::Log::Error("UIMod: " + std::string(name) + " is not a screen template: " + error.what());
    return nullptr;
  }
}

std::vector<std::string> UIMod<void>::Load(const std::vector<std::string>& names) const {
  std::vector<std::string> templates;
  templates.reserve(names.size());
  for (const std::string& name : names) {
    if (Template prefab = GetPrefab(name)) {
      templates.push_back(prefab->path());
    } else {
      engine::Log::Error("UIMod: no screen template " + name);
    }
  }
  return templates;
}

UIGroup* UIMod<void>::Overlay(const std::vector<std::string>& names, UIArgs args) {
  // When no name resolves, the stack still gets a group, one without items.
  return UIStack::Overlay(Load(names), std::move(args));
}

UIGroup* UIMod<void>::Cover(const std::vector<std::string>& names, bool destroyBefore, UIArgs args) {
  return UIStack::Cover(Load(names), destroyBefore, std::move(args));
}

engine::GameObject* UIMod<void>::Spawn(const std::string& name) {
  if (Template prefab = GetPrefab(name)) return UIPool::Spawn(prefab->path());
  engine::Log::Error("UIMod: no screen template " + name);
  return nullptr;
}

}  // namespace VelUI
