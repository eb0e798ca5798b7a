/*
 * Builds trees of JSON nodes from text, writes them back as text, and converts scalar values
 * between numbers, strings and booleans. Parsing tries DirectBuilder first, which scans the text
 * in one pass; when it gives up, a JsonReader starts again at the first byte and BuildToken makes
 * the nodes from its tokens. The Get accessors of the base token give no value, so As throws and
 * Opt falls back to a default until a node kind supplies its own. Name boxes come from a pool and
 * are shared by reference count, so renaming one holder must leave the others alone.
 */
#include "framework/json/json_token.hpp"

#include <cxxabi.h>

#include <array>
#include <memory>
#include <vector>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/text/culture.hpp"
#include "framework/json/container_ops.hpp"
#include "framework/json/json_reader.hpp"
#include "framework/json/json_writer.hpp"
#include "framework/json/node_pool.hpp"
#include "framework/json/utf8.hpp"

namespace VelPlugin::Data::Json {

using engine::text::Culture;

// ---- kinds, symbols and exceptions ----

std::string_view ToString(JType type) {
  switch (type) {
    case JType::None: return "None";
    case JType::Null: return "Null";
    case JType::Bool: return "Bool";
    case JType::Number: return "Number";
    case JType::String: return "String";
    case JType::Object: return "Object";
    case JType::Array: return "Array";
  }
  // Reached by a value with no case above, such as an integer cast to JType; without it the
  // function would end with no result.
  return "Unknown";
}

std::string SymbolName(int symbol) {
  // The order must follow ParserToken from None to Epsilon, since a name is found by its distance
  // from None: None + 1 gives "Number". A token put between them needs its name at the same place
  // here, or the later names shift and the last one reads past the table.
  static constexpr const char* kNames[] = {
      "None", "Number", "True", "False", "Null", "CharSeq", "Char", "Text", "Object",
      "ObjectPrime", "Pair", "PairRest", "Array", "ArrayPrime", "Value", "ValueRest", "String",
      "End", "Epsilon",
  };
  int first = static_cast<int>(ParserToken::None);
  if (symbol >= first && symbol <= static_cast<int>(ParserToken::Epsilon)) {
    return kNames[symbol - first];
  }
  return std::to_string(symbol);
}

JsonException::JsonException() : std::runtime_error("Error in the application.") {}
JsonException::JsonException(const std::string& message) : std::runtime_error(message) {}
JsonException::JsonException(const std::string& message, std::exception_ptr inner)
    : std::runtime_error(message), inner_(std::move(inner)) {}
JsonException::JsonException(ParserToken token, std::exception_ptr inner)
    : std::runtime_error("Invalid token '" + SymbolName(static_cast<int>(token)) +
                         "' in input string"),
      inner_(std::move(inner)) {}

namespace {
// A negative code has no UTF-8 form, so U+FFFF takes its place and the message still has a
// character between its quotes.
std::string CharacterText(int character) {
  std::string text;
  utf8::Append(text, character < 0 ? 0xFFFF : character);
  return text;
}
}  // namespace

JsonException::JsonException(int character, std::exception_ptr inner)
    : std::runtime_error("Invalid character '" + CharacterText(character) + "' in input string"),
      inner_(std::move(inner)) {}

// A token without a name shows an empty one, so AsInt on a nameless string reads: Try to do
// AsInt() on String token! (name="").
JInvalidTypeException JInvalidTypeException::ForToken(const JToken& token,
                                                      std::string_view operation) {
  return JInvalidTypeException("Try to do " + std::string(operation) + "() on " +
                               std::string(ToString(token.Type())) + " token! (name=\"" +
                               token.Name().value_or("") + "\")");
}

// An empty value type means that there was no value to cast, and is printed as null.
JInvalidTypeException JInvalidTypeException::ForCast(std::string_view valueType,
                                                     std::string_view targetType) {
  return JInvalidTypeException("Can not cast from " +
                               std::string(valueType.empty() ? "null" : valueType) + " to " +
                               std::string(targetType) + "!");
}

// Index 5 in a three-element array named items reads: Index 5 out of array range!
// (count=3,name="items").
JIndexOutOfRangeException::JIndexOutOfRangeException(const JArray& array, int index)
    : JsonException("Index " + std::to_string(index) + " out of array range! (count=" +
                    std::to_string(array.Count()) + ",name=\"" + array.Name().value_or("") +
                    "\")") {}

std::string NestingTooDeepMessage() {
  return "JSON nesting is deeper than " + std::to_string(kMaxNestingDepth) + " levels";
}

// ---- making nodes ----

namespace detail {
std::string TypeName(const std::type_info& type) {
  int status = 0;
  // The demangled text is allocated with malloc and owned here. `full` looks into it, so the free
  // has to wait until the loop has copied the characters. When demangling fails the raw name is
  // used, and freeing a null pointer does nothing.
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string_view full = status == 0 && name ? name : type.name();
  // Full names are written with dots between the namespaces: "VelPlugin.Data.Json.JToken".
  std::string result;
  result.reserve(full.size());
  for (std::size_t i = 0; i < full.size(); ++i) {
    if (full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') {
      result += '.';
      ++i;
    } else {
      result += full[i];
    }
  }
  std::free(name);
  return result;
}
// No text gives a reference without a box, which is not the same as a box with an empty string. A
// new box starts with a count of 1, for the reference returned.
NameRef NameRef::Make(std::optional<std::string> text) {
  NameRef name;
  if (!text) return name;
  NameBox* box = pool::Allocator<NameBox>().allocate(1);
  name.box_ = new (box) NameBox{std::move(text), 1};
  return name;
}

// Makes a box even for an empty text, and copies the text, so the view need not outlive the call.
NameRef NameRef::Make(std::string_view text) {
  NameRef name;
  NameBox* box = pool::Allocator<NameBox>().allocate(1);
  name.box_ = new (box) NameBox{std::optional<std::string>(std::in_place, text), 1};
  return name;
}

// Rewrites the text in place only when this is the single reference to the box. A shared box stays
// as it is and this reference moves to a new one, so the other holders keep their name. Assigning
// no text also goes through Make and leaves the reference without a box.
void NameRef::Assign(std::optional<std::string> text) {
  // Acquire order keeps the write to the text from moving ahead of this check of the count.
  if (box_ && text && __atomic_load_n(&box_->refs, __ATOMIC_ACQUIRE) == 1) {
    box_->text = std::move(text);
    return;
  }
  *this = Make(std::move(text));
}

// The box was built by placement new in pool memory, so the destructor is called by hand and the
// block returns to the same kind of allocator; a plain delete would not match. No reference may be
// left when this runs.
void NameRef::Destroy(NameBox* box) noexcept {
  box->~NameBox();
  pool::Allocator<NameBox>().deallocate(box, 1);
}

JTokenPtr MakeNull() { return pool::New<JNull>(); }
JTokenPtr MakeString(std::string_view text) { return pool::New<JString>(std::string(text)); }
JTokenPtr MakeBool(bool value) { return pool::New<JBool>(value); }
JTokenPtr MakeInt(std::int32_t value) { return pool::New<JInt>(value); }
JTokenPtr MakeLong(std::int64_t value) { return pool::New<JLong>(value); }
JTokenPtr MakeFloat(float value) { return pool::New<JFloat>(value); }
JTokenPtr MakeDouble(double value) { return pool::New<JDouble>(value); }
}  // namespace detail

JTokenArg::JTokenArg(int value) : token_(detail::MakeInt(value)) {}
// The kind of node follows the type of the argument, not its size: 5 gives an Int and 5L a Long.
JTokenArg::JTokenArg(long value) : token_(detail::MakeLong(value)) {}
JTokenArg::JTokenArg(long long value) : token_(detail::MakeLong(value)) {}
JTokenArg::JTokenArg(float value) : token_(detail::MakeFloat(value)) {}
JTokenArg::JTokenArg(double value) : token_(detail::MakeDouble(value)) {}
JTokenArg::JTokenArg(bool value) : token_(detail::MakeBool(value)) {}
// A null pointer leaves the token empty, and Take later turns that into a Null node.
JTokenArg::JTokenArg(const char* text) : token_(text ? detail::MakeString(text) : nullptr) {}
JTokenArg::JTokenArg(std::string text) : token_(pool::New<JString>(std::move(text))) {}
JTokenArg::JTokenArg(std::string_view text) : token_(detail::MakeString(text)) {}

// Gives the node away, so it can be called on an expiring argument only. The receiver gets a Null
// node, not a null pointer, when the argument was empty.
JTokenPtr JTokenArg::Take() && {
  if (!token_) return detail::MakeNull();
  return std::move(token_);
}

// ---- accessors of the base ----

std::int32_t JToken::AsInt() const {
  // The pattern for the numbers, booleans, plain values and containers below: As and Opt both ask
  // Get and differ only in what they do without a value. The optional is tested, not the number,
  // so 0 counts as a value.
  if (auto value = GetInt()) return *value;
  throw JInvalidTypeException::ForToken(*this, "AsInt");
}
std::int32_t JToken::OptInt(std::int32_t def) const { return GetInt().value_or(def); }
std::optional<std::int32_t> JToken::GetInt() const { return std::nullopt; }

std::int64_t JToken::AsLong() const {
  if (auto value = GetLong()) return *value;
  throw JInvalidTypeException::ForToken(*this, "AsLong");
}
std::int64_t JToken::OptLong(std::int64_t def) const { return GetLong().value_or(def); }
std::optional<std::int64_t> JToken::GetLong() const { return std::nullopt; }

float JToken::AsFloat() const {
  if (auto value = GetFloat()) return *value;
  throw JInvalidTypeException::ForToken(*this, "AsFloat");
}
float JToken::OptFloat(float def) const { return GetFloat().value_or(def); }
std::optional<float> JToken::GetFloat() const { return std::nullopt; }

double JToken::AsDouble() const {
  if (auto value = GetDouble()) return *value;
  throw JInvalidTypeException::ForToken(*this, "AsDouble");
}
double JToken::OptDouble(double def) const { return GetDouble().value_or(def); }
std::optional<double> JToken::GetDouble() const { return std::nullopt; }

bool JToken::AsBool() const {
  if (auto value = GetBool()) return *value;
  throw JInvalidTypeException::ForToken(*this, "AsBool");
}
bool JToken::OptBool(bool def) const { return GetBool().value_or(def); }
std::optional<bool> JToken::GetBool() const { return std::nullopt; }

// Unlike AsInt, the base forms of AsString and OptString do not ask GetString. A kind that holds
// text has to supply each of the three itself; supplying GetString alone would leave this one
// throwing.
const std::string& JToken::AsString() const {
  throw JInvalidTypeException::ForToken(*this, "AsString");
}
std::string JToken::OptString(std::string def) const { return def; }
std::optional<std::string> JToken::GetString() const { return std::nullopt; }

JPlainValue JToken::AsValue() const {
  if (auto value = GetValue()) return *value;
  throw JInvalidTypeException::ForToken(*this, "AsValue");
}
JPlainValue JToken::OptValue(JPlainValue def) const {
  if (auto value = GetValue()) return *value;
  return def;
}
std::optional<JPlainValue> JToken::GetValue() const { return std::nullopt; }

JObjectPtr JToken::AsObject() const {
  if (auto value = GetObject()) return value;
  throw JInvalidTypeException::ForToken(*this, "AsObject");
}
// `def` comes back as given, so a null default gives a null result; the overload without a
// parameter gives an empty object instead.
JObjectPtr JToken::OptObject(JObjectPtr def) const {
  if (auto value = GetObject()) return value;
  return def;
}
// The new object is not stored in this token, so members added to it do not show up in the tree.
JObjectPtr JToken::OptObject() const {
  if (auto value = GetObject()) return value;
  return pool::New<JObject>();
}
JObjectPtr JToken::GetObject() const { return nullptr; }

JArrayPtr JToken::AsArray() const {
  if (auto value = GetArray()) return value;
  throw JInvalidTypeException::ForToken(*this, "AsArray");
}
JArrayPtr JToken::OptArray(JArrayPtr def) const {
  if (auto value = GetArray()) return value;
  return def;
}
JArrayPtr JToken::OptArray() const {
  if (auto value = GetArray()) return value;
  return pool::New<JArray>();
}
JArrayPtr JToken::GetArray() const { return nullptr; }

JCollectionPtr JToken::AsCollection() const {
  if (auto value = GetCollection()) return value;
  throw JInvalidTypeException::ForToken(*this, "AsCollection");
}
JCollectionPtr JToken::OptCollection(JCollectionPtr def) const {
  if (auto value = GetCollection()) return value;
  return def;
}
// The fallback for a token that is no collection is an empty array, not an empty object.
JCollectionPtr JToken::OptCollection() const {
  if (auto value = GetCollection()) return value;
  return pool::New<JArray>();
}
JCollectionPtr JToken::GetCollection() const { return nullptr; }

// The base has neither members nor elements, so indexing, Set and Count all throw; the message
// tells the two forms of index apart.
JTokenPtr JToken::operator[](std::string_view) const {
  throw JInvalidTypeException::ForToken(*this, "Get[string]");
}
JTokenPtr JToken::operator[](int) const { throw JInvalidTypeException::ForToken(*this, "Get[int]"); }
void JToken::Set(std::string_view, JTokenArg) {
  throw JInvalidTypeException::ForToken(*this, "Set[string]");
}
void JToken::Set(int, JTokenArg) { throw JInvalidTypeException::ForToken(*this, "Set[int]"); }
int JToken::Count() const { throw JInvalidTypeException::ForToken(*this, "Count"); }

// A path lookup does not throw as indexing does: the answer is a JNone made from the path, so the
// caller has a token to go on with.
JTokenPtr JToken::Get(std::string_view path) const {
  return pool::New<JNone>(std::string(path));
}

// Nothing is cached: each call walks the tree with a new writer, so later changes show in the next
// result. Number nodes replace this with a form that depends on the culture.
std::string JToken::ToString() const {
  JsonWriter writer;
  Write(writer);
  return writer.TakeString();
}

std::string JToken::ToFormatString() const {
  JsonWriter writer;
  writer.SetPrettyPrint(true);
  Write(writer);
  return writer.TakeString();
}

// Two null pointers are equal and a null never equals a node. Both tests must come before Equals,
// which needs two real nodes.
bool JToken::AreEqual(const JTokenPtr& a, const JTokenPtr& b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return a->Equals(*b);
}

// ---- parsing ----

namespace {

// The node of a scalar token; a null pointer for tokens that start no scalar.
JTokenPtr ScalarNode(JsonToken token, JsonValue& value) {
  switch (token) {
    case JsonToken::Null:
      return pool::New<JNull>();
    case JsonToken::String:
      // Moves the text out, so the caller must not use the string in `value` afterwards.
      return pool::New<JString>(std::move(std::get<std::string>(value)));
    case JsonToken::Boolean:
      return pool::New<JBool>(std::get<bool>(value));
    case JsonToken::Int:
      return pool::New<JInt>(std::get<std::int32_t>(value));
    case JsonToken::Float:
      return pool::New<JFloat>(std::get<float>(value));
    case JsonToken::Double:
      return pool::New<JDouble>(std::get<double>(value));
    case JsonToken::Long:
      // A Long token may carry a signed or an unsigned value. An unsigned 18446744073709551615
      // fails this test and becomes the double 1.8446744073709552e19.
      if (const auto* signedValue = std::get_if<std::int64_t>(&value)) {
        return pool::New<JLong>(*signedValue);
      }
      // Beyond the signed range: the nearest double keeps the magnitude.
      return pool::New<JDouble>(static_cast<double>(std::get<std::uint64_t>(value)));
    default:
      return nullptr;
  }
}

// The reader must already stand on the first token of the value. A scalar reads no further and a
// container reads up to its own end token, so the next Read in the calling loop reaches what
// follows the value. `depth` is the number of containers around the value, 0 at the top.
JTokenPtr BuildToken(JsonReader& reader, int depth) {
  switch (reader.Token()) {
    case JsonToken::ArrayStart: {
      // Tested before going deeper, so the recursion stays bounded whatever the input. With depth
      // starting at 0, kMaxNestingDepth containers may lie inside one another and the next one
      // throws.
      if (depth >= kMaxNestingDepth) throw JsonException(NestingTooDeepMessage());
      auto array = pool::New<JArray>();
      while (reader.Read() && reader.Token() != JsonToken::ArrayEnd) {
        JTokenPtr element = BuildToken(reader, depth + 1);
        if (!element) break;
        array->Add(std::move(element));
      }
      return array;
    }
    case JsonToken::ObjectStart: {
      if (depth >= kMaxNestingDepth) throw JsonException(NestingTooDeepMessage());
      auto object = pool::New<JObject>();
      while (reader.Read() && reader.Token() != JsonToken::ObjectEnd) {
        if (reader.Token() != JsonToken::PropertyName) continue;
        // The name has to be taken before the next Read, which moves the reader on to the value.
        std::string name = reader.TakeString();
        if (!reader.Read()) break;
        JTokenPtr member = BuildToken(reader, depth + 1);
        if (!member) break;
        object->Set(name, std::move(member));
      }
      return object;
    }
    case JsonToken::String:
      // Takes the text from the reader; the default branch would first copy the whole value.
      return pool::New<JString>(reader.TakeString());
    default: {
      JsonValue value = reader.Value();
      return ScalarNode(reader.Token(), value);
    }
  }
}

// A stack whose entries keep their places while it grows (values are built where they will
// stay while nested values are pushed after them). Places are blocks of a fixed count, kept for
// reuse when the stack shrinks; a place above the top holds a default value.
template <class T>
class StableStack {
 public:
  // Walks entries [index, end) in order.
  class Cursor {
   public:
    // Keeps an index and not a pointer, since neighbouring entries may lie in different blocks.
    // The stack must outlive the cursor.
    Cursor(StableStack& stack, std::size_t index) : stack_(&stack), index_(index) {}
    T& operator*() const { return (*stack_)[index_]; }
    Cursor& operator++() {
      ++index_;
      return *this;
    }
    std::ptrdiff_t operator-(const Cursor& other) const {
      return static_cast<std::ptrdiff_t>(index_) - static_cast<std::ptrdiff_t>(other.index_);
    }
    bool operator!=(const Cursor& other) const { return index_ != other.index_; }

