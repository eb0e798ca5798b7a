/*
 * Turns a sequence of token calls into JSON text appended to one string, either the writer's own
 * or the caller's. A token goes through DoValidation, which checks and counts it, then
 * PutSeparators for comma and line feed, then Put or PutString for the text itself. These steps
 * share the current WriterContext, whose Count and ExpectingValue decide the punctuation, so their
 * order matters. Begin and End push and pop contexts and move context_ with them. The helpers in
 * front do the byte work: EscapeInto quotes strings, and AppendReal formats reals, with
 * SevenDigits as a quick route for floats.
 */
#include "framework/json/json_writer.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/text/number_format.hpp"
#include "framework/json/container_ops.hpp"
#include "framework/json/utf8.hpp"

namespace VelPlugin::Data::Json {

namespace {

constexpr const char kHex[] = "0123456789ABCDEF";

char* PutEscape(char* out, unsigned unit) {
  out[0] = '\\';
  out[1] = 'u';
  out[2] = kHex[(unit >> 12) & 0xF];
  out[3] = kHex[(unit >> 8) & 0xF];
  out[4] = kHex[(unit >> 4) & 0xF];
  out[5] = kHex[unit & 0xF];
  return out + 6;
}

// Multiplying kOnes by a byte repeats it in all eight lanes, and kHighs picks the top bit of each
// lane, where the tests in PlainWord leave their answer.
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

// Whether none of the eight bytes needs an escape (all in 0x20-0x7E, none '"' or '\\').
inline bool PlainWord(std::uint64_t v) {
  std::uint64_t below = (v - kOnes * 0x20) & ~v;  // a byte below 0x20
  std::uint64_t above = (v + kOnes * 0x01) | v;   // a byte above 0x7E
  std::uint64_t quote = v ^ (kOnes * '"');
  std::uint64_t slash = v ^ (kOnes * '\\');
  // The XOR turns a matching byte into zero, and (x - 1) & ~x sets the top bit of a zero byte. A
  // borrow can mark a neighbouring byte too, but only when a real match exists, so the yes or no
  // answer stays right.
  std::uint64_t special = ((quote - kOnes) & ~quote) | ((slash - kOnes) & ~slash);
  return ((below | above | special) & kHighs) == 0;
}

// 1 for the bytes written as they stand.
constexpr auto kPlain = [] {
  // This must accept the same bytes as PlainWord. A byte passed there but refused here would be
  // copied unescaped or not, depending on where it falls in the text.
  std::array<unsigned char, 256> table{};
  for (int b = 0x20; b <= 0x7E; ++b) table[static_cast<std::size_t>(b)] = b != '"' && b != '\\';
  return table;
}();

inline bool PlainByte(unsigned char b) { return kPlain[b] != 0; }

}  // namespace

namespace text {

// The caller must provide room for the worst case, because nothing here checks the space left.
// Runs of plain bytes are copied eight at a time, then singly up to the first byte that needs an
// escape; after that escape the loop tries whole words again.
char* EscapeInto(char* out, std::string_view text) {
  *out++ = '"';
  const char* data = text.data();
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    while (i + 8 <= n) {
      std::uint64_t word;
      // memcpy loads the word without any alignment demand on the text, and the loop condition
      // keeps the load inside it.
      std::memcpy(&word, data + i, 8);
      if (!PlainWord(word)) break;
      std::memcpy(out, &word, 8);
      out += 8;
      i += 8;
    }
    while (i < n && PlainByte(static_cast<unsigned char>(data[i]))) *out++ = data[i++];
    if (i >= n) break;
    unsigned char b = static_cast<unsigned char>(data[i]);
    char simple = 0;
    switch (b) {
      case 8: simple = 'b'; break;
      case 9: simple = 't'; break;
      case 10: simple = 'n'; break;
      case 12: simple = 'f'; break;
      case 13: simple = 'r'; break;
      case '"': simple = '"'; break;
      case '\\': simple = '\\'; break;
      default: break;
    }
    if (simple) {
      out[0] = '\\';
      out[1] = simple;
      out += 2;
      ++i;
      continue;
    }
    if (b < 0x80) {
      out = PutEscape(out, b);  // the other control codes and DEL
      ++i;
      continue;
    }
    // Decode moves i itself, which is why this branch has no ++i.
    int cp = utf8::Decode(text, i);
    if (cp < 0) {
      out = PutEscape(out, 0xFFFD);
    } else if (cp >= 0x10000) {
      // A code point beyond 16 bits becomes a surrogate pair: U+1F600 gives v = 0xF600, so the
      // halves are 0xD800 + 0x3D = D83D and 0xDC00 + 0x200 = DE00.
      unsigned v = static_cast<unsigned>(cp - 0x10000);
      out = PutEscape(out, 0xD800 + (v >> 10));
      out = PutEscape(out, 0xDC00 + (v & 0x3FF));
    } else {
      out = PutEscape(out, static_cast<unsigned>(cp));
    }
  }
  *out++ = '"';
  return out;
}

// Scales the value so that seven digits stand before the point, then rounds to an integer:
// 1234.5678 has exponent 3, scales to 1234567.8 and gives the digits 1234568. It returns false,
// with result untouched, whenever plain double arithmetic can't settle the digits, and the caller
// then takes the general conversion.
bool SevenDigits(double value, engine::text::DecimalDigits& result) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const double magnitude = std::fabs(value);
  // Written as a negated range so that NaN fails it as well; zero also leaves here.
  if (!(magnitude >= 1e-5 && magnitude < 1e15)) return false;
  int exponent = 0;  // of the first digit, found against exact powers of ten
  if (magnitude >= 1.0) {
    while (exponent < 14 && magnitude >= kPowers[exponent + 1]) ++exponent;
  } else {
    exponent = -1;
    while (exponent > -5 && magnitude * kPowers[-exponent] < 1.0) --exponent;
  }
  const int shift = 6 - exponent;
  // One rounding: off by at most 1.2e-9 below 1e7.
  const double scaled = shift >= 0 ? magnitude * kPowers[shift] : magnitude / kPowers[-shift];
  // The product used to find the exponent is itself rounded, so just below a power of ten the
  // exponent can be one too high; such values are given up.
  if (scaled < 1e6 || scaled >= 1e7) return false;
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  // Near a tie the rounding needs the exact value.
  if (std::fabs(fraction - 0.5) < 1e-6) return false;
  auto rounded = static_cast<std::uint32_t>(whole) + (fraction > 0.5 ? 1u : 0u);
  // Rounding up can carry into an eighth digit: 9.9999999 scales to 9999999.9 and rounds to
  // 10000000, which becomes 1000000 with the exponent raised from 0 to 1.
  if (rounded == 10000000u) {
    rounded = 1000000u;
    ++exponent;
  }
  char digits[7];
  for (int i = 6; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + rounded % 10);
    rounded /= 10;
  }
  // Trailing zeros are dropped, so 1.5 keeps two digits. The first digit is never zero here, so
  // count stays at least 1.
  int count = 7;
  while (count > 0 && digits[count - 1] == '0') --count;
  result.negative = value < 0;
  result.count = count;
  result.exponent = exponent;
  std::memcpy(result.digits.data(), digits, static_cast<std::size_t>(count));
  return true;
}

