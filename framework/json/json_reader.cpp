/*
 * Turns UTF-8 JSON text into tokens in two stages. The Lexer is a numbered state machine that
 * reads code points and ends a run of states with an input symbol, while its text collects in
 * buffer_ and moves to stringValue_. JsonReader keeps a stack of grammar symbols and one
 * look-ahead symbol: Read pops a symbol, lets ProcessSymbol record its effect on the token, then
 * either matches it and fetches the next look-ahead or has Expand replace it. The look-ahead is
 * fetched before a token is handed out, so an error just behind a token surfaces in the Read that
 * would have returned that token.
 */
#include "framework/json/json_reader.hpp"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/text/number_format.hpp"
#include "framework/json/utf8.hpp"

namespace VelPlugin::Data::Json {

namespace {

// Grammar symbols and plain character codes share one int space on the stack and in the
// look-ahead, so the two sets must not overlap. These int copies spare a cast at each use.
constexpr int kNumber = static_cast<int>(ParserToken::Number);
constexpr int kTrue = static_cast<int>(ParserToken::True);
constexpr int kFalse = static_cast<int>(ParserToken::False);
constexpr int kNull = static_cast<int>(ParserToken::Null);
constexpr int kCharSeq = static_cast<int>(ParserToken::CharSeq);
constexpr int kChar = static_cast<int>(ParserToken::Char);
constexpr int kText = static_cast<int>(ParserToken::Text);
constexpr int kObject = static_cast<int>(ParserToken::Object);
constexpr int kObjectPrime = static_cast<int>(ParserToken::ObjectPrime);
constexpr int kPair = static_cast<int>(ParserToken::Pair);
constexpr int kPairRest = static_cast<int>(ParserToken::PairRest);
constexpr int kArray = static_cast<int>(ParserToken::Array);
constexpr int kArrayPrime = static_cast<int>(ParserToken::ArrayPrime);
constexpr int kValue = static_cast<int>(ParserToken::Value);
constexpr int kValueRest = static_cast<int>(ParserToken::ValueRest);
constexpr int kString = static_cast<int>(ParserToken::String);
constexpr int kEnd = static_cast<int>(ParserToken::End);

// The input symbol each lexer state ends a token with (0: the state ends none).
constexpr int kReturnTable[28] = {
    kChar, 0, kNumber, kNumber, 0, kNumber, 0, kNumber, 0, 0, kTrue, 0, 0, 0, kFalse, 0, 0, kNull,
    kCharSeq, kChar, 0, 0, kCharSeq, kChar, 0, 0, 0, 0,
};

// The range 9 to 13 covers tab, line feed, vertical tab, form feed and carriage return. The end
// mark -1 is not white space, so it cannot end a number here.
bool IsWhiteSpace(int c) { return c == ' ' || (c >= 9 && c <= 13); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
int HexValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// ---- Lexer ----

Lexer::Lexer(std::string_view source) : source_(source) { buffer_.reserve(128); }

// Reads one code point and moves pos_ past it. At the end it sets endOfInput_ and returns -1: a
// state that then returns true makes NextToken return false, and one that returns false raises the
// exception.
int Lexer::ReadChar() {
  if (pos_ >= source_.size()) {
    endOfInput_ = true;
    inputChar_ = -1;
    return -1;
  }
  // GiveBack returns to this position, so just the last character read can be given back.
  lastCharStart_ = pos_;
  unsigned char b = static_cast<unsigned char>(source_[pos_]);
  if (b < 0x80) {
    ++pos_;
    inputChar_ = b;
  } else {
    // Nothing here moves pos_ for a multi-byte sequence; the loop relies on Decode to do it.
    int cp = utf8::Decode(source_, pos_);
    inputChar_ = cp < 0 ? 0xFFFD : cp;
  }
  return inputChar_;
}

// A high half still waiting when other text or the token's end arrives has no partner, so it
// becomes U+FFFD. This must run before anything else is written to buffer_, or the replacement
// would land in the wrong place.
void Lexer::FlushSurrogate() {
  if (pendingSurrogate_) {
    utf8::Append(buffer_, 0xFFFD);
    pendingSurrogate_ = 0;
  }
}

void Lexer::Append(int codePoint) {
  FlushSurrogate();
  utf8::Append(buffer_, codePoint);
}

void Lexer::AppendUnit(int unit) {
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    FlushSurrogate();
    pendingSurrogate_ = unit;
  } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
    if (pendingSurrogate_) {
      int cp = 0x10000 + ((pendingSurrogate_ - 0xD800) << 10) + (unit - 0xDC00);
      pendingSurrogate_ = 0;
      utf8::Append(buffer_, cp);
    } else {
      utf8::Append(buffer_, 0xFFFD);
    }
  } else {
    Append(unit);
  }
}

// Runs states until one sets return_. Text gathered in buffer_ survives the changes of state, so a
// number or an escaped string can pass through several states before it is handed over.
bool Lexer::NextToken() {
  return_ = false;
  while (true) {
    int ran = state_;
    if (!RunState()) throw JsonException(inputChar_);
    // Tested before return_. The flag is set only by a read past the last character, so a closing
    // '}' that is itself the last character is still delivered.
    if (endOfInput_) return false;
    if (return_) {
      FlushSurrogate();
      // The swap hands the old string's storage to buffer_ for reuse; the clear is needed because
      // that storage may still hold the previous token's text.
      stringValue_.swap(buffer_);
      buffer_.clear();
      token_ = kReturnTable[ran - 1];
      // Punctuation stands for itself: the table yields the generic kChar and the character just
      // read replaces it.
      if (token_ == kChar) token_ = inputChar_;
      state_ = nextState_;
      return true;
    }
    state_ = nextState_;
  }
}

// Each state reads what it needs and sets nextState_, plus return_ when a symbol is complete. It
// does not change state_ itself, since NextToken still needs the old value to look up the symbol.
bool Lexer::RunState() {
  int c;
  switch (state_) {
    case 1:  // between tokens
      while ((c = ReadChar()) != -1) {
        if (IsWhiteSpace(c)) continue;
        if (c >= '1' && c <= '9') {
          // This state consumes the first digit, so it has to be stored here for the number's text
          // to be complete.
          Append(c);
          nextState_ = 3;
          return true;
        }
        switch (c) {
          case '"':
            // A string reaches the parser as three symbols: the opening quote, the character
            // sequence and the closing quote.
            nextState_ = 19;
            return_ = true;
            return true;
          case ',': case ':': case '[': case ']': case '{': case '}':
            nextState_ = 1;
            return_ = true;
            return true;
          case '-':
            Append(c);
            nextState_ = 2;
            return true;
          case '0':
            Append(c);
            nextState_ = 4;
            return true;
          case 't':
            nextState_ = 9;
            return true;
          case 'f':
            nextState_ = 12;
            return true;
          case 'n':
            nextState_ = 16;
            return true;
          case '\'':
            if (!allowSingleQuotedStrings_) return false;
            // Single quotes are reported as double quotes, here and at the closing one, so the
            // grammar needs one kind of quote only.
            inputChar_ = '"';
            nextState_ = 23;
            return_ = true;
            return true;
          case '/':
            if (!allowComments_) return false;
            // return_ stays false through the comment states, so a comment yields no symbol and
            // the lexer comes back to state 1.
            nextState_ = 25;
            return true;
          default:
            return false;
        }
      }
      return true;
    case 2:  // after '-'
      c = ReadChar();
      if (c >= '1' && c <= '9') {
        Append(c);
        nextState_ = 3;
        return true;
      }
      if (c == '0') {
        Append(c);
        nextState_ = 4;
        return true;
      }
      return false;
    // The three digit states share this loop, and state_ decides whether '.' or an exponent may
    // still follow. "-1.5e3," passes through states 1, 2, 3, 5, 6, 7 and 8 before the comma ends
    // it.
    case 3:  // integer digits
    case 6:  // fraction digits
    case 8:  // exponent digits
      while ((c = ReadChar()) != -1) {
        if (IsDigit(c)) {
          Append(c);
          continue;
        }
        if (IsWhiteSpace(c)) {
          nextState_ = 1;
          return_ = true;
          return true;
        }
        if (c == ',' || c == ']' || c == '}') {
          // The delimiter is a symbol of its own and must be read again from state 1. White space
          // carries no meaning, so it is simply consumed.
          GiveBack();
          nextState_ = 1;
          return_ = true;
          return true;
        }
        if (c == '.' && state_ == 3) {
          Append(c);
          nextState_ = 5;
          return true;
        }
        if ((c == 'e' || c == 'E') && state_ != 8) {
          Append(c);
          nextState_ = 7;
          return true;
        }
        return false;
      }
      return true;
    // No further digit is accepted here, so "01" raises an exception.
    case 4:  // after a leading '0'
      c = ReadChar();
      if (IsWhiteSpace(c)) {
        nextState_ = 1;
        return_ = true;
        return true;
      }
      if (c == ',' || c == ']' || c == '}') {
        GiveBack();
        nextState_ = 1;
        return_ = true;
        return true;
      }
      if (c == '.') {
        Append(c);
        nextState_ = 5;
        return true;
      }
      if (c == 'e' || c == 'E') {
        Append(c);
        nextState_ = 7;
        return true;
      }
      return false;
    case 5:  // after '.'
      c = ReadChar();
      if (!IsDigit(c)) return false;
      Append(c);
      nextState_ = 6;
      return true;
    case 7:  // after 'e'
      c = ReadChar();
      if (!IsDigit(c) && c != '+' && c != '-') return false;
      Append(c);
      nextState_ = 8;
      return true;
    case 9: case 10: case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 18: {
      // Indexed by state: the letter that state waits for. State 1 has consumed the first letter,
      // so "true" goes on through 9 ('r'), 10 ('u') and 11 ('e').
      static constexpr char kExpected[19] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 'r', 'u', 'e',
                                             'a', 'l', 's', 'e', 'u', 'l', 'l'};
      c = ReadChar();
      if (c != kExpected[state_]) return false;
      if (state_ == 11 || state_ == 15 || state_ == 18) {
        nextState_ = 1;
        return_ = true;
      } else {
        nextState_ = state_ + 1;
      }
      return true;
    }
    case 19:  // double-quoted text
    case 23: {  // single-quoted text
      const char quote = state_ == 19 ? '"' : '\'';
      while (true) {
        // Copy a run of plain ASCII characters at once.
        std::size_t start = pos_;
        while (pos_ < source_.size()) {
          unsigned char b = static_cast<unsigned char>(source_[pos_]);
          if (b == static_cast<unsigned char>(quote) || b == '\\' || b >= 0x80) break;
          ++pos_;
        }
        if (pos_ > start) {
          // The run is appended straight to buffer_, bypassing Append, so a waiting high half has
          // to be flushed here.
          FlushSurrogate();
          buffer_.append(source_.data() + start, pos_ - start);
        }
        c = ReadChar();
        if (c == -1) return true;
        if (c == '\\') {
          // Remembers which kind of quoted text to resume after the escape. One slot is enough
          // because escapes do not nest.
          stateStack_ = state_;
          nextState_ = 21;
          return true;
        }
        if (c == quote) {
          // The quote is left for state 20 or 24, so the text symbol is issued even when it is
          // empty: "" still gives quote, empty sequence, quote, as the grammar expects.
          GiveBack();
          nextState_ = state_ == 19 ? 20 : 24;
          return_ = true;
          return true;
        }
        Append(c);
      }
    }
    case 20:  // closing double quote
      c = ReadChar();
      if (c != '"') return false;
      nextState_ = 1;
      return_ = true;
      return true;
    case 21:  // after a backslash
      c = ReadChar();
      switch (c) {
        case 'u':
          unichar_ = 0;
          nextState_ = 22;
          return true;
        case '"': case '\'': case '/': case '\\':
          Append(c);
          break;
        case 'b': Append(8); break;
        case 'f': Append(12); break;
        case 'n': Append(10); break;
        case 'r': Append(13); break;
        case 't': Append(9); break;
        default:
          return false;
      }
      nextState_ = stateStack_;
      return true;
    case 22: {  // four hexadecimal digits
      static constexpr int kWeights[4] = {4096, 256, 16, 1};
      for (int weight : kWeights) {
        c = ReadChar();
        if (c == -1) return true;
        int digit = HexValue(c);
        if (digit < 0) return false;
        unichar_ += digit * weight;
      }
      AppendUnit(unichar_);
      nextState_ = stateStack_;
      return true;
    }
    case 24:  // closing single quote
      c = ReadChar();
      if (c != '\'') return false;
      inputChar_ = '"';
      nextState_ = 1;
      return_ = true;
      return true;
    case 25:  // after '/'
      c = ReadChar();
      if (c == '*') {
        nextState_ = 27;
        return true;
      }
      if (c == '/') {
        nextState_ = 26;
        return true;
      }
      return false;
    case 26:  // line comment
      while ((c = ReadChar()) != -1) {
        if (c == '\n') {
          nextState_ = 1;
          return true;
        }
      }
      return true;
    case 27:  // block comment
      while ((c = ReadChar()) != -1) {
        if (c == '*') {
          nextState_ = 28;
          return true;
        }
      }
      return true;
    case 28:  // after '*' in a block comment
      while ((c = ReadChar()) != -1) {
        if (c == '*') continue;
        nextState_ = c == '/' ? 1 : 27;
        return true;
      }
      return true;
    default:
      return false;
  }
}

