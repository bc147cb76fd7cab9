#include "numeric/distributions.h"

#include "core/function_id.h"
#include "numeric/erf.h"
#include "numeric/f_distribution.h"
#include "numeric/gamma.h"
#include "numeric/incomplete_beta.h"
#include "numeric/incomplete_gamma.h"
#include "numeric/inverse_normal.h"
#include "numeric/saddle_point.h"
#include "numeric/student_t.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

constexpr double kSqrtTwoPi = 2.5066282746310007;
// Discrete sums up to this many terms are added term by term from 0.
constexpr double kDirectSumTerms = 10000;
// Longest windowed Poisson sum before the incomplete gamma function is used.
constexpr double kWindowSumTerms = 4000000;
// Terms further than this many standard deviations (plus a constant) from the
// mean are below 1e-26 of the total and are left out of long sums.
constexpr double kWindowDeviations = 40;
constexpr double kLargestExactInteger = 9007199254740992.0;  // 2^53

bool isInteger(double x) { return x - std::floor(x) == 0; }

// x·ln y with 0·ln 0 = 0, so that p^0 counts as 1 for p = 0.
double xLogY(double x, double y) { return x == 0 ? 0 : x * std::log(y); }

// Kahan summation: long sums of probabilities keep their precision.
class CompensatedSum {
 public:
  void add(double v) {
    const double y = v - m_compensation;
    const double t = m_sum + y;
    m_compensation = (t - m_sum) - y;
    m_sum = t;
  }
  double value() const { return m_sum; }

 private:
  double m_sum = 0;
  double m_compensation = 0;
};

// Turns a −0 from a pole into +0.
double positiveZero(double v) { return v == 0 ? 0.0 : v; }

}  // namespace

double normalDensity(double x, double mu, double sigma) {
  const double d = x - mu;
  return std::exp(-d * d / (2 * sigma * sigma)) / (sigma * kSqrtTwoPi);
}

double normalProbability(double lower, double upper, double mu, double sigma) {
  const double scale = std::sqrt(2.0) * sigma;
  const double zl = (lower - mu) / scale;
  const double zu = (upper - mu) / scale;
  // An interval in one tail is the difference of two tail areas, which keeps
  // its digits where 1 − erf would cancel them (NormalCdf(−∞, −10, 0, 1)).
  if (scale > 0 && zl <= zu && zu <= 0) return 0.5 * (std::erfc(-zu) - std::erfc(-zl));
  if (scale > 0 && zu >= zl && zl >= 0) return 0.5 * (std::erfc(zl) - std::erfc(zu));
  return 0.5 * (erf(zu) - erf(zl));
}

double chiSquareDensity(double x, double k) {
  if (std::isnan(x) || std::isnan(k)) return NAN;
  if (x < 0) return 0;
  const double half = 0.5 * k;
  // x^(k/2−1)·e^(−x/2) / (2^(k/2)·Γ(k/2)) is half a Poisson term at x/2.
  if (half >= 1) return 0.5 * poissonTerm(half - 1, 0.5 * x);
  return std::exp(-half * std::log(2.0) + xLogY(half - 1, x) - 0.5 * x - lnGamma(half));
}

double chiSquareProbability(double lower, double upper, double k) {
  if (std::isnan(lower) || std::isnan(upper)) return NAN;
  // The distribution has no mass below 0, so the bounds are raised to 0.
  const IncompleteGamma low = incompleteGamma(0.5 * k, 0.5 * std::max(lower, 0.0));
  const IncompleteGamma high = incompleteGamma(0.5 * k, 0.5 * std::max(upper, 0.0));
  // Subtract the smaller areas: upper tails when the interval lies above the median.
  return low.p > 0.5 ? low.q - high.q : high.p - low.p;
}

double binomialProbability(double n, double p, double x) {
  if (std::isnan(n) || std::isnan(p) || std::isnan(x)) return NAN;
  if (isInteger(n) && isInteger(x) && x >= 0 && x <= n) {
    // An exact coefficient times two correctly rounded powers where possible.
    const double coefficient = nCr(n, x);
    // (1 − p)^(n−x) straight from q when q is exact, else through log1p(−p).
    const double q = 1 - p;
    const double qPower = 1 - q == p ? std::pow(q, n - x) : std::exp((n - x) * std::log1p(-p));
    const double powers = std::pow(p, x) * qPower;
    if (coefficient < kLargestExactInteger && powers > 1e-290) return coefficient * powers;
  }
  if (x >= 0 && x <= n && p >= 0 && p <= 1) return binomialTerm(x, n, p, 1 - p);
  if (n + 1 > 0 && x + 1 > 0 && n - x + 1 > 0) {
    return std::exp(-std::log(n + 1) - lnBeta(x + 1, n - x + 1)) * std::pow(p, x) *
           std::pow(1 - p, n - x);
  }
  return positiveZero(gamma(n + 1) / (gamma(x + 1) * gamma(n - x + 1)) * std::pow(p, x) *
                      std::pow(1 - p, n - x));
}

