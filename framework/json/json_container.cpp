#include <sys/mman.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <typeinfo>
#include <stdexcept>

#include "engine/text/culture.hpp"
#include "framework/json/container_ops.hpp"
#include "framework/json/json_token.hpp"
#include "framework/json/json_writer.hpp"
#include "framework/json/node_pool.hpp"

namespace VelPlugin::Data::Json {

using engine::text::Culture;

namespace {

// Objects below this size are searched member by member; larger ones keep a name index.
constexpr std::size_t kIndexThreshold = 12;

// Containers free their children recursively down to a fixed depth; below it, children that
// would die with their parent are handed to the outermost release, which frees them in turn.
// So freeing a tree never recurses deeper than kReleaseDepth, however deep the tree is.
constexpr int kReleaseDepth = 64;

struct ReleaseState {
  int depth = 0;
  std::vector<JTokenPtr> deferred;
};
thread_local ReleaseState releaseState;

bool DiesAsContainer(const JTokenPtr& child) {
  return child && child.use_count() == 1 &&
         (child->Type() == JType::Object || child->Type() == JType::Array);
}

// `take(i)` moves the i-th child pointer out; `clear()` drops them all.
template <class Take, class ClearAll>
void ReleaseChildren(std::size_t count, Take take, ClearAll clearAll) {
  ReleaseState& state = releaseState;
  if (state.depth >= kReleaseDepth) {
    for (std::size_t i = 0; i < count; ++i) {
      JTokenPtr& child = take(i);
      if (DiesAsContainer(child)) state.deferred.push_back(std::move(child));
    }
    clearAll();
    return;
  }
  ++state.depth;
  for (std::size_t i = 0; i < count; ++i) {
    if (i + 2 < count) ContainerOps::Prefetch(take(i + 2).get());
    take(i).reset();
  }
  clearAll();
  if (state.depth == 1) {
    while (!state.deferred.empty()) {
      JTokenPtr next = std::move(state.deferred.back());
      state.deferred.pop_back();
      next.reset();
    }
  }
  --state.depth;
}

void CheckDepth(int depth) {
  if (depth >= kMaxNestingDepth) throw JsonException(NestingTooDeepMessage());
}

}  // namespace

JTokenPtr ContainerOps::Copy(const JToken& token, int depth) {
  if (const auto* object = dynamic_cast<const JObject*>(&token)) {
    CheckDepth(depth);
    auto copy = pool::New<JObject>();
    for (const auto& member : object->members_) {
      if (!member.value) continue;
      // The copy carries the same name as the original.
      AddMember(*copy, member.value->name_ ? member.value->name_ : member.key,
                Copy(*member.value, depth + 1));
    }
    return copy;
  }
  if (const auto* array = dynamic_cast<const JArray*>(&token)) {
    CheckDepth(depth);
    auto copy = pool::New<JArray>();
    copy->list_.reserve(array->list_.size());
    for (const JTokenPtr& element : array->list_) copy->list_.push_back(Copy(*element, depth + 1));
    return copy;
  }
  return token.Copy();
}

void ContainerOps::Merge(JObject& target, const JObject& other, int depth) {
  CheckDepth(depth);
  if (&target == &other) return;  // merging an object into itself changes nothing
  std::vector<JTokenPtr> values;  // taken first: `other` may sit inside `target`
  values.reserve(static_cast<std::size_t>(other.count_));
  for (const auto& member : other.members_) {
    if (member.value) values.push_back(member.value);
  }
  for (const JTokenPtr& o : values) {
    std::string name = o->Name().value_or("");
    JTokenPtr e = target.FindValue(name);
    if (e && e->IsObject() && o->IsObject()) {
      Merge(static_cast<JObject&>(*e), static_cast<const JObject&>(*o), depth + 1);
    } else if (e && e->IsArray() && o->IsArray()) {
      Merge(static_cast<JArray&>(*e), static_cast<const JArray&>(*o), depth + 1);
    } else {
      target.Set(name, Copy(*o, depth + 1));
    }
  }
}

void ContainerOps::Merge(JArray& target, const JArray& other, int depth) {
  CheckDepth(depth);
  if (&target == &other) return;
  std::vector<JTokenPtr> values(other.list_.begin(), other.list_.end());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const JTokenPtr& o = values[i];
    if (i >= target.list_.size()) {
      target.Add(Copy(*o, depth + 1));
      continue;
    }
    JTokenPtr e = target.list_[i];
    if (e->IsObject() && o->IsObject()) {
      Merge(static_cast<JObject&>(*e), static_cast<const JObject&>(*o), depth + 1);
    } else if (e->IsArray() && o->IsArray()) {
      Merge(static_cast<JArray&>(*e), static_cast<const JArray&>(*o), depth + 1);
    } else {
      target.Set(static_cast<int>(i), Copy(*o, depth + 1));
    }
  }
}