   private:
    StableStack* stack_;
    std::size_t index_;
  };

  std::size_t size() const { return size_; }
  T& emplace_back() {
    // A block is added only when every place is in use. Growing the vector moves the block
    // pointers, not the entries, so a reference returned here stays valid through later pushes.
    if (size_ == blocks_.size() * kBlock) blocks_.push_back(std::make_unique<T[]>(kBlock));
    T& place = (*this)[size_];
    ++size_;
    return place;
  }
  // With 256 entries to a block, index 600 is place 88 of block 2.
  T& operator[](std::size_t index) { return blocks_[index / kBlock][index % kBlock]; }
  Cursor at(std::size_t index) { return Cursor(*this, index); }
  // Drops the entries from `first` on; their places hold default values again.
  void truncate(std::size_t first) {
    // emplace_back hands out places without resetting them, so without this a new member could
    // start with the `unique` mark of an earlier one. The assignment also lets go of the nodes and
    // names still held.
    for (std::size_t i = first; i < size_; ++i) (*this)[i] = T{};
    size_ = first;
  }

 private:
  static constexpr std::size_t kBlock = 256;
  std::vector<std::unique_ptr<T[]>> blocks_;
  std::size_t size_ = 0;
};

// A direct builder for plain, well-formed JSON text. It gives up (Build gives false) at anything
// else: comments, single quotes, lone surrogate escapes, bytes that are not UTF-8, too deep a
// nesting, and every malformed text. The full reader then reads the text from the start, so
// the results and errors are always the reader's own; this path only makes the common case fast.
class DirectBuilder {
 public:
  // Keeps pointers into the text without copying it, so the text must outlive the builder. Use one
  // builder for one Build: the position and the stacks are not reset.
  explicit DirectBuilder(std::string_view text)
      : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {}

