#include "core/number_arithmetic.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kE = 2.718281828459045;

ClassedNumber classed(NumberTag tag) { return ClassedNumber{Complex(), tag}; }

ClassedNumber finite(Complex z) { return normalizeNumber(ClassedNumber{z, NumberTag::Finite}); }

// sign of a real: 0 at 0, −1 below, 1 above (the sign function on reals).
double realSign(double x) { return x == 0.0 ? 0.0 : (x < 0.0 ? -1.0 : 1.0); }

double modulus(const Complex& z) { return std::sqrt(z.re * z.re + z.im * z.im); }

bool isPositiveReal(const Complex& z) { return z.isReal() && z.re > 0.0; }

// An infinity of direction z (a positive real keeps its sign; anything else is
// an infinity of no direction).
ClassedNumber infinityToward(const Complex& z) {
  return classed(isPositiveReal(z) ? NumberTag::PositiveInfinity : NumberTag::ComplexInfinity);
}

// (±∞)^e for a finite exponent.
ClassedNumber realInfinityPower(NumberTag base, const Complex& e) {
  if (!e.isReal() || e.re == 0.0) return classed(NumberTag::Indeterminate);
  if (e.re < 0.0) return finite(Complex());
  if (base == NumberTag::PositiveInfinity) return classed(NumberTag::PositiveInfinity);
  // (−∞)^n keeps the sign for odd n; a non-integral power has no real direction.
  if (!e.isInteger()) return classed(NumberTag::ComplexInfinity);
  const bool odd = std::fmod(e.re, 2.0) != 0.0;
  return classed(odd ? NumberTag::NegativeInfinity : NumberTag::PositiveInfinity);
}

}  // namespace

NumberTag classifyValue(const Complex& z) {
  if (std::isnan(z.re) || std::isnan(z.im)) return NumberTag::Indeterminate;
  if (std::isinf(z.re) || std::isinf(z.im)) {
    if (z.im == 0.0) return z.re > 0.0 ? NumberTag::PositiveInfinity : NumberTag::NegativeInfinity;
    return NumberTag::ComplexInfinity;
  }
  return NumberTag::Finite;
}

ClassedNumber normalizeNumber(ClassedNumber n) {
  if (n.tag == NumberTag::Finite) n.tag = classifyValue(n.value);
  if (n.tag != NumberTag::Finite) n.value = Complex();
  return n;
}

ClassedNumber addNumbers(ClassedNumber a, ClassedNumber b) {
  a = normalizeNumber(a);
  b = normalizeNumber(b);
  if (a.tag != NumberTag::Finite && b.tag != NumberTag::Finite && a.tag != b.tag) {
    return classed(NumberTag::Indeterminate);
  }
  if (a.tag == NumberTag::Finite && b.tag == NumberTag::Finite) return finite(a.value + b.value);
  return classed(std::max(a.tag, b.tag));
}

ClassedNumber multiplyNumbers(ClassedNumber a, ClassedNumber b) {
  a = normalizeNumber(a);
  b = normalizeNumber(b);
  if (a.tag == NumberTag::Finite && b.tag == NumberTag::Finite) return finite(a.value * b.value);
  const ClassedNumber& hiOperand = a.tag >= b.tag ? a : b;
  const ClassedNumber& loOperand = a.tag >= b.tag ? b : a;
  const NumberTag hi = hiOperand.tag, lo = loOperand.tag;
  const Complex v = loOperand.value;
  switch (hi) {
    case NumberTag::ComplexInfinity:
      if (lo == NumberTag::Indeterminate || (lo == NumberTag::Finite && v.isZero())) {
        return classed(NumberTag::Indeterminate);
      }
      return classed(NumberTag::ComplexInfinity);
    case NumberTag::PositiveInfinity:
    case NumberTag::NegativeInfinity: {
      const bool negative = hi == NumberTag::NegativeInfinity;
      if (lo == NumberTag::PositiveInfinity) return classed(hi);
      if (lo == NumberTag::NegativeInfinity) return classed(NumberTag::PositiveInfinity);
      // lo is Finite here.
      if (v.isZero()) return classed(NumberTag::Indeterminate);
      if (!v.isReal()) return classed(NumberTag::ComplexInfinity);
      const bool flip = v.re < 0.0;
      return classed(negative != flip ? NumberTag::NegativeInfinity : NumberTag::PositiveInfinity);
    }
    case NumberTag::Indeterminate:
    case NumberTag::Finite:
      break;
  }
  return classed(NumberTag::Indeterminate);
}

