#include "algebra/integrate.h"

#include "algebra/builtin_hooks.h"
#include "algebra/builtin_internal.h"
#include "algebra/canonical_form.h"
#include "algebra/differentiate.h"
#include "algebra/integrate_internal.h"
#include "algebra/polynomial.h"
#include "algebra/solve.h"
#include "core/error_record.h"
#include "core/eval_mode.h"
#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/node_pool.h"

#include <cmath>
#include <vector>

namespace vantrel {

using integration::isNegativeCoefficient;

namespace {

using F = FunctionId;

// Nesting of the rules (sub-integrals of sub-integrals); beyond it a part is
// left unevaluated, so that no rewrite can recurse without end.
constexpr int kMaxIntegrationDepth = 14;

// The variable of the inner integral of a substitution and of a shifted
// quadratic: a name no entry can produce.
constexpr WChar kSubstitutionVariable[] = {0xE001, u'u', u's', 0};
// The variable of an inverse or half-angle substitution.
constexpr WChar kInverseVariable[] = {0xE001, u'u', u't', 0};

Expr* fn(uint8_t id, Expr* v) { return call(id, v); }

bool isRealInteger(Complex n) { return n.im == 0 && n == Complex(static_cast<double>(static_cast<long long>(n.re))); }

bool isInverseFunction(uint8_t id) {
  switch (id) {
    case F::Ln: case F::Log:
    case F::Asin: case F::Acos: case F::Atan: case F::Acsc: case F::Asec: case F::Acot:
    case F::Asinh: case F::Acosh: case F::Atanh: case F::Asech: case F::Acsch: case F::Acoth:
      return true;
    default:
      return false;
  }
}

class Integrator {
 public:
  explicit Integrator(WStringView x) : m_x(x) {}

  Expr* run(const Expr* u, bool& success) {
    m_ok = true;
    Expr* r = integrate(u, 0);
    success = m_ok && r && !nodePool().outOfMemory();
    return r;
  }

 private:
  bool hasX(const Expr* e) const { return containsSymbolName(e, m_x); }
  Expr* xSymbol() const { return symbol(m_x); }

  // The unevaluated SimpleIntegrate(u, x); clears the success flag.
  Expr* fail(const Expr* u) {
    m_ok = false;
    Expr* copy = deepCopy(u);
    Expr* c = callWithSlots(F::SimpleIntegrate, 2);
    if (c->count == 2 && copy) {
      c->children[0] = copy;
      c->children[1] = xSymbol();
    }
    return c;
  }

  // An antiderivative of u, or null: a trial that leaves the success flag
  // of the whole as it was.
  Expr* attempt(const Expr* u, int depth) {
    const bool saved = m_ok;
    m_ok = true;
    Expr* r = integrate(u, depth);
    const bool ok = m_ok && r && !nodePool().outOfMemory();
    m_ok = saved;
    return ok ? r : nullptr;
  }

  // M = a·x + b, also after expanding M.
  bool linear(const Expr* m, Expr*& a, Expr*& b) {
    if (!hasX(m)) return false;
    if (readLinear(m, m_x, a, b)) return true;
    if (m->kind != ExprKind::Product && m->kind != ExprKind::Power) return false;
    Expr* e = expand(m);
    return e && readLinear(e, m_x, a, b);
  }

  Expr* integrate(const Expr* u, int depth) {
    if (depth > kMaxIntegrationDepth || nodePool().outOfMemory()) return fail(u);
    if (!hasX(u)) return product(Complex(1.0), const_cast<Expr*>(u), xSymbol());
    switch (u->kind) {
      case ExprKind::Symbol: return product(Complex(0.5), power(Complex(2.0), xSymbol()));
      case ExprKind::Sum: return sumRule(u, depth);
      case ExprKind::Product: return productRule(u, depth);
      case ExprKind::Power: {
        Expr* r = u->count == 1 ? powerRule(u, depth) : exponentialRule(u);
        return r ? r : fail(u);
      }
      case ExprKind::Call: {
        Expr* r = callRule(u, depth);
        return r ? r : fail(u);
      }
      case ExprKind::Number:
      case ExprKind::List:
      case ExprKind::Equation:
      case ExprKind::Relation:
      case ExprKind::Table:
      case ExprKind::FractionBox: break;
    }
    return fail(u);
  }

  Expr* sumRule(const Expr* u, int depth) {
    const uint32_t extra = u->value != Complex(0.0) ? 1 : 0;
    Expr* s = setKind(nodePool().allocate(), ExprKind::Sum, u->count + extra);
    if (s->count != u->count + extra) return fail(u);
    for (uint32_t i = 0; i < u->count; ++i) s->children[i] = integrate(u->child(i), depth + 1);
    if (extra) s->children[u->count] = product(u->value, xSymbol());
    return s;
  }

  Expr* productRule(const Expr* u, int depth) {
    std::vector<Expr*> constants;
    std::vector<Expr*> factors;
    for (uint32_t i = 0; i < u->count; ++i) (hasX(u->child(i)) ? factors : constants).push_back(u->child(i));
    if (factors.empty()) return product(Complex(1.0), const_cast<Expr*>(u), xSymbol());
    if (!constants.empty() || u->value != Complex(1.0)) {
      Expr* t = factors.size() == 1 ? factors[0] : canonicalize(productOf(Complex(1.0), factors));
      Expr* r = integrate(t, depth + 1);
      constants.push_back(r);
      return productOf(u->value, constants);
    }
    for (const Expr* active : m_active) {
      if (structuralEqual(active, u)) return fail(u);
    }
    m_active.push_back(u);
    Expr* r = productRules(u, depth);
    m_active.pop_back();
    return r ? r : fail(u);
  }

