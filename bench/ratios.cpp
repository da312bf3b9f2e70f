/*
 * Registers timed work with Google Benchmark and prints its times as ratios to other work. The two
 * add functions fill maps at namespace scope, which measuring and reporting then read by name, so
 * they must be called before run_and_report. Each benchmark leaves its yardstick's time beside its
 * own. RatioReporter gathers the times and works out ratios only in Finalize, when the benchmark
 * at the other end of a ratio has had its turn too.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include <benchmark/benchmark.h>

#include "suite.h"

namespace quorle::bench {
namespace {

// Other work on the machine only ever adds time, so the shortest of several tries is the truest.
constexpr int fewest_tries = 3;
constexpr int most_tries = 50;
constexpr double patience_seconds = 0.25;

// Makes at least 3 tries, then goes on until 50 tries or 0.25 seconds of wall time. Work of 1 ms
// gets 50 tries, of 10 ms about 25, and of 200 ms just 3.
double shortest_time(const Work& work) {
  using Clock = std::chrono::steady_clock;
  double shortest = HUGE_VAL;
  double spent = 0;
  for (int tries = 0; tries < fewest_tries || (tries < most_tries && spent < patience_seconds);
       ++tries) {
    const auto start = Clock::now();
    shortest = std::min(shortest, work());
    spent += std::chrono::duration<double>(Clock::now() - start).count();
  }
  return shortest;
}

std::map<std::string, std::string> yardstick_of;
std::map<std::string, Work> yardsticks;
// The yardstick's time, taken just before and just after each benchmark: the load on a shared
// machine changes, and a ratio is only fair to times taken under the same load.
std::map<std::string, double> yardstick_nearby;

double time_yardstick_of(const std::string& name) {
  const std::string& yardstick = yardstick_of[name];
  // A name that is no yardstick, such as that of another benchmark, falls back on `unit`, which
  // must then have been added, or at() throws.
  return shortest_time(yardsticks.at(yardsticks.contains(yardstick) ? yardstick : unit));
}

class RatioReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    // The name as registered, without the suffixes the library adds for iterations and manual
    // time, so it matches the keys of the other maps.
    for (const Run& run : runs) seconds_[run.run_name.function_name] = run.real_accumulated_time;
  }

  void Finalize() override {
    std::map<std::string, std::vector<Row>> sections;
    std::vector<double> units;
    for (const auto& [name, seconds] : std::map(seconds_)) {
      // Zero means that the benchmark to compare with has no time, and the row is left out.
      if (const double ratio = ratio_of(name); ratio > 0)
        sections[name.substr(0, name.find('/'))].push_back({ratio, name});
      if (!yardsticks.contains(yardstick_of[name]) || yardstick_of[name] == unit)
        units.push_back(yardstick_nearby[name]);
    }
    if (units.empty()) return;
    std::ranges::sort(units);
    std::printf("%s = %.2f ms (from %.2f to %.2f ms in the course of the run)\n", unit.c_str(),
                1000 * units[units.size() / 2], 1000 * units.front(), 1000 * units.back());
    for (auto& [section, rows] : sections) print(section, rows);
  }

 private:
  using Row = std::pair<double, std::string>;

  // Against a yardstick, or against another benchmark, each in units of the yardstick nearby.
  double ratio_of(const std::string& name) {
    const std::string& yardstick = yardstick_of[name];
    // With 30 ms against 10 ms nearby this is 3. If the other benchmark took 20 ms against 10 ms,
    // its figure is 2 and the ratio returned is 1.5.
    const double own = seconds_[name] / yardstick_nearby[name];
    if (yardsticks.contains(yardstick)) return own;
    if (!seconds_.contains(yardstick)) return 0;
    return own / (seconds_[yardstick] / yardstick_nearby[yardstick]);
  }

  void print(const std::string& section, std::vector<Row>& rows) {
    std::ranges::sort(rows, std::greater());
    std::printf("\n");
    for (const auto& [ratio, name] : rows) {
      std::printf("%-48s %9.2f ms %9.3f x %s\n", name.c_str(), 1000 * seconds_[name], ratio,
                  yardstick_of[name].c_str());
    }
    // Rows run from greatest to least, so of 8, 6, 4 and 2 the median printed is 4.
    if (section == "entry" || section == "growth")
      std::printf("median %s: %.1f\n", section.c_str(), rows[rows.size() / 2].first);
  }

  std::map<std::string, double> seconds_;
};

}  // namespace

void add(const std::string& name, const std::string& yardstick,
         const std::function<Work()>& prepare) {
  yardstick_of[name] = yardstick;
  const auto measure = [name, prepare](benchmark::State& state) {
    const Work work = prepare();
    const double before = time_yardstick_of(name);
    while (state.KeepRunning()) state.SetIterationTime(shortest_time(work));
    yardstick_nearby[name] = std::min(before, time_yardstick_of(name));
  };
  // With a single iteration, the accumulated manual time is just the one figure given to
  // SetIterationTime.
  benchmark::RegisterBenchmark(name.c_str(), measure)->UseManualTime()->Iterations(1);
}

Work timed(const std::function<void()>& call) {
  return [call] {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
}

void add_yardstick(const std::string& name, const std::function<void()>& work) {
  yardsticks[name] = timed(work);
}

void run_and_report() {
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
}

}  // namespace quorle::bench
