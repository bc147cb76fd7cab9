/*
 * Table-driven checks of canonicalize: each input text is built into a tree, canonicalized and
 * compared by debug form with the expected text. The tables cover like terms, operand order,
 * powers and surds, infinities and undef, lists and matrices, and relations. Further tests cover
 * the error recorded for a power of a non-square matrix, numerical mode, nodes held by a tag, pool
 * exhaustion on deep or huge trees, and isCanonical. The fixture empties the pool and the error
 * record around every test.
 */
#include "algebra/canonical_form.h"

#include "core/error_record.h"
#include "core/eval_mode.h"
#include "core/expr_builders.h"
#include "core/expr_dump.h"
#include "core/node_pool.h"
#include "support/tree_builder.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::tree;

// Clearing the error record in SetUp means a test that reads hasError sees only its own errors.
class CanonicalForm : public ::testing::Test {
 protected:
  void SetUp() override {
    nodePool().rewind();
    errorRecord().clear();
  }
  void TearDown() override { nodePool().rewind(); }
};

// The tree lives in the node pool until the fixture rewinds it, so the returned text is the only
// result that outlasts the test.
std::string canonical(const char* text) { return debugForm(canonicalize(tree(text))); }

struct Case {
  const char* input;
  const char* expected;
};

// Taking the array by reference lets N be deduced from the table. Each failure prints its input.
template <size_t N>
void expectCanonical(const Case (&cases)[N]) {
  for (const Case& c : cases) EXPECT_EQ(canonical(c.input), c.expected) << "input: " << c.input;
}

TEST_F(CanonicalForm, LikeTermsAndFactors) {
  // A number times a sum is spread over the terms, as (−1)·(a + b) shows, while (x+1)·x in
  // OperandOrder stays a product.
  const Case cases[] = {
      {"x + x", "(* 2 x)"},
      {"3*x - 3*x", "0"},
      {"x*x", "(^ x 2)"},
      {"x^2*x^-2", "1"},
      {"x^2*x", "(^ x 3)"},
      {"x*y*x", "(* (^ x 2) y)"},
      {"2*x + 3*y - x + 1 - 1", "(+ x (* 3 y))"},
      {"x*y + y*x", "(* 2 x y)"},
      {"a + b + a + c - b", "(+ (* 2 a) c)"},
      {"(-1)*(a+b)", "(+ (* -1 a) (* -1 b))"},
      {"-(a + b + 2)", "(+ -2 (* -1 a) (* -1 b))"},
      {"(x + 1) + (y + 2)", "(+ 3 x y)"},
      {"2*(3*x)", "(* 6 x)"},
      {"0*x + y", "y"},
      {"x/x", "1"},
      {"sin(x) + sin(x)", "(* 2 sin(x))"},
      {"exp(a)*exp(b)", "exp((+ a b))"},
      {"exp(x)*exp(x)", "exp((* 2 x))"},
      {"x^a*x^b", "(^ x (+ a b))"},
      {"(x+1)^2*(x+1)", "(^ (+ 1 x) 3)"},
  };
  expectCanonical(cases);
}

TEST_F(CanonicalForm, OperandOrder) {
  // The rows show the order: the constant first, then higher powers before lower, then calls, with
  // user calls ahead of built-ins.
  const Case cases[] = {
      {"3*x^2 + x + 5*x^3", "(+ (* 5 (^ x 3)) (* 3 (^ x 2)) x)"},
      {"sin(x) + x^2 + 1", "(+ 1 (^ x 2) sin(x))"},
      {"b + a", "(+ a b)"},
      {"y*x", "(* x y)"},
      {"f(x) + cos(x) + sin(x)", "(+ f(x) cos(x) sin(x))"},
      {"(x+1)*x", "(* x (+ 1 x))"},
  };
  expectCanonical(cases);
}