  static Expr* productOf(Complex c, const std::vector<Expr*>& factors) {
    Expr* p = setKind(nodePool().allocate(), ExprKind::Product, static_cast<uint32_t>(factors.size()));
    if (p->count != factors.size()) return p;
    p->value = c;
    for (uint32_t i = 0; i < p->count; ++i) p->children[i] = factors[i];
    return p;
  }

  // The rules for a product of factors that all contain x, coefficient 1.
  Expr* productRules(const Expr* u, int depth) {
    if (u->count == 1) return integrate(u->child(0), depth + 1);
    if (u->count == 2) {
      const Expr* f = u->child(0);
      const Expr* g = u->child(1);
      if (isOneArgumentCall(f) && isOneArgumentCall(g) && isSymbolNamed(f->child(0), m_x) &&
          isSymbolNamed(g->child(0), m_x)) {
        if (Expr* r = integration::productOfFunctions(f, g, m_x)) return canonicalize(expand(canonicalize(r)));
      }
      for (int k = 0; k < 2; ++k) {
        const Expr* p = u->child(k);
        const Expr* other = u->child(1 - k);
        if (Expr* r = tabularParts(u, p, other, depth, false)) return r;
      }
      // x·exp(x) = ((x − 1)·exp(x))'
      for (int k = 0; k < 2; ++k) {
        if (isSymbolNamed(u->child(k), m_x) && isCallWithId(u->child(1 - k), F::Exp) &&
            isSymbolNamed(u->child(1 - k)->child(0), m_x)) {
          return product(Complex(1.0), sum(Complex(-1.0), xSymbol()), fn(F::Exp, xSymbol()));
        }
      }
      if (Expr* r = twoLinearCalls(f, g, depth)) return r;
      if (Expr* r = sineCosinePowers(f, g, depth)) return r;
      for (int k = 0; k < 2; ++k) {
        if (Expr* r = partsWithInverse(u->child(k), u->child(1 - k), depth)) return r;
      }
    }
    if (Expr* r = substitution(u, depth)) return r;
    // x^n times a product of other factors, by parts as above; then a
    // logarithm or inverse function against the product of the others.
    if (u->count > 2) {
      for (uint32_t k = 0; k < u->count; ++k) {
        std::vector<Expr*> others;
        for (uint32_t i = 0; i < u->count; ++i) {
          if (i != k) others.push_back(u->child(i));
        }
        if (Expr* r = partsWithInverse(u->child(k), productOf(Complex(1.0), others), depth)) return r;
      }
      for (uint32_t k = 0; k < u->count; ++k) {
        if (monomialDegree(u->child(k)) == 0) continue;
        std::vector<Expr*> others;
        for (uint32_t i = 0; i < u->count; ++i) {
          if (i != k) others.push_back(u->child(i));
        }
        if (Expr* r = tabularParts(u, u->child(k), productOf(Complex(1.0), others), depth, true)) return r;
      }
    }
    if (Expr* r = inverseSubstitution(u, depth)) return r;
    if (u->count == 2) {
      for (int k = 0; k < 2; ++k) {
        if (Expr* r = partsAgainstPower(u->child(k), u->child(1 - k), depth)) return r;
      }
    }
    if (Expr* r = partialFractions(u, depth)) return r;
    return halfAngleSubstitution(u, depth);
  }

  static bool isOneArgumentCall(const Expr* e) {
    return e->kind == ExprKind::Call && e->count == 1 && !isUserCall(e);
  }

  // x^n (n a positive integer) when p is that, else 0.
  long long monomialDegree(const Expr* p) const {
    if (isSymbolNamed(p, m_x)) return 1;
    if (p->kind == ExprKind::Power && p->count == 1 && isSymbolNamed(p->child(0), m_x) &&
        isRealInteger(p->value) && p->value.re >= 1 && p->value.re <= 40) {
      return static_cast<long long>(p->value.re);
    }
    return 0;
  }

  // Tabular integration by parts of x^n·g: Σ (−1)^(i−1)·(x^n)^(i−1)·g_i with
  // g_i the i-th repeated integral of g.
  Expr* tabularParts(const Expr* u, const Expr* p, const Expr* g, int depth, bool anyFactor) {
    const long long n = monomialDegree(p);
    if (n == 0) return nullptr;
    Expr* m = nullptr;
    Expr* b = nullptr;
    const bool linearCall = isOneArgumentCall(g) && linear(g->child(0), m, b);
    const bool reciprocal = g->kind == ExprKind::Power && g->count == 1 && g->value == Complex(-1.0);
    const bool exponential = g->kind == ExprKind::Power && g->count == 2 && isFiniteNumber(g->child(0));
    if (!linearCall && !reciprocal && !exponential && !anyFactor) return nullptr;
    Expr* s = setKind(nodePool().allocate(), ExprKind::Sum, static_cast<uint32_t>(n + 1));
    if (s->count != static_cast<uint32_t>(n + 1)) return nullptr;
    Expr* derivative = const_cast<Expr*>(p);
    Expr* integral = attempt(g, depth + 1);
    for (long long i = 0; i <= n; ++i) {
      if (!integral) return nullptr;
      integral = canonicalize(expand(canonicalize(integral)));
      if (!integral || containsSubtree(integral, u) || containsIntegral(integral)) {
        return nullptr;
      }
      s->children[i] = product(Complex(i % 2 == 0 ? 1.0 : -1.0), derivative, integral);
      if (i == n) break;
      derivative = canonicalize(differentiate(derivative, m_x));
      integral = attempt(integral, depth + 1);
    }
    return s;
  }

  static bool containsIntegral(const Expr* e) {
    if (isCallWithId(e, F::SimpleIntegrate)) return true;
    for (uint32_t i = 0; i < e->count; ++i) {
      if (containsIntegral(e->child(i))) return true;
    }
    return false;
  }

