// Property checks of differentiation, expansion, factoring and solving on
// random trees: each result is compared numerically with an independent
// computation (a central finite difference, the unexpanded tree, the
// original polynomial, the equation itself) at random points.
#include "algebra/approximate.h"
#include "algebra/builtin_internal.h"
#include "algebra/canonical_form.h"
#include "algebra/differentiate.h"
#include "algebra/polynomial.h"
#include "algebra/solve.h"

#include "core/error_record.h"
#include "core/eval_mode.h"
#include "core/expr_builders.h"
#include "core/expr_dump.h"
#include "core/function_id.h"
#include "core/node_pool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace vantrel {
namespace {

// Each test starts with an empty node pool and no recorded error, and works in exact mode with
// radians. m_random has a fixed seed, so every run draws the same trees and points.
class CalculusProperties : public ::testing::Test {
 protected:
  void SetUp() override {
    nodePool().rewind();
    errorRecord().clear();
  }
  void TearDown() override { nodePool().rewind(); }
  ScopedEvalModes m_modes{EvalMode::Exact, AngleMode::Radians};
  std::mt19937 m_random{20261213};
};

// The value of f at x = t, or NaN when it is not a finite real number.
double valueAt(const Expr* f, double t) {
  // Replaces x by the number t; when substitution gives null, the value is NaN.
  Expr* e = builtin::substitute(f, symbol(u"x"), number(Complex(t)));
  if (!e) return NAN;
  // Canonicalizing before approximating lets every call of a number fold to one value.
  e = approximate(canonicalize(e));
  // An imaginary part counts as rounding only below 1e-9·(1 + |re|); for example re = 2 allows
  // |im| up to 3e-9, and a larger one makes the point NaN.
  if (!isFiniteNumber(e) || std::fabs(e->value.im) > 1e-9 * (1 + std::fabs(e->value.re))) return NAN;
  return e->value.re;
}

// A depth-first search over every child. It is used to see that differentiation left no D call
// standing.
bool hasCall(const Expr* e, uint8_t id) {
  if (isCallWithId(e, id)) return true;
  for (uint32_t i = 0; i < e->count; ++i) {
    if (hasCall(e->child(i), id)) return true;
  }
  return false;
}

// A random tree in x of about `size` nodes from sums, products, integer and
// symbolic powers and the functions with derivative formulas.
class TreeGenerator {
 public:
  explicit TreeGenerator(std::mt19937& random) : m_random(random) {}

  // Splits the size budget between children, so the tree has roughly `size` nodes. For example,
  // size 5 in case 0 gives subtrees of sizes 2 and 3. A size of 1 or less, including the size − 2
  // of a small call, ends in a leaf.
  Expr* make(int size) {
    if (size <= 1) return leaf();
    switch (pick(9)) {
      // The sum's constant is an integer from −2 to 2, so it may be 0.
      case 0: return sum(Complex(pick(5) - 2.0), make(size / 2), make(size - size / 2));
      // The coefficient runs from 1 to 3 and is never 0.
      case 1: return product(Complex(pick(3) + 1.0), make(size / 2), make(size - size / 2));
      // Integer exponents from −2 to 2. A negative one can make the value infinite at x = 0;
      // valueAt then gives NaN and the point is skipped.
      case 2: return power(Complex(pick(5) - 2.0), make(size - 1));
      case 3:
        // The base 2 + x² is at least 2, so the real power stays defined for any real atan
        // exponent.
        return powerOf(sum(Complex(2.0), power(Complex(2.0), symbol(u"x"))),
                       call(FunctionId::Atan, make(size - 2)));
      case 4: {
        static const uint8_t kPositive[] = {FunctionId::Sin, FunctionId::Cos,  FunctionId::Atan, FunctionId::Exp,
                                            FunctionId::Sinh, FunctionId::Cosh, FunctionId::Tanh, FunctionId::Asinh};
        return call(kPositive[pick(8)], make(size - 1));
      }
      case 5: {
        // Functions that need a positive argument get v² + 1.
        static const uint8_t kLogs[] = {FunctionId::Ln, FunctionId::Log, FunctionId::Acosh};
        // v² + 1.5 is at least 1.5, which keeps the argument of ln, log and acosh in their real
        // domains.
        Expr* v = sum(Complex(1.5), power(Complex(2.0), make(size - 2)));
        return call(kLogs[pick(3)], v);
      }
      case 6: {
        // Functions of an argument in (−1, 1): atan(v)/2.
        static const uint8_t kInner[] = {FunctionId::Asin, FunctionId::Acos, FunctionId::Atanh};
        // atan lies in (−π/2, π/2), so half of it stays within (−π/4, π/4), inside (−1, 1).
        return call(kInner[pick(3)], product(Complex(0.5), call(FunctionId::Atan, make(size - 2))));
      }
      // 0.3·sin(v) lies in [−0.3, 0.3], well away from the poles of tan.
      case 7: return call(FunctionId::Tan, product(Complex(0.3), call(FunctionId::Sin, make(size - 2))));
      // Pick 8: the square root of 2 + v², whose radicand is at least 2.
      default: return power(Complex(0.5), sum(Complex(2.0), power(Complex(2.0), make(size - 2))));
    }
  }

