#include "game/data/xml_table.hpp"

#include <pugixml.hpp>

#include <cstring>
#include <unordered_set>

namespace game::tables {

std::optional<XmlDocument> ParseXmlTable(std::string_view text, std::string* error) {
  pugi::xml_document document;
  // parse_default leaves out parse_doctype: a DOCTYPE (internal subset included) is skipped as a
  // whole. pugixml knows no entity declarations at all, so only the predefined entities and
  // character references are ever replaced.
  const unsigned options = pugi::parse_default & ~pugi::parse_doctype;
  const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size(), options, pugi::encoding_auto);
  if (!result) {
    if (error) *error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
    return std::nullopt;
  }
  XmlDocument table;
  const pugi::xml_node root = document.document_element();
  if (!root || std::strcmp(root.name(), "Table") != 0) return table;
  std::vector<XmlRow>& rows = table.rows.emplace();
  for (const pugi::xml_node node : root.children("Row")) {
    XmlRow& row = rows.emplace_back();
    std::unordered_set<std::string_view> seen;
    for (const pugi::xml_attribute attribute : node.attributes()) {
      if (!seen.insert(attribute.name()).second) {
        if (error) *error = "attribute " + std::string(attribute.name()) + " appears twice in row " + std::to_string(rows.size());
        return std::nullopt;
      }
      row.push_back(XmlCell{attribute.name(), attribute.value()});
    }
  }
  return table;
}

}  // namespace game::tables