  // Two one-argument calls of linear arguments: exp·sin and exp·cos in
  // closed form; sin·sin, sin·cos and cos·cos by the product-to-sum
  // identities.
  Expr* twoLinearCalls(const Expr* f, const Expr* g, int depth) {
    if (!isOneArgumentCall(f) || !isOneArgumentCall(g)) return nullptr;
    Expr *p = nullptr, *q = nullptr, *r = nullptr, *s = nullptr;
    if (!linear(f->child(0), p, q) || !linear(g->child(0), r, s)) return nullptr;
    auto isTrig = [](const Expr* e) { return e->tag == F::Sin || e->tag == F::Cos; };
    if (f->tag == F::Exp && isTrig(g)) {
      return integration::exponentialTimesCircular(f->child(0), p, g->child(0), r, g->tag == F::Cos);
    }
    if (g->tag == F::Exp && isTrig(f)) {
      return integration::exponentialTimesCircular(g->child(0), r, f->child(0), p, f->tag == F::Cos);
    }
    if (!isTrig(f) || !isTrig(g)) return nullptr;
    if (f->tag == F::Cos && g->tag == F::Sin) std::swap(f, g);
    Expr* a = f->child(0);
    Expr* b = g->child(0);
    Expr* difference = subtract(a, b);
    Expr* total = add(a, b);
    Expr* rewritten = nullptr;
    if (f->tag == F::Sin && g->tag == F::Sin) {
      rewritten = product(Complex(0.5), subtract(fn(F::Cos, difference), fn(F::Cos, total)));
    } else if (f->tag == F::Sin) {
      rewritten = product(Complex(0.5), add(fn(F::Sin, total), fn(F::Sin, difference)));
    } else {
      rewritten = product(Complex(0.5), add(fn(F::Cos, difference), fn(F::Cos, total)));
    }
    rewritten = canonicalize(expand(canonicalize(rewritten)));
    return rewritten ? attempt(rewritten, depth + 1) : nullptr;
  }

  // sin(v)^m·cos(v)^n (m, n positive integers, v linear): an odd power
  // gives up one factor and the rest is written in the other function
  // (cos^(2k+1) = cos·(1 − sin²)^k), both even become powers of sin alone;
  // the expanded sum is integrated term by term.
  Expr* sineCosinePowers(const Expr* f, const Expr* g, int depth) {
    auto split = [](const Expr* e, const Expr*& base, double& k) {
      base = e;
      k = 1;
      if (e->kind == ExprKind::Power && e->count == 1 && isRealInteger(e->value) && e->value.re >= 1) {
        base = e->child(0);
        k = e->value.re;
      }
      return base->kind == ExprKind::Call && base->count == 1 && (base->tag == F::Sin || base->tag == F::Cos);
    };
    const Expr *a = nullptr, *b = nullptr;
    double m = 0, n = 0;
    if (!split(f, a, m) || !split(g, b, n) || a->tag == b->tag || !structuralEqual(a->child(0), b->child(0))) {
      return nullptr;
    }
    if (m + n > 40) return nullptr;
    if (a->tag == F::Cos) {
      std::swap(a, b);
      std::swap(m, n);
    }
    // a = sin(v)^m, b = cos(v)^n
    Expr* v = a->child(0);
    Expr* sine = fn(F::Sin, v);
    Expr* cosine = fn(F::Cos, v);
    auto oneMinusSquare = [](Expr* e) { return sum(Complex(1.0), product(Complex(-1.0), power(Complex(2.0), e))); };
    Expr* rewritten = nullptr;
    if (static_cast<long long>(n) % 2 == 1) {
      rewritten = product(Complex(1.0), product(Complex(1.0), power(Complex(m), sine), cosine),
                          power(Complex((n - 1) / 2), oneMinusSquare(sine)));
    } else if (static_cast<long long>(m) % 2 == 1) {
      rewritten = product(Complex(1.0), product(Complex(1.0), power(Complex(n), cosine), sine),
                          power(Complex((m - 1) / 2), oneMinusSquare(cosine)));
    } else {
      rewritten = product(Complex(1.0), power(Complex(m), sine), power(Complex(n / 2), oneMinusSquare(sine)));
    }
    rewritten = expand(canonicalize(rewritten));
    if (!rewritten || rewritten->kind != ExprKind::Sum) return nullptr;
    return attempt(rewritten, depth + 1);
  }

  // ∫ p·g = P·g − ∫ P·g' with P = ∫ p, for g a logarithm or an inverse
  // function (whose derivative is algebraic) and p free of them.
  Expr* partsWithInverse(const Expr* g, const Expr* p, int depth) {
    // g may also be a positive integer power of such a function
    const Expr* inner = g->kind == ExprKind::Power && g->count == 1 && isRealInteger(g->value) && g->value.re >= 1 &&
                                g->value.re <= 12
                            ? g->child(0)
                            : g;
    if (!isOneArgumentCall(inner) || !isInverseFunction(inner->tag)) return nullptr;
    if (p->kind == ExprKind::Call && isInverseFunction(p->tag)) return nullptr;
    Expr* antiderivative = attempt(p, depth + 1);
    if (!antiderivative) return nullptr;
    antiderivative = canonicalize(antiderivative);
    Expr* dg = canonicalize(differentiate(g, m_x));
    Expr* rest = canonicalize(expand(canonicalize(product(Complex(1.0), antiderivative, dg))));
    if (!rest) return nullptr;
    Expr* restIntegral = attempt(rest, depth + 1);
    if (!restIntegral) return nullptr;
    return subtract(product(Complex(1.0), antiderivative, const_cast<Expr*>(g)), restIntegral);
  }

