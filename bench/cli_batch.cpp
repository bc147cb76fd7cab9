// A 1 000-entry batch through vantrel-cli --jsonl (assignments, arithmetic,
// lists, user functions and a short loop, sharing one variable table).
// Reports entries per second, process start-up included.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

std::string batchFile() {
  std::string path = "/tmp/vantrel_bench_batch_" + std::to_string(getpid()) + ".txt";
  FILE* f = std::fopen(path.c_str(), "w");
  std::fputs("f(x)=x^2+1\n", f);
  for (int i = 1; i < 1000; ++i) {
    switch (i % 4) {
      case 0: std::fprintf(f, "a%d=%d/7+%d\n", i % 50, i, i % 11); break;
      case 1: std::fprintf(f, "f(%d)\n", i); break;
      case 2: std::fprintf(f, "[%d,%d]+[1,2]\n", i, i + 1); break;
      default: std::fprintf(f, "s=0;for(k,1,10);s=s+k*%d;end;s\n", i); break;
    }
  }
  std::fclose(f);
  return path;
}

void cliBatch(benchmark::State& state) {
  const std::string input = batchFile();
  const std::string command = std::string(VANTREL_CLI) + " --jsonl < " + input + " > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("vantrel-cli failed");
      break;
    }
  }
  unlink(input.c_str());
  state.counters["entries_per_s"] =
      benchmark::Counter(1000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(cliBatch)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
