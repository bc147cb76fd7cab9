// Special functions and distributions against the mpmath oracle table
// (tests/data/numeric/special_functions.txt, tools/gen_numeric_oracle.py).
#include "numeric/distributions.h"
#include "numeric/erf.h"
#include "numeric/gamma.h"
#include "numeric/inverse_normal.h"
#include "numeric/oracle_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace vantrel {
namespace {

struct Tolerance {
  double relative;
  double absoluteFloor;  // below this |expected| the error is taken absolutely
};

// What each method can reach: the table-driven functions about the last bits,
// the approximations their stated bounds.
const std::map<std::string, Tolerance>& tolerances() {
  static const std::map<std::string, Tolerance> table = {
      {"lnGamma", {1e-15, 1}},
      {"gamma", {3e-15, 0}},
      {"factorial", {3e-15, 0}},
      {"programFactorial", {3e-15, 0}},
      {"nCr", {1e-13, 0}},
      {"nPr", {1e-14, 0}},
      {"erf", {4e-16, 0}},
      {"normalTail", {7.5e-8, 1}},  // Abramowitz and Stegun 26.2.17: absolute bound
      {"incompleteGammaP", {1e-13, 1e-300}},
      {"InverseNormal", {1.2e-9, 1e-300}},  // Acklam without refinement
      {"NormalPdf", {1e-15, 1e-300}},
      {"NormalCdf", {1e-15, 1}},  // a difference of two erf values: absolute
      {"StudentTPdf", {1e-13, 1e-300}},
      {"StudentTCdf", {1e-13, 1e-300}},
      {"ChiSquarePdf", {1e-13, 1e-300}},
      {"ChiSquareCdf", {1e-13, 1e-300}},
      {"Fpdf", {1e-13, 1e-300}},
      {"Fcdf", {1e-9, 1e-300}},  // π to 10 digits in the odd–odd series
      {"BinomialPdf", {1e-12, 1e-300}},
      {"BinomialCdf", {1e-12, 1e-300}},
      {"PoissonPdf", {1e-12, 1e-300}},
      {"PoissonCdf", {1e-12, 1e-300}},
      {"GeoPdf", {1e-14, 1e-300}},
      {"GeoCdf", {1e-14, 1e-300}},
  };
  return table;
}

// Shapes beyond 1000 use the Wilson–Hilferty approximation, which is good to
// about 1e-4 absolute there.
Tolerance toleranceFor(const oracle::RealRow& row) {
  if (row.name == "incompleteGammaP" && row.args[0] > 1000) return {2e-4, 1};
  if (row.name == "ChiSquareCdf" && row.args[2] > 2000) return {2e-4, 1};
  return tolerances().at(row.name);
}

TEST(SpecialFunctions, MatchOracleTable) {
  const auto rows = oracle::readRealTable(VANTREL_TEST_DATA "/numeric/special_functions.txt");
  ASSERT_GT(rows.size(), 200u);
  for (const auto& row : rows) {
    const auto got = oracle::evaluate(row);
    ASSERT_TRUE(got.has_value()) << "unknown function " << row.name;
    const Tolerance tolerance = toleranceFor(row);
    const double error = oracle::scaledError(*got, row.expected, tolerance.absoluteFloor);
    std::ostringstream args;
    for (double a : row.args) args << a << ' ';
    EXPECT_LE(error, tolerance.relative)
        << row.name << "(" << args.str() << ") = " << *got << ", expected " << row.expected
        << " (line " << row.line << ")";
  }
}

}  // namespace
}  // namespace vantrel
