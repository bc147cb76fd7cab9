#include "numeric/incomplete_gamma.h"

#include "numeric/erf.h"
#include "numeric/gamma.h"
#include "numeric/saddle_point.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

constexpr double kSeriesTolerance = 1e-17;
constexpr double kFractionTolerance = 1e-15;
constexpr double kOverflowGuard = 1e37;
constexpr double kRescale = 1e-37;
constexpr int kMaxIterations = 1000000;

IncompleteGamma fromLower(double p) { return {p, 1 - p}; }
IncompleteGamma fromUpper(double q) { return {1 - q, q}; }

// P(a, x) = x^a e^(−x) / Γ(a + 1) · Σ x^n / ((a + 1)…(a + n)).
double lowerSeries(double a, double x) {
  double term = 1;
  double sum = 1;
  double b = a;
  for (int i = 0; i < kMaxIterations && term > kSeriesTolerance * sum; ++i) {
    b += 1;
    term *= x / b;
    sum += term;
  }
  return poissonTerm(a, x) * sum;  // x^a e^(−x)/Γ(a + 1) · Σ
}

// Q(a, x) by the continued fraction of AS 239, its partial numerators and
// denominators rescaled whenever they grow beyond 1e37.
double upperFraction(double a, double x) {
  double ai = 1 - a;
  double b = ai + x + 1;
  double c = 0;
  double pn1 = 1, pn2 = x, pn3 = x + 1, pn4 = x * b;
  double value = pn3 / pn4;
  for (int i = 0; i < kMaxIterations; ++i) {
    ai += 1;
    b += 2;
    c += 1;
    const double an = ai * c;
    const double pn5 = b * pn3 - an * pn1;
    const double pn6 = b * pn4 - an * pn2;
    if (pn6 != 0) {
      const double next = pn5 / pn6;
      const double change = std::fabs(value - next);
      value = next;
      if (change <= std::min(kFractionTolerance, kFractionTolerance * next)) break;
    }
    pn1 = pn3;
    pn2 = pn4;
    pn3 = pn5;
    pn4 = pn6;
    if (std::fabs(pn5) >= kOverflowGuard) {
      pn1 *= kRescale;
      pn2 *= kRescale;
      pn3 *= kRescale;
      pn4 *= kRescale;
    }
  }
  return a * poissonTerm(a, x) * value;  // x^a e^(−x)/Γ(a) · fraction
}

}  // namespace

IncompleteGamma incompleteGamma(double a, double x) {
  if (!(a > 0) || !(x >= 0)) return {NAN, NAN};
  if (x == 0) return {0, 1};
  if (a > 1000) {
    // Wilson–Hilferty: (x/a)^(1/3) is close to normal for large shapes.
    return fromLower(normalTail(3 * std::sqrt(a) * (std::cbrt(x / a) + 1 / (9 * a) - 1)));
  }
  if (x > 1e8) return {1, 0};
  if (x <= 1 || x < a) return fromLower(lowerSeries(a, x));
  return fromUpper(upperFraction(a, x));
}

double incompleteGammaP(double a, double x) { return incompleteGamma(a, x).p; }

}  // namespace vantrel
