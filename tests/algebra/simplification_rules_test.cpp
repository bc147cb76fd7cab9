/*
 * Checks the rewrite rules that canonicalize applies, mostly by parsing a text, canonicalizing it
 * and comparing its debugForm prefix string with an expected one. Exact trigonometric values at
 * multiples of π are also checked against evaluateCallNumerically, and atanh at +∞ against atanh
 * of a large real. Every test runs in exact mode with radians from the fixture. A ScopedEvalModes
 * declared inside a test replaces those modes for the rest of that test only, which is how degree
 * and numerical mode are reached.
 */
#include "algebra/approximate.h"
#include "algebra/canonical_form.h"
#include "algebra/simplification_rules.h"

#include "core/error_record.h"
#include "core/eval_mode.h"
#include "core/expr_builders.h"
#include "core/expr_dump.h"
#include "core/function_id.h"
#include "core/node_pool.h"
#include "support/tree_builder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

using test::tree;

// Each test starts and ends with a rewound node pool and begins with an empty error record, so
// trees from one test never reach the next.
class SimplificationRules : public ::testing::Test {
 protected:
  void SetUp() override {
    nodePool().rewind();
    errorRecord().clear();
  }
  void TearDown() override { nodePool().rewind(); }
  ScopedEvalModes m_modes{EvalMode::Exact, AngleMode::Radians};
};

// Parse, canonicalize and print in prefix form, so that rules are compared as text.
std::string simplified(const char* text) { return debugForm(canonicalize(tree(text))); }

struct Case {
  const char* input;
  const char* expected;
};

// N is taken from the array's size, so each test can pass a plain array; a mismatch names the
// input that produced it.
template <size_t N>
void expectSimplified(const Case (&cases)[N]) {
  for (const Case& c : cases) EXPECT_EQ(simplified(c.input), c.expected) << "input: " << c.input;
}

TEST_F(SimplificationRules, ExactCircularValuesAtRationalMultiplesOfPi) {
  // Only angles that have an entry in the exact table are rewritten: π/5 stays a call, and the
  // poles of tan and cot give signed infinities.
  const Case cases[] = {
      {"sin(pi/6)", "0.5"},
      {"cos(pi/4)", "(* 0.5 (^ 2 0.5))"},
      {"tan(pi/3)", "(^ 3 0.5)"},
      {"tan(pi/6)", "(* 0.3333333333333333 (^ 3 0.5))"},
      {"sec(pi/6)", "(* 0.6666666666666666 (^ 3 0.5))"},
      {"sin(7*pi/6)", "-0.5"},
      {"cos(-pi/3)", "0.5"},
      {"sin(pi)", "0"},
      {"cos(pi)", "-1"},
      {"sin(-pi/2)", "-1"},
      {"cos(5*pi/6)", "(* -0.5 (^ 3 0.5))"},
      {"sin(13*pi/6)", "0.5"},
      {"cot(pi/4)", "1"},
      {"csc(3*pi/2)", "-1"},
      {"tan(pi/2)", "+inf"},
      {"tan(-pi/2)", "-inf"},
      {"cot(pi)", "+inf"},
      {"sin(pi/5)", "sin((* 0.2 π))"},
  };
  expectSimplified(cases);
}