  bool Build(JTokenPtr& result) {
    SkipSpace();
    // Empty texts and top-level scalars are left to the reader. Every number or literal parsed
    // here therefore lies inside a container, which Number and Literal rely on.
    if (p_ == end_ || (*p_ != '{' && *p_ != '[')) return false;
    if (!Value(result, 0)) return false;
    // The reader looks at one more token after the top-level value: its errors stand.
    Lexer lexer(std::string_view(p_, static_cast<std::size_t>(end_ - p_)));
    // The token itself is not used. Only an exception counts, and it leaves Parse directly, with
    // no second attempt by the reader.
    lexer.NextToken();
    return true;
  }

 private:
  // A member waiting for the end of its object.
  struct PendingMember {
    detail::NameRef name;
    JTokenPtr value;
    bool unique = false;  // no other member of the object has this name
  };

  // Recent member names: records repeat their names, and the nodes and places that carry the
  // same name share it.
  class NameCache {
   public:
    // The name of the text; `slot` becomes the text's place (equal texts, equal places), or
    // kSlots for a text too long to keep.
    detail::NameRef Get(std::string_view text, std::size_t& place) {
      place = kSlots;
      // 32 bytes is the most that the loads in Place and Same cover. Raising this limit alone
      // would let two different names pass as equal.
      if (text.size() > 32) return detail::NameRef::Make(text);
      place = Place(text);
      detail::NameRef& slot = slots_[place];
      // A slot keeps one name, and another text that lands there replaces it. Nodes with the
      // earlier name hold their own references and are not affected.
      if (!slot || !Same(slot.Key(), text)) slot = detail::NameRef::Make(text);
      return slot;
    }

