#include "ui/toolkit/tween/tween_volume.hpp"

namespace VelUI {

engine::AudioSource* TweenVolume::source() {
  if (engine::AudioSource* s = source_.Get()) return s;
  engine::AudioSource* s = GetComponent<engine::AudioSource>();
  if (!s) {
    engine::Log::Warning("TweenVolume needs an AudioSource to work with");
    SetEnabled(false);
  }
  source_ = s;
  return s;
}

float TweenVolume::value() {
  engine::AudioSource* s = source();
  return s ? s->volume() : 0.0f;
}

void TweenVolume::SetValue(float volume) {
  engine::AudioSource* s = source();
  if (!s) return;
  s->SetVolume(volume);
  s->SetEnabled(s->volume() > 0.01f);
}

void TweenVolume::OnUpdate(float factor, bool) { SetValue(from * (1.0f - factor) + to * factor); }

TweenVolume* TweenVolume::Begin(engine::GameObject* object, float duration, float targetVolume) {
  TweenVolume* comp = UITweener::Begin<TweenVolume>(object, duration);
  if (!comp) return nullptr;
  comp->from = comp->value();
  comp->to = targetVolume;
  if (!(duration > 0.0f)) {
    comp->Sample(1.0f, true);
    comp->SetEnabled(false);
  }
  return comp;
}

}  // namespace VelUI
