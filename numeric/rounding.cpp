/*
 * Rounds a double to a number of decimal places: it scales by a tabled power of ten, rounds half
 * upward with floor(x + 0.5), then scales back by the matching inverse power.
 */
#include "numeric/rounding.h"

#include <cmath>

namespace vantrel {

namespace {

constexpr double kPowersOfTen[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr double kInversePowersOfTen[16] = {1e0,  1e-1, 1e-2,  1e-3,  1e-4,  1e-5,
                                            1e-6, 1e-7, 1e-8,  1e-9,  1e-10, 1e-11,
                                            1e-12, 1e-13, 1e-14, 1e-15};
// From 2^52 on every double is an integer: nothing is left to round.
constexpr double kNoFraction = 4503599627370496.0;

}  // namespace

double round(double v, int digits) {
  if (v == 0) return 0;
  // Digits outside 1 to 15 round to an integer.
  if (digits < 1 || digits > 15) digits = 0;
  const double scaled = v * kPowersOfTen[digits];
  // Also returns NaN and infinities unchanged, since the comparison fails for them.
  if (!(std::fabs(scaled) < kNoFraction)) return v;
  // Halves go upward: 1.25 at 1 digit gives 13 and then 1.3, while −1.25 gives −12 and then −1.2.
  const double rounded = std::floor(scaled + 0.5);
  return digits == 0 ? rounded : rounded * kInversePowersOfTen[digits];
}

}  // namespace vantrel
