#pragma once
// The encrypted preferences store: every saved record of the game lives here, over the engine's
// preferences store (engine::PlayerPrefs::Default()). Both the names and the values are hidden:
//
//   stored key    MD5Util::GetMD5(name): 32 lower-case hex digits
//   stored value  AESUtil::Encrypt(text) with the key asset "AESKey": Base64 of AES-CBC
//
// Both forms are deterministic, so one name and one text always give the same entry (the last
// text written under each name is kept with its entry, so writing it again encrypts nothing
// while the key asset stays the same). Typed values are kept as their text in the current
// culture (engine::text::Culture::Current()): integers as decimal digits, floats with 7 and
// doubles with 15 significant digits, booleans as "True" or "False". A name whose stored value
// is missing or empty reads as absent, so the empty text cannot be stored as a value. A typed
// getter gives its default when the stored text does not parse as its type.
//
// A stored value that cannot be decoded (not Base64, or not whole cipher blocks) also reads as
// absent: an error naming the name (never the value) is logged and the stored text is left as
// it is until the name is written again. Errors of the key asset itself (missing, or a key of
// the wrong length) are raised from every operation.
//
// Writes reach the engine's store at once; Flush() commits them to disk. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace VelPlugin::Security {

class PlayerPrefsAES {
 public:
  static void SetString(std::string_view key, std::string_view value);
  // The text stored under `key`, or none when it is absent.
  static std::optional<std::string> GetString(std::string_view key);
  // The text stored under `key`, or `opt` when it is absent.
  static std::string GetString(std::string_view key, std::string_view opt);

  // What is stored under `key`, for readers that keep damaged data: `stored` is the engine
  // store's text as it stands (empty when absent); `text` the decrypted text as GetString gives
  // it (none when absent or not decodable; `error` then says why, and nothing is logged);
  // `exact` false when the decrypted bytes were not valid UTF-8 and some were replaced by U+FFFD.
  struct Stored {
    std::string stored;
    std::optional<std::string> text;
    bool exact = true;
    std::string error;
  };
  static Stored Read(std::string_view key);
  // The engine store's text under `key` as it stands (still encrypted); empty when absent.
  static std::string GetStored(std::string_view key);
  // The decrypted text under `key` like GetString, but none without a log line when it cannot
  // be decoded.
  static std::optional<std::string> Probe(std::string_view key);

  static void SetInt(std::string_view key, std::int32_t value);
  static void SetLong(std::string_view key, std::int64_t value);
  static void SetBool(std::string_view key, bool value);
  static void SetFloat(std::string_view key, float value);
  static void SetDouble(std::string_view key, double value);

  static std::int32_t GetInt(std::string_view key, std::int32_t opt = 0);
  static std::int64_t GetLong(std::string_view key, std::int64_t opt = 0);
  // Only "true" or "false" in any letter case, white space around allowed.
  static bool GetBool(std::string_view key, bool opt = false);
  static float GetFloat(std::string_view key, float opt = 0.0f);
  static double GetDouble(std::string_view key, double opt = 0.0);

  // Commits every write to disk (engine::PlayerPrefs::Save); false when the disk refused it.
  static bool Flush();
};

}  // namespace VelPlugin::Security
