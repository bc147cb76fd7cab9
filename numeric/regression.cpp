/*
 * Fits the regression models to paired x and y lists and turns each fit into formula text and
 * result rows. fitRegression checks the lists and builds a Writer from the caller's formatter (or
 * plainNumberText) with the digits capped. It then calls fitModel, which dispatches on the model.
 * The linear, exponential, logarithmic and power models reduce to leastSquaresLine on raw or
 * logarithmic data. The polynomials use a QR solve and median–median uses sorted summary values.
 * Logistic and sinusoidal fits iterate from computed start values. An error or a non-finite
 * coefficient clears the whole result, so callers see either a full fit or an empty one.
 */
#include "numeric/regression.h"

#include "numeric/decompositions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace vantrel {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
// Upper bounds on the Newton iterations of the logistic fit and the Levenberg–Marquardt iterations
// of the sinusoidal fit; each loop stops here even when it has not settled.
constexpr int kLogisticIterations = 25;
constexpr int kSinusoidalIterations = 30;
// Cap on the significant digits written into the formula; fitRegression applies it with std::min,
// while regressionRows passes the caller's digits through uncapped.
constexpr int kMaxFormulaDigits = 8;

using Points = std::vector<double>;

// Writes with %g at 1 to 17 significant digits. A negative zero compares equal to 0.0 and is
// replaced by it, so it prints as "0" rather than "-0". Example: 2/3 at 4 digits gives "0.6667".
WString plainNumberText(double value, int digits) {
  char text[40];
  std::snprintf(text, sizeof text, "%.*g", std::clamp(digits, 1, 17), value == 0.0 ? 0.0 : value);
  return toWString(text);
}

// Binds the formatter and the capped digit count, so the fitting code can call write(value)
// without passing the precision along.
struct Writer {
  RegressionNumberText format;
  int digits;
  WString operator()(double value) const { return format(value, digits); }
};

// --- Straight lines -------------------------------------------------------------

struct Line {
  // r starts as the not-computed marker; leastSquaresLine overwrites it and falls back to the
  // marker when the correlation is not finite.
  double slope = 0, intercept = 0, r = kRegressionNotComputed;
};

// The least-squares line of v on u, with the correlation of u and v; false
// when all u are equal (no line is determined).
bool leastSquaresLine(const Points& u, const Points& v, Line& line) {
  // Closed-form sums. With d = nΣu² − (Σu)², slope = (nΣuv − ΣuΣv)/d and intercept = (ΣvΣu² −
  // ΣuΣuv)/d. Example: u = {1,2,3}, v = {2,4,6} gives n = 3, Σu = 6, Σu² = 14, Σv = 12, Σuv = 28.
  // Then d = 42 − 36 = 6, slope = (84 − 72)/6 = 2 and intercept = (168 − 168)/6 = 0.
  const double n = static_cast<double>(u.size());
  double su = 0, sv = 0, suu = 0, svv = 0, suv = 0;
  for (size_t i = 0; i < u.size(); ++i) {
    su += u[i];
    sv += v[i];
    suu += u[i] * u[i];
    svv += v[i] * v[i];
    suv += u[i] * v[i];
  }
  const double d = n * suu - su * su;
  line.slope = (n * suv - su * sv) / d;
  line.intercept = (sv * suu - su * suv) / d;
  // r divides by the spread of u and the spread of v. A constant v therefore makes r non-finite,
  // and it becomes the marker, while the line is still accepted because d > 0.
  line.r = (n * suv - su * sv) / (std::sqrt(n * suu - su * su) * std::sqrt(n * svv - sv * sv));
  if (!std::isfinite(line.r)) line.r = kRegressionNotComputed;
  // Rejects d ≤ 0 (all u equal) and non-finite coefficients. The fields of line are written even
  // when false is returned.
  return d > 0 && std::isfinite(line.slope) && std::isfinite(line.intercept);
}

// Guards the logarithmic transforms. The exponential models need y > 0, the logarithmic model x >
// 0, and the power model both. An empty list counts as all positive.
bool allPositive(const Points& p) {
  return std::all_of(p.begin(), p.end(), [](double x) { return x > 0; });
}

