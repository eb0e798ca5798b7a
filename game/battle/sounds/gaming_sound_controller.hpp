#pragma once
// GamingSoundController: the battle's music and sound effects.
//
// What stands here is the call surface the battle and the dialogs use; each call is counted
// by name so the battle's sound cues can be followed. The clips, the sources and the music
// switch fill this module later; until then nothing is heard.

#include <map>
#include <string>

#include "framework/util/singleton.hpp"

namespace Game {

class GamingSoundController : public Singleton<GamingSoundController> {
 public:
  void PlayGameBGM() { Count("PlayGameBGM"); }
  void StopGameBGM() { Count("StopGameBGM"); }
  void ContinuePlayGameBGM() { Count("ContinuePlayGameBGM"); }
  void PlayWinClip() { Count("PlayWinClip"); }
  void PlayLoseClip() { Count("PlayLoseClip"); }
  void PlayBulletClip() { Count("PlayBulletClip"); }
  void PlayExplosionClip(float volume) {
    (void)volume;
    Count("PlayExplosionClip");
  }
  void PlayWaringClip() { Count("PlayWaringClip"); }

  int Calls(const std::string& cue) const {
    auto it = calls_.find(cue);
    return it == calls_.end() ? 0 : it->second;
  }

 private:
  void Count(const char* cue) { ++calls_[cue]; }
  std::map<std::string, int> calls_;
};

}  // namespace Game