  // f·g(w) and f·w^n with f/w' free of x: (f/w')·∫ g(u) du at u = w. Two
  // factors try both; with more, each power and call against the others.
  Expr* substitution(const Expr* u, int depth) {
    for (uint32_t k = 0; k < u->count; ++k) {
      const Expr* h = u->child(k);
      const bool power = h->kind == ExprKind::Power && h->count == 1;
      if (!power && !isOneArgumentCall(h)) continue;
      if (u->count > 2 && !power && !isOneArgumentCall(h)) continue;
      std::vector<Expr*> others;
      for (uint32_t i = 0; i < u->count; ++i) {
        if (i != k) others.push_back(u->child(i));
      }
      Expr* f = others.size() == 1 ? others[0] : productOf(Complex(1.0), others);
      if (Expr* r = substitute(f, h, depth)) return r;
    }
    return nullptr;
  }

  Expr* substitute(Expr* f, const Expr* h, int depth) {
    if (h->kind == ExprKind::Call) {
      // f·g with f/g' free of x: g²/2·(f/g')
      Expr* dh = canonicalize(differentiate(h, m_x));
      Expr* q = dh && !isZero(dh) ? canonicalize(quotient(f, dh)) : nullptr;
      if (q && !hasX(q) && !nodePool().outOfMemory()) {
        return product(Complex(0.5), q, power(Complex(2.0), const_cast<Expr*>(h)));
      }
    }
    Expr* w = h->child(0);
    if (!hasX(w) || isSymbolNamed(w, m_x)) return nullptr;
    Expr* dw = canonicalize(differentiate(w, m_x));
    if (!dw || isZero(dw)) return nullptr;
    Expr* q = canonicalize(quotient(f, dw));
    if (!q || nodePool().outOfMemory()) return nullptr;
    Expr* u = symbol(kSubstitutionVariable);
    if (hasX(q)) {
      // q written in u through x = w⁻¹(u), when every branch agrees
      q = inTermsOf(q, w, u);
      if (!q) return nullptr;
    }
    // q·g(u) or q·u^n in the inner variable
    Expr* inner = deepCopy(h);
    if (!inner || inner->count < 1) return nullptr;
    inner->children[0] = u;
    inner = canonicalize(product(Complex(1.0), q, inner));
    q = number(Complex(1.0));
    bool ok = false;
    Integrator sub(kSubstitutionVariable);
    Expr* g = sub.integrateAt(inner, depth + 1, ok);
    if (!ok) return nullptr;
    g = builtin::substitute(canonicalize(g), symbol(kSubstitutionVariable), w);
    return g ? product(Complex(1.0), q, g) : nullptr;
  }

  // e (in x) rewritten in u where u = w: x solved from w = u and put into e;
  // null unless every solution gives the same expression free of x.
  Expr* inTermsOf(Expr* e, Expr* w, Expr* u) {
    if (containsSymbolName(w, kSubstitutionVariable) || poly::containsCall(w)) return nullptr;
    Expr* roots = solveFor(equation(w, u), m_x);
    if (!roots || nodePool().outOfMemory()) return nullptr;
    Expr* result = nullptr;
    const uint32_t n = roots->kind == ExprKind::List ? roots->count : 1;
    if (n == 0) return nullptr;
    for (uint32_t i = 0; i < n; ++i) {
      Expr* root = roots->kind == ExprKind::List ? roots->child(i) : roots;
      Expr* r = builtin::substitute(e, xSymbol(), root);
      r = r ? canonicalize(expand(canonicalize(r))) : nullptr;
      if (!r || hasX(r) || (result && !structuralEqual(r, result))) return nullptr;
      result = r;
    }
    return result;
  }

  Expr* integrateAt(const Expr* u, int depth, bool& ok) {
    m_ok = true;
    Expr* r = integrate(u, depth);
    ok = m_ok && r && !nodePool().outOfMemory();
    return r;
  }

  // x as a function of u where u = w: w linear, c + k·x^p, exp of a linear
  // argument, or what the solver inverts (one root only); null otherwise.
  Expr* inverse(const Expr* w, Expr* u) {
    Expr *a = nullptr, *b = nullptr;
    if (linear(w, a, b)) return canonicalize(divide(subtract(u, b), a));
    if (w->kind == ExprKind::Call && w->tag == F::Exp && linear(w->child(0), a, b)) {
      return canonicalize(divide(subtract(fn(F::Ln, u), b), a));
    }
    // c + k·x^p
    Complex c(0.0);
    const Expr* term = w;
    if (w->kind == ExprKind::Sum && w->count == 1) {
      c = w->value;
      term = w->child(0);
    }
    Complex k(1.0);
    if (term->kind == ExprKind::Product && term->count == 1) {
      k = term->value;
      term = term->child(0);
    }
    if (term->kind == ExprKind::Power && term->count == 1 && isSymbolNamed(term->child(0), m_x) &&
        term->value != Complex(0.0)) {
      Expr* base = product(Complex(1.0) / k, sum(-c, u));
      return canonicalize(power(Complex(1.0) / term->value, base));
    }
    return nullptr;
  }

  // Substitution u = w for a radical x^p, (a·x + b)^p or exp(a·x + b) inside
  // u: the integrand in u is f(x(u))·x'(u); it counts when it is free of x.
  Expr* inverseSubstitution(const Expr* u, int depth) {
    if (depth > 6) return nullptr;
    std::vector<const Expr*> candidates;
    collectInnerFunctions(u, candidates, 0);
    Expr* t = symbol(kInverseVariable);
    for (const Expr* w : candidates) {
      Expr* xOfT = inverse(w, t);
      if (!xOfT) continue;
      Expr* dx = canonicalize(differentiate(xOfT, kInverseVariable));
      Expr* g = builtin::substitute(u, xSymbol(), xOfT);
      if (!g || !dx) continue;
      g = canonicalize(product(Complex(1.0), g, dx));
      if (!g || hasX(g) || nodePool().outOfMemory()) continue;
      Integrator inner(kInverseVariable);
      bool ok = false;
      Expr* r = inner.integrateAt(g, depth + 1, ok);
      if (!ok) continue;
      return builtin::substitute(canonicalize(r), t, const_cast<Expr*>(w));
    }
    return nullptr;
  }

