#include "numeric/elementary.h"

#include "core/complex_power.h"
#include "core/math_constants.h"

#include <cmath>

namespace vantrel::elementary {

namespace {

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kSqrtHalf = 0.7071067811865476;
constexpr double kInverseLn10 = 0.43429448190325176;
// Beyond this |imaginary part| tan z equals ±i to double precision (and
// likewise tanh for the real part); the general form would overflow.
constexpr double kTanSaturation = 20;
// Beyond this magnitude the squares inside atanh would overflow.
constexpr double kHuge = 1e150;

// a·b with 0·∞ = 0: a factor that is exactly zero wins over an overflow.
double times(double a, double b) { return a == 0 || b == 0 ? 0.0 : a * b; }

// Drops the sign of a zero part, so that no −0 steers a branch cut.
Complex unsignedZeros(Complex z) {
  if (z.re == 0) z.re = 0.0;
  if (z.im == 0) z.im = 0.0;
  return z;
}

}  // namespace

double abs(Complex z) { return z.im == 0 ? std::fabs(z.re) : std::hypot(z.re, z.im); }

double arg(Complex z) {
  z = unsignedZeros(z);
  return std::atan2(z.im, z.re);
}

Complex sign(Complex z) {
  if (z.isZero()) return Complex(0.0);
  if (z.im == 0) return Complex(z.re < 0 ? -1.0 : 1.0);
  if (std::isinf(z.re) || std::isinf(z.im)) {
    return Complex(std::isinf(z.re) ? std::copysign(1.0, z.re) : 0.0,
                   std::isinf(z.im) ? std::copysign(1.0, z.im) : 0.0)
        .scaled(std::isinf(z.re) && std::isinf(z.im) ? kSqrtHalf : 1.0);
  }
  const double m = abs(z);
  return Complex(z.re / m, z.im / m);
}

Complex ln(Complex z) {
  z = unsignedZeros(z);
  return Complex(logModulus(z), z.im == 0 && z.re >= 0 ? 0.0 : std::atan2(z.im, z.re));
}

Complex log10(Complex z) {
  if (z.im == 0 && z.re > 0) return Complex(std::log10(z.re));
  const Complex w = ln(z);
  return Complex(w.re * kInverseLn10, w.im * kInverseLn10);
}

Complex sqrt(Complex z) { return complexSqrt(z); }

Complex cos(Complex z) {
  if (z.im == 0) return Complex(std::cos(z.re));
  return Complex(times(std::cos(z.re), std::cosh(z.im)), -times(std::sin(z.re), std::sinh(z.im)));
}

Complex sin(Complex z) {
  if (z.im == 0) return Complex(std::sin(z.re));
  return Complex(times(std::sin(z.re), std::cosh(z.im)), times(std::cos(z.re), std::sinh(z.im)));
}

Complex tan(Complex z) {
  if (z.im == 0) return Complex(std::tan(z.re));
  const double s = std::sin(z.re), c = std::cos(z.re);
  if (std::fabs(z.im) > kTanSaturation) {
    return Complex(4 * s * c * std::exp(-2 * std::fabs(z.im)), std::copysign(1.0, z.im));
  }
  // tan z = (sin x cos x + i sinh y cosh y) / (cos² x + sinh² y).
  const double sh = std::sinh(z.im);
  const double d = c * c + sh * sh;
  return Complex(s * c / d, sh * std::cosh(z.im) / d);
}

Complex cosh(Complex z) {
  if (z.im == 0) return Complex(std::cosh(z.re));
  return Complex(times(std::cosh(z.re), std::cos(z.im)), times(std::sinh(z.re), std::sin(z.im)));
}

Complex sinh(Complex z) {
  if (z.im == 0) return Complex(std::sinh(z.re));
  return Complex(times(std::sinh(z.re), std::cos(z.im)), times(std::cosh(z.re), std::sin(z.im)));
}

Complex tanh(Complex z) {
  if (z.im == 0) return Complex(std::tanh(z.re));
  const double s = std::sin(z.im), c = std::cos(z.im);
  if (std::fabs(z.re) > kTanSaturation) {
    return Complex(std::copysign(1.0, z.re), 4 * s * c * std::exp(-2 * std::fabs(z.re)));
  }
  // tanh z = (sinh x cosh x + i sin y cos y) / (sinh² x + cos² y).
  const double sh = std::sinh(z.re);
  const double d = sh * sh + c * c;
  return Complex(sh * std::cosh(z.re) / d, s * c / d);
}

// The inverse functions follow Kahan's forms through √(1 − z) and √(1 + z),
// which never square z and keep their digits near 0 and ±1.

Complex asin(Complex z) {
  z = unsignedZeros(z);
  if (z.im == 0 && std::fabs(z.re) <= 1) return Complex(std::asin(z.re));
  const Complex a = sqrt(Complex(1 - z.re, -z.im));
  const Complex b = sqrt(Complex(1 + z.re, z.im));
  const double re = std::atan2(z.re, a.re * b.re - a.im * b.im);
  const double im = std::asinh(a.re * b.im - a.im * b.re);
  return Complex(re, im);
}

Complex acos(Complex z) {
  z = unsignedZeros(z);
  if (z.im == 0 && std::fabs(z.re) <= 1) return Complex(std::acos(z.re));
  const Complex a = sqrt(Complex(1 - z.re, -z.im));
  const Complex b = sqrt(Complex(1 + z.re, z.im));
  const double re = 2 * std::atan2(a.re, b.re);
  const double im = std::asinh(b.re * a.im - b.im * a.re);
  return Complex(re, im);
}

Complex acosh(Complex z) {
  z = unsignedZeros(z);
  if (z.im == 0 && z.re >= 1) return Complex(std::acosh(z.re));
  const Complex a = sqrt(Complex(z.re - 1, z.im));
  const Complex b = sqrt(Complex(z.re + 1, z.im));
  const double re = std::asinh(a.re * b.re + a.im * b.im);
  const double im = 2 * std::atan2(a.im, b.re);
  return Complex(re, im);
}

Complex asinh(Complex z) {
  z = unsignedZeros(z);
  if (z.im == 0) return Complex(std::asinh(z.re));
  // asinh z = −i·asin(i·z).
  const Complex w = asin(Complex(-z.im, z.re));
  return Complex(w.im, -w.re);
}

Complex atanh(Complex z) {
  z = unsignedZeros(z);
  const double x = z.re, y = z.im;
  if (y == 0 && std::fabs(x) < 1) return Complex(std::atanh(x));
  if (std::fabs(x) > kHuge || std::fabs(y) > kHuge) {
    // atanh z = 1/z + O(1/z³) ± πi/2.
    const double m = std::hypot(x, y);
    return Complex(x / m / m, std::copysign(kHalfPi, y));
  }
  const double oneMinus = 1 - x;
  const double re = 0.25 * std::log1p(4 * x / (oneMinus * oneMinus + y * y));
  const double im = 0.5 * std::atan2(2 * y, oneMinus * (1 + x) - y * y);
  return Complex(re, im);
}

Complex atan(Complex z) {
  z = unsignedZeros(z);
  if (z.im == 0) return Complex(std::atan(z.re));
  if (z.re == 0 && std::fabs(z.im) > 1) {
    // On the cut the value is continuous with the quadrant it turns into
    // counter-clockwise: π/2 above i, −π/2 below −i.
    return Complex(std::copysign(kHalfPi, z.im), std::atanh(1 / z.im));
  }
  // atan z = −i·atanh(i·z).
  const Complex w = atanh(Complex(-z.im, z.re));
  return Complex(w.im, -w.re);
}

Complex atan2(Complex b, Complex a) {
  if (a.im == 0 && b.im == 0) {
    return Complex(std::atan2(b.re == 0 ? 0.0 : b.re, a.re == 0 ? 0.0 : a.re));
  }
  // −i·ln((a + i·b)/√(a² + b²)).
  const Complex point(a.re - b.im, a.im + b.re);
  const Complex radius = sqrt(a * a + b * b);
  const Complex w = ln(point / radius);
  return Complex(w.im, -w.re);
}

}  // namespace vantrel::elementary
