#pragma once
// EventValue and EventParams: the named parameters of an analytics event, in the order the
// reporter gives them.
//
// A value remembers what it was made from: a text, a number (any integer or floating-point
// type, kept as its decimal text) or something else (a switch, an enumeration value, an
// object), kept as its text form: a switch as "True" or "False", an enumeration value as its
// member name (the enumeration's ToString, found next to it), an object as the text given.
//
//   EventParams params{{"类型", "设置"}, {"数量", 5}, {"开关", true}};
//
// The native side receives the parameters as one JSON object (EncodeForNative): texts as JSON
// strings, numbers as JSON numbers written with their decimal text.

#include <charconv>
#include <concepts>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace GameClient {

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  { ToString(e) } -> std::convertible_to<std::string_view>;
};

class EventValue {
 public:
  enum class Kind { Text, Number, Other };

  EventValue(std::string text) : kind_(Kind::Text), text_(std::move(text)) {}
  EventValue(std::string_view text) : kind_(Kind::Text), text_(text) {}
  EventValue(const char* text) : kind_(Kind::Text), text_(text ? text : "") {}
  EventValue(bool value) : kind_(Kind::Other), text_(value ? "True" : "False") {}
  template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
             !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t> &&
             !std::is_same_v<T, wchar_t>)
  EventValue(T value) : kind_(Kind::Number), text_(std::to_string(value)) {}
  EventValue(float value) : kind_(Kind::Number), text_(RealText(value)) {}
  EventValue(double value) : kind_(Kind::Number), text_(RealText(value)) {}
  template <NamedEnum E>
  EventValue(E value) : kind_(Kind::Other), text_(ToString(value)) {}

  // Any other value, by its text form.
  static EventValue Object(std::string textForm) {
    EventValue value{std::move(textForm)};
    value.kind_ = Kind::Other;
    return value;
  }

  Kind kind() const { return kind_; }
  bool IsText() const { return kind_ == Kind::Text; }
  bool IsNumber() const { return kind_ == Kind::Number; }
  // The text, the number's decimal text, or the text form.
  const std::string& text() const { return text_; }

  bool operator==(const EventValue&) const = default;

  // The shortest decimal text that reads back as the same value ("0.1", "3", "1e+20"); not a
  // number and the infinities as "NaN", "Infinity" and "-Infinity".
  template <std::floating_point T>
  static std::string RealText(T value) {
    if (value != value) return "NaN";
    if (value == std::numeric_limits<T>::infinity()) return "Infinity";
    if (value == -std::numeric_limits<T>::infinity()) return "-Infinity";
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
  }

 private:
  Kind kind_;
  std::string text_;
};

using EventParams = std::vector<std::pair<std::string, EventValue>>;

// The parameters as the analytics module hands them on: texts stay, numbers stay, every other
// value becomes the text of its text form.
EventParams NormalizeParams(const EventParams& params);

// The JSON object text the native side's "reportEvent" receives: a text value as a JSON string,
// a number as a JSON number written with its decimal text, any other value as the string of its
// text form. A number that JSON cannot write (not a number, an infinity) goes as its text.
std::string EncodeForNative(const EventParams& params);

// A JSON string literal of the text, quotes included.
std::string JsonQuote(std::string_view text);

}  // namespace GameClient
