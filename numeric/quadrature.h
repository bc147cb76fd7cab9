// Gauss-Legendre quadrature with the fixed 128-point rule: one integral of a
// function given as a callable, 128 samples, no adaptivity.
//
// Key concepts:
// - The nodes and weights (numeric/gauss_legendre_128.inc) come from
//   tools/gen_gauss_legendre.py: the roots of the Legendre polynomial of
//   degree 128 and their weights, rounded to doubles; nodes ascending.
// - The interval may be given in either direction (b < a gives the negated
//   integral) and with complex ends (a straight path from a to b).
// - A sample that fails (the callable gives nothing) ends the integral with
//   nothing; nothing else is reported.
// - doubleExponential is the tanh-sinh rule (exp-sinh and sinh-sinh on
//   infinite intervals): its samples crowd towards the ends, so it keeps
//   its accuracy where the integrand is singular at an end (1/√x on [0, 1])
//   and on infinite intervals. It halves its step until two estimates
//   agree, and gives nothing when they never do (a divergent integral).
#pragma once

#include "core/complex.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vantrel {

namespace quadrature {
#include "numeric/gauss_legendre_128.inc"
}  // namespace quadrature

// h · Σ w_k · f(h·t_k + m) with h = (b − a)/2 and m = (b + a)/2.
// `f` is called as f(Complex) -> std::optional<Complex>.
template <typename Sample>
std::optional<Complex> gaussLegendre128(Complex a, Complex b, Sample&& f) {
  const Complex h = (b - a) * Complex(0.5);
  const Complex m = (b + a) * Complex(0.5);
  Complex total(0.0);
  for (int k = 0; k < quadrature::kGaussLegendrePoints; ++k) {
    const std::optional<Complex> y = f(h * Complex(quadrature::kGaussLegendreNodes[k]) + m);
    if (!y) return std::nullopt;
    total = total + *y * Complex(quadrature::kGaussLegendreWeights[k]);
  }
  return h * total;
}

// The integral of a real-line integrand over [a, b] with a < b, either end
// possibly ±∞, by the double-exponential rule; nothing when a sample fails
// or the estimates do not settle to a relative 1e-12.
template <typename Sample>
std::optional<Complex> doubleExponential(double a, double b, Sample&& f) {
  constexpr double kHalfPi = 1.5707963267948966;
  constexpr int kLevels = 8;
  const bool lowerInfinite = std::isinf(a), upperInfinite = std::isinf(b);
  // The point and weight at t; false where the point leaves the doubles or
  // falls on an end.
  auto node = [&](double t, double& x, double& w) {
    const double u = kHalfPi * std::sinh(t);
    const double du = kHalfPi * std::cosh(t);
    if (lowerInfinite && upperInfinite) {
      x = std::sinh(u);
      w = du * std::cosh(u);
    } else if (lowerInfinite || upperInfinite) {
      const double e = std::exp(u);
      x = upperInfinite ? a + e : b - e;
      w = du * e;
    } else {
      // Distance to the nearer end, computed without cancellation.
      const double h = 0.5 * (b - a);
      const double d = h * 2 / (std::exp(2 * std::fabs(u)) + 1);
      x = u >= 0 ? b - d : a + d;
      const double c = std::cosh(u);
      w = h * du / (c * c);
      if (!(x > a && x < b)) return false;
    }
    return std::isfinite(x) && std::isfinite(w) && w > 0;
  };
  // Far enough that the weights (finite interval) or the integrand of a
  // convergent integral (infinite one, where x reaches about 1e50) are
  // negligible, near enough that powers of x stay inside the doubles.
  const double kMaxT = lowerInfinite || upperInfinite ? 5.0 : 6.5;
  // Σ|w·f| (the scale of the sum) and the largest |w·f| in the outer band
  // of t, which must be negligible: a sum truncated there while its terms
  // still count is a divergent integral (1/x on [1, ∞)).
  double size = 0, tail = 0;
  auto add = [&](double t, Complex& total) {
    double x = 0, w = 0;
    if (!node(t, x, w)) return true;
    const std::optional<Complex> y = f(Complex(x));
    if (!y) return false;
    const double term = w * std::hypot(y->re, y->im);
    if (term == 0) return true;
    total = total + *y * Complex(w);
    size += term;
    if (std::fabs(t) > kMaxT - 1) tail = std::max(tail, term);
    return std::isfinite(total.re) && std::isfinite(total.im) && std::isfinite(size);
  };
  double step = 0.5;
  Complex sum(0.0);
  if (!add(0, sum)) return std::nullopt;
  for (double t = step; t <= kMaxT; t += step) {
    if (!add(t, sum) || !add(-t, sum)) return std::nullopt;
  }
  Complex previous = sum * Complex(step);
  for (int level = 1; level <= kLevels; ++level) {
    // The new points lie halfway between the old ones.
    for (double t = step / 2; t <= kMaxT; t += step) {
      if (!add(t, sum) || !add(-t, sum)) return std::nullopt;
    }
    step /= 2;
    const Complex estimate = sum * Complex(step);
    const Complex change = estimate - previous;
    const double scale = size * step;
    if (level >= 3 && std::hypot(change.re, change.im) <= 1e-12 * scale) {
      if (tail > 1e-12 * scale) return std::nullopt;
      return estimate;
    }
    previous = estimate;
  }
  return std::nullopt;
}

}  // namespace vantrel
