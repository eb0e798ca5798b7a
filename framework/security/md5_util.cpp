#include "framework/security/md5_util.hpp"

#include <nettle/base16.h>
#include <nettle/md5.h>

namespace VelPlugin::Security {

namespace {

std::string HexDigest(md5_ctx& ctx) {
  std::uint8_t digest[MD5_DIGEST_SIZE];
  md5_digest(&ctx, MD5_DIGEST_SIZE, digest);
  std::string hex(BASE16_ENCODE_LENGTH(MD5_DIGEST_SIZE), '\0');
  base16_encode_update(hex.data(), MD5_DIGEST_SIZE, digest);
  return hex;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string MD5Util::GetMD5(std::string_view text) { return GetMD5(AsBytes(text)); }

std::string MD5Util::GetMD5(ByteView bytes) {
  md5_ctx ctx;
  md5_init(&ctx);
  md5_update(&ctx, bytes.size(), bytes.data());
  return HexDigest(ctx);
}

std::string MD5Util::GetMD5ForFile(const std::filesystem::path& filePath) {
  md5_ctx ctx;
  md5_init(&ctx);
  ReadFileChunks(filePath, [&ctx](ByteView piece) { md5_update(&ctx, piece.size(), piece.data()); });
  return HexDigest(ctx);
}

bool MD5Util::EqualIgnoreCase(std::string_view thiz, std::string_view other) {
  if (thiz.size() != other.size()) return false;
  for (std::size_t i = 0; i < thiz.size(); ++i) {
    if (LowerAscii(thiz[i]) != LowerAscii(other[i])) return false;
  }
  return true;
}

}  // namespace VelPlugin::Security