ClassedNumber powerNumbers(ClassedNumber base, ClassedNumber exponent) {
  base = normalizeNumber(base);
  exponent = normalizeNumber(exponent);
  const Complex b = base.value, e = exponent.value;
  switch (base.tag) {
    case NumberTag::PositiveInfinity:
    case NumberTag::NegativeInfinity:
      if (exponent.tag == NumberTag::PositiveInfinity) return classed(NumberTag::ComplexInfinity);
      if (exponent.tag == NumberTag::NegativeInfinity) return finite(Complex());
      if (exponent.tag != NumberTag::Finite) return classed(NumberTag::Indeterminate);
      return realInfinityPower(base.tag, e);
    case NumberTag::ComplexInfinity:
      if (exponent.tag == NumberTag::PositiveInfinity) return classed(NumberTag::ComplexInfinity);
      if (exponent.tag == NumberTag::NegativeInfinity) return finite(Complex());
      if (exponent.tag != NumberTag::Finite || !e.isReal() || e.re == 0.0) {
        return classed(NumberTag::Indeterminate);
      }
      return e.re > 0.0 ? classed(NumberTag::ComplexInfinity) : finite(Complex());
    case NumberTag::Indeterminate:
      return classed(NumberTag::Indeterminate);
    case NumberTag::Finite:
      break;
  }
  if (b.isZero()) {
    switch (exponent.tag) {
      case NumberTag::PositiveInfinity:
        return finite(Complex());
      case NumberTag::NegativeInfinity:
        return classed(NumberTag::ComplexInfinity);
      case NumberTag::ComplexInfinity:
      case NumberTag::Indeterminate:
        return classed(NumberTag::Indeterminate);
      case NumberTag::Finite:
        break;
    }
    if (e.isZero() || !e.isReal()) return classed(NumberTag::Indeterminate);
    if (e.re < 0.0) return classed(NumberTag::ComplexInfinity);
    return finite(Complex());
  }
  switch (exponent.tag) {
    case NumberTag::Finite:
      return finite(complexPower(b, e));
    case NumberTag::PositiveInfinity:
    case NumberTag::NegativeInfinity: {
      // b^(+∞) grows for |b| > 1 and vanishes for |b| < 1; b^(−∞) the other way.
      const double m = modulus(b);
      if (m == 1.0) return classed(NumberTag::Indeterminate);
      const bool grows = (m > 1.0) == (exponent.tag == NumberTag::PositiveInfinity);
      return grows ? infinityToward(b) : finite(Complex());
    }
    case NumberTag::ComplexInfinity:
    case NumberTag::Indeterminate:
      break;
  }
  return classed(NumberTag::Indeterminate);
}

Complex complexSqrt(const Complex& z) {
  if (z.im == 0.0) {
    if (z.re < 0.0) return Complex(0.0, std::sqrt(-z.re));
    return Complex(std::sqrt(z.re));
  }
  const double m = std::sqrt(modulus(z));
  const double t = std::atan2(z.im, z.re) * 0.5;
  return Complex(m * std::cos(t), m * std::sin(t));
}

Complex complexPower(const Complex& z, const Complex& w) {
  const double p = w.re, q = w.im;
  if (z.equalsReal(0.0) && p > 0.0) return Complex();
  if (p == 0.5 && q == 0.0) return complexSqrt(z);
  if (q == 0.0 && p > -1000.0 && p < 1000.0 && p - std::floor(p) == 0.0 && p != 0.0) {
    const int n = static_cast<int>(std::fabs(p));
    Complex r = z;
    for (int k = 1; k < n; ++k) r *= z;
    return p > 0.0 ? r : r.reciprocal();
  }
  // Polar form.
  const double x = z.re, y = z.im;
  const double rho = std::sqrt(x * x + y * y);
  double theta;
  if (y == 0.0) {
    theta = (1.0 - realSign(x)) * kPi / 2.0;
  } else if (x == 0.0) {
    theta = realSign(y) * kPi / 2.0;
  } else {
    theta = std::atan(y / x) + realSign(y) * (1.0 - realSign(x)) * kPi / 2.0;
  }
  const double m = std::pow(rho, p) * std::pow(kE, -theta * q);
  const double phi = std::log(rho) * q + theta * p;
  double c = std::cos(phi), s = std::sin(phi);
  if (c == 1.0 || c == -1.0) {
    s = 0.0;
  } else if (s == 1.0 || s == -1.0) {
    c = 0.0;
  }
  return Complex(m * c, m * s);
}

}  // namespace vantrel
