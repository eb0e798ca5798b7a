// The object mapper over a save-like document: 1000 records with texts, numbers, a list and a
// dictionary each, written to compact text and read back.
#include <benchmark/benchmark.h>

#include "framework/json/mapper/json_mapper.hpp"

namespace bench_mapper {

using namespace VelPlugin::Data::Json;

// One record mixes the kinds of value the mapper has to handle: integers of two widths, text, a
// float, a flag, a list and a dictionary with text keys.
struct Record {
  std::int32_t Id = 0;
  std::string Name;
  std::int64_t Stamp = 0;
  float Rate = 0;
  bool Unlocked = false;
  std::vector<std::int32_t> Levels;
  std::map<std::string, std::int32_t> Items;
};
// Ties each JSON name to its member. A member added to Record needs its own Field call here to be
// part of the measured document.
inline void DescribeJson(JsonType<Record>& type) {
  type.Field("Id", &Record::Id)
      .Field("Name", &Record::Name)
      .Field("Stamp", &Record::Stamp)
      .Field("Rate", &Record::Rate)
      .Field("Unlocked", &Record::Unlocked)
      .Field("Levels", &Record::Levels)
      .Field("Items", &Record::Items);
}

struct Save {
  std::vector<Record> Records;
};
inline void DescribeJson(JsonType<Save>& type) { type.Field("Records", &Save::Records); }

// Every value depends on the index alone, so each run maps the same document. Record 7 gets Id
// 1007, Rate 1.75, Unlocked false, Levels 1, 2, 3, 2 and Items 7, 14, 21.
Save MakeSave() {
  Save save;
  for (int i = 0; i < 1000; ++i) {
    Record r;
    r.Id = 1000 + i;
    r.Name = "Plane " + std::to_string(i);
    r.Stamp = 1767139200LL + i;
    // Quarters from 0 to 1.75 are exact in binary floating point.
    r.Rate = 0.25f * static_cast<float>(i % 8);
    r.Unlocked = i % 3 == 0;
    r.Levels = {1, 2, 3, i % 5};
    r.Items = {{"3001", i}, {"3002", 2 * i}, {"3003", 3 * i}};
    save.Records.push_back(std::move(r));
  }
  return save;
}

void BM_ToJson(benchmark::State& state) {
  const Save save = MakeSave();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = JsonMapper::ToJson(save);
    // The size is added up per pass, as the text exists only inside the loop.
    bytes += text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_ToJson);

void BM_ToObject(benchmark::State& state) {
  const std::string text = JsonMapper::ToJson(MakeSave());
  for (auto _ : state) {
    Save save = JsonMapper::ToObject<Save>(text);
    benchmark::DoNotOptimize(save);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
}
BENCHMARK(BM_ToObject);

// The reader's tokens alone over the same text: the floor under BM_ToObject.
void BM_ReaderTokens(benchmark::State& state) {
  const std::string text = JsonMapper::ToJson(MakeSave());
  for (auto _ : state) {
    // A reader is used up by one pass over the text, so each iteration makes its own.
    JsonReader reader(text);
    int tokens = 0;
    while (reader.Read()) ++tokens;
    benchmark::DoNotOptimize(tokens);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
}
BENCHMARK(BM_ReaderTokens);

}  // namespace bench_mapper
