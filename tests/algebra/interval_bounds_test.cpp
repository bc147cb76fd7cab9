// Interval bounds: they must enclose every value of the expression on the
// interval, and exist only where the expression is continuous and real there.
#include "algebra/interval_bounds.h"

#include "algebra/approximate.h"
#include "algebra/canonical_form.h"
#include "algebra/expr_program.h"
#include "core/eval_mode.h"
#include "core/node_pool.h"
#include "tests/support/tree_builder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

using test::tree;

// Each test rewinds the node pool before and after it runs, and evaluates in exact mode with
// radians.
class IntervalBounds : public ::testing::Test {
 protected:
  void SetUp() override { nodePool().rewind(); }
  void TearDown() override { nodePool().rewind(); }
  ScopedEvalModes m_modes{EvalMode::Exact, AngleMode::Radians};
};

// Each case must get bounds, and then every sampled value must fall inside them.
TEST_F(IntervalBounds, EncloseTheValuesWhereTheExpressionIsContinuous) {
  struct Case {
    const char* f;
    double lo, hi;
  };
  const Case cases[] = {
      {"3*x^2-4*x+1", -1, 2},      {"x*cos(x)", 0, 3.2},          {"x*(x^2+1)^-1", -5, 5},
      {"x^2*ln(x)", 1, 2},         {"x*(x^2+16)^(-1/2)", 0, 3},   {"exp(x)*(1+exp(x))^-2", -30, 30},
      {"x*atan(x)", -4, 1},        {"tan(x)", -1.5, 1.5},         {"x^(1/2)", 0, 4},
      {"asin(x/2)", -1.9, 1.9},        {"cosh(x)-x^3", -2, 1},        {"abs(x-1)*2^x", -3, 3},
  };
  for (const Case& c : cases) {
    nodePool().rewind();
    Expr* f = canonicalize(tree(c.f));
    const std::optional<RealInterval> r = intervalBounds(f, u"x", {c.lo, c.hi});
    ASSERT_TRUE(r) << c.f;
    ExprProgram program;
    ASSERT_TRUE(program.compile(approximate(deepCopy(f)), u"x", AngleMode::Radians)) << c.f;
    // The loop takes 201 evenly spaced points, both ends included. For the first case, on [-1, 2],
    // i = 100 gives t = 0.5.
    for (int i = 0; i <= 200; ++i) {
      const double t = c.lo + (c.hi - c.lo) * i / 200;
      const std::optional<Complex> y = program(Complex(t));
      ASSERT_TRUE(y) << c.f << " at " << t;
      // Only the real part is compared against the interval.
      EXPECT_GE(y->re, r->lo) << c.f << " at " << t;
      EXPECT_LE(y->re, r->hi) << c.f << " at " << t;
    }
  }
}

// Each case has a pole, a jump, a domain edge, or a free symbol other than x on the closed
// interval. For example, (x^2-2)^-1 has a pole at √2, which lies inside [1, 2], and asin(x) leaves
// its domain past 1.
TEST_F(IntervalBounds, RefuseWhereTheExpressionMayBreak) {
  struct Case {
    const char* f;
    double lo, hi;
  };
  const Case cases[] = {
      {"x^-1", -1, 1},        {"(x-1/3)^-2", 0, 1},    {"ln(x)", 0, 1},        {"x^(-1/2)", 0, 1},
      {"x^(1/2)", -1, 1},     {"tan(x)", 0, 3},        {"exp(x)*(exp(x)-1)^-2", -1, 1},
      {"sign(x)", -1, 1},     {"asin(x)", 0, 2},       {"x*y", 0, 1},          {"x^2*(x^2-2)^-1", 1, 2},
  };
  for (const Case& c : cases) {
    nodePool().rewind();
    EXPECT_FALSE(intervalBounds(canonicalize(tree(c.f)), u"x", {c.lo, c.hi})) << c.f;
  }
}

// HUGE_VAL stands for an infinite end. Over [0, ∞) the upper bound is expected to be exactly
// HUGE_VAL.
TEST_F(IntervalBounds, InfiniteEndsBoundEveryFiniteValue) {
  nodePool().rewind();
  const std::optional<RealInterval> r = intervalBounds(canonicalize(tree("x*exp(-1*x)")), u"x", {0, HUGE_VAL});
  ASSERT_TRUE(r);
  EXPECT_LE(r->lo, 0);
  EXPECT_EQ(r->hi, HUGE_VAL);
  EXPECT_TRUE(intervalBounds(canonicalize(tree("(x*(x+1))^-1")), u"x", {1, HUGE_VAL}));
  // The interval (-∞, -0.5] contains the pole at x = -1, so no bounds are returned.
  EXPECT_FALSE(intervalBounds(canonicalize(tree("(x*(x+1))^-1")), u"x", {-HUGE_VAL, -0.5}));
}

}  // namespace
}  // namespace vantrel
