#pragma once
// JsonMapper: plain C++ objects to JSON text and back, without the node model. It reads with
// JsonReader and writes with JsonWriter, so it shares their token kinds: a real is read as a
// float whenever it fits single precision, and numbers are written with the writer's text.
//
// ---- Which C++ types map to what ----
//   std::string                          a text
//   float, double, int32_t, bool, int64_t  written directly; read when the token's value has
//                                        exactly that type (see "Reading a value" below)
//   uint8_t, int8_t, int16_t, uint16_t, uint32_t, uint64_t, char32_t, DateTime
//                                        written through the base exporters, read through the
//                                        base importers (checked conversions)
//   enumerations                         written and read as their number
//   std::vector<E>                       a list (JSON array)
//   std::map<K, V>, std::unordered_map<K, V>  a dictionary (JSON object); K is std::string, an
//                                        integer type or an enumeration (member names are the
//                                        key's text: an enumeration key by its member name)
//   std::optional<V>, std::shared_ptr<V>, std::unique_ptr<V>
//                                        nullable: empty is written as null and read from null
//   a described type                     a JSON object of its public members (below)
//   anything else                        only through a custom exporter and importer
// Use the fixed-width integer types: `long long` and `unsigned long long` are other types.
//
// ---- Describing a type ----
// C++ has no run-time description of types, so each mapped type names its public members once,
// in a free function found by argument-dependent lookup (next to the type):
//
//   struct Pilot {
//     int32_t Id = 0;
//     std::string Name;
//     int32_t Level() const;
//     void SetLevel(int32_t level);
//   };
//   inline void DescribeJson(JsonType<Pilot>& type) {
//     type.Name("Pilot")
//         .Field("Id", &Pilot::Id)
//         .Field("Name", &Pilot::Name)
//         .Property("Level", &Pilot::Level, &Pilot::SetLevel);
//   }
//
// A member that is not described is left out, as a member marked to be ignored. The member list
// written is every property, then every field, each in the order described; a property without
// a getter is not written, and a value read for a property without a setter is dropped. A
// described type needs a constructor without arguments. `ImplicitFrom<J>(f)` gives the type a
// conversion from a JSON value of type J (std::string, bool, int32_t, int64_t, uint64_t, float,
// double), used when nothing else can take that value. Enumerations name their members with
// `void DescribeJson(JsonEnum<E>&)`; that is needed only for dictionary keys and type names.
// The description is made once per type, on first use, thread-safely.
//
// ---- Writing a value (obj, depth; the top value at depth 0) ----
//  1. depth > 100: JsonException "Max allowed object depth reached while trying to export from
//     type {0}".
//  2. An empty nullable: null. A text: the text. A nullable's value is written in its place.
//  3. float, double, int32_t, bool, int64_t: Write of that type.
//  4. A list: its elements at depth + 1. 5. A dictionary: its entries in the dictionary's order,
//     each key's text as the member name, the value at depth + 1.
//  6. A custom exporter for the exact type, else a base exporter. 7. An enumeration: its number
//     (the unsigned 64-bit Write when the underlying type is int64, uint32 or uint64).
//  8. A described type: its member list, each value at depth + 1.
// Exporters are never consulted for texts, the five types of step 3, lists and dictionaries.
// A scalar or text at the top of ToJson(obj) raises the writer's "Can't add a value here".
//
// ---- Reading a value of type t ----
// One token is read. ArrayEnd gives none. vt is t without its nullable wrapper.
//   Null: none for a nullable; for a text, a list, a dictionary or a described type (which have
//     no null in C++) the empty or default value; otherwise JsonException "Can't assign null to
//     an Instance of type {0}".
//   A scalar value v of JSON type jt: in this order: vt is jt: v; a custom importer jt -> vt;
//     a base importer jt -> vt; vt an enumeration and v an integer: that member value (checked);
//     a conversion described with ImplicitFrom<jt>; otherwise JsonException "Can't assign value
//     '{0}' (type {1}) to type {2}". The JSON types are those of the reader's values: int32_t,
//     int64_t, uint64_t (beyond the int64_t range), float, double, std::string and bool.
//   ArrayStart: vt must be a list (else JsonException "Type {0} can't act as an array"); its
//     elements are read until ArrayEnd, a JSON null element being added as its none value.
//   ObjectStart: a new vt; each member: a described member is read into it (a read-only
//     property's value is read and dropped); else for a dictionary the name is converted to the
//     key (an enumeration by member name) and the value added (a repeated key raises); else the
//     member's whole value is skipped while the reader's SkipNonMembers is set (the default),
//     and otherwise JsonException "The type {0} doesn't have the property '{1}'".
// Reading stops with JsonException past kMaxNestingDepth levels of nesting.
//
// Base importers (checked; out of range raises std::overflow_error):
//   int32_t -> uint8_t, uint64_t, int64_t, int8_t, int16_t, uint16_t, uint32_t, float, double
//   int64_t -> uint32_t
//   float -> double (through the float's shortest decimal text)
//   std::string -> char32_t (exactly one character, else std::invalid_argument)
//   std::string -> DateTime (the general form "MM/dd/yyyy HH:mm:ss", "MM/dd/yyyy", or ISO 8601
//                  "yyyy-MM-dd[THH:mm:ss[.fff][Z]]"; else std::invalid_argument)
//
// Errors are raised, never logged: the messages above, the reader's and writer's own
// JsonExceptions, std::overflow_error and std::invalid_argument of conversions, and
// ArgumentNullError for ToJson of an empty nullable.
//
// Threads: descriptions are made once under the language's static initialisation; the custom
// tables are guarded by a lock; ToJson(obj, pretty) writes with a writer of its own per call.

