/*
 * Encrypts and decrypts with AES in CBC mode through Nettle, with the ciphertext carried as Base64
 * text. Encryption pads with zero bytes to whole blocks, runs the cipher in place and encodes;
 * decryption decodes, checks the length, runs the cipher and strips zeros from the end. The text,
 * byte and file forms all lead into these two paths.
 */
#include "framework/security/aes_util.hpp"

#include <nettle/aes.h>
#include <nettle/cbc.h>

#include <array>
#include <cstring>

#include "framework/security/key_assets.hpp"
#include "framework/security/security_error.hpp"

namespace VelPlugin::Security {

namespace {

constexpr std::size_t kBlock = AES_BLOCK_SIZE;

// Sizes count bytes, not characters: 16 ASCII letters pass as a key, but 15 of them plus one
// two-byte character make 17 bytes and are refused. The check must come first, because the key
// setup and the IV copy read fixed lengths from the raw pointers.
void CheckKey(std::string_view key, std::string_view iv) {
  if (key.size() != AES128_KEY_SIZE && key.size() != AES192_KEY_SIZE && key.size() != AES256_KEY_SIZE) {
    throw KeyError("The AES key must be 16, 24 or 32 bytes long in UTF-8, not " + std::to_string(key.size()) +
                   ".");
  }
  if (iv.size() != kBlock) {
    throw KeyError("The AES IV must be 16 bytes long in UTF-8, not " + std::to_string(iv.size()) + ".");
  }
}

// Nettle's CBC functions call the cipher with an untyped context. This wrapper has exactly that
// signature and restores the type inside, so no function pointer is called through a different
// type.
template <class Ctx, void (*Crypt)(const Ctx*, std::size_t, std::uint8_t*, const std::uint8_t*)>
void CipherCall(const void* ctx, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
  Crypt(static_cast<const Ctx*>(ctx), length, dst, src);
}

// Runs CBC over `data` in place, which is a whole number of blocks.
template <class Ctx, void (*SetKey)(Ctx*, const std::uint8_t*),
          void (*Crypt)(const Ctx*, std::size_t, std::uint8_t*, const std::uint8_t*)>
void RunCbc(bool encrypt, std::string_view key, std::uint8_t* iv, Bytes& data) {
  Ctx ctx;
  SetKey(&ctx, reinterpret_cast<const std::uint8_t*>(key.data()));
  // The flag must agree with the template arguments: AES uses different key schedules for the two
  // directions, and CBC chains the blocks differently in each.
  if (encrypt) {
    cbc_encrypt(&ctx, &CipherCall<Ctx, Crypt>, kBlock, iv, data.size(), data.data(), data.data());
  } else {
    cbc_decrypt(&ctx, &CipherCall<Ctx, Crypt>, kBlock, iv, data.size(), data.data(), data.data());
  }
  std::memset(&ctx, 0, sizeof ctx);
}

void AesCbc(bool encrypt, std::string_view key, std::string_view ivText, Bytes& data) {
  CheckKey(key, ivText);
  // Tested after the key check, so a key or IV of the wrong size is refused even for empty data.
  if (data.empty()) return;
  // Nettle overwrites the IV buffer as it chains, so it works on a copy and the caller's text
  // stays unchanged.
  std::array<std::uint8_t, kBlock> iv;
  std::memcpy(iv.data(), ivText.data(), kBlock);
  switch (key.size()) {
    case AES128_KEY_SIZE:
      encrypt ? RunCbc<aes128_ctx, aes128_set_encrypt_key, aes128_encrypt>(true, key, iv.data(), data)
              : RunCbc<aes128_ctx, aes128_set_decrypt_key, aes128_decrypt>(false, key, iv.data(), data);
      break;
    case AES192_KEY_SIZE:
      encrypt ? RunCbc<aes192_ctx, aes192_set_encrypt_key, aes192_encrypt>(true, key, iv.data(), data)
              : RunCbc<aes192_ctx, aes192_set_decrypt_key, aes192_decrypt>(false, key, iv.data(), data);
      break;
    // CheckKey let only three sizes through, so this is the 32-byte key.
    default:
      encrypt ? RunCbc<aes256_ctx, aes256_set_encrypt_key, aes256_encrypt>(true, key, iv.data(), data)
              : RunCbc<aes256_ctx, aes256_set_decrypt_key, aes256_decrypt>(false, key, iv.data(), data);
      break;
  }
}

std::string EncryptToBase64(ByteView plain, std::string_view key, std::string_view iv) {
  CheckKey(key, iv);
  Bytes data(plain.begin(), plain.end());
  // Rounds up to whole blocks: 20 bytes become (20 + 15) / 16 * 16 = 32, while 16 stay 16 and 0
  // stay 0, since no block is added to data that already fits.
  data.resize((data.size() + kBlock - 1) / kBlock * kBlock, 0);
  AesCbc(true, key, iv, data);
  return Base64Encode(data);
}

}  // namespace

// The bytes returned are the characters of the Base64 text, not the raw cipher blocks; the byte
// form of Decrypt expects the same.
Bytes AESUtil::Encrypt(ByteView data, std::string_view key, std::string_view iv) {
  return ToBytes(EncryptToBase64(data, key, iv));
}

std::string AESUtil::Encrypt(std::string_view data, std::string_view key, std::string_view iv) {
  return EncryptToBase64(AsBytes(data), key, iv);
}

Bytes AESUtil::DecryptInternal(std::string_view data, std::string_view key, std::string_view iv) {
  CheckKey(key, iv);
  Bytes plain = Base64Decode(data);
  // CBC works on whole blocks only, so a decoded length such as 20 is refused before the cipher
  // runs. Zero passes and gives an empty result.
  if (plain.size() % kBlock != 0) {
    throw CryptoError("The AES ciphertext is " + std::to_string(plain.size()) +
                      " bytes long, not a whole number of 16-byte blocks.");
  }
  AesCbc(false, key, iv, plain);
  // The original length is not stored, so the end is found by dropping zero bytes: a 20-byte text
  // padded to 32 comes back as 20.
  std::size_t n = plain.size();
  while (n > 0 && plain[n - 1] == 0) --n;
  plain.resize(n);
  return plain;
}

std::string AESUtil::Decrypt(std::string_view data, std::string_view key, std::string_view iv) {
  return DecodeUtf8(DecryptInternal(data, key, iv));
}

Bytes AESUtil::Decrypt(ByteView data, std::string_view key, std::string_view iv) {
  return DecryptInternal(DecodeUtf8(data), key, iv);
}

std::string AESUtil::DefaultEncrypt(std::string_view text) {
  return Encrypt(text, AESKey::DefaultKey(), AESKey::DefaultIV());
}

// Reads back what DefaultEncrypt made, as both take the same key and IV from AESKey.
std::string AESUtil::DefaultDecrypt(std::string_view text) {
  return Decrypt(text, AESKey::DefaultKey(), AESKey::DefaultIV());
}

void AESFileUtil::WriteAllText(const std::filesystem::path& path, std::string_view text, std::string_view key,
                               std::string_view iv) {
  WriteFileBytes(path, AsBytes(AESUtil::Encrypt(text, key, iv)));
}

std::string AESFileUtil::ReadAllText(const std::filesystem::path& path, std::string_view key,
                                     std::string_view iv) {
  return AESUtil::Decrypt(std::string_view(ReadFileText(path)), key, iv);
}

// The file holds Base64 text here too, just as with WriteAllText.
void AESFileUtil::WriteAllBytes(const std::filesystem::path& path, ByteView bytes, std::string_view key,
                                std::string_view iv) {
  WriteFileBytes(path, AESUtil::Encrypt(bytes, key, iv));
}

Bytes AESFileUtil::ReadAllBytes(const std::filesystem::path& path, std::string_view key, std::string_view iv) {
  const Bytes bytes = ReadFileBytes(path);
  return AESUtil::Decrypt(ByteView(bytes), key, iv);
}

}  // namespace VelPlugin::Security
