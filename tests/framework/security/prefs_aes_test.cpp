/*
 * Checks the encrypted preferences, which store each entry in the engine's preference store under
 * the MD5 of its name, with the AES text form of its value. Typed setters turn the value into text
 * by the current culture, and the getters parse it back, falling back to the caller's default.
 * Undecodable data is logged and read as absent, while a faulty key asset raises an exception.
 * Store, culture and resources folder are shared by the process, so the fixture sets and resets
 * them around each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/assets/paths.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/text/culture.hpp"
#include "framework/security/aes_util.hpp"
#include "framework/security/key_assets.hpp"
#include "framework/security/md5_util.hpp"
#include "framework/security/player_prefs_aes.hpp"
#include "framework/security/security_error.hpp"
#include "tests/support/temp_folder.hpp"

using namespace VelPlugin::Security;
using engine::text::Culture;
using testsupport::TempFolder;

namespace {

// Each test gets its own engine store in a fresh folder, the invariant culture and the shipped
// key assets.
class PlayerPrefsAESTest : public ::testing::Test {
 protected:
  PlayerPrefsAESTest() {
    // Points the shared store at this test's folder before anything opens it.
    engine::PlayerPrefs::SetDefaultFolder(dir_.path);
    Culture::SetCurrent(Culture::Invariant());
  }
  ~PlayerPrefsAESTest() override {
    // The destructor body runs before the members are destroyed, so the store is closed while its
    // folder still exists.
    engine::PlayerPrefs::CloseDefault();
    Culture::SetCurrent(Culture::Invariant());
    engine::Paths::SetResourcesDir({});
  }

  static engine::PlayerPrefs& Raw() { return engine::PlayerPrefs::Default(); }
  // Looks an entry up by its digest in the engine's store, without decryption, to show what is
  // really stored.
  static std::string RawValue(std::string_view name) { return Raw().GetString(MD5Util::GetMD5(name)); }

  TempFolder dir_;
};

}  // namespace

TEST_F(PlayerPrefsAESTest, StoredKeyIsTheDigestAndValueTheAesTextForm) {
  const std::string json = "{\"Coin\":120,\"Name\":\"金币\"}";
  PlayerPrefsAES::SetString("DataJson", json);
  // md5sum of "DataJson", computed outside the program.
  EXPECT_EQ(MD5Util::GetMD5("DataJson"), "a8965bda7ceb91880873e0cb35a9c173");
  EXPECT_TRUE(Raw().HasKey(MD5Util::GetMD5("DataJson")));
  EXPECT_FALSE(Raw().HasKey("DataJson"));
  const std::string raw = RawValue("DataJson");
  // Encrypting with the key and IV named explicitly shows that the default asset is the one in
  // use.
  EXPECT_EQ(raw, AESUtil::Encrypt(json, AESKey::DefaultKey(), AESKey::DefaultIV()));
  EXPECT_EQ(AESUtil::DefaultDecrypt(raw), json);
  EXPECT_EQ(PlayerPrefsAES::GetString("DataJson"), json);

  // Deterministic: the same value again leaves the same entry; letter case makes another name.
  PlayerPrefsAES::SetString("DataJson", json);
  EXPECT_EQ(RawValue("DataJson"), raw);
  // Names are hashed as they are, so a different letter case gives a different digest and finds
  // nothing.
  EXPECT_EQ(PlayerPrefsAES::GetString("datajson"), std::nullopt);
  EXPECT_EQ(PlayerPrefsAES::GetString("datajson", "fresh"), "fresh");
}

TEST_F(PlayerPrefsAESTest, TypedValuesAreTheirText) {
  PlayerPrefsAES::SetInt("a", 5);
  EXPECT_EQ(PlayerPrefsAES::GetInt("a", 7), 5);
  EXPECT_EQ(PlayerPrefsAES::GetInt("b", 7), 7);
  PlayerPrefsAES::SetInt("neg", -42);
  EXPECT_EQ(PlayerPrefsAES::GetString("neg"), "-42");
  PlayerPrefsAES::SetLong("stamp", 1767139200123LL);
  EXPECT_EQ(PlayerPrefsAES::GetString("stamp"), "1767139200123");
  EXPECT_EQ(PlayerPrefsAES::GetLong("stamp"), 1767139200123LL);
  // The stored number exceeds 2147483647, so the getter returns the default; the value is not cut
  // down to its lower 32 bits.
  EXPECT_EQ(PlayerPrefsAES::GetInt("stamp", -1), -1);  // beyond 32 bits
  PlayerPrefsAES::SetBool("sw", true);
  EXPECT_EQ(PlayerPrefsAES::GetString("sw"), "True");
  EXPECT_TRUE(PlayerPrefsAES::GetBool("sw"));
  PlayerPrefsAES::SetBool("sw", false);
  EXPECT_EQ(PlayerPrefsAES::GetString("sw"), "False");
  // The default is true here, so false can only come from the stored text.
  EXPECT_FALSE(PlayerPrefsAES::GetBool("sw", true));

  // Text stored by other means, read through the typed getters.
  struct Case {
    const char* text;
    std::int32_t asInt;
    bool asBool;
  } cases[] = {
      {"1", 1, false},  // only true/false are booleans
      {" TRUE ", -1, true},      {"fAlSe", -1, false}, {" +12 ", 12, false},
      {"12.5", -1, false},  // not 12
      {"1,000", -1, false},      {"abc", -1, false},   {"2147483647", 2147483647, false},
      {"2147483648", -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PlayerPrefsAES::SetString("t", c.text);
    // -1 is the default, so in the table it marks text that is no 32-bit integer. Blanks around
    // the number and a plus sign are accepted, while group separators and fractions are not;
    // 2147483648 is one past the largest value.
    EXPECT_EQ(PlayerPrefsAES::GetInt("t", -1), c.asInt);
    EXPECT_EQ(PlayerPrefsAES::GetBool("t", false), c.asBool);
  }

  // The empty text reads as absent.
  PlayerPrefsAES::SetString("e", "");
  EXPECT_EQ(RawValue("e"), "");
  EXPECT_EQ(PlayerPrefsAES::GetString("e", "x"), "x");
  EXPECT_EQ(PlayerPrefsAES::GetString("e"), std::nullopt);
  EXPECT_EQ(PlayerPrefsAES::GetInt("e", 3), 3);

  PlayerPrefsAES::SetDouble("d", 0.1);
  // The shortest usual text is stored, not the long binary expansion of 0.1.
  EXPECT_EQ(PlayerPrefsAES::GetString("d"), "0.1");
  EXPECT_EQ(PlayerPrefsAES::GetDouble("d"), 0.1);
  PlayerPrefsAES::SetFloat("f", 1.0f / 3.0f);
  // A float is written with seven significant digits here, so reading it back may differ in the
  // last bits. That is why the next check allows a small tolerance.
  EXPECT_EQ(PlayerPrefsAES::GetString("f"), "0.3333333");
  EXPECT_FLOAT_EQ(PlayerPrefsAES::GetFloat("f"), 0.3333333f);
}

TEST_F(PlayerPrefsAESTest, TypedValuesFollowACommaDecimalCulture) {
  // This culture writes a comma before the decimals.
  Culture::SetCurrent(Culture::Get("fr-FR"));
  PlayerPrefsAES::SetDouble("d", 1.5);
  PlayerPrefsAES::SetFloat("f", -2.25f);
  PlayerPrefsAES::SetInt("i", -7);
  // Decrypts the raw entry to show that the comma is in the stored text itself and is not added on
  // reading.
  EXPECT_EQ(AESUtil::DefaultDecrypt(RawValue("d")), "1,5");
  EXPECT_EQ(PlayerPrefsAES::GetString("f"), "-2,25");
  EXPECT_EQ(PlayerPrefsAES::GetDouble("d"), 1.5);
  EXPECT_EQ(PlayerPrefsAES::GetFloat("f"), -2.25f);
  EXPECT_EQ(PlayerPrefsAES::GetInt("i"), -7);
  PlayerPrefsAES::SetString("dot", "1.5");
  EXPECT_EQ(PlayerPrefsAES::GetDouble("dot", -1.0), -1.0);  // '.' is no decimal separator here

  // Read under a culture with another decimal separator, the value is not 1.5.
  Culture::SetCurrent(Culture::Invariant());
  // Only a value other than 1.5 is required, so both the default and a differently parsed number
  // would pass. Stored decimals therefore depend on the culture they were written under.
  EXPECT_NE(PlayerPrefsAES::GetDouble("d", -1.0), 1.5);
  // An integer has no decimal separator, so it survives the change of culture.
  EXPECT_EQ(PlayerPrefsAES::GetInt("i"), -7);
}

TEST_F(PlayerPrefsAESTest, UndecodableValueReadsAsAbsentAndIsKept) {
  struct Case {
    const char* raw;
    const char* reason;
  } cases[] = {
      {"not base64 at all!", "not a valid Base64 text"},
      {"QUJD", "not a whole number of 16-byte blocks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    // Writes straight to the engine's store, because the encrypted setter could not produce such a
    // value. The second case is valid Base64, but decodes to three bytes, less than one block.
    Raw().SetString(MD5Util::GetMD5("DataJson"), c.raw);
    // Created anew for each case and after the write, so the counts below cover just the three
    // reads.
    engine::RecordingLogSink sink;
    EXPECT_EQ(PlayerPrefsAES::GetString("DataJson", "{}"), "{}");
    EXPECT_EQ(PlayerPrefsAES::GetInt("DataJson", 9), 9);
    EXPECT_FALSE(PlayerPrefsAES::GetBool("DataJson"));
    // Each read tries to decode again and logs one error, whatever type was asked for.
    ASSERT_EQ(sink.Count(engine::LogLevel::Error), 3u);
    const std::string line = sink.Messages(engine::LogLevel::Error).front();
    // The line gives the name the game uses, since the stored digest would tell a reader nothing.
    EXPECT_NE(line.find("\"DataJson\""), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    // The stored text must not appear in the log, even when it is damaged.
    EXPECT_FALSE(sink.ContainsAny(c.raw));
    // The three errors are the only entries, so nothing is added at another level.
    EXPECT_EQ(sink.Entries().size(), 3u);
    // The stored text stays until the game writes the name again.
    EXPECT_EQ(RawValue("DataJson"), c.raw);
  }
  // An ordinary write replaces the damaged entry, and no separate repair step is needed.
  PlayerPrefsAES::SetString("DataJson", "{\"Coin\":1}");
  EXPECT_EQ(PlayerPrefsAES::GetString("DataJson"), "{\"Coin\":1}");
}

TEST_F(PlayerPrefsAESTest, NothingIsLoggedOnTheWayThrough) {
  engine::RecordingLogSink sink;
  PlayerPrefsAES::SetString("ZBPass_Username", "player-one");
  EXPECT_EQ(PlayerPrefsAES::GetString("ZBPass_Username"), "player-one");
  PlayerPrefsAES::SetInt("n", 3);
  EXPECT_EQ(PlayerPrefsAES::GetInt("n"), 3);
  // A name that was not stored is a normal result and is not logged, unlike a value that cannot be
  // decoded.
  EXPECT_EQ(PlayerPrefsAES::GetString("never stored"), std::nullopt);
  EXPECT_TRUE(PlayerPrefsAES::Flush());
  EXPECT_TRUE(sink.Entries().empty());
}

TEST_F(PlayerPrefsAESTest, FlushReachesTheDisk) {
  PlayerPrefsAES::SetString("lang", "en");
  PlayerPrefsAES::SetLong("LastRecoverTime", 1767139200);
  EXPECT_TRUE(PlayerPrefsAES::Flush());
  // Closing drops the open store, so later reads have to come from the files in the folder.
  engine::PlayerPrefs::CloseDefault();
  {
    // A second store object on the same folder checks the files independently. The inner block
    // closes it before the default store is opened again.
    engine::PlayerPrefs reopened(dir_.path);
    EXPECT_EQ(AESUtil::DefaultDecrypt(reopened.GetString(MD5Util::GetMD5("lang"))), "en");
  }
  EXPECT_EQ(PlayerPrefsAES::GetString("lang"), "en");
  EXPECT_EQ(PlayerPrefsAES::GetLong("LastRecoverTime"), 1767139200);
}

TEST_F(PlayerPrefsAESTest, KeyAssetErrorsAreRaisedNotHidden) {
  TempFolder resources;
  engine::Paths::SetResourcesDir(resources.path);
  // The stored value is undecodable as well, so these checks also settle which problem counts: the
  // missing key asset raises, and the getter does not fall back to "absent".
  Raw().SetString(MD5Util::GetMD5("DataJson"), "not base64 at all!");
  EXPECT_THROW(PlayerPrefsAES::SetString("DataJson", "x"), KeyAssetError);
  EXPECT_THROW(PlayerPrefsAES::GetString("DataJson"), KeyAssetError);
  EXPECT_THROW(PlayerPrefsAES::GetInt("DataJson"), KeyAssetError);

  // A key of the wrong length is a fault of the asset, not of the stored data.
  std::ofstream(resources.path / "AESKey.txt") << "key=short\niv=0123456789abcdef\n";
  // "short" has five bytes, which is no AES key size. The key error must win over the damaged
  // value, or a bad asset would look like lost data.
  EXPECT_THROW(PlayerPrefsAES::GetString("DataJson"), KeyError);
  EXPECT_THROW(PlayerPrefsAES::SetBool("DataJson", true), KeyError);
  engine::Paths::SetResourcesDir({});
  // The failed writes above left the earlier entry untouched.
  EXPECT_EQ(RawValue("DataJson"), "not base64 at all!");
}

// Writing a name's text again gives the stored form of the key asset in use, also when the
// engine's store was changed beneath or the key asset is another one.
TEST_F(PlayerPrefsAESTest, TheSameTextAgainIsStoredInTheFormOfTheKeyInUse) {
  const std::string text = "{\"TotalCoin\":501}";
  PlayerPrefsAES::SetString("DataJson", text);
  // Encryption is deterministic, so this one string is what each later write under the shipped key
  // has to reproduce.
  const std::string shipped = RawValue("DataJson");
  Raw().SetString(MD5Util::GetMD5("DataJson"), "changed beneath");
  // The text equals the last one written, yet the entry must be restored: remembering the previous
  // text alone is not enough reason to skip the write.
  PlayerPrefsAES::SetString("DataJson", text);
  EXPECT_EQ(RawValue("DataJson"), shipped);
  Raw().DeleteAll();
  PlayerPrefsAES::SetString("DataJson", text);
  // The same holds when the entry has vanished from the store altogether.
  EXPECT_EQ(RawValue("DataJson"), shipped);

  TempFolder resources;
  // 32 characters select AES-256, and the IV below has the required 16.
  const std::string key = "another key of thirty-two bytes!";
  const std::string iv = "another iv bytes";
  std::ofstream(resources.path / "AESKey.txt") << "key=" << key << "\niv=" << iv << "\n";
  engine::Paths::SetResourcesDir(resources.path);
  // No engine exists in this test, so the asset is read on every call and the new folder takes
  // effect at once.
  PlayerPrefsAES::SetString("DataJson", text);
  EXPECT_EQ(RawValue("DataJson"), AESUtil::Encrypt(text, key, iv));
  EXPECT_NE(RawValue("DataJson"), shipped);
  // A key of the wrong length raises however often the text was written before.
  std::ofstream(resources.path / "AESKey.txt", std::ios::trunc) << "key=short\niv=" << iv << "\n";
  EXPECT_THROW(PlayerPrefsAES::SetString("DataJson", text), KeyError);
  // Repeated on purpose: a write that failed must not be remembered as done and then pass silently
  // the second time.
  EXPECT_THROW(PlayerPrefsAES::SetString("DataJson", text), KeyError);
  engine::Paths::SetResourcesDir({});
  PlayerPrefsAES::SetString("DataJson", text);
  // Back under the shipped asset, the entry has to change again although the text is still the
  // same.
  EXPECT_EQ(RawValue("DataJson"), shipped);

  PlayerPrefsAES::SetString("DataJson", "{\"TotalCoin\":502}");
  EXPECT_TRUE(PlayerPrefsAES::Flush());
  engine::PlayerPrefs::CloseDefault();
  // Reading from the reopened store shows that the new text was flushed, not an entry from the
  // earlier writes.
  EXPECT_EQ(PlayerPrefsAES::GetString("DataJson"), "{\"TotalCoin\":502}");
}
