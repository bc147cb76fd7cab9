/*
 * Checks the NumberFormat text functions: realText under each notation and precision, fixedText
 * and scientificText with and without padding zeros, complexText through a NumberFormat whose
 * precision and notation can be set, and toFraction with a bound on the denominator. The readable
 * helper maps the exponent sign to E and the imaginary unit to i, so the expected texts are plain
 * ASCII.
 */
#include "output/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace vantrel {
namespace {

// Test texts write the exponent sign as 'E' and the imaginary unit as 'i'.
std::string readable(const WString& w) {
  std::string s;
  for (WChar c : w) {
    if (c == CharCode::ExponentSign) s += 'E';
    else if (c == CharCode::ImaginaryUnit) s += 'i';
    else s += char(c);
  }
  return s;
}

// One realText call: the value, its precision, its notation and the readable text expected.
struct RealCase {
  double x;
  int precision;
  Notation notation;
  const char* expected;
};

// Precision 0 truncates toward zero (2.7 gives 2, and -2.7 gives -2), yet 0.3/0.1, stored as
// 2.9999999999999996, gives 3 while 2.9999999 gives 2. Infinity and NaN both print "NaN". Normal
// notation writes 1e15 in full but moves to exponent form for 1e16 and 5e-5.
TEST(NumberFormat, RealTexts) {
  const double inf = std::numeric_limits<double>::infinity();
  const RealCase cases[] = {
      {2.5, 4, Notation::Normal, "2.5"},
      {1.0 / 3, 4, Notation::Normal, "0.3333"},
      {5e-5, 4, Notation::Normal, "5E-5"},
      {1e16, 4, Notation::Normal, "1E16"},
      {5e-5, 0, Notation::Normal, "0"},      // the 0.0001 rule needs precision > 0
      {1.5e4, 3, Notation::Engineering, "15E3"},
      {-0.0001, 2, Notation::Normal, "0"},   // rounds to zero: no "-0"
      {0, 5, Notation::Scientific, "0"},
      {inf, 5, Notation::Normal, "NaN"},
      {std::nan(""), 5, Notation::Normal, "NaN"},
      {2.7, 0, Notation::Normal, "2"},
      {-2.7, 0, Notation::Normal, "-2"},
      {0.3 / 0.1, 0, Notation::Normal, "3"},           // 2.9999999999999996
      {-0.3 / 0.1, 0, Notation::Normal, "-3"},
      {123456789012345.9, 0, Notation::Normal, "123456789012345"},
      {2.9999999, 0, Notation::Normal, "2"},
      {1e15, 5, Notation::Normal, "1000000000000000"},
      {2e-9, 0, Notation::Normal, "0"},
      {5e-10, 0, Notation::Normal, "5E-10"},
      {-1234.5678, 2, Notation::Normal, "-1234.57"},
      {100, 5, Notation::Normal, "100"},
      {1234.5, 2, Notation::Scientific, "1.23E3"},
      {0.00012, 3, Notation::Scientific, "1.2E-4"},
      {-3, 5, Notation::Scientific, "-3"},
      {999994, 5, Notation::Scientific, "9.99994E5"},
      {999999.7, 5, Notation::Scientific, "1E6"},
      {999999.7, 2, Notation::Scientific, "1E6"},     // rounding carries into the exponent
      {999.96, 1, Notation::Engineering, "1E3"},
      {0.0015, 2, Notation::Engineering, "1.5E-3"},
      {123456, 2, Notation::Engineering, "123.46E3"},
      {0.1 * 3, 16, Notation::Scientific, "3.0000000000000004E-1"},
      {1e300, 3, Notation::Normal, "1E300"},
      {5e-324, 2, Notation::Normal, "4.94E-324"},
      // Without decimals the mantissa is truncated like fixed text, not rounded.
      {2.7, 0, Notation::Scientific, "2"},
      {-1.9e4, 0, Notation::Scientific, "-1E4"},
      {0.3, 0, Notation::Scientific, "3E-1"},            // 0.29999... keeps its digit
      {15.7e3, 0, Notation::Engineering, "15E3"},
      {999.96, 0, Notation::Engineering, "999"},
      {-0.00789, 0, Notation::Engineering, "-7E-3"},
      {1e23, 0, Notation::Scientific, "1E23"},
  };
  // The third argument is false in every case.
  for (const RealCase& c : cases)
    EXPECT_EQ(readable(NumberFormat::realText(c.x, c.precision, false, c.notation)), c.expected)
        << "x=" << c.x << " precision " << c.precision << " notation " << int(c.notation);
}

TEST(NumberFormat, FixedTextKeepsZerosOnlyForNonIntegers) {
  // With padding on, trailing zeros are kept for 2.5 but not for the integer 2.0.
  EXPECT_EQ(readable(NumberFormat::fixedText(2.5, 3, true)), "2.500");
  EXPECT_EQ(readable(NumberFormat::fixedText(2.0, 3, true)), "2");
  EXPECT_EQ(readable(NumberFormat::fixedText(2.5, 3, false)), "2.5");
  EXPECT_EQ(readable(NumberFormat::fixedText(2.5, -1, false)), "2.5");  // out of range: 16
  EXPECT_EQ(readable(NumberFormat::fixedText(0.1, 17, true)), "0.1000000000000000");
  // -0.004 rounds to zero at two decimals and loses its sign, whether padded or not.
  EXPECT_EQ(readable(NumberFormat::fixedText(-0.004, 2, true)), "0.00");
  EXPECT_EQ(readable(NumberFormat::fixedText(-0.004, 2, false)), "0");
  EXPECT_EQ(readable(NumberFormat::fixedText(1e20, 0, false)), "100000000000000000000");
  // Padding fills the mantissa to four decimals: 1.5000.
  EXPECT_EQ(readable(NumberFormat::scientificText(1.5e-7, 4, true)), "1.5000E-7");
}

TEST(NumberFormat, ComplexTexts) {
  // A default NumberFormat writes 1/3 as 0.33333. A unit imaginary part is written as a bare "i"
  // or "-i", and a zero real part is left out.
  NumberFormat f;
  struct Case {
    Complex z;
    const char* expected;
  };
  const Case cases[] = {
      {{3, -1}, "3-i"},   {{0, 2}, "2i"},         {{0, -1}, "-i"},
      {{1, 2}, "1+2i"},   {{0, 0}, "0"},          {{0, 1}, "i"},
      {{-2.5, 0}, "-2.5"}, {{-1, -0.5}, "-1-0.5i"}, {{1.0 / 3, 1}, "0.33333+i"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(readable(f.complexText(c.z)), c.expected) << c.z.re << " " << c.z.im;
  // After these settings both parts use exponent form, each with its own E.
  f.precision = 2;
  f.notation = Notation::Scientific;
  EXPECT_EQ(readable(f.complexText({1500, -2e-6})), "1.5E3-2E-6i");
}

// toFraction returns whether a fraction was found. limit bounds the denominator, and 0 sets no
// bound: 1/1001 fails under a limit of 1000 but succeeds under 0, and 0.75 fails under a limit of
// 2. Integers, zero, pi and pi/2 are rejected even with no limit.
TEST(NumberFormat, ToFraction) {
  struct Case {
    double x;
    double limit;
    bool ok;
    double numerator, denominator;
  };
  const double pi = std::numbers::pi;
  const Case cases[] = {
      {0.75, 1000, true, 3, 4},
      {0.333333333333333, 1000, true, 1, 3},
      {-0.75, 1000, true, -3, 4},
      {2.0 / 7, 0, true, 2, 7},
      {22.0 / 7, 1000, true, 22, 7},
      {1.0 / 1001, 1000, false, 0, 0},
      {1.0 / 1001, 0, true, 1, 1001},
      {0.75, 2, false, 0, 0},
      {pi / 2, 0, false, 0, 0},
      {pi, 0, false, 0, 0},
      {3 * pi / 4, 0, true, 0, 0},   // not of the form π/k: any fraction it finds is fine
      {3.0, 0, false, 0, 0},         // integers are not fractions
      {0.0, 0, false, 0, 0},
      {std::sqrt(2.0), 1000, false, 0, 0},
      {1e-12, 0, false, 0, 0},       // numerator rounds to zero
      {1e12 + 0.5, 0, false, 0, 0},  // numerator beyond 1e10
      {std::numeric_limits<double>::infinity(), 0, false, 0, 0},
      {std::nan(""), 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    Fraction f;
    const bool ok = NumberFormat::toFraction(c.x, c.limit, f);
    // For 3pi/4 either outcome is accepted, so only a fraction it does find is checked, by its
    // value.
    if (c.x == 3 * pi / 4) {
      if (ok) {
        EXPECT_NEAR(f.numerator / f.denominator, c.x, 1e-12);
      }
      continue;
    }
    EXPECT_EQ(ok, c.ok) << "x=" << c.x << " limit " << c.limit;
    // The numerator and denominator are compared only when the call succeeds and success was
    // expected.
    if (ok && c.ok) {
      EXPECT_EQ(f.numerator, c.numerator) << c.x;
      EXPECT_EQ(f.denominator, c.denominator) << c.x;
    }
  }
}

}  // namespace
}  // namespace vantrel
