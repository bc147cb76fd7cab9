// Elementary functions on Complex values: circular and hyperbolic functions
// and their inverses, logarithms, roots and the small number functions.
//
// All functions return principal values. There are no signed zeros: a zero
// part counts as +0, so a real argument on a branch cut always gives the same
// side (ln(−1) = πi, arg(−1) = π, acosh(−2) = ln(2 + √3) + πi), however the
// zero came about. Moduli use hypot and the inverse functions use forms that
// neither overflow for huge arguments nor lose digits near 0 and ±1. A real
// argument inside a function's real domain gives a real result with an
// imaginary part of exactly 0. The chop and snap to 0 below 1e-14 are left to
// the evaluators (function_evaluation.h), which apply them per function id.
#pragma once

#include "core/complex.h"

namespace vantrel::elementary {

Complex cos(Complex z);
Complex sin(Complex z);
Complex tan(Complex z);
Complex acos(Complex z);
Complex asin(Complex z);
Complex atan(Complex z);
// The angle of the point (a, b), both possibly complex: atan2(b, a) for reals,
// −i·ln((a + i·b)/√(a² + b²)) otherwise.
Complex atan2(Complex b, Complex a);

Complex cosh(Complex z);
Complex sinh(Complex z);
Complex tanh(Complex z);
Complex asinh(Complex z);
Complex acosh(Complex z);
Complex atanh(Complex z);

Complex ln(Complex z);
Complex log10(Complex z);
Complex sqrt(Complex z);
// |z| by hypot: no overflow or underflow in the squares.
double abs(Complex z);
// The angle of z in (−π, π].
double arg(Complex z);
// 0 for 0, z/|z| otherwise (−1 or 1 for reals).
Complex sign(Complex z);

}  // namespace vantrel::elementary