    // Tied to two other spots: Place keeps the top 6 bits of its hash (2^6 = 64), and Object marks
    // each slot with one bit of a 64-bit mask.
    static constexpr std::size_t kSlots = 64;

   private:
    static std::uint64_t Load8(const char* p) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      return word;
    }
    static std::uint64_t Load4(const char* p) {
      std::uint32_t word;
      std::memcpy(&word, p, 4);
      return word;
    }

    // The slot of a name of at most 32 bytes, from a few overlapping words of it (no byte
    // outside the name is read).
    static std::size_t Place(std::string_view text) {
      const char* p = text.data();
      const std::size_t n = text.size();
      std::uint64_t a = 0;
      std::uint64_t b = 0;
      // A name of 10 bytes is read at offsets 0 and 2, one of 20 bytes at 0, 12, 8 and 4, so every
      // byte has a say in the place.
      if (n >= 8) {
        a = Load8(p);
        b = Load8(p + n - 8);
        if (n > 16) {
          a ^= Load8(p + 8) * 0xFF51AFD7ED558CCDULL;
          b ^= Load8(p + n - 16) * 0xC4CEB9FE1A85EC53ULL;
        }
      } else if (n >= 4) {
        a = Load4(p);
        b = Load4(p + n - 4);
      } else if (n > 0) {
        // For one to three bytes, the first, middle and last cover them all. An empty name takes
        // none of the branches and gets place 0.
        a = static_cast<unsigned char>(p[0]) | (std::uint64_t{static_cast<unsigned char>(p[n / 2])} << 8);
        b = static_cast<unsigned char>(p[n - 1]);
      }
      std::uint64_t hash = (a * 0x9E3779B97F4A7C15ULL) ^ (b * 0xC2B2AE3D27D4EB4FULL) ^ n;
      hash ^= hash >> 29;
      return static_cast<std::size_t>((hash * 0xBF58476D1CE4E5B9ULL) >> 58) & (kSlots - 1);
    }

