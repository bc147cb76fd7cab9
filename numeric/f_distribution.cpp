#include "numeric/f_distribution.h"

#include "numeric/gamma.h"
#include "numeric/incomplete_beta.h"
#include "numeric/saddle_point.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

// π in the odd–odd branch is used to 10 significant digits.
constexpr double kOneOverPi = 0.3183098862;
constexpr double kTwoOverPi = 0.6366197724;
// Beyond this many degrees of freedom in total the series is long and its
// partial sums could overflow; the incomplete beta function is used instead.
constexpr double kLongestSeries = 400;

// 1 + Σ_{j=1..count} Π_{i=1..j} (start + 2i − 2)/(2i)·v, the common shape of
// the even branches (the running term moves two degrees at a time).
double evenSeries(double start, double v, double count) {
  double term = 1;
  double sum = 1;
  for (double j = 1; j <= count; ++j) {
    term *= (start + 2 * j - 2) / (2 * j) * v;
    sum += term;
  }
  return sum;
}

double seriesCumulative(double f, double n1, double n2) {
  const double x = n2 / (n2 + n1 * f);  // and 1 − x = n1·f/(n2 + n1·f)
  const double xc = n1 * f / (n2 + n1 * f);
  if (std::fmod(n1, 2) == 0) {
    // Upper tail x^(ν₂/2)·[1 + ν₂/2·(1 − x) + …].
    return 1 - std::pow(x, 0.5 * n2) * evenSeries(n2, xc, (n1 - 2) / 2);
  }
  if (std::fmod(n2, 2) == 0) {
    return std::pow(xc, 0.5 * n1) * evenSeries(n1, x, (n2 - 2) / 2);
  }
  // Both odd: θ = atan √(ν₁F/ν₂); F(x) = A(θ | ν₂) − β(ν₁, ν₂).
  const double theta = std::atan(std::sqrt(n1 * f / n2));
  const double s = std::sin(theta);
  const double c = std::cos(theta);
  double a = theta;
  if (n2 > 1) {
    double term = c;
    double sum = c;
    for (double j = 1; j <= (n2 - 3) / 2; ++j) {
      term *= 2 * j / (2 * j + 1) * c * c;
      sum += term;
    }
    a += s * sum;
  }
  a *= kTwoOverPi;
  if (n1 == 1) return a;
  // (2/√π)·Γ((ν₂+1)/2)/Γ(ν₂/2) = (2/π)·(2·4…(ν₂−1))/(1·3…(ν₂−2)).
  double coefficient = 2 * kOneOverPi;
  for (double j = 1; j <= (n2 - 1) / 2; ++j) coefficient *= 2 * j / (2 * j - 1);
  double term = 1;
  double sum = 1;
  for (double j = 1; j <= (n1 - 3) / 2; ++j) {
    term *= (n2 + 2 * j - 1) / (2 * j + 1) * s * s;
    sum += term;
  }
  return a - coefficient * s * std::pow(c, n2) * sum;
}

}  // namespace

double fCumulative(double x, double d1, double d2) {
  const double n1 = std::trunc(d1);
  const double n2 = std::trunc(d2);
  if (std::isnan(x) || !(n1 >= 1) || !(n2 >= 1)) return NAN;
  if (x <= 0) return 0;
  if (std::isinf(x)) return 1;
  double value;
  if (n1 + n2 <= kLongestSeries) {
    value = seriesCumulative(x, n1, n2);
  } else {
    const double denominator = n1 * x + n2;
    value = incompleteBeta(0.5 * n1, 0.5 * n2, n1 * x / denominator, n2 / denominator).lower;
  }
  return std::clamp(value, 0.0, 1.0);
}

double fProbability(double lower, double upper, double d1, double d2) {
  return fCumulative(upper, d1, d2) - fCumulative(std::max(lower, 0.0), d1, d2);
}

double fDensity(double x, double d1, double d2) {
  if (std::isnan(x) || !(d1 > 0) || !(d2 > 0)) return NAN;
  if (x < 0) return 0;
  if (x > 0 && std::isfinite(x)) {
    // With u = d₁x/(d₂ + d₁x), v = d₂/(d₂ + d₁x) the density is
    // u^a·v^b / (x·B(a, b)), a = d₁/2, b = d₂/2: a binomial term.
    const double a = 0.5 * d1, b = 0.5 * d2;
    const double denominator = d2 + d1 * x;
    return binomialTerm(a, a + b, d1 * x / denominator, d2 / denominator) * (a * b / (a + b)) / x;
  }
  // Γ((d₁+d₂)/2)/(Γ(d₁/2)Γ(d₂/2)) = 1/B(d₁/2, d₂/2), all in logarithms.
  const double power = 0.5 * d1 - 1;
  const double xTerm = power == 0 ? 0 : power * std::log(x);
  return std::exp(-lnBeta(0.5 * d1, 0.5 * d2) + 0.5 * d1 * std::log(d1 / d2) + xTerm -
                  0.5 * (d1 + d2) * std::log1p(d1 / d2 * x));
}

}  // namespace vantrel
