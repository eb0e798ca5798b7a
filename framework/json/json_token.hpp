#pragma once
// The JSON object model: nodes shared by reference (std::shared_ptr), with three accessor families
// on every node kind:
//   AsX()      the value, or JInvalidTypeException naming the operation, the kind and the name;
//   OptX(def)  the value, or def (never raises; a JString's text is parsed in the current
//              culture of engine::text for the number and bool kinds);
//   GetX()     the value, or nothing (an empty optional, or a null pointer for the containers).
// A missing member of an object reads as a JNone carrying the missing name, so chained lookups
// never fail. Texts are UTF-8. Nodes are always made with std::make_shared (the containers hand
// themselves out through shared_from_this; the scalar nodes carry no such link, which keeps them
// small).
//
// Number texts: ToString() of a number node uses the current culture (engine::text::Culture);
// the JSON text (ToString() of a container, ToFormatString(), the writer and the reader) is
// culture-independent.

#include <ext/atomicity.h>

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "framework/json/json_base.hpp"
#include "framework/json/node_pool.hpp"

namespace VelPlugin::Data::Json {

class JToken;
class JNull;
class JValue;
class JString;
class JCollection;
class JObject;
class JArray;
class JsonWriter;
class JsonReader;

using JTokenPtr = std::shared_ptr<JToken>;
using JObjectPtr = std::shared_ptr<JObject>;
using JArrayPtr = std::shared_ptr<JArray>;
using JCollectionPtr = std::shared_ptr<JCollection>;

// The plain value of a scalar node.
using JPlainValue = std::variant<std::string, bool, std::int32_t, std::int64_t, float, double>;

namespace detail {

// A member name, shared by the nodes and object places that carry it and never changed once
// made (a node that is renamed gets a new one). Counted like the nodes themselves.
struct NameBox {
  std::optional<std::string> text;
  _Atomic_word refs = 1;
};

inline const std::optional<std::string> kNoName{};

class NameRef {
 public:
  NameRef() = default;
  NameRef(const NameRef& other) noexcept : box_(other.box_) {
    if (box_) AddRef(box_);
  }
  NameRef(NameRef&& other) noexcept : box_(other.box_) { other.box_ = nullptr; }
  NameRef& operator=(const NameRef& other) noexcept {
    NameRef copy(other);
    std::swap(box_, copy.box_);
    return *this;
  }
  NameRef& operator=(NameRef&& other) noexcept {
    std::swap(box_, other.box_);
    return *this;
  }
  ~NameRef() {
    if (box_) Release(box_);
  }

  // A new name holding the text; an empty optional gives none.
  static NameRef Make(std::optional<std::string> text);
  static NameRef Make(std::string_view text);
  // Holds the text from now on: a name held only here takes it in place, a shared one is left
  // to its other holders.
  void Assign(std::optional<std::string> text);

  explicit operator bool() const { return box_ != nullptr; }
  const std::optional<std::string>& Text() const { return box_ ? box_->text : kNoName; }
  // The text of a name that holds one.
  const std::string& Key() const { return *box_->text; }

 private:
  static void AddRef(NameBox* box) noexcept { __gnu_cxx::__atomic_add_dispatch(&box->refs, 1); }
  static void Release(NameBox* box) noexcept {
    if (__gnu_cxx::__exchange_and_add_dispatch(&box->refs, -1) == 1) Destroy(box);
  }
  static void Destroy(NameBox* box) noexcept;
  NameBox* box_ = nullptr;
};

}  // namespace detail

// Anything that can be stored as a node: a node (a null pointer becomes a new JNull), a text, a
// bool, an int (JInt), a long (JLong), a float (JFloat), a double (JDouble), nullptr (JNull), or
// an optional of these (empty: JNull).
class JTokenArg {
 public:
  JTokenArg(std::nullptr_t) {}
  template <class T>
    requires std::derived_from<T, JToken>
  JTokenArg(std::shared_ptr<T> token) : token_(std::move(token)) {}
  JTokenArg(int value);
  JTokenArg(long value);
  JTokenArg(long long value);
  JTokenArg(float value);
  JTokenArg(double value);
  JTokenArg(bool value);
  JTokenArg(const char* text);
  JTokenArg(std::string text);
  JTokenArg(std::string_view text);
  template <class T>
  JTokenArg(const std::optional<T>& value)
      : JTokenArg(value ? JTokenArg(*value) : JTokenArg(nullptr)) {}