Points logarithms(const Points& p) {
  Points out(p.size());
  std::transform(p.begin(), p.end(), out.begin(), [](double x) { return std::log(x); });
  return out;
}

// "+" before a term whose coefficient is not negative (a negative one brings
// its own sign).
WString plusBefore(double value, const WString& text) { return value >= 0 ? u"+" + text : text; }

// --- Polynomials ------------------------------------------------------------------

// Least squares of degree d, solved through a Householder QR of the
// Vandermonde matrix, which keeps the conditioning of the data rather than
// squaring it as the normal equations do. Coefficients from x^d down.
RegressionError polynomial(const Points& x, const Points& y, int d, std::vector<double>& c) {
  // Column j of v holds x^(d−j), so the first column is the highest power and c comes out in that
  // order. Back substitution then solves R·c = Qᵀy from the last row up.
  const uint32_t n = static_cast<uint32_t>(x.size());
  const uint32_t cols = static_cast<uint32_t>(d + 1);
  // Needs at least d + 1 points for d + 1 coefficients; a quadratic needs 3.
  if (n <= static_cast<uint32_t>(d)) return RegressionError::TooFewPoints;
  RealMatrix v(n, cols);
  for (uint32_t i = 0; i < n; ++i) {
    for (uint32_t j = 0; j < cols; ++j) v.at(i, j) = std::pow(x[i], static_cast<double>(d) - j);
  }
  RealMatrix q, r;
  // A failed decomposition is also reported as too few points, the only error this fit returns.
  if (!qrDecomposition(v, q, r)) return RegressionError::TooFewPoints;
  double largest = 0;
  // The largest diagonal entry of R makes the 1e-13 singularity test below relative rather than
  // absolute.
  for (uint32_t k = 0; k < cols; ++k) largest = std::max(largest, std::fabs(r.at(k, k)));
  c.assign(cols, 0.0);
  for (uint32_t k = cols; k-- > 0;) {
    // Fewer distinct x than coefficients leave a vanishing diagonal.
    if (!(std::fabs(r.at(k, k)) > 1e-13 * largest)) return RegressionError::TooFewPoints;
    double s = 0;
    // Entry k of Qᵀy, formed on the fly; only the first cols columns of q are read.
    for (uint32_t i = 0; i < n; ++i) s += q.at(i, k) * y[i];
    // Subtracts the coefficients already solved at higher indices, which is why k runs from d down
    // to 0.
    for (uint32_t j = k + 1; j < cols; ++j) s -= r.at(k, j) * c[j];
    c[k] = s / r.at(k, k);
  }
  return RegressionError::None;
}

// Writes the terms from the highest power down. Example: c = {2, −3, 1} gives "2x^2-3x+1". The
// leading coefficient carries its own sign, the others get "+" only when not negative, power 1
// gets a bare "x" and power 0 no variable.
WString polynomialText(const std::vector<double>& c, const Writer& write) {
  WString text;
  const int d = static_cast<int>(c.size()) - 1;
  for (int k = 0; k <= d; ++k) {
    const int power = d - k;
    text += k == 0 ? write(c[k]) : plusBefore(c[k], write(c[k]));
    if (power >= 1) text += u"x";
    if (power >= 2) text += u"^" + toWString(std::to_string(power));
  }
  return text;
}

// --- Median–median line ------------------------------------------------------------

double median(const Points& sorted, size_t from, size_t count) {
  // Median of count entries of a sorted list, starting at from. An odd count takes the middle
  // entry; an even one averages the two around it. Example: count 4 from 0 gives mid = 2 and the
  // mean of entries 1 and 2.
  const size_t mid = from + count / 2;
  return count % 2 == 1 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) * 0.5;
}

