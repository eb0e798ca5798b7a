#pragma once
// Typewriter: reveals its label one character at a time, one every delayBetweenSymbols seconds
// of scaled time (so it stops while the game runs at a time scale of 0), playing a typing clip
// chosen from the cosmetic stream on each new character when it has clips and a source. The
// label's visible-character limit does the hiding. Enabling it starts the reveal (the routine
// "PlayTypewriter") from the start; disabling it stops it. The reveal ends one frame after the
// count first passes the text's length, leaving the count at that length; a text that changes
// meanwhile is compared by its new length.
//
// A delay that is not above 0 shows the whole text at once (with a warning) and ends.

#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/text.hpp"

namespace VelUI {

class Typewriter : public engine::Behaviour {
 public:
  static constexpr std::string_view kRoutineName = "PlayTypewriter";

  float delayBetweenSymbols = 0.1f;
  std::vector<engine::AudioClipPtr> typeSoundEffects;
  engine::Ref<engine::AudioSource> audioSourceForTypeEffect;

  // The label revealed; its own object's when not set.
  engine::Ref<engine::ui::Text> _textComponent;

  void OnEnable() override;
  void OnDisable() override;

  // The characters of a text as the visible-character limit counts them (code points).
  static int CharacterCount(std::string_view utf8);

 private:
  engine::Routine PlayTypewriter();
  float _timer = 0.0f;
};

}  // namespace VelUI
