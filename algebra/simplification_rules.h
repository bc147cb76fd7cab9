// The simplification rules of built-in calls: exact values of the circular
// functions at rational multiples of π, values at the infinities, at 0 and 1,
// logarithm and exponential identities, products of reciprocal functions,
// mapping over lists, symbolic real and imaginary parts, and the choice
// between keeping a call on numbers symbolic (exact mode) and evaluating it.
//
// canonicalize (algebra/canonical_form.h) calls them for every call node and
// product it visits. Every rule
// rewrites in place (copying the result node over the call) and reports
// whether it changed anything, so the canonical loop ends when they are idle.
#pragma once

#include "core/complex.h"
#include "core/expr.h"

#include <cstdint>

namespace vantrel {

// The special values and per-function rewrites of a Call whose arguments are
// canonical. User function calls are left alone. True when the node changed.
bool simplifyCall(Expr* call);

// The product-of-calls rules on a canonical Product: sin·csc = 1, cos·tan =
// sin, ..., also between powers of calls, and sin(x)^−n = csc(x)^n, which
// also applies to a lone Power. True when the node changed.
bool simplifyProductOfCalls(Expr* product);

// The numeric value of the one-argument built-in `id` at z, honouring the
// degree setting; false when the numeric library does not evaluate that id.
bool evaluateCallNumerically(uint8_t id, const Complex& z, Complex& result);
// The same for two arguments (gcd, mod, nCr, log to a base, ...).
bool evaluateCall2Numerically(uint8_t id, const Complex& a, const Complex& b, Complex& result);

// Symbolic real and imaginary parts (symbols are taken as real). Both return
// new trees, canonicalized; imaginaryPart returns null for a List.
Expr* realPart(Expr* e);
Expr* imaginaryPart(Expr* e);

}  // namespace vantrel
