/*
 * Runs the AES and DES probe components on engine objects and checks what they log and which input
 * they refuse. Encry turns toEncry into toDecry on the AES probe, and Decry then works on that
 * field, so the order of the calls matters. A recording sink captures the log lines, which may
 * hold timings but neither plaintext, ciphertext nor key.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "framework/json/json_base.hpp"
#include "framework/security/aes_util.hpp"
#include "framework/security/cipher_probes.hpp"
#include "framework/security/key_assets.hpp"

using namespace VelPlugin::Security;

TEST(CipherProbes, LogOnlyTheElapsedTime) {
  engine::Engine engine;
  engine::GameObject* object = engine::GameObject::Create("Probe");
  AESTest* aes = object->AddComponent<AESTest>();
  DESTest* des = object->AddComponent<DESTest>();
  const std::string secret = "{\"Coin\":120,\"Username\":\"player-one\"}";
  aes->toEncry = secret;
  des->toEncry = secret;
  des->key = "12345678";
  des->iv = "abcdefgh";
  des->toDecry = "WCm8Y3ZhCYk=";

  engine::RecordingLogSink sink;
  aes->Encry();
  EXPECT_EQ(aes->toDecry, AESUtil::DefaultEncrypt(secret));
  aes->Decry();
  des->Encry();
  des->Decry();

  const std::vector<std::string> lines = sink.Messages(engine::LogLevel::Info);
  // One line per call, in call order: lines[0] is the AES encryption and lines[3] the DES
  // decryption.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(lines[0].starts_with("AESTest: encryption took ")) << lines[0];
  EXPECT_TRUE(lines[3].ends_with(" ms")) << lines[3];
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("player-one"), std::string::npos) << line;
    EXPECT_EQ(line.find(aes->toDecry), std::string::npos) << line;
    EXPECT_EQ(line.find(AESKey::DefaultKey()), std::string::npos) << line;
  }
}

TEST(CipherProbes, AesDecryptionMustReadAsAJsonObject) {
  engine::Engine engine;
  AESTest* aes = engine::GameObject::Create("Probe")->AddComponent<AESTest>();
  // The cipher round trip succeeds for this text, so the exception comes from reading the result
  // as JSON.
  aes->toDecry = AESUtil::DefaultEncrypt("not a record");
  EXPECT_THROW(aes->Decry(), VelPlugin::Data::Json::JsonException);
}
