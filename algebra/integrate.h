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
// - Definite integrals subtract the antiderivative at the bounds, except
//   across a point inside the interval where the integrand is not finite:
//   a divergent integral of constant sign is an infinity, any other case is
//   left unevaluated rather than answered with a wrong number. Without an
//   antiderivative, real bounds fall back to the 128-point Gauss-Legendre
//   rule on the compiled integrand.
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

// The 128-point Gauss-Legendre value of the integral of f from a to b, as a
// Number; null when f, a or b does not evaluate to numbers at every sample.
Expr* numericIntegral(const Expr* f, WStringView x, const Expr* a, const Expr* b);

// The dispatcher's handler of "SimpleIntegrate" and "NIntegrate" (shapes
// checked by the dispatcher); null for other ids.
Expr* integrationFamily(Expr* call);

}  // namespace vantrel
