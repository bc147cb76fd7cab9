// The one complex power of the system: its step order, the range the hypot
// modulus keeps finite, and the snap of an angle that is a multiple of π/2 up
// to rounding. Expected values are mpmath's (50 digits, rounded to double).
#include "core/complex_power.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

constexpr double kPi = 3.141592653589793;

double distance(Complex a, Complex b) { return std::hypot(a.re - b.re, a.im - b.im); }

TEST(ComplexPower, StepOrder) {
  const struct {
    Complex z, w, expected;
    const char* why;
  } cases[] = {
      {Complex(-2), Complex(3), Complex(-8), "integer power, exact"},
      {Complex(2), Complex(-2), Complex(0.25), "reciprocal of 4"},
      {Complex(0), Complex(2), Complex(0), "0 to a positive power"},
      {Complex(0), Complex(2, 5), Complex(0), "0 to a positive real part"},
      {Complex(-4), Complex(0.5), Complex(0, 2), "square root"},
      {Complex(-8), Complex(1.0 / 3), Complex(1.0000000000000002, 1.7320508075688772), "polar"},
      {Complex(1, 1), Complex(2), Complex(0, 2), "repeated multiplication"},
      {Complex(2.0 / 3), Complex(0.5, 2), Complex(0.5624227601615802, -0.5919014322662991),
       "complex exponent"},
      {Complex(1e200), Complex(1.5), Complex(1e300), "large modulus"},
      {Complex(0, 1e200), Complex(1.5), Complex(-7.0710678118654755e299, 7.0710678118654755e299),
       "large modulus off the axis"},
      {Complex(0, 1e200), Complex(0.5, 0), Complex(7.071067811865475e99, 7.071067811865475e99),
       "square root of a large modulus"},
  };
  for (const auto& c : cases) {
    const Complex got = power(c.z, c.w);
    EXPECT_LE(distance(got, c.expected), 4e-16 * std::hypot(c.expected.re, c.expected.im))
        << c.why << ": got " << got.re << " + " << got.im << "i";
  }
  EXPECT_TRUE(std::isnan(power(Complex(0), Complex(0)).re));  // 0^0 is indeterminate
  EXPECT_EQ(power(Complex(3), Complex(2)).im, 0.0);
  // A real base to a whole power rounds once, also for a negative exponent,
  // and an exact tie goes to even as when reading the decimal text.
  const struct {
    double base, exponent, expected;
  } realPowers[] = {
      {10, -30, 1e-30}, {10, -5, 1e-5}, {10, 23, 1e23}, {10, 22, 1e22}, {2.5, -300, 4.149515568880993e-120},
      {3, 40, 12157665459056928801.0}, {1.0001, 999, 1.1050548871145092}, {-2, -3, -0.125},
      {0.1, 3, 0.0010000000000000002}, {10, 400, INFINITY},
  };
  for (const auto& c : realPowers) {
    EXPECT_EQ(power(Complex(c.base), Complex(c.exponent)), Complex(c.expected))
        << c.base << "^" << c.exponent;
  }
}

// A part at the rounding level of the angle is exactly 0, also for angles far
// from 0, where that level is larger; a small part that is no rounding stays.
TEST(ComplexPower, AnglesOnTheAxesSnap) {
  const struct {
    Complex value, expected;
    const char* why;
  } cases[] = {
      {power(Complex(-1), Complex(10, 1)), Complex(0.04321391826377225), "(−1)^(10+i) = e^−π"},
      {power(Complex(0, 1), Complex(40, 0.5)), Complex(0.45593812776599624), "i^(40+i/2) = e^(−π/4)"},
      {power(Complex(-1), Complex(0.5, 1e-300)), Complex(0, 1), "(−1)^½, nearly"},
      {exponential(Complex(0, kPi)), Complex(-1), "e^(iπ)"},
      {exponential(Complex(0, kPi / 2)), Complex(0, 1), "e^(iπ/2)"},
      {exponential(Complex(0, 10 * kPi)), Complex(1), "e^(10πi)"},
      {exponential(Complex(1, 20 * kPi)), Complex(2.718281828459045), "e^(1+20πi)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.im == 0, c.expected.im == 0) << c.why << ": imaginary part " << c.value.im;
    EXPECT_EQ(c.value.re == 0, c.expected.re == 0) << c.why << ": real part " << c.value.re;
    EXPECT_LE(distance(c.value, c.expected), 4e-16 * std::hypot(c.expected.re, c.expected.im))
        << c.why;
  }
  // cos of these angles rounds to 1, but their sines are genuine.
  EXPECT_EQ(exponential(Complex(0, 1e-9)).im, 1e-9);
  const Complex tilted = power(Complex(1, 0.001), Complex(0, 0.001));
  EXPECT_NEAR(tilted.im, 4.999992500008334e-10, 1e-25);
}

}  // namespace
}  // namespace vantrel
