// Number polishing: recognising a double as a short exact form, part by part.
//
// Each of the real and imaginary parts is tried, in order, as a multiple of
// 1/630, 1/528, 1/646 and 1/598 (together every denominator up to 24 except
// 20) and then as a rational multiple j/60 of a square root √m. The first form
// within the tolerance wins; otherwise the part stays as it was. The result
// is plain values: the caller builds the expression (a number, or
// coefficient·m^½) from them.
#pragma once

#include "core/complex.h"

namespace vantrel {

struct PolishedPart {
  double value = 0;  // the snapped number, or the coefficient of √radicand
  int radicand = 0;  // 0: no square root
};

struct PolishedNumber {
  bool hasReal = false;
  bool hasImaginary = false;
  PolishedPart real;
  PolishedPart imaginary;  // the coefficient of i
};

// The default relative tolerance of PolishNumber.
inline constexpr double kPolishTolerance = 5e-13;

// One part v with absolute tolerance ε.
PolishedPart polishPart(double v, double epsilon);

// Both parts of z with tolerance relativeTolerance·|z|; a zero part is absent
// (z = 0 gives neither part).
PolishedNumber polishNumber(Complex z, double relativeTolerance = kPolishTolerance);

}  // namespace vantrel
