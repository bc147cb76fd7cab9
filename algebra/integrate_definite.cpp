#include "algebra/integrate.h"

#include "algebra/approximate.h"
#include "algebra/builtin_internal.h"
#include "algebra/builtin_hooks.h"
#include "algebra/canonical_form.h"
#include "algebra/dispatch_builtin.h"
#include "core/error_record.h"
#include "algebra/expr_program.h"
#include "algebra/interval_bounds.h"
#include "algebra/polynomial.h"
#include "algebra/solve.h"
#include "core/eval_mode.h"
#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/node_pool.h"
#include "numeric/quadrature.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace vantrel {

namespace {

// Samples of the scan for points where the integrand is not finite.
constexpr int kScanPoints = 2048;
// Bisection steps that narrow a sign change of the integrand.
constexpr int kBisections = 60;

// e approximated (on a copy) when it becomes a finite real number.
std::optional<double> realValue(const Expr* e) {
  Expr* copy = deepCopy(e);
  if (!copy) return std::nullopt;
  copy = approximate(canonicalize(copy));
  if (!copy || !isFiniteNumber(copy) || copy->value.im != 0) return std::nullopt;
  return copy->value.re;
}

// A real number or a real infinity (±inf).
std::optional<double> extendedRealValue(const Expr* e) {
  if (std::optional<double> v = realValue(e)) return v;
  Expr* copy = deepCopy(e);
  if (!copy) return std::nullopt;
  copy = approximate(canonicalize(copy));
  if (isPositiveInfinity(copy)) return HUGE_VAL;
  if (isNegativeInfinity(copy)) return -HUGE_VAL;
  return std::nullopt;
}

std::optional<Complex> complexValue(const Expr* e) {
  Expr* copy = deepCopy(e);
  if (!copy) return std::nullopt;
  copy = approximate(canonicalize(copy));
  if (!copy || !isFiniteNumber(copy)) return std::nullopt;
  return copy->value;
}

bool containsNonFinite(const Expr* e);

bool containsLimitCall(const Expr* e) {
  if (e->kind == ExprKind::Call && (e->tag == FunctionId::SimpleLimit || isUserCall(e))) return true;
  for (uint32_t i = 0; i < e->count; ++i) {
    if (containsLimitCall(e->child(i))) return true;
  }
  return false;
}

// F at a bound: the substituted value, or where that has none (0·ln 0,
// ∞ − ∞) the one-sided limit from inside the interval by SimpleLimit.
// In exact mode, ln(p/q) of a positive fraction (which the canonical form
// would evaluate to a decimal) written ln(p) − ln(q) in e, in place, so that
// F(b) − F(a) stays exact: ln((x − 1)/(x + 1)) at 2 is ln(1) − ln(3).
Expr* exactLogarithmsOfFractions(Expr* e, int depth) {
  if (depth > kMaxExprDepth || evalMode() != EvalMode::Exact) return e;
  for (uint32_t i = 0; i < e->count; ++i) e->children[i] = exactLogarithmsOfFractions(e->child(i), depth + 1);
  if (!isCallWithId(e, FunctionId::Ln) || e->count != 1 || containsKind(e->child(0), ExprKind::Symbol)) return e;
  // Only an argument that is a plain number (cos(1) is not a fraction,
  // however close one comes).
  Expr* argument = deepCopy(e->child(0));
  argument = argument ? canonicalize(argument) : nullptr;
  if (!argument || !isFiniteNumber(argument) || argument->value.im != 0) return e;
  const double v = argument->value.re;
  double p = 0, q = 0;
  if (v <= 0 || v == std::floor(v) || !poly::toFraction(v, p, q, 1e4) || q <= 1) return e;
  if (std::fabs(p / q - v) > 1e-14 * v) return e;
  return sum(Complex(0.0), call(FunctionId::Ln, number(Complex(p))),
             product(Complex(-1.0), call(FunctionId::Ln, number(Complex(q)))));
}

Expr* boundValue(const Expr* antiderivative, WStringView x, const Expr* bound, int side) {
  Expr* value = builtin::substitute(antiderivative, symbol(x), deepCopy(bound));
  if (value) value = exactLogarithmsOfFractions(value, 0);
  value = value ? canonicalize(value) : nullptr;
  if (!value || !containsNonFinite(value)) return value;
  const bool infinite = isPositiveInfinity(bound) || isNegativeInfinity(bound);
  Expr* limit = callWithSlots(FunctionId::SimpleLimit, infinite ? 3 : 4);
  if (limit->count < 3) return value;
  limit->children[0] = deepCopy(antiderivative);
  limit->children[1] = symbol(x);
  limit->children[2] = deepCopy(bound);
  if (!infinite) limit->children[3] = number(Complex(side));
  if (!limit->child(0) || !limit->child(2)) return value;
  const bool hadError = errorRecord().hasError();
  Expr* r = dispatchBuiltin(limit);
  if (!r && !errorRecord().hasError()) {
    // The library's Limit, with the same arguments.
    Expr* arguments = list(limit->count);
    for (uint32_t i = 0; i < arguments->count && i < limit->count; ++i) arguments->children[i] = limit->child(i);
    r = callLibraryFunction(u"Limit", arguments);
  }
  if (!hadError && errorRecord().hasError()) {
    // A limit that is not there only leaves this bound without a value.
    if (errorRecord().state() != ErrorState::Cancelled) errorRecord().clear();
    return value;
  }
  if (r) r = canonicalize(r);
  // Only a value counts: a limit left standing is no value of the bound.
  if (!r || containsNonFinite(r) || containsLimitCall(r)) return value;
  return r;
}

// F(b) − F(a), canonical.
Expr* difference(const Expr* antiderivative, WStringView x, const Expr* a, const Expr* b, bool ascending) {
  Expr* upper = boundValue(antiderivative, x, b, ascending ? -1 : 1);
  Expr* lower = upper ? boundValue(antiderivative, x, a, ascending ? 1 : -1) : nullptr;
  if (!lower) return nullptr;
  return canonicalize(subtract(upper, lower));
}

// The real interval [lo, hi] with the integrand compiled, and what the scan
// found in it.
class PoleScan {
 public:
  PoleScan(ExprProgram& f, double lo, double hi) : m_f(f), m_lo(lo), m_hi(hi) {}

