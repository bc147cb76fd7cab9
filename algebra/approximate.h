// approximate: numeric evaluation of a tree in place. Everything that can be
// computed becomes a number: the constants π, e and γ, powers of numbers,
// one-argument built-in calls of numbers (through the numeric library),
// relations between known values; the numbers of sums and products are
// folded. What stays symbolic (variables, calls the numeric library refuses)
// keeps its shape.
#pragma once

#include "core/expr.h"

namespace vantrel {

// Rewrites e numerically and returns e.
Expr* approximate(Expr* e);

}  // namespace vantrel
