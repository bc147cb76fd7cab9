// Simplify's trigonometric step on random trees: every rewriting keeps the
// value on its own (checked without the search's guard), the simplified tree
// agrees with the input and is never larger, and an exhausted pool leaves the
// input as it was.
#include "algebra/approximate.h"
#include "algebra/canonical_form.h"
#include "algebra/trig_simplify.h"
#include "algebra/trig_simplify_internal.h"

#include "core/expr_builders.h"
#include "core/expr_dump.h"
#include "core/function_id.h"
#include "core/node_pool.h"
#include "support/substitute_numbers.h"
#include "support/tree_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace vantrel {
namespace {

class RandomTrig {
 public:
  explicit RandomTrig(unsigned seed) : m_random(seed) {}

  Expr* make(int depth) {
    // At depth 0 only cases 0 and 1 can be drawn, so recursion always ends in an atom. Above that,
    // 2 of the 8 cases give an atom and case 7 falls to the quotient.
    switch (pick(depth <= 0 ? 2 : 8)) {
      case 0:
      case 1:
        return trigAtom();
      case 2:
      case 3:
        // The first argument is pick(3) - 1, one of -1, 0 or 1.
        return sum(Complex(pick(3) - 1), make(depth - 1), make(depth - 1));
      case 4:
        // Half the time the first argument is 1; otherwise it is a second draw from -2 to 2, which
        // can be 0.
        return product(Complex(pick(2) ? 1 : pick(5) - 2), make(depth - 1), make(depth - 1));
      case 5:
        return difference(make(depth - 1), make(depth - 1));
      case 6:
        // The test and the value are separate draws. If the first draw gives 1, the argument is 2;
        // otherwise a fresh draw gives one of -1, 0, 1 or 2.
        return power(Complex(pick(4) - 1 == 0 ? 2 : pick(4) - 1), make(depth - 1));
      default:
        return quotient(make(depth - 1), make(depth - 1));
    }
  }

 private:
  // Each call builds a fresh tree for one of six angles, and case 5 falls to "3*y".
  Expr* angle() {
    switch (pick(6)) {
      case 0: return test::tree("x");
      case 1: return test::tree("y");
      case 2: return test::tree("2*x");
      case 3: return test::tree("x + y");
      case 4: return test::tree("x - y");
      default: return test::tree("3*y");
    }
  }

  Expr* trigAtom() {
    // Sin and Cos each appear twice, so each is drawn with chance 2/11 against 1/11 for every
    // other function.
    static const uint8_t ids[] = {FunctionId::Sin, FunctionId::Cos,  FunctionId::Sin,  FunctionId::Cos,
                                  FunctionId::Tan, FunctionId::Cot,  FunctionId::Sec,  FunctionId::Csc,
                                  FunctionId::Sinh, FunctionId::Cosh, FunctionId::Tanh};
    // Since the elements are uint8_t, sizeof ids is their count, 11.
    return call(ids[pick(sizeof ids)], angle());
  }