  // Interior points where f is not finite (failed samples, sign changes
  // through a pole, roots of the denominator); `sign` receives +1 or −1
  // when every finite sample is real with that sign, else 0.
  void scan(const std::vector<double>& denominatorRoots) {
    // An infinite end: the points tan θ for θ evenly spread over
    // (atan lo, atan hi), which reach out to the infinities.
    const bool finite = std::isfinite(m_lo) && std::isfinite(m_hi);
    const double from = finite ? m_lo : std::atan(m_lo);
    const double step = ((finite ? m_hi : std::atan(m_hi)) - from) / kScanPoints;
    std::optional<double> previous;
    double previousT = m_lo;
    int positive = 0, negative = 0, other = 0;
    for (int i = 1; i < kScanPoints; ++i) {
      const double t = finite ? from + step * i : std::tan(from + step * i);
      const std::optional<Complex> y = m_f(Complex(t));
      if (!y) {
        m_poles.push_back(t);
        previous.reset();
        continue;
      }
      if (std::fabs(y->im) > 1e-12 * std::fabs(y->re)) {
        ++other;
        previous.reset();
        continue;
      }
      (y->re > 0 ? positive : y->re < 0 ? negative : other) += y->re != 0 ? 1 : 0;
      if (previous && (*previous > 0) != (y->re > 0) && *previous != 0 && y->re != 0) {
        if (std::optional<double> p = poleInSignChange(previousT, t)) m_poles.push_back(*p);
      }
      previous = y->re;
      previousT = t;
    }
    for (double r : denominatorRoots) {
      if (r > m_lo && r < m_hi) m_poles.push_back(r);
    }
    m_sign = other == 0 && negative == 0 && positive > 0 ? 1 : other == 0 && positive == 0 && negative > 0 ? -1 : 0;
  }

