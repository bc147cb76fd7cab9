// The regularized incomplete beta function I_x(a, b) and its complement,
// by the continued fraction evaluated with the modified Lentz method. Used for
// the Student t distribution, the F distribution with many degrees of freedom
// and long binomial sums.
#pragma once

namespace vantrel {

struct IncompleteBeta {
  double lower = 0;  // I_x(a, b)
  double upper = 1;  // 1 − I_x(a, b), computed directly where it is small
};

// I_x(a, b) for a, b > 0 and 0 <= x <= 1. The caller passes y = 1 − x as well;
// the smaller of x and y is taken as exact (compute it without cancellation).
// NaN parts outside the domain.
IncompleteBeta incompleteBeta(double a, double b, double x, double y);

}  // namespace vantrel