// ---- JsonReader ----

JsonReader::JsonReader(std::string_view json) : lexer_(json) {
  automatonStack_.reserve(64);
  // kEnd marks the bottom of the stack. When it is on top again, the top-level value is complete.
  automatonStack_.push_back(kEnd);
  automatonStack_.push_back(kText);
}

// After this, Read returns false without touching the lexer. ReadToken also calls it when the text
// runs out.
void JsonReader::Close() {
  if (endOfInput_) return;
  endOfJson_ = true;
  endOfInput_ = true;
}

// The text is moved, so a second call for the same token does not return it again.
std::string JsonReader::TakeString() {
  if (auto* text = std::get_if<std::string>(&tokenValue_)) return std::move(*text);
  return {};
}

bool JsonReader::ReadToken() {
  if (endOfInput_) return false;
  if (!lexer_.NextToken()) {
    Close();
    return false;
  }
  currentInput_ = lexer_.Token();
  return true;
}

// Nesting grows automatonStack_ rather than the call stack. For {"a":1} successive calls give
// ObjectStart, PropertyName "a", Int 1 and ObjectEnd, then false.
bool JsonReader::Read() {
  if (endOfInput_) return false;
  // Only the stack is reset. The look-ahead already holds the first symbol of the next value: in
  // "[] {}" the '{' was fetched when the ']' matched.
  if (endOfJson_) {
    endOfJson_ = false;
    automatonStack_.clear();
    automatonStack_.push_back(kEnd);
    automatonStack_.push_back(kText);
  }
  parserInString_ = false;
  parserReturn_ = false;
  token_ = JsonToken::None;
  tokenValue_ = std::monostate();
  // The first look-ahead is fetched once. Text with nothing but white space or comments ends here
  // with false, not with an exception.
  if (!readStarted_) {
    readStarted_ = true;
    if (!ReadToken()) return false;
  }
  while (true) {
    if (parserReturn_) {
      if (automatonStack_.back() == kEnd) endOfJson_ = true;
      return true;
    }
    if (automatonStack_.empty()) throw JsonException("Input doesn't evaluate to proper JSON text");
    currentSymbol_ = automatonStack_.back();
    automatonStack_.pop_back();
    // Must come before ReadToken, which overwrites the lexer's text that the number and character
    // sequence cases use.
    ProcessSymbol();
    if (currentSymbol_ == currentInput_) {
      if (!ReadToken()) {
        // Running out of text is fine only when nothing but kEnd is left. For "[" the array's
        // remainder is still on the stack, so this raises instead of returning ArrayStart.
        if (automatonStack_.empty() || automatonStack_.back() != kEnd) {
          throw JsonException("Input doesn't evaluate to proper JSON text");
        }
        return parserReturn_;
      }
      continue;
    }
    // A terminal that differs from the look-ahead ends up here too; Expand has no production for
    // it and returns false, which raises the exception.
    if (!Expand(currentSymbol_, currentInput_)) {
      throw JsonException(
          static_cast<ParserToken>(currentInput_),
          std::make_exception_ptr(std::out_of_range("The given key was not present in the dictionary.")));
    }
  }
}