  const std::vector<double>& poles() const { return m_poles; }
  int sign() const { return m_sign; }

  // Whether f grows without bound towards p from the side `side`.
  bool singularAt(double p, int side) {
    if (!std::isfinite(p)) return false;
    const double scale = std::max(1.0, std::fabs(p));
    const std::optional<Complex> y = m_f(Complex(p + side * 1e-9 * scale));
    return !y || std::hypot(y->re, y->im) > 1e6;
  }

  // The sign of f just beside p on the side `side`: +1 or −1 when the value
  // there is real, else 0.
  int signNear(double p, int side) {
    const double scale = std::max(1.0, std::fabs(p));
    const std::optional<Complex> y = m_f(Complex(p + side * 1e-9 * scale));
    if (!y || y->re == 0 || std::fabs(y->im) > 1e-12 * std::fabs(y->re)) return 0;
    return y->re > 0 ? 1 : -1;
  }

  // Whether the integral diverges at p approached from the side `side`
  // (+1 from the right, −1 from the left): δ·|f(p ± δ)| does not shrink as
  // δ does (like 1/|x − p| or worse).
  bool divergesAt(double p, int side) {
    if (!std::isfinite(p)) return false;
    const double scale = std::max(1.0, std::fabs(p));
    const double d1 = 1e-5 * scale;
    const double d2 = 1e-9 * scale;
    const std::optional<Complex> y1 = m_f(Complex(p + side * d1));
    const std::optional<Complex> y2 = m_f(Complex(p + side * d2));
    if (!y1 || !y2) return true;
    const double m1 = d1 * std::hypot(y1->re, y1->im);
    const double m2 = d2 * std::hypot(y2->re, y2->im);
    return m2 > 0.1 * m1 && std::hypot(y2->re, y2->im) > 1e6;
  }

 private:
  // Narrows a sign change on (l, r) by bisection; a pole when |f| is huge
  // at its end.
  std::optional<double> poleInSignChange(double l, double r) {
    std::optional<Complex> fl = m_f(Complex(l));
    if (!fl) return std::nullopt;
    const bool leftPositive = fl->re > 0;
    for (int k = 0; k < kBisections; ++k) {
      const double mid = 0.5 * (l + r);
      if (mid <= l || mid >= r) break;
      const std::optional<Complex> y = m_f(Complex(mid));
      if (!y) return mid;
      ((y->re > 0) == leftPositive ? l : r) = mid;
    }
    const std::optional<Complex> yl = m_f(Complex(l));
    const std::optional<Complex> yr = m_f(Complex(r));
    if (!yl || !yr) return 0.5 * (l + r);
    const double small = std::min(std::fabs(yl->re), std::fabs(yr->re));
    if (small > 1e8) return 0.5 * (l + r);
    return std::nullopt;
  }