  // The radicals x^p, (a·x + b)^p (p not an integer) and exp(a·x + b) met in
  // e, each once, at most four.
  void collectInnerFunctions(const Expr* e, std::vector<const Expr*>& found, int depth) {
    if (found.size() >= 4 || depth > 20 || !hasX(e)) return;
    Expr *a = nullptr, *b = nullptr;
    const bool radical = e->kind == ExprKind::Power && e->count == 1 && !isRealInteger(e->value) &&
                         e->value.im == 0 && linear(e->child(0), a, b);
    const bool exponential = e->kind == ExprKind::Call && e->tag == F::Exp && e->count == 1 &&
                             !isSymbolNamed(e->child(0), m_x) && linear(e->child(0), a, b);
    if (radical || exponential || (e->kind == ExprKind::Call && e->tag == F::Exp && e->count == 1 &&
                                   isSymbolNamed(e->child(0), m_x))) {
      for (const Expr* f : found) {
        if (structuralEqual(f, e)) return;
      }
      found.push_back(e);
      return;
    }
    for (uint32_t i = 0; i < e->count; ++i) collectInnerFunctions(e->child(i), found, depth + 1);
  }

  // ∫ x^n·g = x^(n+1)/(n+1)·g − ∫ x^(n+1)/(n+1)·g' for n not a positive
  // integer (those go by the tabular rule) and g whose derivative makes the
  // rest integrable.
  Expr* partsAgainstPower(const Expr* p, const Expr* g, int depth) {
    if (depth > 4) return nullptr;
    Complex n(1.0);
    if (p->kind == ExprKind::Power && p->count == 1 && isSymbolNamed(p->child(0), m_x)) {
      n = p->value;
    } else {
      return nullptr;
    }
    if (n == Complex(-1.0) || (isRealInteger(n) && n.re > 0)) return nullptr;
    Expr* antiderivative = product(Complex(1.0) / (n + Complex(1.0)), power(n + Complex(1.0), xSymbol()));
    Expr* dg = canonicalize(differentiate(g, m_x));
    if (!dg) return nullptr;
    Expr* rest = canonicalize(expand(canonicalize(product(Complex(1.0), antiderivative, dg))));
    if (!rest) return nullptr;
    Expr* restIntegral = attempt(rest, depth + 1);
    if (!restIntegral) return nullptr;
    return subtract(product(Complex(1.0), antiderivative, const_cast<Expr*>(g)), restIntegral);
  }

  // Whether e is built from numbers, constants and circular functions of x
  // itself (at least one), joined by sums, products and integer powers.
  bool isRationalInCircularFunctions(const Expr* e, int depth, bool& seen) const {
    if (depth > 40) return false;
    if (!hasX(e)) return true;
    switch (e->kind) {
      case ExprKind::Sum:
      case ExprKind::Product:
        for (uint32_t i = 0; i < e->count; ++i) {
          if (!isRationalInCircularFunctions(e->child(i), depth + 1, seen)) return false;
        }
        return true;
      case ExprKind::Power:
        return e->count == 1 && isRealInteger(e->value) && isRationalInCircularFunctions(e->child(0), depth + 1, seen);
      case ExprKind::Call:
        if (e->count != 1 || !isSymbolNamed(e->child(0), m_x)) return false;
        if (e->tag != F::Sin && e->tag != F::Cos && e->tag != F::Tan && e->tag != F::Cot && e->tag != F::Sec &&
            e->tag != F::Csc) {
          return false;
        }
        seen = true;
        return true;
      default:
        return false;
    }
  }

  // Whether a circular function stands under a negative power (sec and csc
  // count as such).
  static bool hasCircularDenominator(const Expr* e, bool below) {
    if (e->kind == ExprKind::Call) return below || e->tag == F::Sec || e->tag == F::Csc;
    const bool negative = e->kind == ExprKind::Power && e->count == 1 && e->value.re < 0;
    for (uint32_t i = 0; i < e->count; ++i) {
      if (hasCircularDenominator(e->child(i), below || negative)) return true;
    }
    return false;
  }

  // A rational function of sin x and cos x by t = tan(x/2): sin x = 2t/(1+t²),
  // cos x = (1−t²)/(1+t²), dx = 2/(1+t²) dt; the rational function of t is
  // integrated and t put back as tan(x/2).
  Expr* halfAngleSubstitution(const Expr* u, int depth) {
    if (depth > 3) return nullptr;
    bool seen = false;
    if (!isRationalInCircularFunctions(u, 0, seen) || !seen || !hasCircularDenominator(u, false)) return nullptr;
    Expr* t = symbol(kInverseVariable);
    Expr* onePlus = sum(Complex(1.0), power(Complex(2.0), t));
    Expr* sine = product(Complex(2.0), t, power(Complex(-1.0), onePlus));
    Expr* cosine = product(Complex(1.0), sum(Complex(1.0), product(Complex(-1.0), power(Complex(2.0), t))),
                           power(Complex(-1.0), onePlus));
    Expr* g = rewriteCircular(u, sine, cosine, 0);
    if (!g) return nullptr;
    g = canonicalize(product(Complex(2.0), g, power(Complex(-1.0), onePlus)));
    g = g ? rationalForm(g, 0) : nullptr;
    Expr *numerator = nullptr, *denominator = nullptr;
    if (!g || !splitFraction(g, false, numerator, denominator)) return nullptr;
    numerator = expand(numerator);
    denominator = expand(denominator);
    if (!numerator || !denominator) return nullptr;
    g = canonicalize(product(Complex(1.0), numerator, power(Complex(-1.0), denominator)));
    if (!g || hasX(g) || nodePool().outOfMemory()) return nullptr;
    Integrator inner(kInverseVariable);
    bool ok = false;
    Expr* r = inner.integrateAt(g, depth + 1, ok);
    if (!ok) return nullptr;
    return builtin::substitute(canonicalize(r), t, fn(F::Tan, product(Complex(0.5), xSymbol())));
  }

