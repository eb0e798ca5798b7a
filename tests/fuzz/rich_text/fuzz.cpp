// Label texts come from tables, downloads and other players (names on boards): any bytes go
// through the rich-text parser, and the characters it keeps are exactly the input's minus
// the tags it took.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/render/font.hpp"
#include "engine/ui/text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u32string text = engine::Font::DecodeUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  std::size_t kept = 0;
  for (const auto& run : engine::ui::ParseRichText(text, true)) {
    if (run.text.empty()) std::abort();
    kept += run.text.size();
  }
  if (kept > text.size()) std::abort();
  std::size_t plain = 0;
  for (const auto& run : engine::ui::ParseRichText(text, false)) plain += run.text.size();
  if (plain != text.size()) std::abort();
  engine::Color32 c;
  (void)engine::ui::ParseHtmlColor(text, c);
  return 0;
}
