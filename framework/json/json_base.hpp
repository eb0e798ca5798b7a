#pragma once
// Kinds, reader symbols and exceptions of the JSON object model (namespace VelPlugin::Data::Json).

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace VelPlugin::Data::Json {

// The kind of a node.
enum class JType : std::int32_t { None = 0, Null = 1, Bool = 2, Number = 3, String = 4, Object = 5, Array = 6 };

// "None", "Null", "Bool", ...
std::string_view ToString(JType type);

// The tokens a JsonReader gives.
enum class JsonToken : int {
  None = 0, ObjectStart = 1, PropertyName = 2, ObjectEnd = 3, ArrayStart = 4, ArrayEnd = 5,
  Int = 6, Long = 7, Float = 8, Double = 9, String = 10, Boolean = 11, Null = 12,
};

// The parser's symbols above the character range; structural characters are symbols by code.
enum class ParserToken : int {
  None = 65536, Number, True, False, Null, CharSeq, Char, Text, Object, ObjectPrime, Pair,
  PairRest, Array, ArrayPrime, Value, ValueRest, String, End, Epsilon,
};

// A symbol's name when it is a member of ParserToken, otherwise its decimal number.
std::string SymbolName(int symbol);

// Errors of the JSON library. The inner error, when there is one, is kept as an exception_ptr.
class JsonException : public std::runtime_error {
 public:
  JsonException();
  explicit JsonException(const std::string& message);
  JsonException(const std::string& message, std::exception_ptr inner);
  // "Invalid token '{0}' in input string", {0} the symbol's name or number.
  explicit JsonException(ParserToken token, std::exception_ptr inner = nullptr);
  // "Invalid character '{0}' in input string", {0} the character (-1, the end of the text, shows
  // as U+FFFF).
  explicit JsonException(int character, std::exception_ptr inner = nullptr);

  const std::exception_ptr& Inner() const { return inner_; }

 private:
  std::exception_ptr inner_;
};

class JToken;

class JInvalidTypeException : public JsonException {
 public:
  explicit JInvalidTypeException(const std::string& message) : JsonException(message) {}
  // "Try to do {0}() on {1} token! (name=\"{2}\")"
  static JInvalidTypeException ForToken(const JToken& token, std::string_view operation);
  // "Can not cast from {0} to {1}!" ({0} is "null" when empty)
  static JInvalidTypeException ForCast(std::string_view valueType, std::string_view targetType);
};

class JArray;

class JIndexOutOfRangeException : public JsonException {
 public:
  explicit JIndexOutOfRangeException(const std::string& message) : JsonException(message) {}
  // "Index {0} out of array range! (count={1},name=\"{2}\")"
  JIndexOutOfRangeException(const JArray& array, int index);
};

// How deep containers may nest when they are read, written, copied or merged.
inline constexpr int kMaxNestingDepth = 512;
// The message raised beyond that depth.
std::string NestingTooDeepMessage();

}  // namespace VelPlugin::Data::Json
