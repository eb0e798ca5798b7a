/*
 * Reads just enough of a WAV or Ogg Vorbis file to learn its channels, sample rate and length, and
 * shares one clip per path. FromBytes picks a reader by the first four bytes, the reader fills a
 * Format, and only on success is a clip built that takes over the encoded bytes. AudioClips::Load
 * puts a process-wide map in front of this, so a file is resolved and read only when its path has
 * no entry yet. Decoding failures travel as a reason string up to LoadUncached, which logs them.
 */
#include "engine/audio/audio_clip.hpp"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "engine/assets/resources.hpp"
#include "engine/core/log.hpp"

namespace engine {

namespace {

std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened before its shift, because a top byte of 0x80 or more shifted by 24 would
// not fit a signed int. The bytes 44 AC 00 00 give 0xAC44, which is 44100. The caller must have
// four readable bytes at p.
std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

constexpr int kMaxChannels = 8;
constexpr int kMaxFrequency = 384000;

struct Format {
  int channels = 0;
  int frequency = 0;
  std::uint64_t samples = 0;
};

// Walks the RIFF chunks for "fmt " and "data". A data chunk that claims more than the file
// holds is cut to what is there (files written by streaming recorders often say too much).
bool ReadWav(std::span<const std::uint8_t> bytes, Format& out, std::string& error) {
  // The twelve bytes are the RIFF tag, a size and the WAVE tag. The size field is not consulted;
  // the walk below is bounded by the real buffer.
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return false;
  }
  bool haveFormat = false;
  int blockAlign = 0;
  std::size_t at = 12;
  // Guarantees a whole chunk header at `at`, so the reads from head stay in the buffer and the
  // subtraction for `available` cannot wrap.
  while (at + 8 <= bytes.size()) {
    const std::uint8_t* head = bytes.data() + at;
    const std::uint64_t size = Le32(head + 4);
    const std::size_t body = at + 8;
    const std::size_t available = bytes.size() - body;
    if (std::memcmp(head, "fmt ", 4) == 0) {
      // The fields read below end at byte 16 of the chunk, and the upper bound keeps the whole
      // chunk inside the buffer.
      if (size < 16 || size > available) {
        error = "truncated format chunk";
        return false;
      }
      const std::uint8_t* f = bytes.data() + body;
      int tag = Le16(f);
      out.channels = Le16(f + 2);
      // A rate beyond the int range could turn negative in the cast. Capping it at 384001 keeps it
      // positive and still one above the limit, so the range check below refuses it.
      out.frequency = static_cast<int>(std::min<std::uint32_t>(Le32(f + 4), kMaxFrequency + 1u));
      blockAlign = Le16(f + 12);
      const int bits = Le16(f + 14);
      if (tag == 0xFFFE) {  // extensible: the real tag opens the sub-format GUID
        // The sub-format GUID takes bytes 24 to 39 of the chunk, so anything shorter than 40
        // cannot hold it.
        if (size < 40) {
          error = "truncated extensible format chunk";
          return false;
        }
        tag = Le16(f + 24);
      }
      const bool pcm = tag == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
      const bool floating = tag == 3 && (bits == 32 || bits == 64);
      if (!pcm && !floating) {
        error = "unsupported WAV encoding " + std::to_string(tag) + " with " + std::to_string(bits) + " bits";
        return false;
      }
      if (out.channels < 1 || out.channels > kMaxChannels) {
        error = "unsupported channel count " + std::to_string(out.channels);
        return false;
      }
      if (out.frequency < 1 || out.frequency > kMaxFrequency) {
        error = "unsupported sample rate";
        return false;
      }
      // One block is one sample for every channel: 16-bit stereo needs 2 * 16 / 8 = 4 bytes.
      // Passing this check also means blockAlign is at least 1, which the division in the data
      // branch relies on.
      if (blockAlign != out.channels * bits / 8) {
        error = "inconsistent block alignment";
        return false;
      }
      haveFormat = true;
    } else if (std::memcmp(head, "data", 4) == 0) {
      if (!haveFormat) {
        error = "data before the format chunk";
        return false;
      }
      // Counts whole sample frames and drops a partial one at the end: a chunk claiming 1000 bytes
      // with 402 present and 4-byte blocks gives 100.
      out.samples = std::min<std::uint64_t>(size, available) / static_cast<std::uint64_t>(blockAlign);
      return true;
    }
    if (size > available) break;
    // Chunks start on even offsets, so an odd size is followed by a pad byte: a body at 20 with
    // size 5 puts the next header at 26. The check above keeps this sum from running far past the
    // buffer.
    at = body + static_cast<std::size_t>(size) + (size & 1u);
  }
  error = haveFormat ? "no data chunk" : "no format chunk";
  return false;
}

struct MemoryStream {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

// Follows the fread contract, handing out whole items only: with 10 bytes left and items of 4, a
// request for 5 copies 8 bytes and returns 2. The position never passes the end, so the remaining
// size cannot wrap.
std::size_t ReadMemory(void* ptr, std::size_t size, std::size_t count, void* source) {
  auto* stream = static_cast<MemoryStream*>(source);
  if (size == 0) return 0;
  const std::size_t items = std::min(count, (stream->bytes.size() - stream->at) / size);
  std::memcpy(ptr, stream->bytes.data() + stream->at, items * size);
  stream->at += items * size;
  return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* stream = static_cast<MemoryStream*>(source);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(stream->at);
  else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(stream->bytes.size());
  else if (whence != SEEK_SET) return -1;
  const ogg_int64_t target = base + offset;
  // A target equal to the size is allowed, since seeking to the end and asking for the position is
  // how a stream's length is found. A refused seek leaves the position where it was.
  if (target < 0 || target > static_cast<ogg_int64_t>(stream->bytes.size())) return -1;
  stream->at = static_cast<std::size_t>(target);
  return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->at); }

bool ReadOgg(std::span<const std::uint8_t> bytes, Format& out, std::string& error) {
  MemoryStream stream{bytes, 0};
  OggVorbis_File file;
  // There is no close callback because the stream is a local that only borrows the caller's bytes.
  const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
  if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0) {
    error = "not a readable Ogg Vorbis stream";
    return false;
  }
  bool ok = false;
  const vorbis_info* info = ov_info(&file, -1);
  // Link -1 asks for the total over all logical streams in the file; an error comes back negative.
  const ogg_int64_t total = ov_pcm_total(&file, -1);
  if (info == nullptr || total < 0) {
    error = "Ogg Vorbis stream without a length";
  } else if (info->channels < 1 || info->channels > kMaxChannels || info->rate < 1 || info->rate > kMaxFrequency) {
    error = "unsupported Ogg Vorbis format";
  } else {
    out.channels = info->channels;
    out.frequency = static_cast<int>(info->rate);
    out.samples = static_cast<std::uint64_t>(total);
    ok = true;
  }
  // Reached on both success and failure once the file was opened, because the decoder state owns
  // memory. The info pointer belongs to that state too, so its values are copied out first.
  ov_clear(&file);
  return ok;
}

}  // namespace