void ContainerOps::Reserve(JObject& object, std::size_t members) { object.members_.reserve(members); }

void ContainerOps::Reserve(JArray& array, std::size_t elements) { array.list_.reserve(elements); }

// ---- compact subtrees written at once ----

namespace {

// Writes nodes of the library's own classes straight into the text, as the writer's tokens
// would. Gives up (false) at a node of another class and at the nesting limit; the caller then
// takes the text back to where it began and writes token by token, so the results and errors
// stay the writer's own.
// The pretty form as the writer's tokens give it: each child on a line of its own, indented by
// `step` tabs a level from the writer's indentation at the start (`baseTabs` for the children of
// the container the writer has open, at writer depth `baseDepth`), ": " after names, and the
// closing bracket of a nested container on a line of its own one level out.
struct PrettyForm {
  bool on = false;
  int baseTabs = 0;
  int step = 1;
  int baseDepth = 0;
};

// A block of the system for a large text, mapped for huge pages where the system gives them.
// It grows without copying: a larger block is mapped and the pages written so far are moved
// into its start (mremap moves their page table entries, in whole huge pages where both blocks
// are aligned to them). A std::string grown to the same size instead copies its text at each
// doubling and faults in every fresh 4 KiB page, which for a text of many MiB costs more than
// writing it.
class MappedText {
 public:
  MappedText() = default;
  MappedText(const MappedText&) = delete;
  MappedText& operator=(const MappedText&) = delete;
  ~MappedText() {
    if (data_) munmap(data_, size_);
  }

  char* data() const { return data_; }
  std::size_t size() const { return size_; }

  // Room for at least `bytes` in all, the bytes so far kept.
  void Grow(std::size_t bytes) {
    const std::size_t size = std::max(RoundUp(bytes), 2 * size_);
    char* block = MapAligned(size);
    if (data_ && mremap(data_, size_, size_, MREMAP_MAYMOVE | MREMAP_FIXED, block) == MAP_FAILED) {
      munmap(block, size);
      throw std::bad_alloc();
    }
    data_ = block;
    size_ = size;
  }

  // Marks the whole huge pages inside [begin, begin + bytes) for huge pages: a block the
  // general allocator maps for a large string alone is otherwise faulted in 4 KiB at a time.
  static void AdviseHuge(char* begin, std::size_t bytes) {
    const auto first = (reinterpret_cast<std::uintptr_t>(begin) + kHuge - 1) & ~(kHuge - 1);
    const auto last = (reinterpret_cast<std::uintptr_t>(begin) + bytes) & ~(kHuge - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
  }

  static constexpr std::size_t kHuge = std::size_t{2} << 20;

 private:
  static std::size_t RoundUp(std::size_t bytes) { return (bytes + kHuge - 1) & ~(kHuge - 1); }

  // A block of `size` bytes (a multiple of kHuge) aligned to kHuge.
  static char* MapAligned(std::size_t size) {
    void* raw = mmap(nullptr, size + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHuge - 1) & ~(kHuge - 1);
    if (aligned > start) munmap(raw, aligned - start);
    const std::uintptr_t tail = aligned + size;
    if (start + size + kHuge > tail) munmap(reinterpret_cast<void*>(tail), start + size + kHuge - tail);
    madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<char*>(aligned);
  }

  char* data_ = nullptr;
  std::size_t size_ = 0;
};

class RawWriter {
 public:
  RawWriter(std::string& text, PrettyForm pretty) : text_(text), start_(text.size()), pretty_(pretty) {
    cursor_ = text_.data() + start_;
    limit_ = cursor_;
  }

