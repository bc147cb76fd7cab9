// Symbolic integration by rules over canonical trees, the definite forms and
// the numeric rule behind "SimpleIntegrate" and "NIntegrate".
//
// Key concepts:
// - integrate is a pattern matcher: constants, x, sums term by term, the
//   constant part of products, then for the rest of a product the table of
//   two-function products, tabular integration by parts, exp·sin and exp·cos,
//   the product-to-sum identities, parts with a logarithm or an inverse
//   function, substitution and partial fractions; powers (ln of a linear
//   base, the power rule, the quadratic templates, squares of circular
//   functions), a^x, and the antiderivative table of the one-argument
//   functions of a linear argument.
// - What has no rule becomes the unevaluated call SimpleIntegrate(u, x)
//   inside the result and clears the success flag, so the caller knows the
//   antiderivative is partial.
// - integrateWithRewrites retries a failure after the math library's
//   "TrigReduce", "TrigExpand" and "TrigConvert" (nothing until the library
//   is loaded).
// - Definite integrals subtract the antiderivative at the bounds (taking
//   limits where a bound has no value by substitution), except across a
//   point inside the interval where the integrand is not finite: a
//   divergent integral is an infinity when every divergent part has one
//   sign, Indeterminate when they have both, and an integrable singularity
//   needs a continuous antiderivative. Without an antiderivative, real
//   bounds fall back to the 128-point Gauss-Legendre rule on the compiled
//   integrand, or to the double-exponential rule at singular ends and on
//   infinite intervals. Interval arithmetic (algebra/interval_bounds.h)
//   proves most integrands and antiderivatives continuous, which spares
//   the sampling scans.
// - In degree mode the antiderivative is found for the integrand rewritten
//   in radians and brought back, so that it is right in degrees.
#pragma once

#include "core/expr.h"
#include "core/wstring.h"

namespace vantrel {

// An antiderivative of u in x (not canonicalized). success is set to true
// and cleared when some part had no rule (that part is SimpleIntegrate(.., x)).
Expr* integrate(const Expr* u, WStringView x, bool& success);

// integrate, then the library rewrites in turn; a canonical antiderivative,
// or null when none of them integrates completely.
Expr* integrateWithRewrites(const Expr* f, WStringView x);

// f integrated from a to b, canonical; null to leave the call unevaluated.
Expr* definiteIntegral(const Expr* f, WStringView x, const Expr* a, const Expr* b);

// The numeric value of the integral of f from a to b, as a Number: the
// 128-point Gauss-Legendre rule where f is smooth, the double-exponential
// rule at integrable singularities and on infinite intervals; ±∞ or
// Indeterminate for a divergent integral; null when f, a or b does not
// evaluate to numbers or the rules do not settle.
Expr* numericIntegral(const Expr* f, WStringView x, const Expr* a, const Expr* b);

// The dispatcher's handler of "SimpleIntegrate" and "NIntegrate" (shapes
// checked by the dispatcher); null for other ids.
Expr* integrationFamily(Expr* call);

}  // namespace vantrel
