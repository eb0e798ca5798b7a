#include "framework/security/des_util.hpp"

#include <nettle/cbc.h>
#include <nettle/des.h>

#include <array>
#include <cstring>

#include "framework/security/key_assets.hpp"
#include "framework/security/security_error.hpp"

namespace VelPlugin::Security {

namespace {

constexpr std::size_t kBlock = DES_BLOCK_SIZE;

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

void CheckField(std::string_view value, const char* what) {
  if (value.size() != DES_KEY_SIZE || !IsAscii(value)) {
    throw KeyError(std::string("The DES ") + what + " must be exactly 8 ASCII characters.");
  }
}

void CipherCall(const void* ctx, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
  des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

void DecipherCall(const void* ctx, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
  des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

// Runs CBC over `data` in place, which is a whole number of blocks.
void DesCbc(bool encrypt, std::string_view key, std::string_view ivText, Bytes& data) {
  CheckField(key, "key");
  CheckField(ivText, "IV");
  des_ctx ctx;
  if (des_set_key(&ctx, reinterpret_cast<const std::uint8_t*>(key.data())) != 1) {
    std::memset(&ctx, 0, sizeof ctx);
    throw KeyError("The DES key is a known weak key.");
  }
  std::array<std::uint8_t, kBlock> iv;
  std::memcpy(iv.data(), ivText.data(), kBlock);
  if (encrypt) {
    cbc_encrypt(&ctx, &CipherCall, kBlock, iv.data(), data.size(), data.data(), data.data());
  } else {
    cbc_decrypt(&ctx, &DecipherCall, kBlock, iv.data(), data.size(), data.data(), data.data());
  }
  std::memset(&ctx, 0, sizeof ctx);
}

}  // namespace

Bytes DESUtil::Encrypt(ByteView bytes, std::string_view key, std::string_view iv) {
  Bytes data(bytes.begin(), bytes.end());
  const std::size_t pad = kBlock - data.size() % kBlock;
  data.insert(data.end(), pad, static_cast<std::uint8_t>(pad));
  DesCbc(true, key, iv, data);
  return data;
}

Bytes DESUtil::Decrypt(ByteView bytes, std::string_view key, std::string_view iv) {
  CheckField(key, "key");
  CheckField(iv, "IV");
  if (bytes.empty() || bytes.size() % kBlock != 0) {
    throw CryptoError("The DES ciphertext is " + std::to_string(bytes.size()) +
                      " bytes long, not a whole, non-zero number of 8-byte blocks.");
  }
  Bytes data(bytes.begin(), bytes.end());
  DesCbc(false, key, iv, data);
  const std::size_t pad = data.back();
  bool valid = pad >= 1 && pad <= kBlock;
  for (std::size_t i = 0; valid && i < pad; ++i) {
    valid = data[data.size() - 1 - i] == pad;
  }
  if (!valid) {
    throw CryptoError("The DES padding is invalid and cannot be removed.");
  }
  data.resize(data.size() - pad);
  return data;
}

std::string DESUtil::Encrypt(std::string_view text, std::string_view key, std::string_view iv) {
  return Base64Encode(Encrypt(AsBytes(text), key, iv));
}

std::string DESUtil::Decrypt(std::string_view text, std::string_view key, std::string_view iv) {
  CheckField(key, "key");
  CheckField(iv, "IV");
  const Bytes cipher = Base64Decode(text);
  return DecodeUtf8(Decrypt(ByteView(cipher), key, iv));
}

std::string DESUtil::DefaultEncrypt(std::string_view text) {
  return Encrypt(text, DESKey::DefaultKey(), DESKey::DefaultIV());
}

std::string DESUtil::DefaultDecrypt(std::string_view text) {
  return Decrypt(text, DESKey::DefaultKey(), DESKey::DefaultIV());
}

Bytes DESUtil::DefaultEncrypt(ByteView bytes) {
  return Encrypt(bytes, DESKey::DefaultKey(), DESKey::DefaultIV());
}

Bytes DESUtil::DefaultDecrypt(ByteView bytes) {
  return Decrypt(bytes, DESKey::DefaultKey(), DESKey::DefaultIV());
}

void DESFileUtil::WriteAllBytes(const std::filesystem::path& path, ByteView bytes, std::string_view key,
                                std::string_view iv) {
  WriteFileBytes(path, DESUtil::Encrypt(bytes, key, iv));
}

Bytes DESFileUtil::ReadAllBytes(const std::filesystem::path& path, std::string_view key, std::string_view iv) {
  const Bytes bytes = ReadFileBytes(path);
  return DESUtil::Decrypt(ByteView(bytes), key, iv);
}

void DESFileUtil::WriteAllText(const std::filesystem::path& path, std::string_view text, std::string_view key,
                               std::string_view iv) {
  WriteFileBytes(path, AsBytes(DESUtil::Encrypt(text, key, iv)));
}

std::string DESFileUtil::ReadAllText(const std::filesystem::path& path, std::string_view key,
                                     std::string_view iv) {
  return DESUtil::Decrypt(std::string_view(ReadFileText(path)), key, iv);
}

std::string DESFileUtil::DefaultRead(const std::filesystem::path& path) {
  return ReadAllText(path, DESKey::DefaultKey(), DESKey::DefaultIV());
}

void DESFileUtil::DefaultWrite(const std::filesystem::path& path, std::string_view text) {
  WriteAllText(path, text, DESKey::DefaultKey(), DESKey::DefaultIV());
}

void DESFileUtil::DefaultEncrypt(const std::filesystem::path& path, const std::filesystem::path& target) {
  DefaultWrite(target, ReadFileText(path));
}

void DESFileUtil::DefaultDecrypt(const std::filesystem::path& path, const std::filesystem::path& target) {
  WriteFileBytes(target, AsBytes(DefaultRead(path)));
}

}  // namespace VelPlugin::Security
