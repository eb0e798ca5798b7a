/*
 * Checks how key assets are found, parsed and kept. An asset is a text file with a "key=" and an
 * "iv=" line, looked up by name below the resources folder, which the tests redirect to temporary
 * folders. While an engine exists, an asset that was loaded once stays in use; without one, the
 * file is read on every call. The default AES and DES helpers draw on the same assets, so their
 * results show which key is in effect.
 */
#include "framework/security/key_assets.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/assets/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "framework/security/aes_util.hpp"
#include "framework/security/des_util.hpp"
#include "framework/security/security_error.hpp"
#include "tests/support/temp_folder.hpp"

using namespace VelPlugin::Security;
using testsupport::TempFolder;

namespace {

// Points the shipped resources at a temporary folder while it lives.
class ResourcesOverride {
 public:
  // The folder setting is shared by the whole process, so the destructor has to reset it or later
  // tests would look in a deleted folder.
  explicit ResourcesOverride(const std::filesystem::path& root) { engine::Paths::SetResourcesDir(root); }
  ~ResourcesOverride() { engine::Paths::SetResourcesDir({}); }
  // Copying is ruled out because the destructor of a copy would end the override early.
  ResourcesOverride(const ResourcesOverride&) = delete;
  ResourcesOverride& operator=(const ResourcesOverride&) = delete;
};

// Returns the message so that tests can compare its full wording. Exceptions of other types pass
// through and fail the test.
std::string MessageOf(std::string_view text) {
  try {
    ParseKeyAsset(text, "Test");
  } catch (const KeyAssetError& error) {
    return error.what();
  }
  return "no error";
}

}  // namespace

TEST(KeyAssets, ShippedAssetsHaveUsableLengths) {
  EXPECT_EQ(AESKey::DEFAULT_NAME, "AESKey");
  EXPECT_EQ(DESKey::DEFAULT_NAME, "DESKey");
  const std::size_t aesKey = AESKey::DefaultKey().size();
  // AES knows these three key sizes, 128, 192 and 256 bits; its block, and so the IV, has 16 bytes
  // whichever is used.
  EXPECT_TRUE(aesKey == 16 || aesKey == 24 || aesKey == 32) << aesKey;
  EXPECT_EQ(AESKey::DefaultIV().size(), 16u);
  EXPECT_EQ(DESKey::DefaultKey().size(), 8u);
  EXPECT_EQ(DESKey::DefaultIV().size(), 8u);
  EXPECT_EQ(AESKey::Key("AESKey"), AESKey::DefaultKey());
  EXPECT_EQ(DESKey::IV("DESKey"), DESKey::DefaultIV());
}

TEST(KeyAssets, ParsingKeepsValuesAndReportsMalformedAssets) {
  // A line is split at its first '=', and only the line ending is removed. "key= a=b \r" therefore
  // keeps the second '=' and the blanks on both sides, since they may be part of a key.
  const KeyAssetFields fields = ParseKeyAsset("# comment\r\n\nkey= a=b \r\niv=0123456789abcdef", "Test");
  EXPECT_EQ(fields.key, " a=b ");
  EXPECT_EQ(fields.iv, "0123456789abcdef");
  EXPECT_EQ(ParseKeyAsset("iv=\nkey=k\n", "Test").iv, "");
  // The mark must be skipped before the first line is judged, or the comment would not start with
  // '#' and would be refused.
  EXPECT_EQ(ParseKeyAsset("\xEF\xBB\xBF# comment\nkey=k\niv=v", "Test").key, "k");

  EXPECT_EQ(MessageOf("key=abc\n"), "Key asset \"Test\": the field \"iv\" is missing.");
  EXPECT_EQ(MessageOf("iv=abc\n"), "Key asset \"Test\": the field \"key\" is missing.");
  // The messages name the asset with the field or line number, and leave out the text found there,
  // because it may be key material.
  EXPECT_EQ(MessageOf("key=secret1\nkey=secret2\niv=x"),
            "Key asset \"Test\": the field \"key\" is given twice.");
  EXPECT_EQ(MessageOf("key=a\niv=b\nsecret\n"),
            "Key asset \"Test\": line 3 is not a \"key=\" or \"iv=\" field.");
  // Field names are case-sensitive, so "Key=" is not taken for "key=".
  EXPECT_EQ(MessageOf("Key=a\niv=b"), "Key asset \"Test\": line 1 is not a \"key=\" or \"iv=\" field.");
}