    // Equal names of at most 32 bytes, compared through the same overlapping words.
    static bool Same(const std::string& key, std::string_view text) {
      const std::size_t n = text.size();
      // Equal sizes let the loads below use one length for both texts; otherwise they could read
      // past the shorter one.
      if (key.size() != n) return false;
      const char* a = key.data();
      const char* b = text.data();
      if (n >= 8) {
        bool same = Load8(a) == Load8(b) && Load8(a + n - 8) == Load8(b + n - 8);
        // The first 16 and the last 16 bytes meet at a length of 32 and overlap below it, so no
        // byte goes uncompared.
        if (n > 16) same = same && Load8(a + 8) == Load8(b + 8) && Load8(a + n - 16) == Load8(b + n - 16);
        return same;
      }
      if (n >= 4) return Load4(a) == Load4(b) && Load4(a + n - 4) == Load4(b + n - 4);
      for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return false;
      }
      return true;
    }

    std::array<detail::NameRef, kSlots> slots_;
  };

  static bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  void SkipSpace() {
    while (p_ != end_ && IsSpace(*p_)) ++p_;
  }

  bool Value(JTokenPtr& out, int depth) {
    // Reads a byte without a check, so callers must make sure that p_ is before end_. On success
    // p_ stands after the value; after a failure its position no longer matters, as the whole
    // attempt is dropped.
    switch (*p_) {
      case '{':
        return Object(out, depth);
      case '[':
        return Array(out, depth);
      case '"': {
        ++p_;
        std::string_view text;
        if (!String(text)) return false;
        // Copied at once, because the view may lie in scratch_, which the next escaped string
        // overwrites.
        out = pool::New<JString>(std::string(text));
        return true;
      }
      case 't':
        return Literal("true", out, [] { return pool::New<JBool>(true); });
      case 'f':
        return Literal("false", out, [] { return pool::New<JBool>(false); });
      case 'n':
        return Literal("null", out, [] { return pool::New<JNull>(); });
      default:
        return Number(out);
    }
  }

  template <class Make>
  bool Literal(std::string_view word, JTokenPtr& out, Make make) {
    // The size test keeps the view inside the text. What follows the word is left to the
    // container: in [truex] the array finds x where it needs a comma or a bracket, and gives up.
    if (static_cast<std::size_t>(end_ - p_) < word.size() ||
        std::string_view(p_, word.size()) != word) {
      return false;
    }
    p_ += word.size();
    out = make();
    return true;
  }

