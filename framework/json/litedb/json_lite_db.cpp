/*
 * Loads named tables from a JSON object and answers lookups by table, column and row. Load builds
 * a Table for each member and sets inited last; until then operator[] gives no table. A
 * TableReader only holds a row index and a pointer to its table, and gets its cells through
 * GetValue, where the range checks sit.
 */
#include "framework/json/litedb/json_lite_db.hpp"

#include <limits>
#include <stdexcept>
#include <utility>

namespace VelPlugin::Data::JsonLiteDB {

JsonLiteDB::Table::Table(const Json::JObject& json) {
  const JArrayPtr names = json["Columes"]->AsArray();
  int ordinal = 0;
  for (const JTokenPtr& name : *names) {
    // A column's ordinal is its position in the list. Row lengths are not compared with it;
    // GetValue deals with short rows.
    if (!columes.emplace(name->AsString(), ordinal).second)
      throw std::invalid_argument("An item with the same key has already been added. Key: " + name->AsString());
    ++ordinal;
  }
  const JArrayPtr rows = json["Values"]->AsArray();
  values.reserve(static_cast<std::size_t>(rows->Count()));
  for (const JTokenPtr& row : *rows) values.push_back(row->AsArray());
}

int JsonLiteDB::Table::GetColumeOrdinal(std::string_view columeName) const {
  const auto found = columes.find(columeName);
  return found == columes.end() ? -1 : found->second;
}

JTokenPtr JsonLiteDB::Table::GetValue(int row, int colume) const {
  if (row < 0 || row >= RowsCount()) return nullptr;
  const JArrayPtr& cells = values[static_cast<std::size_t>(row)];
  // An unknown column arrives here as -1 from GetColumeOrdinal and so ends as a null pointer, just
  // as a reader before its first Read fails the row check with index -1.
  if (colume < 0 || colume >= cells->Count()) return nullptr;
  return (*cells)[colume];
}

JArrayPtr JsonLiteDB::Table::GetRow(int row) const {
  if (row < 0 || row >= RowsCount()) return nullptr;
  return values[static_cast<std::size_t>(row)];
}

JsonLiteDB::TableReader JsonLiteDB::Table::GetReader() const { return TableReader(*this); }

bool JsonLiteDB::TableReader::Read() {
  // Stops short of overflowing when called without end after the last row.
  if (index < std::numeric_limits<int>::max()) ++index;
  return index < table->RowsCount();
}

JTokenPtr JsonLiteDB::TableReader::operator[](std::string_view columeName) const {
  return table->GetValue(index, table->GetColumeOrdinal(columeName));
}

std::string JsonLiteDB::TableReader::ToString() const {
  const JArrayPtr row = table->GetRow(index);
  return row ? row->ToString() : "null";
}

void JsonLiteDB::Load(const Json::JObject& json) {
  // Clearing first and setting inited last means that a throw halfway hides the tables already
  // added.
  Reset();
  for (const std::string& name : json.Keys()) {
    const JObjectPtr table = json[name]->AsObject();
    tables.emplace(name, Table(*table));  // an object's member names are unique
  }
  inited = true;
}

void JsonLiteDB::Load(std::string_view json) {
  // Resets before parsing, so a text that fails to parse doesn't leave the old tables in use.
  Reset();
  const JObjectPtr object = Json::JObject::Parse(json);
  if (!object) throw Json::JsonException("JsonLiteDB: the text holds no JSON object");
  Load(*object);
}

void JsonLiteDB::Reset() {
  tables.clear();
  inited = false;
}

// The pointer stays good while other tables are added, as map nodes don't move, but Reset and both
// Loads end its life.
const JsonLiteDB::Table* JsonLiteDB::operator[](std::string_view name) const {
  if (!inited) return nullptr;
  const auto found = tables.find(name);
  return found == tables.end() ? nullptr : &found->second;
}

}  // namespace VelPlugin::Data::JsonLiteDB
