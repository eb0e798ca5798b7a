#pragma once
// Columns of the static XML tables.
//
// A table row is an object of a row class; each attribute of a <Row> element fills the public
// field of the same name (exact, case-sensitive). C++ has no field reflection, so each row class
// declares its columns once: a ColumnTable of (name, member) pairs, inherited fields included
// through the base class's member pointers.
//
// Cell texts are converted by the field's type, independently of any culture:
//   std::string                  the text as it stands
//   int, int64, uint32, uint64   optional sign and decimal digits, blanks around allowed; else 0
//                                (also when the value does not fit the type)
//   float, double                optional sign, digits with "." as the decimal point, optional
//                                exponent, blanks around allowed; else 0 (also out of range)
//   bool                         "true" or "false" in any letter case, blanks around; else false
// A column of any other type converts nothing: the error "Unsupported config type {type}" is
// logged and the field keeps its value.

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace game::tables {

// Blanks as the invariant number rules know them: space, tab, LF, VT, FF, CR.
std::string_view TrimBlanks(std::string_view text);

// The lenient cell conversions of the table above (none when the text does not convert).
std::optional<std::int64_t> ParseSignedCell(std::string_view text);
std::optional<std::uint64_t> ParseUnsignedCell(std::string_view text);
std::optional<double> ParseRealCell(std::string_view text);
std::optional<float> ParseFloatCell(std::string_view text);
std::optional<bool> ParseBoolCell(std::string_view text);

// Strict integer parsing (blanks around and a sign allowed): std::invalid_argument when the
// text is not an integer, std::out_of_range when it does not fit an int.
int ParseIntStrict(std::string_view text);

// Readable name of a C++ type for log lines.
std::string TypeName(const std::type_info& type);

// Stores the converted text in a field; false for a type without a conversion.
bool SetCell(std::string& field, std::string_view text);
bool SetCell(bool& field, std::string_view text);
bool SetCell(float& field, std::string_view text);
bool SetCell(double& field, std::string_view text);
template <class T>
  requires std::is_integral_v<T>
bool SetCell(T& field, std::string_view text) {
  if constexpr (std::is_signed_v<T>) {
    const auto value = ParseSignedCell(text);
    field = value && *value >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                    *value <= static_cast<std::int64_t>(std::numeric_limits<T>::max())
                ? static_cast<T>(*value)
                : T{};
  } else {
    const auto value = ParseUnsignedCell(text);
    field = value && *value <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()) ? static_cast<T>(*value) : T{};
  }
  return true;
}
template <class T>
bool SetCell(T&, std::string_view) {
  return false;
}

void LogUnsupportedType(const std::type_info& type);

template <class Row>
struct Column {
  std::string_view name;  // refers to text of static storage (the row class's column list)
  std::function<void(Row&, std::string_view)> set;
};

// A column named `name` over a public field of Row or of one of its bases.
template <class Row, class Owner, class T>
  requires std::is_base_of_v<Owner, Row>
Column<Row> Field(std::string_view name, T Owner::*member) {
  return Column<Row>{name, [member](Row& row, std::string_view text) {
                       if (!SetCell(row.*member, text)) LogUnsupportedType(typeid(T));
                     }};
}

template <class Row>
class ColumnTable {
 public:
  ColumnTable(std::initializer_list<Column<Row>> columns) : ColumnTable(std::vector<Column<Row>>(columns)) {}
  explicit ColumnTable(std::vector<Column<Row>> columns) : columns_(std::move(columns)) {
    for (std::size_t i = 0; i < columns_.size(); ++i) index_.emplace(columns_[i].name, i);
  }


  // The column of that exact name, or none.
  const Column<Row>* Find(std::string_view name) const {
    const auto it = index_.find(name);
    return it == index_.end() ? nullptr : &columns_[it->second];
  }
  std::span<const Column<Row>> columns() const { return columns_; }

  // Fills `row` from one cell; a name without a column is ignored.
  void SetField(Row& row, std::string_view name, std::string_view text) const {
    if (const Column<Row>* column = Find(name)) column->set(row, text);
  }

 private:
  std::vector<Column<Row>> columns_;
  std::unordered_map<std::string_view, std::size_t> index_;
};

}  // namespace game::tables