  // The node to store: never null.
  JTokenPtr Take() &&;

 private:
  JTokenPtr token_;
};

class JToken {
 public:
  virtual ~JToken() = default;
  JToken(const JToken&) = delete;
  JToken& operator=(const JToken&) = delete;

  JType Type() const { return type_; }
  // The member name under which the node was last stored in an object (or a JNone's missing
  // name); empty when it has none.
  const std::optional<std::string>& Name() const { return name_.Text(); }
  void SetName(std::optional<std::string> name) { name_.Assign(std::move(name)); }

  bool IsNone() const { return type_ == JType::None; }
  bool IsNull() const { return type_ == JType::Null; }
  bool IsValid() const { return type_ != JType::None && type_ != JType::Null; }
  bool IsBool() const { return type_ == JType::Bool; }
  bool IsNumber() const { return type_ == JType::Number; }
  bool IsString() const { return type_ == JType::String; }
  bool IsObject() const { return type_ == JType::Object; }
  bool IsArray() const { return type_ == JType::Array; }
  bool IsValue() const {
    return type_ == JType::Bool || type_ == JType::Number || type_ == JType::String;
  }
  bool Is(JType type) const { return type_ == type; }

  std::int32_t AsInt() const;
  virtual std::int32_t OptInt(std::int32_t def) const;
  virtual std::optional<std::int32_t> GetInt() const;
  std::int64_t AsLong() const;
  virtual std::int64_t OptLong(std::int64_t def) const;
  virtual std::optional<std::int64_t> GetLong() const;
  float AsFloat() const;
  virtual float OptFloat(float def) const;
  virtual std::optional<float> GetFloat() const;
  double AsDouble() const;
  virtual double OptDouble(double def) const;
  virtual std::optional<double> GetDouble() const;
  bool AsBool() const;
  virtual bool OptBool(bool def) const;
  virtual std::optional<bool> GetBool() const;
  virtual const std::string& AsString() const;
  virtual std::string OptString(std::string def) const;
  std::string OptString() const { return OptString(std::string()); }
  virtual std::optional<std::string> GetString() const;
  JPlainValue AsValue() const;
  JPlainValue OptValue(JPlainValue def) const;
  virtual std::optional<JPlainValue> GetValue() const;
  JObjectPtr AsObject() const;
  JObjectPtr OptObject(JObjectPtr def) const;
  // The object, or a new empty object attached to nothing.
  JObjectPtr OptObject() const;
  virtual JObjectPtr GetObject() const;
  JArrayPtr AsArray() const;
  JArrayPtr OptArray(JArrayPtr def) const;
  JArrayPtr OptArray() const;
  virtual JArrayPtr GetArray() const;
  JCollectionPtr AsCollection() const;
  JCollectionPtr OptCollection(JCollectionPtr def) const;
  // The collection, or a new empty JArray.
  JCollectionPtr OptCollection() const;
  virtual JCollectionPtr GetCollection() const;

  // Enums by number: any int converts, also one that names no member.
  template <class T>
    requires std::is_enum_v<T>
  T AsEnum() const { return static_cast<T>(AsInt()); }
  template <class T>
    requires std::is_enum_v<T>
  T OptEnum(T def) const { return static_cast<T>(OptInt(static_cast<std::int32_t>(def))); }

