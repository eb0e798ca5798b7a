// Reading a local patch index file's bytes. The first byte picks the form: even reads the rest
// as the encrypted file text, odd as its decrypted JSON text, so the reader of the document is
// reached without first finding a valid ciphertext. Only the cipher's and the JSON reader's
// documented errors may come out; every name read must be a safe file name; and the index
// written back must read back to the same versions and entries.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/log.hpp"
#include "framework/json/json.hpp"
#include "framework/resources/patch_index.hpp"
#include "framework/security/security_error.hpp"

using namespace VelPlugin;
using Update::PatchIndex;

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckIndex(const PatchIndex& index) {
  for (const auto& [name, patch] : index.Patches) Check(Update::IsSafePatchName(name));
  const std::string written = index.ToIndexJObject()->ToString();
  // A default that differs from the stored version (without overflowing at the int limit).
  const PatchIndex back(index.Version ^ 1, Data::Json::JObject::Parse(written));
  Check(back.Version == index.Version && back.PatchVersion == index.PatchVersion);
  Check(back.Patches.size() == index.Patches.size());
  auto it = back.Patches.begin();
  for (const auto& [name, patch] : index.Patches) {
    Check(it->first == name && it->second.Version == patch.Version && it->second.MD5 == patch.MD5);
    // Sizes are written with a float's 7 significant digits; NaN and infinities as null.
    if (std::isfinite(patch.Size))
      Check(std::fabs(it->second.Size - patch.Size) <= 1e-6f * std::fmax(1.0f, std::fabs(patch.Size)) ||
            !std::isfinite(it->second.Size));
    ++it;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    if (data[0] % 2 == 0) {
      CheckIndex(PatchIndex::ReadIndexText(text, 7));
    } else {
      CheckIndex(PatchIndex(7, Data::Json::JObject::Parse(text)));
    }
  } catch (const Security::SecurityError&) {
  } catch (const Data::Json::JsonException&) {
  }
  return 0;
}
