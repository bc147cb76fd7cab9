// canonicalCompare: the order of the operands of every Sum and Product.
//
// Monomials c·x^n of a single symbol come first, by name, then higher powers
// first, then larger coefficients first (5x^3 + 3x^2 + x). Everything else
// follows by kind, with a few kind-specific rules, then by value, then by
// structuralHash. Two Lists compare equal, so a stable sort keeps their
// relative order (a matrix product must not be reordered).
#pragma once

#include "core/complex.h"
#include "core/expr.h"

namespace vantrel {

// A recognised monomial c·x^n.
struct Monomial {
  const Expr* symbol = nullptr;
  Complex exponent{1.0};
  Complex coefficient{1.0};
};

// Recognises x, x^n (one-child Power of a Symbol), and c·x or c·x^n (a
// one-factor Product of either).
bool monomialOf(const Expr* e, Monomial& m);

// −1 when a sorts before b, 1 when after, 0 when the order is open.
int canonicalCompare(const Expr* a, const Expr* b);

// Sorts children [0, count) of a node with canonicalCompare: a stable merge
// sort, safe with any comparison result and deterministic. Returns whether
// the order changed.
bool sortOperands(Expr* e);

}  // namespace vantrel
