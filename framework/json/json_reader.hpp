#pragma once
// The JSON text reader: a character-level Lexer producing input symbols and a table-driven
// top-down JsonReader producing tokens one Read() at a time.
//
// Accepted beyond plain JSON: comments ("//" to the end of the line, "/*" to "*/") between
// tokens, strings in single quotes. The top level must be an object or an array. Reals that fit
// single precision become Float tokens, other finite reals Double; integers Int, Long, or an
// unsigned 64-bit Long value beyond the signed range; an unreadable number (1e999) Int 0.
// Everything is culture-independent.
//
// Texts are UTF-8. A byte sequence that is not valid UTF-8 reads as U+FFFD; a \u escape of a
// lone surrogate (one not paired with the other half in the next escape) reads as U+FFFD. The
// character in an "Invalid character" message is the whole character read (the end of the text
// shows as U+FFFF).

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "framework/json/json_base.hpp"

namespace VelPlugin::Data::Json {

class Lexer {
 public:
  // Reads from `source`, which must outlive the lexer.
  explicit Lexer(std::string_view source);

  // The next input symbol; false at the end of the source (a token under way is dropped).
  // Raises JsonException "Invalid character '{0}' in input string".
  bool NextToken();
  // The last input symbol: a character code or a ParserToken value.
  int Token() const { return token_; }
  const std::string& StringValue() const { return stringValue_; }
  // Moves the last token's text out.
  std::string TakeStringValue() { return std::move(stringValue_); }
  bool EndOfInput() const { return endOfInput_; }
  bool AllowComments() const { return allowComments_; }
  void SetAllowComments(bool allow) { allowComments_ = allow; }
  bool AllowSingleQuotedStrings() const { return allowSingleQuotedStrings_; }
  void SetAllowSingleQuotedStrings(bool allow) { allowSingleQuotedStrings_ = allow; }

 private:
  int ReadChar();
  void GiveBack() { pos_ = lastCharStart_; }
  void Append(int codePoint);
  void AppendUnit(int unit);
  void FlushSurrogate();
  // Runs the routine of the current state; false when it fails.
  bool RunState();

  std::string_view source_;
  std::size_t pos_ = 0;
  std::size_t lastCharStart_ = 0;
  bool allowComments_ = true;
  bool allowSingleQuotedStrings_ = true;
  bool endOfInput_ = false;
  bool return_ = false;
  int nextState_ = 1;
  int stateStack_ = 0;
  int inputChar_ = 0;
  int state_ = 1;
  int token_ = 0;
  int unichar_ = 0;
  int pendingSurrogate_ = 0;
  std::string buffer_;
  std::string stringValue_;
};

// A token's value: text, bool, int32, int64, unsigned 64-bit, float or double, or nothing.
using JsonValue =
    std::variant<std::monostate, std::string, bool, std::int32_t, std::int64_t, std::uint64_t,
                 float, double>;

// Classifies a number text of the lexer (culture-independent): a text with '.', 'e' or 'E' that
// reads as a real is Float when the value is finite in single precision, else Double when
// finite; otherwise Int, Long, or Long carrying an unsigned 64-bit value; anything else Int 0.
JsonToken ClassifyNumber(std::string_view text, JsonValue& value);

class JsonReader {
 public:
  // Reads `json`, which must outlive the reader.
  explicit JsonReader(std::string_view json);

  // Advances to the next token; false when the text is used up. Malformed text raises
  // JsonException. After a complete top-level value the next Read starts another one.
  bool Read();
  JsonToken Token() const { return token_; }
  const JsonValue& Value() const { return tokenValue_; }
  // Moves a String or PropertyName token's text out (empty for other tokens).
  std::string TakeString();

  bool AllowComments() const { return lexer_.AllowComments(); }
  void SetAllowComments(bool allow) { lexer_.SetAllowComments(allow); }
  bool AllowSingleQuotedStrings() const { return lexer_.AllowSingleQuotedStrings(); }
  void SetAllowSingleQuotedStrings(bool allow) { lexer_.SetAllowSingleQuotedStrings(allow); }
  bool SkipNonMembers() const { return skipNonMembers_; }
  void SetSkipNonMembers(bool skip) { skipNonMembers_ = skip; }
  bool EndOfInput() const { return endOfInput_; }
  bool EndOfJson() const { return endOfJson_; }
  void Close();

 private:
  bool ReadToken();
  void ProcessSymbol();
  // Replaces the non-terminal by its production for the look-ahead; false when there is none.
  bool Expand(int symbol, int input);

  std::vector<int> automatonStack_;
  int currentInput_ = 0;
  int currentSymbol_ = 0;
  bool endOfJson_ = false;
  bool endOfInput_ = false;
  bool parserInString_ = false;
  bool parserReturn_ = false;
  bool readStarted_ = false;
  bool skipNonMembers_ = true;
  JsonValue tokenValue_;
  JsonToken token_ = JsonToken::None;
  Lexer lexer_;
};

}  // namespace VelPlugin::Data::Json
