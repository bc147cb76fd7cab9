// The complex elementary functions by function id against the mpmath oracle
// table (tests/data/numeric/elementary.txt), and the values that are
// conventions rather than analysis: branch-cut sides, snaps and chops.
#include "core/function_id.h"
#include "numeric/function_evaluation.h"
#include "numeric/oracle_table.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

// The double nearest to π, used to build the expected values.
constexpr double kPi = 3.141592653589793;

// Fails the test when the evaluator declines the id, and then returns NaN so that the later
// comparisons fail instead of reading an empty optional.
Complex eval(uint8_t id, Complex z, AngleMode mode = AngleMode::Radians) {
  const auto value = evaluateProgramFunction(id, z, mode);
  EXPECT_TRUE(value.has_value()) << "id " << int(id);
  return value.value_or(Complex(NAN));
}

// Euclidean distance between two complex numbers; hypot keeps the squares of large parts from
// overflowing.
double distance(Complex a, Complex b) { return std::hypot(a.re - b.re, a.im - b.im); }

// Ids whose results are chopped (parts below 1e-14 set to 0) or snapped.
bool isChopped(int id) {
  // This id set must match the ids whose results the evaluator chops. A wrongly added id widens
  // its tolerance by 1e-14, and a missing one makes correctly chopped results fail.
  return id <= 11 || id == 21 || id == 22 || id == 23;
}

TEST(Elementary, MatchOracleTable) {
  const auto rows = oracle::readComplexTable(VANTREL_TEST_DATA "/numeric/elementary.txt");
  // Guards against a missing or truncated table passing with too few rows to mean anything.
  ASSERT_GT(rows.size(), 500u);
  for (const auto& row : rows) {
    const Complex got = eval(static_cast<uint8_t>(row.id), row.z);
    if (std::isinf(row.expected.re) || std::isinf(row.expected.im)) {
      // Overflow: the infinite parts must match, a finite part is not compared.
      EXPECT_TRUE(!std::isinf(row.expected.re) || got.re == row.expected.re) << "line " << row.line;
      EXPECT_TRUE(!std::isinf(row.expected.im) || got.im == row.expected.im) << "line " << row.line;
      continue;
    }
    // The allowance scales with the modulus of the expected value; for example, an expected 3+4i
    // has modulus 5, giving 5e-15, and 1e-14 more if the id is chopped.
    const double magnitude = std::hypot(row.expected.re, row.expected.im);
    // Relative to the modulus; chopped functions may drop parts below 1e-14.
    const double allowed = 1e-15 * magnitude + (isChopped(row.id) ? 1e-14 : 0);
    EXPECT_LE(distance(got, row.expected), allowed)
        << "id " << row.id << " at " << row.z.re << " + " << row.z.im << "i: got " << got.re
        << " + " << got.im << "i, expected " << row.expected.re << " + " << row.expected.im
        << "i (line " << row.line << ")";
    // A real argument with a real expected result must give an imaginary part of exactly 0, which
    // the relative tolerance above would not enforce.
    if (row.z.im == 0 && row.expected.im == 0) {
      EXPECT_EQ(got.im, 0.0) << "real argument, real result expected: id " << row.id << " at "
                             << row.z.re;
    }
  }
}

// One fixed-argument case; why is printed only when the case fails.
struct Case {
  uint8_t id;
  Complex z;
  Complex expected;
  const char* why;
};

