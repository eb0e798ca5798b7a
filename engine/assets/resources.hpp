#pragma once
// Shipped resources and streaming assets by path.
//
// Shipped resources are addressed by a path without extension ("Tables/PlaneData"); the file is
// found by trying, in order, the path as given when it names a file, then the extensions of the
// asked kind in this order:
//   Text:  .xml .json .txt .bytes .csv .html
//   Bytes: .bytes, then the Text list
//   Image: .png .jpg .jpeg .bmp .tga
//   Font:  .ttf .otf .ttc
//   Audio: .wav .ogg .mp3
// Streaming assets are addressed by their file name with extension ("Config.json").
//
// Every path stays inside its root: an absolute path, "..", "." or empty parts, backslashes
// and colons are refused with an error in the log. A path that is simply not there gives none
// without a log line (callers try localized copies first).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/image.hpp"

namespace engine {

enum class AssetKind { Text, Bytes, Image, Font, Audio };

// Files larger than this are refused when read whole.
inline constexpr std::uintmax_t kMaxAssetBytes = 256u * 1024u * 1024u;

// The file name extensions tried for a kind, in order (with the dot).
std::span<const std::string_view> AssetExtensions(AssetKind kind);

// Reads a whole file. Missing files give none silently when `quietWhenMissing`; other failures
// (unreadable, a folder, larger than kMaxAssetBytes) log an error naming the file.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& file, bool quietWhenMissing);

class Resources {
 public:
  // The file a shipped resource path resolves to, or none.
  static std::optional<std::filesystem::path> Resolve(std::string_view path, AssetKind kind);
  static std::optional<std::string> LoadText(std::string_view path);
  static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path);
  static std::optional<Image> LoadImage(std::string_view path);
  static bool Exists(std::string_view path, AssetKind kind) { return Resolve(path, kind).has_value(); }
};

class StreamingAssets {
 public:
  // The file of a streaming asset (a relative path with extension), or none when unsafe.
  // The file need not exist.
  static std::optional<std::filesystem::path> PathOf(std::string_view name);
  static std::optional<std::string> LoadText(std::string_view name);
  static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view name);
};

}  // namespace engine