// Every entry of the exact table agrees with the numeric value of the function
// (which catches a wrong sign or a swapped surd in any quadrant).
TEST_F(SimplificationRules, ExactValuesAgreeWithNumericValues) {
  const uint8_t ids[] = {FunctionId::Cos, FunctionId::Sin, FunctionId::Tan,
                         FunctionId::Csc, FunctionId::Sec, FunctionId::Cot};
  int exactCount = 0;
  for (uint8_t id : ids) {
    // n covers −24 … 23 and keeps the multiples of 2 or 3, that is nπ/12 for 24 + 16 − 8 = 32
    // values of n per function.
    for (int n = -24; n < 24; ++n) {
      if (n % 2 != 0 && n % 3 != 0) continue;
      nodePool().rewind();
      const double turns = n / 12.0;
      Expr* exact = canonicalize(call(id, product(Complex(turns), symbolChar(CharCode::Pi))));
      Complex numeric;
      ASSERT_TRUE(evaluateCallNumerically(id, Complex(turns * 3.141592653589793), numeric));
      // At a pole the floating π makes the numeric value huge rather than infinite, so the exact
      // side must instead be a number carrying a tag, as an infinity does.
      if (std::fabs(numeric.re) > 1e15) {
        EXPECT_TRUE(isNumber(exact) && exact->tag != 0) << debugForm(exact) << " id " << int(id) << " n " << n;
        continue;
      }
      // approximate works on exact in place; the result must then be finite and within 1e-14 of
      // the numeric value.
      approximate(exact);
      ASSERT_TRUE(isFiniteNumber(exact)) << debugForm(exact) << " id " << int(id) << " n " << n;
      EXPECT_NEAR(exact->value.re, numeric.re, 1e-14) << "id " << int(id) << " n " << n;
      ++exactCount;
    }
  }
  // 6 functions × 32 angles, less 16 poles: tan and sec at n = ±6, ±18, and csc and cot at n =
  // −24, −12, 0, 12 (4 each).
  EXPECT_EQ(exactCount, 6 * 32 - 16);
}

TEST_F(SimplificationRules, DegreeModeReadsNumbersAsDegrees) {
  // In degree mode a bare number is read as degrees, so asin(1) gives 90 here but 0.5π in the
  // radian test below.
  ScopedEvalModes degrees(EvalMode::Exact, AngleMode::Degrees);
  const Case cases[] = {
      {"sin(30)", "0.5"},
      {"cos(405)", "(* 0.5 (^ 2 0.5))"},
      {"tan(-45)", "-1"},
      {"asin(1)", "90"},
      {"acos(0.5)", "60"},
      {"atan(inf)", "90"},
  };
  expectSimplified(cases);
}

TEST_F(SimplificationRules, ExactInverseValues) {
  const Case cases[] = {
      {"acos(0)", "(* 0.5 π)"}, {"asin(0)", "0"},          {"atan(0)", "0"},
      {"asin(1)", "(* 0.5 π)"}, {"acos(-1)", "π"},         {"acos(0.5)", "(* 0.3333333333333333 π)"},
      {"atan(-1)", "(* -0.25 π)"},
  };
  expectSimplified(cases);
}

TEST_F(SimplificationRules, LogarithmsAndExponentials) {
  const Case cases[] = {
      {"ln(exp(x))", "x"},
      {"exp(ln(x))", "x"},
      {"exp(1)", "ℯ"},
      {"exp(0)", "1"},
      {"ln(E)", "1"},
      {"ln(1)", "0"},
      {"ln(0)", "-inf"},
      {"log(0)", "-inf"},
      {"ln(-1)", "(* i π)"},
      {"ln(-2)", "(+ (* i π) ln(2))"},
      {"ln(3i)", "(+ (* 0.5i π) ln(3))"},
      {"ln(-1i)", "(* -0.5i π)"},
      {"exp(-inf)", "0"},
      {"exp(inf)", "+inf"},
      {"ln(inf)", "+inf"},
      {"exp(pi*i)", "-1"},
      {"exp(pi*i/2)", "i"},
  };
  expectSimplified(cases);
}

TEST_F(SimplificationRules, ValuesAtTheInfinities) {
  const Case cases[] = {
      {"atan(inf)", "(* 0.5 π)"}, {"atan(-inf)", "(* -0.5 π)"}, {"sinh(-inf)", "-inf"},
      {"cosh(-inf)", "+inf"},     {"abs(-inf)", "+inf"},        {"tanh(inf)", "1"},
      {"tanh(-inf)", "-1"},       {"acosh(-inf)", "+inf"},      {"sin(undef)", "undef"},
  };
  expectSimplified(cases);
  // atanh at ±∞ lies on the same side of the cut as atanh of large reals.
  Complex far;
  // atanh of 1e300 shows which side of the branch cut is expected, and its sign of the imaginary
  // part is the one atanh(inf) must share.
  ASSERT_TRUE(evaluateCallNumerically(FunctionId::Atanh, Complex(1e300), far));
  Expr* atInfinity = canonicalize(tree("atanh(inf)"));
  // The exact result must be a product with a purely imaginary coefficient (real part exactly 0)
  // whose imaginary sign matches the numeric one.
  ASSERT_EQ(atInfinity->kind, ExprKind::Product);
  EXPECT_EQ(atInfinity->value.re, 0);
  EXPECT_EQ(atInfinity->value.im > 0, far.im > 0);
}

