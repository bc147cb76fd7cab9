#include "numeric/complex_power.h"

#include "numeric/elementary.h"

#include <cmath>

namespace vantrel {

namespace {

constexpr double kLargestIntegerPower = 1000;

// z^n for a whole n >= 1 by repeated multiplication, left to right.
Complex integerPower(Complex z, double n) {
  if (z.im == 0) return Complex(std::pow(z.re, n));  // correctly rounded for reals
  Complex product = z;
  for (double i = 1; i < n; ++i) product *= z;
  return product;
}

// When the angle is a multiple of π/2 up to rounding (one of cos and sin is
// exactly ±1 and the other at rounding level) the other becomes exactly 0, so
// e^(iπ) is −1 and e^(iπ/2) is i. A genuinely small part (e^(10⁻⁹·i)) stays.
void snapUnitCircle(double& c, double& s) {
  constexpr double kRoundingLevel = 1e-15;
  if ((c == 1 || c == -1) && std::fabs(s) < kRoundingLevel) {
    s = 0;
  } else if ((s == 1 || s == -1) && std::fabs(c) < kRoundingLevel) {
    c = 0;
  }
}

}  // namespace

Complex power(Complex z, Complex w) {
  const double p = w.re, q = w.im;
  if (z.isZero() && p > 0) return Complex(0.0);
  if (z.isZero() && w.isZero()) return Complex(NAN);  // 0^0 is indeterminate
  if (p == 0.5 && q == 0) return elementary::sqrt(z);
  if (q == 0 && p > -kLargestIntegerPower && p < kLargestIntegerPower && p - std::floor(p) == 0 &&
      p != 0) {
    if (p > 0) return integerPower(z, p);
    return integerPower(z, -p).reciprocal();
  }
  // Polar form.
  const double rho = elementary::abs(z);
  const double theta = elementary::arg(z);
  const double lnRho = std::log(rho);
  double modulus = std::pow(rho, p) * std::exp(-theta * q);
  if ((std::isinf(modulus) || modulus == 0) && rho > 0 && std::isfinite(rho)) {
    modulus = std::exp(p * lnRho - theta * q);  // one factor overflowed alone
  }
  const double phi = (q == 0 ? 0.0 : lnRho * q) + theta * p;
  double c = std::cos(phi), s = std::sin(phi);
  snapUnitCircle(c, s);
  if (s == 0) return Complex(modulus * c);
  return Complex(modulus * c, modulus * s);
}

// The polar step with the platform exponential: e^x·(cos y + i·sin y). Powers
// of the stored e would be off by up to x·3.4e-17 relative (2e-14 near the
// overflow threshold), since the stored e is itself rounded.
Complex exponential(Complex z) {
  if (z.im == 0) return Complex(std::exp(z.re));
  const double modulus = std::exp(z.re);
  double c = std::cos(z.im), s = std::sin(z.im);
  snapUnitCircle(c, s);
  const auto part = [modulus](double t) { return t == 0 ? 0.0 : modulus * t; };
  if (s == 0) return Complex(part(c));
  return Complex(part(c), part(s));
}

}  // namespace vantrel