  // Explicit conversions to the plain types through the strict accessors:
  // static_cast<int>(*node) is node->AsInt(). The optional forms are GetInt() and its kin.
  explicit operator std::string() const { return AsString(); }
  explicit operator bool() const { return AsBool(); }
  explicit operator std::int32_t() const { return AsInt(); }
  explicit operator std::int64_t() const { return AsLong(); }
  explicit operator float() const { return AsFloat(); }
  explicit operator double() const { return AsDouble(); }

  // Member and element access; on other kinds these raise JInvalidTypeException with the
  // operation "Get[string]", "Get[int]", "Set[string]", "Set[int]" or "Count".
  virtual JTokenPtr operator[](std::string_view name) const;
  virtual JTokenPtr operator[](int index) const;
  virtual void Set(std::string_view name, JTokenArg value);
  virtual void Set(int index, JTokenArg value);
  virtual int Count() const;
  // Dotted-path lookup; on a node that is no container, a new JNone named by the whole path.
  virtual JTokenPtr Get(std::string_view path) const;

  // The plain text: a JString's text, "True"/"False", a number in the current culture, "null"
  // for JNull and JNone, the compact JSON text for the containers.
  virtual std::string ToString() const;
  // The pretty JSON text; only containers can be written at the top level, so any other node
  // raises JsonException "Can't add a value here".
  std::string ToFormatString() const;
  virtual void Write(JsonWriter& writer) const = 0;
  // A new node of the same class and value (deep for containers), without a name.
  virtual JTokenPtr Copy() const = 0;

  // Node equality: texts and values of the same class (a JInt 1 and a JLong 1 differ; reals by
  // IEEE comparison), any two JNone, any two JNull, containers only by identity.
  virtual bool Equals(const JToken& other) const = 0;
  virtual std::size_t GetHashCode() const = 0;
  // The same pointer is equal; one null pointer and one node are unequal; otherwise Equals.
  static bool AreEqual(const JTokenPtr& a, const JTokenPtr& b);

  // Makes a node from a plain value: a null pointer or empty optional gives a new JNull; a node
  // is given back; text JString; bool JBool; int JInt; float JFloat; long JLong; double JDouble;
  // any other range a new JArray of Create of each element. Anything else (enums, chars, short
  // and unsigned integers, ...) raises JInvalidTypeException "Can not cast from {0} to {1}!".
  template <class T>
  static JTokenPtr Create(const T& value);

  // Parses JSON text: the top-level object or array, or a null pointer when the text holds no
  // token. Malformed text raises JsonException.
  static JTokenPtr Parse(std::string_view json);
  // Parse, giving `def` when anything fails; a text without a token still gives a null pointer.
  static JTokenPtr OptParse(std::string_view json, JTokenPtr def);
  // Builds one node from the reader's current token, reading further tokens for containers; a
  // null pointer when the token starts no value.
  static JTokenPtr ParseToken(JsonReader& reader);

 protected:
  explicit JToken(JType type) : type_(type) {}

 private:
  friend struct ContainerOps;
  detail::NameRef name_;
  JType type_;
};

inline bool operator==(const JToken& a, const JToken& b) { return a.Equals(b); }

// A missing member: answers every accessor with the default or nothing.
class JNone final : public JToken {
 public:
  JNone() : JToken(JType::None) {}
  explicit JNone(std::optional<std::string> name) : JToken(JType::None) { SetName(std::move(name)); }
  std::string ToString() const override { return "null"; }
  void Write(JsonWriter& writer) const override;
  JTokenPtr Copy() const override { return std::make_shared<JNone>(); }
  bool Equals(const JToken& other) const override { return other.IsNone(); }
  std::size_t GetHashCode() const override { return 0; }
};

class JNull final : public JToken {
 public:
  JNull() : JToken(JType::Null) {}
  explicit JNull(std::optional<std::string> name) : JToken(JType::Null) { SetName(std::move(name)); }
  std::string ToString() const override { return "null"; }
  void Write(JsonWriter& writer) const override;
  JTokenPtr Copy() const override { return std::make_shared<JNull>(); }
  bool Equals(const JToken& other) const override { return other.IsNull(); }
  std::size_t GetHashCode() const override { return 0; }
};

class JValue : public JToken {
 public:
  // The node's plain value.
  virtual JPlainValue Value() const = 0;
  std::optional<JPlainValue> GetValue() const override { return Value(); }