  // Nested fractions brought over common denominators, innermost first.
  static Expr* rationalForm(Expr* e, int depth) {
    if (!e || depth > 40 || e->count == 0) return e;
    if (e->kind != ExprKind::Sum && e->kind != ExprKind::Product && e->kind != ExprKind::Power) return e;
    Expr* copy = nodePool().allocate();
    if (nodePool().isSentinel(copy)) return nullptr;
    copyNode(copy, e);
    copy->setCount(e->count);
    for (uint32_t i = 0; i < e->count; ++i) {
      Expr* c = rationalForm(e->child(i), depth + 1);
      if (!c) return nullptr;
      copy->children[i] = c;
    }
    copy = canonicalize(copy);
    return copy->kind == ExprKind::Sum ? together(copy, false) : copy;
  }

  // A copy of e with the circular functions of x written through sine and
  // cosine of the half-angle variable.
  Expr* rewriteCircular(const Expr* e, Expr* sine, Expr* cosine, int depth) {
    if (depth > 40) return nullptr;
    if (e->kind == ExprKind::Call && e->count == 1 && isSymbolNamed(e->child(0), m_x)) {
      switch (e->tag) {
        case F::Sin: return sine;
        case F::Cos: return cosine;
        case F::Tan: return product(Complex(1.0), sine, power(Complex(-1.0), cosine));
        case F::Cot: return product(Complex(1.0), cosine, power(Complex(-1.0), sine));
        case F::Sec: return power(Complex(-1.0), cosine);
        case F::Csc: return power(Complex(-1.0), sine);
        default: return nullptr;
      }
    }
    if (e->count == 0 || !hasX(e)) return const_cast<Expr*>(e);
    Expr* copy = nodePool().allocate();
    if (nodePool().isSentinel(copy)) return nullptr;
    copyNode(copy, e);
    copy->setCount(e->count);
    for (uint32_t i = 0; i < e->count; ++i) {
      Expr* c = rewriteCircular(e->child(i), sine, cosine, depth + 1);
      if (!c) return nullptr;
      copy->children[i] = c;
    }
    return copy;
  }

  // Partial fractions (or, when they give back the same product, the
  // expanded product) integrated term by term.
  Expr* partialFractions(const Expr* u, int depth) {
    Expr* r = apart(u, m_x);
    if (!r || nodePool().outOfMemory()) return nullptr;
    if (structuralEqual(r, u)) r = dividedOut(u);
    if (!r) r = expand(u);
    if (!r || r->kind != ExprKind::Sum || structuralEqual(r, u)) return nullptr;
    return integrate(r, depth + 1);
  }

  // P·Q^−n (P, Q polynomials, n a positive integer) as A·Q^(1−n) + R·Q^−n
  // with P = A·Q + R, expanded; null when it is not of that shape.
  Expr* dividedOut(const Expr* u) {
    if (u->count != 2) return nullptr;
    for (int k = 0; k < 2; ++k) {
      const Expr* q = u->child(k);
      const Expr* p = u->child(1 - k);
      if (q->kind != ExprKind::Power || q->count != 1 || !isRealInteger(q->value) || q->value.re > -1) continue;
      if (!isPolynomial(p) || !isPolynomial(q->child(0))) continue;
      Expr *a = nullptr, *rest = nullptr;
      if (!polyDivide(expand(p), expand(q->child(0)), m_x, a, rest) || isZero(a)) continue;
      Expr* e = add(product(Complex(1.0), a, power(q->value + Complex(1.0), q->child(0))),
                    product(Complex(1.0), rest, const_cast<Expr*>(q)));
      return canonicalize(e);
    }
    return nullptr;
  }

  Expr* powerRule(const Expr* u, int depth) {
    Expr* m = u->child(0);
    const Complex n = u->value;
    Expr *a = nullptr, *b = nullptr;
    if (linear(m, a, b)) {
      if (n == Complex(-1.0)) {
        // ln(M)/a, or ln(−M)/a when the slope is negative
        if (m->kind == ExprKind::Sum && isNegativeCoefficient(a)) {
          return divide(fn(F::Ln, canonicalize(product(Complex(-1.0), m))), a);
        }
        return divide(fn(F::Ln, m), a);
      }
      if (isSymbolNamed(m, m_x)) return product(Complex(1.0) / (n + Complex(1.0)), power(n + Complex(1.0), m));
      return divide(power(n + Complex(1.0), m), multiply(number(n + Complex(1.0)), a));
    }
    if (Expr* r = quadraticPower(m, n, depth)) return r;
    if (n == Complex(2.0) && isOneArgumentCall(m) && linear(m->child(0), a, b)) {
      Expr* r = integration::squareOfCircular(m, a);
      if (r) return canonicalize(expand(canonicalize(r)));
    }
    if (Expr* r = circularPowerReduction(m, n, depth)) return r;
    if (isRealInteger(n) && n.re >= 2 && isOneArgumentCall(m) && isInverseFunction(m->tag)) {
      if (Expr* r = partsWithInverse(u, number(Complex(1.0)), depth)) return r;
    }
    // A rational function: partial fractions, or the expanded power.
    if (n.im == 0 && isRealInteger(n) && isPolynomial(m)) {
      Expr* r = apart(u, m_x);
      if (r && !structuralEqual(r, u) && r->kind == ExprKind::Sum) return attempt(r, depth + 1);
      if (n.re > 0 && n.re <= 20) {
        r = expand(u);
        if (r && r->kind == ExprKind::Sum) return attempt(r, depth + 1);
      }
    }
    if (Expr* r = substitute(number(Complex(1.0)), u, depth)) return r;
    if (Expr* r = inverseSubstitution(u, depth)) return r;
    return halfAngleSubstitution(u, depth);
  }