// Acts on the popped symbol before it has been compared with the look-ahead. If they turn out not
// to match, Read throws and the token set here is not returned.
void JsonReader::ProcessSymbol() {
  switch (currentSymbol_) {
    case '[':
      token_ = JsonToken::ArrayStart;
      parserReturn_ = true;
      break;
    case ']':
      token_ = JsonToken::ArrayEnd;
      parserReturn_ = true;
      break;
    case '{':
      token_ = JsonToken::ObjectStart;
      parserReturn_ = true;
      break;
    case '}':
      token_ = JsonToken::ObjectEnd;
      parserReturn_ = true;
      break;
    case '"':
      // The same symbol opens and closes a string, and this flag tells them apart. The token is
      // complete at the closing quote.
      if (parserInString_) {
        parserInString_ = false;
        parserReturn_ = true;
      } else {
        // kPair is popped before its name's quote and has already set PropertyName, which must not
        // be overwritten.
        if (token_ == JsonToken::None) token_ = JsonToken::String;
        parserInString_ = true;
      }
      break;
    case kCharSeq:
      tokenValue_ = lexer_.TakeStringValue();
      break;
    case kNumber:
      token_ = Json::ClassifyNumber(lexer_.StringValue(), tokenValue_);
      parserReturn_ = true;
      break;
    case kTrue:
      token_ = JsonToken::Boolean;
      tokenValue_ = true;
      parserReturn_ = true;
      break;
    case kFalse:
      token_ = JsonToken::Boolean;
      tokenValue_ = false;
      parserReturn_ = true;
      break;
    case kNull:
      token_ = JsonToken::Null;
      parserReturn_ = true;
      break;
    case kPair:
      token_ = JsonToken::PropertyName;
      break;
    default:
      break;
  }
}