  ExprProgram& m_f;
  double m_lo;
  double m_hi;
  std::vector<double> m_poles;
  int m_sign = 0;
};

// The real roots of the denominator of f (when it is a polynomial the
// solver handles), approximated.
std::vector<double> denominatorRoots(const Expr* f, WStringView x) {
  std::vector<double> roots;
  Expr *numerator = nullptr, *denominator = nullptr;
  // A sum over one denominator first (1/x^2 − 1 has its pole in x^2).
  if (f->kind == ExprKind::Sum) {
    if (Expr* t = together(f, false)) f = canonicalize(t);
  }
  if (!splitFraction(f, false, numerator, denominator) || !containsSymbolName(denominator, x)) return roots;
  if (!isPolynomial(denominator)) return roots;
  Expr* solved = solveFor(denominator, x);
  if (!solved) return roots;
  auto keep = [&](const Expr* r) {
    if (std::optional<double> v = realValue(r)) roots.push_back(*v);
  };
  if (solved->kind == ExprKind::List) {
    for (uint32_t i = 0; i < solved->count; ++i) keep(solved->child(i));
  } else {
    keep(solved);
  }
  return roots;
}

bool containsInfinity(const Expr* e) {
  if (e->kind == ExprKind::Number && e->tag != static_cast<uint8_t>(NumberTag::Finite)) return true;
  for (uint32_t i = 0; i < e->count; ++i) {
    if (containsInfinity(e->child(i))) return true;
  }
  return false;
}

bool containsNonFinite(const Expr* e) {
  if (e->kind == ExprKind::Number || e->kind == ExprKind::Sum || e->kind == ExprKind::Product) {
    const auto tag = static_cast<NumberTag>(e->tag);
    if (tag == NumberTag::Indeterminate || tag == NumberTag::ComplexInfinity) return true;
  }
  // A function left standing at an infinity (cos(∞)) has no value either.
  if (e->kind == ExprKind::Call && containsInfinity(e)) return true;
  for (uint32_t i = 0; i < e->count; ++i) {
    if (containsNonFinite(e->child(i))) return true;
  }
  return false;
}

enum class PoleVerdict { None, Integrable, Infinite, Divergent, Unknown };

// Looks for points of [a, b] where f is not finite. None: there are none
// inside and the ends are harmless. Integrable: there are such points, but
// the integral converges at each. Infinite: the integral diverges to one
// infinity (`infinity` receives it): at every divergent point f keeps the
// same sign. Divergent: it diverges to infinities of both signs (1/x on
// [-1, 1]), so it has no value. Unknown: no honest value.
PoleVerdict poleVerdict(const Expr* f, WStringView x, double a, double b, Expr*& infinity) {
  if (a == b) return PoleVerdict::None;
  const double lo = std::min(a, b);
  const double hi = std::max(a, b);
  // Continuity proved by interval arithmetic makes the scan needless.
  if (intervalBounds(f, x, {lo, hi})) return PoleVerdict::None;
  ExprProgram program;
  Expr* approximated = approximate(deepCopy(f));
  if (!approximated || !program.compile(approximated, x, angleMode())) return PoleVerdict::None;
  PoleScan scan(program, lo, hi);
  scan.scan(denominatorRoots(f, x));
  // The sign of each divergence: +1 towards +∞, −1 towards −∞, 0 unknown.
  int positive = 0, negative = 0, unknown = 0;
  auto side = [&](double p, int s) {
    if (!scan.divergesAt(p, s)) return;
    const int sign = scan.signNear(p, s);
    (sign > 0 ? positive : sign < 0 ? negative : unknown) += 1;
  };
  for (double p : scan.poles()) {
    side(p, -1);
    side(p, 1);
  }
  // The ends, approached from inside.
  side(lo, 1);
  side(hi, -1);
  const bool singularEnd = scan.singularAt(lo, 1) || scan.singularAt(hi, -1);
  if (positive + negative + unknown == 0) {
    return scan.poles().empty() && !singularEnd ? PoleVerdict::None : PoleVerdict::Integrable;
  }
  if (unknown > 0) return PoleVerdict::Unknown;
  if (positive > 0 && negative > 0) return PoleVerdict::Divergent;
  const bool up = (positive > 0) == (b > a);
  infinity = number(Complex(0.0), up ? NumberTag::PositiveInfinity : NumberTag::NegativeInfinity);
  return PoleVerdict::Infinite;
}

Expr* indeterminate() { return number(Complex(0.0), NumberTag::Indeterminate); }

// Whether F, an antiderivative of f, is continuous on [lo, hi]: on each
// step of a grid the change of F agrees with Simpson's rule for f; a failed
// sample of F where f has a value counts as a break.
bool continuousOn(const Expr* antiderivative, const Expr* f, WStringView x, double lo, double hi) {
  constexpr int kSteps = 256;
  if (lo == hi) return true;
  ExprProgram big;
  ExprProgram small;
  Expr* fa = approximate(deepCopy(antiderivative));
  Expr* fs = approximate(deepCopy(f));
  if (!fa || !fs || !big.compile(fa, x, angleMode()) || !small.compile(fs, x, angleMode())) return true;
  const double h = (hi - lo) / kSteps;
  std::optional<Complex> left = big(Complex(lo));
  std::optional<Complex> fLeft = small(Complex(lo));
  for (int i = 1; i <= kSteps; ++i) {
    const double t = i == kSteps ? hi : lo + h * i;
    const std::optional<Complex> right = big(Complex(t));
    const std::optional<Complex> fRight = small(Complex(t));
    const std::optional<Complex> fMiddle = small(Complex(t - 0.5 * h));
    if (left && right && fLeft && fRight && fMiddle) {
      const Complex change = *right - *left;
      const Complex simpson = (*fLeft + Complex(4.0) * *fMiddle + *fRight) * Complex(h / 6);
      const Complex miss = change - simpson;
      const double size = std::hypot(change.re, change.im) + std::hypot(simpson.re, simpson.im);
      if (std::hypot(miss.re, miss.im) > 1e-3 * size + 1e-9) return false;
    } else if (fMiddle && ((!left && i > 1) || (!right && i < kSteps))) {
      // F has no value inside the interval where f has one (the ends are
      // taken by boundValue)
      return false;
    }
    left = right;
    fLeft = fRight;
  }
  return true;
}

// The arguments of abs and sign calls in e (where the integrand has a kink
// or a step).
void collectKinkArguments(const Expr* e, std::vector<const Expr*>& found, int depth) {
  if (depth > 40 || found.size() >= 8) return;
  if (e->kind == ExprKind::Call && e->count == 1 && (e->tag == FunctionId::Abs || e->tag == FunctionId::Sign)) {
    found.push_back(e->child(0));
  }
  for (uint32_t i = 0; i < e->count; ++i) collectKinkArguments(e->child(i), found, depth + 1);
}

// The Gauss-Legendre rule on each piece of [lo, hi] between the sign
// changes of the arguments of abs and sign, where one rule over the whole
// would lose its accuracy at the kink.
Expr* piecewiseNumericIntegral(const Expr* f, WStringView x, double lo, double hi) {
  Expr* approximated = approximate(deepCopy(f));
  ExprProgram program;
  if (!approximated || !program.compile(approximated, x, angleMode())) return nullptr;
  std::vector<const Expr*> arguments;
  collectKinkArguments(approximated, arguments, 0);
  std::vector<double> cuts = {lo, hi};
  for (const Expr* argument : arguments) {
    ExprProgram g;
    if (!g.compile(argument, x, angleMode())) continue;
    const double left = std::min(lo, hi);
    const double right = std::max(lo, hi);
    const double step = (right - left) / kScanPoints;
    std::optional<Complex> previous = g(Complex(left));
    for (int i = 1; i <= kScanPoints; ++i) {
      const double t = i == kScanPoints ? right : left + step * i;
      const std::optional<Complex> y = g(Complex(t));
      if (previous && y && (previous->re > 0) != (y->re > 0) && previous->re != 0) {
        double l = t - step, r = t;
        const bool leftPositive = previous->re > 0;
        for (int k = 0; k < kBisections; ++k) {
          const double mid = 0.5 * (l + r);
          const std::optional<Complex> ym = g(Complex(mid));
          if (!ym || mid <= l || mid >= r) break;
          ((ym->re > 0) == leftPositive ? l : r) = mid;
        }
        cuts.push_back(0.5 * (l + r));
      }
      previous = y;
    }
  }
  std::sort(cuts.begin(), cuts.end());
  if (hi < lo) std::reverse(cuts.begin(), cuts.end());
  Complex total(0.0);
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    if (cuts[i] == cuts[i + 1]) continue;
    const std::optional<Complex> piece = gaussLegendre128(Complex(cuts[i]), Complex(cuts[i + 1]), program);
    if (!piece) return nullptr;
    total = total + *piece;
  }
  return number(total);
}

