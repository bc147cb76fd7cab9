// Complex: the number value of the whole system, two IEEE doubles (real part,
// then imaginary part), passed and returned by value, never allocating.
//
// A real number is a Complex whose imaginary part is exactly 0. Multiplication
// and division split on which imaginary parts are zero so that a real times a
// real stays exactly real and no ∞·0 term turns a real result into NaN. There is
// no scaling against overflow: division by 0 follows IEEE rules, and naming the
// resulting infinities and NaN is left to the simplifier (NumberTag in expr.h).
//
// Comparisons are exact. The ordering tests (<, >, <=, >=) hold only between two
// real values, so two non-real values are unordered; the integer tests look at
// the real part only.
#pragma once

namespace vantrel {

// Parts whose magnitude is below this are set to 0 by chop().
inline constexpr double kChopTolerance = 1e-14;

struct Complex {
  double re = 0.0;
  double im = 0.0;

  constexpr Complex() = default;
  // A real value: the imaginary part is +0.
  constexpr Complex(double x) : re(x) {}  // NOLINT(google-explicit-constructor): reals are complex
  constexpr Complex(double x, double y) : re(x), im(y) {}

  // --- Tests -------------------------------------------------------------
  constexpr bool isReal() const { return im == 0.0; }
  // Integral real part (re − floor(re) == 0); the imaginary part is not looked at.
  bool isInteger() const;
  // A real whole number: imaginary part 0 and integral real part.
  bool isRealInteger() const { return isReal() && isInteger(); }
  constexpr bool isZero() const { return re == 0.0 && im == 0.0; }
  // Both parts are finite doubles (neither infinite nor NaN).
  bool isFinite() const;

  constexpr bool equalsReal(double x) const { return re == x && im == 0.0; }

  // Compare only the real part with n; the imaginary part is ignored.
  constexpr bool lessThanInteger(long long n) const { return re < static_cast<double>(n); }
  constexpr bool greaterThanInteger(long long n) const { return re > static_cast<double>(n); }
  constexpr bool lessEqualInteger(long long n) const { return re <= static_cast<double>(n); }

  // --- In-place arithmetic (the left operand is overwritten) -------------
  Complex& operator+=(const Complex& w) { re += w.re; im += w.im; return *this; }
  Complex& operator-=(const Complex& w) { re -= w.re; im -= w.im; return *this; }
  Complex& addReal(double x) { re += x; return *this; }
  Complex& subtractReal(double x) { re -= x; return *this; }
  Complex& scale(double x) { re *= x; im *= x; return *this; }
  Complex& divideByReal(double x) { return scale(1.0 / x); }
  Complex& operator*=(const Complex& w);
  Complex& operator/=(const Complex& w);
  // Both parts negated, a zero part included (3 + 0i becomes −3 − 0i).
  Complex& negate() { re = -re; im = -im; return *this; }
  // 1 / this, with the division rules.
  Complex& invert();
  // Sets each part of magnitude below kChopTolerance to exactly 0, the
  // imaginary part first, then the real part.
  Complex& chop();

  // --- Returning forms ----------------------------------------------------
  constexpr Complex operator-() const { return Complex(-re, -im); }
  Complex negated() const { return -*this; }
  Complex reciprocal() const;
  Complex chopped() const { Complex z = *this; return z.chop(); }
  Complex scaled(double x) const { return Complex(re * x, im * x); }
};

constexpr bool operator==(const Complex& z, const Complex& w) { return z.re == w.re && z.im == w.im; }
constexpr bool operator!=(const Complex& z, const Complex& w) { return !(z == w); }

// Ordering: true only when both values are real and the comparison of the real
// parts holds; false whenever either imaginary part is non-zero.
constexpr bool operator<(const Complex& z, const Complex& w) { return z.im == 0.0 && w.im == 0.0 && z.re < w.re; }
constexpr bool operator>(const Complex& z, const Complex& w) { return z.im == 0.0 && w.im == 0.0 && z.re > w.re; }
constexpr bool operator<=(const Complex& z, const Complex& w) { return z.im == 0.0 && w.im == 0.0 && z.re <= w.re; }
constexpr bool operator>=(const Complex& z, const Complex& w) { return z.im == 0.0 && w.im == 0.0 && z.re >= w.re; }

inline Complex operator+(Complex z, const Complex& w) { return z += w; }
inline Complex operator-(Complex z, const Complex& w) { return z -= w; }
// Returning product and quotient: when both operands are real the result's
// imaginary part is a fresh +0.
Complex operator*(const Complex& z, const Complex& w);
Complex operator/(const Complex& z, const Complex& w);

// A total order built from the exact tests for callers that must sort numbers:
// 0 when equal, −1 when z > w, +1 otherwise (so unordered pairs report +1).
constexpr int orderCompare(const Complex& z, const Complex& w) {
  if (z == w) return 0;
  return z > w ? -1 : 1;
}

}  // namespace vantrel
