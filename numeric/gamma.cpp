#include "numeric/gamma.h"

#include "core/math_constants.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

#include "numeric/ln_gamma_coefficients.inc"

constexpr double kSqrtPi = 1.7724538509055159;
constexpr double kHalfLnTwoPi = 0.9189385332046728;
// Stirling series of lnΓ beyond 8, in t = 1/x², highest power first.
constexpr double kStirling[6] = {-0.0016331235920050082, 0.0008364453370338596,
                                 -0.0005951894757572819, 0.0007936505750541542,
                                 -0.0027777777773546303, 0.08333333333333309};
// Products longer than this go through lnGamma instead of a loop.
constexpr double kLongestProduct = 100000;

template <int N>
double horner(const double (&coefficients)[N], double x) {
  double result = coefficients[N - 1];
  for (int i = N - 2; i >= 0; --i) result = result * x + coefficients[i];
  return result;
}

bool isInteger(double x) { return x - std::floor(x) == 0; }

// Binomial coefficient of integers 0 <= k <= n - k: Π (n − k + i)/i. Every
// partial result is itself a binomial coefficient, so the values stay exact
// while they fit in 53 bits and never overflow before the final one does.
double integerBinomial(double n, double k) {
  if (k > kLongestProduct) {
    const double value = std::exp(-std::log(n + 1) - lnBeta(k + 1, n - k + 1));
    return value < 9007199254740992.0 ? std::nearbyint(value) : value;
  }
  double result = 1;
  for (double i = 1; i <= k; ++i) result = result * (n - k + i) / i;
  return result;
}

// Γ(n + 1) / (Γ(r + 1)·Γ(n − r + 1)) for arguments that are not all integers.
double generalBinomial(double n, double r) {
  if (n + 1 > 0 && r + 1 > 0 && n - r + 1 > 0) {
    return std::exp(-std::log(n + 1) - lnBeta(r + 1, n - r + 1));
  }
  return gamma(n + 1) / (gamma(r + 1) * gamma(n - r + 1));
}

}  // namespace

double stirlingCorrection(double x) {
  const double v = 1 / x;
  const double t = v * v;
  double d = kStirling[0];
  for (int i = 1; i < 6; ++i) d = d * t + kStirling[i];
  return d * v;
}

double lnGamma(double x) {
  if (std::isnan(x)) return x;
  if (x < 0) return std::log(kPi / std::sin(kPi * x)) - lnGamma(1 - x);
  if (x < 0.5) {
    const double y = x * horner(kLnGammaLow[x < 0.25 ? 0 : 1], x);
    return -std::log(y);
  }
  if (x < 3.5) {
    const double t = x - 4.5 / (x + 0.5);
    const int k = std::clamp(static_cast<int>(t + 4), 0, 6);
    return horner(kLnGammaMiddle[k], t - (k - 3.5));
  }
  if (x < 8) {
    const int k = std::clamp(static_cast<int>(x) - 3, 0, 4);
    return horner(kLnGammaUpper[k], x - (k + 3.5));
  }
  if (std::isinf(x)) return x;
  return stirlingCorrection(x) + (x - 0.5) * std::log(x) - x + kHalfLnTwoPi;
}

double gamma(double x) {
  if (std::isnan(x) || x == -INFINITY) return NAN;
  if (x > 0) {
    if (x < 1) return std::exp(lnGamma(x + 1)) / x;
    if (x < 2) return std::exp(lnGamma(x));
    if (x >= 172) return INFINITY;
    // Γ(x) = Γ(r)·(r)(r + 1)…(x − 1) with r in [1, 2): a few rounded
    // products instead of the large absolute error of exp(lnΓ(x)).
    double product = 1;
    double r = x;
    while (r >= 2) {
      r -= 1;
      product *= r;
    }
    return r == 1 ? product : product * std::exp(lnGamma(r));
  }
  if (isInteger(x)) return -INFINITY;  // pole
  // Shift up to a positive argument: Γ(x) = Γ(x + i + 1) / (x·(x + 1)…(x + i)).
  double shifted = x;
  int steps = 0;
  while (shifted < 0) {
    shifted += 1;
    if (++steps > 10000) return 0;  // |Γ(x)| is far below the smallest double
  }
  double product = 1;
  for (int j = 0; j < steps; ++j) product *= x + j;
  return gamma(x + steps) / product;
}

double factorial(double x) {
  if (isInteger(x)) {
    if (x < 0) return NAN;  // a pole of Γ(x + 1): no value
    double product = 1;
    for (double i = 2; i <= x && !std::isinf(product); ++i) product *= i;
    return product;
  }
  return gamma(x + 1);
}

double programFactorial(double x) {
  if (x == -0.5) return kSqrtPi;
  if (x >= 0.5 && x - std::trunc(x) == 0.5) {
    double product = kSqrtPi;
    for (double f = 0.5; f <= x && !std::isinf(product); f += 1) product *= f;
    return product;
  }
  return factorial(x);
}

double nCr(double n, double r) {
  if (std::isnan(n) || std::isnan(r)) return NAN;
  if (n < r) return 0;
  if (n == r || (isInteger(n) && r == 0)) return 1;
  if (isInteger(n) && isInteger(r)) {
    if (r < 0) return 0;
    return integerBinomial(n, std::min(r, n - r));
  }
  if (isInteger(r) && r > 0 && r <= kLongestProduct) {
    // Falling product n(n − 1)…(n − r + 1) / r!, interleaved.
    double result = 1;
    for (double i = 1; i <= r; ++i) result = result * (n - r + i) / i;
    return result;
  }
  return generalBinomial(n, r);
}

double nPr(double n, double r) {
  if (std::isnan(n) || std::isnan(r)) return NAN;
  if (n < r) return 0;
  if (r == 0) return 1;
  if (isInteger(r) && r > 0) {
    // The loop ends at the latest when the product overflows or reaches 0.
    double product = n;
    for (double i = 1; i < r && std::isfinite(product) && product != 0; ++i) {
      product *= n - i;
    }
    return product;
  }
  if (n + 1 > 0 && n - r + 1 > 0) return std::exp(lnGamma(n + 1) - lnGamma(n - r + 1));
  return gamma(n + 1) / gamma(n - r + 1);
}

double lnBeta(double a, double b) {
  if (a < b) std::swap(a, b);  // a >= b from here on
  if (b >= 8) {
    // Both large: the x·ln x terms of Stirling's formula combine into
    // logarithms of ratios, which keeps their cancellation exact.
    const double sum = a + b;
    return kHalfLnTwoPi - 0.5 * std::log(sum) - (a - 0.5) * std::log1p(b / a) +
           (b - 0.5) * std::log(b / sum) + stirlingCorrection(a) +
           stirlingCorrection(b) - stirlingCorrection(sum);
  }
  if (a >= 8) {
    // lnΓ(a) − lnΓ(a + b) for large a by the same expansion.
    const double sum = a + b;
    const double ratio = -(a - 0.5) * std::log1p(b / a) - b * std::log(sum) + b +
                         stirlingCorrection(a) - stirlingCorrection(sum);
    return lnGamma(b) + ratio;
  }
  return lnGamma(a) + lnGamma(b) - lnGamma(a + b);
}

}  // namespace vantrel
