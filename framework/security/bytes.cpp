#include "framework/security/bytes.hpp"

#include <nettle/base64.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

#include "framework/security/security_error.hpp"

namespace VelPlugin::Security {

ByteView AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

Bytes ToBytes(std::string_view text) {
  const ByteView view = AsBytes(text);
  return Bytes(view.begin(), view.end());
}

std::string Base64Encode(ByteView data) {
  std::string out(BASE64_ENCODE_RAW_LENGTH(data.size()), '\0');
  if (!data.empty()) {
    base64_encode_raw(out.data(), data.size(), data.data());
  }
  return out;
}

Bytes Base64Decode(std::string_view text) {
  base64_decode_ctx ctx;
  base64_decode_init(&ctx);
  Bytes out(BASE64_DECODE_LENGTH(text.size()));
  std::size_t length = out.size();
  if (!base64_decode_update(&ctx, &length, out.data(), text.size(), text.data()) ||
      !base64_decode_final(&ctx)) {
    throw FormatError("The input is not a valid Base64 text.");
  }
  out.resize(length);
  return out;
}

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool IsContinuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::string DecodeUtf8(ByteView data) {
  std::string out;
  out.reserve(data.size());
  std::size_t i = 0;
  while (i < data.size()) {
    const std::uint8_t lead = data[i];
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    // The sequence length and the allowed range of the second byte, which rules out overlong
    // forms, surrogates and code points above U+10FFFF.
    std::size_t length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    }
    if (length == 0) {
      out.append(kReplacement);
      ++i;
      continue;
    }
    // Take the longest valid prefix; a broken sequence is replaced once and decoding resumes
    // at the first byte that did not fit.
    std::size_t taken = 1;
    while (taken < length && i + taken < data.size()) {
      const std::uint8_t byte = data[i + taken];
      const bool fits = taken == 1 ? (byte >= low && byte <= high) : IsContinuation(byte);
      if (!fits) break;
      ++taken;
    }
    if (taken == length) {
      out.append(reinterpret_cast<const char*>(data.data() + i), length);
    } else {
      out.append(kReplacement);
    }
    i += taken;
  }
  return out;
}

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

[[noreturn]] void ThrowFileError(const char* what, const std::filesystem::path& path, int error) {
  throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

}  // namespace

void ReadFileChunks(const std::filesystem::path& path, const std::function<void(ByteView)>& chunk) {
  errno = 0;
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    ThrowFileError("cannot open file", path, errno != 0 ? errno : EIO);
  }
  std::vector<std::uint8_t> buffer(65536);
  while (true) {
    const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), file.get());
    if (n > 0) chunk(ByteView(buffer.data(), n));
    if (n < buffer.size()) {
      if (std::ferror(file.get())) {
        ThrowFileError("cannot read file", path, errno != 0 ? errno : EIO);
      }
      return;
    }
  }
}

Bytes ReadFileBytes(const std::filesystem::path& path) {
  Bytes out;
  ReadFileChunks(path, [&out](ByteView piece) { out.insert(out.end(), piece.begin(), piece.end()); });
  return out;
}

std::string ReadFileText(const std::filesystem::path& path) {
  const Bytes bytes = ReadFileBytes(path);
  ByteView view(bytes);
  // A UTF-8 byte-order mark is not part of the text.
  if (view.size() >= 3 && view[0] == 0xEF && view[1] == 0xBB && view[2] == 0xBF) {
    view = view.subspan(3);
  }
  return DecodeUtf8(view);
}

void WriteFileBytes(const std::filesystem::path& path, ByteView data) {
  errno = 0;
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    ThrowFileError("cannot create file", path, errno != 0 ? errno : EIO);
  }
  if (!data.empty() && std::fwrite(data.data(), 1, data.size(), file.get()) != data.size()) {
    ThrowFileError("cannot write file", path, errno != 0 ? errno : EIO);
  }
  if (std::fclose(file.release()) != 0) {
    ThrowFileError("cannot write file", path, errno != 0 ? errno : EIO);
  }
}

}  // namespace VelPlugin::Security
