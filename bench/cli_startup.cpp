// Process start to first result: vantrel-cli -e 1+1, run repeatedly; the
// median of the repetitions is the figure to report (milliseconds).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

void cliStartup(benchmark::State& state) {
  const std::string command = std::string(VANTREL_CLI) + " -e 1+1";
  for (auto _ : state) {
    FILE* p = popen(command.c_str(), "r");
    char line[64] = {};
    if (!p || !std::fgets(line, sizeof line, p) || std::string(line) != "2\n") {
      if (p) pclose(p);
      state.SkipWithError("vantrel-cli gave no result");
      break;
    }
    pclose(p);
  }
}
BENCHMARK(cliStartup)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(15)
    ->ReportAggregatesOnly(true);

}  // namespace
