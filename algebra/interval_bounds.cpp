/*
 * Computes real bounds of an expression tree while one variable ranges over an interval, by
 * recursive interval arithmetic. intervalBounds checks the range and hands it to a Bounder, whose
 * of() dispatches on node kind to one method per kind. Any unknown, non-real or possibly
 * discontinuous part returns nothing, and that failure passes straight up to the top. Inexact
 * results go through checked(), which rejects NaN or reversed ends and widens the rest outward.
 * The trigonometric cases read the current angle mode, so degree arguments are turned into
 * radians.
 */
#include "algebra/interval_bounds.h"

#include "core/eval_mode.h"
#include "core/function_id.h"
#include "core/math_constants.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

using Bounds = std::optional<RealInterval>;

// Used only to reject a range that lies wholly at +∞ or wholly at −∞.
constexpr double kInf = HUGE_VAL;

// Outward by a relative 1e-12 (and the smallest normal double), so that
// the rounding of the libm functions stays inside.
RealInterval widened(double lo, double hi) {
  // The absolute 1e-300 term still moves an end of 0 outward, where a relative term alone would
  // not. For example, widened(2, 3) gives a lower end of about 1.999999999998. Infinite ends stay
  // infinite.
  lo -= 1e-12 * std::fabs(lo) + 1e-300;
  hi += 1e-12 * std::fabs(hi) + 1e-300;
  return {lo, hi};
}

// Every inexact result ends here. A NaN end (for example ∞ − ∞ in a sum) or lo > hi means there is
// no usable interval, so the whole bound is dropped.
Bounds checked(double lo, double hi) {
  if (std::isnan(lo) || std::isnan(hi) || lo > hi) return std::nullopt;
  return widened(lo, hi);
}

bool holdsZero(const RealInterval& r) { return r.lo <= 0 && r.hi >= 0; }

// a·b with 0·∞ = 0 (the bounds hold for finite values).
double times(double a, double b) { return a == 0 || b == 0 ? 0.0 : a * b; }

// The extremes of a product are always among the four end products, whatever the signs. For
// example, [−2, 3]·[4, 5] gives −8, −10, 12 and 15, so the result is [−10, 15]. The 0·∞ = 0 rule
// of times() keeps infinite ends from producing NaN.
RealInterval multiply(const RealInterval& a, const RealInterval& b) {
  const double c[4] = {times(a.lo, b.lo), times(a.lo, b.hi), times(a.hi, b.lo), times(a.hi, b.hi)};
  return {*std::min_element(c, c + 4), *std::max_element(c, c + 4)};
}

// r^n for a non-negative integer n.
RealInterval integerPower(const RealInterval& r, double n) {
  // v^0 is 1 for each v, so the bounds of r do not matter.
  if (n == 0) return {1, 1};
  const double a = std::pow(r.lo, n);
  const double b = std::pow(r.hi, n);
  // Odd powers are increasing, so the ends map directly: [−2, 3]^3 = [−8, 27].
  if (std::fmod(n, 2) != 0) return {a, b};
  // Even powers fall and then rise, so the minimum is 0 when r spans 0: [−2, 3]^2 = [0, 9].
  // Otherwise it is the smaller end value: [−3, −2]^2 = [4, 9].
  if (holdsZero(r)) return {0, std::max(a, b)};
  return {std::min(a, b), std::max(a, b)};
}

// An increasing function applied to both ends.
template <typename F>
Bounds increasing(const RealInterval& r, F f) {
  // The low end maps to the low end. checked() rejects the NaN a function gives outside its
  // domain.
  return checked(f(r.lo), f(r.hi));
}

// The factor that turns an angle of the current unit into radians.
double angleToRadians() { return angleMode() == AngleMode::Degrees ? kPi / 180 : 1.0; }

// Holds the variable's name and range for one query. of() recurses, carrying a depth count.
class Bounder {
 public:
  Bounder(WStringView x, RealInterval range) : m_x(x), m_range(range) {}