// Exact results and the sides taken on branch cuts by real arguments.
TEST(Elementary, ConventionalValues) {
  // acosh(2) = ln(2+√3); it reappears as the imaginary magnitude of asin, acos and acsc beyond
  // their cuts.
  const double ln2PlusSqrt3 = 1.3169578969248166;
  const Case cases[] = {
      {FunctionId::Sin, Complex(kPi), Complex(0.0), "snap below 1e-14"},
      {FunctionId::Cos, Complex(kPi / 2), Complex(0.0), "snap below 1e-14"},
      {FunctionId::Sinh, Complex(0, 1e-20), Complex(0, 1e-20), "hyperbolic results are not chopped"},
      {FunctionId::Sqrt, Complex(-4), Complex(0, 2), "negative reals"},
      {FunctionId::Ln, Complex(-1), Complex(0, kPi), "upper side of the cut"},
      {FunctionId::Ln, Complex(-1, -0.0), Complex(0, kPi), "a negative zero does not change the side"},
      {FunctionId::Arg, Complex(-1, -0.0), Complex(kPi), "a negative zero does not change the side"},
      {FunctionId::Log, Complex(-1), Complex(0, 1.3643763538418414), "upper side of the cut"},
      {FunctionId::Log, Complex(1000), Complex(3), "exact for powers of 10"},
      {FunctionId::Acosh, Complex(-2), Complex(ln2PlusSqrt3, kPi), "principal value"},
      {FunctionId::Asech, Complex(0.5), Complex(ln2PlusSqrt3), "acosh of 2"},
      {FunctionId::Acoth, Complex(2), Complex(0.5493061443340549), "ln(3)/2"},
      {FunctionId::Acot, Complex(1), Complex(kPi / 4), "range of atan(1/z)"},
      {FunctionId::Acot, Complex(-1), Complex(-kPi / 4), "range of atan(1/z)"},
      {FunctionId::Asin, Complex(2), Complex(kPi / 2, -ln2PlusSqrt3), "cut above 1"},
      {FunctionId::Asin, Complex(-2), Complex(-kPi / 2, ln2PlusSqrt3), "cut below -1"},
      {FunctionId::Acos, Complex(2), Complex(0, ln2PlusSqrt3), "cut above 1"},
      {FunctionId::Acos, Complex(-2), Complex(kPi, -ln2PlusSqrt3), "cut below -1"},
      {FunctionId::Acsc, Complex(-0.5), Complex(-kPi / 2, ln2PlusSqrt3), "asin(-2)"},
      {FunctionId::Atanh, Complex(2), Complex(0.5493061443340549, kPi / 2), "upper side"},
      {FunctionId::Atan, Complex(0, 2), Complex(kPi / 2, 0.5493061443340549), "cut above i"},
      {FunctionId::Atan, Complex(0, -2), Complex(-kPi / 2, -0.5493061443340549), "cut below -i"},
      {FunctionId::Sign, Complex(3, 4), Complex(0.6, 0.8), "z/|z|"},
      {FunctionId::Sign, Complex(-2), Complex(-1), "reals"},
      {FunctionId::Abs, Complex(3e200, 4e200), Complex(5e200), "no overflow in the squares"},
      {FunctionId::Abs, Complex(3e-200, 4e-200), Complex(5e-200), "no underflow in the squares"},
      {FunctionId::Ln, Complex(1e200, 1e200), Complex(460.8635921890891, kPi / 4), "hypot"},
      {FunctionId::Tan, Complex(1, 400), Complex(0, 1), "saturates to i"},
      {FunctionId::Tanh, Complex(-400, 1), Complex(-1, 0), "saturates to -1"},
      {FunctionId::Asinh, Complex(-1e8), Complex(-19.113827924512311), "large negative"},
      {FunctionId::Asinh, Complex(1e-10, 1e-10), Complex(1e-10, 1e-10), "near 0"},
      {FunctionId::Acosh, Complex(1 + 1e-10), Complex(1.4142136208675862e-05), "near 1"},
      {FunctionId::Exp, Complex(0, kPi / 2), Complex(0, 1), "cosine part forced to 0"},
      {FunctionId::Round, Complex(2.5, -2.5), Complex(3, -2), "half up"},
      {FunctionId::Ceil, Complex(1.2, -1.2), Complex(2, -1), "each part"},
      {FunctionId::Conj, Complex(1, 2), Complex(1, -2), ""},
  };
  for (const auto& c : cases) {
    auto got = evaluateFunction(c.id, c.z, AngleMode::Radians);
    // evaluateFunction declines Sqrt, so this falls back to evaluateProgramFunction, which handles
    // it.
    if (!got) got = evaluateProgramFunction(c.id, c.z, AngleMode::Radians);  // sqrt
    ASSERT_TRUE(got.has_value()) << int(c.id);
    // For an expected value of exactly 0, as in sin(π), the allowance is 0. The snap must
    // therefore produce an exact zero.
    EXPECT_LE(distance(*got, c.expected), 4e-16 * std::hypot(c.expected.re, c.expected.im))
        << "id " << int(c.id) << " at " << c.z.re << " + " << c.z.im << "i: got " << got->re
        << " + " << got->im << "i (" << c.why << ")";
  }
}

TEST(Elementary, AngleModes) {
  // In degrees, sin 30° is compared exactly with the double just below 0.5, not with 0.5.
  EXPECT_EQ(evaluateFunction(FunctionId::Sin, Complex(30), AngleMode::Degrees)->re, 0.49999999999999994);
  EXPECT_EQ(evaluateFunction(FunctionId::Asin, Complex(1), AngleMode::Degrees)->re, 90);
  // Only degrees count for the simplifier; gradians mean radians there.
  EXPECT_EQ(evaluateFunction(FunctionId::Asin, Complex(1), AngleMode::Gradians)->re, kPi / 2);
  // Unlike evaluateFunction on the line above, evaluateProgramFunction honours gradians, so
  // asin(1) comes out near 100.
  EXPECT_NEAR(eval(FunctionId::Asin, Complex(1), AngleMode::Gradians).re, 100, 1e-13);
  EXPECT_NEAR(eval(FunctionId::Cos, Complex(100), AngleMode::Gradians).re, 0, 1e-15);
  // Resetting first makes the count measure only the three calls below, of which the test expects
  // two to count.
  resetAngleUseCount();
  evaluateFunction(FunctionId::Cos, Complex(1), AngleMode::Radians);
  evaluateFunction(FunctionId::Acot, Complex(1), AngleMode::Degrees);
  evaluateFunction(FunctionId::Cosh, Complex(1), AngleMode::Degrees);
  EXPECT_EQ(angleUseCount(), 2);
}