#include <any>
#include <charconv>
#include <chrono>
#include <concepts>
#include <cstdint>
#include <functional>
#include <istream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "framework/json/json_base.hpp"
#include "framework/json/json_reader.hpp"
#include "framework/json/json_writer.hpp"

namespace VelPlugin::Data::Json {

// A calendar date and time in whole seconds (UTC).
using DateTime = std::chrono::sys_seconds;

// ToJson of an empty nullable: "Value cannot be null. (Parameter 'obj')".
class ArgumentNullError : public std::invalid_argument {
 public:
  explicit ArgumentNullError(std::string paramName);
  const std::string& ParamName() const { return paramName_; }

 private:
  std::string paramName_;
};

template <class T>
class JsonType;
template <class E>
class JsonEnum;

// Writes one object into the writer.
template <class T>
using ExporterFunc = std::function<void(const T& obj, JsonWriter& writer)>;
// Converts one read value of JSON type TJson into a TValue.
template <class TJson, class TValue>
using ImporterFunc = std::function<TValue(const TJson& input)>;

namespace mapper_detail {

// ---- Kinds ----
template <class T> struct IsOptional : std::false_type {};
template <class U> struct IsOptional<std::optional<U>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class U> struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};
template <class T> struct IsUniquePtr : std::false_type {};
template <class U> struct IsUniquePtr<std::unique_ptr<U>> : std::true_type {};
template <class T> struct IsList : std::false_type {};
template <class U, class A> struct IsList<std::vector<U, A>> : std::true_type {};
template <class T> struct IsDictionary : std::false_type {};
template <class K, class V, class C, class A> struct IsDictionary<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsDictionary<std::unordered_map<K, V, H, E, A>> : std::true_type {};

template <class T>
concept Nullable = IsOptional<T>::value || IsSharedPtr<T>::value || IsUniquePtr<T>::value;
template <class T>
concept ListType = IsList<T>::value;
template <class T>
concept DictionaryType = IsDictionary<T>::value;
template <class T>
concept DirectType = std::same_as<T, float> || std::same_as<T, double> || std::same_as<T, std::int32_t> ||
                     std::same_as<T, bool> || std::same_as<T, std::int64_t>;
template <class T>
concept BaseExported = std::same_as<T, std::uint8_t> || std::same_as<T, std::int8_t> || std::same_as<T, std::int16_t> ||
                       std::same_as<T, std::uint16_t> || std::same_as<T, std::uint32_t> ||
                       std::same_as<T, std::uint64_t> || std::same_as<T, char32_t> || std::same_as<T, DateTime>;
template <class T>
concept Described = std::is_class_v<T> && requires(JsonType<T>& type) { DescribeJson(type); };
template <class T>
concept DescribedEnum = std::is_enum_v<T> && requires(JsonEnum<T>& type) { DescribeJson(type); };
// Types with a null in C#-like terms: a JSON null gives their none value instead of an error.
template <class T>
concept ClassLike = Nullable<T> || std::same_as<T, std::string> || ListType<T> || DictionaryType<T> ||
                    (std::is_class_v<T> && !BaseExported<T>);

// The type inside a nullable wrapper.
template <class T> struct Underlying { using type = T; };
template <class U> struct Underlying<std::optional<U>> { using type = U; };
template <class U> struct Underlying<std::shared_ptr<U>> { using type = U; };
template <class U> struct Underlying<std::unique_ptr<U>> { using type = U; };
template <class T> using UnderlyingT = typename Underlying<T>::type;

// ---- Non-template helpers (json_mapper.cpp) ----
std::string Demangle(const std::type_info& type);
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args);
[[noreturn]] void ThrowOverflow(std::string_view targetType);
// The text of a read value for messages (numbers culture-independent, shortest form).
std::string ValueText(const JsonValue& value);
std::string DateTimeText(DateTime value);
DateTime ParseDateTime(std::string_view text);
char32_t ParseCharacter(std::string_view text);
std::string CharacterText(char32_t value);
// Reads the reader's next whole value (a container to its end) and drops it.
void SkipValue(JsonReader& reader);
// Reads one token; at the end of the text: false at depth 0, else JsonException.
bool ReadToken(JsonReader& reader, int depth);
[[noreturn]] void ThrowDuplicateKey(std::string_view key);
[[noreturn]] void ThrowKeyConversion(std::string_view name, std::string_view keyType);