  Bounds of(const Expr* e, int depth) {
    // Very deep trees get no bound instead of recursing further.
    if (depth > 200) return std::nullopt;
    switch (e->kind) {
      case ExprKind::Number:
        // Only finite real numbers become point intervals. Infinities, indeterminate and complex
        // numbers give no bound.
        if (e->numberTag() != NumberTag::Finite || e->value.im != 0) return std::nullopt;
        return RealInterval{e->value.re, e->value.re};
      case ExprKind::Symbol: return symbol(e);
      case ExprKind::Sum: return sum(e, depth);
      case ExprKind::Product: return product(e, depth);
      case ExprKind::Power: return power(e, depth);
      case ExprKind::Call: return call(e, depth);
      default: return std::nullopt;
    }
  }

 private:
  Bounds symbol(const Expr* e) {
    // The variable gets the whole range. Another name becomes a point only when constantSignValue
    // accepts its single character, so any other variable fails the bound.
    if (e->nameView() == m_x) return m_range;
    double v = 0;
    const WStringView name = e->nameView();
    if (name.size() == 1 && constantSignValue(name[0], v)) return RealInterval{v, v};
    return std::nullopt;
  }

  Bounds sum(const Expr* e, int depth) {
    // A Sum's own value is its numeric term, and each child's bounds are added to it. For example,
    // 1 + x over [0, 2] gives [1, 3] before widening.
    if (e->numberTag() != NumberTag::Finite || e->value.im != 0) return std::nullopt;
    double lo = e->value.re, hi = e->value.re;
    for (uint32_t i = 0; i < e->count; ++i) {
      const Bounds c = of(e->child(i), depth + 1);
      if (!c) return std::nullopt;
      lo += c->lo;
      hi += c->hi;
    }
    return checked(lo, hi);
  }

  // The coefficient starts as a point interval, and each factor's bounds are multiplied in.
  Bounds product(const Expr* e, int depth) {
    if (e->numberTag() != NumberTag::Finite || e->value.im != 0) return std::nullopt;
    RealInterval r{e->value.re, e->value.re};
    for (uint32_t i = 0; i < e->count; ++i) {
      const Bounds c = of(e->child(i), depth + 1);
      if (!c) return std::nullopt;
      r = multiply(r, *c);
    }
    return checked(r.lo, r.hi);
  }

  Bounds power(const Expr* e, int depth) {
    // A two-child power has a symbolic exponent. Since exp is increasing, the ends of b·ln a map
    // to the result's ends. For example, a in [1, e] and b in [2, 3] give ln a in [0, 1], a
    // product in [0, 3], and a result in [1, e^3]. The exponent is not even examined unless the
    // base stays above 0.
    if (e->count == 2) {
      // a^b = exp(b·ln a) for a base that stays positive.
      const Bounds a = of(e->child(0), depth + 1);
      const Bounds b = a && a->lo > 0 ? of(e->child(1), depth + 1) : std::nullopt;
      if (!b) return std::nullopt;
      const RealInterval l{std::log(a->lo), std::log(a->hi)};
      const RealInterval p = multiply(l, *b);
      return checked(std::exp(p.lo), std::exp(p.hi));
    }
    if (e->count != 1 || e->value.im != 0) return std::nullopt;
    const Bounds m = of(e->child(0), depth + 1);
    if (!m) return std::nullopt;
    const double n = e->value.re;
    // An exponent of magnitude 1e9 or more is treated as fractional, and that branch needs a
    // non-negative base.
    const bool integer = n == std::floor(n) && std::fabs(n) < 1e9;
    if (integer && n >= 0) {
      const RealInterval r = integerPower(*m, n);
      return checked(r.lo, r.hi);
    }
    if (integer) {
      // v^−n = 1/v^n is defined only when the base excludes 0. r then has one sign, so min and max
      // order the reciprocals: [2, 4]^−1 gives [0.25, 0.5].
      if (holdsZero(*m)) return std::nullopt;
      const RealInterval r = integerPower(*m, -n);
      return checked(std::min(1 / r.lo, 1 / r.hi), std::max(1 / r.lo, 1 / r.hi));
    }
    // A fractional power: real and continuous for a base that stays
    // positive (or non-negative for a positive power).
    if (m->lo < 0 || (n < 0 && m->lo == 0)) return std::nullopt;
    // On a non-negative base the power is monotone (increasing for n > 0, decreasing for n < 0),
    // so the end values give the bounds.
    const double a = std::pow(m->lo, n);
    const double b = std::pow(m->hi, n);
    return checked(std::min(a, b), std::max(a, b));
  }

