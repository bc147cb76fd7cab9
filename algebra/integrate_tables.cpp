#include "algebra/integrate_internal.h"

#include "algebra/builtin_internal.h"
#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/node_pool.h"

namespace vantrel::integration {

namespace {

using F = FunctionId;

// The placeholders of the templates: names no entry can produce, so that a
// user's own a or u is never taken for them.
constexpr WChar kPlaceholderA[] = {0xE001, u'a', 0};
constexpr WChar kPlaceholderU[] = {0xE001, u'u', 0};

Expr* num(double v) { return number(Complex(v)); }
Expr* fn(uint8_t id, Expr* v) { return call(id, v); }
Expr* times(double c, Expr* a) { return product(Complex(c), a); }
Expr* times(double c, Expr* a, Expr* b) { return product(Complex(c), a, b); }
Expr* squared(Expr* v) { return power(Complex(2.0), v); }
Expr* root(Expr* v) { return power(Complex(0.5), v); }
Expr* half(Expr* m) { return times(0.5, m); }
// c + k·m^2
Expr* quadratic(double c, double k, Expr* m) { return sum(Complex(c), times(k, squared(m))); }

// M·f(M) + g: the shape of the antiderivatives of the inverse functions.
Expr* inverseForm(uint8_t id, Expr* m, Expr* g) { return add(times(1.0, m, fn(id, m)), g); }

// ln(M + M·(1 − M^−2)^(1/2)): an antiderivative of (M·(1 − M^−2)^(1/2))^−1,
// valid on both sides of [−1, 1] (on the left up to a constant).
Expr* inverseSecantPart(Expr* m) {
  Expr* r = root(sum(Complex(1.0), times(-1.0, power(Complex(-2.0), m))));
  return fn(F::Ln, add(m, times(1.0, m, r)));
}

}  // namespace

bool isNegativeCoefficient(const Expr* e) {
  if (e->kind == ExprKind::Number) return isFiniteNumber(e) && e->value.im == 0 && e->value.re < 0;
  if (e->kind == ExprKind::Product) return e->value.im == 0 && e->value.re < 0;
  return false;
}

Expr* linearCallAntiderivative(const Expr* callNode, Expr* m, Expr* a, WStringView x) {
  Expr* r = nullptr;
  if (callNode->tag == CallTag::UserDerivativeCall) {
    // f^(n)(M) integrates to f^(n−1)(M)
    const double order = callNode->value.re - 1;
    r = order < 0.5 ? userCall(callNode->nameView(), 1) : userDerivativeCall(callNode->nameView(), 1, order);
    if (r->count == 1) r->children[0] = m;
    return divide(r, a);
  }
  switch (callNode->tag) {
    case F::Cos: r = fn(F::Sin, m); break;
    case F::Sin: r = times(-1.0, fn(F::Cos, m)); break;
    case F::Tan: r = times(-1.0, fn(F::Ln, fn(F::Cos, m))); break;
    case F::Acos: r = inverseForm(F::Acos, m, times(-1.0, root(quadratic(1.0, -1.0, m)))); break;
    case F::Asin: r = inverseForm(F::Asin, m, root(quadratic(1.0, -1.0, m))); break;
    case F::Atan: r = inverseForm(F::Atan, m, times(-0.5, fn(F::Ln, quadratic(1.0, 1.0, m)))); break;
    case F::Csc: r = subtract(fn(F::Ln, fn(F::Sin, half(m))), fn(F::Ln, fn(F::Cos, half(m)))); break;
    case F::Sec: r = fn(F::Ln, fn(F::Abs, add(fn(F::Sec, m), fn(F::Tan, m)))); break;
    case F::Cot: r = fn(F::Ln, fn(F::Sin, m)); break;
    case F::Acsc: r = inverseForm(F::Acsc, m, inverseSecantPart(m)); break;
    case F::Asec: r = inverseForm(F::Asec, m, times(-1.0, inverseSecantPart(m))); break;
    case F::Acot: r = inverseForm(F::Acot, m, times(0.5, fn(F::Ln, quadratic(1.0, 1.0, m)))); break;
    case F::Cosh: r = fn(F::Sinh, m); break;
    case F::Sinh: r = fn(F::Cosh, m); break;
    case F::Tanh: r = fn(F::Ln, fn(F::Cosh, m)); break;
    case F::Asinh: r = inverseForm(F::Asinh, m, times(-1.0, root(quadratic(1.0, 1.0, m)))); break;
    case F::Acosh:
      r = inverseForm(F::Acosh, m,
                      times(-1.0, root(sum(Complex(1.0), m)), root(sum(Complex(-1.0), m))));
      break;
    case F::Atanh: r = inverseForm(F::Atanh, m, times(0.5, fn(F::Ln, quadratic(1.0, -1.0, m)))); break;
    case F::Csch: r = subtract(fn(F::Ln, fn(F::Sinh, half(m))), fn(F::Ln, fn(F::Cosh, half(m)))); break;
    case F::Sech: r = times(2.0, fn(F::Atan, fn(F::Tanh, half(m)))); break;
    case F::Coth: r = fn(F::Ln, fn(F::Sinh, m)); break;
    case F::Asech: r = inverseForm(F::Asech, m, fn(F::Asin, m)); break;
    case F::Acsch: r = inverseForm(F::Acsch, m, fn(F::Asinh, fn(F::Abs, m))); break;
    case F::Acoth: r = inverseForm(F::Acoth, m, times(0.5, fn(F::Ln, quadratic(-1.0, 1.0, m)))); break;
    case F::Exp: r = fn(F::Exp, m); break;
    // ln: M·ln(M)/a − x, the division inside
    case F::Ln: return subtract(divide(times(1.0, m, fn(F::Ln, m)), a), symbol(x));
    // log M = ln M / ln 10
    case F::Log:
      r = divide(subtract(times(1.0, m, fn(F::Ln, m)), m), fn(F::Ln, num(10.0)));
      break;
    default: return nullptr;
  }
  return divide(r, a);
}

Expr* productOfFunctions(const Expr* f, const Expr* g, WStringView x) {
  uint8_t p = f->tag;
  uint8_t q = g->tag;
  if (p > q) std::swap(p, q);
  Expr* v = symbol(x);
  auto is = [&](uint8_t a, uint8_t b) { return p == a && q == b; };
  // tan·sec = sec', cot·csc = −csc', sech·tanh = −sech', csch·coth = −csch'
  if (is(F::Tan, F::Sec)) return fn(F::Sec, v);
  if (is(F::Csc, F::Cot)) return times(-1.0, fn(F::Csc, v));
  if (is(F::Tanh, F::Sech)) return times(-1.0, fn(F::Sech, v));
  if (is(F::Csch, F::Coth)) return times(-1.0, fn(F::Csch, v));
  // cos·sin = −(cos²)'/2, cosh·sinh = (sinh²)'/2
  if (is(F::Cos, F::Sin)) return times(-0.5, squared(fn(F::Cos, v)));
  if (is(F::Cosh, F::Sinh)) return times(0.5, squared(fn(F::Sinh, v)));
  // Circular times hyperbolic: (sin·sinh ± cos·cosh)/2 and the like.
  Expr* sinSinh = times(0.5, fn(F::Sin, v), fn(F::Sinh, v));
  Expr* cosCosh = times(0.5, fn(F::Cos, v), fn(F::Cosh, v));
  Expr* sinCosh = times(0.5, fn(F::Sin, v), fn(F::Cosh, v));
  Expr* cosSinh = times(0.5, fn(F::Cos, v), fn(F::Sinh, v));
  if (is(F::Cos, F::Sinh)) return add(sinSinh, cosCosh);
  if (is(F::Sin, F::Cosh)) return subtract(sinSinh, cosCosh);
  if (is(F::Cos, F::Cosh)) return add(sinCosh, cosSinh);
  if (is(F::Sin, F::Sinh)) return subtract(sinCosh, cosSinh);
  // cos·cot = cos²/sin = csc − sin
  if (is(F::Cos, F::Cot)) {
    return add(subtract(fn(F::Ln, fn(F::Sin, half(v))), fn(F::Ln, fn(F::Cos, half(v)))), fn(F::Cos, v));
  }
  // sin·tan = sin²/cos = sec − cos
  if (is(F::Sin, F::Tan)) {
    return subtract(fn(F::Ln, fn(F::Abs, add(fn(F::Sec, v), fn(F::Tan, v)))), fn(F::Sin, v));
  }
  return nullptr;
}

Expr* squareOfCircular(const Expr* callNode, Expr* a) {
  Expr* v = callNode->child(0);
  Expr* g = nullptr;
  switch (callNode->tag) {
    case F::Cos: g = add(times(0.25, fn(F::Sin, times(2.0, v))), half(v)); break;
    case F::Sin: g = add(times(-0.25, fn(F::Sin, times(2.0, v))), half(v)); break;
    case F::Tan: g = subtract(fn(F::Tan, v), v); break;
    case F::Csc: g = times(-1.0, fn(F::Cot, v)); break;
    case F::Sec: g = fn(F::Tan, v); break;
    case F::Cot: g = subtract(times(-1.0, v), fn(F::Cot, v)); break;
    // The hyperbolic squares: cosh² = (cosh 2v + 1)/2, sinh² = (cosh 2v − 1)/2,
    // tanh² = 1 − sech², sech² = tanh', csch² = −coth', coth² = 1 + csch².
    case F::Cosh: g = add(times(0.25, fn(F::Sinh, times(2.0, v))), half(v)); break;
    case F::Sinh: g = subtract(times(0.25, fn(F::Sinh, times(2.0, v))), half(v)); break;
    case F::Tanh: g = subtract(v, fn(F::Tanh, v)); break;
    case F::Sech: g = fn(F::Tanh, v); break;
    case F::Csch: g = times(-1.0, fn(F::Coth, v)); break;
    case F::Coth: g = subtract(v, fn(F::Coth, v)); break;
    default: return nullptr;
  }
  return divide(g, a);
}

Expr* exponentialTimesCircular(Expr* expArgument, Expr* p, Expr* trigArgument, Expr* r, bool cosine) {
  // ∫ e^u sin w = e^u (p sin w − r cos w)/(p² + r²),
  // ∫ e^u cos w = e^u (p cos w + r sin w)/(p² + r²)
  Expr* s = fn(F::Sin, trigArgument);
  Expr* c = fn(F::Cos, trigArgument);
  Expr* inner = cosine ? add(multiply(p, c), multiply(r, s)) : subtract(multiply(p, s), multiply(r, c));
  Expr* scale = add(multiply(p, p), multiply(r, r));
  return divide(multiply(fn(F::Exp, expArgument), inner), scale);
}

Expr* quadraticTemplate(Expr* s, Expr* t, double n, WStringView x) {
  const bool sNegative = isNegativeCoefficient(s);
  const bool tNegative = isNegativeCoefficient(t);
  // s' and t' are s and t made positive; the answer is built in a and u and
  // then a = t'^(1/2), u = s'^(1/2)·x, and the whole is divided by s'^(1/2).
  Expr* a = symbol(kPlaceholderA);
  Expr* u = symbol(kPlaceholderU);
  Expr* r = nullptr;
  if (n == -1) {
    if (!sNegative && !tNegative) {
      r = divide(fn(F::Atan, divide(u, a)), a);  // 1/(u² + a²)
    } else if (!sNegative && tNegative) {
      // 1/(u² − a²)
      r = divide(fn(F::Ln, divide(subtract(u, a), add(u, a))), times(2.0, a));
    } else if (sNegative && tNegative) {
      r = times(-1.0, divide(fn(F::Atan, divide(u, a)), a));  // −1/(u² + a²)
    } else {
      // 1/(a² − u²)
      r = divide(fn(F::Ln, divide(add(a, u), subtract(a, u))), times(2.0, a));
    }
  } else if (n == -0.5) {
    if (sNegative && !tNegative) {
      r = fn(F::Asin, divide(u, a));  // 1/√(a² − u²)
    } else if (!sNegative && !tNegative) {
      r = fn(F::Asinh, divide(u, a));  // 1/√(u² + a²)
    } else if (!sNegative && tNegative) {
      // 1/√(u² − a²)
      r = fn(F::Ln, add(u, root(subtract(squared(u), squared(a)))));
    }
  } else if (n == 0.5) {
    if (sNegative && !tNegative) {
      // √(a² − u²): (u·√(a² − u²) + a²·asin(u/a))/2
      r = times(0.5, add(times(1.0, u, root(subtract(squared(a), squared(u)))),
                         times(1.0, squared(a), fn(F::Asin, divide(u, a)))));
    } else if (!sNegative && !tNegative) {
      // √(u² + a²): (u·√(u² + a²) + a²·asinh(u/a))/2
      r = times(0.5, add(times(1.0, u, root(add(squared(u), squared(a)))),
                         times(1.0, squared(a), fn(F::Asinh, divide(u, a)))));
    } else if (!sNegative && tNegative) {
      // √(u² − a²): (u·√(u² − a²) − a²·ln(u + √(u² − a²)))/2
      Expr* w = root(subtract(squared(u), squared(a)));
      r = times(0.5, subtract(times(1.0, u, w), times(1.0, squared(a), fn(F::Ln, add(u, w)))));
    }
  }
  if (!r) return nullptr;
  Expr* sp = sNegative ? times(-1.0, s) : s;
  Expr* tp = tNegative ? times(-1.0, t) : t;
  r = builtin::substitute(r, a, root(tp));
  if (r) r = builtin::substitute(r, u, times(1.0, root(sp), symbol(x)));
  return r ? times(1.0, power(Complex(-0.5), sp), r) : nullptr;
}

}  // namespace vantrel::integration
