// JSON parse and write throughput on documents of game-like records (player profile, equipment
// and item entries) of 10 KB, 1 MB and 20 MB, for this project's library, RapidJSON's DOM and
// nlohmann::json. Parse figures include freeing the tree, as the peers' own do. Each parse row
// reports the memory the tree holds (tree_MiB); the generation rows time four successive trees
// of one document, each parsed, written and freed, to show that the pool's reuse keeps them
// equal.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>
#include <ctime>
#include <random>
#include <string>

#include "framework/json/json.hpp"
#include "framework/json/node_pool.hpp"

namespace {

using namespace VelPlugin::Data::Json;

constexpr std::size_t kSizes[] = {10u << 10, 1u << 20, 20u << 20};

// The document text of about `bytes` for every library, made from a fixed seed.
std::string MakeDocument(std::size_t bytes) {
  std::mt19937 random(7);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  static const char* const names[] = {"Falcon", "Viper", "Hornet", "\xE9\xA3\x9E\xE9\xBE\x99",
                                      "Raptor \\\"X\\\"", "Tempest"};
  std::string out = "{\"version\":3,\"player\":\"p-1024\",\"records\":[";
  int id = 1000;
  bool first = true;
  while (out.size() < bytes - 400) {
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
}

const std::string& Document(std::int64_t index) {
  static const std::string texts[] = {MakeDocument(kSizes[0]), MakeDocument(kSizes[1]), MakeDocument(kSizes[2])};
  return texts[index];
}

// Bytes the process holds for data: the general allocator's blocks in use and the pool's pages
// in use.
double HeldBytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) + static_cast<double>(pool::PageBytes());
}

// The memory a tree made by `parse` holds while it lives, in MiB.
template <class Parse>
double TreeMiB(Parse parse) {
  const double before = HeldBytes();
  auto tree = parse();
  const double held = HeldBytes() - before;
  benchmark::DoNotOptimize(tree);
  return held / (1024.0 * 1024.0);
}

template <class Parse>
void RunParse(benchmark::State& state, Parse parse) {
  const std::string& text = Document(state.range(0));
  state.counters["tree_MiB"] = TreeMiB([&] { return parse(text); });
  for (auto _ : state) {
    auto tree = parse(text);
    benchmark::DoNotOptimize(tree);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

JTokenPtr ParseOurs(const std::string& text) { return JToken::Parse(text); }
std::unique_ptr<rapidjson::Document> ParseRapid(const std::string& text) {
  auto document = std::make_unique<rapidjson::Document>();
  document->Parse(text.c_str(), text.size());
  return document;
}
nlohmann::json ParseNlohmann(const std::string& text) { return nlohmann::json::parse(text); }

void BM_Parse_Ours(benchmark::State& state) { RunParse(state, ParseOurs); }
void BM_Parse_RapidJSON(benchmark::State& state) { RunParse(state, ParseRapid); }
void BM_Parse_Nlohmann(benchmark::State& state) { RunParse(state, ParseNlohmann); }

template <class Write>
void RunWrite(benchmark::State& state, Write write) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = write();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// range(0): the document; range(1): 1 for the pretty form.
void BM_Write_Ours(benchmark::State& state) {
  JTokenPtr root = JToken::Parse(Document(state.range(0)));
  const bool pretty = state.range(1) != 0;
  RunWrite(state, [&] {
    std::string text = pretty ? root->ToFormatString() : root->ToString();
    benchmark::DoNotOptimize(text.data());
    return text.size();
  });
}

void BM_Write_RapidJSON(benchmark::State& state) {
  const std::string& source = Document(state.range(0));
  rapidjson::Document document;
  document.Parse(source.c_str(), source.size());
  const bool pretty = state.range(1) != 0;
  RunWrite(state, [&] {
    rapidjson::StringBuffer buffer;
    if (pretty) {
      rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
      writer.SetIndent('\t', 1);
      document.Accept(writer);
    } else {
      rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
      document.Accept(writer);
    }
    benchmark::DoNotOptimize(buffer.GetString());
    return buffer.GetSize();
  });
}

void BM_Write_Nlohmann(benchmark::State& state) {
  nlohmann::json document = nlohmann::json::parse(Document(state.range(0)));
  const bool pretty = state.range(1) != 0;
  RunWrite(state, [&] {
    std::string text = pretty ? document.dump(1, '\t') : document.dump();
    benchmark::DoNotOptimize(text.data());
    return text.size();
  });
}

// The thread's processor time: on a loaded machine, unlike the wall clock, it leaves out the
// time other programs run.
struct ThreadClock {
  using duration = std::chrono::nanoseconds;
  using time_point = std::chrono::time_point<ThreadClock>;
  static time_point now() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return time_point(duration(std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec));
  }
};

// Four successive trees of the 1 MB document per iteration, each parsed, written and freed; the
// counters give each generation's parse (with the free) and write time in ms of processor time.
template <class Parse, class Write>
void RunGenerations(benchmark::State& state, Parse parse, Write write) {
  using Clock = ThreadClock;
  const std::string& text = Document(1);
  constexpr int kGenerations = 4;
  double parseMs[kGenerations] = {};
  double writeMs[kGenerations] = {};
  for (auto _ : state) {
    double total = 0;
    for (int g = 0; g < kGenerations; ++g) {
      const auto t0 = Clock::now();
      auto tree = parse(text);
      const auto t1 = Clock::now();
      std::size_t bytes = write(tree);
      benchmark::DoNotOptimize(bytes);
      const auto t2 = Clock::now();
      tree = {};
      const auto t3 = Clock::now();
      parseMs[g] += std::chrono::duration<double, std::milli>((t1 - t0) + (t3 - t2)).count();
      writeMs[g] += std::chrono::duration<double, std::milli>(t2 - t1).count();
      total += std::chrono::duration<double>(t3 - t0).count();
    }
    state.SetIterationTime(total);
  }
  const double n = static_cast<double>(state.iterations());
  for (int g = 0; g < kGenerations; ++g) {
    state.counters["parse" + std::to_string(g + 1)] = parseMs[g] / n;
    state.counters["write" + std::to_string(g + 1)] = writeMs[g] / n;
  }
}

void BM_Generations_Ours(benchmark::State& state) {
  RunGenerations(state, ParseOurs, [](const JTokenPtr& tree) { return tree->ToString().size(); });
}
void BM_Generations_RapidJSON(benchmark::State& state) {
  RunGenerations(state, ParseRapid, [](const std::unique_ptr<rapidjson::Document>& tree) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    tree->Accept(writer);
    return buffer.GetSize();
  });
}
void BM_Generations_Nlohmann(benchmark::State& state) {
  RunGenerations(state, ParseNlohmann, [](const nlohmann::json& tree) { return tree.dump().size(); });
}

// Sizes: 0 is 10 KB, 1 is 1 MB, 2 is 20 MB.
void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgName("doc")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
}
void WriteSizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"doc", "pretty"})->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Parse_Ours)->Apply(Sizes);
BENCHMARK(BM_Parse_RapidJSON)->Apply(Sizes);
BENCHMARK(BM_Parse_Nlohmann)->Apply(Sizes);
BENCHMARK(BM_Write_Ours)->Apply(WriteSizes);
BENCHMARK(BM_Write_RapidJSON)->Apply(WriteSizes);
BENCHMARK(BM_Write_Nlohmann)->Apply(WriteSizes);
BENCHMARK(BM_Generations_Ours)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generations_RapidJSON)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generations_Nlohmann)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
