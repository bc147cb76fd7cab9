// The polynomial functions of the built-in library: each calling form read
// from the call and handed to the routines of algebra/polynomial.h.
#include "algebra/polynomial.h"
#include "algebra/poly_factor.h"

#include "algebra/builtin_internal.h"
#include "algebra/canonical_form.h"
#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/node_pool.h"

#include <cmath>

namespace vantrel {

namespace {

// The one variable shared by p and q (false when either has another one).
bool sharedVariable(const Expr* p, const Expr* q, WString& x) {
  WString a, b;
  if (!findSingleVariable(p, a) || !findSingleVariable(q, b)) return false;
  if (a.empty()) a = b;
  if (b.empty()) b = a;
  if (a.empty() || a != b) return false;
  x = a;
  return true;
}

// (p, q, x) or (p, q) with one shared variable; p and q expanded.
bool divisionArguments(Expr* call, Expr*& p, Expr*& q, WString& x) {
  if (call->count == 3) {
    if (call->child(2)->kind != ExprKind::Symbol) return false;
    x = WString(call->child(2)->nameView());
  } else if (call->count != 2 || !sharedVariable(call->child(0), call->child(1), x)) {
    return false;
  }
  p = expand(call->child(0));
  q = expand(call->child(1));
  return p && q;
}

bool flagArgument(const Expr* call, uint32_t index) {
  return call->count > index && !isZero(call->child(index));
}

Expr* degree(Expr* call) {
  if (call->count != 2 || call->child(1)->kind != ExprKind::Symbol) return nullptr;
  Expr* p = expand(call->child(0));
  return p ? number(degreeIn(p, call->child(1)->nameView())) : nullptr;
}

Expr* coefficient(Expr* call) {
  if (call->count != 3 || call->child(1)->kind != ExprKind::Symbol || !isFiniteNumber(call->child(2))) return nullptr;
  Expr* p = expand(call->child(0));
  return p ? coefficientOf(p, call->child(1)->nameView(), call->child(2)->value) : nullptr;
}

Expr* division(Expr* call) {
  Expr *p = nullptr, *q = nullptr;
  WString x;
  if (!divisionArguments(call, p, q, x)) return nullptr;
  Expr *quotient = nullptr, *remainder = nullptr;
  if (!polyDivide(p, q, x, quotient, remainder)) return nullptr;
  if (call->tag == FunctionId::Quotient) return quotient;
  if (call->tag == FunctionId::Remainder) return remainder;
  Expr* l = list(2);
  if (l->count == 2) {
    l->children[0] = quotient;
    l->children[1] = remainder;
  }
  return l;
}

// gcd and lcm of two polynomials; two numbers are left to the numeric rules.
Expr* gcdOrLcm(Expr* call) {
  if (call->count < 2 || call->count > 3) return nullptr;
  if (isNumber(call->child(0)) && isNumber(call->child(1))) return nullptr;
  Expr *p = nullptr, *q = nullptr;
  WString x;
  if (!divisionArguments(call, p, q, x)) return nullptr;
  return call->tag == FunctionId::Gcd ? polyGcd(p, q, x) : polyLcm(p, q, x);
}

Expr* numeratorOrDenominator(Expr* call) {
  if (call->count < 1 || call->count > 2) return nullptr;
  Expr *n = nullptr, *d = nullptr;
  splitFraction(call->child(0), flagArgument(call, 1), n, d);
  return call->tag == FunctionId::Numerator ? n : d;
}

// The coefficients of p in x from the highest power down; 0 when p is not
// a polynomial.
Expr* isPoly(Expr* call) {
  if (call->count != 2 || call->child(1)->kind != ExprKind::Symbol) return nullptr;
  const WStringView x = call->child(1)->nameView();
  if (!isPolynomial(call->child(0))) return number(Complex(0.0));
  Expr* p = expand(call->child(0));
  if (!p) return nullptr;
  std::vector<Expr*> c;
  if (!coefficientList(p, x, c, 1000)) return number(Complex(0.0));
  Expr* l = list(static_cast<uint32_t>(c.size()));
  for (uint32_t i = 0; i < l->count; ++i) l->children[i] = c[c.size() - 1 - i];
  return l;
}

// Σ_{k=1}^{n} k^j as a polynomial in n (Faulhaber's formula):
// (1/(j+1)) Σ_{i=0}^{j} C(j+1, i) B_i n^(j+1−i), with B_1 = +1/2.
Expr* powerSum(int j, Expr* n) {
  std::vector<double> bernoulli(static_cast<size_t>(j) + 1, 0.0);
  for (int m = 0; m <= j; ++m) {
    // B_m = 1 − Σ_{i<m} C(m, i) B_i / (m − i + 1)   (the B_1 = +1/2 convention)
    double b = 1;
    double binomial = 1;  // C(m, i)
    for (int i = 0; i < m; ++i) {
      b -= binomial * bernoulli[i] / (m - i + 1);
      binomial = binomial * (m - i) / (i + 1);
    }
    bernoulli[m] = m > 1 && m % 2 == 1 ? 0.0 : b;  // odd ones beyond B_1 vanish
  }
  Expr* s = setKind(nodePool().allocate(), ExprKind::Sum, static_cast<uint32_t>(j) + 1);
  if (nodePool().isSentinel(s)) return s;
  double binomial = 1;  // C(j+1, i)
  for (int i = 0; i <= j; ++i) {
    s->children[i] = product(Complex(binomial * bernoulli[i] / (j + 1)), power(Complex(j + 1.0 - i), n));
    binomial = binomial * (j + 1 - i) / (i + 1);
  }
  return s;
}

// Σ_{k=a}^{b} f for a polynomial f in k and bounds that are not both
// numbers: Σ_j c_j (S_j(b) − S_j(a − 1)) with the power sums S_j.
Expr* symbolicPolynomialSum(Expr* f, WStringView k, Expr* a, Expr* b) {
  if (!isPolynomial(f)) return nullptr;
  Expr* p = expand(f);
  std::vector<Expr*> c;
  if (!p || !coefficientList(p, k, c, 30)) return nullptr;
  if (containsSymbolName(a, k) || containsSymbolName(b, k)) return nullptr;
  Expr* below = canonicalize(sum(Complex(-1.0), a));
  Expr* total = setKind(nodePool().allocate(), ExprKind::Sum, static_cast<uint32_t>(c.size()));
  if (nodePool().isSentinel(total)) return nullptr;
  for (size_t j = 0; j < c.size(); ++j) {
    total->children[j] = product(Complex(1.0), c[j], difference(powerSum(static_cast<int>(j), b), powerSum(static_cast<int>(j), below)));
  }
  Expr* r = expand(canonicalize(total));
  // The rational coefficients come from doubles: residues of cancelled
  // terms (1e-17 and the like) are dropped.
  auto tiny = [](Complex z) { return std::hypot(z.re, z.im) < 1e-12; };
  if (r && r->kind == ExprKind::Sum) {
    if (tiny(r->value)) r->value = Complex(0.0);
    for (uint32_t i = r->count; i-- > 0;) {
      const Expr* t = r->child(i);
      if (t->kind == ExprKind::Product && tiny(t->value)) r->removeChild(i);
    }
    r = canonicalize(r);
  }
  return r;
}

// Sum or Product of f over k = a, a+1, ..., b. Terms that come out as numbers
// are accumulated at once (and their nodes released), so long numeric ranges
// do not fill the pool.
Expr* rangeOperation(Expr* call) {
  const bool isSum = call->tag == FunctionId::Sum;
  Expr* f = call->child(0);
  Expr* k = call->child(1);
  double a = 0, b = 0;
  // A symbolic bound (an infinite one is not): the closed form of a
  // polynomial sum.
  Expr* lower = call->child(2);
  Expr* upper = call->child(3);
  if (isSum && k->kind == ExprKind::Symbol && (!isNumber(lower) || !isNumber(upper)) &&
      (!isNumber(lower) || isFiniteNumber(lower)) && (!isNumber(upper) || isFiniteNumber(upper))) {
    return symbolicPolynomialSum(f, k->nameView(), lower, upper);
  }
  if (k->kind != ExprKind::Symbol || !builtin::realArgument(call->child(2), a) ||
      !builtin::realArgument(call->child(3), b) || a != std::floor(a) || b != std::floor(b)) {
    return nullptr;
  }
  if (b < a) return number(Complex(isSum ? 0.0 : 1.0));
  if (b - a + 1 > builtin::kMaxCreatedElements) return builtin::tooManyElements();
  NodePool& pool = nodePool();
  Complex total(isSum ? 0.0 : 1.0);
  std::vector<Expr*> symbolic;
  for (double i = a; i <= b; ++i) {
    const uint32_t mark = pool.used();
    Expr* term = builtin::substitute(f, k, number(Complex(i)));
    if (!term) return nullptr;
    term = canonicalize(term);
    if (pool.outOfMemory()) return nullptr;
    if (isFiniteNumber(term)) {
      total = isSum ? total + term->value : total * term->value;
      pool.rewindTo(mark);
    } else {
      symbolic.push_back(term);
    }
  }
  Expr* r = setKind(pool.allocate(), isSum ? ExprKind::Sum : ExprKind::Product, static_cast<uint32_t>(symbolic.size()));
  if (pool.isSentinel(r)) return nullptr;
  r->value = total;
  for (uint32_t i = 0; i < r->count; ++i) r->children[i] = symbolic[i];
  return canonicalize(r);
}

}  // namespace

Expr* polynomialFamily(Expr* call) {
  const uint32_t argc = call->count;
  if (argc == 0) return nullptr;
  Expr* f = call->child(0);
  switch (call->tag) {
    case FunctionId::Expand:
      return argc == 1 ? expand(f) : nullptr;
    case FunctionId::Factor: {
      if (argc == 2) {
        if (call->child(1)->kind != ExprKind::Symbol) return nullptr;
        return factorIn(f, call->child(1)->nameView());
      }
      if (argc != 1) return nullptr;
      Expr* g = factor(f);
      return g ? g : f;
    }
    case FunctionId::SimplifyPolyCore: {
      // The engine's factoring over the rationals behind the library's
      // SimplifyPoly: f itself when it does not factor.
      if (argc != 2 || call->child(1)->kind != ExprKind::Symbol) return nullptr;
      Expr* g = factorOverRationals(f, call->child(1)->nameView());
      return g ? g : f;
    }
    case FunctionId::Degree: return degree(call);
    case FunctionId::Coefficient: return coefficient(call);
    case FunctionId::Quotient:
    case FunctionId::Remainder:
    case FunctionId::PolyDivide: return division(call);
    case FunctionId::Gcd:
    case FunctionId::Lcm: return gcdOrLcm(call);
    case FunctionId::Apart:
      return argc == 2 && call->child(1)->kind == ExprKind::Symbol ? apart(f, call->child(1)->nameView()) : nullptr;
    case FunctionId::Together:
      return argc <= 2 ? together(f, flagArgument(call, 1)) : nullptr;
    case FunctionId::Numerator:
    case FunctionId::Denominator: return numeratorOrDenominator(call);
    case FunctionId::IsPoly: return isPoly(call);
    case FunctionId::Sum:
    case FunctionId::Product: return argc == 4 ? rangeOperation(call) : nullptr;
    default: return nullptr;
  }
}

}  // namespace vantrel