  // f(v)^k for k >= 3, f circular and v = a·x + b linear, by the reduction
  // formulas down to f(v)^(k−2).
  Expr* circularPowerReduction(Expr* m, Complex n, int depth) {
    Expr *a = nullptr, *b = nullptr;
    if (!isRealInteger(n) || std::fabs(n.re) < 3 || std::fabs(n.re) > 30 || !isOneArgumentCall(m) ||
        !linear(m->child(0), a, b)) {
      return nullptr;
    }
    double k = n.re;
    uint8_t tag = m->tag;
    if (k < 0) {
      // cos^−k = sec^k, sin^−k = csc^k
      if (tag != F::Cos && tag != F::Sin) return nullptr;
      tag = tag == F::Cos ? F::Sec : F::Csc;
      k = -k;
    }
    Expr* v = m->child(0);
    auto p = [&](double e, uint8_t id) { return power(Complex(e), fn(id, v)); };
    Expr* head = nullptr;   // the closed part, before the division by a
    double lowerFactor = 0;  // the factor of ∫ f(v)^(k−2)
    switch (tag) {
      case F::Sin: head = product(Complex(-1.0 / k), p(k - 1, F::Sin), fn(F::Cos, v)); lowerFactor = (k - 1) / k; break;
      case F::Cos: head = product(Complex(1.0 / k), p(k - 1, F::Cos), fn(F::Sin, v)); lowerFactor = (k - 1) / k; break;
      case F::Tan: head = product(Complex(1.0 / (k - 1)), p(k - 1, F::Tan)); lowerFactor = -1; break;
      case F::Cot: head = product(Complex(-1.0 / (k - 1)), p(k - 1, F::Cot)); lowerFactor = -1; break;
      case F::Sec:
        head = product(Complex(1.0 / (k - 1)), p(k - 2, F::Sec), fn(F::Tan, v));
        lowerFactor = (k - 2) / (k - 1);
        break;
      case F::Csc:
        head = product(Complex(-1.0 / (k - 1)), p(k - 2, F::Csc), fn(F::Cot, v));
        lowerFactor = (k - 2) / (k - 1);
        break;
      case F::Sinh: head = product(Complex(1.0 / k), p(k - 1, F::Sinh), fn(F::Cosh, v)); lowerFactor = -(k - 1) / k; break;
      case F::Cosh: head = product(Complex(1.0 / k), p(k - 1, F::Cosh), fn(F::Sinh, v)); lowerFactor = (k - 1) / k; break;
      default: return nullptr;
    }
    Expr* lower = attempt(canonicalize(p(k - 2, tag)), depth + 1);
    if (!lower) return nullptr;
    return add(divide(head, a), product(Complex(lowerFactor), lower));
  }

  // (s·x² + p·x + t)^n: the templates for n = −1, −1/2, 1/2, the reduction
  // of (s·x² + t)^−n to (s·x² + t)^−(n−1), after shifting x by p/(2s) when
  // there is a linear term.
  Expr* quadraticPower(Expr* m, Complex n, int depth) {
    const bool reducible = n.im == 0 && isRealInteger(n) && n.re <= -2 && n.re >= -20;
    Expr *s = nullptr, *p = nullptr, *t = nullptr;
    Expr* e = expand(m);
    if (!e || !readQuadratic(e, m_x, s, p, t)) return nullptr;
    const bool templated = n == Complex(-1.0) || n == Complex(-0.5) || n == Complex(0.5);
    if (isZero(p)) {
      if (templated) return integration::quadraticTemplate(s, t, n.re, m_x);
      if (!reducible) return nullptr;
      // I_n = (x·(s·x² + t)^(1−n) + (2n − 3)·I_(n−1)) / (2(n − 1)·t), n = −exponent
      const double k = -n.re;
      Expr* lower = attempt(power(Complex(1.0 - k), m), depth + 1);
      if (!lower) return nullptr;
      Expr* first = product(Complex(1.0), xSymbol(), power(Complex(1.0 - k), m));
      return divide(add(first, multiply(number(Complex(2 * k - 3)), lower)),
                    multiply(number(Complex(2 * (k - 1))), t));
    }
    if (!isFiniteNumber(s) || !isFiniteNumber(p) || !isFiniteNumber(t)) return nullptr;
    // s·x² + p·x + t = s·y² + (t − p²/(4s)) with y = x + p/(2s)
    const Complex shift = p->value / (Complex(2.0) * s->value);
    const Complex rest = t->value - p->value * p->value / (Complex(4.0) * s->value);
    if (rest != Complex(0.0) && !templated && !reducible) return nullptr;
    if (rest == Complex(0.0)) {
      // s·(x + shift)² to an integer power: the power rule on the linear base
      if (!isRealInteger(n)) return nullptr;
      Expr* base = sum(shift, xSymbol());
      return attempt(canonicalize(product(Complex(1.0), power(n, s), power(Complex(2.0) * n, base))), depth + 1);
    }
    Expr* y = symbol(kSubstitutionVariable);
    Expr* shifted = canonicalize(power(n, sum(rest, product(s->value, power(Complex(2.0), y)))));
    Integrator inner(kSubstitutionVariable);
    bool ok = false;
    Expr* r = inner.integrateAt(shifted, depth + 1, ok);
    if (!ok) return nullptr;
    return builtin::substitute(canonicalize(r), y, sum(shift, xSymbol()));
  }