  // Writes the children of a container whose start is written; `count` becomes their number.
  bool Children(const JObject& object, int depth, std::int32_t& count) {
    return ContainerOps::EachMember(object, [&](std::string_view name, const JToken& value) {
      if (count++ > 0) Put(',');
      if (pretty_.on) Line(depth);
      PutString(name);
      if (pretty_.on) PutWord(std::string_view(": "));
      else Put(':');
      return Node(value, depth);
    });
  }
  bool Children(const JArray& array, int depth, std::int32_t& count) {
    return ContainerOps::EachElement(array, [&](const JToken& value) {
      if (count++ > 0) Put(',');
      if (pretty_.on) Line(depth);
      return Node(value, depth);
    });
  }
  // A line feed and the indentation of a line at writer depth `depth`.
  void Line(int depth) {
    const auto tabs = static_cast<std::size_t>(
        std::max(0, pretty_.baseTabs + (depth - pretty_.baseDepth) * pretty_.step));
    char* p = Need(1 + std::max<std::size_t>(tabs, 8));
    *p++ = '\n';
    if (tabs <= 8) std::memcpy(p, "\t\t\t\t\t\t\t\t", 8);  // one store for the usual depths
    else std::memset(p, '\t', tabs);
    Commit(p + tabs);
  }
  // The text ends where the writing ended.
  void Finish() {
    if (!large_.data()) {
      text_.resize(static_cast<std::size_t>(cursor_ - text_.data()));
      return;
    }
    const auto written = static_cast<std::size_t>(cursor_ - large_.data());
    text_.resize(start_);
    // Room for the few bytes the writer adds after (closing brackets, a line feed), so that
    // they do not double the string.
    text_.reserve(start_ + written + kAfterBytes);
    if (text_.capacity() >= kAdviseBytes) MappedText::AdviseHuge(text_.data(), text_.capacity());
    text_.append(large_.data(), written);
  }
  // The text back to where it was when the writer was made.
  void Undo() { text_.resize(start_); }

  // Room for `bytes` at the cursor.
  char* Need(std::size_t bytes) {
    if (static_cast<std::size_t>(limit_ - cursor_) < bytes) [[unlikely]] Grow(bytes);
    return cursor_;
  }
  void Commit(char* end) { cursor_ = end; }
  void Put(char c) {
    char* p = Need(1);
    *p++ = c;
    Commit(p);
  }
  void Put(std::string_view word) {
    char* p = Need(word.size());
    std::memcpy(p, word.data(), word.size());
    Commit(p + word.size());
  }
  // A word of at most eight bytes.
  void PutWord(std::string_view word) {
    char* p = Need(8);
    char bytes[8] = {};
    std::memcpy(bytes, word.data(), word.size());
    std::memcpy(p, bytes, 8);
    Commit(p + word.size());
  }
  void PutString(std::string_view value) {
    char* p = Need(text::EscapedBound(value.size()));
    Commit(text::EscapeInto(p, value));
  }
  template <class Integer>
  void PutInteger(Integer value) {
    char* p = Need(24);
    Commit(std::to_chars(p, p + 24, value).ptr);
  }
  void PutReal(double value, int digits) {
    real_.clear();
    text::AppendReal(real_, value, digits);
    if (real_.size() <= 8) PutWord(real_);
    else Put(std::string_view(real_));
  }

  bool Node(const JToken& node, int depth);

