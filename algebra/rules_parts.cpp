// Symbolic real and imaginary parts. Symbols (variables and the constants
// π, e, γ) are taken as real, so re(x + 2i·y) = x and im(x + 2i·y) = 2y.
#include "algebra/rules_internal.h"
#include "algebra/simplification_rules.h"
#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/node_pool.h"

namespace vantrel {

namespace {

// Highest integer power expanded by repeated multiplication.
constexpr double kMaxExpandedPower = 8;

struct Parts {
  Expr* re = nullptr;
  Expr* im = nullptr;
};

bool splitAt(Expr* e, Parts& out, int depth);

Expr* plus(Expr* a, Expr* b) {
  if (isZero(a)) return b;
  if (isZero(b)) return a;
  return add(a, b);
}
Expr* minus(Expr* a, Expr* b) {
  if (isZero(b)) return a;
  if (isZero(a)) return negate(b);
  return subtract(a, b);
}
Expr* times(Expr* a, Expr* b) {
  if (isZero(a) || isZero(b)) return number(0.0);
  if (isRealValue(a, 1)) return b;
  if (isRealValue(b, 1)) return a;
  return multiply(a, b);
}

// (a + bi)(c + di) = (ac − bd) + (ad + bc)i
Parts multiplyParts(const Parts& x, const Parts& y) {
  return {minus(times(x.re, y.re), times(x.im, y.im)), plus(times(x.re, y.im), times(x.im, y.re))};
}

// Calls whose value is real whatever their argument.
bool alwaysReal(uint8_t id) {
  return id == FunctionId::Abs || id == FunctionId::Arg || id == FunctionId::Re || id == FunctionId::Im;
}

// The parts of a node that cannot be split: re(e) and im(e) left as calls.
void unsplit(Expr* e, Parts& out) {
  out = {call(FunctionId::Re, e), call(FunctionId::Im, e)};
}

bool splitAt(Expr* e, Parts& out, int depth) {
  if (depth > kMaxExprDepth) {
    nodePool().markOutOfMemory();
    return false;
  }
  switch (e->kind) {
    case ExprKind::Number:
      if (e->numberTag() != NumberTag::Finite) {
        out = {e, number(0.0)};
        return true;
      }
      out = {number(e->value.re), number(e->value.im)};
      return true;
    case ExprKind::Symbol:
      out = {e, number(0.0)};
      return true;
    case ExprKind::Sum: {
      Parts total{number(e->value.re), number(e->value.im)};
      for (uint32_t i = 0; i < e->count; ++i) {
        Parts p;
        if (!splitAt(e->child(i), p, depth + 1)) return false;
        total = {plus(total.re, p.re), plus(total.im, p.im)};
      }
      out = total;
      return true;
    }
    case ExprKind::Product: {
      Parts total{number(e->value.re), number(e->value.im)};
      for (uint32_t i = 0; i < e->count; ++i) {
        Parts p;
        if (!splitAt(e->child(i), p, depth + 1)) return false;
        total = multiplyParts(total, p);
      }
      out = total;
      return true;
    }
    case ExprKind::Power: {
      Parts base;
      if (!splitAt(e->child(0), base, depth + 1)) return false;
      if (e->count != 1) {
        // base^exponent with real base and exponents is taken as real.
        bool real = isZero(base.im);
        for (uint32_t i = 1; i < e->count && real; ++i) {
          Parts p;
          if (!splitAt(e->child(i), p, depth + 1)) return false;
          real = isZero(p.im);
        }
        if (real) {
          out = {e, number(0.0)};
        } else {
          unsplit(e, out);
        }
        return true;
      }
      const Complex n = e->value;
      if (isZero(base.im) && n.isReal()) {
        out = {e, number(0.0)};  // a real base to a real power is taken as real
        return true;
      }
      if (n.isRealInteger() && n.re >= 1 && n.re <= kMaxExpandedPower) {
        Parts total = base;
        for (int k = 1; k < static_cast<int>(n.re); ++k) total = multiplyParts(total, base);
        out = total;
        return true;
      }
      unsplit(e, out);
      return true;
    }
    case ExprKind::Call: {
      if (alwaysReal(e->tag) && !isUserCall(e)) {
        out = {e, number(0.0)};
        return true;
      }
      for (uint32_t i = 0; i < e->count; ++i) {
        Parts p;
        if (!splitAt(e->child(i), p, depth + 1) || !isZero(p.im)) {
          unsplit(e, out);
          return true;
        }
      }
      out = {e, number(0.0)};  // a function of real arguments is taken as real
      return true;
    }
    case ExprKind::List:
    case ExprKind::Equation: {
      Expr* re = setKind(nodePool().allocate(), e->kind, e->count);
      Expr* im = setKind(nodePool().allocate(), e->kind, e->count);
      for (uint32_t i = 0; i < e->count; ++i) {
        Parts p;
        if (!splitAt(e->child(i), p, depth + 1)) return false;
        re->children[i] = p.re;
        im->children[i] = p.im;
      }
      out = {re, im};
      return true;
    }
    case ExprKind::Relation:
    case ExprKind::Table:
    case ExprKind::FractionBox:
      return false;
  }
  return false;
}

}  // namespace

Expr* realPart(Expr* e) {
  Parts p;
  return e && splitAt(e, p, 0) ? p.re : nullptr;
}

Expr* imaginaryPart(Expr* e) {
  Parts p;
  return e && splitAt(e, p, 0) ? p.im : nullptr;
}

}  // namespace vantrel
