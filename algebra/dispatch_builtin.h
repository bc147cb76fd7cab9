// dispatchBuiltin: the one routine the stack machine hands every built-in
// Call to. It checks the arguments, computes the value or records the error,
// and forwards whole families of functions to the code that implements them.
//
// Key concepts:
// - The Call's arguments are already evaluated and canonical. The result is a
//   new tree (or an argument, or the call itself rewritten) that the caller
//   canonicalizes; null means no rewrite, and the caller keeps the call as it
//   is, unless the error record now holds an error (then the evaluation stops).
//   Messages are recorded with the function's id (or 0 where noted).
// - Families (differentiation, integration and limits, solving, polynomial
//   algebra, matrices and decompositions, regression, plots) plug in with
//   registerBuiltinFamily; which family an id belongs to is read from the id
//   list (core/function_ids.inc). The dispatcher makes the checks it owns (a missing
//   variable, a non-matrix argument) and then calls the family's handler with
//   the call; until a family is registered its calls stay unevaluated.
// - Functions written in the system's own language (math library code file,
//   scripts) are reached through callLibraryFunction (algebra/builtin_hooks.h).
#pragma once

#include "core/expr.h"
#include "core/function_id.h"

#include <cstdint>

namespace vantrel {

// The families are the FunctionFamily values of core/function_id.h; each id's
// family is a column of core/function_ids.inc. Differentiation (D), integration
// and limits, Solving, Polynomials (Expand, Factor, ..., Sum/Product over a
// range), Matrices (Det, Transpose, ..., Dot, Cross), Regression and Plots
// are the ones implemented outside the dispatcher.
using BuiltinFamily = FunctionFamily;
inline constexpr int kBuiltinFamilyCount = kFunctionFamilyCount;

// A family's handler: the value of `call` (whose shape the dispatcher has
// checked), or null for no rewrite (after recording an error, if any).
// - Differentiation receives D(f, x) and D(f, x, n) with n >= 1; the stack
//   machine's f'(a), f''(a) of a user function arrive as D(body, parameter, n).
// - IntegrationAndLimits receives Integrate first; what it leaves goes to the
//   library function "Integrate", as "pSolve", "TrigSolve" and "nSolve" do
//   for Solve.
// - Plots receives every plot and drawing command; it returns the number 1
//   for a command it accepted and null to leave the call as typed.
using BuiltinFamilyHandler = Expr* (*)(Expr* call);

void registerBuiltinFamily(BuiltinFamily family, BuiltinFamilyHandler handler);
BuiltinFamilyHandler builtinFamilyHandler(BuiltinFamily family);

Expr* dispatchBuiltin(Expr* call);

}  // namespace vantrel
