// Equation solving: one equation in one variable in closed form (linear, or
// quadratic after clearing negative powers or denominators, or a polynomial
// that splits into such factors over the rationals), and the quadratic
// formula on three coefficients.
//
// Key concepts:
// - The native solver never records an error: it gives a result or null, and
//   the dispatcher then hands the equation to the library's solvers.
// - Answers are canonical: one expression, or the List {x1, x2} of the two
//   roots of a quadratic (in that order: −b − √d first); a double root is
//   given once.
#pragma once

#include "core/expr.h"
#include "core/wstring.h"

namespace vantrel {

// Solves e (an Equation or Relation, or an expression taken as e = 0) for x.
Expr* solveFor(const Expr* e, WStringView x);
// The roots of a·x² + b·x + c by the quadratic formula, exact.
Expr* solveQuadratic(Expr* a, Expr* b, Expr* c);
// f = a·x + b exactly (a ≠ 0).
bool readLinear(const Expr* f, WStringView x, Expr*& a, Expr*& b);
// f = a·x² + b·x + c exactly (a ≠ 0).
bool readQuadratic(const Expr* f, WStringView x, Expr*& a, Expr*& b, Expr*& c);
// The dispatcher's handler of "Solve": (eq, x) and (a, b, c); systems of
// equations are solved by the matrix functions (algebra/matrix_functions.h).
Expr* solvingFamily(Expr* call);

}  // namespace vantrel
