// The error function and the standard normal distribution function used by
// the incomplete gamma function.
//
// erf is table driven (piecewise polynomials fitted to full double precision)
// so that plots can evaluate it per sample.
#pragma once

namespace vantrel {

// erf(x), odd in x; 1 from |x| = 6.9 on.
double erf(double x);

// Standard normal distribution function Φ(x) by the approximation of
// Abramowitz and Stegun 26.2.17 (absolute error below 7.5e-8), with the
// asymptotic form φ(x)/√(x² + 1) in the far lower tail.
double normalTail(double x);

}  // namespace vantrel