  bool Number(JTokenPtr& out) {
    const char* start = p_;
    bool negative = false;
    if (p_ != end_ && *p_ == '-') {
      negative = true;
      ++p_;
    }
    if (p_ == end_) return false;
    const char* digits = p_;
    std::uint64_t magnitude = 0;
    // A leading zero stands alone: 012 ends after the 0, and the 1 then fails the test of what may
    // follow a number.
    if (*p_ == '0') {
      ++p_;
    } else if (*p_ >= '1' && *p_ <= '9') {
      while (p_ != end_ && IsDigit(*p_)) {
        // May wrap around on long numbers, which unsigned arithmetic permits. The magnitude is
        // used only on the two paths below that limit the digits, to 18 and to 15.
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(*p_ - '0');
        ++p_;
      }
    } else {
      return false;
    }
    const std::size_t integerDigits = static_cast<std::size_t>(p_ - digits);
    bool real = false;
    bool exponent = false;
    std::size_t fractionDigits = 0;
    if (p_ != end_ && *p_ == '.') {
      real = true;
      ++p_;
      if (p_ == end_ || !IsDigit(*p_)) return false;
      const char* fraction = p_;
      while (p_ != end_ && IsDigit(*p_)) {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(*p_ - '0');
        ++p_;
      }
      fractionDigits = static_cast<std::size_t>(p_ - fraction);
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      real = true;
      exponent = true;
      ++p_;
      if (p_ == end_ || !(IsDigit(*p_) || *p_ == '+' || *p_ == '-')) return false;
      ++p_;
      while (p_ != end_ && IsDigit(*p_)) ++p_;
    }
    // A number ends at white space (used up) or before ',', ']' or '}'.
    if (p_ == end_) return false;
    // Cut before the white space is stepped over, so ClassifyNumber gets the bare number.
    std::string_view text(start, static_cast<std::size_t>(p_ - start));
    if (IsSpace(*p_)) ++p_;
    else if (*p_ != ',' && *p_ != ']' && *p_ != '}') return false;
    // 18 digits reach at most 999999999999999999, well under the 64-bit limit of about 9.22e18,
    // while 19 may not fit. So -12 becomes an Int and 3000000000, above 2147483647, a Long.
    if (!real && integerDigits <= 18) {
      // Exact in 64 bits: an Int when it fits 32 bits, else a Long (as ClassifyNumber gives).
      const std::int64_t value =
          negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
      if (value >= std::numeric_limits<std::int32_t>::min() &&
          value <= std::numeric_limits<std::int32_t>::max()) {
        out = pool::New<JInt>(static_cast<std::int32_t>(value));
      } else {
        out = pool::New<JLong>(value);
      }
      return true;
    }
    // 15 digits stay below 2^53, up to which a double holds every whole number exactly.
    if (real && !exponent && integerDigits + fractionDigits <= 15) {
      // The digits and the power of ten are exact doubles, so one division gives the nearest
      // double, as the full conversion does; below 1e15 it is a Float (as ClassifyNumber gives).
      static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
      // -12.50 has magnitude 1250 and two fraction digits: 1250 / 100 = 12.5, negated afterwards.
      // Negating the quotient and not the integer keeps the sign of -0.0.
      const double quotient = static_cast<double>(magnitude) / kPowers[fractionDigits];
      out = pool::New<JFloat>(static_cast<float>(negative ? -quotient : quotient));
      return true;
    }
    JsonValue value;
    JsonToken token = ClassifyNumber(text, value);
    out = ScalarNode(token, value);
    return true;
  }

  // Four bytes must be there already. 00e9 gives 14 * 16 + 9 = 233; any other character than a hex
  // digit gives -1, which no valid unit can be.
  static int Hex4(const char* p) {
    int unit = 0;
    for (int i = 0; i < 4; ++i) {
      char c = p[i];
      int digit = c >= '0' && c <= '9' ? c - '0'
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (digit < 0) return -1;
      unit = unit * 16 + digit;
    }
    return unit;
  }

  // Moves p_ past a valid UTF-8 character starting at p_; false when there is none.
  bool SkipUtf8() {
    std::size_t pos = static_cast<std::size_t>(p_ - begin_);
    std::string_view all(begin_, static_cast<std::size_t>(end_ - begin_));
    if (utf8::Decode(all, pos) < 0) return false;
    p_ = begin_ + pos;
    return true;
  }

