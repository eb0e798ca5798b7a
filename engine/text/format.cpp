/*
 * Expands a composite text in one left-to-right pass. Literal characters and doubled braces go
 * straight to the output, while a brace item is parsed into an index, a width and an item format.
 * The chosen argument then renders itself through FormatArg::ToString and is padded into the
 * output. The overload without a culture forwards to the one with a culture, so there is a single
 * parser.
 */
#include "engine/text/format.hpp"

namespace engine::text {

namespace {

constexpr const char* kBadFormat = "Input string was not in a correct format.";
constexpr const char* kBadIndex =
    "Index (zero based) must be greater than or equal to zero and less than the size of the "
    "argument list.";
constexpr int kIndexLimit = 1000000;
constexpr int kWidthLimit = 1000000;

}  // namespace

std::string FormatArg::ToString(const Culture& culture, std::string_view format) const {
  return std::visit(
      [&](const auto& value) -> std::string {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return value;
        } else if constexpr (std::is_same_v<T, bool>) {
          return value ? "True" : "False";
        } else {
          // An item format affects numbers alone; the text and bool branches above ignore it.
          return format.empty() ? culture.ToString(value) : culture.ToString(value, format);
        }
      },
      value_);
}

std::string Format(std::string_view format, std::span<const FormatArg> args) {
  return Format(Culture::Current(), format, args);
}

std::string Format(const Culture& culture, std::string_view format,
                   std::span<const FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 16 * args.size());
  const std::size_t n = format.size();
  std::size_t i = 0;
  while (i < n) {
    char c = format[i];
    // An item consumes its own closing brace, so a single '}' met here has no opening partner.
    if (c == '}') {
      if (i + 1 < n && format[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      throw FormatError(kBadFormat);
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    // Tested before item parsing, so "{{0}}" yields the text "{0}" and reads no argument.
    if (i + 1 < n && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    // A format item: {index[,alignment][:format]}
    ++i;
    if (i >= n || format[i] < '0' || format[i] > '9') throw FormatError(kBadFormat);
    int index = 0;
    while (i < n && format[i] >= '0' && format[i] <= '9') {
      index = index * 10 + (format[i] - '0');
      // Checked after each digit, so index is below 1000000 before the next multiplication and int
      // cannot overflow.
      if (index >= kIndexLimit) throw FormatError(kBadFormat);
      ++i;
    }
    while (i < n && format[i] == ' ') ++i;
    int width = 0;
    bool leftAlign = false;
    if (i < n && format[i] == ',') {
      ++i;
      while (i < n && format[i] == ' ') ++i;
      if (i < n && format[i] == '-') {
        leftAlign = true;
        ++i;
      }
      if (i >= n || format[i] < '0' || format[i] > '9') throw FormatError(kBadFormat);
      while (i < n && format[i] >= '0' && format[i] <= '9') {
        width = width * 10 + (format[i] - '0');
        if (width >= kWidthLimit) throw FormatError(kBadFormat);
        ++i;
      }
    }
    while (i < n && format[i] == ' ') ++i;
    std::string itemFormat;
    if (i < n && format[i] == ':') {
      ++i;
      // Doubled braces are unescaped here too: "{0:a}}b}" gives the item format "a}b".
      while (true) {
        if (i >= n) throw FormatError(kBadFormat);
        char f = format[i];
        if (f == '}') {
          if (i + 1 < n && format[i + 1] == '}') {
            itemFormat += '}';
            i += 2;
            continue;
          }
          break;
        }
        if (f == '{') {
          if (i + 1 < n && format[i + 1] == '{') {
            itemFormat += '{';
            i += 2;
            continue;
          }
          throw FormatError(kBadFormat);
        }
        itemFormat += f;
        ++i;
      }
    }
    if (i >= n || format[i] != '}') throw FormatError(kBadFormat);
    ++i;
    // Comes after the closing brace check, so a malformed item reports kBadFormat even when its
    // index is also too large.
    if (static_cast<std::size_t>(index) >= args.size()) throw FormatError(kBadIndex);
    std::string text = args[static_cast<std::size_t>(index)].ToString(culture, itemFormat);
    std::size_t length = 0;  // in characters, not bytes
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte letter
    // adds one.
    for (unsigned char b : text) length += (b & 0xC0) != 0x80;
    // The comparison keeps the unsigned subtraction from wrapping. Width 5 with "abc" pads by 2; a
    // longer text is kept whole.
    std::size_t padding = static_cast<std::size_t>(width) > length
                              ? static_cast<std::size_t>(width) - length : 0;
    if (!leftAlign) out.append(padding, ' ');
    out += text;
    if (leftAlign) out.append(padding, ' ');
  }
  return out;
}

}  // namespace engine::text
