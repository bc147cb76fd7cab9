/*
 * Tests the arithmetic of Complex: products and quotients, IEEE results on division by zero,
 * ordering that holds only between reals, integer tests, negation and chopping, and the chainable
 * real-valued helpers. Each test builds its own values, and no state is shared between tests.
 */
#include "core/complex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantrel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// When both imaginary parts are zero, the product's imaginary part comes out as exactly +0 rather
// than a sum of cross terms. With an infinite real part, a cross term ∞·0 would otherwise be NaN.
TEST(Complex, RealTimesRealStaysExactlyReal) {
  Complex p = Complex(2, 0) * Complex(3, 0);
  EXPECT_EQ(p.re, 6.0);
  EXPECT_EQ(p.im, 0.0);
  EXPECT_FALSE(std::signbit(p.im));

  Complex q = Complex(kInf, 0) * Complex(2, 0);
  EXPECT_EQ(q.re, kInf);
  EXPECT_EQ(q.im, 0.0);  // no ∞·0 = NaN

  // The in-place form keeps the left operand's zero, sign included.
  Complex r(2, -0.0);
  r *= Complex(3);
  EXPECT_TRUE(std::signbit(r.im));
}

// Row three traced: (1+2i)(3+4i) = 3+4i+6i−8 = −5+10i, and (1+2i)/(3+4i) = (1+2i)(3−4i)/25 =
// (11+2i)/25 = 0.44+0.08i. The in-place product must equal the binary one exactly, not just to
// within EXPECT_DOUBLE_EQ's few ulps.
TEST(Complex, MultiplyAndDivideCases) {
  struct Case { Complex a, b, product, quotient; };
  const Case cases[] = {
      {{2, 0}, {0, 3}, {0, 6}, {0, -2.0 / 3.0}},
      {{0, 2}, {4, 0}, {0, 8}, {0, 0.5}},
      {{1, 2}, {3, 4}, {-5, 10}, {0.44, 0.08}},
      {{6, 0}, {3, 0}, {18, 0}, {2, 0}},
  };
  for (const Case& c : cases) {
    Complex p = c.a * c.b, q = c.a / c.b;
    EXPECT_DOUBLE_EQ(p.re, c.product.re) << c.a.re << "," << c.a.im;
    EXPECT_DOUBLE_EQ(p.im, c.product.im) << c.a.re << "," << c.a.im;
    EXPECT_DOUBLE_EQ(q.re, c.quotient.re) << c.a.re << "," << c.a.im;
    EXPECT_DOUBLE_EQ(q.im, c.quotient.im) << c.a.re << "," << c.a.im;
    Complex inPlace = c.a;
    inPlace *= c.b;
    EXPECT_EQ(inPlace, p);
  }
}

// Dividing by 0+0i behaves like real division: 1/0 gives a real part of +∞ with an imaginary part
// of 0, and 0/0 gives NaN. As another example, 1/(2i) = −i/2.
TEST(Complex, DivisionByZeroFollowsIeee) {
  Complex a = Complex(1, 0) / Complex(0, 0);
  EXPECT_EQ(a.re, kInf);
  EXPECT_EQ(a.im, 0.0);
  Complex b = Complex(0, 0) / Complex(0, 0);
  EXPECT_TRUE(std::isnan(b.re));
  EXPECT_EQ(Complex(0, 2).reciprocal(), Complex(0, -0.5));
  EXPECT_EQ(Complex(4).reciprocal(), Complex(0.25));
}

// Every relational operator is false as soon as either side has a nonzero imaginary part. The
// integer comparisons answer from the real part alone. orderCompare gives 0 for equal values and
// −1 when the larger value comes first, and it returns 1 for both orders of two non-real values.
TEST(Complex, OrderingHoldsOnlyBetweenReals) {
  EXPECT_FALSE(Complex(1, 2) < Complex(3, 0));
  EXPECT_FALSE(Complex(1, 2) > Complex(3, 0));
  EXPECT_FALSE(Complex(1, 2) <= Complex(3, 0));
  EXPECT_TRUE(Complex(1, 0) < Complex(3, 0));
  EXPECT_TRUE(Complex(3) >= 3.0);
  EXPECT_TRUE(Complex(1, 5).lessThanInteger(3));
  EXPECT_FALSE(Complex(4, -1).lessEqualInteger(3));
  EXPECT_TRUE(Complex(4, -1).greaterThanInteger(3));
  EXPECT_EQ(orderCompare(Complex(2), Complex(2)), 0);
  EXPECT_EQ(orderCompare(Complex(3), Complex(2)), -1);
  EXPECT_EQ(orderCompare(Complex(0, 1), Complex(0, 2)), 1);
  EXPECT_EQ(orderCompare(Complex(0, 2), Complex(0, 1)), 1);
}

// isInteger looks only at the real part. isRealInteger also needs the imaginary part to be zero.
TEST(Complex, IntegerAndRealTests) {
  EXPECT_TRUE(Complex(3, 7).isInteger());  // only the real part counts
  EXPECT_FALSE(Complex(3, 7).isRealInteger());
  EXPECT_TRUE(Complex(-4).isRealInteger());
  EXPECT_FALSE(Complex(2.5).isInteger());
  EXPECT_FALSE(Complex(kInf).isInteger());  // ∞ − ∞ is NaN
  EXPECT_TRUE(Complex(5).equalsReal(5));
  EXPECT_FALSE(Complex(5, 1).equalsReal(5));
}

// chopped sets a part to 0 when its magnitude is below the cut: 1e-15, 3e-15 and 4e-16 all drop,
// while 1e-14 is kept.
TEST(Complex, NegateAndChop) {
  Complex n = Complex(3, 0).negated();
  EXPECT_EQ(n.re, -3.0);
  EXPECT_TRUE(std::signbit(n.im));
  EXPECT_EQ(n, Complex(-3));  // −0 == 0

  Complex c = Complex(1e-15, 2).chopped();
  EXPECT_EQ(c, Complex(0, 2));
  EXPECT_EQ(Complex(1e-14, 0).chopped().re, 1e-14);  // strictly less than
  EXPECT_EQ(Complex(-3e-15, -4e-16).chopped(), Complex(0, 0));
}

// The helpers return the object, so calls chain: (1+2i)+1 = 2+2i, then −0.5 gives 1.5+2i, then
// scale(2) doubles both parts to 3+4i, and divideByReal(2) halves both parts.
TEST(Complex, RealArithmeticHelpers) {
  Complex z(1, 2);
  z.addReal(1).subtractReal(0.5).scale(2);
  EXPECT_EQ(z, Complex(3, 4));
  z.divideByReal(2);
  EXPECT_EQ(z, Complex(1.5, 2));
  EXPECT_EQ(Complex(1, 1) + Complex(2, -1), Complex(3, 0));
  EXPECT_EQ(Complex(1, 1) - Complex(2, -1), Complex(-1, 2));
}

}  // namespace
}  // namespace vantrel