void AppendReal(std::string& out, double value, int digits) {
  if (!std::isfinite(value)) {
    // NaN and the infinities have no JSON form that reads back; null keeps the text readable.
    out += "null";
    return;
  }
  const std::size_t start = out.size();
  engine::text::DecimalDigits decimal;
  if (digits != 7 || !SevenDigits(value, decimal)) decimal = engine::text::ToDecimalDigits(value, digits);
  engine::text::AppendGeneral(out, decimal, digits, ".", "-");
  // Only the part appended by this call is searched, since earlier text in the buffer may hold a
  // '.' or 'E' of its own. The suffix keeps a whole real from reading back as an integer.
  if (std::string_view(out).substr(start).find_first_of(".E") == std::string_view::npos) out += ".0";
}

}  // namespace text

// The bottom context is neither array nor object, which is why a bare scalar at the top level
// fails Condition::Value while a container is accepted.
JsonWriter::JsonWriter() : sink_(&ownBuffer_), hasOwnBuffer_(true) {
  stack_.reserve(16);
  context_ = &stack_.emplace_back();
}

JsonWriter::JsonWriter(std::string& buffer) : sink_(&buffer), hasOwnBuffer_(false) {
  stack_.reserve(16);
  context_ = &stack_.emplace_back();
}

void JsonWriter::SetIndentValue(int value) {
  // The nesting level is worked out with the old step before that is overwritten: indentation 6 at
  // step 2 is level 3, so a step of 4 gives 12. From a step of 0 the level can't be recovered and
  // the result is 0.
  indentation_ = (indentValue_ == 0 ? 0 : indentation_ / indentValue_) * value;
  indentValue_ = value;
}

