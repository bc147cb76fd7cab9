#include "numeric/incomplete_beta.h"

#include "numeric/saddle_point.h"

#include <cmath>

namespace vantrel {

namespace {

constexpr double kTiny = 1e-300;
constexpr double kTolerance = 4e-16;
constexpr int kMaxIterations = 2000000;

double guarded(double v) { return std::fabs(v) < kTiny ? kTiny : v; }

// The continued fraction of I_x(a, b)·a·B(a, b) / (x^a·y^b), which converges
// quickly for x < (a + 1)/(a + b + 2). Used when the series below would be long.
double fraction(double a, double b, double x) {
  const double sum = a + b;
  double c = 1;
  double d = 1 / guarded(1 - sum * x / (a + 1));
  double h = d;
  for (int m = 1; m < kMaxIterations; ++m) {
    const double m2 = 2.0 * m;
    double coefficient = m * (b - m) * x / ((a - 1 + m2) * (a + m2));
    d = 1 / guarded(1 + coefficient * d);
    c = guarded(1 + coefficient / c);
    h *= d * c;
    coefficient = -(a + m) * (sum + m) * x / ((a + m2) * (a + 1 + m2));
    d = 1 / guarded(1 + coefficient * d);
    c = guarded(1 + coefficient / c);
    const double step = d * c;
    h *= step;
    if (std::fabs(step - 1) < kTolerance) break;
  }
  return h;
}

// Σ_n (a + b)_n / (a + 1)_n · x^n, the hypergeometric series of
// I_x(a, b)·a·B(a, b) / (x^a·y^b). All terms are positive, and the series
// depends on x alone, so it keeps the precision of a small x.
double series(double a, double b, double x) {
  double term = 1;
  double sum = 1;
  for (int n = 0; n < kMaxIterations; ++n) {
    term *= (a + b + n) / (a + 1 + n) * x;
    sum += term;
    if (term <= sum * 1e-17) break;
  }
  return sum;
}

// The series is used when the smaller argument s has (a + b)·s below this:
// it then needs few terms and its sum stays far from overflow.
constexpr double kSeriesReach = 600;

}  // namespace

IncompleteBeta incompleteBeta(double a, double b, double x, double y) {
  if (!(a > 0) || !(b > 0) || !(x >= 0) || !(y >= 0)) return {NAN, NAN};
  if (x == 0) return {0, 1};
  if (y == 0) return {1, 0};
  // x^a·y^b / B(a, b) = (a·b/(a + b))·C(a + b, a)·x^a·y^b, the binomial
  // term in its saddle-point form.
  const double front = binomialTerm(a, a + b, x, y) / (a + b);
  if (x <= y && (a + b) * x <= kSeriesReach) {
    const double lower = front * b * series(a, b, x);
    return {lower, 1 - lower};
  }
  if (y < x && (a + b) * y <= kSeriesReach) {
    const double upper = front * a * series(b, a, y);
    return {1 - upper, upper};
  }
  if (x < (a + 1) / (a + b + 2)) {
    const double lower = front * b * fraction(a, b, x);
    return {lower, 1 - lower};
  }
  const double upper = front * a * fraction(b, a, y);
  return {1 - upper, upper};
}

}  // namespace vantrel
