// Asset table figures: a page load against one bare one-shot decode of the same stream, a lookup
// miss, and resolving a path that falls through to the page. Prints the ratio of the medians and
// fails when load_asset costs more than 10 % over the bare decode.
#include <benchmark/benchmark.h>
#include <brotli/decode.h>
#include <malloc.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "embedded_assets.hpp"
#include "shell/serving.hpp"

namespace {

constexpr double allowed_ratio = 1.10;
constexpr int repetitions = 31;

void load_asset_page(benchmark::State& state) {
  const auto table = tervalo::embedded_asset_table();
  for (auto _ : state) {
    auto page = shell::load_asset(table, "/index.html");
    benchmark::DoNotOptimize(page);
  }
}

void bare_one_shot_decode(benchmark::State& state) {
  const auto stream = tervalo::embedded_asset_table().asset_map.entries[0].value;
  const std::size_t page_size =
      shell::load_asset(tervalo::embedded_asset_table(), "/index.html")->size();
  std::vector<std::uint8_t> out(page_size);
  for (auto _ : state) {
    std::size_t size = out.size();
    const auto r = BrotliDecoderDecompress(stream.size(), stream.data(), &size, out.data());
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(out.data());
  }
}

void lookup_miss(benchmark::State& state) {
  const auto table = tervalo::embedded_asset_table();
  for (auto _ : state) {
    auto none = shell::load_asset(table, "/missing");
    benchmark::DoNotOptimize(none);
  }
}

void resolve_missing(benchmark::State& state) {
  const shell::embedded_asset_source assets(tervalo::embedded_asset_table());
  for (auto _ : state) {
    auto served = shell::resolve_asset(assets, "missing");
    benchmark::DoNotOptimize(served);
  }
}

BENCHMARK(load_asset_page)->Repetitions(repetitions)->MinTime(0.2)->ReportAggregatesOnly(true);
BENCHMARK(bare_one_shot_decode)->Repetitions(repetitions)->MinTime(0.2)->ReportAggregatesOnly(true);
BENCHMARK(lookup_miss)->Repetitions(repetitions)->MinTime(0.2)->ReportAggregatesOnly(true);
BENCHMARK(resolve_missing)->Repetitions(repetitions)->MinTime(0.2)->ReportAggregatesOnly(true);

// Keeps the median CPU time of every benchmark while printing as usual; CPU time is less moved
// by other work on the machine than wall time.
class median_reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.aggregate_name == "median")
        medians[run.run_name.function_name] = run.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
  // A page load frees more than malloc's default trim threshold (128 KiB) at once, so every load
  // would end by handing memory back to the kernel and the next one by asking for it again; where
  // those calls are slow (about 250 us each in a sandboxed kernel) they swamp the decoding being
  // measured. Keeping freed memory in the process puts both sides on the same footing.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  // Repetitions of the benchmarks alternate, so a change in the machine's load hits both sides.
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> args = {argv[0], interleave};
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  argc = static_cast<int>(args.size());
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  median_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto load = reporter.medians.find("load_asset_page");
  const auto bare = reporter.medians.find("bare_one_shot_decode");
  if (load == reporter.medians.end() || bare == reporter.medians.end()) return 0;
  const double ratio = load->second / bare->second;
  std::printf("\nload_asset / bare one-shot decode, ratio of medians: %.3f (limit %.2f)\n", ratio,
              allowed_ratio);
  return ratio <= allowed_ratio ? 0 : 1;
}
