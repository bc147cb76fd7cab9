// Closed forms of series: infinite sums and products against their known
// values, and closed forms with a symbolic end checked against the terms
// added (multiplied) one by one for n = 1 .. 25.
#include "algebra/series.h"

#include "algebra/approximate.h"
#include "algebra/builtin_internal.h"
#include "algebra/canonical_form.h"
#include "core/eval_mode.h"
#include "core/expr_builders.h"
#include "core/expr_dump.h"
#include "core/node_pool.h"
#include "support/tree_builder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

using test::tree;

// Every test starts and ends with a rewound node pool and runs in exact mode with radians.
class Series : public ::testing::Test {
 protected:
  void SetUp() override { nodePool().rewind(); }
  void TearDown() override { nodePool().rewind(); }
  ScopedEvalModes m_modes{EvalMode::Exact, AngleMode::Radians};
};

// Infinities map to ±INFINITY; anything else is approximated from a canonicalized copy, so the
// closed form stays intact for printing and for later substitution. The result is its real part
// only when it is finite and its imaginary part is below 1e-12, otherwise NaN.
double valueOf(const Expr* e) {
  if (isPositiveInfinity(e)) return INFINITY;
  if (isNegativeInfinity(e)) return -INFINITY;
  Expr* v = approximate(canonicalize(deepCopy(e)));
  return isFiniteNumber(v) && std::fabs(v->value.im) < 1e-12 ? v->value.re : NAN;
}

// Substitutes the number v for the symbol name and evaluates the result with valueOf.
double at(const Expr* f, const char16_t* name, double v) {
  return valueOf(builtin::substitute(f, symbol(name), number(Complex(v))));
}

// The upper end of every infinite sum and product below.
Expr* infinity() { return number(Complex(), NumberTag::PositiveInfinity); }

TEST_F(Series, InfiniteSums) {
  const struct {
    const char* f;
    double from;
    double value;
  } cases[] = {
      {"1/(4*k^2-1)", 1, 0.5},                        // telescoping
      {"1/(k*(k+1)*(k+2))", 1, 0.25},                 // three roots of one family
      {"1/k-1/(k+3)", 1, 1 + 0.5 + 1.0 / 3},          // written as a difference
      {"1/k^2", 1, M_PI * M_PI / 6},                  // ζ(2)
      {"1/k^4", 2, std::pow(M_PI, 4) / 90 - 1},       // ζ(4) less its first term
      {"3/k^6", 1, 3 * std::pow(M_PI, 6) / 945},
      {"1/factorial(k)", 0, std::exp(1.0)},           // exp
      {"2^k/factorial(k)", 1, std::exp(2.0) - 1},
      {"(-1)^(k+1)/k", 1, std::log(2.0)},             // −ln(1 − q), q = −1
      {"1/(k*2^k)", 1, std::log(2.0)},                // q = 1/2
      {"(-1)^k/(2*k+1)", 0, M_PI / 4},                // atan
      {"1/k", 1, INFINITY},
      {"1/sqrt(k)", 1, INFINITY},
  };
  // A missing closed form counts as a failure but does not stop the loop. Divergent sums must give
  // exactly +∞, and the rest must lie within a relative 1e-12.
  for (const auto& c : cases) {
    nodePool().rewind();
    Expr* r = seriesSum(canonicalize(tree(c.f)), u"k", number(Complex(c.from)), infinity());
    if (!r) {
      ADD_FAILURE() << c.f << ": no closed form";
      continue;
    }
    if (std::isinf(c.value)) {
      EXPECT_EQ(valueOf(r), c.value) << c.f << " -> " << debugForm(r);
    } else {
      EXPECT_NEAR(valueOf(r), c.value, 1e-12 * (1 + std::fabs(c.value))) << c.f << " -> " << debugForm(r);
    }
  }
}

TEST_F(Series, ClosedFormsMatchTheTermsOneByOne) {
  const struct {
    const char* f;
    double from;
    bool isSum;
  } cases[] = {
      {"1/(k*(k+1))", 1, true},
      {"1/(4*k^2-1)", 1, true},
      {"(k+2)/(k*(k+1)*(k+3))", 1, true},
      {"1/((k+1/2)*(k+5/2))", 0, true},
      {"1-1/k^2", 2, false},
      {"k/(k+1)", 1, false},
      {"(k+3)/(k+1)", 1, false},
      {"2*(k+1)/k", 1, false},
  };
  for (const auto& c : cases) {
    nodePool().rewind();
    Expr* f = canonicalize(tree(c.f));
    Expr* n = symbol(u"n");
    Expr* r = c.isSum ? seriesSum(f, u"k", number(Complex(c.from)), n)
                      : seriesProduct(f, u"k", number(Complex(c.from)), n);
    ASSERT_NE(r, nullptr) << c.f;
    // The running total starts at 0 for a sum and at 1 for a product (the empty product). It grows
    // one term at a time from the lower end up to 25 and is compared with the closed form at n =
    // end. For 1/(k(k+1)) from 1, the total at end = 2 is 1/2 + 1/6 = 2/3.
    double total = c.isSum ? 0 : 1;
    for (int end = static_cast<int>(c.from); end <= 25; ++end) {
      const double term = at(f, u"k", end);
      total = c.isSum ? total + term : total * term;
      EXPECT_NEAR(at(r, u"n", end), total, 1e-10 * (1 + std::fabs(total))) << c.f << " to " << end << ": "
                                                                             << debugForm(r);
    }
  }
}

TEST_F(Series, InfiniteProductsAndWhatHasNoClosedForm) {
  nodePool().rewind();
  // The partial products of 1 − 1/k² from 2 telescope to (n + 1)/(2n), which tends to 0.5.
  Expr* p = seriesProduct(canonicalize(tree("1-1/k^2")), u"k", number(Complex(2.0)), infinity());
  ASSERT_NE(p, nullptr);
  EXPECT_NEAR(valueOf(p), 0.5, 1e-12) << debugForm(p);
  // None of these terms may yield a closed form.
  for (const char* f : {"1/k^3", "sin(k)/k^2", "1/(k^2+1)", "(-1)^k"}) {
    nodePool().rewind();
    EXPECT_EQ(seriesSum(canonicalize(tree(f)), u"k", number(Complex(1.0)), infinity()), nullptr) << f;
  }
  // A term that is undefined inside the range.
  nodePool().rewind();
  // Here the term has a pole at k = 3, inside the range, so there must be no result.
  EXPECT_EQ(seriesSum(canonicalize(tree("1/(k*(k-3))")), u"k", number(Complex(1.0)), infinity()), nullptr);
}

}  // namespace
}  // namespace vantrel
