#include "framework/security/key_assets.hpp"

#include <optional>

#include "engine/assets/resources.hpp"
#include "framework/security/security_error.hpp"

namespace VelPlugin::Security {

namespace {

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

}  // namespace

KeyAssetFields ParseKeyAsset(std::string_view text, std::string_view name) {
  std::optional<std::string> key;
  std::optional<std::string> iv;
  std::size_t lineNumber = 0;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a UTF-8 byte-order mark
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t eq = line.find('=');
    const std::string_view field = eq == std::string_view::npos ? line : line.substr(0, eq);
    std::optional<std::string>* slot = field == "key" ? &key : field == "iv" ? &iv : nullptr;
    if (eq == std::string_view::npos || slot == nullptr) {
      throw KeyAssetError("Key asset " + Quoted(name) + ": line " + std::to_string(lineNumber) +
                          " is not a \"key=\" or \"iv=\" field.");
    }
    if (slot->has_value()) {
      throw KeyAssetError("Key asset " + Quoted(name) + ": the field \"" + std::string(field) +
                          "\" is given twice.");
    }
    *slot = std::string(line.substr(eq + 1));
  }
  if (!key || !iv) {
    throw KeyAssetError("Key asset " + Quoted(name) + ": the field \"" + (key ? "iv" : "key") +
                        "\" is missing.");
  }
  return {std::move(*key), std::move(*iv)};
}

KeyAssetFields LoadKeyAsset(std::string_view name) {
  const std::optional<std::string> text = engine::Resources::LoadText(name);
  if (!text) {
    throw KeyAssetError("Key asset " + Quoted(name) + " is not in the shipped resources.");
  }
  return ParseKeyAsset(*text, name);
}

std::string AESKey::DefaultKey() { return Key(DEFAULT_NAME); }
std::string AESKey::DefaultIV() { return IV(DEFAULT_NAME); }
std::string AESKey::Key(std::string_view keyName) { return LoadKeyAsset(keyName).key; }
std::string AESKey::IV(std::string_view keyName) { return LoadKeyAsset(keyName).iv; }

std::string DESKey::DefaultKey() { return Key(DEFAULT_NAME); }
std::string DESKey::DefaultIV() { return IV(DEFAULT_NAME); }
std::string DESKey::Key(std::string_view keyName) { return LoadKeyAsset(keyName).key; }
std::string DESKey::IV(std::string_view keyName) { return LoadKeyAsset(keyName).iv; }

}  // namespace VelPlugin::Security