// Each evaluator returns an empty optional for ids or arguments it does not handle, leaving them
// to other code, rather than returning a wrong value.
TEST(Elementary, EvaluatorsDeclineWhatTheyDoNotHandle) {
  EXPECT_FALSE(evaluateFunction(FunctionId::Sqrt, Complex(2), AngleMode::Radians));
  EXPECT_FALSE(evaluateFunction(FunctionId::Norm, Complex(2), AngleMode::Radians));
  EXPECT_FALSE(evaluateFunction(FunctionId::Mod, Complex(2), AngleMode::Radians));
  EXPECT_FALSE(evaluateFunction(FunctionId::Factorial, Complex(2, 1), AngleMode::Radians));
  EXPECT_FALSE(evaluateFunction(FunctionId::Integrate, Complex(2), AngleMode::Radians));
  EXPECT_TRUE(evaluateProgramFunction(FunctionId::Sqrt, Complex(2), AngleMode::Radians));
  EXPECT_FALSE(evaluateProgramFunction(FunctionId::Round, Complex(2), AngleMode::Radians));
  // Only the real part is checked, and it is 5! = 120 despite the imaginary part 3 of the
  // argument.
  EXPECT_EQ(evaluateProgramFunction(FunctionId::Factorial, Complex(5, 3), AngleMode::Radians)->re, 120);
  EXPECT_FALSE(evaluateFunction2(FunctionId::Sin, Complex(1), Complex(2)));
}

TEST(Elementary, TwoArgumentFunctions) {
  const struct {
    uint8_t id;
    // The Mod cases show that the result takes the sign of the divisor (−7 mod 3 = 2, 7 mod −3 =
    // −2) and that a complex dividend comes back unchanged.
    Complex a, b, expected;
  } cases[] = {
      {FunctionId::Log, Complex(2), Complex(8), Complex(3)},
      {FunctionId::Log, Complex(10), Complex(1e-5), Complex(-5)},
      {FunctionId::Atan, Complex(-1), Complex(0), Complex(kPi)},
      {FunctionId::Atan, Complex(1), Complex(1), Complex(kPi / 4)},
      {FunctionId::Mod, Complex(-7), Complex(3), Complex(2)},
      {FunctionId::Mod, Complex(7), Complex(-3), Complex(-2)},
      {FunctionId::Mod, Complex(1e17), Complex(3), Complex(1)},
      {FunctionId::Mod, Complex(7, 1), Complex(3), Complex(7, 1)},
      {FunctionId::Round, Complex(kPi), Complex(2), Complex(3.14)},
      {FunctionId::Round, Complex(1.2), Complex(16), Complex(1)},
      {FunctionId::Round, Complex(1e300), Complex(15), Complex(1e300)},
      {FunctionId::NCr, Complex(5), Complex(2), Complex(10)},
      {FunctionId::NPr, Complex(5), Complex(2), Complex(20)},
      {FunctionId::Gcd, Complex(12), Complex(18), Complex(6)},
      {FunctionId::Lcm, Complex(4), Complex(6), Complex(12)},
      {FunctionId::Gcd, Complex(4, 1), Complex(6), Complex(1)},
  };
  for (const auto& c : cases) {
    const auto got = evaluateFunction2(c.id, c.a, c.b);
    ASSERT_TRUE(got.has_value());
    // Compared with exact equality, so these results must carry no rounding error at all.
    EXPECT_EQ(*got, c.expected) << "id " << int(c.id) << " (" << c.a.re << ", " << c.b.re
                                << "): got " << got->re << " + " << got->im << "i";
  }
  // A source returning 32767 gives the upper bound 5, and one returning 0 gives the lower bound 2.
  // The range therefore includes both ends.
  setRandomSource([] { return 32767; });
  EXPECT_EQ(*evaluateFunction2(FunctionId::Random, Complex(2), Complex(5)), Complex(5));
  setRandomSource([] { return 0; });
  EXPECT_EQ(*evaluateFunction2(FunctionId::Random, Complex(2), Complex(5)), Complex(2));
  // Passing nullptr puts back the default source, whose draws are then checked to stay within [0,
  // 1].
  setRandomSource(nullptr);
  for (int i = 0; i < 100; ++i) {
    const double r = evaluateFunction2(FunctionId::Random, Complex(0), Complex(1))->re;
    EXPECT_TRUE(r >= 0 && r <= 1);
  }
}

}  // namespace
}  // namespace vantrel
