/*
 * Turns each value into text, encrypts it and writes it to the engine's store under the MD5 of its
 * name. The typed setters all go through SetString, and the typed getters parse what the
 * one-argument GetString returns. Reads look the name up in the engine's store and never consult
 * the cache of written entries, which is the only state kept here and is guarded by its own mutex.
 * The readers differ in how they answer a value that cannot be decoded: GetString logs it, Probe
 * stays silent and Read hands back the reason.
 */
#include "framework/security/player_prefs_aes.hpp"

#include "engine/core/log.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/text/culture.hpp"
#include <algorithm>
#include <map>
#include <mutex>

#include "framework/security/aes_util.hpp"
#include "framework/security/bytes.hpp"
#include "framework/security/key_assets.hpp"
#include "framework/security/md5_util.hpp"
#include "framework/security/security_error.hpp"

namespace VelPlugin::Security {

namespace {

const engine::text::Culture& CurrentCulture() { return engine::text::Culture::Current(); }

// The range '\t' to '\r' covers codes 9 to 13: tab, line feed, vertical tab, form feed and
// carriage return. The test is made byte by byte, so a space encoded in several UTF-8 bytes does
// not count.
bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Trims both ends, then compares without regard to case: " TRUE\n" gives true, while "1", "yes"
// and the empty text give none, which GetBool turns into its default.
std::optional<bool> ParseBool(std::string_view text) {
  while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
  if (MD5Util::EqualIgnoreCase(text, "true")) return true;
  if (MD5Util::EqualIgnoreCase(text, "false")) return false;
  return std::nullopt;
}

// The last text written under each name with its stored key and stored value, all made with
// the key asset held here. Both forms are deterministic, so writing a name's last text again
// with the same key asset gives the same entry, which is then not made again; another key
// asset empties the cache.
struct WrittenCache {
  struct Entry {
    // Depends on the name alone, so it is computed once, when the entry is made, and survives
    // changes of the text.
    std::string storedKey;
    std::string text;
    std::string storedValue;
  };
  std::mutex mutex;
  std::string aesKey;
  std::string aesIv;
  // The transparent std::less<> lets find take a string_view without building a string. The map
  // gains one entry for each distinct name written and shrinks only when the key or IV changes.
  std::map<std::string, Entry, std::less<>> byName;
};

// A function-local static is built on the first call, and the language makes that first
// initialisation thread-safe.
WrittenCache& Written() {
  static WrittenCache cache;
  return cache;
}

}  // namespace

void PlayerPrefsAES::SetString(std::string_view key, std::string_view value) {
  // Fetched on every write, even one the cache can answer, because comparing with the cached pair
  // is how a changed key asset is noticed.
  std::string aesKey = AESKey::DefaultKey();
  std::string aesIv = AESKey::DefaultIV();
  WrittenCache& cache = Written();
  // Held through the write to the engine's store as well, so the cache and the store take
  // concurrent writes in the same order.
  std::lock_guard lock(cache.mutex);
  if (cache.aesKey != aesKey || cache.aesIv != aesIv) {
    cache.byName.clear();
    cache.aesKey = std::move(aesKey);
    cache.aesIv = std::move(aesIv);
  }
  auto entry = cache.byName.find(key);
  // With "5" already kept for a name, writing "5" again skips this block, and writing "6" encrypts
  // anew but reuses the stored key. A new name enters even with an empty text, so its entry never
  // goes out half filled.
  if (entry == cache.byName.end() || entry->second.text != value) {
    // Raises before anything is kept when the key asset is unusable.
    std::string storedValue = AESUtil::Encrypt(value, cache.aesKey, cache.aesIv);
    if (entry == cache.byName.end()) {
      entry = cache.byName.emplace(std::string(key), WrittenCache::Entry{MD5Util::GetMD5(key), {}, {}}).first;
    }
    // Text and stored value change together and only after Encrypt has succeeded. Were the text
    // set first and Encrypt then raised, the next write of that text would match and send out the
    // old ciphertext.
    entry->second.text = std::string(value);
    entry->second.storedValue = std::move(storedValue);
  }
  // The engine's store writes nothing when it holds this value already.
  engine::PlayerPrefs::Default().SetString(entry->second.storedKey, entry->second.storedValue);
}

std::optional<std::string> PlayerPrefsAES::GetString(std::string_view key) {
  const std::string stored = engine::PlayerPrefs::Default().GetString(MD5Util::GetMD5(key));
  if (stored.empty()) return std::nullopt;
  // Fetched outside the try: a KeyAssetError is a SecurityError but not a KeyError, so inside it
  // would end up in the second handler and pass for damaged data.
  const std::string aesKey = AESKey::DefaultKey();
  const std::string aesIv = AESKey::DefaultIV();
  try {
    return AESUtil::Decrypt(stored, aesKey, aesIv);
  } catch (const KeyError&) {
    // KeyError derives from SecurityError, so this handler has to stand first. Otherwise a key of
    // the wrong length would make intact values read as absent.
    throw;
  } catch (const SecurityError& error) {
    // Damaged data (not Base64, or not whole blocks). The stored text stays for inspection
    // until the game writes this name again.
    engine::Log::Error("PlayerPrefsAES: the stored value of \"" + std::string(key) +
                       "\" cannot be decoded and reads as absent: " + error.what());
    return std::nullopt;
  }
}

PlayerPrefsAES::Stored PlayerPrefsAES::Read(std::string_view key) {
  Stored result;
  result.stored = engine::PlayerPrefs::Default().GetString(MD5Util::GetMD5(key));
  if (result.stored.empty()) return result;
  const std::string aesKey = AESKey::DefaultKey();
  const std::string aesIv = AESKey::DefaultIV();
  try {
    const Bytes plain = AESUtil::Decrypt(AsBytes(result.stored), aesKey, aesIv);
    std::string text = DecodeUtf8(plain);
    // The sizes are compared first because this form of std::equal would read past a shorter text.
    // Bytes 41 FF decode to 41 EF BF BD, 2 against 4, so exact is false; a replacement may also
    // keep the length, hence the comparison by content. The cast matters where char is signed, as
    // byte C3 would otherwise compare as -61 against 195.
    result.exact = text.size() == plain.size() && std::equal(plain.begin(), plain.end(), text.begin(),
                                                             [](std::uint8_t b, char c) { return b == static_cast<std::uint8_t>(c); });
    result.text = std::move(text);
  } catch (const KeyError&) {
    throw;
  } catch (const SecurityError& error) {
    // The text stays none and exact keeps its initial true, so exact tells something only when
    // there is a text.
    result.error = error.what();
  }
  return result;
}

std::string PlayerPrefsAES::GetStored(std::string_view key) {
  return engine::PlayerPrefs::Default().GetString(MD5Util::GetMD5(key));
}

std::optional<std::string> PlayerPrefsAES::Probe(std::string_view key) {
  const std::string stored = engine::PlayerPrefs::Default().GetString(MD5Util::GetMD5(key));
  if (stored.empty()) return std::nullopt;
  try {
    return AESUtil::Decrypt(stored, AESKey::DefaultKey(), AESKey::DefaultIV());
  } catch (const KeyError&) {
    throw;
  } catch (const SecurityError&) {
    return std::nullopt;
  }
}

std::string PlayerPrefsAES::GetString(std::string_view key, std::string_view opt) {
  std::optional<std::string> value = GetString(key);
  return value ? std::move(*value) : std::string(opt);
}

void PlayerPrefsAES::SetInt(std::string_view key, std::int32_t value) {
  SetString(key, CurrentCulture().ToString(value));
}

void PlayerPrefsAES::SetLong(std::string_view key, std::int64_t value) {
  SetString(key, CurrentCulture().ToString(value));
}

// The capitals do not hinder reading back, since ParseBool ignores case.
void PlayerPrefsAES::SetBool(std::string_view key, bool value) { SetString(key, value ? "True" : "False"); }

// Formats with the culture current at this moment, whereas GetFloat parses with the one current
// when it runs.
void PlayerPrefsAES::SetFloat(std::string_view key, float value) {
  SetString(key, CurrentCulture().ToString(value));
}

void PlayerPrefsAES::SetDouble(std::string_view key, double value) {
  SetString(key, CurrentCulture().ToString(value));
}

// An absent value and a text that does not parse both give `opt`, so the caller cannot tell them
// apart; the other typed getters work the same way.
std::int32_t PlayerPrefsAES::GetInt(std::string_view key, std::int32_t opt) {
  const std::optional<std::string> text = GetString(key);
  return text ? CurrentCulture().ParseInt32(*text).value_or(opt) : opt;
}

std::int64_t PlayerPrefsAES::GetLong(std::string_view key, std::int64_t opt) {
  const std::optional<std::string> text = GetString(key);
  return text ? CurrentCulture().ParseInt64(*text).value_or(opt) : opt;
}

bool PlayerPrefsAES::GetBool(std::string_view key, bool opt) {
  const std::optional<std::string> text = GetString(key);
  return text ? ParseBool(*text).value_or(opt) : opt;
}

float PlayerPrefsAES::GetFloat(std::string_view key, float opt) {
  const std::optional<std::string> text = GetString(key);
  return text ? CurrentCulture().ParseFloat(*text).value_or(opt) : opt;
}

double PlayerPrefsAES::GetDouble(std::string_view key, double opt) {
  const std::optional<std::string> text = GetString(key);
  return text ? CurrentCulture().ParseDouble(*text).value_or(opt) : opt;
}

bool PlayerPrefsAES::Flush() { return engine::PlayerPrefs::Default().Save(); }

}  // namespace VelPlugin::Security