// Low, middle and high summary values of p: the medians of the lowest
// ⌊n/2⌋ values, of all values and of the highest ⌊n/2⌋.
std::array<double, 3> summary(Points p) {
  // p is taken by value, so sorting leaves the caller's list untouched. For odd n the middle value
  // joins neither outer group. Example: {1,2,3,4,5} gives low 1.5, middle 3 and high 4.5.
  std::sort(p.begin(), p.end());
  const size_t n = p.size(), half = n / 2;
  return {median(p, 0, half), median(p, 0, n), median(p, n - half, half)};
}

// --- Logistic ---------------------------------------------------------------------

using Vec3 = std::array<double, 3>;

// Sum of squared residuals of y = p₃/(p₁ + e^(−p₂·x)).
double logisticSquares(const Vec3& p, const Points& x, const Points& y) {
  // A NaN sum becomes HUGE_VAL, so the line search treats the point as worse than any finite one
  // instead of every comparison failing.
  double s = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const double r = p[2] / (p[0] + std::exp(-p[1] * x[i])) - y[i];
    s += r * r;
  }
  return std::isnan(s) ? HUGE_VAL : s;
}

// Solves the 3×3 system m·s = b by elimination with partial pivoting.
bool solve3(std::array<Vec3, 3> m, Vec3 b, Vec3& s) {
  // m and b are copies, so the caller's Hessian and gradient stay unchanged. Each column first
  // swaps in the row with the largest magnitude; an exact zero pivot means singular. The final
  // check rejects a solution made non-finite by a tiny pivot.
  for (int k = 0; k < 3; ++k) {
    int p = k;
    for (int i = k + 1; i < 3; ++i) {
      if (std::fabs(m[i][k]) > std::fabs(m[p][k])) p = i;
    }
    if (m[p][k] == 0.0) return false;
    std::swap(m[k], m[p]);
    std::swap(b[k], b[p]);
    for (int i = k + 1; i < 3; ++i) {
      const double f = m[i][k] / m[k][k];
      for (int j = k; j < 3; ++j) m[i][j] -= f * m[k][j];
      b[i] -= f * b[k];
    }
  }
  for (int k = 2; k >= 0; --k) {
    double t = b[k];
    for (int j = k + 1; j < 3; ++j) t -= m[k][j] * s[j];
    s[k] = t / m[k][k];
  }
  return std::isfinite(s[0]) && std::isfinite(s[1]) && std::isfinite(s[2]);
}

// The Newton step −H⁻¹·∇S of the sum of squares at p.
bool logisticNewtonStep(const Vec3& p, const Points& x, const Points& y, Vec3& step) {
  // For each point, f = p₃/d with d = p₁ + e^(−p₂x); f1 holds ∂f/∂p and f2 the second derivatives.
  // S = Σr² then has gradient Σ2r·f1 and the full Hessian Σ2(f1·f1ᵀ + r·f2), including the
  // residual term.
  Vec3 gradient{};
  std::array<Vec3, 3> hessian{};
  for (size_t i = 0; i < x.size(); ++i) {
    const double e = std::exp(-p[1] * x[i]);
    const double d = p[0] + e;
    const double d2 = d * d, d3 = d2 * d;
    const double r = p[2] / d - y[i];
    const Vec3 f1{-p[2] / d2, p[2] * x[i] * e / d2, 1.0 / d};
    const double f11 = 2 * p[2] / d3;
    const double f12 = -2 * p[2] * x[i] * e / d3;
    const double f13 = -1.0 / d2;
    const double f22 = p[2] * x[i] * x[i] * e * (2 * e - d) / d3;
    const double f23 = x[i] * e / d2;
    const std::array<Vec3, 3> f2{Vec3{f11, f12, f13}, Vec3{f12, f22, f23}, Vec3{f13, f23, 0.0}};
    for (int a = 0; a < 3; ++a) {
      gradient[a] += 2 * r * f1[a];
      for (int b = 0; b < 3; ++b) hessian[a][b] += 2 * (f1[a] * f1[b] + r * f2[a][b]);
    }
  }
  Vec3 s{};
  if (!solve3(hessian, gradient, s)) return false;
  // solve3 yields H⁻¹∇S; negating it gives the Newton step.
  step = {-s[0], -s[1], -s[2]};
  return true;
}