  // After the opening quote; leaves p_ after the closing one. A text without escapes is given
  // as a slice of the source, any other as a view of scratch_ (valid until the next string).
  bool String(std::string_view& result) {
    const char* start = p_;
    while (true) {
      // Eight bytes at a time while none is a quote, a backslash or above ASCII.
      while (end_ - p_ >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p_, 8);
        constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
        constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
        // The XOR makes a byte zero where it equals the wanted character. Subtracting 1 then sets
        // its top bit, and the ~ term screens out bytes that had that bit before. Or-ing in the
        // word itself catches bytes from 0x80 up. The test tells only that the run stops within
        // these eight bytes; the loop below finds where.
        const std::uint64_t quote = word ^ (kOnes * '"');
        const std::uint64_t slash = word ^ (kOnes * '\\');
        if ((((quote - kOnes) & ~quote) | ((slash - kOnes) & ~slash) | word) & kHighs) break;
        p_ += 8;
      }
      while (p_ != end_) {
        unsigned char b = static_cast<unsigned char>(*p_);
        if (b == '"' || b == '\\' || b >= 0x80) break;
        ++p_;
      }
      if (p_ == end_) return false;
      if (*p_ == '"') {
        result = std::string_view(start, static_cast<std::size_t>(p_ - start));
        ++p_;
        return true;
      }
      if (*p_ == '\\') break;
      // `start` stays put, so after a valid character the scan goes on and the slice still covers
      // the whole text.
      if (!SkipUtf8()) return false;
    }
    // From the first escape on, the result differs from the source. The part scanned so far is
    // copied, with p_ still on the backslash for Escaped.
    scratch_.assign(start, static_cast<std::size_t>(p_ - start));
    if (!Escaped(scratch_)) return false;
    result = scratch_;
    return true;
  }

  // The rest of a text from its first escape on, appended to `out`.
  bool Escaped(std::string& out) {
    while (true) {
      const char* run = p_;
      while (p_ != end_) {
        unsigned char b = static_cast<unsigned char>(*p_);
        if (b == '"' || b == '\\' || b >= 0x80) break;
        ++p_;
      }
      // The plain run goes in before the byte that stopped it is handled, which keeps the order of
      // the text.
      out.append(run, static_cast<std::size_t>(p_ - run));
      if (p_ == end_) return false;
      unsigned char b = static_cast<unsigned char>(*p_);
      if (b == '"') {
        ++p_;
        return true;
      }
      if (b >= 0x80) {
        const char* character = p_;
        if (!SkipUtf8()) return false;
        out.append(character, p_);
        continue;
      }
      // An escape.
      if (end_ - p_ < 2) return false;
      char c = p_[1];
      p_ += 2;
      switch (c) {
        case '"': case '\'': case '/': case '\\': out += c; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          if (end_ - p_ < 4) return false;
          int unit = Hex4(p_);
          if (unit < 0) return false;
          p_ += 4;
          if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
          if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (end_ - p_ < 6 || p_[0] != '\\' || p_[1] != 'u') return false;
            int low = Hex4(p_ + 2);
            // The -1 that Hex4 gives for bad digits is below 0xDC00, so it is turned away here
            // too.
            if (low < 0xDC00 || low > 0xDFFF) return false;
            p_ += 6;
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
          }
          utf8::Append(out, unit);
          break;
        }
        default:
          return false;
      }
    }
  }

  bool Array(JTokenPtr& out, int depth) {
    if (depth >= kMaxNestingDepth) return false;
    ++p_;
    auto array = pool::New<JArray>();
    SkipSpace();
    if (p_ != end_ && *p_ == ']') {
      ++p_;
      out = std::move(array);
      return true;
    }
    // Elements gather on the shared stack and move into the array at its end, so the array
    // gets its exact size at once.
    const std::size_t first = elements_.size();
    // In [1,[2,3],4] the outer array puts 1 at place 0 and keeps place 1 for the inner array,
    // which gathers 2 and 3 at places 2 and 3 and cuts the stack back to 2. Then 4 takes place 2.
    // A finished inner array leaves only its own entry, so the elements of one array lie side by
    // side.
    while (true) {
      if (p_ == end_) return false;
      // Made in its place on the stack, which keeps it where it is while nested values grow
      // the stack.
      if (!Value(elements_.emplace_back(), depth + 1)) return false;
      SkipSpace();
      if (p_ == end_) return false;
      if (*p_ == ']') {
        ++p_;
        ContainerOps::AdoptElements(*array, elements_.at(first), elements_.at(elements_.size()));
        // Comes after AdoptElements, which still needs the entries. `out` may itself be a place on
        // this stack, but one below `first`, so it is not reset.
        elements_.truncate(first);
        out = std::move(array);
        return true;
      }
      if (*p_ != ',') return false;
      // A value must follow a comma: in [1,] the closing bracket reaches Number, which refuses it.
      ++p_;
      SkipSpace();
    }
  }

  bool Object(JTokenPtr& out, int depth) {
    if (depth >= kMaxNestingDepth) return false;
    ++p_;
    auto object = pool::New<JObject>();
    SkipSpace();
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      out = std::move(object);
      return true;
    }
    const std::size_t first = members_.size();
    std::uint64_t taken = 0;  // the name places of the members so far
    while (true) {
      if (p_ == end_ || *p_ != '"') return false;
      ++p_;
      // The reference is used again after the value is parsed. Nested objects push members
      // meanwhile, which is fine only because StableStack does not move its entries.
      PendingMember& member = members_.emplace_back();
      std::string_view name;
      if (!String(name)) return false;
      std::size_t place;
      // Has to come before the value is parsed, since `name` may be a view of scratch_ and a
      // string in the value can overwrite it.
      member.name = names_.Get(name, place);
      // The mark leans towards false: names over 32 bytes, and different names that share a slot,
      // are not called unique. In {"a":1,"a":2} the second name finds its bit taken and goes on as
      // a possible repeat.
      if (place < NameCache::kSlots) {
        // Texts in different places differ: a name whose place no earlier member took is new.
        const std::uint64_t bit = std::uint64_t{1} << place;
        member.unique = (taken & bit) == 0;
        taken |= bit;
      }
      SkipSpace();
      if (p_ == end_ || *p_ != ':') return false;
      ++p_;
      SkipSpace();
      if (p_ == end_) return false;
      if (!Value(member.value, depth + 1)) return false;
      // The node gets its name while the pending member still holds it; the loop below moves that
      // reference away.
      ContainerOps::Name(*member.value, member.name);
      SkipSpace();
      if (p_ == end_) return false;
      if (*p_ == '}') {
        ++p_;
        // Makes room for one member per name read, repeats included.
        ContainerOps::Reserve(*object, members_.size() - first);
        for (std::size_t i = first; i < members_.size(); ++i) {
          ContainerOps::AddNamedMember(*object, std::move(members_[i].name), std::move(members_[i].value),
                                       members_[i].unique);
        }
        members_.truncate(first);
        out = std::move(object);
        return true;
      }
      if (*p_ != ',') return false;
      ++p_;
      SkipSpace();
    }
  }

  const char* begin_;
  const char* p_;
  const char* end_;
  std::string scratch_;
  // Values of the open containers, each container's above its parent's.
  StableStack<JTokenPtr> elements_;
  StableStack<PendingMember> members_;
  NameCache names_;
};

}  // namespace

JTokenPtr JToken::ParseToken(JsonReader& reader) { return BuildToken(reader, 0); }

// `direct` is returned only when the quick path succeeds; otherwise nothing of that attempt is
// kept and the reader sees the whole text.
JTokenPtr JToken::Parse(std::string_view json) {
  JTokenPtr direct;
  if (DirectBuilder(json).Build(direct)) return direct;
  JsonReader reader(json);
  // ParseToken works from the current token, so the reader must be moved on to its first one here.
  reader.Read();
  return ParseToken(reader);
}

