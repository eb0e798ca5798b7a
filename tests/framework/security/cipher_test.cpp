/*
 * Checks the AES, DES and MD5 helpers, with their file forms and the UTF-8 decoder, against
 * independent answers and fixed rules. Fixture rows are parsed into vectors and run through both
 * the text and the byte overloads; further tests pin down padding lengths, error kinds and file
 * contents. AES pads with zero bytes and cannot notice a wrong key, while DES uses PKCS7 and
 * usually can, and many expectations follow from that difference. The AES byte form yields Base64
 * characters, the DES byte form raw blocks.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/security/aes_util.hpp"
#include "framework/security/des_util.hpp"
#include "framework/security/md5_util.hpp"
#include "framework/security/security_error.hpp"
#include "tests/support/temp_folder.hpp"

using namespace VelPlugin::Security;
using testsupport::TempFolder;

namespace {

// One fixture row. The plaintext is given in hex so that it can hold arbitrary bytes, including
// tabs and zeros; expected is Base64 text for the ciphers and a hex digest for MD5.
struct Vector {
  std::string kind;
  std::string key;
  std::string iv;
  Bytes plain;
  std::string expected;
};

Bytes FromHex(const std::string& hex) {
  Bytes out;
  // Reads two digits at a time and drops an odd last digit: "414" gives the single byte 0x41. A
  // pair that does not start with a hex digit makes std::stoi throw.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Known answers computed with openssl and md5sum by tests/fixtures/security/make_vectors.sh.
std::vector<Vector> LoadVectors() {
  // The macro must expand to a string literal for this concatenation to compile. A file that
  // cannot be opened simply yields no rows; the minimum count in the test catches that.
  std::ifstream in(SKYRAID_SOURCE_DIR "/tests/fixtures/security/vectors.tsv");
  std::vector<Vector> vectors;
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> cols;
    std::size_t start = 0;
    while (true) {
      const std::size_t tab = line.find('\t', start);
      // On the last column tab is npos, and substr cuts the oversized count down to the rest of
      // the line. Empty columns are kept, so "a\t\tb" gives three columns, the middle one empty.
      cols.push_back(line.substr(start, tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    // A malformed row is reported and left out, while the remaining rows are still tested.
    if (cols.size() != 5)
      ADD_FAILURE() << "bad fixture line: " << line;
    else
      vectors.push_back({cols[0], cols[1], cols[2], FromHex(cols[3]), cols[4]});
  }
  return vectors;
}

std::string ReadAll(const std::filesystem::path& path) {
  // Binary mode keeps line endings and cipher bytes unchanged. A missing file reads as an empty
  // string here, with no error.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteAll(const std::filesystem::path& path, const std::string& content) {
  // The temporary stream is closed at the end of the statement, so the content can be read back
  // straight away.
  std::ofstream(path, std::ios::binary) << content;
}

// Sixteen characters select AES-128, and the AES IV is one 16-byte block. The DES key and IV below
// are 8 bytes each.
const std::string kAesKey = "0123456789ABCDEF";
const std::string kAesIv = "fedcba9876543210";
const std::string kDesKey = "12345678";
const std::string kDesIv = "abcdefgh";

}  // namespace

TEST(KnownAnswers, EveryFormMatchesTheIndependentTool) {
  const std::vector<Vector> vectors = LoadVectors();
  // Without this lower bound, an unreadable or truncated fixture would let the loop pass with
  // little or nothing checked.
  ASSERT_GE(vectors.size(), 40u);
  for (const Vector& v : vectors) {
    SCOPED_TRACE(v.kind + " key=" + v.key + " plain=" + AsText(v.plain));
    const std::string text = AsText(v.plain);
    if (v.kind == "aes") {
      EXPECT_EQ(AESUtil::Encrypt(text, v.key, v.iv), v.expected);
      // The byte overload of AES returns the Base64 characters as bytes, so it is compared with
      // the same expected text as the string overload.
      EXPECT_EQ(AsText(AESUtil::Encrypt(ByteView(v.plain), v.key, v.iv)), v.expected);
      EXPECT_EQ(AESUtil::Decrypt(v.expected, v.key, v.iv), text);
      EXPECT_EQ(AESUtil::Decrypt(ByteView(ToBytes(v.expected)), v.key, v.iv), v.plain);
    } else if (v.kind == "des") {
      EXPECT_EQ(DESUtil::Encrypt(text, v.key, v.iv), v.expected);
      // Unlike AES, the byte overload of DES works on raw cipher blocks, so the expected text has
      // to be decoded from Base64 first.
      EXPECT_EQ(DESUtil::Encrypt(ByteView(v.plain), v.key, v.iv), Base64Decode(v.expected));
      EXPECT_EQ(DESUtil::Decrypt(v.expected, v.key, v.iv), text);
      EXPECT_EQ(DESUtil::Decrypt(ByteView(Base64Decode(v.expected)), v.key, v.iv), v.plain);
    } else if (v.kind == "aes-default") {
      // These rows use the key and IV of the shipped key asset, so replacing that asset also means
      // regenerating them.
      EXPECT_EQ(AESUtil::DefaultEncrypt(text), v.expected);
      EXPECT_EQ(AESUtil::DefaultDecrypt(v.expected), text);
    } else if (v.kind == "des-default") {
      EXPECT_EQ(DESUtil::DefaultEncrypt(text), v.expected);
      EXPECT_EQ(DESUtil::DefaultDecrypt(v.expected), text);
      EXPECT_EQ(DESUtil::DefaultEncrypt(ByteView(v.plain)), Base64Decode(v.expected));
      EXPECT_EQ(DESUtil::DefaultDecrypt(ByteView(Base64Decode(v.expected))), v.plain);
    } else if (v.kind == "md5") {
      EXPECT_EQ(MD5Util::GetMD5(text), v.expected);
      EXPECT_EQ(MD5Util::GetMD5(ByteView(v.plain)), v.expected);
    } else {
      // Keeps a misspelt or new kind in the fixture from being skipped unnoticed.
      ADD_FAILURE() << "unknown kind";
    }
  }
}

TEST(AesTextForm, LengthsFollowZeroPadding) {
  struct Case {
    std::size_t plainBytes;
    std::size_t base64Chars;
  } cases[] = {{0, 0}, {1, 24}, {15, 24}, {16, 24}, {17, 44}, {32, 44}, {33, 64}};
  // The plaintext is filled up to a multiple of 16, with no extra block when it already fits, and
  // Base64 then turns every started group of 3 bytes into 4 characters. So 17 bytes become 32 and
  // then 44 characters, and 33 become 48 and then 64.
  for (const Case& c : cases) {
    const std::string cipher = AESUtil::Encrypt(std::string(c.plainBytes, 'x'), kAesKey, kAesIv);
    EXPECT_EQ(cipher.size(), c.base64Chars) << c.plainBytes;
  }
  // 16 bytes are five groups of 3 with one byte left over, which Base64 marks with two '=' signs.
  EXPECT_TRUE(AESUtil::Encrypt(std::string(16, 'x'), kAesKey, kAesIv).ends_with("=="));
  EXPECT_EQ(AESUtil::Decrypt(std::string(), kAesKey, kAesIv), "");
}

TEST(AesTextForm, DecryptionStripsTrailingZeroBytes) {
  // A plaintext of zero bytes only decrypts to nothing, not to an error.
  const Bytes zeros(32, 0);
  const Bytes cipher = AESUtil::Encrypt(ByteView(zeros), kAesKey, kAesIv);
  // 32 zero bytes fill two blocks exactly, and 32 cipher bytes make 44 Base64 characters.
  EXPECT_EQ(cipher.size(), 44u);
  EXPECT_TRUE(AESUtil::Decrypt(ByteView(cipher), kAesKey, kAesIv).empty());

  // Real zero bytes at the end cannot be told from padding, so both are lost. Data whose length
  // matters must not end in zeros if it goes through the AES form.
  const Bytes withZeros = {0x41, 0x00, 0x00};
  EXPECT_EQ(AESUtil::Decrypt(ByteView(AESUtil::Encrypt(ByteView(withZeros), kAesKey, kAesIv)), kAesKey, kAesIv),
            Bytes{0x41});
  // Zero bytes inside the data stay.
  const Bytes inner = {0x41, 0x00, 0x42};
  EXPECT_EQ(AESUtil::Decrypt(ByteView(AESUtil::Encrypt(ByteView(inner), kAesKey, kAesIv)), kAesKey, kAesIv),
            inner);
}

TEST(AesTextForm, WrongKeyOrDamagedDataGivesOtherValidText) {
  const std::string cipher = AESUtil::Encrypt(std::string("{\"Coin\":120,\"Name\":\"金币\"}"), kAesKey, kAesIv);
  // Zero padding carries nothing that could be verified, so a wrong key of valid length raises no
  // error. Callers get different text back and have to check the content themselves.
  const std::string wrong = AESUtil::Decrypt(cipher, "FEDCBA9876543210", kAesIv);
  EXPECT_NE(wrong, "{\"Coin\":120,\"Name\":\"金币\"}");
  // Decoding replaces invalid sequences and leaves valid ones alone, so text that it does not
  // change was valid already.
  EXPECT_EQ(wrong, DecodeUtf8(AsBytes(wrong)));  // already valid UTF-8
}

TEST(DesTextForm, LengthsFollowPkcs7Padding) {
  struct Case {
    std::size_t plainBytes;
    std::size_t cipherBytes;
  } cases[] = {{0, 8}, {1, 8}, {7, 8}, {8, 16}, {9, 16}, {16, 24}};
  // PKCS7 adds between 1 and 8 bytes, so a full block gains another one: the length is (n / 8 + 1)
  // * 8, which gives 8 for 7 bytes and 16 for 8 bytes.
  for (const Case& c : cases) {
    const Bytes plain(c.plainBytes, 0x5A);
    EXPECT_EQ(DESUtil::Encrypt(ByteView(plain), kDesKey, kDesIv).size(), c.cipherBytes) << c.plainBytes;
  }
  // A single block of 8 bytes takes 12 Base64 characters.
  EXPECT_EQ(DESUtil::Encrypt(std::string(), kDesKey, kDesIv).size(), 12u);
  // Trailing zero bytes survive DES, unlike AES.
  const Bytes zeros(9, 0);
  // The last padding byte states how many bytes to remove. Nine zeros are padded with seven bytes
  // of value 7, and only those seven are taken off.
  EXPECT_EQ(DESUtil::Decrypt(ByteView(DESUtil::Encrypt(ByteView(zeros), kDesKey, kDesIv)), kDesKey, kDesIv),
            zeros);
}

TEST(CipherErrors, EachFailureRaisesItsKind) {
  const std::string aesCipher = AESUtil::Encrypt(std::string("hello"), kAesKey, kAesIv);
  const std::string desCipher = DESUtil::Encrypt(std::string("hello"), kDesKey, kDesIv);

  // Keys and IVs of the wrong length, non-ASCII or weak DES keys.
  EXPECT_THROW(AESUtil::Encrypt(std::string("x"), "0123456789ABCDE", kAesIv), KeyError);
  EXPECT_THROW(AESUtil::Encrypt(std::string("x"), "0123456789ABCDEF0", kAesIv), KeyError);
  EXPECT_THROW(AESUtil::Encrypt(std::string(""), kAesKey, "short"), KeyError);
  EXPECT_THROW(AESUtil::Decrypt(aesCipher, kAesKey, "fedcba98765432101"), KeyError);
  EXPECT_THROW(DESUtil::Encrypt(std::string("x"), "1234567", kDesIv), KeyError);
  EXPECT_THROW(DESUtil::Encrypt(std::string("x"), kDesKey, "abcdefghi"), KeyError);
  // This key has the required 8 bytes, so the refusal is due to the byte outside ASCII and not to
  // the length.
  EXPECT_THROW(DESUtil::Encrypt(std::string("x"), "1234567\xC3", kDesIv), KeyError);
  // Eight bytes of 0x01 form one of the DES weak keys; the length is right here as well.
  EXPECT_THROW(DESUtil::Encrypt(std::string("x"), std::string(8, '\x01'), kDesIv), KeyError);
  EXPECT_THROW(DESUtil::Decrypt(desCipher, "1234567", kDesIv), KeyError);

  // Text that is not Base64.
  for (const char* bad : {"abc", "ab=", "abcd=", "ab==cd==", "****", "QUJD\x80", "QU JD", "QUJD\n"}) {
    SCOPED_TRACE(bad);
    const std::string text = bad;
    // Without the white space both texts are "QUJD", which decodes to the three bytes "ABC". That
    // is valid Base64 but no whole AES block, hence the other error kind.
    const bool whiteSpaceOnly = text == "QU JD" || text == "QUJD\n";
    if (whiteSpaceOnly) {
      // White space is skipped, as Base64 readers commonly do: these decode, then fail as
      // ciphertext that is not a whole block.
      EXPECT_THROW(AESUtil::Decrypt(text, kAesKey, kAesIv), CryptoError);
      continue;
    }
    EXPECT_THROW(AESUtil::Decrypt(text, kAesKey, kAesIv), FormatError);
    EXPECT_THROW(DESUtil::Decrypt(text, kDesKey, kDesIv), FormatError);
  }

  // Ciphertext that is not a whole number of blocks, or empty DES ciphertext.
  EXPECT_THROW(AESUtil::Decrypt(Base64Encode(Bytes(15, 7)), kAesKey, kAesIv), CryptoError);
  EXPECT_THROW(AESUtil::Decrypt(Base64Encode(Bytes(17, 7)), kAesKey, kAesIv), CryptoError);
  EXPECT_THROW(DESUtil::Decrypt(ByteView(Bytes(7, 1)), kDesKey, kDesIv), CryptoError);
  EXPECT_THROW(DESUtil::Decrypt(ByteView(Bytes()), kDesKey, kDesIv), CryptoError);
  EXPECT_THROW(DESUtil::Decrypt(std::string(), kDesKey, kDesIv), CryptoError);

  // A wrong DES key shows as bad padding.
  EXPECT_THROW(DESUtil::Decrypt(desCipher, "87654321", kDesIv), CryptoError);
  // EXPECT_THROW accepts whatever a CryptoError handler would catch, so the call is repeated with
  // a KeyError handler placed first. The wrong key is a fixed one: about one wrong key in 256
  // would happen to decrypt to a last byte of 1 and pass as valid padding.
  try {
    DESUtil::Decrypt(desCipher, "87654321", kDesIv);
  } catch (const KeyError&) {
    ADD_FAILURE() << "bad data must not read as a key error";
  } catch (const CryptoError&) {
  }
}

TEST(Utf8, InvalidSequencesBecomeReplacementCharacters) {
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"plain ascii", "plain ascii"},
      {"金币 ✓ \xF0\x9F\x98\x80", "金币 ✓ \xF0\x9F\x98\x80"},
      {"a\xC3", "a" + r},                   // truncated two-byte sequence
      {"\xE2\x82z", r + "z"},               // truncated three-byte sequence, one replacement
      {"\xF0\x9F\x98", r},                  // truncated four-byte sequence
      {"\xC0\xAF", r + r},                  // overlong form
      {"\xED\xA0\x80", r + r + r},          // encoded surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
      {"\x80x\xFF", r + "x" + r},           // stray continuation and invalid lead
  };
  // A truncated but so far valid sequence gives one replacement, while bytes that cannot belong to
  // any sequence give one each. E2 82 is a good start and yields one. After ED only 80 to 9F may
  // follow, so ED A0 80 yields three.
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeUtf8(AsBytes(c.in)), c.out);
  }
}

TEST(CipherFiles, FileFormsHoldTheTextForms) {
  TempFolder dir;
  const std::string text = "{\"Coin\":120,\"Name\":\"金币\"}";

  AESFileUtil::WriteAllText(dir.path / "a.txt", text, kAesKey, kAesIv);
  EXPECT_EQ(ReadAll(dir.path / "a.txt"), AESUtil::Encrypt(text, kAesKey, kAesIv));
  EXPECT_EQ(AESFileUtil::ReadAllText(dir.path / "a.txt", kAesKey, kAesIv), text);
  const Bytes data = {1, 2, 3, 0, 4};
  AESFileUtil::WriteAllBytes(dir.path / "a.bin", ByteView(data), kAesKey, kAesIv);
  // The file of the AES byte form holds Base64 characters, not raw cipher bytes.
  EXPECT_EQ(ReadAll(dir.path / "a.bin"), AsText(AESUtil::Encrypt(ByteView(data), kAesKey, kAesIv)));
  EXPECT_EQ(AESFileUtil::ReadAllBytes(dir.path / "a.bin", kAesKey, kAesIv), data);

  DESFileUtil::WriteAllBytes(dir.path / "d.bin", ByteView(data), kDesKey, kDesIv);
  // The DES byte form writes the raw blocks, so this file is not readable as text.
  EXPECT_EQ(ReadAll(dir.path / "d.bin"), AsText(DESUtil::Encrypt(ByteView(data), kDesKey, kDesIv)));
  EXPECT_EQ(DESFileUtil::ReadAllBytes(dir.path / "d.bin", kDesKey, kDesIv), data);

  // The DES file form is the DES text form, with the default key too.
  DESFileUtil::DefaultWrite(dir.path / "d.txt", text);
  EXPECT_EQ(ReadAll(dir.path / "d.txt"), DESUtil::DefaultEncrypt(text));
  // Written with the default key, the file must read back with the default key; the test key is
  // refused further down.
  EXPECT_EQ(DESFileUtil::DefaultRead(dir.path / "d.txt"), text);
  EXPECT_EQ(DESUtil::DefaultDecrypt(ReadAll(dir.path / "d.txt")), text);
  EXPECT_THROW(DESFileUtil::ReadAllText(dir.path / "d.txt", kDesKey, kDesIv), CryptoError);

  // Whole-file conversion both ways; a byte-order mark of the plain file is not part of it.
  WriteAll(dir.path / "plain.json", "\xEF\xBB\xBF" + text);
  DESFileUtil::DefaultEncrypt(dir.path / "plain.json", dir.path / "enc.txt");
  // Comparing with the encryption of the bare text shows that the three mark bytes were dropped
  // before encryption; otherwise they would come back in dec.json.
  EXPECT_EQ(ReadAll(dir.path / "enc.txt"), DESUtil::DefaultEncrypt(text));
  DESFileUtil::DefaultDecrypt(dir.path / "enc.txt", dir.path / "dec.json");
  EXPECT_EQ(ReadAll(dir.path / "dec.json"), text);

  // Writing replaces an earlier, longer file completely.
  AESFileUtil::WriteAllText(dir.path / "a.txt", "x", kAesKey, kAesIv);
  // "x" is padded to one block, which is 24 Base64 characters. A tail left over from the longer
  // first text would make the file bigger.
  EXPECT_EQ(ReadAll(dir.path / "a.txt").size(), 24u);
}

TEST(CipherFiles, MissingFilesRaiseFileErrors) {
  TempFolder dir;
  EXPECT_THROW(AESFileUtil::ReadAllText(dir.path / "none", kAesKey, kAesIv), std::filesystem::filesystem_error);
  EXPECT_THROW(DESFileUtil::ReadAllBytes(dir.path / "none", kDesKey, kDesIv), std::filesystem::filesystem_error);
  // The parent folders do not exist and are not created by the write, so this raises as well.
  EXPECT_THROW(DESFileUtil::DefaultWrite(dir.path / "no" / "such" / "dir", "x"), std::filesystem::filesystem_error);
  EXPECT_THROW(MD5Util::GetMD5ForFile(dir.path / "none"), std::filesystem::filesystem_error);
}

TEST(Md5, FileDigestAndCaseInsensitiveComparison) {
  TempFolder dir;
  // Larger than one read chunk, so the file is hashed in pieces.
  std::string content;
  // The digits add up to 88890 and the commas to 20000, so the file has 108890 bytes.
  for (int i = 0; i < 20000; ++i) content += std::to_string(i) + ",";
  WriteAll(dir.path / "big", content);
  // Both calls must agree although one takes the content whole, so the digest may not depend on
  // where the pieces are cut.
  EXPECT_EQ(MD5Util::GetMD5ForFile(dir.path / "big"), MD5Util::GetMD5(content));
  WriteAll(dir.path / "empty", "");
  EXPECT_EQ(MD5Util::GetMD5ForFile(dir.path / "empty"), "d41d8cd98f00b204e9800998ecf8427e");

  const std::string digest = MD5Util::GetMD5(std::string("金币"));
  ASSERT_EQ(digest.size(), 32u);
  // Digests are lowercase hex. Stored preference names are such digests, so their letter case must
  // not change.
  EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos);
  std::string upper = digest;
  // The cast is needed because std::toupper is undefined for negative char values.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(MD5Util::EqualIgnoreCase(digest, upper));
  // Dropping one character leaves 31 against 32, so a difference in length counts as unequal.
  EXPECT_FALSE(MD5Util::EqualIgnoreCase(digest, upper.substr(1)));
  EXPECT_FALSE(MD5Util::EqualIgnoreCase("abc", "abd"));
  EXPECT_TRUE(MD5Util::EqualIgnoreCase("", ""));
  // Names that differ only in letter case are different digests.
  EXPECT_NE(MD5Util::GetMD5(std::string("Lang")), MD5Util::GetMD5(std::string("lang")));
}