Vec3 along(const Vec3& p, const Vec3& step, double t) {
  return {p[0] + t * step[0], p[1] + t * step[1], p[2] + t * step[2]};
}

// Start values come from the first, last and middle points as given, not sorted. With q =
// y_last/y_first, p₁ = 1/(q − 1) and p₃ = y_last·p₁, and p₂ solves the model at the middle point.
// Example: n = 5 gives m = trunc(3) − 1 = 2, the third point.
RegressionError logistic(const Points& x, const Points& y, std::vector<double>& c) {
  const size_t n = x.size();
  const double q = y[n - 1] / y[0];
  // q = 1 would make p₁ infinite, and y[0] = 0 makes q non-finite; both end the fit as too few
  // points.
  if (!std::isfinite(q) || q - 1 == 0) return RegressionError::TooFewPoints;
  const size_t m = static_cast<size_t>(std::trunc((static_cast<double>(n) + 1) * 0.5)) - 1;
  Vec3 p{};
  p[0] = 1 / (q - 1);
  p[2] = y[n - 1] * p[0];
  p[1] = -std::log(p[2] / y[m] - p[0]) / x[m];
  double s0 = logisticSquares(p, x, y);
  // Each iteration halves λ until the sum of squares no longer grows. Below 1e-4 it stops halving
  // and evaluates one fixed trial value instead. A non-finite sum or a singular Hessian ends the
  // loop, keeping the current p.
  for (int iteration = 0; iteration < kLogisticIterations; ++iteration) {
    Vec3 step;
    if (!std::isfinite(s0) || !logisticNewtonStep(p, x, y, step)) break;
    double lambda = 1;
    double s2 = logisticSquares(along(p, step, lambda), x, y);
    while (s2 > s0) {
      lambda *= 0.5;
      if (lambda < 1e-4) {
        lambda = 1.5707963267948966;
        s2 = logisticSquares(along(p, step, lambda), x, y);
        break;
      }
      s2 = logisticSquares(along(p, step, lambda), x, y);
    }
    // The vertex of the parabola through the current, middle and accepted
    // points along the step.
    const double s1 = logisticSquares(along(p, step, lambda * 0.5), x, y);
    // Vertex of the parabola through samples at 0, λ/2 and λ, in units of λ. Example: s0 = 4, s1 =
    // 1, s2 = 0 gives t = (12 − 4 + 0)/(4·(4 − 2 + 0)) = 1. A zero denominator gives a non-finite
    // t, and the vertex is then skipped.
    const double t = (3 * s0 - 4 * s1 + s2) / (4 * (s0 - 2 * s1 + s2));
    const Vec3 accepted = along(p, step, lambda);
    const Vec3 vertex = along(p, step, lambda * t);
    const double sv = std::isfinite(t) ? logisticSquares(vertex, x, y) : HUGE_VAL;
    // Keeps the lower of the vertex and the accepted point; after the halving gives up, the
    // accepted point may lie above s0.
    if (sv < s2) {
      p = vertex;
      s0 = sv;
    } else {
      p = accepted;
      s0 = s2;
    }
  }
  // Divides the numerator and denominator by p₁ to reach c/(1 + a·e^(−b·x)): a = 1/p₁, b = p₂, c =
  // p₃/p₁. This returns None whether or not the iterations settled; fitRegression still rejects
  // non-finite coefficients.
  c = {1 / p[0], p[1], p[2] / p[0]};
  return RegressionError::None;
}

// --- Sinusoidal -----------------------------------------------------------------

using Vec4 = std::array<double, 4>;

// Sum of squared residuals of a·sin(b·x + c) + d; as in logisticSquares, NaN becomes HUGE_VAL, so
// an overflowed trial is never accepted.
double sinusoidSquares(const Vec4& p, const Points& x, const Points& y) {
  double s = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const double r = y[i] - (p[0] * std::sin(p[1] * x[i] + p[2]) + p[3]);
    s += r * r;
  }
  return std::isnan(s) ? HUGE_VAL : s;
}