TEST(KeyAssets, MissingOrUnsafeAssetsRaise) {
  TempFolder dir;
  const std::filesystem::path resources = dir.path / "resources";
  // The folder "sub" really exists, so a path that goes through it and up again would resolve.
  std::filesystem::create_directories(resources / "sub");
  ResourcesOverride override(resources);
  EXPECT_THROW(AESKey::DefaultKey(), KeyAssetError);
  EXPECT_THROW(DESKey::DefaultIV(), KeyAssetError);
  EXPECT_THROW(AESUtil::DefaultEncrypt("x"), KeyAssetError);
  EXPECT_THROW(DESUtil::DefaultDecrypt("x"), KeyAssetError);

  // Paths that would leave the resources are refused like missing assets.
  const std::string asset = "key=0123456789ABCDEF\niv=fedcba9876543210\n";
  // A well-formed asset is placed just outside the resources. Several of the names below would
  // reach it, so the exception shows that the path itself is refused.
  std::ofstream(dir.path / "AESKey.txt") << asset;
  {
    engine::RecordingLogSink sink;
    const std::string absolute = (dir.path / "AESKey").string();
    // Covers names with no file part, climbing paths with either kind of slash, and an absolute
    // path.
    for (const std::string name :
         {"", ".", "..", "../AESKey", "sub/../../AESKey", "sub\\..\\..\\AESKey", absolute.c_str()}) {
      EXPECT_THROW(LoadKeyAsset(name), KeyAssetError) << name;
    }
  }

  // Without an engine, assets are loaded on every call, under their own names.
  std::ofstream(resources / "sub" / "Other.txt") << asset;
  EXPECT_EQ(AESKey::Key("sub/Other"), "0123456789ABCDEF");
  EXPECT_EQ(AESKey::IV("sub/Other"), "fedcba9876543210");
  std::ofstream(resources / "AESKey.txt") << asset;
  EXPECT_EQ(AESUtil::DefaultEncrypt("A"), "hcaZn+ULOMVEtAe/1yHTXQ==");
}

TEST(KeyAssets, AnEngineKeepsTheAssetsItLoadedUntilTheNextEngine) {
  TempFolder dir;
  ResourcesOverride override(dir.path);
  const auto write = [&](std::string_view key) {
    // Truncating and closing in one statement means that the next lookup finds the complete new
    // file.
    std::ofstream(dir.path / "AESKey.txt", std::ios::trunc) << "key=" << key << "\niv=fedcba9876543210\n";
  };
  {
    engine::Engine first;
    // A missing asset is not kept: once the file is there it loads.
    EXPECT_THROW(AESKey::DefaultKey(), KeyAssetError);
    write("0123456789ABCDEF");
    EXPECT_EQ(AESKey::DefaultKey(), "0123456789ABCDEF");
    write("FEDCBA9876543210");
    // The file already holds the other key, so this value can only come from the asset kept by the
    // engine.
    EXPECT_EQ(AESKey::DefaultKey(), "0123456789ABCDEF");
    EXPECT_EQ(AESKey::DefaultIV(), "fedcba9876543210");
    // The same ciphertext as under this key in the test above, so the cipher helper uses the kept
    // asset too.
    EXPECT_EQ(AESUtil::DefaultEncrypt("A"), "hcaZn+ULOMVEtAe/1yHTXQ==");
    first.RunFrames(2);
    EXPECT_EQ(AESKey::Key("AESKey"), "0123456789ABCDEF");
  }
  // Without an engine, and under the next one, the changed file is read.
  EXPECT_EQ(AESKey::DefaultKey(), "FEDCBA9876543210");
  engine::Engine second;
  // This first lookup under the second engine loads the asset and fixes it, so the write that
  // follows has no effect on it.
  EXPECT_EQ(AESKey::DefaultKey(), "FEDCBA9876543210");
  write("0123456789ABCDEF");
  EXPECT_EQ(AESKey::DefaultKey(), "FEDCBA9876543210");
}
