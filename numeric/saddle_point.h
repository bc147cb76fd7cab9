// Saddle-point forms of the Poisson and binomial terms (after C. Loader,
// "Fast and accurate computation of binomial probabilities", 2000).
//
// λ^x e^(−λ)/Γ(x + 1) and C(n, x) p^x q^(n−x) written through the Stirling
// error and the deviance x·ln(x/m) + m − x keep full relative precision where
// the plain logarithmic form subtracts logarithms of size n·ln n. The
// densities, the incomplete gamma and the incomplete beta prefactors use them.
#pragma once

namespace vantrel {

// lnΓ(n + 1) − ((n + ½)·ln n − n + ½·ln 2π), for n > 0.
double stirlingError(double n);

// x·ln(x/m) + m − x for x >= 0, m > 0, without cancellation when x ≈ m.
double deviance(double x, double m);

// λ^x e^(−λ) / Γ(x + 1) for real x >= 0 and λ >= 0.
double poissonTerm(double x, double lambda);

// Γ(n + 1)/(Γ(x + 1)Γ(n − x + 1)) · p^x · q^(n − x) for real 0 <= x <= n,
// with q = 1 − p passed separately: the smaller of the two is taken as exact.
double binomialTerm(double x, double n, double p, double q);

}  // namespace vantrel
