// The regularized incomplete gamma function P(a, x) = γ(a, x)/Γ(a) and its
// complement Q(a, x) = 1 − P(a, x), by algorithm AS 239: a power series below
// the mean, a continued fraction above it, and the Wilson–Hilferty normal
// approximation for shapes beyond 1000.
#pragma once

namespace vantrel {

struct IncompleteGamma {
  double p = 0;  // lower regularized part
  double q = 1;  // upper regularized part, computed directly where it is small
};

// Both parts for a > 0 and x >= 0; NaN parts for arguments outside that range.
IncompleteGamma incompleteGamma(double a, double x);

// P(a, x).
double incompleteGammaP(double a, double x);

}  // namespace vantrel