TEST_F(SimplificationRules, ExactModeKeepsIntegerArgumentsSymbolic) {
  // In exact mode, integer arguments stay symbolic (with odd and even symmetry applied to the
  // sign), while the decimal 0.5 is evaluated.
  const Case cases[] = {
      {"sin(2)", "sin(2)"},
      {"sin(-2)", "(* -1 sin(2))"},
      {"cos(-3)", "cos(3)"},
      {"ln(2)", "ln(2)"},
      {"cos(-x)", "cos(x)"},
      {"sin(0)", "0"},
      {"sin(0.5)", "0.479425538604203"},
      {"Factorial(5)", "120"},
      {"floor(2.5)", "2"},
  };
  expectSimplified(cases);
}

TEST_F(SimplificationRules, NumericalModeEvaluatesIntegerArguments) {
  // Numerical mode evaluates integer arguments too, yet π still stays a symbol, as the second
  // check shows.
  ScopedEvalModes numerical(EvalMode::Numerical, AngleMode::Radians);
  EXPECT_EQ(simplified("sin(2)"), "0.9092974268256817");
  EXPECT_EQ(simplified("ln(-1)"), "(* i π)");  // π stays a symbol until approximated
}

TEST_F(SimplificationRules, TwoNumberArgumentsAndDistributionsAreEvaluated) {
  const Case cases[] = {
      {"nCr(5, 2)", "10"},
      {"mod(-7, 3)", "2"},
      {"gcd(12, 18)", "6"},
      {"NormalPdf(0, 0, 1)", "0.39894228040143265"},
  };
  expectSimplified(cases);
}

TEST_F(SimplificationRules, FunctionsMapOverLists) {
  EXPECT_EQ(simplified("sin({0, pi/2})"), "{0 1}");
  EXPECT_EQ(simplified("ln({1, E})"), "{0 1}");
  // A function of a whole list is left alone.
  Expr* sorted = callWithSlots(FunctionId::Sort, 1);
  sorted->children[0] = tree("{2, 1}");
  EXPECT_EQ(debugForm(canonicalize(sorted)), "Sort({2 1})");
}

TEST_F(SimplificationRules, ProductsOfReciprocalFunctions) {
  const Case cases[] = {
      {"sin(x)*csc(x)", "1"},
      {"cos(x)*tan(x)", "sin(x)"},
      {"tanh(x)*cosh(x)", "sinh(x)"},
      {"sin(x)^-2", "(^ csc(x) 2)"},
      {"3*sin(x)*csc(x)^3", "(* 3 (^ csc(x) 2))"},
      {"sin(x)^2*csc(x)^2", "1"},
      {"cos(x)*tan(x)*csc(x)", "1"},
      {"sin(x)/cos(x)", "tan(x)"},
      {"sin(x)*csc(y)", "(* sin(x) csc(y))"},
  };
  expectSimplified(cases);
}

TEST_F(SimplificationRules, RealAndImaginaryParts) {
  struct PartCase {
    const char* input;
    const char* re;
    const char* im;
  };
  const PartCase cases[] = {
      {"3 + 4i", "3", "4"},
      {"x + 2i*y", "x", "(* 2 y)"},
      {"(x + i)^2", "(+ -1 (^ x 2))", "(* 2 x)"},
      {"(1 + i)*(1 + i)", "0", "2"},
      {"sin(x)", "sin(x)", "0"},
      {"{1 + i, x}", "{1 x}", "{1 0}"},
  };
  for (const PartCase& c : cases) {
    // Each part is canonicalized again before printing, so the expected strings are canonical
    // forms; for a list the parts are taken elementwise.
    EXPECT_EQ(debugForm(canonicalize(realPart(canonicalize(tree(c.input))))), c.re) << c.input;
    EXPECT_EQ(debugForm(canonicalize(imaginaryPart(canonicalize(tree(c.input))))), c.im) << c.input;
  }
}

}  // namespace
}  // namespace vantrel
