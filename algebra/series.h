// Closed forms of sums and products over k = a, a+1, ... whose upper bound is
// a symbol or +∞, behind the math library's "SymbolicSum" and
// "SymbolicProduct" (which the dispatcher hands such Sum and Product calls).
//
// Key concepts:
// - Rational functions of k whose denominator splits into linear factors
//   over the rationals: a sum telescopes when the partial fractions of each
//   family of roots (roots that differ by integers) add up to 0; a product
//   collapses when the exponents of each family add up to 0. What is left
//   is a finite number of terms at both ends of the range; at +∞ the far end
//   is the limit of the closed form (algebra/limit.h).
// - The standard series at +∞: Σ 1/k^s for even s (ζ(s), a rational
//   multiple of π^s), and the series whose term ratio is that of q^k/k!
//   (exp), q^k/k (−ln(1 − q)) and q^k/(2k + 1) (atan, atanh).
// - Null when none of these applies: the call then stays unevaluated.
#pragma once

#include "core/expr.h"
#include "core/wstring.h"

namespace vantrel {

// Σ f for k from a (a real integer) to b (+∞, or an expression without k).
Expr* seriesSum(const Expr* f, WStringView k, const Expr* a, const Expr* b);
// Π f for k from a to b, as for seriesSum.
Expr* seriesProduct(const Expr* f, WStringView k, const Expr* a, const Expr* b);

// The dispatcher's handler of the hidden built-ins "SeriesSum"(f, k, a, b)
// and "SeriesProduct"(f, k, a, b) that the math library calls.
Expr* seriesFamily(Expr* call);

}  // namespace vantrel