// Tries the types from narrow to wide: 2147483647 is Int, 3000000000 is Long with a signed value,
// and 9223372036854775808 is Long with an unsigned one.
JsonToken ClassifyNumber(std::string_view text, JsonValue& value) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (text.find_first_of(".eE") != std::string_view::npos) {
    if (std::optional<double> real = engine::text::ParsePlainDouble(text)) {
      // Finite as a float: below the largest float plus half a unit in the last place.
      constexpr double kFloatLimit = 3.4028235677973366e38;
      // Range decides, not precision: 0.1 is stored as the nearest float, while 1e40 exceeds the
      // limit and stays a double.
      if (std::fabs(*real) < kFloatLimit) {
        value = static_cast<float>(*real);
        return JsonToken::Float;
      }
      if (std::isfinite(*real)) {
        value = *real;
        return JsonToken::Double;
      }
    }
  }
  std::int32_t asInt = 0;
  // from_chars succeeds on a leading part, so p == end is needed to reject the rest. 1e999, which
  // has no finite value above, would otherwise read as 1 here.
  if (auto [p, ec] = std::from_chars(begin, end, asInt); ec == std::errc() && p == end) {
    value = asInt;
    return JsonToken::Int;
  }
  std::int64_t asLong = 0;
  if (auto [p, ec] = std::from_chars(begin, end, asLong); ec == std::errc() && p == end) {
    value = asLong;
    return JsonToken::Long;
  }
  std::uint64_t asUnsigned = 0;
  if (auto [p, ec] = std::from_chars(begin, end, asUnsigned); ec == std::errc() && p == end) {
    value = asUnsigned;
    return JsonToken::Long;
  }
  value = std::int32_t{0};
  return JsonToken::Int;
}

