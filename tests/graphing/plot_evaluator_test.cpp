// The plot evaluator against values computed independently by mpmath
// (tests/data/graphing/plot_evaluator.txt, from tools/gen_plot_oracle.py),
// plus compilation failures, slots and user functions.
#include "core/eval_mode.h"
#include "core/wstring.h"
#include "graphing/plot_evaluator.h"
#include "numeric/numeric_program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace vantrel {
namespace {

// One parsed oracle line: the angle mode, the values bound to x, y and T, the expected token, the
// expression text and the file line number used in failure traces.
struct OracleRow {
  int mode = 0;
  double x = 0, y = 0, t = 0;
  std::string expected;
  std::string text;
  int line = 0;
};

// The line counter also counts skipped blank and '#' lines, so row.line matches the file's own
// numbering. An unopened file yields an empty vector, which the size check in the test catches.
std::vector<OracleRow> readOracle() {
  std::vector<OracleRow> rows;
  std::ifstream in(VANTREL_TEST_DATA "/graphing/plot_evaluator.txt");
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    OracleRow row;
    fields >> row.mode >> row.x >> row.y >> row.t >> row.expected;
    // This drops the single separator after the expected token, so the expression keeps any spaces
    // of its own when getline reads the rest of the line.
    fields.get();
    std::getline(fields, row.text);
    row.line = number;
    rows.push_back(row);
  }
  return rows;
}

TEST(PlotEvaluatorTest, MatchesOracleTable) {
  const std::vector<OracleRow> rows = readOracle();
  // Without this check, an empty or truncated table would pass, because the loop below would
  // simply run zero times.
  ASSERT_GT(rows.size(), 40u);
  for (const OracleRow& row : rows) {
    SCOPED_TRACE("line " + std::to_string(row.line) + ": " + row.text);
    // The row's integer mode is cast to AngleMode and applies only inside this iteration. A fresh
    // evaluator per row keeps one row's bindings from leaking into the next.
    ScopedEvalModes modes(EvalMode::Exact, static_cast<AngleMode>(row.mode));
    PlotEvaluator evaluator;
    ASSERT_TRUE(evaluator.compile(fromUtf8(row.text)));
    evaluator.bind(0, u'x', row.x);
    evaluator.bind(1, u'y', row.y);
    evaluator.bind(2, u'T', row.t);
    double value = 0;
    const bool ok = evaluator.evaluate(value);
    if (row.expected.starts_with("fail")) {
      EXPECT_FALSE(ok) << value;
      // A token such as "fail4" is cut after its four letters, so the expected error is 4.
      EXPECT_EQ(evaluator.error(), std::stoi(row.expected.substr(4)));
    } else {
      ASSERT_TRUE(ok) << "error " << evaluator.error();
      const double expected = std::stod(row.expected);
      // The tolerance is relative above magnitude 1 and absolute below it: for an expected 1000 it
      // is 4e-12, and for 0.5 it is 4e-15.
      EXPECT_NEAR(value, expected, 4e-15 * std::max(1.0, std::fabs(expected)));
    }
  }
}

TEST(PlotEvaluatorTest, CompilationFailures) {
  for (const char16_t* text : {u"", u"sin(", u"xy+1", u"f(x)+1", u"x=2", u"[x,1]", u"\"s\"", u"x;1",
                               u"degrees"}) {
    PlotEvaluator evaluator;
    EXPECT_FALSE(evaluator.compile(text)) << toUtf8(text);
    EXPECT_FALSE(evaluator.compiled());
  }
}

TEST(PlotEvaluatorTest, SlotsAndVariableUse) {
  PlotEvaluator evaluator;
  ASSERT_TRUE(evaluator.compile(u"sin(x+T)"));
  EXPECT_TRUE(evaluator.usesVariable(u'T'));
  EXPECT_FALSE(evaluator.usesVariable(u'y'));
  double value = 0;
  // Unbound: every sample fails with error 4.
  EXPECT_FALSE(evaluator.evaluate(value));
  EXPECT_EQ(evaluator.error(), PlotEvaluator::Unsupported);
  evaluator.bind(0, u'x', 1);
  evaluator.bind(2, u'T', 0.5);
  ASSERT_TRUE(evaluator.evaluate(value));
  EXPECT_DOUBLE_EQ(value, std::sin(1.5));
  // Rebinding a slot to another letter takes effect at once.
  evaluator.bind(0, u't', 1);
  // Slot 0 now names 't', so the 'x' in the old program has no binding. After recompiling, 't'
  // resolves to slot 0, which still holds 1, and T adds 0.5.
  EXPECT_FALSE(evaluator.evaluate(value));
  ASSERT_TRUE(evaluator.compile(u"sin(t+T)"));
  ASSERT_TRUE(evaluator.evaluate(value));
  EXPECT_DOUBLE_EQ(value, std::sin(1.5));
  // The program stays valid over many samples (no growth, no drift).
  for (int i = 0; i < 1000; ++i) {
    // setValue changes only the slot's value and keeps its letter. The last pass, i = 999, leaves
    // 9.99.
    evaluator.setValue(0, i * 0.01);
    ASSERT_TRUE(evaluator.evaluate(value));
  }
  EXPECT_DOUBLE_EQ(value, std::sin(9.99 + 0.5));
  // The size is checked after the loop, so a program that grew while being evaluated would fail
  // here.
  EXPECT_EQ(evaluator.program().size(), 4u);
}

// User functions reach the host through the registered resolver and
// evaluator; a name the host does not know fails the compilation.
TEST(PlotEvaluatorTest, UserFunctionsCallTheHost) {
  // Both hooks are global, so they are saved here and put back at the end for the other tests.
  const auto savedResolver = programUserFunctionResolver();
  const auto savedEvaluator = programUserFunctionEvaluator();
  setProgramUserFunctionResolver([](WStringView name) -> std::optional<ProgramUserFunction> {
    if (name == u"f") return ProgramUserFunction{7, 2};
    return std::nullopt;
  });
  // The evaluator writes its result and then returns false for a negative first argument; the test
  // expects that failure to surface as Unsupported.
  setProgramUserFunctionEvaluator([](int index, int argc, const Complex* args, Complex* out) {
    if (index != 7 || argc != 2) return false;
    *out = args[0] * Complex(10) + args[1];
    return args[0].re >= 0;
  });
  PlotEvaluator evaluator;
  EXPECT_FALSE(evaluator.compile(u"g(x)"));
  EXPECT_FALSE(evaluator.compile(u"f(x)"));  // wrong argument count
  ASSERT_TRUE(evaluator.compile(u"2*f(x,f(1,x))"));
  evaluator.bind(0, u'x', 3);
  double value = 0;
  // With x = 3, the inner f(1,3) is 13, the outer f(3,13) is 43, and the product is 86.
  ASSERT_TRUE(evaluator.evaluate(value));
  EXPECT_DOUBLE_EQ(value, 2 * (30 + 13));
  evaluator.setValue(0, -1);
  // With x = -1, the inner call f(1,-1) succeeds, but the outer call receives -1 as its first
  // argument and fails.
  EXPECT_FALSE(evaluator.evaluate(value));
  EXPECT_EQ(evaluator.error(), PlotEvaluator::Unsupported);
  setProgramUserFunctionResolver(savedResolver);
  setProgramUserFunctionEvaluator(savedEvaluator);
}

}  // namespace
}  // namespace vantrel