 protected:
  using JToken::JToken;
};

class JString final : public JValue {
 public:
  explicit JString(std::string value) : JValue(JType::String), value_(std::move(value)) {}
  const std::string& Raw() const { return value_; }
  void SetRaw(std::string value) { value_ = std::move(value); }

  std::int32_t OptInt(std::int32_t def) const override;
  std::int64_t OptLong(std::int64_t def) const override;
  float OptFloat(float def) const override;
  double OptDouble(double def) const override;
  bool OptBool(bool def) const override;
  const std::string& AsString() const override { return value_; }
  std::string OptString(std::string) const override { return value_; }
  std::optional<std::string> GetString() const override { return value_; }
  JPlainValue Value() const override { return value_; }
  std::string ToString() const override { return value_; }
  void Write(JsonWriter& writer) const override;
  JTokenPtr Copy() const override { return std::make_shared<JString>(value_); }
  bool Equals(const JToken& other) const override;
  std::size_t GetHashCode() const override { return std::hash<std::string>()(value_); }

 private:
  std::string value_;
};

class JBool final : public JValue {
 public:
  explicit JBool(bool value) : JValue(JType::Bool), value_(value) {}
  bool Raw() const { return value_; }
  void SetRaw(bool value) { value_ = value; }

  std::optional<bool> GetBool() const override { return value_; }
  std::string OptString(std::string) const override { return ToString(); }
  JPlainValue Value() const override { return value_; }
  std::string ToString() const override { return value_ ? "True" : "False"; }
  void Write(JsonWriter& writer) const override;
  JTokenPtr Copy() const override { return std::make_shared<JBool>(value_); }
  bool Equals(const JToken& other) const override;
  std::size_t GetHashCode() const override { return std::hash<bool>()(value_); }

 private:
  bool value_;
};

// The four number nodes share the conversions of the accessor table.
template <class T, class Derived>
class JNumber : public JValue {
 public:
  explicit JNumber(T value) : JValue(JType::Number), value_(value) {}
  T Raw() const { return value_; }
  void SetRaw(T value) { value_ = value; }

  std::optional<std::int32_t> GetInt() const override;
  std::optional<std::int64_t> GetLong() const override;
  std::optional<float> GetFloat() const override;
  std::optional<double> GetDouble() const override;
  std::string OptString(std::string) const override { return ToString(); }
  JPlainValue Value() const override { return value_; }
  std::string ToString() const override;
  void Write(JsonWriter& writer) const override;
  JTokenPtr Copy() const override { return std::make_shared<Derived>(value_); }
  bool Equals(const JToken& other) const override {
    const auto* same = dynamic_cast<const Derived*>(&other);
    return same && same->value_ == value_;
  }
  std::size_t GetHashCode() const override { return std::hash<T>()(value_); }

 private:
  T value_;
};

class JInt final : public JNumber<std::int32_t, JInt> {
 public:
  using JNumber::JNumber;
};
class JLong final : public JNumber<std::int64_t, JLong> {
 public:
  using JNumber::JNumber;
};
class JFloat final : public JNumber<float, JFloat> {
 public:
  using JNumber::JNumber;
};
class JDouble final : public JNumber<double, JDouble> {
 public:
  using JNumber::JNumber;
};

extern template class JNumber<std::int32_t, JInt>;
extern template class JNumber<std::int64_t, JLong>;
extern template class JNumber<float, JFloat>;
extern template class JNumber<double, JDouble>;

// ---- containers ----

class JCollection : public JToken, public std::enable_shared_from_this<JCollection> {
 public:
  JCollectionPtr GetCollection() const override;
  // Dotted-path lookup: each "."-separated segment (empty ones count) is looked up with the
  // member getter of the current container; at a node that is no container the result is a new
  // JNone named by that segment. Through an array the array's errors can be raised.
  JTokenPtr Get(std::string_view path) const override;
  // Visits the children in order (member values in member order for an object).
  virtual void ForEach(const std::function<void(const JTokenPtr&)>& visit) const = 0;

