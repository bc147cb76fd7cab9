// Accuracy report of the numeric library: the worst error per function over
// the mpmath oracle tables in tests/data/numeric, printed as a table before
// the timing of one full pass over the tables.
//
// Errors are relative (to the modulus for complex values). For the special
// functions the error is absolute where the exact value is below the floor of
// the test tolerance (near the zeros of lnGamma, for differences of erf
// values); the tolerance the tests apply is shown next to it. Elementary
// functions are compared like the tests do: relative to the modulus, with
// parts below 1e-14 that the chop sets to 0 counted absolutely.
// Build with -DVANTREL_BENCH=ON; run build/bench/bench_numeric_accuracy.
#include "core/function_id.h"
#include "numeric/function_evaluation.h"
#include "tests/numeric/oracle_table.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace vantrel {
namespace {

// The tables sit next to the sources: bench/../tests/data/numeric.
const std::string kDataFolder =
    (std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/data/numeric").string();

const char* const kElementaryNames[] = {
    "cos",  "sin",  "tan",  "acos",  "asin",  "atan",  "csc",   "sec",  "cot",  "acsc",
    "asec", "acot", "cosh", "sinh",  "tanh",  "asinh", "acosh", "atanh", "csch", "sech",
    "coth", "asech", "acsch", "acoth", "log",  "ln"};

std::string elementaryName(int id) {
  if (id < 26) return kElementaryNames[id];
  if (id == FunctionId::Abs) return "abs";
  if (id == FunctionId::Sqrt) return "sqrt";
  if (id == FunctionId::Exp) return "exp";
  if (id == FunctionId::Arg) return "arg";
  return "id " + std::to_string(id);
}

struct Worst {
  double error = 0;
  double tolerance = 0;
  int rows = 0;
  std::string where;
};

double complexError(Complex got, Complex expected) {
  if (std::isinf(expected.re) || std::isinf(expected.im)) {
    return (got.re == expected.re || !std::isinf(expected.re)) &&
                   (got.im == expected.im || !std::isinf(expected.im))
               ? 0
               : INFINITY;
  }
  const double distance = std::hypot(got.re - expected.re, got.im - expected.im);
  const double magnitude = std::hypot(expected.re, expected.im);
  if (distance <= kChopTolerance && (got.re == 0 || got.im == 0)) return 0;  // chopped part
  return magnitude > 1e-300 ? distance / magnitude : distance;
}

std::map<std::string, Worst> measure() {
  std::map<std::string, Worst> worst;
  for (const auto& row : oracle::readRealTable(kDataFolder + "/special_functions.txt")) {
    const auto got = oracle::evaluate(row);
    if (!got) continue;
    const oracle::Tolerance tolerance = oracle::toleranceFor(row);
    const double error = oracle::scaledError(*got, row.expected, tolerance.absoluteFloor);
    Worst& w = worst[row.name];
    w.tolerance = std::max(w.tolerance, tolerance.relative);
    ++w.rows;
    if (error > w.error || (std::isnan(error) && !std::isnan(w.error))) {
      w.error = error;
      w.where = "line " + std::to_string(row.line);
    }
  }
  for (const auto& row : oracle::readComplexTable(kDataFolder + "/elementary.txt")) {
    const auto got = evaluateProgramFunction(static_cast<uint8_t>(row.id), row.z, AngleMode::Radians);
    if (!got) continue;
    const double error = complexError(*got, row.expected);
    Worst& w = worst[elementaryName(row.id)];
    w.tolerance = 1e-15;
    ++w.rows;
    if (error > w.error) {
      w.error = error;
      w.where = "line " + std::to_string(row.line);
    }
  }
  return worst;
}

void printReport() {
  std::printf("%-18s %6s %12s %12s  %s\n", "function", "rows", "worst error", "tolerance",
              "at (oracle line)");
  for (const auto& [name, w] : measure()) {
    std::printf("%-18s %6d %12.3g %12.3g  %s\n", name.c_str(), w.rows, w.error, w.tolerance,
                w.where.c_str());
  }
  std::fflush(stdout);
}

void oraclePass(benchmark::State& state) {
  static const bool printed = (printReport(), true);
  benchmark::DoNotOptimize(printed);
  for (auto _ : state) benchmark::DoNotOptimize(measure());
}
BENCHMARK(oraclePass)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantrel
