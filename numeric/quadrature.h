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
#pragma once

#include "core/complex.h"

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

}  // namespace vantrel
