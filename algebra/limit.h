// limitAt: the limit of an expression as one variable tends to a point, from
// one side or from both, behind the built-in "SimpleLimit".
//
// Key concepts:
// - The limit is found by rules over canonical trees: the value itself where
//   the expression is continuous, monomials c·x^n at 0, rational functions at
//   the infinities by their degrees, powers B^E through exp(E·ln B), calls of
//   one argument through the limit of their argument (with the poles of tan,
//   cot, csc, sec and the hyperbolic reciprocals), sums, products and powers
//   rebuilt from the limits of their parts, and for the indeterminate forms
//   0/0, ∞/∞, 0·∞ and ∞−∞ a common denominator, the conjugate of a square
//   root, or L'Hôpital's rule.
// - Every side is worked out on its own: a two-sided limit is the common
//   value of the limits from the left and from the right. Which infinity a
//   quotient tends to when its denominator vanishes is read from the sign of
//   the expression at sample points close to the point on that side.
// - L'Hôpital's rule is bounded twice (at most 10 rounds at one level, nested
//   fewer than 3 deep) and the whole search has a fixed budget of steps, so a
//   limit always ends quickly; what the rules cannot decide is "not found".
// - Failed attempts give back the pool nodes they used (the pool is rewound to
//   a mark taken before them), so a long search does not exhaust the pool.
#pragma once

#include "core/expr.h"
#include "core/wstring.h"

#include <cstdint>

namespace vantrel {

// Outcome of limitAt.
enum class LimitStatus : uint8_t {
  Found = 0,        // the result is the limit
  Undefined = 1,    // there is no limit (oscillation, undefined values)
  NotTwoSided = 2,  // the limits from the left and from the right differ
  NotFound = 3,     // indeterminate, and the rules found no value
};

// The limit of f as x tends to `point` (a finite value or ±∞) from the left
// (direction < 0), from the right (> 0) or from both sides (0); the
// direction does not matter at ±∞. Returns a new canonical tree that no
// longer contains x (a number, an exact constant, ±∞, ComplexInfinity), or
// null with `status` saying why.
Expr* limitAt(const Expr* f, WStringView x, const Expr* point, int direction, LimitStatus& status);

// The dispatcher's handler of "SimpleLimit"(f, x, a) and
// "SimpleLimit"(f, x, a, direction), whose shape the dispatcher has checked
// (x a Symbol). Null when there is no limit; a limit that is not two-sided
// records "Limit is not two-sided". The hidden "LimitWithStatus" (same
// arguments, for the math library's Limit) never records an error: it gives
// the List {0, limit}, or {status} (the LimitStatus as a number).
Expr* limitFamily(Expr* call);

}  // namespace vantrel
