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
    if (i + 2 < count) __builtin_prefetch(take(i + 2).get());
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
      const std::optional<std::string>& name = member.value->Name();
      copy->Set(name ? *name : member.key, Copy(*member.value, depth + 1));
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
  if (index_) {
    auto it = index_->find(name);
    return it == index_->end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
  }
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (members_[i].value && members_[i].key == name) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

JTokenPtr JObject::FindValue(std::string_view name) const {
  std::ptrdiff_t place = Find(name);
  return place < 0 ? nullptr : members_[static_cast<std::size_t>(place)].value;
}

void JObject::BuildIndex() {
  index_ = std::make_unique<std::unordered_map<std::string, std::uint32_t, KeyHash, std::equal_to<>>>();
  index_->reserve(members_.size() * 2);
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (members_[i].value) index_->emplace(members_[i].key, static_cast<std::uint32_t>(i));
  }
}

JTokenPtr JObject::operator[](std::string_view name) const {
  if (JTokenPtr value = FindValue(name)) return value;
  return pool::New<JNone>(std::string(name));
}

JTokenPtr JObject::operator[](int index) const {
  return (*this)[std::string_view(Culture::Current().ToString(index))];
}

void JObject::Set(std::string_view name, JTokenArg value) {
  JTokenPtr node = std::move(value).Take();
  node->SetName(std::string(name));
  ++version_;
  std::ptrdiff_t place = Find(name);
  if (place >= 0) {
    members_[static_cast<std::size_t>(place)].value = std::move(node);
    return;
  }
  std::uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
    members_[slot].key.assign(name);
    members_[slot].value = std::move(node);
  } else {
    slot = static_cast<std::uint32_t>(members_.size());
    if (members_.empty()) members_.reserve(2);
    members_.push_back(Member{std::string(name), std::move(node)});
  }
  ++count_;
  if (index_) index_->emplace(members_[slot].key, slot);
  else if (members_.size() > kIndexThreshold) BuildIndex();
}

void JObject::Set(int index, JTokenArg value) {
  Set(std::string_view(Culture::Current().ToString(index)), std::move(value));
}

bool JObject::Remove(std::string_view name) {
  std::ptrdiff_t place = Find(name);
  if (place < 0) return false;
  ++version_;
  Member& member = members_[static_cast<std::size_t>(place)];
  if (index_) index_->erase(index_->find(name));
  JTokenPtr removed = std::move(member.value);
  member.value = nullptr;
  member.key.clear();
  free_.push_back(static_cast<std::uint32_t>(place));
  --count_;
  return true;
}

void JObject::Clear() {
  ++version_;
  auto members = std::move(members_);
  members_.clear();
  free_.clear();
  index_.reset();
  count_ = 0;
  ReleaseChildren(
      members.size(), [&](std::size_t i) -> JTokenPtr& { return members[i].value; },
      [&] { members.clear(); });
}

std::vector<std::string> JObject::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(static_cast<std::size_t>(count_));
  for (const Member& member : members_) {
    if (member.value) keys.push_back(member.key);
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
  const std::size_t count = members_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Member& member = members_[i];
    if (i + 2 < count) __builtin_prefetch(members_[i + 2].value.get());
    if (!member.value) continue;
    const std::optional<std::string>& name = member.value->Name();
    writer.WritePropertyName(name ? *name : member.key);
    member.value->Write(writer);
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
  const std::size_t count = list_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i + 2 < count) __builtin_prefetch(list_[i + 2].get());
    list_[i]->Write(writer);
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
