// Arbitrary text through the JSON reader. Whatever parses must write out in both forms, and what
// the writer produces must read back with the same shape; the token reader must get through any
// text (or raise JsonException) without crashing or running away.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/text/culture.hpp"
#include "framework/json/json.hpp"

using namespace VelPlugin::Data::Json;

namespace {

// Exercises the lenient accessors on every leaf.
void Touch(const JTokenPtr& token, int& budget) {
  if (--budget < 0) return;
  if (auto collection = token->GetCollection()) {
    collection->ForEach([&](const JTokenPtr& child) { Touch(child, budget); });
    return;
  }
  (void)token->OptInt(0);
  (void)token->OptLong(0);
  (void)token->OptFloat(0);
  (void)token->OptDouble(0);
  (void)token->OptBool(false);
  (void)token->OptString();
  (void)token->ToString();
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  static const engine::text::Culture* cultures[] = {&engine::text::Culture::Invariant(),
                                                    &engine::text::Culture::Get("fr-FR"),
                                                    &engine::text::Culture::Get("de-DE")};
  engine::text::Culture::SetCurrent(*cultures[size % 3]);

  try {
    JsonReader reader(text);
    int tokens = 0;
    while (reader.Read() && ++tokens < 1000000) {
    }
  } catch (const JsonException&) {
  }

  // Parse takes a direct path for plain text; the token reader must agree with it exactly.
  JTokenPtr root;
  std::string error;
  try {
    root = JToken::Parse(text);
  } catch (const JsonException& e) {
    error = e.what();
  }
  try {
    JsonReader reader(text);
    reader.Read();
    JTokenPtr viaReader = JToken::ParseToken(reader);
    Check(error.empty());
    Check((viaReader == nullptr) == (root == nullptr));
    if (root) Check(viaReader->ToString() == root->ToString());
  } catch (const JsonException& e) {
    Check(error == e.what());
  }
  if (!root) return 0;
  int budget = 10000;
  Touch(root, budget);
  std::string compact = root->ToString();
  std::string pretty = root->ToFormatString();
  JTokenPtr fromCompact = JToken::Parse(compact);
  JTokenPtr fromPretty = JToken::Parse(pretty);
  Check(fromCompact && fromPretty);
  Check(fromCompact->Type() == root->Type() && fromPretty->Type() == root->Type());
  Check(fromPretty->ToString() == fromCompact->ToString());
  JTokenPtr copy = root->Copy();
  Check(copy->ToString() == compact);
  if (auto object = root->GetObject()) {
    auto target = std::make_shared<JObject>();
    target->Merge(*object);
    target->Merge(*object);
    Check(target->Count() == object->Count());
  }
  return 0;
}