 protected:
  using JToken::JToken;
  std::shared_ptr<JCollection> Self() const {
    return std::const_pointer_cast<JCollection>(shared_from_this());
  }

  // Counts the changes, for the iterators.
  std::uint32_t version_ = 0;
  std::int32_t count_ = 0;  // the members of an object
};

// Records that can write themselves as an object (for JArray::From).
class IToJson {
 public:
  virtual ~IToJson() = default;
  virtual JObjectPtr ToJson() const = 0;
};

// Raised when a container is changed while one of its iterators is in use.
class JCollectionModified : public std::logic_error {
 public:
  JCollectionModified()
      : std::logic_error("Collection was modified; enumeration operation may not execute.") {}
};

// Iterates the children of a container; changing the container while an iterator is in use
// makes the iterator raise JCollectionModified.
template <class Owner>
class JChildIterator {
 public:
  using value_type = JTokenPtr;
  using difference_type = std::ptrdiff_t;
  JChildIterator() = default;
  JChildIterator(const Owner* owner, std::size_t index)
      : owner_(owner), index_(owner->SkipFreed(index)), version_(owner->version_) {}
  const JTokenPtr& operator*() const {
    Check();
    return owner_->ChildAt(index_);
  }
  const JTokenPtr* operator->() const { return &**this; }
  JChildIterator& operator++() {
    Check();
    index_ = owner_->SkipFreed(index_ + 1);
    return *this;
  }
  JChildIterator operator++(int) {
    JChildIterator old = *this;
    ++*this;
    return old;
  }
  bool operator==(const JChildIterator& other) const { return index_ == other.index_; }

 private:
  void Check() const {
    if (owner_ && owner_->version_ != version_) throw JCollectionModified();
  }
  const Owner* owner_ = nullptr;
  std::size_t index_ = 0;
  std::uint32_t version_ = 0;
};

class JObject final : public JCollection, public IToJson {
  struct Member {
    detail::NameRef key;  // empty in a freed place
    JTokenPtr value;      // null: a freed place
  };

 public:
  JObject() : JCollection(JType::Object) {}
  ~JObject() override;

  int Count() const override { return count_; }
  // The member, or a new JNone named by the name (not stored).
  JTokenPtr operator[](std::string_view name) const override;
  // The int's text in the current culture used as the name.
  JTokenPtr operator[](int index) const override;
  // Stores the value (a null pointer as a new JNull) under the name: a new name goes to the end
  // or into the place freed last; an existing one keeps its place. The node's Name becomes the
  // name.
  void Set(std::string_view name, JTokenArg value) override;
  void Set(int index, JTokenArg value) override;
  void Add(std::string_view name, JTokenArg value) { Set(name, std::move(value)); }
  // Removes the member when present, freeing its place.
  bool Remove(std::string_view name);
  void Clear();
  std::vector<std::string> Keys() const;

