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

// True when `e` has a denominator; `parts` then holds both sides. Without
// `numberFractions` (decimal display) numbers and coefficients keep their
// decimal value and only negative powers go below the bar.
bool splitFraction(const Expr* e, double fractionLimit, ExprArena& arena, FractionParts& parts,
                   bool numberFractions = true);

// Whether the real number x has a fraction form under the limit (and is not
// an integer).
bool hasFractionForm(const Complex& x, double fractionLimit);

}  // namespace vantrel
