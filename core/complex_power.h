// The complex power z^w, e^z and the principal square root: the one power of
// the system, used by the ^ of numbers in the engine (number_arithmetic), by
// the ^ of compiled numeric programs, by exp and by the numeric library.
//
// Steps of `power`, in order: 0 to a power with positive real part is 0; 0^0
// is NaN; an exponent of ½ is the principal square root; a real integer
// exponent below 1000 in magnitude is a product (so small integer powers cost
// only multiplications and a real base stays exactly real); anything else
// goes through the polar form |z|^w·e^(iw·arg z), with |z| by hypot (no
// overflow in the squares), and whose cosine or sine snaps to 0 when the other
// is exactly ±1 and it is itself at the rounding level of the angle (so
// e^(iπ/2) is exactly i and (−1)^(10 + i) exactly real).
#pragma once

#include "core/complex.h"

namespace vantrel {

Complex power(Complex z, Complex w);

// e^z: the polar step of `power` with e^x from the platform exponential, so
// e^(iπ/2) is exactly i as well.
Complex exponential(Complex z);

// ln|z|, without the cancellation of log(|z|) near |z| = 1.
double logModulus(Complex z);

// The principal square root, branch cut on the negative real axis (a negative
// real x gives i·sqrt(−x)); a signed zero part does not steer the branch.
Complex complexSqrt(Complex z);

}  // namespace vantrel
