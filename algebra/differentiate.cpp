#include "algebra/differentiate.h"

#include "algebra/builtin_internal.h"
#include "algebra/canonical_form.h"
#include "core/eval_mode.h"
#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/node_pool.h"

#include <cmath>

namespace vantrel {

namespace {

// A Sum (constant c) or Product (coefficient c) with `n` slots to fill.
Expr* operation(ExprKind kind, Complex c, uint32_t n) {
  Expr* e = setKind(nodePool().allocate(), kind, n);
  if (!nodePool().isSentinel(e)) e->value = c;
  return e;
}

Expr* product3(Complex c, Expr* a, Expr* b, Expr* d) {
  Expr* e = operation(ExprKind::Product, Complex(c), 3);
  if (e->count == 3) {
    e->children[0] = a;
    e->children[1] = b;
    e->children[2] = d;
  }
  return e;
}

Expr* fn(uint8_t id, Expr* v) { return call(id, v); }
Expr* squared(Expr* v) { return power(Complex(2.0), v); }
// -1*(v^2) + 1
Expr* oneMinusSquare(Expr* v) { return sum(Complex(1.0), product(Complex(-1.0), squared(v))); }
// v^2 + 1
Expr* squarePlusOne(Expr* v) { return sum(Complex(1.0), squared(v)); }
// -1*(v^-2) + 1
Expr* oneMinusInverseSquare(Expr* v) {
  return sum(Complex(1.0), product(Complex(-1.0), power(Complex(-2.0), v)));
}

// F(v) of the chain rule f(v)' = v' · F(v) in radians, in the shapes the
// rest of the engine expects; null for a function without a derivative
// formula.
Expr* radianOuterDerivative(uint8_t id, Expr* v) {
  using F = FunctionId;
  switch (id) {
    // cos' = −sin, sin' = cos, tan' = sec²
    case F::Cos: return product(Complex(-1.0), fn(F::Sin, v));
    case F::Sin: return fn(F::Cos, v);
    case F::Tan: return squared(fn(F::Sec, v));
    // acos' = −(1 − v²)^(−1/2), asin' = (1 − v²)^(−1/2), atan' = (v² + 1)^(−1)
    case F::Acos: return product(Complex(-1.0), power(Complex(-0.5), oneMinusSquare(v)));
    case F::Asin: return power(Complex(-0.5), oneMinusSquare(v));
    case F::Atan: return power(Complex(-1.0), squarePlusOne(v));
    // csc' = −cot·csc, sec' = sec·tan, cot' = −csc²
    case F::Csc: return product(Complex(-1.0), fn(F::Cot, v), fn(F::Csc, v));
    case F::Sec: return product(Complex(1.0), fn(F::Sec, v), fn(F::Tan, v));
    case F::Cot: return product(Complex(-1.0), squared(fn(F::Csc, v)));
    // acsc' = −(v²·(1 − v^−2)^(1/2))^(−1), asec' = (v²·(1 − v^−2)^(1/2))^(−1)
    case F::Acsc:
      return product(Complex(-1.0),
                     power(Complex(-1.0), product(Complex(1.0), squared(v),
                                                  power(Complex(0.5), oneMinusInverseSquare(v)))));
    case F::Asec:
      return power(Complex(-1.0),
                   product(Complex(1.0), squared(v), power(Complex(0.5), oneMinusInverseSquare(v))));
    // acot' = −(v² + 1)^(−1)
    case F::Acot: return product(Complex(-1.0), power(Complex(-1.0), squarePlusOne(v)));
    // cosh' = sinh, sinh' = cosh, tanh' = sech²
    case F::Cosh: return fn(F::Sinh, v);
    case F::Sinh: return fn(F::Cosh, v);
    case F::Tanh: return squared(fn(F::Sech, v));
    // asinh' = (v² + 1)^(−1/2), acosh' = ((v + 1)^(1/2)·(v − 1)^(1/2))^(−1)
    case F::Asinh: return power(Complex(-0.5), squarePlusOne(v));
    case F::Acosh:
      return power(Complex(-1.0), product(Complex(1.0), power(Complex(0.5), sum(Complex(1.0), v)),
                                          power(Complex(0.5), sum(Complex(-1.0), v))));
    // atanh' = acoth' = (1 − v²)^(−1)
    case F::Atanh:
    case F::Acoth: return power(Complex(-1.0), oneMinusSquare(v));
    // csch' = −coth·csch, sech' = −sech·tanh, coth' = −csch²
    case F::Csch: return product(Complex(-1.0), fn(F::Coth, v), fn(F::Csch, v));
    case F::Sech: return product(Complex(-1.0), fn(F::Sech, v), fn(F::Tanh, v));
    case F::Coth: return product(Complex(-1.0), squared(fn(F::Csch, v)));
    // asech' = −(v·(1 − v²)^(1/2))^(−1), acsch' = −(|v|·(v² + 1)^(1/2))^(−1)
    case F::Asech:
      return product(Complex(-1.0),
                     power(Complex(-1.0), product(Complex(1.0), v, power(Complex(0.5), oneMinusSquare(v)))));
    case F::Acsch:
      return product(Complex(-1.0), power(Complex(-1.0), product(Complex(1.0), fn(F::Abs, v),
                                                                 power(Complex(0.5), squarePlusOne(v)))));
    // log' = (v·ln 10)^(−1), ln' = v^(−1), exp' = exp
    case F::Log: return power(Complex(-1.0), product(Complex(1.0), v, fn(F::Ln, number(Complex(10.0)))));
    case F::Ln: return power(Complex(-1.0), v);
    case F::Exp: return fn(F::Exp, v);
    default: return nullptr;
  }
}

// F(v) in the angle unit in force: in degree mode the circular functions
// read their argument in degrees (sin(v)' = π/180·cos(v)) and the inverse
// ones give degrees (asin(v)' = 180/π·(1 − v²)^(−1/2)), so that a
// derivative is the slope of the function as it is evaluated.
Expr* outerDerivative(uint8_t id, Expr* v) {
  Expr* d = radianOuterDerivative(id, v);
  if (!d || angleMode() != AngleMode::Degrees) return d;
  if (takesAngleArgument(id)) return product(Complex(1.0 / 180.0), d, symbolChar(CharCode::Pi));
  if (givesAngleResult(id)) return product(Complex(180.0), d, power(Complex(-1.0), symbolChar(CharCode::Pi)));
  return d;
}

class Differentiator {
 public:
  explicit Differentiator(WStringView x) : m_x(x) {}

