/*
 * Opens a zip archive over bytes held in memory through libzip and loads its entries by full or
 * short name. FromBytes checks the archive and lists its file entries once; each load then
 * resolves the name with Find against that list and has ReadEntry return the whole entry or
 * nothing. A name without a match is silent while a failed read is logged, so callers can probe
 * for optional assets.
 */
#include "engine/assets/bundle.hpp"

#include <zip.h>

#include <algorithm>
#include <new>
#include <utility>

#include "engine/core/log.hpp"

namespace engine {
namespace {

std::string_view BaseName(std::string_view entry) {
  std::size_t slash = entry.rfind('/');
  return slash == std::string_view::npos ? entry : entry.substr(slash + 1);
}

}  // namespace

Bundle::Bundle(std::vector<std::uint8_t> bytes, std::string what) : bytes_(std::move(bytes)), what_(std::move(what)) {}

Bundle::~Bundle() {
  // This runs before the members are destroyed, so bytes_ still exists while libzip lets go of the
  // source that points into it.
  if (archive_ != nullptr) zip_discard(archive_);
}

std::unique_ptr<Bundle> Bundle::FromBytes(std::vector<std::uint8_t> bytes, const std::string& what) {
  if (bytes.empty()) {
    // An empty input would read as an empty archive; a bundle always has at least its directory.
    Log::Error("Bundle: " + what + " is not a readable zip archive: no bytes");
    return nullptr;
  }
  // The constructor is private, so std::make_unique cannot reach it.
  std::unique_ptr<Bundle> bundle(new Bundle(std::move(bytes), what));
  zip_error_t error;
  zip_error_init(&error);
  // The source reads the bundle's own copy of the bytes, which lives as long as the archive.
  zip_source_t* source = zip_source_buffer_create(bundle->bytes_.data(), bundle->bytes_.size(), 0, &error);
  if (source == nullptr) {
    Log::Error("Bundle: cannot read " + what + ": " + zip_error_strerror(&error));
    zip_error_fini(&error);
    return nullptr;
  }
  // ZIP_CHECKCONS also refuses archives that fail libzip's consistency checks. On success the
  // archive owns the source and frees it with itself; on failure the source stays ours, hence the
  // zip_source_free below.
  bundle->archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (bundle->archive_ == nullptr) {
    Log::Error("Bundle: " + what + " is not a readable zip archive: " + zip_error_strerror(&error));
    zip_source_free(source);
    zip_error_fini(&error);
    return nullptr;
  }
  zip_error_fini(&error);
  zip_int64_t count = zip_get_num_entries(bundle->archive_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(bundle->archive_, static_cast<zip_uint64_t>(i), 0);
    if (name == nullptr) continue;
    std::string_view view(name);
    if (view.empty() || view.back() == '/') continue;
    bundle->names_.emplace_back(view);
  }
  return bundle;
}

// An exact entry name wins over a short one. Extensions form the outer loop, so their order
// decides before archive order does. For "ItemIcon" and ".png" the base name must have 8 + 4 = 12
// characters, as that of "Atlas/ItemIcon.png" has. In this second pass a name holding a slash
// matches nothing, since base names have none.
std::optional<std::string> Bundle::Find(std::string_view name, AssetKind kind) const {
  if (name.empty()) return std::nullopt;
  for (const std::string& entry : names_) {
    if (entry == name) return entry;
  }
  for (std::string_view ext : AssetExtensions(kind)) {
    for (const std::string& entry : names_) {
      std::string_view base = BaseName(entry);
      if (base.size() == name.size() + ext.size() && base.substr(0, name.size()) == name &&
          base.substr(name.size()) == ext) {
        return entry;
      }
    }
  }
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> Bundle::ReadEntry(const std::string& entry) const {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat(archive_, entry.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
    Log::Error("Bundle: cannot read the entry " + entry + " of " + what_ + ": " + zip_strerror(archive_));
    return std::nullopt;
  }
  if (stat.size > kMaxAssetBytes) {
    Log::Error("Bundle: the entry " + entry + " of " + what_ + " is " + std::to_string(stat.size) +
               " bytes, more than the " + std::to_string(kMaxAssetBytes) + " an asset may have");
    return std::nullopt;
  }
  zip_file_t* file = zip_fopen(archive_, entry.c_str(), 0);
  if (file == nullptr) {
    Log::Error("Bundle: cannot open the entry " + entry + " of " + what_ + ": " + zip_strerror(archive_));
    return std::nullopt;
  }
  // Read in pieces rather than trusting the declared size up front: a damaged header may
  // claim far more (or less) than the entry holds, and neither is accepted.
  std::vector<std::uint8_t> bytes;
  bool complete = false;
  std::string error;
  try {
    // At most 1 MiB is reserved up front; a larger entry grows the vector as its data really
    // arrives.
    bytes.reserve(static_cast<std::size_t>(std::min<zip_uint64_t>(stat.size, 1u << 20)));
    std::uint8_t chunk[64 * 1024];
    while (true) {
      zip_int64_t got = zip_fread(file, chunk, sizeof chunk);
      if (got < 0) {
        error = zip_file_strerror(file);
        break;
      }
      if (got == 0) {
        // An empty entry gets here on its first read with 0 == 0 and gives an empty vector, not
        // none.
        complete = bytes.size() == stat.size;
        if (!complete) error = "it holds fewer bytes than its header says";
        break;
      }
      // Tested before the append, so bytes never outgrows the declared size, itself at most
      // kMaxAssetBytes.
      if (bytes.size() + static_cast<std::size_t>(got) > stat.size) {
        error = "it holds more bytes than its header says";
        break;
      }
      bytes.insert(bytes.end(), chunk, chunk + got);
    }
  } catch (const std::bad_alloc&) {
    // Caught here so that the file is still closed below and the caller gets none instead of an
    // exception.
    error = "not enough memory";
  }
  zip_fclose(file);
  if (!complete) {
    Log::Error("Bundle: the entry " + entry + " of " + what_ + " is damaged: " + error);
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::vector<std::uint8_t>> Bundle::LoadBytes(std::string_view name) const {
  auto entry = Find(name, AssetKind::Bytes);
  if (!entry) return std::nullopt;
  return ReadEntry(*entry);
}

std::optional<std::string> Bundle::LoadText(std::string_view name) const {
  auto entry = Find(name, AssetKind::Text);
  if (!entry) return std::nullopt;
  auto bytes = ReadEntry(*entry);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::optional<Image> Bundle::LoadImage(std::string_view name) const {
  auto entry = Find(name, AssetKind::Image);
  if (!entry) return std::nullopt;
  auto bytes = ReadEntry(*entry);
  if (!bytes) return std::nullopt;
  // The label joins archive and entry, so a decoding error names both.
  return DecodeImage(*bytes, what_ + ":" + *entry);
}

}  // namespace engine