 private:
  // A uniform integer in [0, n − 1].
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
  Expr* leaf() {
    // One leaf in three is an integer from −3 to 3; the rest are x.
    if (pick(3) == 0) return number(Complex(pick(7) - 3.0));
    return symbol(u"x");
  }
  std::mt19937& m_random;
};

TEST_F(CalculusProperties, DerivativesAgreeWithFiniteDifferences) {
  TreeGenerator generate(m_random);
  std::uniform_real_distribution<double> point(-1.2, 1.2);
  int compared = 0;
  // Tree sizes cycle through 3 to 14, one per trial.
  for (int trial = 0; trial < 300; ++trial) {
    nodePool().rewind();
    Expr* f = canonicalize(generate.make(3 + trial % 12));
    const std::string text = debugForm(f);
    Expr* d = differentiateTimes(f, u"x", 1);
    ASSERT_NE(d, nullptr) << text;
    // Every function in the tree must have had its derivative formula applied, so no D call may
    // remain.
    ASSERT_FALSE(hasCall(d, FunctionId::D)) << text << " -> " << debugForm(d);
    for (int k = 0; k < 3; ++k) {
      const double t = point(m_random);
      const double df = valueAt(d, t);
      // Fourth-order central differences with steps h and 2h; where they
      // disagree the function varies too fast for the difference to judge.
      auto difference = [&](double h) {
        // f′(t) ≈ (−f(t+2h) + 8f(t+h) − 8f(t−h) + f(t−2h)) / 12h. A NaN from any sample
        // propagates, and the point is skipped below.
        return (-valueAt(f, t + 2 * h) + 8 * valueAt(f, t + h) - 8 * valueAt(f, t - h) + valueAt(f, t - 2 * h)) /
               (12 * h);
      };
      const double fd = difference(1e-4), coarse = difference(2e-4);
      if (std::isnan(fd) || std::isnan(coarse) || std::isnan(df)) continue;
      // For example, with fd = 1, the h and 2h estimates may differ by at most 2e-7 before the
      // point is skipped.
      if (std::fabs(fd - coarse) > 1e-7 * (1 + std::fabs(fd))) continue;
      EXPECT_NEAR(df, fd, 1e-6 * (1 + std::fabs(fd))) << text << " at x = " << t << ", D = " << debugForm(d);
      ++compared;
    }
  }
  // More than 300 of the up to 900 comparisons must actually run, so skipped points cannot hide a
  // wrong derivative.
  EXPECT_GT(compared, 300);
}

TEST_F(CalculusProperties, ExpansionKeepsTheValueAndLeavesNoProductOfSums) {
  // Constants from −3 to 3, zero included; the exponent 1 + trial % 4 cycles from 1 to 4.
  std::uniform_int_distribution<int> small(-3, 3);
  for (int trial = 0; trial < 100; ++trial) {
    nodePool().rewind();
    // (a1·x + b1)^n1 · (a2·x² + b2·y + c2) · (x + b3)^−1 with y = 0.7
    Expr* f = product(Complex(small(m_random)), power(Complex(1.0 + trial % 4), sum(Complex(small(m_random)),
                                                                                      product(Complex(2.0), symbol(u"x")))),
                      sum(Complex(small(m_random)), power(Complex(2.0), symbol(u"x")), product(Complex(3.0), symbol(u"y"))));
    f = canonicalize(f);
    Expr* e = expand(f);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(isCanonical(e)) << debugForm(e);
    // Terms are checked only when the expansion is a sum: no product term may still contain a sum.
    for (uint32_t i = 0; e->kind == ExprKind::Sum && i < e->count; ++i) {
      const Expr* term = e->child(i);
      EXPECT_FALSE(term->kind == ExprKind::Product && containsKind(term, ExprKind::Sum)) << debugForm(e);
    }
    for (double t : {-1.3, 0.4, 2.1}) {
      // y is fixed at 0.7 because valueAt substitutes only x.
      Expr* fy = builtin::substitute(f, symbol(u"y"), number(Complex(0.7)));
      Expr* ey = builtin::substitute(e, symbol(u"y"), number(Complex(0.7)));
      const double a = valueAt(fy, t), b = valueAt(ey, t);
      EXPECT_NEAR(a, b, 1e-9 * (1 + std::fabs(a))) << debugForm(f) << " -> " << debugForm(e);
    }
  }
}

TEST_F(CalculusProperties, FactorsMultiplyBackAndRootsSolve) {
  std::uniform_int_distribution<int> root(-6, 6);
  std::uniform_int_distribution<int> lead(1, 4);
  for (int trial = 0; trial < 200; ++trial) {
    nodePool().rewind();
    // c·(p1·x − q1)(p2·x − q2)[(x − q3)] with integer roots.
    const int degree = 2 + trial % 2;
    // The leading factor runs from 1 to 4 and is negated on every third trial, so it is never
    // zero.
    Expr* f = product(Complex(lead(m_random) * (trial % 3 == 0 ? -1.0 : 1.0)),
                      sum(Complex(root(m_random)), product(Complex(lead(m_random)), symbol(u"x"))),
                      sum(Complex(root(m_random)), symbol(u"x")));
    // Odd trials add a third linear factor, making a cubic.
    if (degree == 3) f = product(Complex(1.0), f, sum(Complex(root(m_random)), symbol(u"x")));
    Expr* p = expand(canonicalize(f));
    ASSERT_NE(p, nullptr);
    const std::string text = debugForm(p);
    Expr* g = factor(p);
    // Factoring is checked only on a sum. When both roots are 0 the expansion is a single term,
    // such as 2·x².
    if (p->kind == ExprKind::Sum) {
      ASSERT_NE(g, nullptr) << text;
      // The factored form must have the value of p at three points.
      for (double t : {-2.5, 0.3, 1.7}) EXPECT_NEAR(valueAt(g, t), valueAt(p, t), 1e-9 * (1 + std::fabs(valueAt(p, t)))) << text;
      EXPECT_EQ(g->kind, ExprKind::Product) << text << " -> " << debugForm(g);
    }
    Expr* roots = solveFor(p, u"x");
    ASSERT_NE(roots, nullptr) << text;
    // solveFor gives a list when there are several roots and a bare expression for one.
    const uint32_t n = roots->kind == ExprKind::List ? roots->count : 1;
    for (uint32_t i = 0; i < n; ++i) {
      Expr* r = roots->kind == ExprKind::List ? roots->child(i) : roots;
      // approximate turns each exact root into a number. Its real part is put back into p, which
      // must then vanish to within 1e-8.
      Expr* v = approximate(deepCopy(r));
      ASSERT_TRUE(isFiniteNumber(v)) << text;
      EXPECT_NEAR(valueAt(p, v->value.re), 0.0, 1e-8) << text << " root " << debugForm(r);
    }
  }
}

}  // namespace
}  // namespace vantrel