// ---- The exporter and importer tables ----
using AnyExporter = std::function<void(const void* obj, JsonWriter& writer)>;
using AnyImporter = std::function<std::any(const std::any& input)>;
// The custom exporter for the exact type, or none.
std::shared_ptr<const AnyExporter> FindCustomExporter(std::type_index type);
std::shared_ptr<const AnyImporter> FindCustomImporter(std::type_index json, std::type_index value);
void AddCustomExporter(std::type_index type, AnyExporter exporter);
void AddCustomImporter(std::type_index json, std::type_index value, AnyImporter importer);
void ClearCustomExporters();
void ClearCustomImporters();

template <class T>
std::string TypeName();

// ---- Metadata of a described type ----
template <class T>
struct PropertyMetadata {
  std::string Name;
  bool IsField = false;
  std::type_index Type = typeid(void);
  // Empty when the member cannot be read (a property without a getter).
  std::function<void(const T& obj, JsonWriter& writer, int depth)> write;
  // Reads the member's value; sets it when the member can be written, else drops it.
  std::function<void(T& obj, JsonReader& reader, int depth)> read;
};

template <class T>
struct ObjectMetadata {
  std::string name;
  // The member list written: the properties, then the fields, each in described order.
  std::vector<PropertyMetadata<T>> members;
  // Member name -> place in `members`.
  std::unordered_map<std::string, std::size_t> properties;
  // JSON value type -> conversion into T.
  std::unordered_map<std::type_index, std::function<T(const JsonValue&)>> conversions;
};

template <class T>
const ObjectMetadata<T>& GetObjectMetadata();

template <class E>
struct EnumMetadata {
  std::string name;
  std::vector<std::pair<std::string, E>> values;
};

template <class E>
const EnumMetadata<E>& GetEnumMetadata();

}  // namespace mapper_detail

// The description of a mapped class type; see the top of this file.
template <class T>
class JsonType {
 public:
  // The type's name in messages (default: its C++ name).
  JsonType& Name(std::string name) {
    meta_.name = std::move(name);
    return *this;
  }

  // A public field.
  template <class M>
  JsonType& Field(std::string name, M T::*field) {
    mapper_detail::PropertyMetadata<T> member;
    member.Name = std::move(name);
    member.IsField = true;
    member.Type = typeid(M);
    member.write = [field](const T& obj, JsonWriter& writer, int depth) { WriteMember<M>(obj.*field, writer, depth); };
    member.read = [field](T& obj, JsonReader& reader, int depth) { ReadMember<M>(reader, obj.*field, depth); };
    fields_.push_back(std::move(member));
    return *this;
  }