AudioClipPtr AudioClip::FromBytes(std::vector<std::uint8_t> bytes, std::string name, std::string* error) {
  Format format;
  std::string reason;
  AudioEncoding encoding = AudioEncoding::Wav;
  bool ok = false;
  // The size test comes first so that memcmp never reads past a very short buffer.
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
    encoding = AudioEncoding::OggVorbis;
    ok = ReadOgg(bytes, format, reason);
  } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
    ok = ReadWav(bytes, format, reason);
  } else {
    reason = "unknown audio format (WAV and Ogg Vorbis are read)";
  }
  if (!ok) {
    if (error != nullptr) *error = reason;
    return nullptr;
  }
  // The constructor is private, so std::make_shared could not call it.
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->encoding_ = encoding;
  clip->frequency_ = format.frequency;
  clip->channels_ = format.channels;
  clip->samples_ = format.samples;
  // Both readers accept only rates of at least 1, so the division is defined: 22050 samples at
  // 44100 give 0.5 seconds.
  clip->length_ = static_cast<double>(format.samples) / format.frequency;
  clip->bytes_ = std::move(bytes);
  return clip;
}

AudioClipPtr AudioClip::Load(std::string_view path) { return AudioClips::Load(path); }

namespace {

struct ClipCache {
  std::mutex mutex;
  std::map<std::string, AudioClipPtr, std::less<>> clips;  // none: a remembered miss
};

ClipCache& Cache() {
  static ClipCache cache;
  return cache;
}

AudioClipPtr LoadUncached(std::string_view path) {
  const auto file = Resources::Resolve(path, AssetKind::Audio);
  if (!file) {
    Log::Warning("Audio clip \"" + std::string(path) + "\" not found; it plays as silence");
    return nullptr;
  }
  auto bytes = ReadWholeFile(*file, false);
  if (!bytes) {
    Log::Warning("Audio clip \"" + std::string(path) + "\" cannot be read; it plays as silence");
    return nullptr;
  }
  std::string error;
  auto clip = AudioClip::FromBytes(std::move(*bytes), std::string(path), &error);
  if (!clip)
    Log::Error("Audio clip \"" + std::string(path) + "\" cannot be decoded (" + error + "); it plays as silence");
  return clip;
}

}  // namespace

AudioClipPtr AudioClips::Load(std::string_view path) {
  auto& cache = Cache();
  // Held through the load as well, so two threads asking for one path cannot both read and log it.
  // Other paths wait meanwhile, and nothing called from LoadUncached may use AudioClips, as the
  // mutex is not recursive.
  std::lock_guard lock(cache.mutex);
  if (auto found = cache.clips.find(path); found != cache.clips.end()) return found->second;
  auto clip = LoadUncached(path);
  cache.clips.emplace(std::string(path), clip);
  return clip;
}

void AudioClips::Clear() {
  auto& cache = Cache();
  std::lock_guard lock(cache.mutex);
  cache.clips.clear();
}

std::size_t AudioClips::cachedCount() {
  auto& cache = Cache();
  std::lock_guard lock(cache.mutex);
  return cache.clips.size();
}

}  // namespace engine