 private:
  // The text is written into the string itself up to kInPlaceBytes (no copy for the texts of
  // usual size), then into a MappedText, from which it moves into the string once at the end.
  static constexpr std::size_t kInPlaceBytes = std::size_t{4} << 20;
  // The string grows into its capacity a step at a time: the untouched end of a large
  // capacity then costs no memory.
  static constexpr std::size_t kStep = 64 * 1024;
  static constexpr std::size_t kAfterBytes = 64;
  // A string capacity from which its block is the string's alone (the general allocator maps
  // blocks of this size by themselves).
  static constexpr std::size_t kAdviseBytes = std::size_t{32} << 20;

  void Grow(std::size_t bytes);

  std::string& text_;
  std::size_t start_;
  char* cursor_;  // where the next byte goes
  char* limit_;   // the end of the room
  MappedText large_;
  PrettyForm pretty_;
  std::string real_;
};

void RawWriter::Grow(std::size_t bytes) {
  if (large_.data()) {
    const auto used = static_cast<std::size_t>(cursor_ - large_.data());
    large_.Grow(used + bytes);
    cursor_ = large_.data() + used;
    limit_ = large_.data() + large_.size();
    return;
  }
  const auto used = static_cast<std::size_t>(cursor_ - text_.data());
  const std::size_t want = used + bytes;
  if (want - start_ > kInPlaceBytes) {
    // From here on in a block of its own; the text so far moves there.
    large_.Grow(want - start_);
    std::memcpy(large_.data(), text_.data() + start_, used - start_);
    cursor_ = large_.data() + (used - start_);
    limit_ = large_.data() + large_.size();
    return;
  }
  if (want > text_.capacity()) text_.reserve(std::max({want, text_.capacity() * 2, std::size_t{4096}}));
  text_.resize(std::min(text_.capacity(), std::max(want, used + kStep)));
  cursor_ = text_.data() + used;
  limit_ = text_.data() + text_.size();
}

template <class T>
bool IsExactly(const JToken& node) {
  return &typeid(node) == &typeid(T);
}

bool RawWriter::Node(const JToken& node, int depth) {
  switch (node.Type()) {
    case JType::Number:
      if (IsExactly<JInt>(node)) {
        PutInteger(static_cast<std::int64_t>(static_cast<const JInt&>(node).Raw()));
      } else if (IsExactly<JFloat>(node)) {
        PutReal(static_cast<const JFloat&>(node).Raw(), 7);
      } else if (IsExactly<JLong>(node)) {
        PutInteger(static_cast<const JLong&>(node).Raw());
      } else if (IsExactly<JDouble>(node)) {
        PutReal(static_cast<const JDouble&>(node).Raw(), 15);
      } else {
        return false;
      }
      return true;
    case JType::String:
      if (!IsExactly<JString>(node)) return false;
      PutString(static_cast<const JString&>(node).Raw());
      return true;
    case JType::Object: {
      if (!IsExactly<JObject>(node) || depth >= kMaxNestingDepth) return false;
      std::int32_t count = 0;
      Put('{');
      if (!Children(static_cast<const JObject&>(node), depth + 1, count)) return false;
      if (pretty_.on) Line(depth);
      Put('}');
      return true;
    }
    case JType::Array: {
      if (!IsExactly<JArray>(node) || depth >= kMaxNestingDepth) return false;
      std::int32_t count = 0;
      Put('[');
      if (!Children(static_cast<const JArray&>(node), depth + 1, count)) return false;
      if (pretty_.on) Line(depth);
      Put(']');
      return true;
    }
    case JType::Bool:
      if (!IsExactly<JBool>(node)) return false;
      PutWord(static_cast<const JBool&>(node).Raw() ? std::string_view("true") : std::string_view("false"));
      return true;
    case JType::Null:
      if (!IsExactly<JNull>(node)) return false;
      PutWord(std::string_view("null"));
      return true;
    case JType::None:
      if (!IsExactly<JNone>(node)) return false;
      PutWord(std::string_view("null"));
      return true;
  }
  return false;
}

template <class Container>
bool WriteChildrenRaw(std::string& text, WriterContext& context, int depth, PrettyForm pretty,
                      const Container& container) {
  RawWriter raw(text, pretty);
  std::int32_t count = 0;
  bool written;
  try {
    written = raw.Children(container, depth, count);
  } catch (...) {
    raw.Undo();
    throw;
  }
  if (!written) {
    raw.Undo();
    return false;
  }
  raw.Finish();
  // As the tokens would have left the container's context.
  context.Count += count;
  context.ExpectingValue = false;
  return true;
}

}  // namespace

namespace {
PrettyForm PrettyOf(const JsonWriter& writer, int indentation, int step) {
  PrettyForm form;
  form.on = writer.PrettyPrint();
  form.baseTabs = indentation;
  form.step = step;
  form.baseDepth = writer.Depth();
  return form;
}
}  // namespace

bool ContainerOps::WriteChildren(JsonWriter& writer, const JObject& object) {
  return WriteChildrenRaw(*writer.sink_, writer.Context(), writer.Depth(),
                          PrettyOf(writer, writer.indentation_, writer.indentValue_), object);
}

bool ContainerOps::WriteChildren(JsonWriter& writer, const JArray& array) {
  return WriteChildrenRaw(*writer.sink_, writer.Context(), writer.Depth(),
                          PrettyOf(writer, writer.indentation_, writer.indentValue_), array);
}

// ---- JCollection ----

JCollectionPtr JCollection::GetCollection() const {
  return std::static_pointer_cast<JCollection>(Self());
}

JTokenPtr JCollection::Get(std::string_view path) const {
  JTokenPtr current = Self();
  std::size_t start = 0;
  while (true) {
    std::size_t dot = path.find('.', start);
    std::string_view segment =
        path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (!current->GetCollection()) return pool::New<JNone>(std::string(segment));
    current = (*current)[segment];
    if (dot == std::string_view::npos) return current;
    start = dot + 1;
  }
}

// ---- JObject ----

JObject::~JObject() {
  ReleaseChildren(
      members_.size(), [this](std::size_t i) -> JTokenPtr& { return members_[i].value; },
      [this] { members_.clear(); });
}

std::ptrdiff_t JObject::Find(std::string_view name) const {
  if (lookup_ && lookup_->index) {
    const auto& index = *lookup_->index;
    auto it = index.find(name);
    return it == index.end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
  }
  const std::size_t size = name.size();
  for (std::size_t i = 0; i < members_.size(); ++i) {
    const Member& member = members_[i];
    if (!member.value) continue;
    const std::string& key = member.key.Key();
    if (key.size() == size &&
        (size == 0 || (key[0] == name[0] && std::memcmp(key.data(), name.data(), size) == 0))) {
      return static_cast<std::ptrdiff_t>(i);
    }
  }
  return -1;
}

JTokenPtr JObject::FindValue(std::string_view name) const {
  std::ptrdiff_t place = Find(name);
  return place < 0 ? nullptr : members_[static_cast<std::size_t>(place)].value;
}

void JObject::BuildIndex() {
  if (!lookup_) lookup_ = std::make_unique<Lookup>();
  auto& index = lookup_->index;
  index = std::make_unique<std::unordered_map<std::string, std::uint32_t, KeyHash, std::equal_to<>>>();
  index->reserve(members_.size() * 2);
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (members_[i].value) index->emplace(members_[i].key.Key(), static_cast<std::uint32_t>(i));
  }
}

