/*
 * Each probability is built from lowerTail, the area below −|t| taken from the incomplete beta
 * function, and symmetry, so a far tail is never formed as a difference from 1. A ν that is not
 * positive, and a NaN argument, give NaN.
 */
#include "numeric/student_t.h"

#include "numeric/gamma.h"
#include "numeric/incomplete_beta.h"

#include <cmath>

namespace vantrel {

namespace {

// P(T <= −|t|) = ½·I_x(ν/2, ½) with x = ν/(ν + t²), formed without overflow
// for huge |t| and without cancellation in 1 − x.
double lowerTail(double t, double nu) {
  const double a = std::fabs(t);
  double x, y;
  // Dividing ν by a twice keeps a huge |t| from being squared; both branches give x = ν/(ν + t²)
  // and y = 1 − x.
  if (a * a >= nu) {
    const double r = nu / a / a;  // <= 1
    x = r / (1 + r);
    y = 1 / (1 + r);
  } else {
    const double s = a / nu * a;  // < 1
    x = 1 / (1 + s);
    y = s / (1 + s);
  }
  return 0.5 * incompleteBeta(0.5 * nu, 0.5, x, y).lower;
}

}  // namespace

double studentTDensity(double x, double nu) {
  if (!(nu > 0)) return NAN;
  // Γ((ν+1)/2)/(Γ(ν/2)·√(νπ)) = 1/(B(ν/2, ½)·√ν).
  return std::exp(-lnBeta(0.5 * nu, 0.5) - 0.5 * (nu + 1) * std::log1p(x / nu * x)) /
         std::sqrt(nu);
}

double studentTCumulative(double t, double nu) {
  if (!(nu > 0) || std::isnan(t)) return NAN;
  const double tail = lowerTail(t, nu);
  return t < 0 ? tail : 1 - tail;
}

double studentTProbability(double lower, double upper, double nu) {
  if (!(nu > 0) || std::isnan(lower) || std::isnan(upper)) return NAN;
  if (lower >= 0 && upper >= 0) return lowerTail(lower, nu) - lowerTail(upper, nu);
  if (lower <= 0 && upper <= 0) return lowerTail(upper, nu) - lowerTail(lower, nu);
  // Bounds of opposite signs: one minus both outer tails, negated when lower > upper, as T(upper)
  // − T(lower) would be.
  const double sign = lower < upper ? 1 : -1;
  return sign * (1 - lowerTail(lower, nu) - lowerTail(upper, nu));
}

}  // namespace vantrel
