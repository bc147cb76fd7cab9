// simplifyTrigonometric: the trigonometric step of the user's Simplify.
//
// Key concepts:
// - Runs only on trees holding circular or hyperbolic functions; anything
//   else comes back as it is, so Simplify of other expressions is the
//   canonical form alone.
// - Tries a fixed set of rewritings (trig_simplify_internal.h) in
//   combination: through sin and cos over one denominator, with or without
//   multiple and compound angles expanded, sin² + cos² = 1 used either way,
//   followed by nothing, contraction to sums of angles, or power reduction.
// - Keeps the smallest candidate by node count, and only when it is strictly
//   smaller than the input and agrees with it numerically at sample points
//   (a guard against a faulty rewriting ever changing a value).
// - Candidates that lose are released from the node pool at once, so the
//   search needs little more pool than its result.
#pragma once

#include "core/expr.h"

namespace vantrel {

// The smallest equal form of the canonical tree e, or e itself. Lists and
// equations are simplified element by element.
Expr* simplifyTrigonometric(Expr* e);

}  // namespace vantrel
