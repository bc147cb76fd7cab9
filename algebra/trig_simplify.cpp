// Simplify's trigonometric step: a small search over combinations of the
// rewritings of trig_rewrites.cpp, keeping the smallest candidate that agrees
// with the input at sample points.
#include "algebra/trig_simplify.h"

#include "algebra/trig_simplify_internal.h"

#include "core/complex_power.h"
#include "core/eval_mode.h"
#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/math_constants.h"
#include "core/node_pool.h"
#include "numeric/function_evaluation.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace vantrel {
namespace {

// Sample points of the value guard, and how many must give a value.
constexpr int kSamples = 5;
constexpr int kMinimumAgreeing = 3;
// Rewritten numerator and denominator larger than this (in nodes) are not
// searched further: expansions of high powers only grow.
constexpr uint32_t kMaxWorkNodes = 600;

// --- The value guard ----------------------------------------------------------------

// Numeric value of a tree with its variables bound to numbers; nothing for a
// node it cannot evaluate (lists, user functions, infinities) or a value
// outside a function's domain.
class Evaluator {
 public:
  Evaluator(const std::vector<WString>& names, const std::vector<double>& values)
      : m_names(names), m_values(values) {}

  std::optional<Complex> operator()(const Expr* e, int depth = 0) const {
    if (depth > kMaxExprDepth) return std::nullopt;
    switch (e->kind) {
      case ExprKind::Number:
        if (e->numberTag() != NumberTag::Finite) return std::nullopt;
        return e->value;
      case ExprKind::Symbol:
        return symbolValue(e);
      case ExprKind::Sum: {
        Complex total = e->value;
        for (uint32_t i = 0; i < e->count; ++i) {
          const auto v = (*this)(e->child(i), depth + 1);
          if (!v) return std::nullopt;
          total += *v;
        }
        return total;
      }
      case ExprKind::Product: {
        Complex total = e->value;
        for (uint32_t i = 0; i < e->count; ++i) {
          const auto v = (*this)(e->child(i), depth + 1);
          if (!v) return std::nullopt;
          total = total * *v;
        }
        return total;
      }
      case ExprKind::Power: {
        if (e->count == 0) return std::nullopt;
        // one child: child^value; more: the right-nested tower a^(b^(...))
        auto top = e->count == 1 ? std::optional<Complex>(e->value) : (*this)(e->child(e->count - 1), depth + 1);
        for (uint32_t i = e->count == 1 ? 1 : e->count - 1; i-- > 0 && top;) {
          const auto base = (*this)(e->child(i), depth + 1);
          if (!base) return std::nullopt;
          top = power(*base, *top);
        }
        return finite(top);
      }
      case ExprKind::Call: {
        if (isUserCall(e)) return opaqueValue(e, depth);
        if (e->count == 1) {
          const auto a = (*this)(e->child(0), depth + 1);
          if (!a) return std::nullopt;
          return finite(evaluateProgramFunction(e->tag, *a, angleMode()));
        }
        if (e->count == 2) {
          const auto a = (*this)(e->child(0), depth + 1);
          const auto b = a ? (*this)(e->child(1), depth + 1) : std::nullopt;
          if (!b) return std::nullopt;
          return finite(evaluateFunction2(e->tag, *a, *b));
        }
        return std::nullopt;
      }
      default:
        return std::nullopt;
    }
  }

 private:
  static std::optional<Complex> finite(std::optional<Complex> z) {
    if (!z || !std::isfinite(z->re) || !std::isfinite(z->im)) return std::nullopt;
    return z;
  }

  // A user function nothing is known about stands for a fixed smooth
  // function of its name and arguments, the same in the input and in every
  // candidate, so that rewritings around it can still be checked.
  std::optional<Complex> opaqueValue(const Expr* e, int depth) const {
    double seed = e->tag + 0.5 * e->value.re;
    for (const WChar c : e->nameView()) seed += 0.37 * c;
    Complex sum(seed);
    for (uint32_t i = 0; i < e->count; ++i) {
      const auto v = (*this)(e->child(i), depth + 1);
      if (!v) return std::nullopt;
      sum += Complex(0.7 * (i + 1)) * *v;
    }
    return Complex(1.5 + std::sin(sum.re) * std::cosh(0.1 * sum.im), std::cos(sum.re) * std::sinh(0.1 * sum.im));
  }

