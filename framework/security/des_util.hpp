#pragma once
// DES text form: the Base64 text of DES-CBC ciphertext with PKCS #7 padding. Key and IV are
// exactly 8 ASCII characters each. A plaintext of n bytes gives 8 * (n / 8 + 1) bytes of
// ciphertext: there is always at least one byte of padding.
//
// Errors: KeyError for a key or IV that is not 8 ASCII characters or a weak key, FormatError
// for text that is not Base64, CryptoError for ciphertext that is empty or not a whole number
// of blocks, or whose padding is invalid (the usual result of a wrong key or damaged data).

#include <filesystem>
#include <string>
#include <string_view>

#include "framework/security/bytes.hpp"

namespace VelPlugin::Security {

class DESUtil {
 public:
  // Raw ciphertext of the bytes.
  static Bytes Encrypt(ByteView bytes, std::string_view key, std::string_view iv);
  // Raw plaintext, padding removed.
  static Bytes Decrypt(ByteView bytes, std::string_view key, std::string_view iv);
  // The DES text form of the text's UTF-8 bytes.
  static std::string Encrypt(std::string_view text, std::string_view key, std::string_view iv);
  // Base64-decodes, decrypts, and reads the result as UTF-8.
  static std::string Decrypt(std::string_view text, std::string_view key, std::string_view iv);

  // The same with the key asset "DESKey".
  static std::string DefaultEncrypt(std::string_view text);
  static std::string DefaultDecrypt(std::string_view text);
  static Bytes DefaultEncrypt(ByteView bytes);
  static Bytes DefaultDecrypt(ByteView bytes);
};

class DESFileUtil {
 public:
  // The file holds the raw ciphertext.
  static void WriteAllBytes(const std::filesystem::path& path, ByteView bytes, std::string_view key,
                            std::string_view iv);
  static Bytes ReadAllBytes(const std::filesystem::path& path, std::string_view key, std::string_view iv);
  // The file holds the DES text form.
  static void WriteAllText(const std::filesystem::path& path, std::string_view text, std::string_view key,
                           std::string_view iv);
  static std::string ReadAllText(const std::filesystem::path& path, std::string_view key, std::string_view iv);

  // ReadAllText / WriteAllText with the key asset "DESKey".
  static std::string DefaultRead(const std::filesystem::path& path);
  static void DefaultWrite(const std::filesystem::path& path, std::string_view text);
  // Reads the plain text file `path` and writes its DES text form as the file `target`.
  static void DefaultEncrypt(const std::filesystem::path& path, const std::filesystem::path& target);
  // Reads the DES text form in the file `path` and writes the plain text as the file `target`.
  static void DefaultDecrypt(const std::filesystem::path& path, const std::filesystem::path& target);
};

}  // namespace VelPlugin::Security
