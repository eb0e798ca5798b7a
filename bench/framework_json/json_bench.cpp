// JSON parse and write throughput on a 1 MB document of game-like records (player profile,
// equipment and item entries), for this project's library, RapidJSON's DOM and nlohmann::json.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <random>
#include <string>

#include "framework/json/json.hpp"

namespace {

using namespace VelPlugin::Data::Json;

// The same document text for every library, made from a fixed seed.
const std::string& Document() {
  static const std::string text = [] {
    std::mt19937 random(7);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    static const char* const names[] = {"Falcon", "Viper", "Hornet", "\xE9\xA3\x9E\xE9\xBE\x99",
                                        "Raptor \\\"X\\\"", "Tempest"};
    std::string out = "{\"version\":3,\"player\":\"p-1024\",\"records\":[";
    int id = 1000;
    bool first = true;
    while (out.size() < (1u << 20) - 400) {
      if (!first) out += ',';
      first = false;
      out += "{\"id\":" + std::to_string(id++);
      out += ",\"name\":\"" + std::string(names[pick(6)]) + "\"";
      out += ",\"level\":" + std::to_string(1 + pick(5));
      out += ",\"exp\":" + std::to_string(3000000000LL + pick(1000000));
      out += ",\"hp\":" + std::to_string(100 + pick(900)) + "." + std::to_string(pick(100));
      out += ",\"speed\":" + std::to_string(pick(10)) + ".25";
      out += ",\"unlocked\":" + std::string(pick(2) ? "true" : "false");
      out += ",\"stars\":[" + std::to_string(pick(4)) + "," + std::to_string(pick(4)) + "," +
             std::to_string(pick(4)) + "]";
      out += ",\"items\":[";
      for (int i = 0, n = 1 + pick(4); i < n; ++i) {
        if (i) out += ',';
        out += "{\"id\":" + std::to_string(3000 + pick(62)) + ",\"count\":" + std::to_string(pick(99)) + "}";
      }
      out += "],\"desc\":\"Level " + std::to_string(pick(50)) + " wingman\\nfires twice\"}";
    }
    out += "]}";
    return out;
  }();
  return text;
}

void BM_Parse_Ours(benchmark::State& state) {
  const std::string& text = Document();
  for (auto _ : state) {
    JTokenPtr root = JToken::Parse(text);
    benchmark::DoNotOptimize(root);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Parse_RapidJSON(benchmark::State& state) {
  const std::string& text = Document();
  for (auto _ : state) {
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    benchmark::DoNotOptimize(document.IsObject());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Parse_Nlohmann(benchmark::State& state) {
  const std::string& text = Document();
  for (auto _ : state) {
    nlohmann::json document = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(document.is_object());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Write_Ours(benchmark::State& state) {
  JTokenPtr root = JToken::Parse(Document());
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = root->ToString();
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_Write_RapidJSON(benchmark::State& state) {
  rapidjson::Document document;
  document.Parse(Document().c_str());
  std::size_t bytes = 0;
  for (auto _ : state) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    bytes = buffer.GetSize();
    benchmark::DoNotOptimize(buffer.GetString());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_Write_Nlohmann(benchmark::State& state) {
  nlohmann::json document = nlohmann::json::parse(Document());
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = document.dump();
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

BENCHMARK(BM_Parse_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse_RapidJSON)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_RapidJSON)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_Nlohmann)->Unit(benchmark::kMillisecond);

}  // namespace
