#pragma once
// Resource bundles: zip archives opened from bytes held in memory.
//
// An asset is looked up by its entry name ("Atlas/ItemIcon.png"), or by its name without
// folder and extension ("ItemIcon"), in which case the entries are tried with the extensions of
// the asked kind in the order of AssetExtensions (engine/assets/resources.hpp). Nothing is
// extracted to disk, so entry names never reach the file system.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/image.hpp"
#include "engine/assets/resources.hpp"

struct zip;

namespace engine {

class Bundle {
 public:
  // Opens the bundle. Bytes that are not a readable zip archive give none and an error in the
  // log naming `what` (where the bytes came from).
  static std::unique_ptr<Bundle> FromBytes(std::vector<std::uint8_t> bytes, const std::string& what = "bundle");

  ~Bundle();
  Bundle(const Bundle&) = delete;
  Bundle& operator=(const Bundle&) = delete;

  // Every file entry's name, in archive order (folders left out).
  const std::vector<std::string>& Names() const { return names_; }
  bool Contains(std::string_view name) const { return Find(name, AssetKind::Bytes).has_value(); }
  // The entry a name resolves to for a kind (see above), or none.
  std::optional<std::string> Find(std::string_view name, AssetKind kind) const;

  // Loads by name; none when there is no such entry (silently) or the entry cannot be read
  // (logged: damaged, encrypted, or larger than kMaxAssetBytes).
  std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view name) const;
  std::optional<std::string> LoadText(std::string_view name) const;
  std::optional<Image> LoadImage(std::string_view name) const;

 private:
  Bundle(std::vector<std::uint8_t> bytes, std::string what);
  std::optional<std::vector<std::uint8_t>> ReadEntry(const std::string& entry) const;

  std::vector<std::uint8_t> bytes_;
  std::string what_;
  zip* archive_ = nullptr;
  std::vector<std::string> names_;
};

}  // namespace engine
