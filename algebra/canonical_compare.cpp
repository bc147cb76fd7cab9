/*
 * Keeps one fixed child order in each Sum and Product. canonicalCompare first tries to read both
 * operands as monomials through monomialOf and orders those by symbol name, then exponent, then
 * coefficient. Other operands are ranked by kind, with their own tie rules for Sums, Calls and
 * Lists, then by real value and last by structuralHash. sortOperands first checks whether the
 * children are already in order; if not, it runs a bottom-up merge sort driven by canonicalCompare
 * and writes the result back into the node.
 */
#include "algebra/canonical_compare.h"

#include "algebra/structural_hash.h"

#include <algorithm>
#include <vector>

namespace vantrel {

namespace {

// Names over the length of the shorter one, so "x" and "xy" tie.
int comparePrefix(WStringView a, WStringView b) {
  // Code units are compared only up to the shorter length, so a name is never ordered against its
  // own extension.
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

// Larger first. Between two reals the real order decides; an unequal pair
// that is not real is ordered by real part, then imaginary part, so the order
// stays consistent (and a sorted list stays sorted).
int compareLargerFirst(const Complex& a, const Complex& b) {
  if (a == b) return 0;
  if (a.isReal() && b.isReal()) return a.re > b.re ? -1 : 1;
  if (a.re != b.re) return a.re > b.re ? -1 : 1;
  return a.im > b.im ? -1 : 1;
}

// Every monomial ranks 0; any other operand ranks by the numeric value of its kind.
int rankOf(const Expr* e, bool monomial) { return monomial ? 0 : static_cast<int>(e->kind); }

int compareSums(const Expr* a, const Expr* b) {
  // Sums with different term counts leave the order open. Otherwise the constants decide through
  // the Complex ordering, and 0 results when neither < nor > holds.
  if (a->count != b->count) return 0;
  if (a->value != b->value) {
    if (a->value < b->value) return -1;
    if (a->value > b->value) return 1;
    return 0;
  }
  // The counts are equal here, so b also has one term; two single-Product sums are ordered by that
  // product's coefficient, larger first.
  if (a->count == 1 && a->children[0]->kind == ExprKind::Product &&
      b->children[0]->kind == ExprKind::Product) {
    return compareLargerFirst(a->children[0]->value, b->children[0]->value);
  }
  return 0;
}

int compareCalls(const Expr* a, const Expr* b) {
  const bool userA = isUserCall(a), userB = isUserCall(b);
  // User calls come before built-in calls; user calls are ordered by name, built-ins by tag.
  if (userA != userB) return userA ? -1 : 1;
  if (userA) {
    const WStringView na = a->nameView(), nb = b->nameView();
    return na == nb ? 0 : (na < nb ? -1 : 1);
  }
  if (a->tag != b->tag) return a->tag < b->tag ? -1 : 1;
  return 0;
}

}  // namespace

bool monomialOf(const Expr* e, Monomial& m) {
  m = Monomial();
  // Only a one-factor Product with tag 0 gives its value as the coefficient; the factor inside is
  // then matched.
  if (e->kind == ExprKind::Product && e->count == 1 && e->tag == 0) {
    m.coefficient = e->value;
    e = e->children[0];
  }
  if (e->kind == ExprKind::Power && e->count == 1 && e->children[0]->kind == ExprKind::Symbol) {
    m.exponent = e->value;
    m.symbol = e->children[0];
    return true;
  }
  if (e->kind == ExprKind::Symbol) {
    m.symbol = e;
    return true;
  }
  return false;
}

int canonicalCompare(const Expr* a, const Expr* b) {
  Monomial ma, mb;
  const bool monoA = monomialOf(a, ma), monoB = monomialOf(b, mb);
  if (monoA && monoB) {
    if (int c = comparePrefix(ma.symbol->nameView(), mb.symbol->nameView())) return c;
    if (int c = compareLargerFirst(ma.exponent, mb.exponent)) return c;
    return compareLargerFirst(ma.coefficient, mb.coefficient);
  }
  const int rankA = rankOf(a, monoA), rankB = rankOf(b, monoB);
  if (rankA == rankB) {
    if (a->kind == ExprKind::Sum) {
      if (int c = compareSums(a, b)) return c;
    } else if (a->kind == ExprKind::Call) {
      return compareCalls(a, b);
    } else if (a->kind == ExprKind::List) {
      return 0;
    }
  }
  if (rankA != rankB) return rankA < rankB ? -1 : 1;
  // With equal ranks, a smaller real value comes first, unlike monomial coefficients.
  if (a->value != b->value && a->value.isReal() && b->value.isReal()) {
    return a->value.re < b->value.re ? -1 : 1;
  }
  const uint32_t ha = structuralHash(a), hb = structuralHash(b);
  if (ha != hb) return ha < hb ? -1 : 1;
  return 0;
}

bool sortOperands(Expr* e) {
  const uint32_t n = e->count;
  if (n < 2) return false;
  // Already in order: nothing to do (the common case once canonical).
  bool sorted = true;
  for (uint32_t i = 1; i < n && sorted; ++i) {
    sorted = canonicalCompare(e->children[i - 1], e->children[i]) <= 0;
  }
  if (sorted) return false;
  std::vector<Expr*> from(e->children, e->children + n);
  std::vector<Expr*> to(n);
  // Run widths double per pass: for n = 5, width 1 merges [0,1],[2,3],[4]; width 2 merges
  // [0..3],[4]; width 4 merges all five.
  for (uint32_t width = 1; width < n; width *= 2) {
    for (uint32_t lo = 0; lo < n; lo += 2 * width) {
      const uint32_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      uint32_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) {
        // Take from the right run only when it sorts strictly before: stable.
        to[k++] = canonicalCompare(from[j], from[i]) < 0 ? from[j++] : from[i++];
      }
      while (i < mid) to[k++] = from[i++];
      while (j < hi) to[k++] = from[j++];
    }
    from.swap(to);
  }
  bool changed = false;
  for (uint32_t i = 0; i < n; ++i) {
    // Comparing pointers tells whether any slot now holds a different operand.
    changed = changed || e->children[i] != from[i];
    e->children[i] = from[i];
  }
  return changed;
}

}  // namespace vantrel
