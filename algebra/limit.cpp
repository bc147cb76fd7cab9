/*
 * Finds the limit of an expression tree as a variable tends to a point or to ±∞. limitAt checks
 * the point and runs oneSide once or twice. oneSide resets the shared search state, replaces abs
 * calls by their signed argument, and calls limitOf. limitOf dispatches on node kind to the call,
 * sum, product and power rules; it tries atInfinityRules first at infinity, and indeterminateForm
 * when a Sum or Product fails. Each rule returns a Limit (trend, value, status) built by found,
 * failed or infinity. Numeric sampling makes temporary nodes, and PoolMark gives them back.
 */
#include "algebra/limit.h"

#include "algebra/approximate.h"
#include "algebra/builtin_internal.h"
#include "algebra/builtin_messages.h"
#include "algebra/canonical_form.h"
#include "algebra/limit_internal.h"
#include "algebra/polynomial.h"
#include "core/error_record.h"
#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/node_pool.h"

#include <cmath>
#include <vector>

namespace vantrel {

namespace limits {

namespace {

// Shared by every rule during one search: the step count checked against kMaxSteps, and usedSide,
// which records whether any rule depended on the side of approach. oneSide saves and restores it.
Search g_search;

// Any trend other than ±∞ gives the complex infinity.
Expr* infinityNumber(Trend t) {
  switch (t) {
    case Trend::PositiveInfinity: return number(Complex(), NumberTag::PositiveInfinity);
    case Trend::NegativeInfinity: return number(Complex(), NumberTag::NegativeInfinity);
    default: return number(Complex(), NumberTag::ComplexInfinity);
  }
}

// Whether any node of the tree is a non-finite number or a Sum or Product
// held by a non-finite part.
bool holdsNonFinite(const Expr* e, int depth) {
  // Past kMaxExprDepth the tree counts as non-finite, so trendOf fails instead of recursing
  // further.
  if (depth > kMaxExprDepth) return true;
  // A nonzero tag on a Number, Sum or Product is taken as a non-finite numeric part.
  if ((e->kind == ExprKind::Number || e->kind == ExprKind::Sum || e->kind == ExprKind::Product) && e->tag != 0) {
    return true;
  }
  for (uint32_t i = 0; i < e->count; ++i) {
    if (holdsNonFinite(e->child(i), depth + 1)) return true;
  }
  return false;
}

// The numeric value of x at `t` in the expression g, or NaN when it is not a
// finite number. The nodes used are given back.
Complex sampleAt(const Expr* g, WStringView x, double t) {
  // Release rewinds the pool past every node made by the substitution, canonicalization and
  // approximation; only the Complex value survives.
  PoolMark mark;
  Complex v(NAN);
  Expr* e = builtin::substitute(g, symbol(x), number(Complex(t)));
  if (e) {
    e = approximate(canonicalize(e));
    // A symbolic leftover or an infinity keeps v as NaN, which callers read as "no sample".
    if (isFiniteNumber(e)) v = e->value;
  }
  mark.release();
  return v;
}

// --- Calls --------------------------------------------------------------------

// The function whose zeros are the poles of f: cos for tan and sec, sin for
// cot and csc, sinh for coth and csch; 0 for a function without poles there.
int poleFunction(uint8_t id) {
  // callAtValue skips its pole test when the result is negative.
  switch (id) {
    case FunctionId::Tan:
    case FunctionId::Sec: return FunctionId::Cos;
    case FunctionId::Cot:
    case FunctionId::Csc: return FunctionId::Sin;
    case FunctionId::Coth:
    case FunctionId::Csch: return FunctionId::Sinh;
    default: return -1;
  }
}

// f(v) with v → L finite: the value f(L) where f is continuous; ln(0) = −∞;
// at a pole of tan, cot, csc, sec, coth, csch the infinity whose sign f has
// on the approach's side.
Limit callAtValue(const Expr* f, const Limit& inner, const Approach& a) {
  const uint8_t id = f->tag;
  const int pole = poleFunction(id);
  if (pole >= 0) {
    PoolMark mark;
    // The pole function is applied to a copy, so inner.value is left intact for the call built
    // below.
    const double d = realValue(call(static_cast<uint8_t>(pole), deepCopy(inner.value)));
    mark.release();
    // A value within 1e-12 of 0 counts as a zero. That way cos(π/2), which evaluates to a tiny
    // nonzero number, still marks the pole of tan.
    if (std::isfinite(d) && std::fabs(d) < 1e-12) {
      const int s = sideSign(f, a);
      // The sign of f itself near the point picks the infinity. If the sign does not settle, the
      // limit is reported as not found rather than guessed.
      if (s == 0) return failed(LimitStatus::NotFound);
      return infinity(s > 0 ? Trend::PositiveInfinity : Trend::NegativeInfinity);
    }
  }
  // This test is never reached through the pole branch, because ln and log have no pole function.
  if ((id == FunctionId::Ln || id == FunctionId::Log) && inner.trend == Trend::Zero) {
    return infinity(Trend::NegativeInfinity);
  }
  Expr* value = canonicalize(call(id, inner.value));
  const Trend t = trendOf(value);
  // An infinite or indeterminate f(L) is reported as not found.
  if (t == Trend::Failed || t == Trend::ComplexInfinity) return failed(LimitStatus::NotFound);
  Limit r = found(value);
  return r;
}

// f(v) with v → ±∞.
Limit callAtInfinity(const Expr* f, const Limit& inner) {
  const uint8_t id = f->tag;
  const bool positive = inner.trend == Trend::PositiveInfinity;
  switch (id) {
    case FunctionId::Exp:
      // e^v tends to +∞ as v → +∞ and to 0 as v → −∞.
      return positive ? infinity(Trend::PositiveInfinity) : found(number(Complex(0.0)));
    case FunctionId::Sin:
    case FunctionId::Cos: {
      Limit r;
      // Oscillation within [−1, 1] is Bounded with status Undefined. multiplyLimits can still turn
      // it into 0 when it is multiplied by a part that tends to zero.
      r.trend = Trend::Bounded;
      r.status = LimitStatus::Undefined;
      return r;
    }
    case FunctionId::Tan:
    case FunctionId::Cot:
    case FunctionId::Sec:
    case FunctionId::Csc:
      // Poles recur without end, so there is no limit.
      return failed(LimitStatus::Undefined);
    default:
      break;
  }
  // Other functions are applied to the infinity number and left to canonicalize. An indeterminate
  // or complex-infinite result counts as undefined.
  Expr* value = canonicalize(call(id, inner.value));
  const Trend t = trendOf(value);
  if (t == Trend::Failed || t == Trend::ComplexInfinity) return failed(LimitStatus::Undefined);
  return found(value);
}

// Functions that jump at some points and are constant between them.
bool isStepFunction(uint8_t id) {
  return id == FunctionId::Floor || id == FunctionId::Ceil || id == FunctionId::IPart ||
         id == FunctionId::Round || id == FunctionId::Sign;
}

// A step function f(v) with v → L: the value it keeps close to the point on
// the side (its value at L may be the one of the other side).
Limit stepFunctionAt(const Expr* f, const Approach& a) {
  // A finite point with no numeric value cannot be sampled.
  if (!a.atInfinity && std::isnan(a.at)) return failed(LimitStatus::NotFound);
  // Marking side use makes limitAt compute the other side as well.
  search().usedSide = true;
  Complex nearest(NAN), next(NAN);
  static const double kOffsets[] = {1e-6, 1e-7};
  for (int i = 0; i < 2; ++i) {
    // Relative offsets 1e-6 and then 1e-7 on the side of approach. For example, at = 2 from the
    // right gives t = 2.000002 and then 2.0000002.
    const double t = a.at + a.side * kOffsets[i] * std::max(1.0, std::fabs(a.at));
    next = nearest;
    nearest = sampleAt(f, a.x, t);
  }
  // Between its jumps a step function is constant, so the two samples must match exactly. A jump
  // between them, or a failed sample, gives no limit.
  if (std::isnan(nearest.re) || std::isnan(next.re) || nearest != next) return failed(LimitStatus::NotFound);
  return found(number(nearest));
}

Limit callLimit(const Expr* f, const Approach& a) {
  // User-defined functions have no rules here.
  if (f->count != 1 || isUserCall(f)) return failed(LimitStatus::NotFound);
  // fPart(v) = v − iPart(v)
  if (f->tag == FunctionId::FPart) {
    Expr* v = f->child(0);
    // Rewriting fPart with iPart lets the step-function rule handle it. v is copied because both
    // terms need it.
    return limitOf(canonicalize(subtract(deepCopy(v), call(FunctionId::IPart, deepCopy(v)))), a);
  }
  Limit inner = limitOf(f->child(0), a);
  switch (inner.trend) {
    case Trend::Finite:
    case Trend::Zero:
      // At a finite point the limit is the value sampled on the side, not f(L), because f may jump
      // at L. At infinity there is no such sampling, so the limit is not found.
      if (isStepFunction(f->tag)) return a.atInfinity ? failed(LimitStatus::NotFound) : stepFunctionAt(f, a);
      return callAtValue(f, inner, a);
    case Trend::PositiveInfinity:
    case Trend::NegativeInfinity:
      return callAtInfinity(f, inner);
    case Trend::Bounded:
    case Trend::ComplexInfinity:
      return failed(LimitStatus::NotFound);
    case Trend::Failed:
      break;
  }
  // A failed inner limit passes up with its own status.
  return inner;
}

// --- Sums, products, powers -----------------------------------------------------

Limit sumLimit(const Expr* f, const Approach& a) {
  // The rebuilt Sum starts from f's numeric term and collects the finite limits of the parts, so
  // canonicalizing it adds them up.
  Expr* rebuilt = setKind(nodePool().allocate(), ExprKind::Sum, 0);
  rebuilt->value = f->value;
  bool positive = false, negative = false, complex = false, bounded = false;
  for (uint32_t i = 0; i < f->count; ++i) {
    Limit part = limitOf(f->child(i), a);
    switch (part.trend) {
      case Trend::Failed: return failed(part.status == LimitStatus::Undefined ? LimitStatus::Undefined
                                                                               : LimitStatus::NotFound);
      case Trend::PositiveInfinity: positive = true; break;
      case Trend::NegativeInfinity: negative = true; break;
      case Trend::ComplexInfinity: complex = true; break;
      case Trend::Bounded: bounded = true; break;
      case Trend::Finite:
      case Trend::Zero: rebuilt->append(part.value); break;
    }
  }
  // ∞ − ∞, or a complex infinity with a real one, is left as not found. That lets limitOf try
  // indeterminateForm on the sum.
  if ((positive && negative) || (complex && (positive || negative))) return failed(LimitStatus::NotFound);
  if (complex) return infinity(Trend::ComplexInfinity);
  if (positive) return infinity(Trend::PositiveInfinity);
  if (negative) return infinity(Trend::NegativeInfinity);
  // A bounded oscillating part added to finite ones has no limit, and the Undefined status stops
  // limitOf from retrying.
  if (bounded) return failed(LimitStatus::Undefined);
  // The size of the parts, to tell a value that cancelled in floating point
  // from a small one.
  double scale = std::abs(f->value.re) + std::abs(f->value.im);
  // Each part is approximated on a copy under a mark, so only its size is kept.
  for (uint32_t i = 0; i < rebuilt->count; ++i) {
    PoolMark mark;
    const Expr* v = approximate(canonicalize(deepCopy(rebuilt->child(i))));
    if (isFiniteNumber(v)) scale += std::abs(v->value.re) + std::abs(v->value.im);
    mark.release();
  }
  Expr* value = canonicalize(rebuilt);
  if (trendOf(value) == Trend::Failed) return failed(LimitStatus::NotFound);
  // A numeric result no larger than 1e-13 times the summed sizes counts as an exact 0. For
  // example, parts 1 and −0.9999999999999999 give about 1.1e-16 against a scale near 2, so the
  // limit is 0 with trend Zero.
  if (isFiniteNumber(value) && std::abs(value->value.re) + std::abs(value->value.im) <= 1e-13 * scale) {
    return found(number(Complex(0.0)));
  }
  return found(value);
}

Limit productLimit(const Expr* f, const Approach& a) {
  std::vector<Limit> parts;
  parts.reserve(f->count);
  // The first failed factor is returned unchanged; combining the factors and the coefficient is
  // left to multiplyLimits.
  for (uint32_t i = 0; i < f->count; ++i) {
    Limit part = limitOf(f->child(i), a);
    if (part.trend == Trend::Failed) return part;
    parts.push_back(part);
  }
  return multiplyLimits(parts.data(), static_cast<uint32_t>(parts.size()), f->value);
}

// g^n with g → 0 and n a negative real: ±∞ by the sign of g on the side for
// an integer n (+∞ for an even one), +∞ for a positive g otherwise, and the
// complex infinity where g^n is not real.
Limit powerOfZero(const Expr* base, Complex n, const Approach& a) {
  if (!n.isReal()) return infinity(Trend::ComplexInfinity);
  // An even integer exponent is positive from both sides, for example x^−2 at 0.
  if (n.isInteger() && std::fmod(n.re, 2.0) == 0) return infinity(Trend::PositiveInfinity);
  const int s = sideSign(base, a);
  if (s == 0) return failed(LimitStatus::NotFound);
  if (s > 0) return infinity(Trend::PositiveInfinity);
  // Below 0 an odd power tends to −∞ (like x^−1 from the left), while a fractional power is not
  // real.
  return infinity(n.isInteger() ? Trend::NegativeInfinity : Trend::ComplexInfinity);
}

// One-child power g^n, n a number.
Limit numericPowerLimit(const Expr* f, const Approach& a) {
  const Complex n = f->value;
  Limit base = limitOf(f->child(0), a);
  const bool positiveExponent = n.isReal() && n.re > 0;
  switch (base.trend) {
    case Trend::Failed:
      return base;
    case Trend::Bounded:
      // A bounded base raised to a positive integer stays bounded, for example sin(x)^2 at ∞.
      // Other exponents give no limit.
      return n.isRealInteger() && n.re > 0 ? base : failed(LimitStatus::NotFound);
    case Trend::Finite: {
      Expr* value = canonicalize(power(n, base.value));
      if (trendOf(value) == Trend::Failed) return failed(LimitStatus::NotFound);
      return found(value);
    }
    case Trend::Zero:
      // A zero base with a positive real exponent tends to 0.
      if (positiveExponent) return found(number(Complex(0.0)));
      return powerOfZero(f->child(0), n, a);
    case Trend::PositiveInfinity:
    case Trend::ComplexInfinity:
      if (!n.isReal()) return failed(LimitStatus::NotFound);
      // With a real exponent that is not positive the power falls to 0, for example x^−1 as x → ∞.
      if (!positiveExponent) return found(number(Complex(0.0)));
      return infinity(base.trend);
    case Trend::NegativeInfinity:
      if (!n.isReal()) return failed(LimitStatus::NotFound);
      if (!positiveExponent) return found(number(Complex(0.0)));
      // A fractional power of −∞ is not real. An integer power takes its sign from parity: (−∞)^3
      // = −∞ and (−∞)^2 = +∞.
      if (!n.isInteger()) return infinity(Trend::ComplexInfinity);
      return infinity(std::fmod(n.re, 2.0) == 0 ? Trend::PositiveInfinity : Trend::NegativeInfinity);
  }
  return failed(LimitStatus::NotFound);
}

// B^E with a symbolic exponent: B^E directly when B tends to a positive
// number and E to a finite value, else exp(lim E·ln B); a constant base
// decides ∞ exponents by its size.
Limit symbolicPowerLimit(const Expr* f, const Approach& a) {
  if (f->count != 2) return failed(LimitStatus::NotFound);
  const Expr* b = f->child(0);
  const Expr* e = f->child(1);
  Limit exponent = limitOf(e, a);
  // The exponent's limit comes first, because a constant base needs nothing else.
  if (exponent.trend == Trend::Failed) return exponent;
  const bool xInBase = containsSymbolName(b, a.x);
  if (!xInBase && (exponent.trend == Trend::PositiveInfinity || exponent.trend == Trend::NegativeInfinity)) {
    // The base's numeric value decides. 1 gives 1, and a negative base is undefined. Otherwise the
    // power grows when the base above 1 and the exponent's direction agree: 2^E with E → −∞ gives
    // 0, and 0.5^E with E → −∞ gives +∞.
    const double v = realValue(deepCopy(b));
    if (std::isnan(v)) return failed(LimitStatus::NotFound);
    if (v == 1) return found(number(Complex(1.0)));
    if (v < 0) return failed(LimitStatus::Undefined);
    const bool grows = (v > 1) == (exponent.trend == Trend::PositiveInfinity);
    return grows ? infinity(Trend::PositiveInfinity) : found(number(Complex(0.0)));
  }
  Limit base = xInBase ? limitOf(b, a) : found(deepCopy(b));
  if (base.trend == Trend::Failed) return base;
  if (base.trend == Trend::Finite && (exponent.trend == Trend::Finite || exponent.trend == Trend::Zero)) {
    const double v = realValue(deepCopy(base.value));
    // Only a positive finite base takes the direct route; 0 and negative bases go through the
    // logarithm.
    if (!std::isnan(v) && v > 0) {
      Expr* value = canonicalize(powerOf(base.value, exponent.value));
      if (trendOf(value) != Trend::Failed) return found(value);
    }
  }
  // For the remaining forms, such as (1 + 1/x)^x, the limit of E·ln B is found on copies and then
  // passed to exponentialOf.
  Expr* logarithm = canonicalize(product(Complex(1.0), deepCopy(e), call(FunctionId::Ln, deepCopy(b))));
  return exponentialOf(limitOf(logarithm, a));
}

// abs(u) → u or −u by the sign u keeps near the point on the side, so that
// the rest of the rules see a differentiable expression.
Expr* resolveAbsoluteValues(const Expr* f, const Approach& a, int depth) {
  // Subtrees without x are returned unchanged and shared with f, not copied.
  if (depth > kMaxExprDepth || !containsSymbolName(f, a.x)) return const_cast<Expr*>(f);
  if (isCallWithId(f, FunctionId::Abs) && f->count == 1) {
    Expr* u = resolveAbsoluteValues(f->child(0), a, depth + 1);
    // The inner abs calls are resolved first, and then u's sign on the side decides. For example,
    // abs(x) as x → 0 from the left becomes −x.
    const int s = sideSign(u, a);
    if (s != 0) return s > 0 ? u : product(Complex(-1.0), u);
    // An undecided sign keeps the abs call.
    return call(FunctionId::Abs, u);
  }
  if (f->count == 0) return const_cast<Expr*>(f);
  // A shallow copy keeps f unchanged, and its children are replaced by their resolved versions.
  Expr* copy = nodePool().allocate();
  copyNode(copy, f);
  for (uint32_t i = 0; i < f->count; ++i) copy->children[i] = resolveAbsoluteValues(f->child(i), a, depth + 1);
  return copy;
}

bool containsAbs(const Expr* e, int depth) {
  // Trees past the depth limit report no abs, so they go unresolved.
  if (depth > kMaxExprDepth) return false;
  if (isCallWithId(e, FunctionId::Abs)) return true;
  for (uint32_t i = 0; i < e->count; ++i) {
    if (containsAbs(e->child(i), depth + 1)) return true;
  }
  return false;
}

// The limit from one side, with the state of a fresh search.
Limit oneSide(const Expr* f, Approach a, int side) {
  // Each side starts a fresh search, so its steps do not count against the other side.
  a.side = side;
  const Search saved = g_search;
  g_search = Search{};
  const Expr* g = f;
  if (containsAbs(f, 0)) {
    g = canonicalize(resolveAbsoluteValues(deepCopy(f), a, 0));
  }
  Limit r = limitOf(g, a);
  // The outer state comes back, but this side's usedSide is kept for limitAt's two-sided decision.
  const bool usedSide = g_search.usedSide;
  g_search = saved;
  g_search.usedSide = usedSide;
  return r;
}

// Two limits are the same value: structurally, or as numbers within 1e-10.
bool sameValue(const Limit& l, const Limit& r) {
  // Trends must be equal; two infinities with the same trend match.
  if (l.trend != r.trend) return false;
  if (isInfinite(l.trend)) return true;
  if (structuralEqual(l.value, r.value)) return true;
  const double u = realValue(deepCopy(l.value));
  const double v = realValue(deepCopy(r.value));
  // The tolerance is 1e-10 relative to u, but never below 1e-10 absolute: 1 and 1 + 5e-11 match.
  return !std::isnan(u) && !std::isnan(v) && std::fabs(u - v) <= 1e-10 * std::max(1.0, std::fabs(u));
}

Expr* finish(const Limit& r, LimitStatus& status) {
  if (r.trend == Trend::Failed || r.trend == Trend::Bounded) {
    // An oscillating result has no limit and is reported as Undefined.
    status = r.trend == Trend::Bounded ? LimitStatus::Undefined : r.status;
    return nullptr;
  }
  status = LimitStatus::Found;
  // A result without a value node gets the number for its trend.
  return r.value ? r.value : infinityNumber(r.trend);
}

}  // namespace

// exp(L) for L the limit of E·ln B.
Limit exponentialOf(const Limit& l) {
  // An exponent tending to +∞ gives +∞, and one tending to −∞ gives 0. A finite one gives exp(L).
  // A bounded, complex-infinite or failed exponent fails, and a failure keeps its own status.
  switch (l.trend) {
    case Trend::PositiveInfinity: return infinity(Trend::PositiveInfinity);
    case Trend::NegativeInfinity: return found(number(Complex(0.0)));
    case Trend::Finite:
    case Trend::Zero: {
      Expr* value = canonicalize(call(FunctionId::Exp, l.value));
      if (trendOf(value) == Trend::Failed) return failed(LimitStatus::NotFound);
      return found(value);
    }
    default: return failed(l.trend == Trend::Failed ? l.status : LimitStatus::NotFound);
  }
}

Search& search() { return g_search; }

// Records how much of the pool is used and whether it had already run out.
PoolMark::PoolMark() : m_mark(nodePool().used()), m_wasOut(nodePool().outOfMemory()) {}

void PoolMark::release() {
  // No rewind is done when the pool was already out of memory at the mark.
  if (!m_wasOut) nodePool().rewindTo(m_mark);
}

Limit found(Expr* value) {
  Limit r;
  r.value = value;
  // The trend follows from the value, so an infinite value passed in gets an infinite trend, and
  // an indeterminate one becomes not found.
  r.trend = trendOf(value);
  r.status = r.trend == Trend::Failed ? LimitStatus::NotFound : LimitStatus::Found;
  return r;
}

Limit failed(LimitStatus status) {
  Limit r;
  r.status = status;
  return r;
}

Limit infinity(Trend trend) {
  Limit r;
  r.trend = trend;
  // The value is set alongside the trend, so callers that read value see the matching infinity.
  r.value = infinityNumber(trend);
  r.status = LimitStatus::Found;
  return r;
}

bool isInfinite(Trend t) {
  return t == Trend::PositiveInfinity || t == Trend::NegativeInfinity || t == Trend::ComplexInfinity;
}

Trend trendOf(const Expr* value) {
  if (value->kind == ExprKind::Number) {
    switch (value->numberTag()) {
      // Separating Zero from Finite lets the rules spot 0·∞ and g^n with g → 0.
      case NumberTag::Finite: return value->value.isZero() ? Trend::Zero : Trend::Finite;
      case NumberTag::PositiveInfinity: return Trend::PositiveInfinity;
      case NumberTag::NegativeInfinity: return Trend::NegativeInfinity;
      case NumberTag::ComplexInfinity: return Trend::ComplexInfinity;
      case NumberTag::Indeterminate: return Trend::Failed;
    }
  }
  // Any other tree, even a symbolic one, is Finite unless it is the pool's sentinel node or holds
  // a non-finite number somewhere.
  if (nodePool().isSentinel(value) || holdsNonFinite(value, 0)) return Trend::Failed;
  return Trend::Finite;
}

double realValue(const Expr* e) {
  PoolMark mark;
  Expr* v = approximate(canonicalize(deepCopy(e)));
  double r = NAN;
  // The real part is kept only when the imaginary part is within 1e-12 relative (absolute for |re|
  // < 1). For example, 2 + 1e-13·i gives 2, and i gives NaN.
  if (isFiniteNumber(v) && std::fabs(v->value.im) <= 1e-12 * std::max(1.0, std::fabs(v->value.re))) r = v->value.re;
  mark.release();
  return r;
}

int sideSign(const Expr* g, const Approach& a) {
  // usedSide is set even when the result is 0.
  g_search.usedSide = true;
  if (std::isnan(a.at) && !a.atInfinity) return 0;
  // Samples from far to near; the two nearest usable ones must agree.
  static const double kOffsets[] = {1e-2, 1e-3, 1e-4, 1e-5, 1e-6};
  // At infinity the samples go outward with the point's sign. At a finite point the offsets shrink
  // from 1e-2 to 1e-6 times max(1, |at|) on the side of approach.
  static const double kFar[] = {1e2, 1e3, 1e4, 1e6, 1e8};
  int nearest = 0, next = 0;
  for (int i = 0; i < 5; ++i) {
    double t;
    if (a.atInfinity) {
      t = isPositiveInfinity(a.point) ? kFar[i] : -kFar[i];
    } else {
      t = a.at + a.side * kOffsets[i] * std::max(1.0, std::fabs(a.at));
    }
    const Complex v = sampleAt(g, a.x, t);
    // NaN samples, exact zeros and clearly complex samples are skipped and do not shift the pair.
    if (std::isnan(v.re) || v.re == 0 || std::fabs(v.im) > 1e-9 * std::fabs(v.re)) continue;
    next = nearest;
    nearest = v.re > 0 ? 1 : -1;
  }
  // For example, signs +, +, −, − give −1. A single usable sample leaves next at 0, so the result
  // is 0.
  return nearest != 0 && nearest == next ? nearest : 0;
}

Limit multiplyLimits(const Limit* parts, uint32_t count, Complex coefficient) {
  // The rebuilt Product gathers the coefficient and the finite values; zero, bounded and infinite
  // parts are only counted.
  Expr* rebuilt = setKind(nodePool().allocate(), ExprKind::Product, 0);
  rebuilt->value = coefficient;
  bool zero = coefficient.isZero(), bounded = false, complex = false;
  int infinities = 0, sign = 1;
  for (uint32_t i = 0; i < count; ++i) {
    switch (parts[i].trend) {
      case Trend::Zero: zero = true; break;
      case Trend::Bounded: bounded = true; break;
      case Trend::PositiveInfinity: ++infinities; break;
      case Trend::NegativeInfinity: ++infinities; sign = -sign; break;
      case Trend::ComplexInfinity: ++infinities; complex = true; break;
      case Trend::Finite: rebuilt->append(parts[i].value); break;
      case Trend::Failed: return parts[i];
    }
  }
  // 0·∞ is left as not found, so limitOf can try indeterminateForm on the product.
  if (zero && infinities > 0) return failed(LimitStatus::NotFound);
  if (zero) return found(number(Complex(0.0)));  // 0 times a bounded part too
  // A bounded part times an infinity is not found; with only finite parts it is Undefined.
  if (bounded) return failed(infinities > 0 ? LimitStatus::NotFound : LimitStatus::Undefined);
  Expr* finite = canonicalize(rebuilt);
  if (infinities == 0) return found(finite);
  if (complex) return infinity(Trend::ComplexInfinity);
  const double v = realValue(finite);
  if (std::isnan(v)) {
    // A non-real coefficient makes an infinity without sign; a symbolic one
    // leaves the sign open.
    PoolMark mark;
    Expr* approx = approximate(canonicalize(deepCopy(finite)));
    const bool numeric = isFiniteNumber(approx);
    mark.release();
    return numeric ? infinity(Trend::ComplexInfinity) : failed(LimitStatus::NotFound);
  }
  // The finite factor's sign turns the direction. For example, −2·(−∞)·(+∞): −∞ flips sign to −1,
  // and v = −2 flips it back, giving +∞.
  if (v < 0) sign = -sign;
  return infinity(sign > 0 ? Trend::PositiveInfinity : Trend::NegativeInfinity);
}

Limit limitOf(const Expr* f, const Approach& a) {
  // Each call counts one step; too many steps, or an exhausted pool, stops the search.
  if (++g_search.steps > kMaxSteps || nodePool().outOfMemory()) return failed(LimitStatus::NotFound);
  // A subtree without x is its own limit; it is copied so the result does not share nodes with f.
  if (!containsSymbolName(f, a.x)) return found(deepCopy(f));
  if (a.atInfinity) {
    // A failure of atInfinityRules falls back to the general rules below.
    Limit r = atInfinityRules(f, a);
    if (r.trend != Trend::Failed) return r;
  }
  Limit r;
  switch (f->kind) {
    case ExprKind::Symbol:
      return a.atInfinity ? infinity(isPositiveInfinity(a.point) ? Trend::PositiveInfinity : Trend::NegativeInfinity)
                          : found(deepCopy(a.point));
    case ExprKind::Call:
      r = callLimit(f, a);
      break;
    case ExprKind::Sum:
      r = sumLimit(f, a);
      break;
    case ExprKind::Product:
      r = productLimit(f, a);
      break;
    case ExprKind::Power:
      r = f->count == 1 ? numericPowerLimit(f, a) : symbolicPowerLimit(f, a);
      break;
    default:
      return failed(LimitStatus::NotFound);
  }
  // Undefined is final. Only a failed Sum or Product with another status is retried as an
  // indeterminate form.
  if (r.trend != Trend::Failed || r.status == LimitStatus::Undefined) return r;
  if (f->kind != ExprKind::Sum && f->kind != ExprKind::Product) return r;
  return indeterminateForm(f, a);
}

}  // namespace limits

using namespace limits;

Expr* limitAt(const Expr* f, WStringView x, const Expr* point, int direction, LimitStatus& status) {
  // The status stays NotFound unless a limit is found; a point that contains x is refused.
  status = LimitStatus::NotFound;
  if (!f || !point || containsSymbolName(point, x)) return nullptr;
  Approach a;
  a.x = WString(x);
  a.point = point;
  a.atInfinity = isPositiveInfinity(point) || isNegativeInfinity(point);
  // A finite point must be a finite expression, and a complex-infinite point is refused next.
  if (!a.atInfinity && trendOf(point) == Trend::Failed) return nullptr;
  if (point->kind == ExprKind::Number && point->numberTag() == NumberTag::ComplexInfinity) return nullptr;
  // at is NaN for a non-numeric point, and the sampling rules then return no sample.
  a.at = a.atInfinity ? 0 : realValue(point);
  // At +∞ the only approach is from below (side −1), and at −∞ only from above.
  if (a.atInfinity) return finish(oneSide(f, a, isPositiveInfinity(point) ? -1 : 1), status);
  if (direction != 0) return finish(oneSide(f, a, direction < 0 ? -1 : 1), status);
  // Both sides: the right side only when the left one depended on its side.
  search().usedSide = false;
  Limit left = oneSide(f, a, -1);
  // usedSide was cleared before the left side, and oneSide keeps that side's flag. false here
  // means the left result did not depend on its side, so it stands for both.
  if (!search().usedSide) return finish(left, status);
  Limit right = oneSide(f, a, 1);
  const bool leftValue = left.trend != Trend::Failed && left.trend != Trend::Bounded;
  const bool rightValue = right.trend != Trend::Failed && right.trend != Trend::Bounded;
  if (leftValue && rightValue) {
    if (sameValue(left, right)) return finish(left, status);
    // A real infinity on one side and a complex one on the other (a root of
    // a negative number): the limit over the real line.
    if (left.trend == Trend::ComplexInfinity && (right.trend == Trend::PositiveInfinity ||
                                                 right.trend == Trend::NegativeInfinity)) {
      // The real infinity is returned, taken as the limit over the real line.
      return finish(right, status);
    }
    if (right.trend == Trend::ComplexInfinity && (left.trend == Trend::PositiveInfinity ||
                                                  left.trend == Trend::NegativeInfinity)) {
      return finish(left, status);
    }
    // Different values on the two sides: limitFamily turns this into an error when no direction
    // was given.
    status = LimitStatus::NotTwoSided;
    return nullptr;
  }
  if (!leftValue && !rightValue) {
    // With no value on either side, the status is Undefined only when both sides are Undefined
    // (finish maps Bounded to Undefined); otherwise it is NotFound.
    const bool undefined = finish(left, status) == nullptr && status == LimitStatus::Undefined;
    LimitStatus rs;
    finish(right, rs);
    status = undefined && rs == LimitStatus::Undefined ? LimitStatus::Undefined : LimitStatus::NotFound;
    return nullptr;
  }
  // A value on one side only.
  const Limit& missing = leftValue ? right : left;
  // The side without a value sets the status.
  status = missing.trend == Trend::Bounded || missing.status == LimitStatus::Undefined ? LimitStatus::Undefined
                                                                                        : LimitStatus::NotFound;
  return nullptr;
}

Expr* limitFamily(Expr* call) {
  // The expected arguments are the expression, a variable symbol, the point and an optional
  // integer direction; any other shape gives null.
  if (call->count < 3 || call->count > 4 || call->child(1)->kind != ExprKind::Symbol) return nullptr;
  long long direction = 0;
  if (call->count == 4 && !builtin::integerArgument(call->child(3), direction)) return nullptr;
  LimitStatus status;
  Expr* r = limitAt(call->child(0), call->child(1)->nameView(), call->child(2), static_cast<int>(direction), status);
  if (call->tag == FunctionId::LimitWithStatus) {
    // {status} or {0, limit}
    Expr* l = list(r ? 2 : 1);
    if (l->count >= 1) l->children[0] = number(Complex(static_cast<double>(status)));
    if (r && l->count == 2) l->children[1] = r;
    return l;
  }
  // Only a two-sided request with differing sides raises the message; otherwise the result is
  // returned, null when no limit was found.
  if (status == LimitStatus::NotTwoSided && direction == 0) {
    return builtin::fail(FunctionId::SimpleLimit, messages::kLimitNotTwoSided);
  }
  return r;
}

}  // namespace vantrel
