#pragma once
// MD5 hex form: the 16 digest bytes, in digest order, as 32 lower-case hexadecimal digits.

#include <filesystem>
#include <string>
#include <string_view>

#include "framework/security/bytes.hpp"

namespace VelPlugin::Security {

class MD5Util {
 public:
  // MD5 of the text's UTF-8 bytes.
  static std::string GetMD5(std::string_view text);
  static std::string GetMD5(ByteView bytes);
  // MD5 of the file's whole content, read in pieces; raises filesystem_error when the file
  // cannot be opened or read.
  static std::string GetMD5ForFile(const std::filesystem::path& filePath);
  // Ordinal comparison ignoring the case of the ASCII letters, for comparing digests.
  static bool EqualIgnoreCase(std::string_view thiz, std::string_view other);
};

}  // namespace VelPlugin::Security