  Bounds call(const Expr* e, int depth) {
    // The argument is bounded first, so a failure anywhere inside fails the call.
    if (e->count != 1) return std::nullopt;
    const Bounds m = of(e->child(0), depth + 1);
    if (!m) return std::nullopt;
    // Arguments are multiplied by k, and inverse results are divided by it.
    const double k = angleToRadians();
    switch (e->tag) {
      case FunctionId::Sin:
      // Fixed [−1, 1] whatever the argument; it is not tightened.
      case FunctionId::Cos: return RealInterval{-1, 1};
      case FunctionId::Tan: {
        // Continuous between two poles kπ + π/2.
        const double lo = m->lo * k, hi = m->hi * k;
        if (!std::isfinite(lo) || !std::isfinite(hi)) return std::nullopt;
        // floor(t/π + 0.5) numbers the pole-free strip holding t, and both ends must share one.
        // For example, [1, 2] radians gives 0 and 1, so the interval crosses π/2 and fails.
        if (std::floor(lo / kPi + 0.5) != std::floor(hi / kPi + 0.5)) return std::nullopt;
        return checked(std::tan(lo), std::tan(hi));
      }
      case FunctionId::Atan:
        return increasing(*m, [k](double v) { return std::atan(v) / k; });
      case FunctionId::Asin:
      case FunctionId::Acos: {
        // Both functions are real only on [−1, 1]. acos is decreasing, so its ends swap.
        if (m->lo < -1 || m->hi > 1) return std::nullopt;
        if (e->tag == FunctionId::Asin) return increasing(*m, [k](double v) { return std::asin(v) / k; });
        return checked(std::acos(m->hi) / k, std::acos(m->lo) / k);
      }
      case FunctionId::Exp: return increasing(*m, [](double v) { return std::exp(v); });
      case FunctionId::Ln:
      case FunctionId::Log:
        // A lower end of exactly 0 fails too, since ln 0 is −∞.
        if (m->lo <= 0) return std::nullopt;
        if (e->tag == FunctionId::Log) return increasing(*m, [](double v) { return std::log10(v); });
        return increasing(*m, [](double v) { return std::log(v); });
      case FunctionId::Sqrt:
        if (m->lo < 0) return std::nullopt;
        return increasing(*m, [](double v) { return std::sqrt(v); });
      case FunctionId::Sinh: return increasing(*m, [](double v) { return std::sinh(v); });
      case FunctionId::Tanh: return increasing(*m, [](double v) { return std::tanh(v); });
      case FunctionId::Asinh: return increasing(*m, [](double v) { return std::asinh(v); });
      case FunctionId::Cosh: {
        // cosh is even and grows with |v|. For example, [−1, 3] gives [cosh 0, cosh 3].
        const double far = std::max(std::fabs(m->lo), std::fabs(m->hi));
        const double near = holdsZero(*m) ? 0.0 : std::min(std::fabs(m->lo), std::fabs(m->hi));
        return checked(std::cosh(near), std::cosh(far));
      }
      case FunctionId::Abs: {
        const double far = std::max(std::fabs(m->lo), std::fabs(m->hi));
        const double near = holdsZero(*m) ? 0.0 : std::min(std::fabs(m->lo), std::fabs(m->hi));
        // Exact, so no widening is needed.
        return RealInterval{near, far};
      }
      default: return std::nullopt;
    }
  }

  WStringView m_x;
  RealInterval m_range;
};

}  // namespace

std::optional<RealInterval> intervalBounds(const Expr* e, WStringView x, RealInterval range) {
  if (!e || std::isnan(range.lo) || std::isnan(range.hi) || range.lo > range.hi) return std::nullopt;
  // A range wholly at one infinity has no finite x, so there is nothing to bound.
  if (range.lo == kInf || range.hi == -kInf) return std::nullopt;
  return Bounder(x, range).of(e, 0);
}

}  // namespace vantrel
