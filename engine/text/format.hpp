#pragma once
// Composite formatting of "{0}"-style texts with .NET String.Format meaning:
//   {index[,alignment][:format]}  the argument `index`, padded with spaces to |alignment|
//                                 characters (right-aligned when positive, left when negative),
//                                 numbers formatted with `format` in the culture (culture.hpp);
//   "{{" and "}}"                 a literal brace.
// A malformed text (an unclosed or unmatched brace, a bad index or alignment) or an index beyond
// the arguments raises FormatError with .NET's message.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "engine/text/culture.hpp"

namespace engine::text {

class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One argument of a composite format: a text, a bool ("True"/"False") or a number.
class FormatArg {
 public:
  FormatArg(const char* text) : value_(std::string(text ? text : "")) {}
  FormatArg(std::string text) : value_(std::move(text)) {}
  FormatArg(std::string_view text) : value_(std::string(text)) {}
  FormatArg(bool value) : value_(value) {}
  FormatArg(int value) : value_(static_cast<std::int32_t>(value)) {}
  FormatArg(long value) : value_(static_cast<std::int64_t>(value)) {}
  FormatArg(long long value) : value_(static_cast<std::int64_t>(value)) {}
  FormatArg(float value) : value_(value) {}
  FormatArg(double value) : value_(value) {}

  // The argument's text in `format` (empty: its default text) under `culture`.
  std::string ToString(const Culture& culture, std::string_view format) const;

 private:
  std::variant<std::string, bool, std::int32_t, std::int64_t, float, double> value_;
};

std::string Format(const Culture& culture, std::string_view format,
                   std::span<const FormatArg> args);
// In the current culture.
std::string Format(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::string FormatWith(const Culture& culture, std::string_view format, const Args&... args) {
  const FormatArg list[] = {FormatArg(args)..., FormatArg("")};
  return Format(culture, format, std::span<const FormatArg>(list, sizeof...(Args)));
}

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
  return FormatWith(Culture::Current(), format, args...);
}

}  // namespace engine::text
