// Loading the math library math.vtc at start-up: what "Include Math Library"
// adds to the start of either front end. Loading reads the functions' names
// and declarations only; their instructions are read on the first call, which
// the second benchmark adds (every function of the file read once).
#include "app/code_file.h"
#include "app/engine.h"
#include "lang/code_file_registry.h"

#include <benchmark/benchmark.h>

namespace {

void mathLibraryLoad(benchmark::State& state) {
  vantrel::Engine engine;
  vantrel::CodeFileRegistry& registry = vantrel::codeFileRegistry();
  for (auto _ : state) {
    registry.clear();
    vantrel::WString why;
    if (!vantrel::loadCodeFile(VANTREL_MATH_LIBRARY, registry, why)) {
      state.SkipWithError("math.vtc could not be loaded");
      break;
    }
  }
  state.counters["functions"] = static_cast<double>(registry.functions().size());
}
BENCHMARK(mathLibraryLoad)->Unit(benchmark::kMicrosecond);

void mathLibraryLoadAndReadAll(benchmark::State& state) {
  vantrel::Engine engine;
  vantrel::CodeFileRegistry& registry = vantrel::codeFileRegistry();
  for (auto _ : state) {
    registry.clear();
    vantrel::WString why;
    if (!vantrel::loadCodeFile(VANTREL_MATH_LIBRARY, registry, why)) {
      state.SkipWithError("math.vtc could not be loaded");
      break;
    }
    for (const auto& function : registry.functions()) registry.ensureLoaded(*function);
  }
}
BENCHMARK(mathLibraryLoadAndReadAll)->Unit(benchmark::kMicrosecond);

}  // namespace
