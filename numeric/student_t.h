// The Student t distribution: density, distribution function and the
// probability of an interval, computed through the incomplete beta function
// for every t (tails included, so far tails keep their relative precision).
#pragma once

namespace vantrel {

// Density of the t distribution with ν degrees of freedom at x.
double studentTDensity(double x, double nu);

// T(t, ν) = P(T <= t).
double studentTCumulative(double t, double nu);

// P(lower <= T <= upper) = T(upper) − T(lower), formed from the smaller tail
// areas so that an interval far out in one tail keeps its precision.
double studentTProbability(double lower, double upper, double nu);

}  // namespace vantrel