// The double-exponential rule on each piece of [a, b] (ends possibly ±∞)
// between the points where f is not finite, for integrals whose
// integrand is singular at an end of a piece or whose interval is
// infinite; null when a piece does not settle.
Expr* singularNumericIntegral(const Expr* f, WStringView x, double a, double b) {
  if (a == b) return number(Complex(0.0));
  Expr* approximated = approximate(deepCopy(f));
  ExprProgram program;
  if (!approximated || !program.compile(approximated, x, angleMode())) return nullptr;
  const double lo = std::min(a, b);
  const double hi = std::max(a, b);
  PoleScan scan(program, lo, hi);
  scan.scan(denominatorRoots(f, x));
  std::vector<double> cuts = scan.poles();
  cuts.push_back(lo);
  cuts.push_back(hi);
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  Complex total(0.0);
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    const std::optional<Complex> piece = doubleExponential(cuts[i], cuts[i + 1], program);
    if (!piece) return nullptr;
    total = total + *piece;
  }
  return number(b < a ? Complex(0.0) - total : total);
}

}  // namespace

Expr* numericIntegral(const Expr* f, WStringView x, const Expr* a, const Expr* b) {
  const std::optional<Complex> lo = complexValue(a);
  const std::optional<Complex> hi = complexValue(b);
  if (!lo || !hi) {
    // An infinite end: the double-exponential rule, unless f diverges.
    const std::optional<double> from = extendedRealValue(a);
    const std::optional<double> to = extendedRealValue(b);
    if (!from || !to) return nullptr;
    Expr* infinity = nullptr;
    switch (poleVerdict(f, x, *from, *to, infinity)) {
      case PoleVerdict::Infinite: return infinity;
      case PoleVerdict::Divergent:
      case PoleVerdict::Unknown: return indeterminate();
      default: return singularNumericIntegral(f, x, *from, *to);
    }
  }
  // On a real interval, a divergent integral is no finite number, however
  // finite the rule's sum: its infinity, or Indeterminate when parts of both
  // signs diverge. Where f is singular but integrable the double-exponential
  // rule keeps the accuracy the fixed rule loses.
  if (lo->im == 0 && hi->im == 0) {
    Expr* infinity = nullptr;
    switch (poleVerdict(f, x, lo->re, hi->re, infinity)) {
      case PoleVerdict::Infinite: return infinity;
      case PoleVerdict::Divergent:
      case PoleVerdict::Unknown: return indeterminate();
      case PoleVerdict::Integrable: return singularNumericIntegral(f, x, lo->re, hi->re);
      case PoleVerdict::None: break;
    }
  }
  Expr* approximated = approximate(deepCopy(f));
  if (!approximated) return nullptr;
  ExprProgram program;
  if (!program.compile(approximated, x, angleMode())) return nullptr;
  const std::optional<Complex> value = gaussLegendre128(*lo, *hi, program);
  if (!value) return nullptr;
  if (lo->im == 0 && hi->im == 0) {
    // The rule on the two halves must agree with the rule on the whole; where
    // it does not, f is not smooth enough for it (1/√x and ln x at 0, a
    // kink inside), and the double-exponential rule answers when it settles.
    const Complex middle = (*lo + *hi) * Complex(0.5);
    const std::optional<Complex> left = gaussLegendre128(*lo, middle, program);
    const std::optional<Complex> right = left ? gaussLegendre128(middle, *hi, program) : std::nullopt;
    if (left && right) {
      const Complex halves = *left + *right;
      const Complex miss = halves - *value;
      if (std::hypot(miss.re, miss.im) > 1e-10 * std::max(1.0, std::hypot(value->re, value->im))) {
        if (Expr* r = singularNumericIntegral(f, x, lo->re, hi->re)) return r;
        // A kink inside (abs, sign): the rule on the pieces between them.
        if (Expr* r = piecewiseNumericIntegral(f, x, lo->re, hi->re)) return r;
        return number(halves);
      }
    }
  }
  return number(*value);
}