  // A property read through `getter` (a const member function or a callable taking const T&)
  // and, when given, written through `setter` (a member function or a callable taking T& and
  // the value).
  template <class Getter>
  JsonType& Property(std::string name, Getter getter) {
    using M = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;
    properties_.push_back(MakeProperty<M>(std::move(name), std::move(getter)));
    return *this;
  }
  template <class Getter, class Setter>
  JsonType& Property(std::string name, Getter getter, Setter setter) {
    using M = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;
    auto member = MakeProperty<M>(std::move(name), std::move(getter));
    member.read = SetterRead<M>(std::move(setter));
    properties_.push_back(std::move(member));
    return *this;
  }
  // A property that can be written but not read: never written out.
  template <class M, class Setter>
  JsonType& WriteOnlyProperty(std::string name, Setter setter) {
    mapper_detail::PropertyMetadata<T> member;
    member.Name = std::move(name);
    member.Type = typeid(M);
    member.read = SetterRead<M>(std::move(setter));
    properties_.push_back(std::move(member));
    return *this;
  }

  // A conversion from a JSON value of type J, tried when nothing else takes such a value.
  template <class J>
  JsonType& ImplicitFrom(std::function<T(const J&)> convert) {
    meta_.conversions[typeid(J)] = [convert = std::move(convert)](const JsonValue& value) {
      return convert(std::get<J>(value));
    };
    return *this;
  }

 private:
  friend const mapper_detail::ObjectMetadata<T>& mapper_detail::GetObjectMetadata<T>();

  template <class M>
  static void WriteMember(const M& value, JsonWriter& writer, int depth);
  template <class M>
  static void ReadMember(JsonReader& reader, M& value, int depth);

  // Reads a value of the member's type and hands it to the setter.
  template <class M, class Setter>
  static auto SetterRead(Setter setter) {
    return [setter = std::move(setter)](T& obj, JsonReader& reader, int depth) {
      M value{};
      ReadMember<M>(reader, value, depth);
      std::invoke(setter, obj, std::move(value));
    };
  }

  template <class M, class Getter>
  static mapper_detail::PropertyMetadata<T> MakeProperty(std::string name, Getter getter) {
    mapper_detail::PropertyMetadata<T> member;
    member.Name = std::move(name);
    member.Type = typeid(M);
    member.write = [getter = std::move(getter)](const T& obj, JsonWriter& writer, int depth) {
      WriteMember<M>(std::invoke(getter, obj), writer, depth);
    };
    // Without a setter the value is still read (and must fit the member's type), then dropped.
    member.read = [](T&, JsonReader& reader, int depth) {
      M value{};
      ReadMember<M>(reader, value, depth);
    };
    return member;
  }

  mapper_detail::ObjectMetadata<T> meta_;
  std::vector<mapper_detail::PropertyMetadata<T>> properties_;
  std::vector<mapper_detail::PropertyMetadata<T>> fields_;
};

// The member names of an enumeration, for dictionary keys and messages.
template <class E>
class JsonEnum {
 public:
  JsonEnum& Name(std::string name) {
    meta_.name = std::move(name);
    return *this;
  }
  JsonEnum& Value(std::string name, E value) {
    meta_.values.emplace_back(std::move(name), value);
    return *this;
  }

 private:
  friend const mapper_detail::EnumMetadata<E>& mapper_detail::GetEnumMetadata<E>();
  mapper_detail::EnumMetadata<E> meta_;
};

class JsonMapper {
 public:
  static constexpr int max_nesting_depth = 100;

  // The JSON text of obj, compact or pretty. An empty nullable raises ArgumentNullError("obj").
  template <class T>
  static std::string ToJson(const T& obj, bool pretty = false) {
    if constexpr (mapper_detail::Nullable<T>) {
      if (!obj) throw ArgumentNullError("obj");
    }
    JsonWriter writer;
    writer.SetPrettyPrint(pretty);
    WriteValue(obj, writer, 0);
    return writer.TakeString();
  }
  // Writes obj into the caller's writer.
  template <class T>
  static void ToJson(const T& obj, JsonWriter& writer) {
    WriteValue(obj, writer, 0);
  }