  // a^M with a a number and M linear: a^M/(a_M·ln a).
  Expr* exponentialRule(const Expr* u) {
    if (u->count != 2 || u->value != Complex(1.0) || !isFiniteNumber(u->child(0))) return nullptr;
    Expr *a = nullptr, *b = nullptr;
    if (!linear(u->child(1), a, b)) return nullptr;
    return divide(const_cast<Expr*>(u), multiply(a, fn(F::Ln, u->child(0))));
  }

  Expr* callRule(const Expr* u, int depth) {
    (void)depth;
    if (u->count != 1) return nullptr;
    if (isUserCall(u) && u->tag != CallTag::UserDerivativeCall) return nullptr;
    Expr *a = nullptr, *b = nullptr;
    if (linear(u->child(0), a, b)) {
      return integration::linearCallAntiderivative(u, u->child(0), a, m_x);
    }
    if (Expr* r = substitute(number(Complex(1.0)), u, depth)) return r;
    if (Expr* r = inverseSubstitution(u, depth)) return r;
    // ln and the inverse functions of other arguments: by parts against 1.
    if (isInverseFunction(u->tag)) {
      Expr* one = number(Complex(1.0));
      return partsWithInverse(u, one, depth);
    }
    return nullptr;
  }

  WString m_x;
  bool m_ok = true;
  // The products being integrated, outermost first: meeting one again
  // (integration by parts turning round) fails at once.
  std::vector<const Expr*> m_active;
};

}  // namespace

Expr* integrate(const Expr* u, WStringView x, bool& success) {
  success = false;
  if (!u) return nullptr;
  return Integrator(x).run(u, success);
}

namespace {

// e (a tree of its own, changed in place) with the angles of the circular
// functions converted: to radians (sin(v) becomes sin(π/180·v), asin(v)
// becomes 180/π·asin(v)), so that the tree means in radian mode what it
// meant in degree mode, or back from radians to degrees.
Expr* convertAngles(Expr* e, bool toRadians, int depth) {
  if (depth > kMaxExprDepth) {
    nodePool().markOutOfMemory();
    return e;
  }
  for (uint32_t i = 0; i < e->count; ++i) e->children[i] = convertAngles(e->child(i), toRadians, depth + 1);
  if (e->kind != ExprKind::Call || e->count != 1) return e;
  // π/180 one way, 180/π the other.
  auto factor = [](bool piOver180, Expr* u) {
    return piOver180 ? product(Complex(1.0 / 180.0), u, symbolChar(CharCode::Pi))
                     : product(Complex(180.0), u, power(Complex(-1.0), symbolChar(CharCode::Pi)));
  };
  if (takesAngleArgument(e->tag)) {
    e->children[0] = factor(toRadians, e->child(0));
    return e;
  }
  if (givesAngleResult(e->tag)) return factor(!toRadians, e);
  return e;
}

bool holdsAngleFunction(const Expr* e, int depth) {
  if (depth > kMaxExprDepth) return false;
  if (e->kind == ExprKind::Call && (takesAngleArgument(e->tag) || givesAngleResult(e->tag))) return true;
  for (uint32_t i = 0; i < e->count; ++i) {
    if (holdsAngleFunction(e->child(i), depth + 1)) return true;
  }
  return false;
}

Expr* integrateInRadians(const Expr* f, WStringView x);

}  // namespace

// In degree mode the circular functions read degrees: the integrand is
// rewritten to mean the same in radians, integrated there, and the
// antiderivative brought back (∫sin(x) dx = −180/π·cos(x)).
Expr* integrateWithRewrites(const Expr* f, WStringView x) {
  // (Also without circular functions in f: 1/(1 + x²) has atan(x) for its
  // antiderivative.)
  if (angleMode() != AngleMode::Degrees) return integrateInRadians(f, x);
  Expr* radian = deepCopy(f);
  if (!radian) return nullptr;
  Expr* r = nullptr;
  {
    ScopedEvalModes radians(evalMode(), AngleMode::Radians);
    radian = canonicalize(convertAngles(radian, true, 0));
    r = radian ? integrateInRadians(radian, x) : nullptr;
    if (r) r = deepCopy(r);
    if (r) r = convertAngles(r, false, 0);
  }
  if (!r || nodePool().outOfMemory()) return nullptr;
  r = canonicalize(r);
  // The factors 180/π and π/180 multiplied out where that is shorter.
  if (!holdsAngleFunction(r, 0)) return r;
  Expr* expanded = expand(r);
  return expanded && nodeCount(expanded) < nodeCount(r) ? expanded : r;
}

namespace {

Expr* integrateInRadians(const Expr* f, WStringView x) {
  bool ok = false;
  Expr* r = integrate(f, x, ok);
  if (ok) return canonicalize(r);
  if (nodePool().outOfMemory() || errorRecord().hasError()) return nullptr;
  static constexpr const char16_t* kRewrites[] = {u"TrigReduce", u"TrigExpand", u"TrigConvert"};
  for (int k = 0; k < 3; ++k) {
    Expr* copy = deepCopy(f);
    if (!copy) return nullptr;
    Expr* arguments = list(1);
    if (arguments->count != 1) return nullptr;
    arguments->children[0] = copy;
    Expr* rewritten = callLibraryFunction(kRewrites[k], arguments);
    // A rewrite that stops with an error only means this way is closed;
    // a cancelled evaluation ends the integration.
    if (errorRecord().state() == ErrorState::Cancelled) return nullptr;
    if (errorRecord().hasError()) {
      errorRecord().clear();
      continue;
    }
    if (!rewritten || nodePool().outOfMemory()) continue;
    rewritten = canonicalize(rewritten);
    if (structuralEqual(rewritten, f)) continue;
    r = integrate(rewritten, x, ok);
    if (!ok) continue;
    r = canonicalize(r);
    return k == 0 ? r : expand(r);
  }
  return nullptr;
}

}  // namespace

}  // namespace vantrel
