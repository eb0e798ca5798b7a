#include "ui/toolkit/tween/typewriter.hpp"

#include "engine/core/engine.hpp"

namespace VelUI {

int Typewriter::CharacterCount(std::string_view utf8) {
  int count = 0;
  for (const char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

void Typewriter::OnEnable() {
  if (!_textComponent) _textComponent = GetComponent<engine::ui::Text>();
  StopRoutine(kRoutineName);
  StartRoutine(kRoutineName, PlayTypewriter());
}

void Typewriter::OnDisable() { StopRoutine(kRoutineName); }

engine::Routine Typewriter::PlayTypewriter() {
  _timer = 0.0f;
  if (engine::ui::Text* label = _textComponent.Get()) label->SetMaxVisibleCharacters(0);
  co_await engine::Wait::NextFrame();
  for (;;) {
    engine::ui::Text* label = _textComponent.Get();
    if (!label) co_return;
    const int length = CharacterCount(label->text());
    if (!(delayBetweenSymbols > 0.0f)) {
      engine::Log::Warning("Typewriter on " + ToString() + ": delayBetweenSymbols is not above 0; the whole text is shown at once");
      label->SetMaxVisibleCharacters(length);
      co_return;
    }
    const int visible = label->maxVisibleCharacters();
    if (visible > length) {
      label->SetMaxVisibleCharacters(length);
      co_return;
    }
    _timer += engine::Time::deltaTime();
    // A tiny delay makes a quotient beyond any count: one past the length is enough to end.
    const float quotient = _timer / delayBetweenSymbols;
    const int count = quotient < static_cast<float>(length) + 1.0f ? static_cast<int>(quotient) : length + 1;
    engine::AudioSource* source = audioSourceForTypeEffect.Get();
    if (!typeSoundEffects.empty() && source && visible != count) {
      const int pick = engine::Random::Cosmetic().Range(0, static_cast<int>(typeSoundEffects.size()));
      source->PlayOneShot(typeSoundEffects[static_cast<std::size_t>(pick)]);
    }
    label->SetMaxVisibleCharacters(count);
    co_await engine::Wait::NextFrame();
  }
}

}  // namespace VelUI
