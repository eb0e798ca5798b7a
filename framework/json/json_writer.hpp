#pragma once
// The JSON text writer: writes a sequence of tokens as text, checking that it forms one
// well-formed value, compactly or pretty (a line feed before each element and member, TAB
// indentation, ": " after names). Numbers are culture-independent; a real always carries a '.'
// or an exponent ("1.0", "1.234568E+08"), with 7 significant digits for a float and 15 for a
// double. NaN and the infinities are written as null, so every text the writer produces reads
// back. Strings are escaped per UTF-16 code unit: "\b \t \n \f \r \" \\" for those characters,
// ASCII 0x20-0x7E as it stands, everything else (other control codes, DEL, every non-ASCII
// character, each half of a surrogate pair) as "\uXXXX" in upper-case hex; a byte that is not
// valid UTF-8 is written as \uFFFD.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/json/json_base.hpp"

namespace VelPlugin::Data::Json {

// What a write needs of the context.
enum class Condition : int { InArray = 0, InObject = 1, NotAProperty = 2, Property = 3, Value = 4 };

struct WriterContext {
  int Count = 0;
  bool InArray = false;
  bool InObject = false;
  bool ExpectingValue = false;
};

class JsonWriter {
 public:
  // Writes into the writer's own buffer (ToString gives it).
  JsonWriter();
  // Writes into `buffer`, which must outlive the writer; the writer then has no own buffer. In
  // the pretty form a line feed goes before a token whenever the buffer already holds text, so
  // text that was in the buffer before counts as an earlier line.
  explicit JsonWriter(std::string& buffer);
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;

  bool PrettyPrint() const { return prettyPrint_; }
  void SetPrettyPrint(bool pretty) { prettyPrint_ = pretty; }
  bool Validate() const { return validate_; }
  void SetValidate(bool validate) { validate_ = validate; }
  int IndentValue() const { return indentValue_; }
  // Rescales the current indentation to the new step.
  void SetIndentValue(int value);
  // The text written so far into the sink.
  const std::string& TextWriter() const { return *sink_; }

  void WriteObjectStart();
  void WriteObjectEnd();
  void WriteArrayStart();
  void WriteArrayEnd();
  void WritePropertyName(std::string_view name);
  void Write(bool value);
  void Write(std::int32_t value);
  void Write(std::int64_t value);
  void Write(std::uint64_t value);
  void Write(float value);
  void Write(double value);
  void Write(std::string_view text);
  void Write(const char* text);
  // An absent text: null.
  void Write(std::nullptr_t);

  // Starts a new document; the own buffer is emptied; the indentation is kept.
  void Reset();
  // The own buffer's text, or "" for a writer without one.
  std::string ToString() const;
  // Moves the own buffer's text out.
  std::string TakeString();
  void Indent();
  void Unindent();
  // The number of containers open.
  int Depth() const { return static_cast<int>(stack_.size()) - 1; }

 private:
  friend struct ContainerOps;  // writes whole compact subtrees at once
  WriterContext& Context() { return *context_; }
  void DoValidation(Condition condition);
  void PutSeparators(bool comma);
  void Put(std::string_view text);
  void PutString(std::string_view text);
  void PutReal(double value, int digits);
  template <class PutToken>
  void WriteValue(PutToken put);
  void Begin(bool object);
  void End(bool object);

  std::string ownBuffer_;
  std::string* sink_;
  bool hasOwnBuffer_;
  std::vector<WriterContext> stack_;
  WriterContext* context_ = nullptr;  // the current context: on the stack, or detached_
  WriterContext detached_;            // the top-level context once it is closed
  bool hasReachedEnd_ = false;
  int indentation_ = 0;
  int indentValue_ = 1;
  bool prettyPrint_ = false;
  bool validate_ = true;
};

}  // namespace VelPlugin::Data::Json
