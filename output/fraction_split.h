// Splitting a tree into numerator and denominator for display.
//
// A number splits into the integers of its fraction form (NumberFormat::
// toFraction under the fraction limit); a product sends its factors with a
// negative numeric exponent, and the denominator of its coefficient, below the
// bar; a power with a negative numeric exponent turns over. Anything else (a
// sum among them) does not split. The parts are built in the printer's arena,
// sharing the subtrees of the input.
#pragma once

#include "core/expr.h"
#include "output/expr_arena.h"

namespace vantrel {

struct FractionParts {
  const Expr* numerator = nullptr;
  const Expr* denominator = nullptr;
};

// True when `e` has a denominator; `parts` then holds both sides. The split
// is the same in exact and decimal display: a decimal display leaves plain
// numbers alone itself but stacks a product such as 0.5x as x/2.
bool splitFraction(const Expr* e, double fractionLimit, ExprArena& arena, FractionParts& parts);

// Whether the real number x has a fraction form under the limit (and is not
// an integer).
bool hasFractionForm(const Complex& x, double fractionLimit);

}  // namespace vantrel