  Expr* derive(const Expr* u, int depth) {
    if (depth > kMaxExprDepth) {
      nodePool().markOutOfMemory();
      return nullptr;
    }
    if (!containsSymbolName(u, m_x)) return number(Complex(0.0));
    switch (u->kind) {
      case ExprKind::Symbol: return number(Complex(1.0));
      case ExprKind::Sum: return sumRule(u, depth);
      case ExprKind::Product: return productRule(u, depth);
      case ExprKind::Power: return powerRule(u, depth);
      case ExprKind::Call: return callRule(u, depth);
      case ExprKind::Number:
      case ExprKind::List:
      case ExprKind::Equation:
      case ExprKind::Relation:
      case ExprKind::Table:
      case ExprKind::FractionBox: break;
    }
    return unevaluated(u);
  }

 private:
  // D(u, x) as the call itself, for what has no rule.
  Expr* unevaluated(const Expr* u) {
    Expr* copy = deepCopy(u);
    if (!copy) return nullptr;
    Expr* d = callWithSlots(FunctionId::D, 2);
    if (d->count == 2) {
      d->children[0] = copy;
      d->children[1] = symbol(m_x);
    }
    return d;
  }

  // (u1 + ... + uk)' = u1' + ... + uk'
  Expr* sumRule(const Expr* u, int depth) {
    Expr* s = operation(ExprKind::Sum, Complex(0.0), u->count);
    for (uint32_t i = 0; i < s->count; ++i) {
      Expr* d = derive(u->child(i), depth + 1);
      if (!d) return nullptr;
      s->children[i] = d;
    }
    return s;
  }

  // (c·f1···fk)' = Σ c·f1···fi'···fk
  Expr* productRule(const Expr* u, int depth) {
    Expr* s = operation(ExprKind::Sum, Complex(0.0), u->count);
    for (uint32_t i = 0; i < s->count; ++i) {
      Expr* d = derive(u->child(i), depth + 1);
      if (!d) return nullptr;
      Expr* term = operation(ExprKind::Product, u->value, u->count);
      for (uint32_t j = 0; j < term->count; ++j) term->children[j] = j == i ? d : u->child(j);
      s->children[i] = term;
    }
    return s;
  }