// One look-ahead symbol is enough to choose a production. Each case pushes the replacement and,
// through the comma operator, returns true.
bool JsonReader::Expand(int symbol, int input) {
  auto push = [this](std::initializer_list<int> symbols) {
    // The production's first symbol ends on top.
    for (auto it = symbols.end(); it != symbols.begin();) automatonStack_.push_back(*--it);
  };
  auto startsValue = [](int c) {
    return c == '"' || c == '[' || c == '{' || c == kNumber || c == kTrue || c == kFalse ||
           c == kNull;
  };
  switch (symbol) {
    case kText:
      if (input == '[') return push({kArray}), true;
      if (input == '{') return push({kObject}), true;
      return false;
    case kArray:
      if (input == '[') return push({'[', kArrayPrime}), true;
      return false;
    case kArrayPrime:
      // An empty array is possible only right after '['. After a comma, kValueRest demands a
      // value, so "[1,]" is rejected.
      if (startsValue(input)) return push({kValue, kValueRest, ']'}), true;
      if (input == ']') return push({']'}), true;
      return false;
    case kObject:
      if (input == '{') return push({'{', kObjectPrime}), true;
      return false;
    case kObjectPrime:
      if (input == '"') return push({kPair, kPairRest, '}'}), true;
      if (input == '}') return push({'}'}), true;
      return false;
    case kPair:
      if (input == '"') return push({kString, ':', kValue}), true;
      return false;
    case kPairRest:
      if (input == ',') return push({',', kPair, kPairRest}), true;
      // Nothing is pushed; the '}' already waiting on the stack matches next.
      return input == '}';  // epsilon
    case kString:
      if (input == '"') return push({'"', kCharSeq, '"'}), true;
      return false;
    case kValue:
      if (input == '"') return push({kString}), true;
      if (input == '[') return push({kArray}), true;
      if (input == '{') return push({kObject}), true;
      if (input == kNumber || input == kTrue || input == kFalse || input == kNull) {
        // These inputs are terminals already, so the look-ahead itself is pushed, and
        // ProcessSymbol sets the token when it is popped again.
        return push({input}), true;
      }
      return false;
    case kValueRest:
      if (input == ',') return push({',', kValue, kValueRest}), true;
      return input == ']';  // epsilon
    default:
      return false;
  }
}

}  // namespace VelPlugin::Data::Json
