#pragma once
// Audio clips: a sound decoded far enough to know its format and length, with its encoded
// bytes kept for the mixer that plays it.
//
// Two encodings are read: RIFF WAV (integer PCM of 8, 16, 24 or 32 bits, or 32/64-bit float,
// plain or "extensible" headers) and Ogg Vorbis. The kind is told from the bytes, not the name.
//
// Clips by path come from the shipped resources (AudioClips::Load, AssetKind::Audio, so
// "Audio/Explosion" finds "Audio/Explosion.wav" or ".ogg"), are cached by path and shared. A
// clip that is missing or cannot be decoded logs one line per path and gives none; every
// player treats none as silence.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AudioEncoding { Wav, OggVorbis };

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  // Decodes the header (and, for Ogg, the stream's length) of `bytes`. On failure gives none
  // and, when `error` is given, a one-line reason. `name` becomes the clip's name.
  static AudioClipPtr FromBytes(std::vector<std::uint8_t> bytes, std::string name, std::string* error = nullptr);
  // The cached shipped clip at `path` (see AudioClips::Load).
  static AudioClipPtr Load(std::string_view path);

  const std::string& name() const { return name_; }
  AudioEncoding encoding() const { return encoding_; }
  // Length in seconds.
  double length() const { return length_; }
  // Sample frames per second, channels, and sample frames in all.
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  std::uint64_t samples() const { return samples_; }
  // The encoded file, for backends that decode it themselves.
  std::span<const std::uint8_t> bytes() const { return bytes_; }

 private:
  AudioClip() = default;
  std::string name_;
  AudioEncoding encoding_ = AudioEncoding::Wav;
  double length_ = 0;
  int frequency_ = 0;
  int channels_ = 0;
  std::uint64_t samples_ = 0;
  std::vector<std::uint8_t> bytes_;
};

// The shipped clips by resource path, loaded once and shared.
class AudioClips {
 public:
  // The clip at `path`; none (after one log line per path) when it is missing or unreadable.
  // A miss is remembered too, so a missing sound played every frame logs once.
  static AudioClipPtr Load(std::string_view path);
  // Forgets every cached clip and miss (for tests, and after new resources were installed).
  // Clips already handed out stay valid.
  static void Clear();
  // Paths remembered, clips and misses alike.
  static std::size_t cachedCount();
};

}  // namespace engine