Expr* definiteIntegral(const Expr* f, WStringView x, const Expr* a, const Expr* b) {
  Expr* antiderivative = integrateWithRewrites(f, x);
  if (nodePool().outOfMemory()) return nullptr;
  const std::optional<double> lo = realValue(a);
  const std::optional<double> hi = realValue(b);
  const std::optional<double> extendedLo = extendedRealValue(a);
  const std::optional<double> extendedHi = extendedRealValue(b);
  PoleVerdict verdict = PoleVerdict::None;
  if (extendedLo && extendedHi) {
    Expr* infinity = nullptr;
    verdict = poleVerdict(f, x, *extendedLo, *extendedHi, infinity);
    if (verdict == PoleVerdict::Infinite) return infinity;
    if (verdict == PoleVerdict::Divergent) return indeterminate();
    if (verdict == PoleVerdict::Unknown) return nullptr;
  }
  // Across an integrable singularity only a continuous antiderivative
  // answers; the numeric rule would lose its accuracy there.
  if (verdict == PoleVerdict::Integrable && !antiderivative) {
    return singularNumericIntegral(f, x, *extendedLo, *extendedHi);
  }
  if (lo && hi && !antiderivative) return piecewiseNumericIntegral(f, x, *lo, *hi);
  if (!antiderivative) {
    return extendedLo && extendedHi ? singularNumericIntegral(f, x, *extendedLo, *extendedHi) : nullptr;
  }
  // An antiderivative that jumps inside [a, b] (a branch of tan(x/2), of
  // ln or atan of a quotient) would give a wrong difference: the numeric
  // rule answers instead.
  if (lo && hi && !intervalBounds(antiderivative, x, {std::min(*lo, *hi), std::max(*lo, *hi)}) &&
      !continuousOn(antiderivative, f, x, *lo, *hi)) {
    return verdict == PoleVerdict::Integrable ? singularNumericIntegral(f, x, *lo, *hi)
                                              : piecewiseNumericIntegral(f, x, *lo, *hi);
  }
  const bool ascending = !extendedLo || !extendedHi || *extendedLo <= *extendedHi;
  Expr* value = difference(antiderivative, x, a, b, ascending);
  // An antiderivative without a value at a bound (∞ − ∞, 0·ln 0) gives no
  // answer here rather than an indeterminate one.
  if (!value || containsNonFinite(value)) return nullptr;
  // A constant multiplied out where that is shorter (π/8 − (1 − π/4)/2 is
  // π/4 − 1/2).
  if (value->kind == ExprKind::Sum || value->kind == ExprKind::Product) {
    Expr* expanded = expand(value);
    if (expanded && nodeCount(expanded) < nodeCount(value)) value = expanded;
  }
  return value;
}