// Solves the 4×4 system by elimination with partial pivoting.
bool solve4(std::array<Vec4, 4> m, Vec4 b, Vec4& s) {
  // The same pivoted elimination as solve3, for 4 unknowns; m and b are copies.
  for (int k = 0; k < 4; ++k) {
    int p = k;
    for (int i = k + 1; i < 4; ++i) {
      if (std::fabs(m[i][k]) > std::fabs(m[p][k])) p = i;
    }
    if (m[p][k] == 0.0) return false;
    std::swap(m[k], m[p]);
    std::swap(b[k], b[p]);
    for (int i = k + 1; i < 4; ++i) {
      const double f = m[i][k] / m[k][k];
      for (int j = k; j < 4; ++j) m[i][j] -= f * m[k][j];
      b[i] -= f * b[k];
    }
  }
  for (int k = 3; k >= 0; --k) {
    double t = b[k];
    for (int j = k + 1; j < 4; ++j) t -= m[k][j] * s[j];
    s[k] = t / m[k][k];
  }
  return std::all_of(s.begin(), s.end(), [](double v) { return std::isfinite(v); });
}

// Needs at least 4 points and y not all equal, because the half range p[0] must be positive. The
// amplitude starts as half the range and the offset as its midpoint.
RegressionError sinusoidal(const Points& x, const Points& y, std::vector<double>& c) {
  const size_t n = x.size();
  const auto [low, high] = std::minmax_element(y.begin(), y.end());
  Vec4 p{(*high - *low) * 0.5, 0, 0, (*high + *low) * 0.5};
  if (!(p[0] > 0) || n < 4) return RegressionError::TooFewPoints;
  // Start values: the line through the normalised points from the last
  // minimum to the last maximum, the small-angle reading of sin(b·x + c).
  // (A point at the minimum has u = −1 and one at the maximum u = 1; they are
  // found by their values, which rounding in u cannot miss.)
  size_t lastMin = 0, lastMax = 0;
  for (size_t i = 0; i < n; ++i) {
    // <= and >= keep the last index of each extreme when a value repeats.
    if (y[i] <= *low) lastMin = i;
    if (y[i] >= *high) lastMax = i;
  }
  const size_t from = std::min(lastMin, lastMax), to = std::max(lastMin, lastMax);
  Points u, v;
  for (size_t i = from; i <= to; ++i) {
    u.push_back(x[i]);
    // Maps y onto [−1, 1]: the minimum goes to −1 and the maximum to 1.
    v.push_back((y[i] - p[3]) / p[0]);
  }
  Line line;
  // Fails when the x values between the two extremes are all equal, including when only one point
  // lies between them.
  if (!leastSquaresLine(u, v, line)) return RegressionError::TooFewPoints;
  p[1] = line.slope;
  p[2] = line.intercept;
  // Levenberg–Marquardt with the gain-ratio update of the damping.
  double mu = 0.01, nu = 2;
  double s = sinusoidSquares(p, x, y);
  for (int iteration = 0; iteration < kSinusoidalIterations; ++iteration) {
    std::array<Vec4, 4> jtj{};
    Vec4 jtr{};
    for (size_t i = 0; i < n; ++i) {
      const double angle = p[1] * x[i] + p[2];
      const double sn = std::sin(angle), cs = std::cos(angle);
      // The row of the Jacobian of a·sin(b·x + c) + d with respect to (a, b, c, d).
      const Vec4 j{sn, p[0] * x[i] * cs, p[0] * cs, 1.0};
      const double r = y[i] - (p[0] * sn + p[3]);
      for (int a = 0; a < 4; ++a) {
        jtr[a] += j[a] * r;
        for (int b = 0; b < 4; ++b) jtj[a][b] += j[a] * j[b];
      }
    }
    // A large mu shortens the step towards gradient descent; a small mu approaches Gauss–Newton.
    for (int a = 0; a < 4; ++a) jtj[a][a] += mu;
    Vec4 delta{};
    if (!solve4(jtj, jtr, delta)) break;
    const Vec4 trial{p[0] + delta[0], p[1] + delta[1], p[2] + delta[2], p[3] + delta[3]};
    const double st = sinusoidSquares(trial, x, y);
    double predicted = 0;
    // δᵀ(μδ + Jᵀr) is the drop in the sum of squares that the linearised model predicts for δ; the
    // gain ratio compares the actual drop with it.
    for (int a = 0; a < 4; ++a) predicted += delta[a] * (mu * delta[a] + jtr[a]);
    if (st < s) {
      const double rho = (s - st) / predicted;
      // Gain-ratio update. ρ near 1 gives a factor near 0, clamped to one third, so mu shrinks
      // threefold. ρ = 0.5 leaves mu unchanged, and ρ near 0 nearly doubles it.
      double factor = 1 - std::pow(2 * rho - 1, 3);
      if (factor < 0.33333333333) factor = 0.3333333333333;
      mu *= factor;
      nu = 2;
      p = trial;
      s = st;
    } else {
      // A rejected step keeps p and raises the damping by 2, then 4, then 8, until a step is
      // accepted and nu resets to 2.
      mu *= nu;
      nu *= 2;
    }
  }
  // A negative amplitude is flipped by adding π to the phase, since −a·sin(θ) = a·sin(θ + π). A
  // negative frequency uses sin(−bx + c) = sin(bx + π − c).
  if (p[0] < 0) {
    p[0] = -p[0];
    p[2] += kPi;
  }
  if (p[1] < 0) {
    p[1] = -p[1];
    p[2] = kPi - p[2];
  }
  // Into (−π, π]; a phase far out is reduced at once rather than step by step.
  if (std::fabs(p[2]) > 1e6) p[2] = std::remainder(p[2], kTwoPi);
  while (p[2] > kPi) p[2] -= kTwoPi;
  while (p[2] <= -kPi) p[2] += kTwoPi;
  // c is (a, b, c, d), in the order of the letters of a*sin(b*x+c)+d.
  c.assign(p.begin(), p.end());
  return RegressionError::None;
}

