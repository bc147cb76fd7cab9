// The standard normal quantile by Acklam's rational approximation (relative
// error below 1.15e-9, no refinement step).
#pragma once

namespace vantrel {

// x with Φ(x) = p; p = 0 gives -inf, p = 1 gives +inf, p outside [0, 1] NaN.
double inverseNormal(double p);

}  // namespace vantrel
