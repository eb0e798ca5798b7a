#pragma once
// Byte buffers of the cipher and digest routines, and the small codecs they share: Base64 (the
// standard alphabet with "=" padding and no line breaks), UTF-8 decoding with replacement of
// invalid sequences, and whole-file reads and writes.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace VelPlugin::Security {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// The bytes of a text, as they stand (texts are UTF-8 throughout the program).
ByteView AsBytes(std::string_view text);
Bytes ToBytes(std::string_view text);

std::string Base64Encode(ByteView data);
// Raises FormatError for text that is not valid Base64. White space between characters is
// skipped; padding must be complete.
Bytes Base64Decode(std::string_view text);

// The bytes read as UTF-8 text: every invalid or truncated sequence becomes U+FFFD, so the
// result is always valid UTF-8.
std::string DecodeUtf8(ByteView data);

// Whole-file access; failures raise std::filesystem::filesystem_error with the path and cause.
// Reads the file from start to end in pieces, handing each to `chunk`; the file is closed on
// return, also when `chunk` raises.
void ReadFileChunks(const std::filesystem::path& path, const std::function<void(ByteView)>& chunk);
Bytes ReadFileBytes(const std::filesystem::path& path);
std::string ReadFileText(const std::filesystem::path& path);
// Creates or replaces the file with exactly these bytes.
void WriteFileBytes(const std::filesystem::path& path, ByteView data);

}  // namespace VelPlugin::Security