  using Iterator = JChildIterator<JObject>;
  // The member values in member order.
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, members_.size()); }
  void ForEach(const std::function<void(const JTokenPtr&)>& visit) const override;

  JObjectPtr GetObject() const override;
  JObjectPtr ToJson() const override { return GetObject(); }
  JTokenPtr Copy() const override;
  void Write(JsonWriter& writer) const override;
  bool Equals(const JToken& other) const override { return this == &other; }
  std::size_t GetHashCode() const override { return std::hash<const void*>()(this); }

  // Merges `other` into this object (objects member by member, arrays index by index, anything
  // else replaced by a copy) and gives this object. Nothing of `other` is stored but copies.
  JObjectPtr Merge(const JObject& other);

  // The text's top-level object, or a null pointer (an array, or no token).
  static JObjectPtr Parse(std::string_view json);
  // The text's object, or a new empty object (or `def`) when the text is bad or holds no object.
  static JObjectPtr OptParse(std::string_view json);
  static JObjectPtr OptParse(std::string_view json, JObjectPtr def);

 private:
  friend struct ContainerOps;
  friend class JChildIterator<JObject>;
  std::size_t SkipFreed(std::size_t index) const {
    while (index < members_.size() && !members_[index].value) ++index;
    return index;
  }
  const JTokenPtr& ChildAt(std::size_t index) const { return members_[index].value; }
  // The place of the member, or -1.
  std::ptrdiff_t Find(std::string_view name) const;
  JTokenPtr FindValue(std::string_view name) const;
  void BuildIndex();

  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
  };
  // What an object needs only once members are removed or it grows large.
  struct Lookup {
    std::vector<std::uint32_t> freed;  // freed places, the last freed at the back
    // Built once the object is large: name -> place.
    std::unique_ptr<std::unordered_map<std::string, std::uint32_t, KeyHash, std::equal_to<>>> index;
  };
  std::vector<Member, pool::Allocator<Member>> members_;
  std::unique_ptr<Lookup> lookup_;
};

class JArray final : public JCollection {
 public:
  JArray() : JCollection(JType::Array) {}
  // The empty array followed by AddRange(sequence).
  template <std::ranges::range R>
    requires(!std::same_as<std::remove_cvref_t<R>, JArray>)
  explicit JArray(const R& sequence) : JCollection(JType::Array) {
    AddRange(sequence);
  }
  ~JArray() override;

  int Count() const override { return static_cast<int>(list_.size()); }
  // The first and last elements, null pointers when the array is empty.
  JTokenPtr First() const { return list_.empty() ? nullptr : list_.front(); }
  JTokenPtr Last() const { return list_.empty() ? nullptr : list_.back(); }
  // Out of range: JIndexOutOfRangeException.
  JTokenPtr operator[](int index) const override;
  // The name parsed as an int in the current culture; a name that is no number raises
  // JInvalidTypeException "Get[string]" / "Set[string]".
  JTokenPtr operator[](std::string_view name) const override;
  void Set(int index, JTokenArg value) override;
  void Set(std::string_view name, JTokenArg value) override;
  void Add(JTokenArg item);
  template <class R>
  void AddRange(const R& sequence) {
    for (const auto& element : sequence) Add(JToken::Create(element));
  }
  // Inserts before the index (0 to Count); another index raises std::out_of_range.
  void Insert(int index, JTokenArg item);
  // A bad index raises std::out_of_range.
  void RemoveAt(int index);
  // By node equality (JToken::AreEqual).
  bool Remove(const JTokenPtr& item);
  bool Contains(const JTokenPtr& item) const { return IndexOf(item) >= 0; }
  int IndexOf(const JTokenPtr& item) const;
  void Clear();
  // Copies the elements into `array` from `arrayIndex`; raises std::out_of_range when they do
  // not fit.
  void CopyTo(std::vector<JTokenPtr>& array, int arrayIndex) const;
  bool IsReadOnly() const { return false; }