JTokenPtr JObject::operator[](std::string_view name) const {
  if (JTokenPtr value = FindValue(name)) return value;
  return pool::New<JNone>(std::string(name));
}

JTokenPtr JObject::operator[](int index) const {
  return (*this)[std::string_view(Culture::Current().ToString(index))];
}

void ContainerOps::AddMember(JObject& object, detail::NameRef name, JTokenPtr node, bool absent) {
  node->name_ = name;
  AddNamedMember(object, std::move(name), std::move(node), absent);
}

void ContainerOps::AddNamedMember(JObject& object, detail::NameRef name, JTokenPtr node, bool absent) {
  ++object.version_;
  std::ptrdiff_t place = absent ? -1 : object.Find(name.Key());
  auto& members = object.members_;
  if (place >= 0) {
    members[static_cast<std::size_t>(place)].value = std::move(node);
    return;
  }
  std::uint32_t slot;
  JObject::Lookup* lookup = object.lookup_.get();
  if (lookup && !lookup->freed.empty()) {
    slot = lookup->freed.back();
    lookup->freed.pop_back();
    members[slot].key = std::move(name);
    members[slot].value = std::move(node);
  } else {
    slot = static_cast<std::uint32_t>(members.size());
    if (members.empty()) members.reserve(2);
    members.push_back(JObject::Member{std::move(name), std::move(node)});
  }
  ++object.count_;
  if (lookup && lookup->index) lookup->index->emplace(members[slot].key.Key(), slot);
  else if (members.size() > kIndexThreshold) object.BuildIndex();
}


