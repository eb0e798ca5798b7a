#pragma once
// The static XML table format: a document whose element is <Table>; each child element <Row>
// is one row, each of its attributes one cell (name and text), in document order. Other child
// elements, nested elements and text content are ignored.
//
// Reading is for data only: the document type declaration is skipped, never processed, so no
// entity it declares is expanded and nothing outside the text is ever read; the five predefined
// entities and character references are decoded in attribute values.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game::tables {

struct XmlCell {
  std::string name;
  std::string value;
};

using XmlRow = std::vector<XmlCell>;

struct XmlDocument {
  // The rows of the <Table> document element, or none when the document element is not a
  // <Table> (or the document has none).
  std::optional<std::vector<XmlRow>> rows;
};

// Parses XML text. On malformed text, none with the parser's message in `error`. A <Row> that
// carries the same attribute twice is malformed, as XML says.
std::optional<XmlDocument> ParseXmlTable(std::string_view text, std::string* error);

}  // namespace game::tables
