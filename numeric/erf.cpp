/*
 * Computes erf from piecewise polynomial tables and Φ from a polynomial in t = 1/(1 +
 * 0.2316419|x|). erf works on |x| and restores the sign at the end; normalTail maps the upper tail
 * onto the lower one.
 */
#include "numeric/erf.h"

#include <cmath>

namespace vantrel {

namespace {

#include "numeric/erf_coefficients.inc"

constexpr double kInverseSqrtTwoPi = 0.398942280401433;

// Coefficients run lowest power first, so coefficients[0] is the constant term.
double horner13(const double (&coefficients)[13], double x) {
  double result = coefficients[12];
  for (int i = 11; i >= 0; --i) result = result * x + coefficients[i];
  return result;
}

}  // namespace

double erf(double x) {
  if (std::isnan(x)) return x;
  const double w = std::fabs(x);
  double y;
  if (w < 2.2) {
    // erf(w) = w·P(w²), one row per unit interval of w².
    const double t = w * w;
    // t is below 4.84 here, so k, the row of kErfSmall, runs from 0 to 4.
    const int k = static_cast<int>(t);
    y = w * horner13(kErfSmall[k], t - k);
  } else if (w < 6.9) {
    // erfc(w)^(1/16) is smooth and slowly varying; erf = 1 − that^16.
    const int k = static_cast<int>(w);
    y = horner13(kErfLarge[k - 2], w - k);
    y *= y;
    y *= y;
    y *= y;
    y = 1 - y * y;
  } else {
    y = 1;
  }
  return x < 0 ? -y : y;
}

double normalTail(double x) {
  const double density = std::exp(-0.5 * x * x) * kInverseSqrtTwoPi;
  if (x < -7) return density / std::sqrt(x * x + 1);
  if (x > 7) return 1 - normalTail(-x);
  const double t = 1 / (1 + 0.2316419 * std::fabs(x));
  // At x = 0, t = 1 and the bracket sums to 1.253314136, so s ≈ 0.5.
  const double s =
      density * t *
      (0.31938153 + t * (-0.356563782 + t * (1.781477937 + t * (-1.821255978 + t * 1.330274429))));
  return x <= 0 ? s : 1 - s;
}

}  // namespace vantrel
