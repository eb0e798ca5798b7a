/*
 * Turns asset paths into files under two roots and reads them whole into memory. Resources first
 * resolves a path against the extension list of the asked kind and then reads the file it found,
 * while StreamingAssets takes the name as given and only joins it to its root. Both use JoinInside
 * for the path and ReadWholeFile for the bytes, and an empty optional carries a failure up through
 * each step. Nothing is remembered between calls, so a file is looked up and read afresh each
 * time.
 */
#include "engine/assets/resources.hpp"

#include <array>
#include <fstream>
#include <new>
#include <system_error>

#include "engine/assets/paths.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 6> kText = {".xml", ".json", ".txt", ".bytes", ".csv", ".html"};
// The order matters when files share a stem: with A.xml and A.bytes side by side, a Bytes request
// for "A" gets A.bytes and a Text request gets A.xml.
constexpr std::array<std::string_view, 6> kBytes = {".bytes", ".xml", ".json", ".txt", ".csv", ".html"};
constexpr std::array<std::string_view, 5> kImage = {".png", ".jpg", ".jpeg", ".bmp", ".tga"};
constexpr std::array<std::string_view, 3> kFont = {".ttf", ".otf", ".ttc"};
constexpr std::array<std::string_view, 3> kAudio = {".wav", ".ogg", ".mp3"};

// With the error code overload a failed query does not throw; it reads as "not a file", so Resolve
// goes on to the next candidate.
bool IsFile(const fs::path& file) {
  std::error_code ec;
  return fs::is_regular_file(file, ec);
}

std::string AsText(std::vector<std::uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

std::span<const std::string_view> AssetExtensions(AssetKind kind) {
  switch (kind) {
    case AssetKind::Text: return kText;
    case AssetKind::Bytes: return kBytes;
    case AssetKind::Image: return kImage;
    case AssetKind::Font: return kFont;
    case AssetKind::Audio: return kAudio;
  }
  // Reached only for a value outside the enum; Resolve then tries just the path as given.
  return {};
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const fs::path& file, bool quietWhenMissing) {
  std::error_code ec;
  fs::file_status status = fs::status(file, ec);
  if (!fs::exists(status)) {
    if (!quietWhenMissing) Log::Error("Assets: " + file.string() + " does not exist");
    return std::nullopt;
  }
  if (!fs::is_regular_file(status)) {
    Log::Error("Assets: " + file.string() + " is not a file");
    return std::nullopt;
  }
  std::uintmax_t size = fs::file_size(file, ec);
  if (ec) {
    Log::Error("Assets: cannot read " + file.string() + ": " + ec.message());
    return std::nullopt;
  }
  // Checked before the buffer is sized, so an oversized file costs no allocation. A file of
  // exactly kMaxAssetBytes still passes.
  if (size > kMaxAssetBytes) {
    Log::Error("Assets: " + file.string() + " is " + std::to_string(size) + " bytes, more than the " +
               std::to_string(kMaxAssetBytes) + " a file may have");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("Assets: cannot open " + file.string());
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  try {
    bytes.resize(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    Log::Error("Assets: not enough memory to read " + file.string());
    return std::nullopt;
  }
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file that shrank after its size was taken gives fewer bytes and is refused rather than
  // returned half filled. An empty file passes with 0 == 0 and gives an empty vector, which is not
  // the same as none.
  if (static_cast<std::uintmax_t>(in.gcount()) != size) {
    Log::Error("Assets: reading " + file.string() + " ended early");
    return std::nullopt;
  }
  return bytes;
}

std::optional<fs::path> Resources::Resolve(std::string_view path, AssetKind kind) {
  const fs::path root = Paths::ResourcesDir();
  std::optional<fs::path> base = JoinInside(root, path, "Resources");
  if (!base) return std::nullopt;
  if (IsFile(*base)) return base;
  for (std::string_view ext : AssetExtensions(kind)) {
    fs::path candidate = *base;
    // Appends to the last name instead of adding a folder or replacing an extension: "Tables/A.b"
    // becomes "Tables/A.b.xml".
    candidate += std::string(ext);
    if (IsFile(candidate)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  auto file = Resolve(path, AssetKind::Text);
  if (!file) return std::nullopt;
  // Resolve has just seen the file, so it can only be missing here if it vanished in between; that
  // case stays silent like any other missing path.
  auto bytes = ReadWholeFile(*file, true);
  if (!bytes) return std::nullopt;
  return AsText(std::move(*bytes));
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path) {
  auto file = Resolve(path, AssetKind::Bytes);
  if (!file) return std::nullopt;
  return ReadWholeFile(*file, true);
}

std::optional<Image> Resources::LoadImage(std::string_view path) {
  auto file = Resolve(path, AssetKind::Image);
  if (!file) return std::nullopt;
  auto bytes = ReadWholeFile(*file, true);
  if (!bytes) return std::nullopt;
  return DecodeImage(*bytes, file->string());
}

std::optional<fs::path> StreamingAssets::PathOf(std::string_view name) {
  return JoinInside(Paths::StreamingDir(), name, "StreamingAssets");
}

std::optional<std::string> StreamingAssets::LoadText(std::string_view name) {
  auto bytes = LoadBytes(name);
  if (!bytes) return std::nullopt;
  return AsText(std::move(*bytes));
}

std::optional<std::vector<std::uint8_t>> StreamingAssets::LoadBytes(std::string_view name) {
  auto file = PathOf(name);
  if (!file) return std::nullopt;
  return ReadWholeFile(*file, true);
}

}  // namespace engine