// Fills out.coefficients in place and sets the formula, plus kind and r for the models that have
// them. Only None reaches the end and is reported as too few points.
RegressionError fitModel(RegressionModel model, const Points& x, const Points& y, const Writer& write,
                         RegressionResult& out) {
  std::vector<double>& c = out.coefficients;
  // The entry-language character for e, used inside the e-exponential and logistic formulas.
  const WString e(1, CharCode::E);
  Line line;
  switch (model) {
    case RegressionModel::Linear:
      if (!leastSquaresLine(x, y, line)) return RegressionError::TooFewPoints;
      c = {line.slope, line.intercept};
      out.formula = write(c[0]) + u"x" + plusBefore(c[1], write(c[1]));
      // kind equals the model's own enum value here and in the exponential, e-exponential and
      // logarithmic cases.
      out.kind = 4;
      out.r = line.r;
      return RegressionError::None;
    case RegressionModel::Exponential:
      if (!allPositive(y)) return RegressionError::NotPositive;
      if (!leastSquaresLine(x, logarithms(y), line)) return RegressionError::TooFewPoints;
      // The line fits ln y = ln a + x·ln b, so a = e^intercept and b = e^slope; r is the
      // correlation of x and ln y.
      c = {std::exp(line.intercept), std::exp(line.slope)};
      out.formula = write(c[0]) + u"*" + write(c[1]) + u"^x";
      out.kind = 3;
      out.r = line.r;
      return RegressionError::None;
    case RegressionModel::EExponential: {
      if (!allPositive(y)) return RegressionError::NotPositive;
      const Points l = logarithms(y);
      // The y-weighted least squares of ln y = ln a + b·x, with the weighted normal equations
      // solved by Cramer's rule. Larger y count more than in the plain log-line fit.
      double s1 = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0;
      for (size_t i = 0; i < x.size(); ++i) {
        s1 += y[i];
        s2 += x[i] * y[i];
        s3 += x[i] * x[i] * y[i];
        s4 += y[i] * l[i];
        s5 += x[i] * y[i] * l[i];
      }
      const double d = s1 * s3 - s2 * s2;
      c = {std::exp((s3 * s4 - s2 * s5) / d), (s1 * s5 - s2 * s4) / d};
      // d > 0 needs at least two distinct x; fitRegression clears c on any error.
      if (!(d > 0)) return RegressionError::TooFewPoints;
      leastSquaresLine(x, l, line);  // the unweighted correlation of x and ln y
      out.formula = write(c[0]) + e + u"^(" + write(c[1]) + u"x)";
      out.kind = 2;
      out.r = line.r;
      return RegressionError::None;
    }
    case RegressionModel::Logarithmic:
      if (!allPositive(x)) return RegressionError::NotPositive;
      if (!leastSquaresLine(logarithms(x), y, line)) return RegressionError::TooFewPoints;
      // In the order of a+b*ln(x): the intercept first, then the slope.
      c = {line.intercept, line.slope};
      out.formula = write(c[0]) + plusBefore(c[1], write(c[1])) + u"ln(x)";
      out.kind = 5;
      return RegressionError::None;
    case RegressionModel::Power:
      if (!allPositive(x) || !allPositive(y)) return RegressionError::NotPositive;
      if (!leastSquaresLine(logarithms(x), logarithms(y), line)) return RegressionError::TooFewPoints;
      // ln y = ln a + b·ln x, so a = e^intercept and b is the slope.
      c = {std::exp(line.intercept), line.slope};
      out.formula = write(c[0]) + u"x^" + write(c[1]);
      return RegressionError::None;
    case RegressionModel::Quadratic:
    case RegressionModel::Cubic:
    case RegressionModel::Quartic: {
      const int degree = model == RegressionModel::Quadratic ? 2 : model == RegressionModel::Cubic ? 3 : 4;
      const RegressionError error = polynomial(x, y, degree, c);
      if (error != RegressionError::None) return error;
      out.formula = polynomialText(c, write);
      return RegressionError::None;
    }
    case RegressionModel::MedianMedian: {
      const auto [lx, mx, hx] = summary(x);
      const auto [ly, my, hy] = summary(y);
      // The slope runs through the low and high summary points. The intercept from the low point
      // is moved one third of the way towards the one through the middle point. Example: (1,2),
      // (3,7), (5,10) give a = 2, b0 = 0, then 0 + (7 − 6)/3.
      const double a = (hy - ly) / (hx - lx);
      const double b0 = ly - a * lx;
      c = {a, b0 + ((my - a * mx) - b0) * 0.3333333333333333};
      // Fewer than two points, or a slope made non-finite by equal low and high x, are reported as
      // too few points.
      if (x.size() < 2 || !std::isfinite(c[0]) || !std::isfinite(c[1])) return RegressionError::TooFewPoints;
      out.formula = write(c[0]) + u"x" + plusBefore(c[1], write(c[1]));
      return RegressionError::None;
    }
    case RegressionModel::Logistic: {
      const RegressionError error = logistic(x, y, c);
      if (error != RegressionError::None) return error;
      // Writes the negated b, so the formula reads c/(1+a*e^(−b*x)) with the sign folded into the
      // number.
      out.formula = write(c[2]) + u"/(1+" + write(c[0]) + u"*" + e + u"^(" + write(-c[1]) + u"*x))";
      return RegressionError::None;
    }
    case RegressionModel::Sinusoidal: {
      const RegressionError error = sinusoidal(x, y, c);
      if (error != RegressionError::None) return error;
      out.formula = write(c[0]) + u"*sin(" + write(c[1]) + u"*x+" + write(c[2]) + u")+" + write(c[3]);
      return RegressionError::None;
    }
    case RegressionModel::None:
      break;
  }
  return RegressionError::TooFewPoints;
}

}  // namespace

