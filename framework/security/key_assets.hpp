#pragma once
// The key assets: shipped resources named "AESKey" and "DESKey", each holding the two fields
// `key` and `iv`. They are settings shipped with the game, not constants of the code. Every
// stored record of the player depends on them, so the shipped values must never change.
//
// An asset is a text resource "<name>" of the shipped resources (engine::Resources, for
// example the file "AESKey.txt"), one field per line:
//
//     # comment
//     key=<the key text>
//     iv=<the IV text>
//
// The value is the rest of the line after the first "=", exactly as it stands (no trimming).
// Downloaded patches never replace a key asset.
//
// While an engine runs, the first use of an asset loads it and the engine keeps it: later calls
// get the asset it already loaded, so a changed file is seen from the next engine on. Each
// resources folder (engine::Paths) has its own. Without an engine every call loads the asset.
// A missing or malformed asset is not kept: the next call tries again.

#include <string>
#include <string_view>

namespace VelPlugin::Security {

struct KeyAssetFields {
  std::string key;
  std::string iv;
};

// Parses the text of a key asset; `name` only serves the error messages. Raises KeyAssetError
// when a field is missing or given twice or a line is not a field. Field values never appear
// in an error message.
KeyAssetFields ParseKeyAsset(std::string_view text, std::string_view name);

// Loads the key asset `name` from the shipped resources. Raises KeyAssetError when the asset is
// missing (or its path is unsafe) or malformed.
KeyAssetFields LoadKeyAsset(std::string_view name);

// The key asset `name` as the current engine has it (LoadKeyAsset on its first use under that
// engine and resources folder); LoadKeyAsset when there is no engine.
KeyAssetFields EngineKeyAsset(std::string_view name);

// AES key asset: `key` is 16, 24 or 32 bytes of UTF-8, `iv` 16 bytes of UTF-8.
class AESKey {
 public:
  static constexpr std::string_view DEFAULT_NAME = "AESKey";
  static std::string DefaultKey();
  static std::string DefaultIV();
  static std::string Key(std::string_view keyName);
  static std::string IV(std::string_view keyName);
};

// DES key asset: `key` and `iv` are 8 ASCII characters each.
class DESKey {
 public:
  static constexpr std::string_view DEFAULT_NAME = "DESKey";
  static std::string DefaultKey();
  static std::string DefaultIV();
  static std::string Key(std::string_view keyName);
  static std::string IV(std::string_view keyName);
};

}  // namespace VelPlugin::Security
