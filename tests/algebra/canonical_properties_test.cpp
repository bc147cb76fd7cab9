// Properties of canonicalize on random trees: it is idempotent, its result
// satisfies the canonical invariants, and it keeps the value of the tree
// (approximate of the canonical tree equals approximate of the original at
// random points).
#include "algebra/approximate.h"
#include "algebra/canonical_form.h"

#include "core/expr_builders.h"
#include "core/expr_dump.h"
#include "core/function_id.h"
#include "core/node_pool.h"
#include "support/substitute_numbers.h"
#include "support/tree_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>

namespace vantrel {
namespace {

// Random trees over x, y, small integers and square roots of 1 to 30. At depth 0 or below only the
// three leaf kinds are chosen, so a tree is never deeper than the depth it was started with.
class RandomTrees {
 public:
  explicit RandomTrees(unsigned seed) : m_random(seed) {}

  Expr* make(int depth) {
    // Below depth 1 only cases 0 to 2 are possible; all three are leaves.
    const int choice = pick(depth <= 0 ? 3 : 10);
    switch (choice) {
      case 0:
        return number(Complex(pick(7) - 3));
      case 1:
        return symbol(pick(2) ? u"x" : u"y");
      case 2:
        // Two times in three x, otherwise √n with n from 1 to 30.
        return pick(3) ? symbol(u"x") : power(Complex(0.5), number(Complex(pick(30) + 1)));
      case 3:
      case 4:
        return sum(Complex(), make(depth - 1), make(depth - 1));
      case 5:
        return product(Complex(1), make(depth - 1), make(depth - 1));
      case 6:
        return difference(make(depth - 1), make(depth - 1));
      case 7:
        // Integer exponents from −2 to 2. A zero base with a negative exponent gives a non-finite
        // value, which the comparison skips.
        return powerOf(make(depth - 1), number(Complex(pick(5) - 2)));
      case 8:
        // sin of a large argument is ill-conditioned: keep its argument small.
        return pick(2) ? call(FunctionId::Sin, make(0)) : call(FunctionId::Exp, make(depth - 1));
      default:
        // A product with a coefficient from −2 to 2, 0 included.
        return product(Complex(pick(5) - 2), make(depth - 1));
    }
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
  std::mt19937 m_random;
};

bool closeValues(const Complex& a, const Complex& b) {
  // The distance must be within 1e-9 times the larger modulus, or within 1e-9 when both are below
  // 1. For example, 1000 and 1000.0000005 agree, since 5e-7 ≤ 1e-6.
  const double scale = std::max({1.0, std::hypot(a.re, a.im), std::hypot(b.re, b.im)});
  return std::hypot(a.re - b.re, a.im - b.im) <= 1e-9 * scale;
}

class CanonicalProperties : public ::testing::Test {
 protected:
  void TearDown() override { nodePool().rewind(); }
};

TEST_F(CanonicalProperties, IdempotentAndValuePreserving) {
  // The fixed seeds make every run see the same trees and points. A separate generator for points
  // keeps the trees independent of how many points are drawn.
  RandomTrees trees(20261212);
  std::mt19937 points(7);
  std::uniform_real_distribution<double> coordinate(0.3, 2.5);
  int compared = 0;
  for (int round = 0; round < 3000; ++round) {
    nodePool().rewind();
    Expr* original = trees.make(5);
    const std::string text = debugForm(original);
    // Canonicalizing a copy keeps `original` as it was built, whatever canonicalize does to its
    // input, for the value comparison below.
    Expr* once = canonicalize(deepCopy(original));
    ASSERT_FALSE(nodePool().outOfMemory()) << text;
    EXPECT_TRUE(isCanonical(once)) << text << " -> " << debugForm(once);
    Expr* twice = canonicalize(deepCopy(once));
    // A canonical tree put through canonicalize again must come out structurally equal.
    EXPECT_TRUE(structuralEqual(once, twice))
        << text << "\n once: " << debugForm(once) << "\n twice: " << debugForm(twice);

    for (int k = 0; k < 3; ++k) {
      // Coordinates lie in [0.3, 2.5], positive and away from 0.
      const double x = coordinate(points), y = coordinate(points);
      Expr* expected = approximate(substituteNumbers(original, x, y));
      Expr* actual = approximate(substituteNumbers(once, x, y));
      // Points where either value is not finite, or where its modulus exceeds 1e12, are neither
      // compared nor counted.
      if (!isFiniteNumber(expected) || !isFiniteNumber(actual)) continue;
      if (std::hypot(expected->value.re, expected->value.im) > 1e12) continue;
      ++compared;
      EXPECT_TRUE(closeValues(expected->value, actual->value))
          << text << " -> " << debugForm(once) << " at x=" << x << ", y=" << y << ": "
          << debugNumber(expected->value) << " vs " << debugNumber(actual->value);
    }
  }
  // Of at most 9000 comparisons, more than 4000 must actually run.
  EXPECT_GT(compared, 4000);
}

// Idempotence on a corpus of the shapes random trees do not reach.
TEST_F(CanonicalProperties, IdempotentOnCorpus) {
  const char* corpus[] = {
      "{1,2} + {3,4}*x", "[[1,2],[3,4]]*[[a],[b]] + [[c],[d]]", "{x, {y, 2}}*3",
      "{1,2} + {1,2,3} + {4,5}", "x + inf", "x*undef*y", "(x < 1) + (y == y)",
      "sqrt(8)*sqrt(3) + sqrt(-12)", "x^(y^z)*x^w", "exp(a)*exp(b)*exp(-a)",
      "f(x) + f(x)*2 + g(y)", "-(a + b - (c + 2))", "[[a,b],[c,d]]^3", "{1,2}^{x,y}",
      "2^(1/2)*3^(1/2)*5^(1/2)", "(x*y)^-2*x^2", "sin(x)*sin(y)*sin(x)",
  };
  for (const char* text : corpus) {
    nodePool().rewind();
    // Each corpus entry is canonicalized from a fresh pool. The second pass runs on a copy, like
    // the random check above.
    Expr* once = canonicalize(test::tree(text));
    Expr* twice = canonicalize(deepCopy(once));
    EXPECT_TRUE(structuralEqual(once, twice))
        << text << "\n once: " << debugForm(once) << "\n twice: " << debugForm(twice);
    EXPECT_TRUE(isCanonical(once)) << text << ": " << debugForm(once);
  }
}

}  // namespace
}  // namespace vantrel