// Catches what derives from std::exception, JsonException among it, and gives `def` back
// unchanged, which may be null. Anything else thrown passes through.
JTokenPtr JToken::OptParse(std::string_view json, JTokenPtr def) {
  try {
    return Parse(json);
  } catch (const std::exception&) {
    return def;
  }
}

// ---- scalar nodes ----

void JNone::Write(JsonWriter& writer) const { writer.Write(nullptr); }
void JNull::Write(JsonWriter& writer) const { writer.Write(nullptr); }

// The text is parsed by the rules of the current culture, here and in the next three methods, so
// the same string may convert differently under another one. `def` is returned when the text does
// not parse.
std::int32_t JString::OptInt(std::int32_t def) const {
  return Culture::Current().ParseInt32(value_).value_or(def);
}
std::int64_t JString::OptLong(std::int64_t def) const {
  return Culture::Current().ParseInt64(value_).value_or(def);
}
float JString::OptFloat(float def) const {
  return Culture::Current().ParseFloat(value_).value_or(def);
}
double JString::OptDouble(double def) const {
  return Culture::Current().ParseDouble(value_).value_or(def);
}
bool JString::OptBool(bool def) const {
  std::string_view text = value_;
  // NUL characters at either end are trimmed along with white space, so " TRUE " is true. Texts
  // such as "1" or "yes" match neither word and give `def`.
  auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\0'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  // Only the text is lowered, and only A to Z, so `word` has to be given in lower case.
  auto equalsIgnoreCase = [&](std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      char c = text[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != word[i]) return false;
    }
    return true;
  };
  if (equalsIgnoreCase("true")) return true;
  if (equalsIgnoreCase("false")) return false;
  return def;
}
void JString::Write(JsonWriter& writer) const { writer.Write(std::string_view(value_)); }
// The other node must be a string too: the text "true" does not equal the boolean true. The
// comparison is exact, with case.
bool JString::Equals(const JToken& other) const {
  const auto* text = dynamic_cast<const JString*>(&other);
  return text && text->value_ == value_;
}

void JBool::Write(JsonWriter& writer) const { writer.Write(value_); }
bool JBool::Equals(const JToken& other) const {
  const auto* flag = dynamic_cast<const JBool*>(&other);
  return flag && flag->value_ == value_;
}

namespace {

// Real to integer toward zero, saturating at the ends of the range, NaN giving 0.
template <class I>
I Truncate(double value) {
  // NaN fails both range tests below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  // The ends of the range as doubles: min is exact, max + 1 is the first double beyond.
  constexpr double kMin = static_cast<double>(std::numeric_limits<I>::min());
  constexpr double kBeyondMax = -kMin;
  // Both ends are handled before the cast, which is undefined outside the range. For 32 bits, 3e9
  // gives 2147483647 and -2.9 gives -2.
  if (value <= kMin) return std::numeric_limits<I>::min();
  if (value >= kBeyondMax) return std::numeric_limits<I>::max();
  return static_cast<I>(value);
}

// Double to float, rounding to nearest; beyond the float range the infinity of its sign.
float Narrow(double value) {
  // The limit lies halfway between the largest float and 2^128, where rounding to nearest goes
  // over to infinity. NaN fails both tests and stays NaN through the cast.
  constexpr double kLimit = 3.4028235677973366e38;
  if (value >= kLimit) return std::numeric_limits<float>::infinity();
  if (value <= -kLimit) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

}  // namespace

template <class T, class Derived>
std::optional<std::int32_t> JNumber<T, Derived>::GetInt() const {
  // Whole numbers keep their low 32 bits, while real ones saturate: the Long 3000000000 gives
  // -1294967296, the Double 3e9 gives 2147483647.
  if constexpr (std::is_integral_v<T>) return static_cast<std::int32_t>(static_cast<std::uint32_t>(value_));
  else return Truncate<std::int32_t>(value_);
}

template <class T, class Derived>
std::optional<std::int64_t> JNumber<T, Derived>::GetLong() const {
  if constexpr (std::is_integral_v<T>) return static_cast<std::int64_t>(value_);
  else return Truncate<std::int64_t>(value_);
}

template <class T, class Derived>
std::optional<float> JNumber<T, Derived>::GetFloat() const {
  // Only a double can exceed the float range. Large whole numbers may still be rounded: 16777217
  // becomes 16777216.
  if constexpr (std::is_same_v<T, double>) return Narrow(value_);
  else return static_cast<float>(value_);
}

template <class T, class Derived>
std::optional<double> JNumber<T, Derived>::GetDouble() const {
  return static_cast<double>(value_);
}

template <class T, class Derived>
std::string JNumber<T, Derived>::ToString() const {
  // Follows the current culture, unlike Write, which leaves the form to the JSON writer. A number
  // printed alone may therefore look different from the same number inside an array.
  return Culture::Current().ToString(value_);
}

template <class T, class Derived>
void JNumber<T, Derived>::Write(JsonWriter& writer) const {
  writer.Write(value_);
}

// The member templates are defined in this source file, so other files can link to them only
// through these instantiations. A new number kind needs its own line here.
template class JNumber<std::int32_t, JInt>;
template class JNumber<std::int64_t, JLong>;
template class JNumber<float, JFloat>;
template class JNumber<double, JDouble>;

}  // namespace VelPlugin::Data::Json
