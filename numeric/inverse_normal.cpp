/*
 * Maps a probability to the standard normal quantile with one of three rational functions: a
 * central one in q = p − 0.5 for p in [0.02425, 0.97575], and a tail one in √(−2 ln p) at either
 * end. Endpoints and out-of-range input are settled before any logarithm is taken.
 */
#include "numeric/inverse_normal.h"

#include <cmath>

namespace vantrel {

namespace {

// Coefficients of the published method (central region a, b; tails c, d).
constexpr double kA[6] = {-39.69683028665376, 220.9460984245205, -275.9285104469687,
                          138.3577518672690,  -30.66479806614716, 2.506628277459239};
constexpr double kB[5] = {-54.47609879822406, 161.5858368580409, -155.6989798598866,
                          66.80131188771972,  -13.28068155288572};
constexpr double kC[6] = {-0.007784894002430293, -0.3223964580411365, -2.400758277161838,
                          -2.549732539343734,    4.374664141464968,   2.938163982698783};
constexpr double kD[4] = {0.007784695709041462, 0.3224671290700398, 2.445134137142996,
                          3.754408661907416};
constexpr double kLowBreak = 0.02425;
constexpr double kHighBreak = 1 - kLowBreak;

// Horner evaluation of the tail ratio; its argument grows as p nears 0, and the result is the
// lower-tail quantile.
double tail(double q) {
  return (((((kC[0] * q + kC[1]) * q + kC[2]) * q + kC[3]) * q + kC[4]) * q + kC[5]) /
         ((((kD[0] * q + kD[1]) * q + kD[2]) * q + kD[3]) * q + 1);
}

}  // namespace

double inverseNormal(double p) {
  // The negated test also sends NaN to NaN.
  if (!(p >= 0 && p <= 1)) return NAN;
  if (p == 0) return -INFINITY;
  if (p == 1) return INFINITY;
  if (p < kLowBreak) return tail(std::sqrt(-2 * std::log(p)));
  // By symmetry, Φ⁻¹(p) = −Φ⁻¹(1 − p); for p = 0.99 the lower-tail fit runs at √(−2 ln 0.01) ≈
  // 3.035 and is negated.
  if (p > kHighBreak) return -tail(std::sqrt(-2 * std::log(1 - p)));
  // The central fit is odd in q, so p = 0.5 gives exactly 0.
  const double q = p - 0.5;
  const double r = q * q;
  return (((((kA[0] * r + kA[1]) * r + kA[2]) * r + kA[3]) * r + kA[4]) * r + kA[5]) * q /
         (((((kB[0] * r + kB[1]) * r + kB[2]) * r + kB[3]) * r + kB[4]) * r + 1);
}

}  // namespace vantrel
