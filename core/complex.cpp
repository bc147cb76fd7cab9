#include "core/complex.h"

#include <cmath>

namespace vantrel {

bool Complex::isInteger() const { return re - std::floor(re) == 0.0; }

bool Complex::isFinite() const { return std::isfinite(re) && std::isfinite(im); }

// The four cases avoid every product with a zero imaginary part, so that a real
// times a real is exactly real and ∞ + 0i times a real has no NaN imaginary part.
Complex& Complex::operator*=(const Complex& w) {
  const double a = re, b = im, c = w.re, d = w.im;
  if (b == 0.0 && d == 0.0) {
    re = a * c;  // the imaginary part keeps its 0
  } else if (b == 0.0) {
    re = a * c;
    im = a * d;
  } else if (d == 0.0) {
    re = a * c;
    im = c * b;
  } else {
    re = a * c - b * d;
    im = c * b + a * d;
  }
  return *this;
}

// Same case split, with one reciprocal of the squared modulus and no scaling.
Complex& Complex::operator/=(const Complex& w) {
  const double a = re, b = im, c = w.re, d = w.im;
  if (b == 0.0 && d == 0.0) {
    re = a / c;
  } else if (b == 0.0) {
    const double t = 1.0 / (c * c + d * d);
    re = (a * c) * t;
    im = (-(a * d)) * t;
  } else if (d == 0.0) {
    const double t = 1.0 / (c * c);
    re = (a * c) * t;
    im = (c * b) * t;
  } else {
    const double t = 1.0 / (c * c + d * d);
    re = (a * c + b * d) * t;
    im = (c * b - a * d) * t;
  }
  return *this;
}

Complex& Complex::invert() {
  Complex one(1.0);
  one /= *this;
  *this = one;
  return *this;
}

Complex& Complex::chop() {
  if (std::fabs(im) < kChopTolerance) im = 0.0;
  if (std::fabs(re) < kChopTolerance) re = 0.0;
  return *this;
}

Complex Complex::reciprocal() const { return Complex(1.0) / *this; }

Complex operator*(const Complex& z, const Complex& w) {
  Complex r(z.re, (z.im == 0.0 && w.im == 0.0) ? 0.0 : z.im);
  return r *= w;
}

Complex operator/(const Complex& z, const Complex& w) {
  Complex r(z.re, (z.im == 0.0 && w.im == 0.0) ? 0.0 : z.im);
  return r /= w;
}

}  // namespace vantrel