  std::optional<Complex> symbolValue(const Expr* e) const {
    if (isSymbolNamed(e, CharCode::Pi)) return Complex(kPi);
    if (isSymbolNamed(e, CharCode::E)) return Complex(kE);
    if (isSymbolNamed(e, CharCode::Gamma)) return Complex(kEulerGamma);
    for (size_t i = 0; i < m_names.size(); ++i) {
      if (e->nameView() == WStringView(m_names[i])) return Complex(m_values[i]);
    }
    return std::nullopt;
  }

  const std::vector<WString>& m_names;
  const std::vector<double>& m_values;
};

bool containsCircular(const Expr* e) {
  if (e->kind == ExprKind::Call && e->tag <= FunctionId::Cot && e->tag != FunctionId::Acos &&
      e->tag != FunctionId::Asin && e->tag != FunctionId::Atan) {
    return true;
  }
  if (e->kind == ExprKind::Number || e->kind == ExprKind::Symbol) return false;
  for (uint32_t i = 0; i < e->count; ++i) {
    if (containsCircular(e->child(i))) return true;
  }
  return false;
}

// The input's values at a few irregular points per variable, spread over
// every quadrant (so that |cos x| and cos x differ somewhere) and off the
// zeros and poles at multiples of a right angle; a candidate passes when it
// has the input's value wherever the input has one, at enough points.
class ValueGuard {
 public:
  bool prepare(const Expr* input) {
    collectVariables(input, m_names);
    // (−3, 3) in radians; in degrees and gradians the same share of a turn
    // when there are angles (hyperbolic functions alone take the plain numbers)
    const bool angles = angleMode() != AngleMode::Radians && containsCircular(input);
    const double unit = angles ? radiansToAngle(angleMode()) : 1.0;
    for (int p = 0; p < kSamples; ++p) {
      std::vector<double> point;
      for (size_t k = 0; k < m_names.size(); ++k) {
        const double t = 0.1 + (p + 1) * 0.6180339887 + static_cast<double>(k) * 0.4142135623;
        point.push_back(unit * (6.0 * (t - std::floor(t)) - 3.0));
      }
      m_points.push_back(point);
      m_reference.push_back(Evaluator(m_names, m_points.back())(input));
    }
    const auto defined = std::count_if(m_reference.begin(), m_reference.end(), [](const auto& v) { return v.has_value(); });
    return defined >= kMinimumAgreeing;
  }

  bool agrees(const Expr* candidate) const {
    int compared = 0;
    for (size_t p = 0; p < m_points.size(); ++p) {
      if (!m_reference[p]) continue;
      const auto v = Evaluator(m_names, m_points[p])(candidate);
      if (!v) return false;
      const Complex a = *m_reference[p];
      const double scale = std::max({1.0, std::hypot(a.re, a.im), std::hypot(v->re, v->im)});
      if (std::hypot(a.re - v->re, a.im - v->im) > 1e-9 * scale) return false;
      ++compared;
    }
    return compared >= kMinimumAgreeing;
  }

 private:
  std::vector<WString> m_names;
  std::vector<std::vector<double>> m_points;
  std::vector<std::optional<Complex>> m_reference;
};

// --- The search -------------------------------------------------------------------------

class Search {
 public:
  Search(Expr* input, const ValueGuard& guard) : m_best(input), m_bestSize(nodeCount(input)), m_guard(guard) {}

  Expr* best() const { return m_best; }

  // Keeps the candidate (built after `mark`) when it is smaller than the
  // best so far and passes the guard; otherwise releases its nodes.
  void offer(Expr* candidate, uint32_t mark) {
    NodePool& pool = nodePool();
    if (!candidate || pool.outOfMemory() || nodeCount(candidate) >= m_bestSize || !m_guard.agrees(candidate)) {
      release(mark);
      return;
    }
    m_best = candidate;
    m_bestSize = nodeCount(candidate);
    m_bestEnd = pool.used();
  }

  // Gives back the nodes made after `mark` unless the best candidate is among them.
  void release(uint32_t mark) {
    if (m_bestEnd <= mark) nodePool().rewindTo(mark);
  }

  // Whether the step just built failed (null or out of pool); releases it if so.
  bool failed(uint32_t mark, std::initializer_list<const Expr*> parts) {
    bool bad = nodePool().outOfMemory();
    uint32_t size = 0;
    for (const Expr* p : parts) {
      bad = bad || !p;
      if (p) size += nodeCount(p);
    }
    if (bad || size > kMaxWorkNodes) {
      release(mark);
      return true;
    }
    return false;
  }