TEST_F(CanonicalForm, PowersAndSurds) {
  // A square root splits into an integer times the root of the square-free part, for example 8 =
  // 2²·2 gives 2·2^0.5. A negative radicand adds a factor i, and a perfect power folds to an
  // integer.
  const Case cases[] = {
      {"2^(1/2)*3^(1/2)", "(^ 6 0.5)"},
      {"sqrt(8)", "(* 2 (^ 2 0.5))"},
      {"sqrt(12)", "(* 2 (^ 3 0.5))"},
      {"sqrt(-4)", "2i"},
      {"sqrt(-9)", "3i"},
      {"sqrt(-8)", "(* 2i (^ 2 0.5))"},
      {"sqrt(-2)", "(* i (^ 2 0.5))"},
      {"sqrt(7)", "(^ 7 0.5)"},
      {"sqrt(0)", "0"},
      {"sqrt(1)", "1"},
      {"sqrt(4000000)", "2000"},  // reached through a non-square-free cofactor
      {"8^(-1/2)", "(* 0.5 (^ 2 -0.5))"},
      {"4^(-1/2)", "0.5"},
      {"0^(-1/2)", "cinf"},
      {"sqrt(2)*sqrt(2)", "2"},
      {"sqrt(2)*sqrt(6)", "(* 2 (^ 3 0.5))"},
      {"8^(1/3)", "2"},
      {"2^3", "8"},
      {"2^-1", "0.5"},
      {"(x^2)^(1/2)", "x"},
      {"(x^2)^3", "(^ x 6)"},
      {"x^0", "1"},
      {"x^1", "x"},
      {"(2*x)^2", "(* 4 (^ x 2))"},
      {"(2*x*y)^-1", "(* 0.5 (^ x -1) (^ y -1))"},
      {"exp(x)^2", "exp((* 2 x))"},
      {"(x^y)^2", "(^ x (* 2 y))"},
      {"x^(y^(z^w))", "(^ x y z w)"},
      {"(x^(y^z))^2", "(^ x (* 2 (^ y z)))"},
      {"E^x", "(^ \u212F x)"},  // only the folding builder turns e^x into exp(x)
  };
  expectCanonical(cases);
}

TEST_F(CanonicalForm, NumberClasses) {
  // Signs follow the real factors: −2 flips +inf to −inf, while a non-real factor such as 2i gives
  // cinf. Indeterminate forms such as 0·cinf, 0^0 and 1^inf give undef.
  const Case cases[] = {
      {"inf + -inf", "undef"},
      {"0*cinf", "undef"},
      {"-inf*-2", "+inf"},
      {"inf*-2", "-inf"},
      {"inf*2i", "cinf"},
      {"0^-1", "cinf"},
      {"0^0", "undef"},
      {"inf^2", "+inf"},
      {"(-inf)^3", "-inf"},
      {"inf^-1", "0"},
      {"2^inf", "+inf"},
      {"0.5^inf", "0"},
      {"1^inf", "undef"},
      {"3/0", "cinf"},
      {"inf + 1", "+inf"},
      {"undef * 0", "undef"},
      {"x + inf", "(+ +inf x)"},  // held: left as it is
  };
  expectCanonical(cases);
}

TEST_F(CanonicalForm, Lists) {
  // Lists combine element by element with lists of equal length and with scalars, while lists of
  // unequal length stay as written. Nested lists multiply as matrices, so factor order changes the
  // result, and a 10⁹-th power must finish.
  const Case cases[] = {
      {"{1,2} + {3,4}", "{4 6}"},
      {"{1,2}*x", "{x (* 2 x)}"},
      {"x - {1,2}", "{(+ -1 x) (+ -2 x)}"},
      {"{1,2} + 10", "{11 12}"},
      {"2*{x, y}", "{(* 2 x) (* 2 y)}"},
      {"{1,2}*{3,4}", "{3 8}"},
      {"{1,2}^2", "{1 4}"},
      {"{4,8}^(1/2)", "{2 (* 2 (^ 2 0.5))}"},
      {"x^{1,2}", "{x (^ x 2)}"},
      {"{2,3}^{3,2}", "{8 9}"},
      {"[[5]]", "5"},
      {"{1,2} + {1,2,3}", "(+ {1 2} {1 2 3})"},
      {"[[1,2],[3,4]] + [[10,20],[30,40]]", "{{11 22} {33 44}}"},
      {"[[1,2],[3,4]]*[[5,6],[7,8]]", "{{19 22} {43 50}}"},
      {"[[5,6],[7,8]]*[[1,2],[3,4]]", "{{23 34} {31 46}}"},
      {"[[1,2,3]]*[[1],[2],[3]]", "14"},  // a 1x1 matrix is its entry
      {"[[a,b],[c,d]]*[[x],[y]]", "{{(+ (* a x) (* b y))} {(+ (* c x) (* d y))}}"},
      {"[[1,1],[1,0]]^10", "{{89 55} {55 34}}"},
      {"[[1,1],[0,1]]^1000000000", "{{1 1e+09} {0 1}}"},  // by squaring: no stall
      {"[[1,2],[3,4]]^1", "{{1 2} {3 4}}"},
      {"[[a,0],[0,b]]^2", "{{(^ a 2) 0} {0 (^ b 2)}}"},
  };
  expectCanonical(cases);
}

