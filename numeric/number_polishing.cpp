/*
 * polishPart first tries to snap one part to a fraction and then to a coefficient of a square
 * root, and returns the first fit within epsilon. polishNumber calls it on each non-zero part with
 * a tolerance proportional to |z|.
 */
#include "numeric/number_polishing.h"

#include <cmath>

namespace vantrel {

namespace {

constexpr double kDenominators[] = {630, 528, 646, 598};
constexpr double kRootDenominator = 60;
// N = round(v²·3600), so v ≈ ±√N/60; for v = √2, N = 7200.
constexpr double kRootScale = kRootDenominator * kRootDenominator;  // 3600
constexpr double kLargestRadicand = 2000;
constexpr double kLargestRootFactor = 999;
// N = m·j² with m < 2000 and j <= 999 is never larger than this.
constexpr double kLargestSquareCount = kLargestRadicand * kLargestRootFactor * kLargestRootFactor;

double signOf(double v) { return v < 0 ? -1.0 : 1.0; }

// Writes N = m·j² with the smallest divisor m below min(N, 2000) and 2 <= j <= 999.
bool splitSquare(double n, int& radicand, int& factor) {
  const double limit = std::fmin(n, kLargestRadicand);
  // The smallest m comes first, so the quotient, and with it j, is the largest allowed. For 7200,
  // m = 1 fails (85² ≠ 7200) and m = 2 gives 3600 = 60², so radicand 2 and factor 60 give 1·√2.
  for (double m = 1; m < limit; ++m) {
    if (std::fmod(n, m) != 0) continue;
    const double quotient = n / m;
    const double j = std::nearbyint(std::sqrt(quotient));
    if (j >= 2 && j <= kLargestRootFactor && j * j == quotient) {
      radicand = static_cast<int>(m);
      factor = static_cast<int>(j);
      return true;
    }
  }
  return false;
}

}  // namespace

PolishedPart polishPart(double v, double epsilon) {
  // A part below epsilon becomes an exact 0, which polishNumber reports as absent.
  if (std::fabs(v) < epsilon) return {0, 0};
  // Infinity and NaN return unchanged, before any floor arithmetic.
  if (!std::isfinite(v)) return {v, 0};
  for (double denominator : kDenominators) {
    // k/d by one correctly rounded division: the double nearest the fraction,
    // so integers stay exact.
    const double snapped = std::floor(v * denominator + 0.5) / denominator;
    if (std::fabs(snapped - v) < epsilon) return {snapped, 0};
  }
  const double n = std::floor(v * v * kRootScale + 0.5);
  // Keeps N within what splitSquare can split (m < 2000, j ≤ 999).
  if (n <= kLargestSquareCount) {
    const double snapped = signOf(v) * std::sqrt(n) / kRootDenominator;
    int radicand = 0, factor = 0;
    // Both tests must pass; otherwise v is returned unchanged.
    if (std::fabs(snapped - v) < epsilon && splitSquare(n, radicand, factor)) {
      return {signOf(v) * factor / kRootDenominator, radicand};
    }
  }
  return {v, 0};
}

PolishedNumber polishNumber(Complex z, double relativeTolerance) {
  PolishedNumber result;
  if (z.isZero()) return result;
  // The tolerance scales with the modulus, so for z = 1 + 1e-14i, epsilon is 5e-13 and the
  // imaginary part snaps to 0.
  const double epsilon = relativeTolerance * std::hypot(z.re, z.im);
  if (z.re != 0) {
    result.real = polishPart(z.re, epsilon);
    result.hasReal = result.real.value != 0;
  }
  if (z.im != 0) {
    result.imaginary = polishPart(z.im, epsilon);
    result.hasImaginary = result.imaginary.value != 0;
  }
  return result;
}

}  // namespace vantrel
