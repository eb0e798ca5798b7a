#pragma once
// Music: the home music player, a scene singleton reached through Music::Ins(). What stands
// here is the part the advert routines need: an advert holds the music where it is and lets
// it go on afterwards. Its source, clips, the stored switch and the play and stop operations
// come with the screens' audio.

#include "engine/audio/audio_source.hpp"
#include "framework/util/singleton.hpp"

class Music : public Singleton<Music> {
 public:
  // The source the home music plays on (from the scene); none: nothing to hold.
  engine::AudioSource* audioSource() const { return audioSource_.Get(); }
  void SetAudioSource(engine::AudioSource* source) { audioSource_ = source; }

  // An advert starts: the source pauses.
  void ADStart();
  // The advert ended: the source resumes where it paused.
  void ADFinish();

 private:
  engine::Ref<engine::AudioSource> audioSource_;
};
