// Bounds of a real expression over an interval of its variable, by interval
// arithmetic on the canonical tree.
//
// Key concepts:
// - A bound exists only when every operation on the way is defined and
//   continuous for each real x of the interval: no division by an interval
//   holding 0, no logarithm or fractional power of a part that may be
//   negative, no pole of tan, no step function. So a bound proves that the
//   expression is continuous (and real) there, which lets the definite
//   integral skip its sampling scans.
// - The ends of the interval may be ±∞: the bounds then hold for every
//   finite x of it (0·∞ counts as 0).
// - Bounds are widened slightly after each inexact step, so rounding never
//   makes an interval that holds 0 look as if it did not.
#pragma once

#include "core/expr.h"
#include "core/wstring.h"

#include <optional>

namespace vantrel {

struct RealInterval {
  double lo = 0;
  double hi = 0;
};

// Bounds of e for x in [lo, hi] (lo <= hi), or nothing when e may be
// undefined, not real or not continuous somewhere there, or has a part
// the arithmetic does not know (other variables, unknown functions).
std::optional<RealInterval> intervalBounds(const Expr* e, WStringView x, RealInterval range);

}  // namespace vantrel
