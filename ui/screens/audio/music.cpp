#include "ui/screens/audio/music.hpp"

void Music::ADStart() {
  if (engine::AudioSource* source = audioSource_.Get()) source->Pause();
}

void Music::ADFinish() {
  if (engine::AudioSource* source = audioSource_.Get()) source->UnPause();
}
