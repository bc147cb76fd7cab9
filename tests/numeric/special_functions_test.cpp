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

// For each row, oracle::evaluate gives our value and toleranceFor picks the bound. scaledError is
// relative, or absolute below the floor. For normalTail (floor 1), an expected 0.3 is judged
// absolutely against 7.5e-8.
TEST(SpecialFunctions, MatchOracleTable) {
  const auto rows = oracle::readRealTable(VANTREL_TEST_DATA "/numeric/special_functions.txt");
  // readRealTable returns nothing for an unopenable file, so this also catches a missing table.
  ASSERT_GT(rows.size(), 200u);
  for (const auto& row : rows) {
    const auto got = oracle::evaluate(row);
    ASSERT_TRUE(got.has_value()) << "unknown function " << row.name;
    const oracle::Tolerance tolerance = oracle::toleranceFor(row);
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
