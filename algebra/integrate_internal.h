// Pieces of the integrator shared by its files: the antiderivative tables of
// the one-argument functions and of products of two functions of x.
#pragma once

#include "core/expr.h"
#include "core/wstring.h"

#include <cstdint>

namespace vantrel::integration {

// F(M)/a for the call f(M) with M = a·x + b (a ≠ 0), or null for a function
// without an entry. `call` is the f(M) node itself.
Expr* linearCallAntiderivative(const Expr* call, Expr* m, Expr* a, WStringView x);

// The antiderivative of f(x)·g(x) (both one-argument calls of x itself) from
// the table of products, or null.
Expr* productOfFunctions(const Expr* f, const Expr* g, WStringView x);

// ∫ f(v)^2 dx for a circular f and v = a·x + b, or null.
Expr* squareOfCircular(const Expr* call, Expr* a);

// ∫ e^(p·x + q) · sin(r·x + s) (cos when `cosine`) dx, closed form.
Expr* exponentialTimesCircular(Expr* expArgument, Expr* p, Expr* trigArgument, Expr* r, bool cosine);

// ∫ (s·x^2 + t)^n dx for n = -1, -1/2 or 1/2 by the templates in a and u,
// or null for a sign combination without one.
Expr* quadraticTemplate(Expr* s, Expr* t, double n, WStringView x);

// Whether a coefficient counts as negative: a real number below 0 or a
// product whose coefficient is.
bool isNegativeCoefficient(const Expr* e);

}  // namespace vantrel::integration
