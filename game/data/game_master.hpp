#pragma once
// GameMaster: the start-up object. One instance lives for the whole run: the first one to come
// to life keeps itself across scene loads; any later one destroys its own object at once and
// does nothing else (its destruction leaves the live instance's texts alone).
//
// Coming to life, the instance: fixes the frame rate at 60 per second and keeps the screen
// awake; chooses the language (the stored choice "lang" in any letter case, used as it
// stands; else the system language narrowed to zh for Chinese, simplified or traditional, and
// en for every other), loads the text tables "UIPrefabText" and "ClientScriptText" and, under
// traditional Chinese only, sets the font hook of the text components; makes
// the client host, starts the update manager with the package's version code, and initialises
// the client, whose start-up callback sets up the service registry.

#include <memory>
#include <string_view>

#include "engine/core/engine.hpp"
#include "engine/render/font.hpp"

class GameMaster : public engine::Behaviour {
 public:
  // The live instance, or none before the first one comes to life.
  static GameMaster* instance() { return instance_.Get(); }

  // Registers the object template "GameMaster" (the object with this component) once.
  static void RegisterTemplate();

  // Chooses the language, initialises localization, loads the text tables and sets the font
  // hook. Called by the start-up sequence.
  void SetLanguageInfo();

  // The font hook under traditional Chinese: a path that contains "MontserratAlternates" gives
  // the built-in "Arial.ttf", any other the font at that path through the language-aware loader.
  static std::shared_ptr<const engine::Font> TraditionalChineseFont(std::string_view fontPath);

  // Runs after the client is initialised: sets up the service registry.
  static void OnClientReady();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  inline static engine::Ref<GameMaster> instance_;
  bool duplicate_ = false;
};
