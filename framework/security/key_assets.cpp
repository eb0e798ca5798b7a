#include "framework/security/key_assets.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "engine/assets/paths.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/engine.hpp"
#include "framework/security/security_error.hpp"

namespace VelPlugin::Security {

namespace {

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

// The key assets one engine has loaded, by resources folder and name. The engine keeps it (see
// EngineKeys) and drops it when it is destroyed, so the next engine loads the assets again.
struct LoadedKeys {
  explicit LoadedKeys(engine::Engine* engine) : owner(engine) {}
  engine::Engine* const owner;  // alive as long as this is
  std::mutex mutex;
  struct Folder {
    std::string root;  // the resources folder's path text
    std::map<std::string, KeyAssetFields, std::less<>> byName;
  };
  std::vector<Folder> folders;

  // The asset as this engine has it, loaded on first use.
  const KeyAssetFields& Get(std::string_view name) {
    std::string root = engine::Paths::ResourcesDir().native();
    auto folder = std::find_if(folders.begin(), folders.end(), [&](const Folder& f) { return f.root == root; });
    if (folder == folders.end()) folder = folders.insert(folders.end(), Folder{std::move(root), {}});
    auto found = folder->byName.find(name);
    if (found == folder->byName.end()) found = folder->byName.emplace(std::string(name), LoadKeyAsset(name)).first;
    return found->second;
  }
};

std::mutex& EnginesMutex() {
  static std::mutex mutex;
  return mutex;
}
// The loaded keys of every living engine that has loaded any.
std::vector<std::weak_ptr<LoadedKeys>>& EngineList() {
  static auto* list = new std::vector<std::weak_ptr<LoadedKeys>>();
  return *list;
}

// The keys of the current engine, made on first use; none without an engine.
std::shared_ptr<LoadedKeys> EngineKeys() {
  engine::Engine* current = engine::Engine::Current();
  if (!current) return nullptr;
  std::lock_guard lock(EnginesMutex());
  auto& list = EngineList();
  std::erase_if(list, [](const std::weak_ptr<LoadedKeys>& keys) { return keys.expired(); });
  for (const auto& weak : list) {
    if (auto keys = weak.lock(); keys && keys->owner == current) return keys;
  }
  auto keys = std::make_shared<LoadedKeys>(current);
  // The engine holds the keys through a system that does nothing: its systems live exactly as
  // long as it does.
  current->AddSystem(engine::FramePhase::Input, "KeyAssets", [keys] {});
  list.push_back(keys);
  return keys;
}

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

KeyAssetFields EngineKeyAsset(std::string_view name) {
  const std::shared_ptr<LoadedKeys> keys = EngineKeys();
  if (!keys) return LoadKeyAsset(name);
  std::lock_guard lock(keys->mutex);
  return keys->Get(name);
}

namespace {
// One field of the asset, copied once.
std::string KeyField(std::string_view name, std::string KeyAssetFields::*field) {
  const std::shared_ptr<LoadedKeys> keys = EngineKeys();
  if (!keys) return LoadKeyAsset(name).*field;
  std::lock_guard lock(keys->mutex);
  return keys->Get(name).*field;
}
}  // namespace

std::string AESKey::DefaultKey() { return Key(DEFAULT_NAME); }
std::string AESKey::DefaultIV() { return IV(DEFAULT_NAME); }
std::string AESKey::Key(std::string_view keyName) { return KeyField(keyName, &KeyAssetFields::key); }
std::string AESKey::IV(std::string_view keyName) { return KeyField(keyName, &KeyAssetFields::iv); }

std::string DESKey::DefaultKey() { return Key(DEFAULT_NAME); }
std::string DESKey::DefaultIV() { return IV(DEFAULT_NAME); }
std::string DESKey::Key(std::string_view keyName) { return KeyField(keyName, &KeyAssetFields::key); }
std::string DESKey::IV(std::string_view keyName) { return KeyField(keyName, &KeyAssetFields::iv); }

}  // namespace VelPlugin::Security