// Index 2 is empty in the table because its text is the entry-language e character, built here;
// numbers outside the list give an empty string.
WString regressionListText(int model) {
  static const char* const kTexts[kRegressionModelCount] = {
      "Select Regression...", "Cubic", "", "Exponential", "Linear", "Logarithmic", "Logistic", "Median-Median",
      "Quadratic", "Quartic", "Power", "Sinusoidal"};
  if (model < 0 || model >= kRegressionModelCount) return {};
  if (model == static_cast<int>(RegressionModel::EExponential)) return WString(1, CharCode::E);
  return toWString(kTexts[model]);
}

// Unknown numbers, including 0, give an empty string; Linear and MedianMedian share a*x+b.
WString regressionModelText(int model) {
  const WString e(1, CharCode::E);
  switch (static_cast<RegressionModel>(model)) {
    case RegressionModel::Cubic:
      return u"a*x^3+b*x^2+c*x+d";
    case RegressionModel::EExponential:
      return u"a*" + e + u"^(b*x)";
    case RegressionModel::Exponential:
      return u"a*b^x";
    case RegressionModel::Linear:
    case RegressionModel::MedianMedian:
      return u"a*x+b";
    case RegressionModel::Logarithmic:
      return u"a+b*ln(x)";
    case RegressionModel::Logistic:
      return u"c/(1+a*" + e + u"^(-b*x))";
    case RegressionModel::Quadratic:
      return u"a*x^2+b*x+c";
    case RegressionModel::Quartic:
      return u"a*x^4+b*x^3+c*x^2+d*x+e";
    case RegressionModel::Power:
      return u"a*x^b";
    case RegressionModel::Sinusoidal:
      return u"a*sin(b*x+c)+d";
    case RegressionModel::None:
      break;
  }
  return {};
}

