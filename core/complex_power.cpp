#include "core/complex_power.h"

#include <cmath>

namespace vantrel {

namespace {

constexpr double kLargestIntegerPower = 1000;

// Drops the sign of a zero part, so that no −0 steers a branch cut.
Complex unsignedZeros(Complex z) {
  if (z.re == 0) z.re = 0.0;
  if (z.im == 0) z.im = 0.0;
  return z;
}

// |z| without overflow or underflow in the squares.
double modulus(Complex z) { return z.im == 0 ? std::fabs(z.re) : std::hypot(z.re, z.im); }

// The angle of z in (−π, π].
double argument(Complex z) {
  z = unsignedZeros(z);
  return std::atan2(z.im, z.re);
}

// x^n for a real x and a whole n != 0, rounded once. The product x·x·…·x is
// used while its multiplications are exact (fma shows the rounding error of
// each), since its one rounding then breaks ties to even as the reading of
// decimal text does: 10^23 is the double nearest 1e23 and 10^−5 is 1/10^5.
// Otherwise the platform power, which is accurate to the last bit but may
// take the other side of such a tie.
double realIntegerPower(double x, double n) {
  const double count = std::fabs(n);
  double product = x;
  for (double i = 1; i < count; ++i) {
    const double next = product * x;
    // The last multiplication of a positive power may round; that of a
    // negative one may not, as its reciprocal rounds again.
    if ((n < 0 || i + 1 < count) && std::fma(product, x, -next) != 0) return std::pow(x, n);
    product = next;
  }
  return n > 0 ? product : 1 / product;
}

// z^n for a whole n >= 1 by repeated multiplication, left to right.
Complex integerPower(Complex z, double n) {
  Complex product = z;
  for (double i = 1; i < n; ++i) product *= z;
  return product;
}

// When the angle is a multiple of π/2 up to rounding (one of cos and sin is
// exactly ±1 and the other at rounding level) the other becomes exactly 0, so
// e^(iπ) is −1 and e^(iπ/2) is i. The rounding level grows with the size of
// the angle, since an angle computed from rounded factors is off by about its
// size times the rounding unit: 10·π is off by 1.2e-15, so e^(10πi) is 1. A
// genuinely small part (e^(10⁻⁹·i)) stays.
void snapUnitCircle(double& c, double& s, double angleSize) {
  constexpr double kRoundingLevel = 1e-15;
  const double level = kRoundingLevel * std::fmax(1.0, angleSize);
  if ((c == 1 || c == -1) && std::fabs(s) < level) {
    s = 0;
  } else if ((s == 1 || s == -1) && std::fabs(c) < level) {
    c = 0;
  }
}

}  // namespace

Complex power(Complex z, Complex w) {
  const double p = w.re, q = w.im;
  if (z.isZero() && p > 0) return Complex(0.0);
  if (z.isZero() && w.isZero()) return Complex(NAN);  // 0^0 is indeterminate
  if (p == 0.5 && q == 0) return complexSqrt(z);
  if (q == 0 && p > -kLargestIntegerPower && p < kLargestIntegerPower && p - std::floor(p) == 0 &&
      p != 0) {
    if (z.im == 0) return Complex(realIntegerPower(z.re, p));
    if (p > 0) return integerPower(z, p);
    return integerPower(z, -p).reciprocal();
  }
  // Polar form.
  const double rho = modulus(z);
  const double theta = argument(z);
  const double lnRho = logModulus(z);
  double m = std::pow(rho, p) * std::exp(-theta * q);
  if ((std::isinf(m) || m == 0) && rho > 0 && std::isfinite(rho)) {
    m = std::exp(p * lnRho - theta * q);  // one factor overflowed alone
  }
  const double radial = q == 0 ? 0.0 : lnRho * q;
  const double phi = radial + theta * p;
  double c = std::cos(phi), s = std::sin(phi);
  snapUnitCircle(c, s, std::fabs(radial) + std::fabs(theta * p));
  if (s == 0) return Complex(m * c);
  return Complex(m * c, m * s);
}

// The polar step with the platform exponential: e^x·(cos y + i·sin y). Powers
// of the stored e would be off by up to x·3.4e-17 relative (2e-14 near the
// overflow threshold), since the stored e is itself rounded.
Complex exponential(Complex z) {
  if (z.im == 0) return Complex(std::exp(z.re));
  const double m = std::exp(z.re);
  double c = std::cos(z.im), s = std::sin(z.im);
  snapUnitCircle(c, s, std::fabs(z.im));
  const auto part = [m](double t) { return t == 0 ? 0.0 : m * t; };
  if (s == 0) return Complex(part(c));
  return Complex(part(c), part(s));
}

double logModulus(Complex z) {
  const double x = std::fabs(z.re), y = std::fabs(z.im);
  const double big = std::fmax(x, y), small = std::fmin(x, y);
  // Near |z| = 1: ½·log1p(|z|² − 1), with |z|² − 1 formed without rounding 1 away.
  if (big > 0.5 && big < 2 && std::isfinite(small)) {
    return 0.5 * std::log1p((big - 1) * (big + 1) + small * small);
  }
  return std::log(std::hypot(x, y));
}

Complex complexSqrt(Complex z) {
  z = unsignedZeros(z);
  if (z.im == 0) {
    return z.re < 0 ? Complex(0.0, std::sqrt(-z.re)) : Complex(std::sqrt(z.re));
  }
  if (std::isinf(z.im)) return Complex(INFINITY, z.im);
  double x = z.re, y = z.im, scale = 1;
  if (std::fabs(x) > 1e300 || std::fabs(y) > 1e300) {
    x *= 0.25, y *= 0.25, scale = 2;  // keeps |x| + |z| finite
  }
  const double t = std::sqrt(0.5 * (std::fabs(x) + std::hypot(x, y)));
  if (x >= 0) return Complex(scale * t, scale * (y / (2 * t)));
  return Complex(scale * (std::fabs(y) / (2 * t)), scale * std::copysign(t, y));
}

}  // namespace vantrel
