#include "numeric/saddle_point.h"

#include "numeric/gamma.h"

#include <cmath>

namespace vantrel {

namespace {

constexpr double kLnSqrtTwoPi = 0.9189385332046728;
constexpr double kTwoPi = 6.283185307179586;

}  // namespace

double stirlingError(double n) {
  if (n >= 8) return stirlingCorrection(n);
  return lnGamma(n + 1) - (n + 0.5) * std::log(n) + n - kLnSqrtTwoPi;
}

double deviance(double x, double m) {
  if (x == 0) return m;
  if (std::fabs(x - m) < 0.1 * (x + m)) {
    // (x − m)²/(x + m) · (1 + 2·Σ v^(2j)/(2j + 1)), v = (x − m)/(x + m).
    const double v = (x - m) / (x + m);
    const double v2 = v * v;
    double sum = (x - m) * v;
    double power = 2 * x * v;
    for (int j = 1; j < 1000; ++j) {
      power *= v2;
      const double next = sum + power / (2 * j + 1);
      if (next == sum) break;
      sum = next;
    }
    return sum;
  }
  return x * std::log(x / m) + m - x;
}

double poissonTerm(double x, double lambda) {
  if (lambda == 0) return x == 0 ? 1 : 0;
  if (x == 0) return std::exp(-lambda);
  if (std::isinf(lambda)) return 0;
  return std::exp(-stirlingError(x) - deviance(x, lambda)) / std::sqrt(kTwoPi * x);
}

double binomialTerm(double x, double n, double p, double q) {
  if (x == 0) return n == 0 ? 1 : std::exp(n * std::log1p(-p));
  if (x == n) return std::pow(p, n);
  if (p == 0 || q == 0) return 0;
  // The smaller of p and q is taken as exact and the other mean derived from
  // it: p^x·q^(n−x) is very sensitive to the larger one when n is large.
  const double np = p <= q ? n * p : n - n * q;
  const double nq = p <= q ? n - np : n * q;
  const double exponent = stirlingError(n) - stirlingError(x) - stirlingError(n - x) -
                          deviance(x, np) - deviance(n - x, nq);
  return std::exp(exponent) * std::sqrt(n / (kTwoPi * x * (n - x)));
}

}  // namespace vantrel