  using Iterator = JChildIterator<JArray>;
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, list_.size()); }
  void ForEach(const std::function<void(const JTokenPtr&)>& visit) const override;

  JArrayPtr GetArray() const override;
  JTokenPtr Copy() const override;
  void Write(JsonWriter& writer) const override;
  bool Equals(const JToken& other) const override { return this == &other; }
  std::size_t GetHashCode() const override { return std::hash<const void*>()(this); }

  // Merges `other` into this array index by index and gives this array.
  JArrayPtr Merge(const JArray& other);

  static JArrayPtr Parse(std::string_view json);
  static JArrayPtr OptParse(std::string_view json);
  static JArrayPtr OptParse(std::string_view json, JArrayPtr def);

  // func(element) for each element; an empty function gives an empty list.
  template <class T>
  std::vector<T> ToList(const std::function<T(const JTokenPtr&)>& func) const {
    std::vector<T> result;
    if (!func) return result;
    result.reserve(list_.size());
    for (const JTokenPtr& element : list_) result.push_back(func(element));
    return result;
  }
  // Count entries, entry i being func(element i); an empty function leaves default values.
  template <class T>
  std::vector<T> ToArray(const std::function<T(const JTokenPtr&)>& func) const {
    std::vector<T> result(list_.size());
    if (!func) return result;
    for (std::size_t i = 0; i < list_.size(); ++i) result[i] = func(list_[i]);
    return result;
  }
  // item.ToJson() (or item->ToJson() for pointers) for each item.
  template <class Sequence>
  static JArrayPtr From(const Sequence& sequence) {
    auto array = std::make_shared<JArray>();
    for (const auto& item : sequence) {
      if constexpr (requires { item->ToJson(); }) array->Add(item->ToJson());
      else array->Add(item.ToJson());
    }
    return array;
  }
  // func(item) for each item (a null result becomes a JNull).
  template <class Sequence, class Func>
  static JArrayPtr From(const Sequence& sequence, Func func) {
    auto array = std::make_shared<JArray>();
    for (const auto& item : sequence) array->Add(JTokenArg(func(item)));
    return array;
  }

 private:
  friend struct ContainerOps;
  friend class JChildIterator<JArray>;
  std::size_t SkipFreed(std::size_t index) const { return index; }
  const JTokenPtr& ChildAt(std::size_t index) const { return list_[index]; }
  std::vector<JTokenPtr, pool::Allocator<JTokenPtr>> list_;
};

// ---- Create ----

namespace detail {
template <class T>
struct IsTokenPointer : std::false_type {};
template <class U>
struct IsTokenPointer<std::shared_ptr<U>> : std::bool_constant<std::is_base_of_v<JToken, U>> {};
template <class T>
struct IsOptional : std::false_type {};
template <class U>
struct IsOptional<std::optional<U>> : std::true_type {};
std::string TypeName(const std::type_info& type);
JTokenPtr MakeNull();
JTokenPtr MakeString(std::string_view text);
JTokenPtr MakeBool(bool value);
JTokenPtr MakeInt(std::int32_t value);
JTokenPtr MakeLong(std::int64_t value);
JTokenPtr MakeFloat(float value);
JTokenPtr MakeDouble(double value);
}  // namespace detail

template <class T>
JTokenPtr JToken::Create(const T& value) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, std::nullptr_t>) {
    return detail::MakeNull();
  } else if constexpr (detail::IsTokenPointer<U>::value) {
    if (!value) return detail::MakeNull();
    return value;
  } else if constexpr (detail::IsOptional<U>::value) {
    if (!value) return detail::MakeNull();
    return Create(*value);
  } else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>) {
    return detail::MakeString(value);
  } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
    if (!value) return detail::MakeNull();
    return detail::MakeString(value);
  } else if constexpr (std::is_array_v<U> &&
                       std::is_same_v<std::remove_cv_t<std::remove_extent_t<U>>, char>) {
    return detail::MakeString(value);
  } else if constexpr (std::is_same_v<U, bool>) {
    return detail::MakeBool(value);
  } else if constexpr (std::is_same_v<U, int>) {
    return detail::MakeInt(value);
  } else if constexpr (std::is_same_v<U, float>) {
    return detail::MakeFloat(value);
  } else if constexpr (std::is_same_v<U, long> || std::is_same_v<U, long long>) {
    return detail::MakeLong(value);
  } else if constexpr (std::is_same_v<U, double>) {
    return detail::MakeDouble(value);
  } else if constexpr (std::ranges::range<const U>) {
    auto array = std::make_shared<JArray>();
    array->AddRange(value);
    return array;
  } else {
    throw JInvalidTypeException::ForCast(detail::TypeName(typeid(U)),
                                         detail::TypeName(typeid(JToken)));
  }
}

}  // namespace VelPlugin::Data::Json
