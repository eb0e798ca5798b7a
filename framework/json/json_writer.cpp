#include "framework/json/json_writer.hpp"

#include <charconv>
#include <cmath>

#include "engine/text/number_format.hpp"
#include "framework/json/utf8.hpp"

namespace VelPlugin::Data::Json {

namespace {

constexpr const char kHex[] = "0123456789ABCDEF";

void PutEscape(std::string& out, unsigned unit) {
  char escape[6] = {'\\', 'u', kHex[(unit >> 12) & 0xF], kHex[(unit >> 8) & 0xF],
                    kHex[(unit >> 4) & 0xF], kHex[unit & 0xF]};
  out.append(escape, 6);
}

}  // namespace

JsonWriter::JsonWriter() : sink_(&ownBuffer_), hasOwnBuffer_(true) {
  stack_.reserve(16);
  context_ = &stack_.emplace_back();
}

JsonWriter::JsonWriter(std::string& buffer) : sink_(&buffer), hasOwnBuffer_(false) {
  stack_.reserve(16);
  context_ = &stack_.emplace_back();
}

void JsonWriter::SetIndentValue(int value) {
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
  context_ = &stack_.emplace_back();
  if (hasOwnBuffer_) ownBuffer_.clear();
}

std::string JsonWriter::ToString() const { return hasOwnBuffer_ ? ownBuffer_ : std::string(); }

std::string JsonWriter::TakeString() {
  if (!hasOwnBuffer_) return {};
  std::string text = std::move(ownBuffer_);
  ownBuffer_.clear();
  return text;
}

[[gnu::always_inline]] inline void JsonWriter::DoValidation(Condition condition) {
  WriterContext& context = Context();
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
  out += '"';
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    std::size_t start = i;
    while (i < n) {
      unsigned char b = static_cast<unsigned char>(text[i]);
      if (b < 0x20 || b > 0x7E || b == '"' || b == '\\') break;
      ++i;
    }
    if (i > start) out.append(text.data() + start, i - start);
    if (i >= n) break;
    unsigned char b = static_cast<unsigned char>(text[i]);
    switch (b) {
      case 8: out += "\\b"; ++i; continue;
      case 9: out += "\\t"; ++i; continue;
      case 10: out += "\\n"; ++i; continue;
      case 12: out += "\\f"; ++i; continue;
      case 13: out += "\\r"; ++i; continue;
      case '"': out += "\\\""; ++i; continue;
      case '\\': out += "\\\\"; ++i; continue;
      default: break;
    }
    if (b < 0x80) {
      PutEscape(out, b);
      ++i;
      continue;
    }
    int cp = utf8::Decode(text, i);
    if (cp < 0) {
      PutEscape(out, 0xFFFD);
    } else if (cp >= 0x10000) {
      unsigned v = static_cast<unsigned>(cp - 0x10000);
      PutEscape(out, 0xD800 + (v >> 10));
      PutEscape(out, 0xDC00 + (v & 0x3FF));
    } else {
      PutEscape(out, static_cast<unsigned>(cp));
    }
  }
  out += '"';
}

void JsonWriter::PutReal(double value, int digits) {
  if (!std::isfinite(value)) {
    // NaN and the infinities have no JSON form that reads back; null keeps the text readable.
    Put("null");
    return;
  }
  thread_local std::string text;
  text.clear();
  engine::text::AppendGeneral(text, engine::text::ToDecimalDigits(value, digits), digits, ".", "-");
  if (text.find_first_of(".E") == std::string::npos) text += ".0";
  Put(text);
}

void JsonWriter::Begin(bool object) {
  DoValidation(Condition::NotAProperty);
  PutSeparators(true);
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
      detached_ = popped;
      context_ = &detached_;
    } else {
      context_ = &stack_.back();
      context_->ExpectingValue = false;
    }
  }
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
  Context().ExpectingValue = true;
}

template <class PutToken>
void JsonWriter::WriteValue(PutToken put) {
  DoValidation(Condition::Value);
  PutSeparators(true);
  put();
  Context().ExpectingValue = false;
}

namespace {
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
  if (text) Write(std::string_view(text));
  else Write(nullptr);
}

void JsonWriter::Write(std::nullptr_t) {
  WriteValue([&] { Put("null"); });
}

}  // namespace VelPlugin::Data::Json
