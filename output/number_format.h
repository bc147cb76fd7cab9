// NumberFormat: the user's number display settings and number-to-text
// conversion.
//
// Real numbers are written in fixed, scientific or engineering notation with a
// chosen number of decimals (trailing zeros removed unless asked to keep them);
// the exponent of scientific and engineering text follows the exponent sign
// (CharCode::ExponentSign). Complex numbers are written in rectangular form
// with the imaginary-unit sign. toFraction recovers a fraction from a double
// by continued-fraction expansion; the printer uses it to show exact results.
#pragma once

#include "core/complex.h"
#include "core/wstring.h"

namespace vantrel {

enum class NumberMode : int { Fractions = 0, Decimals = 1 };
enum class Notation : int { Normal = 0, Scientific = 1, Engineering = 2 };
enum class ComplexNotation : int { Rectangular = 0, Polar = 1 };

struct Fraction {
  double numerator = 0;    // carries the sign
  double denominator = 1;  // at least 2
};

struct NumberFormat {
  static constexpr int kMaxPrecision = 16;
  // The fraction limits offered in the options, in their order (0 = no limit).
  static constexpr int kFractionLimits[4] = {1000, 100000, 10000000, 0};

  NumberMode numberMode = NumberMode::Fractions;
  Notation notation = Notation::Normal;
  int precision = 5;         // decimals after the point, 0 .. 16
  int fractionLimit = 1000;  // largest denominator shown as a fraction; 0 no limit
  ComplexNotation complexNotation = ComplexNotation::Rectangular;
  int angleMode = 0;         // 0 radians, 1 degrees
  int evaluationMode = 0;    // 0 symbolic, 1 numerical

  // Real text with the settings' precision and notation, trailing zeros removed.
  WString realText(double x) const { return realText(x, precision, false, notation); }
  // Rectangular text such as 1+2ⅈ, 3-ⅈ, -ⅈ with the settings.
  WString complexText(const Complex& z) const;

  // "NaN" for non-finite x, "0" for zero; otherwise scientific or engineering
  // text when asked, and in Normal notation fixed text for 1e-9 <= |x| <= 1e15
  // unless precision > 0 and |x| < 0.0001, scientific text otherwise.
  static WString realText(double x, int precision, bool keepZeros, Notation notation);
  // x with exactly p decimals (p outside 0 .. 16 counts as 16), rounded to
  // nearest; p = 0 gives the integer part truncated toward zero (a double a
  // unit or two in the last place below an integer counts as it). Trailing zeros
  // (and a bare point) are removed unless keepZeros is on and x is not an
  // integer; "-0" becomes "0".
  static WString fixedText(double x, int precision, bool keepZeros);
  // Mantissa in [1, 10) with p decimals, then the exponent sign and the
  // exponent when it is not 0.
  static WString scientificText(double x, int precision, bool keepZeros);
  // As scientific text with the mantissa in [1, 1000) and an exponent that is
  // a multiple of 3.
  static WString engineeringText(double x, int precision, bool keepZeros);

  // The shortest text of at most 17 significant digits that reads back as
  // exactly x: fixed notation for 1e-9 <= |x| < 1e15, otherwise a mantissa,
  // the exponent sign and the exponent. "NaN" for non-finite x.
  static WString roundTripText(double x);

  // The fraction equal to x within a relative 1e-13, found by continued
  // fractions; fails for integers, for multiples π/k (k < 100), when the
  // denominator exceeds the limit (unless 0), is 1 or exceeds 1e10, and when
  // the numerator exceeds 1e10 or is below 1e-10 in magnitude.
  static bool toFraction(double x, double limit, Fraction& out);
};

}  // namespace vantrel