  // Reads one value of type T; none gives T's empty value.
  template <class T>
  static T ToObject(std::string_view json) {
    JsonReader reader(json);
    return ToObject<T>(reader);
  }
  template <class T>
  static T ToObject(std::istream& input) {
    std::string text(std::istreambuf_iterator<char>(input), {});
    return ToObject<T>(std::string_view(text));
  }
  template <class T>
  static T ToObject(JsonReader& reader) {
    T value{};
    ReadValue(reader, value, 0);
    return value;
  }

  template <class T>
  static void RegisterExporter(ExporterFunc<T> exporter) {
    mapper_detail::AddCustomExporter(typeid(T), [exporter = std::move(exporter)](const void* obj, JsonWriter& writer) {
      exporter(*static_cast<const T*>(obj), writer);
    });
  }
  template <class TJson, class TValue>
  static void RegisterImporter(ImporterFunc<TJson, TValue> importer) {
    mapper_detail::AddCustomImporter(typeid(TJson), typeid(TValue),
                                     [importer = std::move(importer)](const std::any& input) {
                                       return std::any(importer(std::any_cast<const TJson&>(input)));
                                     });
  }
  // Empty the custom tables; the base exporters and importers stay.
  static void UnregisterExporters() { mapper_detail::ClearCustomExporters(); }
  static void UnregisterImporters() { mapper_detail::ClearCustomImporters(); }

  // ---- The algorithms (public for the member descriptions) ----
  template <class T>
  static void WriteValue(const T& obj, JsonWriter& writer, int depth);
  // Reads one value into `out`; false when it gave none (out then holds its empty value).
  template <class T>
  static bool ReadValue(JsonReader& reader, T& out, int depth);

 private:
  template <class V>
  // targetType: the name of the type asked for (made only for a message).
  static void ReadScalar(const JsonValue& value, V& out, std::string (*targetType)());
  template <class V>
  static V ReadObject(JsonReader& reader, int depth);
  template <class K>
  static std::string KeyText(const K& key);
  template <class K>
  static K KeyFromName(const std::string& name);
};

// ======================= implementation =======================

