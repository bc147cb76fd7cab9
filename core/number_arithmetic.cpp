/*
 * Does arithmetic on numbers that carry a class tag beside their complex value: Finite, the two
 * real infinities, the directionless ComplexInfinity and Indeterminate. Each operation first runs
 * both operands through normalizeNumber. That way a finite-tagged value that holds a NaN or an
 * infinity is reclassified, and every non-finite number holds the value zero before the tags are
 * compared. Finite results go back through normalizeNumber via finite(), so an overflow becomes a
 * tagged infinity rather than a raw one.
 */
#include "core/number_arithmetic.h"

#include "core/complex_power.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

ClassedNumber classed(NumberTag tag) { return ClassedNumber{Complex(), tag}; }

// Reclassifies the computed value, so an overflow or NaN produced by the arithmetic turns into a
// tag.
ClassedNumber finite(Complex z) { return normalizeNumber(ClassedNumber{z, NumberTag::Finite}); }

double modulus(const Complex& z) { return std::sqrt(z.re * z.re + z.im * z.im); }

bool isPositiveReal(const Complex& z) { return z.isReal() && z.re > 0.0; }

// An infinity of direction z (a positive real keeps its sign; anything else is
// an infinity of no direction).
ClassedNumber infinityToward(const Complex& z) {
  // For example, base 2 gives +∞, while base −2 or 2i gives ComplexInfinity.
  return classed(isPositiveReal(z) ? NumberTag::PositiveInfinity : NumberTag::ComplexInfinity);
}

// (±∞)^e for a finite exponent.
ClassedNumber realInfinityPower(NumberTag base, const Complex& e) {
  // An exponent of 0, or a non-real exponent, gives Indeterminate; a negative exponent gives 0. So
  // (+∞)^−1 is 0 and (+∞)^2 is +∞.
  if (!e.isReal() || e.re == 0.0) return classed(NumberTag::Indeterminate);
  if (e.re < 0.0) return finite(Complex());
  if (base == NumberTag::PositiveInfinity) return classed(NumberTag::PositiveInfinity);
  // (−∞)^n keeps the sign for odd n; a non-integral power has no real direction.
  if (!e.isInteger()) return classed(NumberTag::ComplexInfinity);
  // Here e.re is a positive integer: for (−∞)^3, fmod gives 1 and the result is −∞; (−∞)^2 gives
  // +∞.
  const bool odd = std::fmod(e.re, 2.0) != 0.0;
  return classed(odd ? NumberTag::NegativeInfinity : NumberTag::PositiveInfinity);
}

}  // namespace

NumberTag classifyValue(const Complex& z) {
  // NaN is tested before infinity, so (∞, NaN) is Indeterminate. An infinite value with a zero
  // imaginary part is a signed real infinity, while (1, ∞) is ComplexInfinity.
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
  // Two different non-finite classes give Indeterminate, as in +∞ + −∞. Otherwise std::max picks
  // the result tag, and two equal classes keep theirs: +∞ + +∞ is +∞.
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
  // Orders the operands by tag, so the switch only looks at the larger class and the smaller
  // operand's value. For example, +∞·(−2) gives −∞, −∞·(−∞) gives +∞, +∞·0 gives Indeterminate and
  // +∞·i gives ComplexInfinity.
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
      // An infinite base raised to +∞ gives ComplexInfinity, even when the base is +∞; raised to
      // −∞ it gives 0.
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
  // A zero base: 0^2 is 0, 0^−2 is ComplexInfinity, 0^0 and 0^i are Indeterminate, and 0^(+∞) is
  // 0.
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
      // When both numbers are finite, power computes the value and finite() tags any overflow.
      return finite(power(b, e));
    case NumberTag::PositiveInfinity:
    case NumberTag::NegativeInfinity: {
      // b^(+∞) grows for |b| > 1 and vanishes for |b| < 1; b^(−∞) the other way.
      const double m = modulus(b);
      // A base of modulus 1 has no limit, so 1^∞ and i^∞ are Indeterminate. Otherwise 0.5^(+∞) and
      // 2^(−∞) give 0, and 2^(+∞) gives +∞.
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

}  // namespace vantrel
