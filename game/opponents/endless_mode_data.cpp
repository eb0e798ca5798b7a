/*
 * Turns a table row into a floor record and, on request, pairs its two comma-separated texts into
 * items; the texts are parsed at each call, so a malformed list raises there and not in the
 * constructor.
 */
#include "game/opponents/endless_mode_data.hpp"

#include <stdexcept>
#include <string_view>

#include "game/data/table_columns.hpp"

namespace {

std::vector<int> WholeNumbers(std::string_view text) {
  std::vector<int> numbers;
  while (true) {
    const std::size_t comma = text.find(',');
    // Runs at least once: "3,5" gives 3 and 5, while an empty text or a trailing comma passes an
    // empty piece to the parser.
    numbers.push_back(game::tables::ParseIntStrict(text.substr(0, comma)));
    if (comma == std::string_view::npos) return numbers;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace

EndlessModeData::EndlessModeData(const VelPlugin::Data::Json::JToken& row)
    : ID(row["ID"]->AsInt()),
      ControlArgs(row["ControlArgs"]->AsFloat()),
      Level(row["Level"]->AsInt()),
      DropItems(row["DropItems"]->AsString()),
      DropCount(row["DropCount"]->AsString()),
      DropPool(row["DropPool"]->AsInt()) {}

std::vector<Item> EndlessModeData::GetDropItemByStr() const {
  const std::vector<int> ids = WholeNumbers(DropItems);
  const std::vector<int> counts = WholeNumbers(DropCount);
  // Surplus amounts are ignored; only missing ones raise.
  if (counts.size() < ids.size()) {
    throw std::out_of_range("floor " + std::to_string(ID) + ": DropCount has fewer entries than DropItems");
  }
  std::vector<Item> items;
  items.reserve(ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) items.emplace_back(ids[i], counts[i]);
  return items;
}
