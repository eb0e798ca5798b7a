#pragma once
// AES text form: the Base64 text of AES-CBC ciphertext with zero padding. Key and IV are the
// UTF-8 bytes of their texts: a key of 16, 24 or 32 bytes chooses AES-128, -192 or -256, the
// IV is one 16-byte block. The plaintext is padded with zero bytes to the next multiple of 16
// (no block is added when it already is one), so the empty text encrypts to the empty text.
// Decryption strips every trailing zero byte, which gives texts back exactly; byte data that
// ends in zero bytes loses them.
//
// Errors: KeyError for a bad key or IV, FormatError for text that is not Base64, CryptoError
// for ciphertext that is not a whole number of blocks. A wrong key or damaged data raises
// nothing and gives other bytes (read as text, invalid UTF-8 becomes U+FFFD).

#include <filesystem>
#include <string>
#include <string_view>

#include "framework/security/bytes.hpp"

namespace VelPlugin::Security {

class AESUtil {
 public:
  // The ciphertext's Base64 text, as ASCII bytes.
  static Bytes Encrypt(ByteView data, std::string_view key, std::string_view iv);
  // The Base64 text of the ciphertext of the text's UTF-8 bytes.
  static std::string Encrypt(std::string_view data, std::string_view key, std::string_view iv);

  // Base64-decodes, decrypts and strips trailing zero bytes.
  static Bytes DecryptInternal(std::string_view data, std::string_view key, std::string_view iv);
  static std::string Decrypt(std::string_view data, std::string_view key, std::string_view iv);
  // `data` holds the Base64 text's bytes.
  static Bytes Decrypt(ByteView data, std::string_view key, std::string_view iv);

  // The text forms with the key asset "AESKey".
  static std::string DefaultEncrypt(std::string_view text);
  static std::string DefaultDecrypt(std::string_view text);
};

// Files holding the AES text form as their whole content.
class AESFileUtil {
 public:
  static void WriteAllText(const std::filesystem::path& path, std::string_view text, std::string_view key,
                           std::string_view iv);
  static std::string ReadAllText(const std::filesystem::path& path, std::string_view key, std::string_view iv);
  static void WriteAllBytes(const std::filesystem::path& path, ByteView bytes, std::string_view key,
                            std::string_view iv);
  static Bytes ReadAllBytes(const std::filesystem::path& path, std::string_view key, std::string_view iv);
};

}  // namespace VelPlugin::Security
