// Arithmetic on classed numbers: a Complex value together with its NumberTag.
//
// This is the number arithmetic of the whole engine: the folding builders, the
// stack machine and canonicalize combine numbers only through these functions,
// so an IEEE infinity or NaN produced by the doubles is always turned into the
// tag PositiveInfinity, NegativeInfinity, ComplexInfinity or Indeterminate with
// value 0, and never stays in a Finite number.
#pragma once

#include "core/complex.h"
#include "core/expr.h"

namespace vantrel {

struct ClassedNumber {
  Complex value;
  NumberTag tag = NumberTag::Finite;
};

// The class of a raw value: Finite for two finite parts; NaN in either part
// gives Indeterminate; ±∞ + 0i gives PositiveInfinity / NegativeInfinity; any
// other infinite part gives ComplexInfinity.
NumberTag classifyValue(const Complex& z);
// A Finite number whose value is not finite becomes its class with value 0; a
// non-finite class always has value 0.
ClassedNumber normalizeNumber(ClassedNumber n);

// a + b: two different non-finite classes give Indeterminate; otherwise the
// larger class, with the values added.
ClassedNumber addNumbers(ClassedNumber a, ClassedNumber b);
// a · b with the sign rules of the infinities (0 · ∞ is Indeterminate, a
// non-real factor of a real infinity gives ComplexInfinity).
ClassedNumber multiplyNumbers(ClassedNumber a, ClassedNumber b);
// base^exponent with the special values at 0 and the infinities; two finite
// values use `power` (core/complex_power.h).
ClassedNumber powerNumbers(ClassedNumber base, ClassedNumber exponent);

}  // namespace vantrel
