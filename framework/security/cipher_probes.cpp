#include "framework/security/cipher_probes.hpp"

#include <chrono>
#include <string_view>

#include "engine/core/log.hpp"
#include "framework/json/json_token.hpp"
#include "framework/security/aes_util.hpp"
#include "framework/security/des_util.hpp"

namespace VelPlugin::Security {

namespace {

// Runs `work` and logs how long it took.
template <class Work>
void Timed(std::string_view what, Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
  engine::Log::Info(std::string(what) + " took " + std::to_string(elapsed.count()) + " ms");
}

}  // namespace

void AESTest::Encry() {
  Timed("AESTest: encryption", [this] { toDecry = AESUtil::DefaultEncrypt(toEncry); });
}

void AESTest::Decry() {
  std::string plain;
  Timed("AESTest: decryption", [&] { plain = AESUtil::DefaultDecrypt(toDecry); });
  // The text is expected to be a saved record: it must read as a JSON object.
  (void)VelPlugin::Data::Json::JObject::Parse(plain);
}

void DESTest::Encry() {
  Timed("DESTest: encryption", [this] { (void)DESUtil::Encrypt(std::string_view(toEncry), key, iv); });
}

void DESTest::Decry() {
  Timed("DESTest: decryption", [this] { (void)DESUtil::Decrypt(std::string_view(toDecry), key, iv); });
}

}  // namespace VelPlugin::Security