RegressionError fitRegression(int model, const std::vector<double>& xs, const std::vector<double>& ys, int digits,
                              RegressionResult& result, RegressionNumberText format) {
  // The result is reset first, so every early return leaves it empty.
  result = RegressionResult{};
  if (xs.size() != ys.size()) return RegressionError::DifferentLengths;
  // Model 0, the prompt, is rejected with the same code as an empty list.
  if (xs.empty() || model <= 0 || model >= kRegressionModelCount) return RegressionError::TooFewPoints;
  const bool finite = std::all_of(xs.begin(), xs.end(), [](double v) { return std::isfinite(v); }) &&
                      std::all_of(ys.begin(), ys.end(), [](double v) { return std::isfinite(v); });
  if (!finite) return RegressionError::TooFewPoints;
  // plainNumberText is used when no formatter is given. Digits above 8 are capped here, and
  // plainNumberText raises digits below 1 to 1.
  const Writer write{format ? format : plainNumberText, std::min(digits, kMaxFormulaDigits)};
  const RegressionError error = fitModel(static_cast<RegressionModel>(model), xs, ys, write, result);
  const bool usable = std::all_of(result.coefficients.begin(), result.coefficients.end(),
                                  [](double v) { return std::isfinite(v); });
  // A fit that returns None but has a non-finite coefficient, such as an overflowed exp, is still
  // treated as a failure.
  if (error != RegressionError::None || !usable) {
    result = RegressionResult{};
    return error != RegressionError::None ? error : RegressionError::TooFewPoints;
  }
  return RegressionError::None;
}

std::vector<WString> regressionRows(int model, const RegressionResult& result, int digits,
                                    RegressionNumberText format) {
  // digits are not capped here, so the rows may show more digits than the formula.
  const RegressionNumberText write = format ? format : plainNumberText;
  std::vector<WString> rows{u"y=" + regressionModelText(model)};
  for (size_t i = 0; i < result.coefficients.size(); ++i) {
    // Rows are lettered a, b, c, … in coefficient order, matching the letters of
    // regressionModelText.
    rows.push_back(WString(1, static_cast<WChar>(u'a' + i)) + u"=" + write(result.coefficients[i], digits));
  }
  if (result.r != kRegressionNotComputed) rows.push_back(u"r=" + write(result.r, digits));
  return rows;
}

}  // namespace vantrel