void JObject::Set(std::string_view name, JTokenArg value) {
  JTokenPtr node = std::move(value).Take();
  ContainerOps::AddMember(*this, detail::NameRef::Make(name), std::move(node));
}

void JObject::Set(int index, JTokenArg value) {
  Set(std::string_view(Culture::Current().ToString(index)), std::move(value));
}

bool JObject::Remove(std::string_view name) {
  std::ptrdiff_t place = Find(name);
  if (place < 0) return false;
  ++version_;
  Member& member = members_[static_cast<std::size_t>(place)];
  if (!lookup_) lookup_ = std::make_unique<Lookup>();
  if (lookup_->index) lookup_->index->erase(lookup_->index->find(name));
  JTokenPtr removed = std::move(member.value);
  member.value = nullptr;
  member.key = detail::NameRef();
  lookup_->freed.push_back(static_cast<std::uint32_t>(place));
  --count_;
  return true;
}

void JObject::Clear() {
  ++version_;
  auto members = std::move(members_);
  members_.clear();
  lookup_.reset();
  count_ = 0;
  ReleaseChildren(
      members.size(), [&](std::size_t i) -> JTokenPtr& { return members[i].value; },
      [&] { members.clear(); });
}

std::vector<std::string> JObject::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(static_cast<std::size_t>(count_));
  for (const Member& member : members_) {
    if (member.value) keys.push_back(member.key.Key());
  }
  return keys;
}

void JObject::ForEach(const std::function<void(const JTokenPtr&)>& visit) const {
  for (const JTokenPtr& value : *this) visit(value);
}

JObjectPtr JObject::GetObject() const { return std::static_pointer_cast<JObject>(Self()); }

JTokenPtr JObject::Copy() const { return ContainerOps::Copy(*this, 0); }

void JObject::Write(JsonWriter& writer) const {
  CheckDepth(writer.Depth());
  writer.WriteObjectStart();
  if (!ContainerOps::WriteChildren(writer, *this)) {
    ContainerOps::EachMember(*this, [&](std::string_view name, const JToken& value) {
      writer.WritePropertyName(name);
      value.Write(writer);
      return true;
    });
  }
  writer.WriteObjectEnd();
}

JObjectPtr JObject::Merge(const JObject& other) {
  ContainerOps::Merge(*this, other, 0);
  return GetObject();
}

namespace {
// The text's top-level container of kind C, or a null pointer; `lenient` turns errors into that.
template <class C>
std::shared_ptr<C> ParseAs(std::string_view json, bool lenient) {
  JTokenPtr token = lenient ? JToken::OptParse(json, nullptr) : JToken::Parse(json);
  if (!token) return nullptr;
  if constexpr (std::is_same_v<C, JObject>) return token->GetObject();
  else return token->GetArray();
}
}  // namespace

JObjectPtr JObject::Parse(std::string_view json) { return ParseAs<JObject>(json, false); }

JObjectPtr JObject::OptParse(std::string_view json) {
  return OptParse(json, pool::New<JObject>());
}

JObjectPtr JObject::OptParse(std::string_view json, JObjectPtr def) {
  JObjectPtr object = ParseAs<JObject>(json, true);
  return object ? object : def;
}

// ---- JArray ----

