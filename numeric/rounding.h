// Rounding to a number of decimal digits, half up (floor(v·10^d + 0.5)).
#pragma once

namespace vantrel {

// v rounded to `digits` decimals for 1 <= digits <= 15 (the result is the
// rounded count times the stored double 10^(−digits)); any other count rounds
// to an integer. Values too large to have digits at that place are returned
// unchanged.
double round(double v, int digits);

}  // namespace vantrel
