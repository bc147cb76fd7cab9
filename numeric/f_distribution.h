// The F distribution function for integer degrees of freedom by its exact
// finite series (the branches for even and odd degrees of freedom), with the
// incomplete beta function taking over when the series would be long.
#pragma once

namespace vantrel {

// P(F <= x) with d₁, d₂ truncated to integers; NaN when either is below 1.
// Values computed below 0 or above 1 are returned as 0 and 1.
double fCumulative(double x, double d1, double d2);

// P(lower <= F <= upper) = F(upper) − F(max(lower, 0)).
double fProbability(double lower, double upper, double d1, double d2);

// Density of the F distribution at x (0 for x < 0).
double fDensity(double x, double d1, double d2);

}  // namespace vantrel
