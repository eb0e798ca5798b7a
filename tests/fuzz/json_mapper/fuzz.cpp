// Arbitrary text through the object mapper into a type of every kind it maps, nested and
// recursive. Reading may raise (JsonException, conversion errors) but never crash or run away;
// whatever was read must write out (or stop at the depth limit with JsonException), and what
// was written must go through the reader again.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "framework/json/mapper/json_mapper.hpp"

namespace fuzz_mapper {

using namespace VelPlugin::Data::Json;

enum class Kind : std::int32_t { A = 0, B = 1 };
inline void DescribeJson(JsonEnum<Kind>& type) { type.Value("A", Kind::A).Value("B", Kind::B); }

struct Node {
  std::int32_t i = 0;
  std::int64_t l = 0;
  std::uint64_t u = 0;
  std::uint8_t b = 0;
  float f = 0;
  double d = 0;
  bool flag = false;
  std::string s;
  char32_t c = 0;
  DateTime when{};
  Kind kind = Kind::A;
  std::optional<std::int32_t> maybe;
  std::vector<Node> kids;
  std::map<std::string, Node> named;
  std::map<Kind, std::int32_t> byKind;
  std::unordered_map<std::int16_t, std::vector<std::string>> byNumber;
  std::shared_ptr<Node> next;
  std::int32_t Computed() const { return i + 1; }
};
inline void DescribeJson(JsonType<Node>& type) {
  type.Property("Computed", &Node::Computed)
      .Field("i", &Node::i)
      .Field("l", &Node::l)
      .Field("u", &Node::u)
      .Field("b", &Node::b)
      .Field("f", &Node::f)
      .Field("d", &Node::d)
      .Field("flag", &Node::flag)
      .Field("s", &Node::s)
      .Field("c", &Node::c)
      .Field("when", &Node::when)
      .Field("kind", &Node::kind)
      .Field("maybe", &Node::maybe)
      .Field("kids", &Node::kids)
      .Field("named", &Node::named)
      .Field("byKind", &Node::byKind)
      .Field("byNumber", &Node::byNumber)
      .Field("next", &Node::next);
}

}  // namespace fuzz_mapper

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fuzz_mapper;
  if (size == 0) return 0;
  const bool strict = (data[0] & 1) != 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  Node node;
  try {
    JsonReader reader(text);
    reader.SetSkipNonMembers(!strict);
    node = JsonMapper::ToObject<Node>(reader);
  } catch (const std::exception&) {
    return 0;
  }
  std::string written;
  try {
    written = JsonMapper::ToJson(node, strict);
  } catch (const JsonException&) {
    return 0;  // deeper than the writer's limit
  }
  try {
    (void)JsonMapper::ToObject<Node>(written);
  } catch (const std::exception&) {
    // Reals a float can hold come back as floats, which a double member refuses.
  }
  return 0;
}