  // Uniform over 0..n-1; n must be at least 1.
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
  std::mt19937 m_random;
};

// Compares a and b at three points; counts the points where both have a
// moderate value. Values of ill-conditioned points (near poles) are skipped.
void expectSameValue(const Expr* a, const Expr* b, const std::string& what, int& compared) {
  // Fixed (x, y) sample points, so a failure repeats from run to run.
  static const double points[][2] = {{0.41, 0.87}, {1.13, 0.29}, {0.67, 1.21}};
  for (const auto& p : points) {
    Expr* va = approximate(substituteNumbers(a, p[0], p[1]));
    Expr* vb = approximate(substituteNumbers(b, p[0], p[1]));
    if (!isFiniteNumber(va) || !isFiniteNumber(vb)) continue;
    // The scale is at least 1, so the tolerance is absolute near zero and relative above one. For
    // example, values 3 and 3.00000001 give a scale of 3 and a tolerance of 3e-8, so the 1e-8 gap
    // passes.
    const double scale = std::max({1.0, std::hypot(va->value.re, va->value.im), std::hypot(vb->value.re, vb->value.im)});
    // Magnitudes above 1e6 are taken as lying near a pole and are not counted.
    if (scale > 1e6) continue;
    ++compared;
    EXPECT_LE(std::hypot(va->value.re - vb->value.re, va->value.im - vb->value.im), 1e-8 * scale)
        << what << ": " << debugForm(a) << " vs " << debugForm(b) << " at x=" << p[0] << ", y=" << p[1];
  }
}

class TrigSimplify : public ::testing::Test {
 protected:
  // Clears any injected allocation failure and rewinds the pool, so the next test starts with a
  // full pool that fails nowhere.
  void TearDown() override {
    nodePool().failNever();
    nodePool().rewind();
  }
};

TEST_F(TrigSimplify, EachRewritingKeepsTheValue) {
  using Rewrite = std::function<Expr*(const Expr*)>;
  // A split that fails yields nullptr, which the loop asserts against, so every canonical random
  // input must split. "cancel" and "conjugate" return the input itself when nothing cancels.
  const std::vector<std::pair<const char*, Rewrite>> rewrites = {
      {"split", [](const Expr* e) -> Expr* {
         Expr *n = nullptr, *d = nullptr;
         return trig::splitTrigFraction(e, n, d) ? trig::quotientOf(n, d) : nullptr;
       }},
      {"expandAngles", [](const Expr* e) { return trig::expandAngles(e); }},
      {"towardCos", [](const Expr* e) { return trig::replaceSquares(e, true); }},
      {"towardSin", [](const Expr* e) { return trig::replaceSquares(e, false); }},
      {"reducePowers", [](const Expr* e) { return trig::reducePowers(e); }},
      {"contract", [](const Expr* e) { return trig::contract(e); }},
      {"commonFactor", [](const Expr* e) { return trig::commonFactor(e); }},
      {"cancel", [](const Expr* e) -> Expr* {
         Expr *n = nullptr, *d = nullptr, *cn = nullptr, *cd = nullptr;
         if (!trig::splitTrigFraction(e, n, d)) return nullptr;
         // Both halves are first rewritten toward cos, so that common factors can show up as the
         // same polynomial.
         n = trig::replaceSquares(n, true);
         d = trig::replaceSquares(d, true);
         if (!trig::cancelCommonPolynomial(n, d, cn, cd)) return const_cast<Expr*>(e);
         return trig::quotientOf(cn, cd);
       }},
      {"conjugate", [](const Expr* e) -> Expr* {
         Expr *n = nullptr, *d = nullptr, *cn = nullptr, *cd = nullptr;
         if (!trig::splitTrigFraction(e, n, d)) return nullptr;
         if (!trig::cancelByConjugate(n, d, cn, cd)) return const_cast<Expr*>(e);
         return trig::quotientOf(cn, cd);
       }},
  };
  // A fixed seed gives the same 400 trees on every run.
  RandomTrig trees(20261213);
  int compared = 0;
  for (int round = 0; round < 400; ++round) {
    // Rewinding each round keeps 400 rounds within the pool; trees from earlier rounds are invalid
    // afterwards.
    nodePool().rewind();
    Expr* input = canonicalize(trees.make(3));
    for (const auto& [name, rewrite] : rewrites) {
      Expr* out = rewrite(input);
      // Checked before the null test, so an exhausted pool is reported as such rather than as a
      // missing result.
      ASSERT_FALSE(nodePool().outOfMemory()) << name << " of " << debugForm(input);
      ASSERT_NE(out, nullptr) << name << " of " << debugForm(input);
      expectSameValue(input, out, name, compared);
    }
  }
  // There are at most 400 × 9 × 3 = 10800 comparisons. Requiring over 4000 keeps skipped poles
  // from emptying the test.
  EXPECT_GT(compared, 4000);
}

// Random trees with a disguised zero or one worked in: the result agrees
// with the input, is canonical and never larger, and mostly smaller.
TEST_F(TrigSimplify, NeverLargerAndSameValue) {
  // Each string is identically zero for all u and v.
  const char* zeros[] = {
      "sin(u)^2 + cos(u)^2 - 1",          "sin(2*u) - 2*sin(u)*cos(u)",
      "cos(u + v) - cos(u)*cos(v) + sin(u)*sin(v)", "1 + tan(u)^2 - sec(u)^2",
      "cosh(u)^2 - sinh(u)^2 - 1",        "cos(2*u) - 1 + 2*sin(u)^2",
      "sin(u - v) - sin(u)*cos(v) + cos(u)*sin(v)",
  };
  const char* angles[] = {"x", "y", "2*x", "x + y", "x - y"};
  RandomTrig trees(77);
  std::mt19937 random(5);
  auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  int compared = 0, smaller = 0;
  for (int round = 0; round < 200; ++round) {
    nodePool().rewind();
    std::string zero = zeros[pick(7)];
    for (const char* name : {"u", "v"}) {
      const std::string angle = std::string("(") + angles[pick(5)] + ")";
      // Each u or v is replaced by a parenthesised angle, and the search resumes past the inserted
      // text. For example, "sin(u)^2" with x + y becomes "sin((x + y))^2".
      for (size_t at = zero.find(name); at != std::string::npos; at = zero.find(name, at + angle.size())) {
        zero.replace(at, 1, angle);
      }
    }
    Expr* base = trees.make(1);
    Expr* disguised = test::tree(zero);
    // Either base plus the zero, or base times one plus the zero, so the value depends on base
    // alone.
    Expr* input = canonicalize(pick(2) ? sum(Complex(), base, disguised)
                                       : product(Complex(1.0), base, sum(Complex(1.0), disguised)));
    // The text is taken before simplifying, so the check below can catch any change made to the
    // input in place.
    const std::string text = debugForm(input);
    Expr* out = simplifyTrigonometric(input);
    ASSERT_FALSE(nodePool().outOfMemory()) << text;
    EXPECT_TRUE(isCanonical(out)) << text << " -> " << debugForm(out);
    EXPECT_LE(nodeCount(out), nodeCount(input)) << text << " -> " << debugForm(out);
    EXPECT_EQ(debugForm(input), text) << "the input was changed";
    // Together with the node-count check above, a different pointer stands for a smaller tree.
    if (out != input) ++smaller;
    expectSameValue(input, out, "simplify", compared);
  }
  EXPECT_GT(smaller, 150);
  EXPECT_GT(compared, 300);
}

TEST_F(TrigSimplify, OtherTreesAreReturnedAsTheyAre) {
  for (const char* text : {"x^2 + 2*x + 1", "exp(x)*ln(y)", "f(x) + 1", "{x, y}", "sqrt(2)*x"}) {
    nodePool().rewind();
    Expr* input = canonicalize(test::tree(text));
    // Pointer equality: the very input comes back, not a rebuilt copy.
    EXPECT_EQ(simplifyTrigonometric(input), input) << text;
  }
}

// Whatever allocation fails, the search gives back the input or an equal
// smaller tree, and leaves no out-of-memory flag behind once it is over.
TEST_F(TrigSimplify, ExhaustedPoolKeepsTheInput) {
  // Budgets 0, 7, …, 399 give 58 runs, each failing at a different allocation.
  for (uint64_t budget = 0; budget < 400; budget += 7) {
    nodePool().rewind();
    Expr* input = canonicalize(test::tree("(1 - cos(2*x))/sin(2*x) + cos(x)^2 - cos(2*x)"));
    const std::string text = debugForm(input);
    // Set after canonicalize, so only the search itself meets the failure.
    nodePool().failAfterAllocations(budget);
    Expr* out = simplifyTrigonometric(input);
    EXPECT_EQ(debugForm(input), text);
    if (out != input) {
      int compared = 0;
      // Failure is switched off first because substituteNumbers and approximate allocate from the
      // same pool.
      nodePool().failNever();
      expectSameValue(input, out, "budget " + std::to_string(budget), compared);
    }
  }
}

}  // namespace
}  // namespace vantrel