  Expr* powerRule(const Expr* u, int depth) {
    if (u->count == 1) {
      // (b^n)' = n·b^(n−1)·b'
      Expr* b = u->child(0);
      Expr* db = derive(b, depth + 1);
      if (!db) return nullptr;
      return product(u->value, power(u->value - Complex(1.0), b), db);
    }
    if (u->count < 2 || u->value != Complex(1.0)) return unevaluated(u);
    Expr* a = u->child(0);
    Expr* b = u->child(1);
    if (u->count > 2) {
      // A tower a^b^c^... is a^(b^c^...): the exponent is the rest of it.
      b = setKind(nodePool().allocate(), ExprKind::Power, u->count - 1);
      if (nodePool().isSentinel(b)) return nullptr;
      for (uint32_t i = 1; i < u->count; ++i) b->children[i - 1] = u->child(i);
    }
    // (a^x)' = a^x·ln(a)   (a a number)
    if (a->kind == ExprKind::Number && b->kind == ExprKind::Symbol) {
      return product(Complex(1.0), const_cast<Expr*>(u), fn(FunctionId::Ln, a));
    }
    // (a^b)' = a^b·(b·a'·a^(−1) + ln(a)·b')
    Expr* da = derive(a, depth + 1);
    Expr* db = da ? derive(b, depth + 1) : nullptr;
    if (!db) return nullptr;
    Expr* inner = sum(Complex(0.0), product3(Complex(1.0), b, da, power(Complex(-1.0), a)),
                      product(Complex(1.0), fn(FunctionId::Ln, a), db));
    return multiply(raise(a, b), inner);
  }

  Expr* callRule(const Expr* u, int depth) {
    // D(SimpleIntegrate(g, x), x) = g
    if (u->tag == FunctionId::SimpleIntegrate && u->count == 2 && isSymbolNamed(u->child(1), m_x)) {
      return u->child(0);
    }
    if (u->count != 1) return unevaluated(u);
    Expr* v = u->child(0);
    Expr* outer = nullptr;
    if (u->tag == CallTag::UserFunctionCall || u->tag == CallTag::UserDerivativeCall) {
      // f(v)' = f'(v)·v', f^(n)(v)' = f^(n+1)(v)·v'
      const double order = u->tag == CallTag::UserDerivativeCall ? u->value.re + 1 : 1;
      outer = userDerivativeCall(u->nameView(), 1, order);
      if (outer->count == 1) outer->children[0] = v;
    } else {
      outer = outerDerivative(u->tag, v);
      if (!outer) return unevaluated(u);
    }
    Expr* dv = derive(v, depth + 1);
    if (!dv) return nullptr;
    // ln, log and exp keep the plain product v'·F, which the log and
    // exponential rules of the simplifier recognise.
    if (u->tag == FunctionId::Ln || u->tag == FunctionId::Log || u->tag == FunctionId::Exp) {
      return product(Complex(1.0), dv, outer);
    }
    return multiply(dv, outer);
  }

  WStringView m_x;
};

}  // namespace

Expr* differentiate(const Expr* u, WStringView x) {
  if (!u) return nullptr;
  return Differentiator(x).derive(u, 0);
}

Expr* differentiateTimes(const Expr* f, WStringView x, long long n) {
  Expr* r = const_cast<Expr*>(f);
  NodePool& pool = nodePool();
  for (long long k = 0; k < n; ++k) {
    if (!containsSymbolName(r, x)) return number(Complex(0.0));
    r = differentiate(r, x);
    if (!r || pool.outOfMemory()) return nullptr;
    r = canonicalize(r);
    if (pool.outOfMemory()) return nullptr;
  }
  return r;
}

Expr* differentiationFamily(Expr* call) {
  if (call->count < 2 || call->child(1)->kind != ExprKind::Symbol) return nullptr;
  long long n = 1;
  if (call->count == 3 && !builtin::integerArgument(call->child(2), n)) return nullptr;
  const WString x(call->child(1)->nameView());
  return differentiateTimes(call->child(0), x, n);
}

}  // namespace vantrel