 private:
  Expr* m_best;
  uint32_t m_bestSize;
  uint32_t m_bestEnd = 0;
  const ValueGuard& m_guard;
};

// Candidate from a numerator and denominator in sin and cos: as they are,
// contracted to sums of angles, or with powers reduced to multiple angles.
void offerFinishes(Search& search, Expr* num, Expr* den) {
  NodePool& pool = nodePool();
  for (int finish = 0; finish < 6; ++finish) {
    const uint32_t mark = pool.used();
    Expr* n = num;
    Expr* d = den;
    switch (finish) {
      case 1:
        n = trig::contract(num);
        d = n ? trig::contract(den) : nullptr;
        break;
      case 2:
        n = trig::reducePowers(num);
        d = n ? trig::reducePowers(den) : nullptr;
        n = n && d ? trig::contract(n) : nullptr;
        d = n ? trig::contract(d) : nullptr;
        break;
      case 3:
        // common factors of the terms, so that they cancel against the other part
        if (num->kind != ExprKind::Sum && den->kind != ExprKind::Sum) continue;
        n = trig::commonFactor(num);
        d = n ? trig::commonFactor(den) : nullptr;
        break;
      case 4:
        // a common polynomial factor in the only function of the angle (a
        // denominator of one term cancels in the canonical form already)
        if (den->kind != ExprKind::Sum || !trig::cancelCommonPolynomial(num, den, n, d)) {
          search.release(mark);
          continue;
        }
        break;
      case 5:
        // through the conjugate of a denominator linear in the sine
        if (den->kind != ExprKind::Sum || !trig::cancelByConjugate(num, den, n, d)) {
          search.release(mark);
          continue;
        }
        break;
      default:
        break;
    }
    if (!n || !d || pool.outOfMemory()) {
      search.release(mark);
      continue;
    }
    search.offer(trig::quotientOf(n, d), mark);
  }
}

Expr* searchOnce(Expr* e, const ValueGuard& guard) {
  NodePool& pool = nodePool();
  Search search(e, guard);
  uint32_t mark = pool.used();
  search.offer(trig::contract(e), mark);
  for (const bool angles : {false, true}) {
    const uint32_t outer = pool.used();
    Expr *num = nullptr, *den = nullptr;
    if (!trig::splitTrigFraction(e, num, den) || search.failed(outer, {num, den})) continue;
    if (angles) {
      num = trig::expandAngles(num);
      den = num ? trig::expandAngles(den) : nullptr;
      if (search.failed(outer, {num, den})) continue;
    }
    for (int squares = 0; squares < 3; ++squares) {
      const uint32_t inner = pool.used();
      Expr* n = num;
      Expr* d = den;
      if (squares > 0) {
        n = trig::replaceSquares(num, squares == 1);
        d = n ? trig::replaceSquares(den, squares == 1) : nullptr;
      }
      if (search.failed(inner, {n, d})) continue;
      offerFinishes(search, n, d);
      search.release(inner);
    }
    search.release(outer);
  }
  return search.best();
}

Expr* simplifyOne(Expr* e) {
  if (!trig::containsTrig(e) || nodePool().outOfMemory()) return e;
  ValueGuard guard;
  if (!guard.prepare(e)) return e;
  // A second pass finds what the first one's result still allows
  // (a contraction after a cancellation, say).
  Expr* r = searchOnce(e, guard);
  // one call of a variable (tan x) is as small as a non-constant form gets
  return r == e || nodeCount(r) <= 2 ? r : searchOnce(r, guard);
}

}  // namespace

Expr* simplifyTrigonometric(Expr* e) {
  if (e->kind == ExprKind::List || e->kind == ExprKind::Equation) {
    std::vector<Expr*> parts;
    bool changed = false;
    for (uint32_t i = 0; i < e->count; ++i) {
      parts.push_back(simplifyTrigonometric(e->child(i)));
      changed = changed || parts.back() != e->child(i);
    }
    if (!changed) return e;
    Expr* copy = setKind(nodePool().allocate(), e->kind, e->count);
    if (nodePool().isSentinel(copy)) return e;
    copyNode(copy, e);
    for (uint32_t i = 0; i < e->count; ++i) copy->children[i] = parts[i];
    return copy;
  }
  return simplifyOne(e);
}

}  // namespace vantrel
