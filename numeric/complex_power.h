// The complex power z^w: used by the ^ operator of numeric programs, by exp
// and wherever two numbers are raised to a power.
//
// Steps, in order: 0 to a power with positive real part is 0; an exponent of
// ½ is the principal square root; a real integer exponent below 1000 in
// magnitude is a product (so small integer powers cost only multiplications
// and a real base stays exactly real); anything else goes through the polar
// form |z|^w·e^(iw·arg z), whose cosine or sine snaps to 0 when the other is
// exactly ±1 (so e^(iπ/2) is exactly i). 0^0 is NaN.
#pragma once

#include "core/complex.h"

namespace vantrel {

Complex power(Complex z, Complex w);

// e^z: the polar step of `power` with e^x from the platform exponential, so
// e^(iπ/2) is exactly i as well.
Complex exponential(Complex z);

}  // namespace vantrel