Expr* integrationFamily(Expr* call) {
  const uint8_t id = call->tag;
  if (id != FunctionId::SimpleIntegrate && id != FunctionId::NIntegrate && id != FunctionId::Integrate) return nullptr;
  if (call->count == 0) return nullptr;
  Expr* f = call->child(0);
  // Integrate(f): in the only variable of f (the library reports the rest).
  if (id == FunctionId::Integrate && call->count == 1) {
    WString x;
    if (!findSingleVariable(f, x)) return nullptr;
    return integrateWithRewrites(f, x.empty() ? WString(u"x") : x);
  }
  if (id != FunctionId::NIntegrate && call->count == 2) {
    if (call->child(1)->kind != ExprKind::Symbol) return nullptr;
    const WString x(call->child(1)->nameView());
    return integrateWithRewrites(f, x);
  }
  if (call->count != 3 && call->count != 4) return nullptr;
  WString x;
  if (call->count == 4) {
    if (call->child(1)->kind != ExprKind::Symbol) return nullptr;
    x = WString(call->child(1)->nameView());
  } else if (!findSingleVariable(f, x)) {
    return nullptr;
  } else if (x.empty()) {
    x = u"x";
  }
  const Expr* a = call->child(call->count - 2);
  const Expr* b = call->child(call->count - 1);
  if (id == FunctionId::NIntegrate) return numericIntegral(f, x, a, b);
  return definiteIntegral(f, x, a, b);
}

}  // namespace vantrel
