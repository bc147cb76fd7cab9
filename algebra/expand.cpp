// expand: multiplying out products of sums and integer powers of sums.
//
// The expression is read into a compact sparse form: a map from exponent
// vectors over "atoms" (every non-numeric factor that is not a sum: symbols,
// calls, surds, negative powers of sums) to numeric coefficients. Products
// multiply these maps term by term, integer powers multiply repeatedly, and
// the tree is built once at the end and canonicalized. The map lives off the
// pool; it is capped at the number of nodes the pool can ever hold, so an
// expansion too large to show stops at once with the out-of-memory flag.
#include "algebra/polynomial.h"

#include "algebra/canonical_compare.h"
#include "algebra/canonical_form.h"
#include "core/expr_builders.h"
#include "core/node_pool.h"

#include <cmath>
#include <map>

namespace vantrel {

namespace {

// More terms than this can never be shown: each needs at least one node of
// a pool that holds at most 16000.
constexpr size_t kMaxTerms = 16000;
// Term products all multiplications of one expansion may compute together.
constexpr double kMaxWork = 2e6;

using Exponents = std::vector<int>;
using Terms = std::map<Exponents, Complex>;

class Expander {
 public:
  Expr* run(const Expr* e) { return build(e, 0); }

 private:
  bool tooLarge(size_t n) {
    if (n <= kMaxTerms) return false;
    nodePool().markOutOfMemory();
    return true;
  }

  // The index of an atom, added when new.
  int atomIndex(Expr* atom) {
    for (size_t i = 0; i < m_atoms.size(); ++i) {
      if (structuralEqual(m_atoms[i], atom)) return static_cast<int>(i);
    }
    m_atoms.push_back(atom);
    return static_cast<int>(m_atoms.size()) - 1;
  }

  static void addTerm(Terms& t, const Exponents& e, Complex c) {
    if (c == Complex(0.0)) return;
    auto [it, inserted] = t.emplace(e, c);
    if (!inserted) {
      it->second += c;
      if (it->second == Complex(0.0)) t.erase(it);
    }
  }

  static Exponents plus(const Exponents& a, const Exponents& b) {
    Exponents r(std::max(a.size(), b.size()), 0);
    for (size_t i = 0; i < a.size(); ++i) r[i] += a[i];
    for (size_t i = 0; i < b.size(); ++i) r[i] += b[i];
    while (!r.empty() && r.back() == 0) r.pop_back();
    return r;
  }

  bool multiplyInto(const Terms& a, const Terms& b, Terms& out) {
    // The work of all multiplications together is bounded as well: a result
    // that needs more term products than this could not be shown anyway
    // (its coefficients overflow or its terms exceed the pool).
    m_work += static_cast<double>(a.size()) * static_cast<double>(b.size());
    if (m_work > kMaxWork) {
      nodePool().markOutOfMemory();
      return false;
    }
    Terms r;
    for (const auto& [ea, ca] : a) {
      for (const auto& [eb, cb] : b) addTerm(r, plus(ea, eb), ca * cb);
      if (tooLarge(r.size())) return false;
    }
    out = std::move(r);
    return true;
  }

  Terms atomTerm(Expr* atom, int exponent) {
    Exponents e(static_cast<size_t>(atomIndex(atom)) + 1, 0);
    e.back() = exponent;
    Terms t;
    t.emplace(std::move(e), Complex(1.0));
    return t;
  }

  // Reads e into `out`; false when the pool ran out or the form grew too large.
  bool read(const Expr* e, Terms& out, int depth) {
    if (depth > kMaxExprDepth) {
      nodePool().markOutOfMemory();
      return false;
    }
    out.clear();
    switch (e->kind) {
      case ExprKind::Number:
        if (isFiniteNumber(e)) {
          addTerm(out, {}, e->value);
          return true;
        }
        break;
      case ExprKind::Sum: {
        addTerm(out, {}, e->value);
        Terms t;
        for (uint32_t i = 0; i < e->count; ++i) {
          if (!read(e->child(i), t, depth + 1)) return false;
          for (const auto& [ex, c] : t) addTerm(out, ex, c);
          if (tooLarge(out.size())) return false;
        }
        return true;
      }
      case ExprKind::Product: {
        addTerm(out, {}, e->value);
        Terms t;
        for (uint32_t i = 0; i < e->count && !out.empty(); ++i) {
          if (!read(e->child(i), t, depth + 1) || !multiplyInto(out, t, out)) return false;
        }
        return true;
      }
      case ExprKind::Power:
        if (e->count == 1 && e->value.isRealInteger() && std::fabs(e->value.re) <= 1e6) {
          return readIntegerPower(e, static_cast<int>(e->value.re), out, depth);
        }
        break;
      case ExprKind::Symbol:
        out = atomTerm(const_cast<Expr*>(e), 1);
        return true;
      case ExprKind::List:
      case ExprKind::Equation:
      case ExprKind::Relation:
      case ExprKind::Call:
      case ExprKind::Table:
      case ExprKind::FractionBox:
        break;
    }
    // Any other node is an atom, with its children expanded where that
    // means something (arguments of calls, elements of lists).
    Expr* atom = expandChildren(e, depth);
    if (!atom) return false;
    out = atomTerm(atom, 1);
    return true;
  }