namespace mapper_detail {

template <class T>
const ObjectMetadata<T>& GetObjectMetadata() {
  static const ObjectMetadata<T> meta = [] {
    JsonType<T> type;
    DescribeJson(type);
    ObjectMetadata<T> built = std::move(type.meta_);
    if (built.name.empty()) built.name = Demangle(typeid(T));
    for (auto* group : {&type.properties_, &type.fields_}) {
      for (auto& member : *group) {
        if (!built.properties.emplace(member.Name, built.members.size()).second)
          throw std::logic_error("JsonType<" + built.name + ">: the member \"" + member.Name + "\" is described twice");
        built.members.push_back(std::move(member));
      }
    }
    return built;
  }();
  return meta;
}

template <class E>
const EnumMetadata<E>& GetEnumMetadata() {
  static const EnumMetadata<E> meta = [] {
    JsonEnum<E> type;
    if constexpr (DescribedEnum<E>) DescribeJson(type);
    EnumMetadata<E> built = std::move(type.meta_);
    if (built.name.empty()) built.name = Demangle(typeid(E));
    return built;
  }();
  return meta;
}

template <class T>
std::string TypeName() {
  if constexpr (std::same_as<T, std::string>) return "std::string";
  else if constexpr (std::same_as<T, bool>) return "bool";
  else if constexpr (std::same_as<T, float>) return "float";
  else if constexpr (std::same_as<T, double>) return "double";
  else if constexpr (std::same_as<T, std::int8_t>) return "int8_t";
  else if constexpr (std::same_as<T, std::uint8_t>) return "uint8_t";
  else if constexpr (std::same_as<T, std::int16_t>) return "int16_t";
  else if constexpr (std::same_as<T, std::uint16_t>) return "uint16_t";
  else if constexpr (std::same_as<T, std::int32_t>) return "int32_t";
  else if constexpr (std::same_as<T, std::uint32_t>) return "uint32_t";
  else if constexpr (std::same_as<T, std::int64_t>) return "int64_t";
  else if constexpr (std::same_as<T, std::uint64_t>) return "uint64_t";
  else if constexpr (std::same_as<T, char32_t>) return "char32_t";
  else if constexpr (std::same_as<T, DateTime>) return "DateTime";
  else if constexpr (IsOptional<T>::value) return "std::optional<" + TypeName<UnderlyingT<T>>() + ">";
  else if constexpr (IsSharedPtr<T>::value) return "std::shared_ptr<" + TypeName<UnderlyingT<T>>() + ">";
  else if constexpr (IsUniquePtr<T>::value) return "std::unique_ptr<" + TypeName<UnderlyingT<T>>() + ">";
  else if constexpr (ListType<T>) return "std::vector<" + TypeName<typename T::value_type>() + ">";
  else if constexpr (DictionaryType<T>) {
    const std::string inner = TypeName<typename T::key_type>() + ", " + TypeName<typename T::mapped_type>() + ">";
    if constexpr (IsDictionary<T>::value && requires { typename T::hasher; }) return "std::unordered_map<" + inner;
    else return "std::map<" + inner;
  } else if constexpr (std::is_enum_v<T>) return GetEnumMetadata<T>().name;
  else if constexpr (Described<T>) return GetObjectMetadata<T>().name;
  else return Demangle(typeid(T));
}

// The JSON value type's C++ type.
template <class J>
constexpr bool IsJsonValueType = std::same_as<J, std::string> || std::same_as<J, bool> || std::same_as<J, std::int32_t> ||
                                 std::same_as<J, std::int64_t> || std::same_as<J, std::uint64_t> ||
                                 std::same_as<J, float> || std::same_as<J, double>;

// A checked conversion between arithmetic types.
template <class To, class From>
To Checked(From value) {
  if constexpr (std::is_integral_v<To> && std::is_integral_v<From>) {
    if (!std::in_range<To>(value)) ThrowOverflow(TypeName<To>());
    return static_cast<To>(value);
  } else {
    return static_cast<To>(value);
  }
}

// The base importers: true when one exists from J to V (and `out` was set).
template <class J, class V>
bool BaseImport(const J& value, V& out) {
  if constexpr (std::same_as<J, std::int32_t> &&
                (std::same_as<V, std::uint8_t> || std::same_as<V, std::uint64_t> || std::same_as<V, std::int64_t> ||
                 std::same_as<V, std::int8_t> || std::same_as<V, std::int16_t> || std::same_as<V, std::uint16_t> ||
                 std::same_as<V, std::uint32_t> || std::same_as<V, float> || std::same_as<V, double>)) {
    out = Checked<V>(value);
    return true;
  } else if constexpr (std::same_as<J, std::int64_t> && std::same_as<V, std::uint32_t>) {
    out = Checked<V>(value);
    return true;
  } else if constexpr (std::same_as<J, float> && std::same_as<V, double>) {
    // The reader gives a float for every real within single range, so a double member would
    // otherwise never read back what it wrote. Going through the float's shortest decimal text
    // gives the double that text names: "1.5" reads 1.5 and "0.1" reads 0.1, not 0.100000001.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double parsed = static_cast<double>(value);
    std::from_chars(text, written.ptr, parsed);
    out = parsed;
    return true;
  } else if constexpr (std::same_as<J, std::string> && std::same_as<V, char32_t>) {
    out = ParseCharacter(value);
    return true;
  } else if constexpr (std::same_as<J, std::string> && std::same_as<V, DateTime>) {
    out = ParseDateTime(value);
    return true;
  } else {
    (void)value;
    (void)out;
    return false;
  }
}

}  // namespace mapper_detail

template <class T>
template <class M>
void JsonType<T>::WriteMember(const M& value, JsonWriter& writer, int depth) {
  JsonMapper::WriteValue(value, writer, depth);
}

template <class T>
template <class M>
void JsonType<T>::ReadMember(JsonReader& reader, M& value, int depth) {
  JsonMapper::ReadValue(reader, value, depth);
}

