/*
 * Runs ICU regular expressions over UTF-8 text and reports results as UTF-8 strings with byte
 * offsets. The constructor compiles the pattern once; a search converts its input to UTF-16 and
 * creates its own matcher, so searches leave the Regex unchanged. Match and Matches pass a found
 * position to CurrentMatch, which copies out the groups and translates their offsets through
 * OffsetMap. Replace works from the list Matches returns and splices the original bytes using
 * those offsets.
 */
#include "engine/text/regex.hpp"

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace engine::text {

namespace {

std::string ToUtf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

icu::UnicodeString FromUtf8(std::string_view text) {
  return icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

// Maps UTF-16 offsets of a converted input back to byte offsets of the UTF-8 original.
class OffsetMap {
 public:
  explicit OffsetMap(const icu::UnicodeString& text) {
    // One entry per UTF-16 unit plus one for the end of the text, because a match may end there.
    offsets_.reserve(static_cast<std::size_t>(text.length()) + 1);
    std::size_t bytes = 0;
    for (int32_t i = 0; i < text.length(); ++i) {
      offsets_.push_back(bytes);
      UChar unit = text.charAt(i);
      if (U16_IS_LEAD(unit) && i + 1 < text.length() && U16_IS_TRAIL(text.charAt(i + 1))) {
        // Both halves of a surrogate pair get the offset of the whole character. For "a", "é", an
        // emoji and "b" the table is 0, 1, 3, 3, 7, 8.
        offsets_.push_back(bytes);  // the trailing half starts nowhere of its own
        bytes += 4;
        ++i;
      } else if (unit < 0x80) {
        bytes += 1;
      } else if (unit < 0x800) {
        bytes += 2;
      } else {
        bytes += 3;
      }
    }
    offsets_.push_back(bytes);
  }
  std::size_t operator()(int32_t index) const {
    return offsets_[static_cast<std::size_t>(index)];
  }

 private:
  std::vector<std::size_t> offsets_;
};

}  // namespace

// Keeps the ICU types out of the header. The compiled pattern is owned here and shared by the
// matchers created from it.
struct Regex::Impl {
  std::unique_ptr<icu::RegexPattern> pattern;
};

Regex::Regex(std::string_view pattern, RegexOptions options)
    : pattern_(pattern), impl_(std::make_unique<Impl>()) {
  uint32_t flags = 0;
  unsigned bits = static_cast<unsigned>(options);
  if (bits & static_cast<unsigned>(RegexOptions::IgnoreCase)) flags |= UREGEX_CASE_INSENSITIVE;
  if (bits & static_cast<unsigned>(RegexOptions::Multiline)) flags |= UREGEX_MULTILINE;
  if (bits & static_cast<unsigned>(RegexOptions::Singleline)) flags |= UREGEX_DOTALL;
  UParseError parseError{};
  UErrorCode status = U_ZERO_ERROR;
  impl_->pattern.reset(icu::RegexPattern::compile(FromUtf8(pattern), flags, parseError, status));
  // pattern_ is initialised before the compilation, so the message can quote it. Throwing here
  // means no Regex exists without a compiled pattern.
  if (U_FAILURE(status) || !impl_->pattern) {
    throw RegexError("Invalid pattern '" + pattern_ + "' at offset " +
                     std::to_string(parseError.offset) + ": " + u_errorName(status));
  }
}

// The destructor and moves are defined here because unique_ptr needs the complete Impl to delete
// it. A moved-from Regex has no Impl and must be assigned again before it can search.
Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

bool Regex::IsMatch(std::string_view input) const {
  // The ICU matcher refers to this string instead of copying it, so the string is a named local
  // declared before the matcher and outlives it.
  icu::UnicodeString text = FromUtf8(input);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(impl_->pattern->matcher(text, status));
  if (U_FAILURE(status)) throw RegexError(std::string("Regex failed: ") + u_errorName(status));
  bool found = matcher->find(status);
  if (U_FAILURE(status)) throw RegexError(std::string("Regex failed: ") + u_errorName(status));
  return found;
}

namespace {

// The matcher must stand on a successful find, since the group positions are read from its current
// match.
RegexMatch CurrentMatch(icu::RegexMatcher& matcher, const OffsetMap& offsets) {
  RegexMatch match;
  UErrorCode status = U_ZERO_ERROR;
  int32_t groups = matcher.groupCount();
  for (int32_t g = 0; g <= groups; ++g) {
    RegexGroup group;
    int32_t start = matcher.start(g, status);
    // ICU gives -1 as the start of a group that took no part in the match, such as (b) when
    // "(a)|(b)" matches "a".
    if (U_SUCCESS(status) && start >= 0) {
      int32_t end = matcher.end(g, status);
      group.Success = true;
      group.Value = ToUtf8(matcher.group(g, status));
      group.Index = offsets(start);
      group.Length = offsets(end) - group.Index;
    }
    // ICU calls do nothing once status holds an error, so it is cleared before the next group.
    status = U_ZERO_ERROR;
    // Groups without a match are stored too, which keeps the vector index equal to the group
    // number.
    match.Groups.push_back(std::move(group));
  }
  // Copies the whole match into the base part, so Value, Index and Length can be read directly
  // from the result. Group 0 exists even for a pattern without groups.
  static_cast<RegexGroup&>(match) = match.Groups[0];
  return match;
}

}  // namespace

RegexMatch Regex::Match(std::string_view input) const {
  icu::UnicodeString text = FromUtf8(input);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(impl_->pattern->matcher(text, status));
  if (U_FAILURE(status)) throw RegexError(std::string("Regex failed: ") + u_errorName(status));
  // An error during the search yields the same unsuccessful result as finding nothing, while
  // IsMatch throws for it.
  if (!matcher->find(status) || U_FAILURE(status)) return RegexMatch{};
  return CurrentMatch(*matcher, OffsetMap(text));
}

std::vector<RegexMatch> Regex::Matches(std::string_view input) const {
  icu::UnicodeString text = FromUtf8(input);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(impl_->pattern->matcher(text, status));
  if (U_FAILURE(status)) throw RegexError(std::string("Regex failed: ") + u_errorName(status));
  // Built once for the input and reused for each match, as building it walks the whole text.
  OffsetMap offsets(text);
  std::vector<RegexMatch> result;
  while (matcher->find(status) && U_SUCCESS(status)) result.push_back(CurrentMatch(*matcher, offsets));
  return result;
}

int Regex::GroupNumber(std::string_view name) const {
  UErrorCode status = U_ZERO_ERROR;
  int32_t number = impl_->pattern->groupNumberFromName(FromUtf8(name), status);
  return U_SUCCESS(status) ? number : -1;
}

std::string Regex::Replace(std::string_view input, std::string_view replacement) const {
  std::vector<RegexMatch> matches = Matches(input);
  std::string out;
  // Byte offset just past the previous match. Input between it and the next match is copied
  // unchanged, and an empty match removes nothing.
  std::size_t last = 0;
  for (const RegexMatch& m : matches) {
    out.append(input.substr(last, m.Index - last));
    const std::size_t n = replacement.size();
    for (std::size_t i = 0; i < n; ++i) {
      char c = replacement[i];
      // A '$' at the very end has nothing to introduce and stays literal.
      if (c != '$' || i + 1 >= n) {
        out += c;
        continue;
      }
      char next = replacement[i + 1];
      auto appendGroup = [&](int number) {
        // A number out of range adds nothing, and a group that did not take part adds its empty
        // Value.
        if (number >= 0 && static_cast<std::size_t>(number) < m.Groups.size()) {
          out += m.Groups[static_cast<std::size_t>(number)].Value;
        }
      };
      if (next == '$') {
        out += '$';
        ++i;
      } else if (next == '&') {
        out += m.Value;
        ++i;
      } else if (next == '`') {
        out.append(input.substr(0, m.Index));
        ++i;
      } else if (next == '\'') {
        out.append(input.substr(m.Index + m.Length));
        ++i;
      } else if (next == '_') {
        out.append(input);
        ++i;
      } else if (next == '+') {
        // Picks the highest-numbered group, or the whole match when the pattern has no groups.
        appendGroup(static_cast<int>(m.Groups.size()) - 1);
        ++i;
      } else if (next >= '0' && next <= '9') {
        // The longest run of digits that names a group.
        std::size_t j = i + 1;
        int number = -1, value = 0;
        std::size_t used = j;
        // With groups 0 to 2, "$12" accepts 1, finds 12 too large, and so expands to group 1
        // followed by a literal "2". The bound on value prevents overflow in a long run of digits.
        while (j < n && replacement[j] >= '0' && replacement[j] <= '9' && value < 100000) {
          value = value * 10 + (replacement[j] - '0');
          ++j;
          if (static_cast<std::size_t>(value) < m.Groups.size()) {
            number = value;
            used = j;
          }
        }
        if (number < 0) {
          // Just the '$' is written; the digits after it are copied as literals by later passes of
          // the loop.
          out += c;
        } else {
          appendGroup(number);
          // The loop's own increment then lands on the first unused character.
          i = used - 1;
        }
      } else if (next == '{') {
        std::size_t close = replacement.find('}', i + 2);
        // A missing closing brace leaves the name empty, which makes the '$' literal.
        std::string_view name = close == std::string_view::npos
                                    ? std::string_view() : replacement.substr(i + 2, close - i - 2);
        int number = -1;
        // At most five digits reach std::stoi, so it cannot overflow. Other names are looked up in
        // the pattern.
        if (!name.empty() && name.find_first_not_of("0123456789") == std::string_view::npos &&
            name.size() < 6) {
          number = std::stoi(std::string(name));
          if (static_cast<std::size_t>(number) >= m.Groups.size()) number = -1;
        } else if (!name.empty()) {
          number = GroupNumber(name);
        }
        if (number < 0) {
          out += c;
        } else {
          appendGroup(number);
          i = close;
        }
      } else {
        out += c;
      }
    }
    last = m.Index + m.Length;
  }
  // Copies the tail after the last match, or the whole input when nothing matched.
  out.append(input.substr(last));
  return out;
}

// The static forms compile the pattern on each call, so a Regex object suits repeated use better.
// They also throw RegexError for a malformed pattern.
bool Regex::IsMatch(std::string_view input, std::string_view pattern, RegexOptions options) {
  return Regex(pattern, options).IsMatch(input);
}

std::string Regex::Replace(std::string_view input, std::string_view pattern,
                           std::string_view replacement, RegexOptions options) {
  return Regex(pattern, options).Replace(input, replacement);
}

}  // namespace engine::text