double binomialCumulative(double n, double p, double x) {
  if (std::isnan(n) || std::isnan(p) || std::isnan(x)) return NAN;
  double last = std::floor(x);
  if (last < 0) return 0;
  const bool wholeTrials = isInteger(n) && n >= 0;
  if (wholeTrials) last = std::min(last, n);  // no successes beyond n
  if (last + 1 <= kDirectSumTerms) {
    CompensatedSum sum;
    for (double i = 0; i <= last; ++i) sum.add(binomialProbability(n, p, i));
    return sum.value();
  }
  if (!wholeTrials || !(p >= 0 && p <= 1)) return NAN;
  if (last >= n) return 1;
  // P(X <= k) = I_(1−p)(n − k, k + 1).
  return incompleteBeta(n - last, last + 1, 1 - p, p).lower;
}

double poissonProbability(double mu, double x) {
  if (std::isnan(mu) || std::isnan(x)) return NAN;
  if (isInteger(x) && x >= 0 && x <= 170 && mu >= 0 && mu <= 700) {
    const double value = std::exp(-mu) * std::pow(mu, x) / factorial(x);
    if (value > 1e-290) return value;
  }
  if (mu >= 0 && x >= 0) return poissonTerm(x, mu);
  return positiveZero(std::exp(-mu) * std::pow(mu, x) / gamma(x + 1));
}

double poissonCumulative(double mu, double x) {
  if (std::isnan(mu) || std::isnan(x)) return NAN;
  const double last = std::floor(x);
  if (last < 0) return 0;
  double first = 0;
  if (last + 1 > kDirectSumTerms) {
    if (!(mu >= 0)) return NAN;
    const double reach = kWindowDeviations * std::sqrt(mu) + kWindowDeviations;
    if (last >= mu + reach) return 1;
    first = std::max(0.0, std::floor(mu - reach));
    if (last - first + 1 > kWindowSumTerms) return incompleteGamma(last + 1, mu).q;
  }
  CompensatedSum sum;
  for (double i = first; i <= last; ++i) sum.add(poissonProbability(mu, i));
  return sum.value();
}

double geometricProbability(double p, double x) { return p * std::pow(1 - p, x - 1); }

double geometricCumulative(double p, double x) {
  if (std::isnan(p) || std::isnan(x)) return NAN;
  const double last = std::floor(x);
  if (last < 1) return 0;
  // Σ_{i=1..k} p(1 − p)^(i−1) = 1 − (1 − p)^k.
  if (p > 0 && p < 1) return -std::expm1(last * std::log1p(-p));
  return 1 - std::pow(1 - p, last);
}

std::optional<double> distribution(uint8_t id, std::span<const double> args) {
  const auto count = args.size();
  const auto takes = [count](std::size_t n) { return count == n; };
  switch (id) {
    case FunctionId::NormalPdf:
      if (takes(3)) return normalDensity(args[0], args[1], args[2]);
      break;
    case FunctionId::NormalCdf:
      if (takes(4)) return normalProbability(args[0], args[1], args[2], args[3]);
      break;
    case FunctionId::InverseNormal:
      if (takes(1)) return inverseNormal(args[0]);
      break;
    case FunctionId::StudentTPdf:
      if (takes(2)) return studentTDensity(args[0], args[1]);
      break;
    case FunctionId::StudentTCdf:
      if (takes(3)) return studentTProbability(args[0], args[1], args[2]);
      break;
    case FunctionId::ChiSquarePdf:
      if (takes(2)) return chiSquareDensity(args[0], args[1]);
      break;
    case FunctionId::ChiSquareCdf:
      if (takes(3)) return chiSquareProbability(args[0], args[1], args[2]);
      break;
    case FunctionId::FPdf:
      if (takes(3)) return fDensity(args[0], args[1], args[2]);
      break;
    case FunctionId::FCdf:
      if (takes(4)) return fProbability(args[0], args[1], args[2], args[3]);
      break;
    case FunctionId::BinomialPdf:
      if (takes(3)) return binomialProbability(args[0], args[1], args[2]);
      break;
    case FunctionId::BinomialCdf:
      if (takes(3)) return binomialCumulative(args[0], args[1], args[2]);
      break;
    case FunctionId::PoissonPdf:
      if (takes(2)) return poissonProbability(args[0], args[1]);
      break;
    case FunctionId::PoissonCdf:
      if (takes(2)) return poissonCumulative(args[0], args[1]);
      break;
    case FunctionId::GeoPdf:
      if (takes(2)) return geometricProbability(args[0], args[1]);
      break;
    case FunctionId::GeoCdf:
      if (takes(2)) return geometricCumulative(args[0], args[1]);
      break;
    default:
      break;
  }
  return std::nullopt;
}

}  // namespace vantrel
