// The gamma family on doubles: lnGamma, gamma, the factorial, binomial
// coefficients and permutation counts, and the log-beta function that the
// distributions build their normalising factors from.
//
// lnGamma is table driven (piecewise polynomial fits, then a Stirling series)
// so that a plot can afford it per sample; everything else is built on it.
// Results follow IEEE arithmetic: poles give -inf, overflow gives inf.
#pragma once

namespace vantrel {

// ln Γ(x) for x > 0; for x < 0 the reflection ln(π / sin(πx)) − lnGamma(1 − x),
// which is NaN where Γ(x) is negative.
double lnGamma(double x);

// Γ(x). Poles (0 and the negative integers) give -inf.
double gamma(double x);

// x! for an integer x >= 0 (the product 2·3·…·x), Γ(x + 1) for a non-integer;
// a negative integer, a pole of Γ(x + 1), has no value (NaN).
double factorial(double x);

// The postfix "!" of compiled programs: like `factorial`, but half-integers
// use the product √π·0.5·1.5·…·x (and −0.5 gives √π).
double programFactorial(double x);

// Binomial coefficient C(n, r): 0 when n < r.
double nCr(double n, double r);

// Number of permutations n·(n − 1)·…·(n − r + 1): 0 when n < r.
double nPr(double n, double r);

// ln B(a, b) = lnΓ(a) + lnΓ(b) − lnΓ(a + b) for a, b > 0, evaluated without
// the cancellation of the three large logarithms when a or b is large.
double lnBeta(double a, double b);

// The Stirling correction lnΓ(x) − ((x − ½)·ln x − x + ½·ln 2π) for x >= 8.
double stirlingCorrection(double x);

}  // namespace vantrel
