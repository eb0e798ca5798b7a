#pragma once
// JsonLiteDB: a small read-only store of named tables held in one JSON object, with lookups by
// table name, column name and row number and a forward reader over the rows.
//
// Stored format: one JSON object whose members are the tables, each under its name:
//   { "<table>": { "Columes": ["Id", "Name"], "Values": [[1, "a"], [2, "b"]] }, ... }
// "Columes" holds the column names in column order, "Values" the rows, each an array of cells in
// column order (any node kinds). The store keeps the loaded nodes: the rows and cells it gives
// out are the nodes of the loaded object.
//
// Failures: a table that is not an object, a missing "Columes" or "Values", a column name that
// is not a text, or a row that is not an array raise JInvalidTypeException from the strict
// accessors; two columns of one name raise std::invalid_argument. After a failed
// load the store is not initialised and gives no table for any name.

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/json/json_token.hpp"

namespace VelPlugin::Data::JsonLiteDB {

using Json::JArrayPtr;
using Json::JObjectPtr;
using Json::JTokenPtr;

class JsonLiteDB {
 public:
  class TableReader;

  class Table {
   public:
    explicit Table(const Json::JObject& json);

    int RowsCount() const { return static_cast<int>(values.size()); }
    // The column's ordinal (0 for the first), or -1 for a name that is no column.
    int GetColumeOrdinal(std::string_view columeName) const;
    // The cell, or a null pointer when the row is out of range or the column is outside that
    // row's own cells (a short row has no cells past its end).
    JTokenPtr GetValue(int row, int colume) const;
    // The row, or a null pointer for a row out of range.
    JArrayPtr GetRow(int row) const;
    // A reader over this table before its first row. It must not outlive the table.
    TableReader GetReader() const;

    struct NameHash {
      using is_transparent = void;
      std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> columes;
    std::vector<JArrayPtr> values;
  };

  class TableReader {
   public:
    explicit TableReader(const Table& table) : table(&table) {}

    // Moves to the next row; true while it stands on a row. After the last row every call
    // gives false (the index keeps growing).
    bool Read();
    // The cell of the current row in the named column; null for a name that is no column or
    // when the reader stands on no row.
    JTokenPtr operator[](std::string_view columeName) const;
    // The compact JSON text of the current row; "null" when the reader stands on no row.
    std::string ToString() const;

    const Table* table;
    int index = -1;
  };

  JsonLiteDB() = default;

  // Replaces the store's tables by those of `json`, in member order. The store is initialised
  // only when every table loaded.
  void Load(const Json::JObject& json);
  // Load of the text's top-level object. A text whose top level is no object (an array, or no
  // value at all) raises Json::JsonException and leaves the store empty.
  void Load(std::string_view json);
  // Removes every table; the store is no longer initialised.
  void Reset();

  // The table, or null when the store is not initialised or has no table of that name.
  const Table* operator[](std::string_view name) const;

  bool inited = false;
  std::map<std::string, Table, std::less<>> tables;
};

}  // namespace VelPlugin::Data::JsonLiteDB
