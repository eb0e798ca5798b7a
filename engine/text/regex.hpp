#pragma once
// Regular expressions with .NET meaning over Unicode text, backed by ICU. Texts are UTF-8;
// patterns use the common .NET syntax (classes, \d \w \s, \uXXXX, quantifiers, groups,
// named groups (?<name>...), anchors). Positions in matches are byte offsets into the UTF-8 input.
// Replacement texts use .NET's substitutions: $n, ${n}, ${name}, $$, $&, $`, $', $+, $_.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

class RegexError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

enum class RegexOptions : unsigned {
  None = 0,
  IgnoreCase = 1,
  Multiline = 2,   // ^ and $ match at line breaks
  Singleline = 4,  // . matches line breaks
};

constexpr RegexOptions operator|(RegexOptions a, RegexOptions b) {
  return static_cast<RegexOptions>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

struct RegexGroup {
  bool Success = false;
  std::string Value;
  std::size_t Index = 0;   // byte offset in the input
  std::size_t Length = 0;  // bytes
};

struct RegexMatch : RegexGroup {
  // Groups[0] is the whole match; then the numbered groups in pattern order.
  std::vector<RegexGroup> Groups;
};

class Regex {
 public:
  // Throws RegexError for a malformed pattern.
  explicit Regex(std::string_view pattern, RegexOptions options = RegexOptions::None);
  ~Regex();
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;

  bool IsMatch(std::string_view input) const;
  // The first match (Success false when there is none).
  RegexMatch Match(std::string_view input) const;
  std::vector<RegexMatch> Matches(std::string_view input) const;
  // Every match replaced by the expanded replacement text.
  std::string Replace(std::string_view input, std::string_view replacement) const;
  // The number of a named group, or -1.
  int GroupNumber(std::string_view name) const;
  const std::string& Pattern() const { return pattern_; }

  static bool IsMatch(std::string_view input, std::string_view pattern,
                      RegexOptions options = RegexOptions::None);
  static std::string Replace(std::string_view input, std::string_view pattern,
                             std::string_view replacement,
                             RegexOptions options = RegexOptions::None);

 private:
  struct Impl;
  std::string pattern_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::text