JArray::~JArray() {
  ReleaseChildren(
      list_.size(), [this](std::size_t i) -> JTokenPtr& { return list_[i]; },
      [this] { list_.clear(); });
}

JTokenPtr JArray::operator[](int index) const {
  if (index < 0 || index >= Count()) throw JIndexOutOfRangeException(*this, index);
  return list_[static_cast<std::size_t>(index)];
}

JTokenPtr JArray::operator[](std::string_view name) const {
  std::optional<std::int32_t> index = Culture::Current().ParseInt32(name);
  if (!index) throw JInvalidTypeException::ForToken(*this, "Get[string]");
  return (*this)[*index];
}

void JArray::Set(int index, JTokenArg value) {
  if (index < 0 || index >= Count()) throw JIndexOutOfRangeException(*this, index);
  ++version_;
  list_[static_cast<std::size_t>(index)] = std::move(value).Take();
}

void JArray::Set(std::string_view name, JTokenArg value) {
  std::optional<std::int32_t> index = Culture::Current().ParseInt32(name);
  if (!index) throw JInvalidTypeException::ForToken(*this, "Set[string]");
  Set(*index, std::move(value));
}

void JArray::Add(JTokenArg item) {
  ++version_;
  if (list_.empty()) list_.reserve(4);
  list_.push_back(std::move(item).Take());
}

void JArray::Insert(int index, JTokenArg item) {
  if (index < 0 || index > Count()) throw std::out_of_range("Index must be within the bounds of the List.");
  ++version_;
  list_.insert(list_.begin() + index, std::move(item).Take());
}

void JArray::RemoveAt(int index) {
  if (index < 0 || index >= Count()) throw std::out_of_range("Index was out of range.");
  ++version_;
  list_.erase(list_.begin() + index);
}

int JArray::IndexOf(const JTokenPtr& item) const {
  for (std::size_t i = 0; i < list_.size(); ++i) {
    if (JToken::AreEqual(list_[i], item)) return static_cast<int>(i);
  }
  return -1;
}

bool JArray::Remove(const JTokenPtr& item) {
  int index = IndexOf(item);
  if (index < 0) return false;
  RemoveAt(index);
  return true;
}

void JArray::Clear() {
  ++version_;
  auto children = std::move(list_);
  list_.clear();
  ReleaseChildren(
      children.size(), [&](std::size_t i) -> JTokenPtr& { return children[i]; },
      [&] { children.clear(); });
}

void JArray::CopyTo(std::vector<JTokenPtr>& array, int arrayIndex) const {
  if (arrayIndex < 0 || static_cast<std::size_t>(arrayIndex) + list_.size() > array.size()) {
    throw std::out_of_range("Destination array was not long enough.");
  }
  std::copy(list_.begin(), list_.end(), array.begin() + arrayIndex);
}

void JArray::ForEach(const std::function<void(const JTokenPtr&)>& visit) const {
  for (const JTokenPtr& element : *this) visit(element);
}

JArrayPtr JArray::GetArray() const { return std::static_pointer_cast<JArray>(Self()); }

JTokenPtr JArray::Copy() const { return ContainerOps::Copy(*this, 0); }

void JArray::Write(JsonWriter& writer) const {
  CheckDepth(writer.Depth());
  writer.WriteArrayStart();
  if (!ContainerOps::WriteChildren(writer, *this)) {
    ContainerOps::EachElement(*this, [&](const JToken& value) {
      value.Write(writer);
      return true;
    });
  }
  writer.WriteArrayEnd();
}

JArrayPtr JArray::Merge(const JArray& other) {
  ContainerOps::Merge(*this, other, 0);
  return GetArray();
}

JArrayPtr JArray::Parse(std::string_view json) { return ParseAs<JArray>(json, false); }

JArrayPtr JArray::OptParse(std::string_view json) { return OptParse(json, pool::New<JArray>()); }

JArrayPtr JArray::OptParse(std::string_view json, JArrayPtr def) {
  JArrayPtr array = ParseAs<JArray>(json, true);
  return array ? array : def;
}

}  // namespace VelPlugin::Data::Json
