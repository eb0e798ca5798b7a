#pragma once
// TweenVolume: the volume of the object's own audio source, which is on only while its volume
// is above 0.01. Without a source it logs "TweenVolume needs an AudioSource to work with",
// disables itself and writes nothing.

#include "engine/audio/audio_source.hpp"
#include "engine/core/object.hpp"
#include "ui/toolkit/tween/ui_tweener.hpp"

namespace VelUI {

class TweenVolume : public UITweener {
 public:
  float from = 1.0f;
  float to = 1.0f;

  // The source's volume (0 without one).
  float value();
  void SetValue(float volume);

  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }

  static TweenVolume* Begin(engine::GameObject* object, float duration, float targetVolume);

 protected:
  void OnUpdate(float factor, bool isFinished) override;

 private:
  engine::AudioSource* source();
  engine::Ref<engine::AudioSource> source_;
};

}  // namespace VelUI
