#pragma once
// The patch index: what the download directory holds of the game's patch files, the documents
// the update server sends about them, and the encrypted local index file ".patchIndex".
//
// A patch name becomes a file name in the download directory, so every name is checked
// (IsSafePatchName) before it enters a patch set: an unsafe name is refused with a log line and
// is never read, written or deleted.
//
// Documents (JSON text, framework/json):
//   patch entry      {"Version": int, "Size": real, "MD5": text}; missing members read 0, 0, "".
//   patch set        {name: patch entry, ...}; a member that is no object reads as a delete marker.
//   server index     {"Version", "PatchVersion", "Info", "URL", "Patches"}.
//   main package     {"Version", "Info", "URL"}.
//   local index file the DES text form (default key asset) of the compact JSON text of
//                    {"Version", "PatchVersion", "PatchBaseURL" (text or null), "Patches"}.
// The local file is read back with the server index's reader, so a read-back index has no
// base URL and no notice: those come from "URL" and "Info".

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/json/json.hpp"

namespace VelPlugin::Update {

// Whether a name from the update server may be a file name in the download directory: not
// empty, at most 255 bytes, no "/" or "\" (the "_!_" form stands for folders), no "..", no ":"
// (drives, schemes), no control characters, none of * ? < > | ", and not ".patchIndex" (the
// index file itself). `reason`, when given, receives why a name is refused.
bool IsSafePatchName(std::string_view name, std::string* reason = nullptr);

class PatchMap;

struct Patch {
  std::int32_t Version = 0;
  float Size = 0;
  // Hex MD5 of the file (letter case ignored); empty marks a file to delete.
  std::string MD5;

  Patch() = default;
  Patch(std::int32_t version, float size, std::string md5) : Version(version), Size(size), MD5(std::move(md5)) {}
  // Reads a patch entry; anything but an object reads as the defaults.
  explicit Patch(const Data::Json::JTokenPtr& jobj);

  bool NeedDelete() const { return MD5.empty(); }
  Data::Json::JObjectPtr ToJObject() const;
  friend bool operator==(const Patch&, const Patch&) = default;

  // Reads a patch set; a null pointer or a node that is no object gives an empty set.
  static PatchMap CreateDicFromJObj(const Data::Json::JTokenPtr& jobj);
  static Data::Json::JObjectPtr DicToJObj(const PatchMap& dic);
};

// Patches by name, in the order the names were first added.
class PatchMap {
 public:
  using Entry = std::pair<std::string, Patch>;

  // Sets the entry, adding it at the end when new. An unsafe name is refused (false, logged).
  bool Set(std::string_view name, Patch patch);
  const Patch* Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }
  friend bool operator==(const PatchMap& a, const PatchMap& b) { return a.entries_ == b.entries_; }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> index_;
};

class PatchIndex {
 public:
  static constexpr std::string_view INDEX_FILE_NAME = ".patchIndex";
  static constexpr std::string_view DEFAULT_PATCH_BASE_URL = "https://patch.skyraid.example/PatchDownload/{0}-{1}";
  static constexpr std::string_view DEFAULT_PATCH_INFO = "默认补丁包更新公告";

  std::int32_t Version = -1;
  std::int32_t PatchVersion = 0;
  // {0} the patch name, {1} its Version.
  std::optional<std::string> PatchBaseURL = std::string(DEFAULT_PATCH_BASE_URL);
  std::optional<std::string> PatchInfo = std::string(DEFAULT_PATCH_INFO);
  PatchMap Patches;
  // The sum of Size over the entries that have an MD5 (CalcTotalSize).
  float TotalPatchSize = 0;

  // The empty index.
  PatchIndex() = default;
  // The defaults, then the server index document; "Version" defaults to `versionCode`.
  PatchIndex(std::int32_t versionCode, const Data::Json::JObjectPtr& jobj);

  // The local index file: the download directory followed by ".patchIndex".
  static std::filesystem::path IndexFilePath();
  // Reads the text of a local index file: raises the cipher's SecurityError or the reader's
  // JsonException for text that is not an index; anything but an object reads as an empty one.
  static PatchIndex ReadIndexText(std::string_view text, std::int32_t versionCode);

  // The entries whose downloaded file (as the resource manager last indexed the download
  // directory) does not match: missing or of another MD5, or a delete marker whose file is
  // still there. The index is not changed.
  PatchMap VerifyPatches() const;
  // The server entries the local index lacks or holds in a lower Version, and every delete
  // marker of the server.
  static PatchMap FilterUpdatePatch(const PatchIndex& local, const PatchIndex& server);
  void SetNewPatches(PatchMap newPatch);
  // False (logged) for an unsafe name.
  bool UpdatePatch(std::string_view name, Patch patch);
  void CalcTotalSize();

  // The object written to the local index file.
  Data::Json::JObjectPtr ToIndexJObject() const;
  // Writes the local index file, replacing it whole (written beside it and renamed over it);
  // raises std::filesystem::filesystem_error when it cannot be written, and the key asset's
  // KeyAssetError when the DES key is missing.
  void WriteToFile() const;
};

class MainPakIndex {
 public:
  static constexpr std::string_view DEFAULT_URL = "https://download.skyraid.example/MainDownload/110.apk";
  static constexpr std::string_view DEFAULT_INFO = "默认整包更新公告";

  std::int32_t Version = 10000;
  std::string URL = std::string(DEFAULT_URL);
  std::string Info = std::string(DEFAULT_INFO);

  MainPakIndex() = default;
  // "Version" (default `versionCode`), "Info" and "URL" (default empty text).
  MainPakIndex(std::int32_t versionCode, const Data::Json::JObjectPtr& jobj);
};

}  // namespace VelPlugin::Update
