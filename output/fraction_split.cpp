/*
 * Splits a number, product or power into numerator and denominator nodes for stacked display. New
 * nodes are allocated in the caller's ExprArena, and they point at the input's own subtrees.
 * splitFraction dispatches on the node kind: a product sorts its factors into top and bottom lists
 * and builds each side with side(), and a power recurses into its base. raised() and side() add no
 * wrapper node when the exponent or coefficient is 1.
 */
#include "output/fraction_split.h"

#include "output/number_format.h"

#include <vector>

namespace vantrel {
namespace {

// Only a single-child power keeps its exponent in value; a complex or non-negative exponent stays
// in the numerator.
bool isNegativePower(const Expr* e) {
  return e->kind == ExprKind::Power && e->count == 1 && e->value.im == 0 && e->value.re < 0;
}

// base^k, or the base itself when k is 1.
const Expr* raised(const Expr* base, Complex k, ExprArena& arena) {
  // Exponent 1 returns the given node itself, so no arena node is made.
  if (k == Complex(1)) return base;
  Expr* p = arena.make(ExprKind::Power, k, 1);
  p->children[0] = const_cast<Expr*>(base);
  return p;
}

// One side of a split product: its number when it has no factors, its single
// factor when the coefficient is 1, otherwise a product.
const Expr* side(Complex coefficient, const std::vector<const Expr*>& factors, ExprArena& arena) {
  // With no factors the side is just its coefficient, such as the 4 below 3x when 0.75x splits.
  if (factors.empty()) return arena.makeNumber(coefficient);
  if (factors.size() == 1 && coefficient == Complex(1)) return factors[0];
  Expr* p = arena.make(ExprKind::Product, coefficient, uint32_t(factors.size()));
  for (size_t i = 0; i < factors.size(); ++i) p->children[i] = const_cast<Expr*>(factors[i]);
  return p;
}

}  // namespace

bool hasFractionForm(const Complex& x, double fractionLimit) {
  Fraction f;
  return x.im == 0 && NumberFormat::toFraction(x.re, fractionLimit, f);
}

// Both parts are set only when this returns true; on false, parts is left as it was.
bool splitFraction(const Expr* e, double limit, ExprArena& arena, FractionParts& parts) {
  switch (e->kind) {
    case ExprKind::Number: {
      Fraction f;
      if (e->numberTag() != NumberTag::Finite || e->value.im != 0 ||
          !NumberFormat::toFraction(e->value.re, limit, f))
        return false;
      parts.numerator = arena.makeNumber(Complex(f.numerator));
      parts.denominator = arena.makeNumber(Complex(f.denominator));
      return true;
    }
    case ExprKind::Product: {
      // An infinite or undefined coefficient has no fraction form.
      if (e->numberTag() != NumberTag::Finite) return false;
      std::vector<const Expr*> top, bottom;
      for (uint32_t i = 0; i < e->count; ++i) {
        const Expr* f = e->child(i);
        if (isNegativePower(f))
          bottom.push_back(raised(f->child(0), -f->value, arena));
        else
          top.push_back(f);
      }
      Complex topCoefficient = e->value;
      Complex bottomCoefficient(1);
      Fraction f;
      // A coefficient whose fraction form is 3/4 puts 3 on top and 4 below, so 0.75·x splits as 3x
      // over 4. A coefficient without a fraction form stays whole on top.
      if (e->value.im == 0 && NumberFormat::toFraction(e->value.re, limit, f)) {
        topCoefficient = Complex(f.numerator);
        bottomCoefficient = Complex(f.denominator);
      }
      // If nothing went below the bar, the product is not a quotient and prints as it is.
      if (bottom.empty() && bottomCoefficient == Complex(1)) return false;
      parts.numerator = side(topCoefficient, top, arena);
      parts.denominator = side(bottomCoefficient, bottom, arena);
      return true;
    }
    case ExprKind::Power: {
      if (!isNegativePower(e)) return false;
      const Complex k = -e->value;
      FractionParts base;
      // For example, (3/4)^-2 turns over as 4^2 over 3^2. A base that does not split gives 1 over
      // base^k, so x^-2 becomes 1 over x^2.
      if (splitFraction(e->child(0), limit, arena, base)) {
        // (n/d)^-k = d^k / n^k
        parts.numerator = raised(base.denominator, k, arena);
        parts.denominator = raised(base.numerator, k, arena);
      } else {
        parts.numerator = arena.makeNumber(Complex(1));
        parts.denominator = raised(e->child(0), k, arena);
      }
      return true;
    }
    case ExprKind::Symbol:
    case ExprKind::Sum:
    case ExprKind::List:
    case ExprKind::Equation:
    case ExprKind::Relation:
    case ExprKind::Call:
    case ExprKind::Table:
    case ExprKind::FractionBox:
      return false;
  }
  // Reached only for a kind value outside the listed cases.
  return false;
}

}  // namespace vantrel
