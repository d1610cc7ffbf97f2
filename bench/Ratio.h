#pragma once
// Benchmarks reported against an anchor measured in the same run (a memcpy or memset of
// the same bytes), so the figures say how far a path is from the memory's speed on
// whatever machine runs them. Each repetition's time is kept; the table gives the
// ratio of the minimums and of the medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace bench {

struct RatioRow {
  const char* row;       // what the table calls it
  const char* measured;  // benchmark name
  const char* anchor;    // benchmark name of its anchor
  double goal;           // at most this many times the anchor
};

// The anchor of whole frames: a memcpy of one 800 x 600 32-bit frame.
inline void FrameMemcpy(benchmark::State& state) {
  std::vector<unsigned char> a(800 * 600 * 4, 1), b(800 * 600 * 4);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::ClobberMemory();
  }
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred)
        times_[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
    ConsoleReporter::ReportRuns(runs);
  }

  // Prints the table; false when a row is over its goal.
  bool Print(const std::vector<RatioRow>& rows) {
    bool ok = true;
    std::printf("\n%-44s %9s %9s %7s\n", "row (against its anchor)", "min", "median", "goal");
    for (const RatioRow& row : rows) {
      auto m = times_.find(row.measured), a = times_.find(row.anchor);
      if (m == times_.end() || a == times_.end()) continue;  // filtered out
      const double ratioMin = Min(m->second) / Min(a->second), ratioMedian = Median(m->second) / Median(a->second);
      const bool met = ratioMedian <= row.goal;
      ok = ok && met;
      std::printf("%-44s %8.2fx %8.2fx %6.1fx %s\n", row.row, ratioMin, ratioMedian, row.goal, met ? "" : "OVER");
    }
    return ok;
  }

 private:
  static double Min(std::vector<double> v) { return *std::min_element(v.begin(), v.end()); }
  static double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  }
  std::map<std::string, std::vector<double>> times_;
};

// Runs the registered benchmarks (five repetitions unless the command line says
// otherwise) and prints the ratio table. The exit code is 0 either way: goals are read,
// not enforced.
inline int RunWithRatios(int argc, char** argv, const std::vector<RatioRow>& rows) {
  std::vector<char*> args(argv, argv + argc);
  bool repetitions = false;
  for (int i = 1; i < argc; ++i) repetitions |= std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
  static char defaultRepetitions[] = "--benchmark_repetitions=5";
  static char noAggregates[] = "--benchmark_report_aggregates_only=false";
  if (!repetitions) args.push_back(defaultRepetitions);
  args.push_back(noAggregates);
  int n = int(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&n, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.Print(rows);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
