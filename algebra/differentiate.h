// differentiate: the symbolic derivative of a tree with respect to one
// variable, by the classical rules (one rule per node kind, one formula per
// built-in function, the chain rule for calls).
//
// Key concepts:
// - The result is a new, unsimplified tree that shares sub-trees of the input;
//   the caller canonicalizes it (algebra/canonical_form.h).
// - What has no rule (abs, sign, floor, a list, a call with several
//   arguments) comes back as the unevaluated call D(u, x) inside the result,
//   so the user sees what was left.
// - A user function f(v) differentiates to f'(v) (a derivative call with
//   order 1); f^(n)(v) to f^(n+1)(v).
// - The derivative family of the dispatcher ("D"(f, x), "D"(f, x, n)) and
//   the stack machine's derivative of a user-function body (f'(2)) both
//   go through differentiateTimes.
#pragma once

#include "core/expr.h"
#include "core/wstring.h"

namespace vantrel {

// du/dx, not canonicalized. Null only when the tree is nested too deeply to
// walk (the pool's out-of-memory flag is then set).
Expr* differentiate(const Expr* u, WStringView x);

// The n-th derivative (n >= 0), canonicalized after every step. Stops early
// once the derivative no longer contains x (every further one is 0). Null
// when the pool runs out on the way.
Expr* differentiateTimes(const Expr* f, WStringView x, long long n);

// The dispatcher's handler of "D": D(f, x) and D(f, x, n), whose shape the
// dispatcher has checked (x a Symbol, n a number).
Expr* differentiationFamily(Expr* call);

}  // namespace vantrel
