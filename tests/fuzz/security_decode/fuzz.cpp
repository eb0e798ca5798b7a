// The decode paths of the AES and DES text forms from arbitrary input. The first byte picks the
// path; the rest is the text. Only the documented errors may come out, every decoded text must
// be valid UTF-8, and DES plaintext must encrypt back to the same ciphertext.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/security/aes_util.hpp"
#include "framework/security/des_util.hpp"
#include "framework/security/security_error.hpp"

using namespace VelPlugin::Security;

namespace {

constexpr std::string_view kAesKeys[] = {"0123456789ABCDEF", "0123456789ABCDEFGHIJKLMN",
                                         "0123456789abcdef0123456789ABCDEF"};
constexpr std::string_view kAesIv = "fedcba9876543210";
constexpr std::string_view kDesKey = "12345678";
constexpr std::string_view kDesIv = "abcdefgh";

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const ByteView bytes(data + 1, size - 1);
  try {
    switch (mode % 4) {
      case 0: {
        const std::string plain = AESUtil::Decrypt(text, kAesKeys[(mode / 4) % 3], kAesIv);
        Check(DecodeUtf8(AsBytes(plain)) == plain);
        break;
      }
      case 1: {
        const Bytes plain = AESUtil::Decrypt(bytes, kAesKeys[(mode / 4) % 3], kAesIv);
        Check(plain.empty() || plain.back() != 0);
        break;
      }
      case 2: {
        const std::string plain = DESUtil::Decrypt(text, kDesKey, kDesIv);
        Check(DecodeUtf8(AsBytes(plain)) == plain);
        break;
      }
      default: {
        const Bytes plain = DESUtil::Decrypt(bytes, kDesKey, kDesIv);
        Check(DESUtil::Encrypt(ByteView(plain), kDesKey, kDesIv) == Bytes(bytes.begin(), bytes.end()));
        break;
      }
    }
  } catch (const SecurityError&) {
    // FormatError and CryptoError are the documented outcomes of bad input.
  }
  return 0;
}