template <class T>
void JsonMapper::WriteValue(const T& obj, JsonWriter& writer, int depth) {
  using namespace mapper_detail;
  if (depth > max_nesting_depth) {
    throw JsonException(Format("Max allowed object depth reached while trying to export from type {0}",
                               {TypeName<UnderlyingT<T>>()}));
  }
  if constexpr (Nullable<T>) {
    if (!obj) writer.Write(nullptr);
    else WriteValue(*obj, writer, depth);
  } else if constexpr (std::same_as<T, std::string>) {
    writer.Write(std::string_view(obj));
  } else if constexpr (DirectType<T>) {
    writer.Write(obj);
  } else if constexpr (ListType<T>) {
    writer.WriteArrayStart();
    for (const auto& element : obj) WriteValue<typename T::value_type>(element, writer, depth + 1);
    writer.WriteArrayEnd();
  } else if constexpr (DictionaryType<T>) {
    writer.WriteObjectStart();
    for (const auto& [key, value] : obj) {
      writer.WritePropertyName(KeyText(key));
      WriteValue(value, writer, depth + 1);
    }
    writer.WriteObjectEnd();
  } else {
    if (const auto exporter = FindCustomExporter(typeid(T))) {
      (*exporter)(&obj, writer);
    } else if constexpr (std::same_as<T, std::uint8_t> || std::same_as<T, std::int8_t> ||
                         std::same_as<T, std::int16_t> || std::same_as<T, std::uint16_t>) {
      writer.Write(static_cast<std::int32_t>(obj));
    } else if constexpr (std::same_as<T, std::uint32_t> || std::same_as<T, std::uint64_t>) {
      writer.Write(static_cast<std::uint64_t>(obj));
    } else if constexpr (std::same_as<T, char32_t>) {
      writer.Write(std::string_view(CharacterText(obj)));
    } else if constexpr (std::same_as<T, DateTime>) {
      writer.Write(std::string_view(DateTimeText(obj)));
    } else if constexpr (std::is_enum_v<T>) {
      using U = std::underlying_type_t<T>;
      if constexpr (std::same_as<U, std::int64_t> || std::same_as<U, std::uint32_t> || std::same_as<U, std::uint64_t>)
        writer.Write(static_cast<std::uint64_t>(static_cast<U>(obj)));
      else
        writer.Write(static_cast<std::int32_t>(static_cast<U>(obj)));
    } else if constexpr (Described<T>) {
      writer.WriteObjectStart();
      for (const auto& member : GetObjectMetadata<T>().members) {
        if (!member.write) continue;
        writer.WritePropertyName(member.Name);
        member.write(obj, writer, depth + 1);
      }
      writer.WriteObjectEnd();
    } else {
      throw JsonException("Type " + TypeName<T>() + " has no member description and no exporter");
    }
  }
}

template <class T>
bool JsonMapper::ReadValue(JsonReader& reader, T& out, int depth) {
  using namespace mapper_detail;
  using V = UnderlyingT<T>;
  if (depth > kMaxNestingDepth) throw JsonException(NestingTooDeepMessage());
  if (!ReadToken(reader, depth) || reader.Token() == JsonToken::ArrayEnd) {
    out = T{};
    return false;
  }
  const auto assign = [&out](V&& value) {
    if constexpr (IsOptional<T>::value) out = std::move(value);
    else if constexpr (IsSharedPtr<T>::value) out = std::make_shared<V>(std::move(value));
    else if constexpr (IsUniquePtr<T>::value) out = std::make_unique<V>(std::move(value));
    else out = std::move(value);
  };
  switch (reader.Token()) {
    case JsonToken::Null:
      if constexpr (ClassLike<T>) {
        out = T{};
        return false;
      } else {
        throw JsonException(Format("Can't assign null to an Instance of type {0}", {TypeName<T>()}));
      }
    case JsonToken::Int:
    case JsonToken::Long:
    case JsonToken::Float:
    case JsonToken::Double:
    case JsonToken::String:
    case JsonToken::Boolean: {
      V value{};
      ReadScalar<V>(reader.Value(), value, &TypeName<T>);
      assign(std::move(value));
      return true;
    }
    case JsonToken::ArrayStart:
      if constexpr (ListType<V>) {
        V list;
        while (true) {
          typename V::value_type element{};
          const bool got = ReadValue(reader, element, depth + 1);
          if (!got && reader.Token() == JsonToken::ArrayEnd) break;
          list.push_back(std::move(element));
        }
        assign(std::move(list));
        return true;
      } else {
        throw JsonException(Format("Type {0} can't act as an array", {TypeName<T>()}));
      }
    case JsonToken::ObjectStart:
      assign(ReadObject<V>(reader, depth));
      return true;
    default:
      out = T{};
      return false;
  }
}