void JsonWriter::Indent() {
  if (prettyPrint_) indentation_ += indentValue_;
}

void JsonWriter::Unindent() {
  if (prettyPrint_) indentation_ -= indentValue_;
}

void JsonWriter::Reset() {
  hasReachedEnd_ = false;
  stack_.clear();
  // Clearing the stack leaves context_ dangling, so it must be set again at once. A caller's
  // buffer is not emptied.
  context_ = &stack_.emplace_back();
  if (hasOwnBuffer_) ownBuffer_.clear();
}

std::string JsonWriter::ToString() const { return hasOwnBuffer_ ? ownBuffer_ : std::string(); }

std::string JsonWriter::TakeString() {
  if (!hasOwnBuffer_) return {};
  std::string text = std::move(ownBuffer_);
  // A moved-from string has an unspecified value, so it is cleared explicitly. The contexts and
  // hasReachedEnd_ stay as they are; call Reset before writing another document.
  ownBuffer_.clear();
  return text;
}

[[gnu::always_inline]] inline void JsonWriter::DoValidation(Condition condition) {
  WriterContext& context = Context();
  // Counting happens even with validation off, because PutSeparators needs Count for the comma. A
  // member counts once, at its name: in {"a":1,"b":2} the name "b" makes Count 2 and so gets the
  // comma, while the values add nothing.
  if (!context.ExpectingValue) ++context.Count;
  if (!validate_) return;
  if (hasReachedEnd_) throw JsonException("A complete JSON symbol has already been written");
  switch (condition) {
    case Condition::InArray:
      if (!context.InArray) throw JsonException("Can't close an array here");
      break;
    case Condition::InObject:
      if (!context.InObject || context.ExpectingValue) throw JsonException("Can't close an object here");
      break;
    case Condition::NotAProperty:
      if (context.InObject && !context.ExpectingValue) throw JsonException("Expected a property");
      break;
    case Condition::Property:
      if (!context.InObject || context.ExpectingValue) throw JsonException("Can't add a property here");
      break;
    case Condition::Value:
      if (!context.InArray && (!context.InObject || !context.ExpectingValue)) {
        throw JsonException("Can't add a value here");
      }
      break;
  }
}

[[gnu::always_inline]] inline void JsonWriter::PutSeparators(bool comma) {
  const WriterContext& context = Context();
  if (comma && !context.ExpectingValue && context.Count > 1) *sink_ += ',';
  // A value that follows a name gets no line feed and stays on the name's line. Closing brackets
  // do get one, even in an empty container.
  if (prettyPrint_ && !sink_->empty() && !context.ExpectingValue) *sink_ += '\n';
}

[[gnu::always_inline]] inline void JsonWriter::Put(std::string_view text) {
  if (prettyPrint_ && !Context().ExpectingValue && indentation_ > 0) {
    sink_->append(static_cast<std::size_t>(indentation_), '\t');
  }
  sink_->append(text);
}

void JsonWriter::PutString(std::string_view text) {
  Put("");
  std::string& out = *sink_;
  std::string copy;
  if (text.data() >= out.data() && text.data() < out.data() + out.capacity()) {
    // A view of the writer's own text: growing it would move the text.
    copy.assign(text);
    text = copy;
  }
  const std::size_t used = out.size();
  // Grows to the upper bound first so EscapeInto can write straight into the string, then cuts
  // back to what was used.
  out.resize(used + text::EscapedBound(text.size()));
  char* end = text::EscapeInto(out.data() + used, text);
  out.resize(static_cast<std::size_t>(end - out.data()));
}