TEST_F(CanonicalForm, MatrixPowerThatCannotBeFormed) {
  // A 1×3 matrix is not square, so the power stays as written and a syntax error is recorded.
  EXPECT_EQ(canonical("[[1,2,3]]^2"), "(^ {{1 2 3}} 2)");
  EXPECT_TRUE(errorRecord().hasError());
  EXPECT_EQ(errorRecord().message(), u"Syntax Error");
}

TEST_F(CanonicalForm, Relations) {
  const Case cases[] = {
      {"1 < 2", "1"},
      {"2 < 1", "0"},
      {"1 + i < 2", "0"},
      {"pi > 3", "1"},
      {"x == x", "1"},
      {"x == y", "0"},
      {"x != y", "1"},
      {"x < 1", "(< x 1)"},
      {"x && 0", "0"},
      {"x || 0", "1"},
      {"0 || 0", "0"},
      {"2 == 2", "1"},
      {"sqrt(2)*sqrt(2) == 2", "1"},
  };
  expectCanonical(cases);
}

TEST_F(CanonicalForm, NumericModeFoldsSurds) {
  // In numerical mode a surd such as 2^(1/2) folds to a float, where exact mode keeps it as a
  // power.
  ScopedEvalModes modes(EvalMode::Numerical, AngleMode::Radians);
  EXPECT_EQ(canonical("sqrt(4)"), "2");
  EXPECT_EQ(canonical("sqrt(9)*x"), "(* 3 x)");
  EXPECT_EQ(canonical("2^(1/2)"), "1.4142135623730951");
}

// A Sum or Product held by a non-zero tag is left alone by the loop.
TEST_F(CanonicalForm, HeldNodesStay) {
  Expr* s = sum(Complex(), symbol(u"x"), symbol(u"x"));
  s->tag = static_cast<uint8_t>(NumberTag::PositiveInfinity);
  EXPECT_EQ(debugForm(canonicalize(s)), "(+ +inf x x)");
}

TEST_F(CanonicalForm, DeepTreesFailAsOutOfMemory) {
  // Building 10000 nested levels leaves the pool usable, as the assertion checks, so the
  // out-of-memory flag that follows comes from canonicalize meeting the depth.
  Expr* y = symbol(u"y");
  Expr* sums = symbol(u"x");
  for (int i = 0; i < 10000; ++i) sums = sum(Complex(1.0), sums, y);
  ASSERT_FALSE(nodePool().outOfMemory());
  canonicalize(sums);
  EXPECT_TRUE(nodePool().outOfMemory());

  // The assertion after the power chain is built relies on the rewind clearing the flag set by the
  // sums.
  nodePool().rewind();
  y = symbol(u"y");
  Expr* powers = symbol(u"x");
  for (int i = 0; i < 10000; ++i) powers = powerOf(powers, y);
  ASSERT_FALSE(nodePool().outOfMemory());
  canonicalize(powers);
  EXPECT_TRUE(nodePool().outOfMemory());
}

// The entries of a symbolic matrix power double in written-out size with
// every factor: a high power is refused as out of memory instead of hanging.
TEST_F(CanonicalForm, HugeSymbolicMatrixPowerIsOutOfMemory) {
  canonicalize(tree("[[a,b],[c,d]]^60"));
  EXPECT_TRUE(nodePool().outOfMemory());
}

TEST_F(CanonicalForm, ExhaustedPoolStopsCleanly) {
  Expr* e = tree("[[a,b],[c,d]]^50 + (x+y)^2*(x+y)");
  // failAfter(200) makes the pool run out partway through. The test asks only that canonicalize
  // returns and the flag is set.
  nodePool().failAfter(200);
  canonicalize(e);
  EXPECT_TRUE(nodePool().outOfMemory());
}

TEST_F(CanonicalForm, CanonicalTreesAreRecognised) {
  const char* inputs[] = {"x + x", "3*x^2 + x + 5*x^3", "sqrt(8)*y", "{1,2}*x", "exp(a)*exp(b)*c"};
  for (const char* input : inputs) {
    Expr* e = canonicalize(tree(input));
    EXPECT_TRUE(isCanonical(e)) << input << ": " << debugForm(e);
  }
  // Trees straight from the builder fail the check: x + x has unmerged terms, y + x unsorted
  // operands and x*x unmerged factors.
  EXPECT_FALSE(isCanonical(tree("x + x")));
  EXPECT_FALSE(isCanonical(tree("y + x")));
  EXPECT_FALSE(isCanonical(tree("x*x")));
}

}  // namespace
}  // namespace vantrel