  // b^n for an integer n: a sum base is multiplied out (for n < 0 the
  // expanded |n|-th power goes under the exponent −1); any other base keeps
  // its power as exponents of its atoms.
  bool readIntegerPower(const Expr* e, int n, Terms& out, int depth) {
    Terms base;
    if (!read(e->child(0), base, depth + 1)) return false;
    if (n == 0) {
      out.clear();
      addTerm(out, {}, Complex(1.0));
      return true;
    }
    if (base.size() == 1) {
      // A single term c·a1^k1···: powers of its atoms; the coefficient only
      // when the power of a number is exact enough to fold here.
      const auto& [ex, c] = *base.begin();
      Exponents scaled(ex);
      for (int& k : scaled) {
        const long long v = static_cast<long long>(k) * n;
        if (v > 1000000 || v < -1000000) return atomOf(e, depth, out);
        k = static_cast<int>(v);
      }
      Complex cn(1.0);
      if (c != Complex(1.0)) {
        if (n < 0 || n > 64) return atomOf(e, depth, out);
        for (int i = 0; i < n; ++i) cn = cn * c;
      }
      out.clear();
      addTerm(out, scaled, cn);
      return true;
    }
    if (base.empty()) {
      out.clear();
      if (n < 0) return atomOf(e, depth, out);
      return true;  // 0^n = 0
    }
    Terms result;
    addTerm(result, {}, Complex(1.0));
    const int m = n < 0 ? -n : n;
    for (int i = 0; i < m; ++i) {
      if (!multiplyInto(result, base, result)) return false;
    }
    if (n > 0) {
      out = std::move(result);
      return true;
    }
    Expr* positive = buildTree(result);
    if (!positive) return false;
    out = atomTerm(power(Complex(-1.0), positive), 1);
    return true;
  }

  bool atomOf(const Expr* e, int depth, Terms& out) {
    Expr* atom = expandChildren(e, depth);
    if (!atom) return false;
    out = atomTerm(atom, 1);
    return true;
  }

  // A copy of e whose children are expanded (lists, calls, equation sides,
  // bases of non-integer powers stay as they are).
  Expr* expandChildren(const Expr* e, int depth) {
    const bool expandInside = e->kind == ExprKind::List || e->kind == ExprKind::Call || e->kind == ExprKind::Equation;
    if (!expandInside || e->count == 0) return const_cast<Expr*>(e);
    Expr* copy = nodePool().allocate();
    copyNode(copy, e);
    if (nodePool().isSentinel(copy)) return nullptr;
    copy->setCount(e->count);
    for (uint32_t i = 0; i < e->count; ++i) {
      Expr* c = build(e->child(i), depth + 1);
      if (!c) return nullptr;
      copy->children[i] = c;
    }
    return copy;
  }

  Expr* build(const Expr* e, int depth) {
    Terms t;
    if (!read(e, t, depth)) return nullptr;
    return buildTree(t);
  }

  // The tree of a term map: a Sum of Products c·a1^k1···, canonicalized.
  Expr* buildTree(const Terms& t) {
    NodePool& pool = nodePool();
    Complex constant(0.0);
    size_t n = 0;
    for (const auto& [ex, c] : t) {
      if (ex.empty()) constant += c;
      else ++n;
    }
    Expr* s = setKind(pool.allocate(), ExprKind::Sum, static_cast<uint32_t>(n));
    if (pool.isSentinel(s)) return nullptr;
    s->value = constant;
    uint32_t k = 0;
    for (const auto& [ex, c] : t) {
      if (ex.empty()) continue;
      uint32_t factors = 0;
      for (int x : ex) factors += x != 0;
      Expr* p = setKind(pool.allocate(), ExprKind::Product, factors);
      if (pool.isSentinel(p)) return nullptr;
      p->value = c;
      uint32_t j = 0;
      for (size_t i = 0; i < ex.size(); ++i) {
        if (ex[i] == 0) continue;
        p->children[j++] = ex[i] == 1 ? m_atoms[i] : power(Complex(static_cast<double>(ex[i])), m_atoms[i]);
      }
      s->children[k++] = p;
    }
    if (pool.outOfMemory()) return nullptr;
    // When every atom is a symbol the terms are distinct monomials: each is
    // brought into canonical form and the sum only needs sorting, which
    // spares canonicalize its search for like terms among hundreds of terms.
    bool symbolsOnly = true;
    for (const Expr* a : m_atoms) symbolsOnly = symbolsOnly && a->kind == ExprKind::Symbol;
    if (symbolsOnly && s->count > 1) {
      for (uint32_t i = 0; i < s->count; ++i) canonicalize(s->children[i]);
      sortOperands(s);
      return pool.outOfMemory() ? nullptr : s;
    }
    canonicalize(s);
    return pool.outOfMemory() ? nullptr : s;
  }

  std::vector<Expr*> m_atoms;
  double m_work = 0;
};

}  // namespace

Expr* expand(const Expr* e) {
  if (!e) return nullptr;
  return Expander().run(e);
}

}  // namespace vantrel