void JsonWriter::PutReal(double value, int digits) {
  // The scratch string is kept per thread so its capacity is reused from call to call.
  thread_local std::string text;
  text.clear();
  text::AppendReal(text, value, digits);
  Put(text);
}

void JsonWriter::Begin(bool object) {
  DoValidation(Condition::NotAProperty);
  PutSeparators(true);
  // The bracket is written while the parent is still the current context and before Indent, so it
  // takes the parent's comma, line feed and indentation.
  Put(object ? "{" : "[");
  WriterContext context;
  context.InObject = object;
  context.InArray = !object;
  context_ = &stack_.emplace_back(context);
  Indent();
}

void JsonWriter::End(bool object) {
  DoValidation(object ? Condition::InObject : Condition::InArray);
  PutSeparators(false);
  if (stack_.size() <= 1) {
    // Only reachable with validation off: there is no container to close.
    hasReachedEnd_ = true;
  } else {
    WriterContext popped = stack_.back();
    stack_.pop_back();
    if (stack_.size() == 1) {
      hasReachedEnd_ = true;
      // The popped context is copied into a member because context_ needs a target that outlives
      // this call. From here on validation refuses further tokens until Reset.
      detached_ = popped;
      context_ = &detached_;
    } else {
      context_ = &stack_.back();
      // The closed container was the value its parent's member was waiting for. Begin leaves the
      // flag set, so without this the next name would be refused.
      context_->ExpectingValue = false;
    }
  }
  // Must come before the bracket is put, so that it lines up with the line of its opening bracket.
  Unindent();
  Put(object ? "}" : "]");
}

void JsonWriter::WriteObjectStart() { Begin(true); }
void JsonWriter::WriteObjectEnd() { End(true); }
void JsonWriter::WriteArrayStart() { Begin(false); }
void JsonWriter::WriteArrayEnd() { End(false); }

void JsonWriter::WritePropertyName(std::string_view name) {
  DoValidation(Condition::Property);
  PutSeparators(true);
  PutString(name);
  *sink_ += prettyPrint_ ? ": " : ":";
  // Set last, since the separators and indentation of the name itself depend on the flag being
  // false.
  Context().ExpectingValue = true;
}

// The callback runs while ExpectingValue still tells whether a name came before, because Put uses
// it to leave out the tabs; the flag is cleared only afterwards.
template <class PutToken>
void JsonWriter::WriteValue(PutToken put) {
  DoValidation(Condition::Value);
  PutSeparators(true);
  put();
  Context().ExpectingValue = false;
}

namespace {
// The longest 64-bit texts have 20 characters, sign included, so 24 bytes always suffice and the
// error code can be ignored. The view points into the caller's buffer, which must outlive it.
template <class Integer>
std::string_view IntegerText(char (&buffer)[24], Integer value) {
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)ec;
  return std::string_view(buffer, static_cast<std::size_t>(end - buffer));
}
}  // namespace

void JsonWriter::Write(bool value) {
  WriteValue([&] { Put(value ? "true" : "false"); });
}

void JsonWriter::Write(std::int32_t value) { Write(static_cast<std::int64_t>(value)); }

void JsonWriter::Write(std::int64_t value) {
  char buffer[24];
  WriteValue([&] { Put(IntegerText(buffer, value)); });
}

void JsonWriter::Write(std::uint64_t value) {
  char buffer[24];
  WriteValue([&] { Put(IntegerText(buffer, value)); });
}

void JsonWriter::Write(float value) {
  WriteValue([&] { PutReal(value, 7); });
}

void JsonWriter::Write(double value) {
  WriteValue([&] { PutReal(value, 15); });
}

void JsonWriter::Write(std::string_view text) {
  WriteValue([&] { PutString(text); });
}

void JsonWriter::Write(const char* text) {
  // A null pointer must be caught first, as building a string_view from one is undefined.
  if (text) Write(std::string_view(text));
  else Write(nullptr);
}

void JsonWriter::Write(std::nullptr_t) {
  WriteValue([&] { Put("null"); });
}

}  // namespace VelPlugin::Data::Json