template <class V>
void JsonMapper::ReadScalar(const JsonValue& value, V& out, std::string (*targetType)()) {
  using namespace mapper_detail;
  std::visit(
      [&](const auto& v) {
        using J = std::decay_t<decltype(v)>;
        if constexpr (std::same_as<J, std::monostate>) {
          out = V{};
        } else {
          if constexpr (std::same_as<J, V>) {
            out = v;
            return;
          }
          if (const auto importer = FindCustomImporter(typeid(J), typeid(V))) {
            if constexpr (std::is_copy_constructible_v<V>) {
              out = std::any_cast<V>((*importer)(std::any(v)));
              return;
            }
          }
          if (BaseImport<J, V>(v, out)) return;
          if constexpr (std::is_enum_v<V>) {
            if constexpr (std::is_integral_v<J> && !std::same_as<J, bool>) {
              out = static_cast<V>(Checked<std::underlying_type_t<V>>(v));
              return;
            }
          }
          if constexpr (Described<V>) {
            const auto& conversions = GetObjectMetadata<V>().conversions;
            if (const auto found = conversions.find(typeid(J)); found != conversions.end()) {
              out = found->second(value);
              return;
            }
          }
          throw JsonException(Format("Can't assign value '{0}' (type {1}) to type {2}",
                                     {ValueText(value), TypeName<J>(), targetType()}));
        }
      },
      value);
}

template <class V>
V JsonMapper::ReadObject(JsonReader& reader, int depth) {
  using namespace mapper_detail;
  if constexpr (!std::is_default_constructible_v<V>) {
    throw JsonException("Type " + TypeName<V>() + " has no constructor without arguments");
  } else {
    V instance{};
    while (true) {
      ReadToken(reader, depth + 1);
      if (reader.Token() == JsonToken::ObjectEnd) return instance;
      const std::string name = reader.TakeString();
      if constexpr (Described<V>) {
        const auto& meta = GetObjectMetadata<V>();
        if (const auto found = meta.properties.find(name); found != meta.properties.end()) {
          meta.members[found->second].read(instance, reader, depth + 1);
          continue;
        }
      }
      if constexpr (DictionaryType<V>) {
        typename V::mapped_type element{};
        auto key = KeyFromName<typename V::key_type>(name);
        ReadValue(reader, element, depth + 1);
        if (!instance.emplace(std::move(key), std::move(element)).second) ThrowDuplicateKey(name);
      } else if (reader.SkipNonMembers()) {
        SkipValue(reader);
      } else {
        throw JsonException(Format("The type {0} doesn't have the property '{1}'", {TypeName<V>(), name}));
      }
    }
  }
}

template <class K>
std::string JsonMapper::KeyText(const K& key) {
  if constexpr (std::same_as<K, std::string>) {
    return key;
  } else if constexpr (std::is_enum_v<K>) {
    for (const auto& [name, value] : mapper_detail::GetEnumMetadata<K>().values)
      if (value == key) return name;
    return std::to_string(static_cast<std::underlying_type_t<K>>(key));
  } else {
    static_assert(std::is_integral_v<K>, "dictionary keys are texts, integers or enumerations");
    return std::to_string(key);
  }
}

template <class K>
K JsonMapper::KeyFromName(const std::string& name) {
  if constexpr (std::same_as<K, std::string>) {
    return name;
  } else if constexpr (std::is_enum_v<K>) {
    for (const auto& [text, value] : mapper_detail::GetEnumMetadata<K>().values)
      if (text == name) return value;
    mapper_detail::ThrowKeyConversion(name, mapper_detail::TypeName<K>());
  } else {
    static_assert(std::is_integral_v<K> && !std::same_as<K, bool>, "dictionary keys are texts, integers or enumerations");
    K key{};
    const char* end = name.data() + name.size();
    const auto [ptr, ec] = std::from_chars(name.data(), end, key);
    if (ec == std::errc::result_out_of_range) mapper_detail::ThrowOverflow(mapper_detail::TypeName<K>());
    if (ec != std::errc() || ptr != end) mapper_detail::ThrowKeyConversion(name, mapper_detail::TypeName<K>());
    return key;
  }
}

}  // namespace VelPlugin::Data::Json
