#include "output/number_format.h"

#include "core/math_constants.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace vantrel {
namespace {

int clampPrecision(int p) { return (p < 0 || p > NumberFormat::kMaxPrecision) ? NumberFormat::kMaxPrecision : p; }

// Removes trailing zeros after a decimal point, and the point when nothing
// remains after it.
void trimZeros(std::string& s) {
  if (s.find('.') == std::string::npos) return;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
}

// A negative number that rounds to zero is shown without its minus ("-0" and,
// with kept zeros, "-0.00" alike).
void fixNegativeZero(std::string& s) {
  if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("0.", 1) == std::string::npos) s.erase(0, 1);
}

// x written with p digits after the point, rounded as printf's "%.*f"
// rounds (std::to_chars gives the same digits, several times faster).
std::string fixedDigits(double x, int p) {
  char buf[512];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, p);
  if (ec == std::errc()) return std::string(buf, end);
  std::snprintf(buf, sizeof buf, "%.*f", p, x);
  return buf;
}

std::string fixedAscii(double x, int p, bool keepZeros) {
  if (!std::isfinite(x)) return "NaN";
  if (p == 0) {
    // Truncated toward zero; formatted as a double so that magnitudes beyond
    // the 64-bit integers are written in full instead of overflowing. A value
    // within two units of the last place below an integer is that integer
    // (0.3/0.1 is 2.9999999999999996 and shows as 3, not 2).
    double t = std::trunc(x);
    const double nearest = std::round(x);
    if (nearest != t && std::fabs(x - nearest) <= 2 * std::numeric_limits<double>::epsilon() * std::fabs(x))
      t = nearest;
    std::string s = fixedDigits(t, 0);
    fixNegativeZero(s);
    return s;
  }
  p = clampPrecision(p);
  std::string s = fixedDigits(x, p);
  const bool integer = x == std::floor(x);
  if (!keepZeros || integer) trimZeros(s);
  fixNegativeZero(s);
  return s;
}

// Decimal exponent of x after rounding to `digits` significant digits, read
// from the correctly rounded text, so a mantissa never shows as 10.
int roundedExponent(double x, int digits) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", std::max(digits - 1, 0), x);
  const char* e = std::strchr(buf, 'e');
  return e ? std::atoi(e + 1) : 0;
}

// The mantissa digits appended with the exponent sign and n when n is not 0.
WString withExponent(const std::string& mantissa, int n) {
  WString out = toWString(mantissa);
  if (n != 0) {
    out += CharCode::ExponentSign;
    out += toWString(std::to_string(n));
  }
  return out;
}

// Without decimals the mantissa is truncated toward zero, as fixed text
// truncates: 2.7 gives 2 and 1.57E4 in engineering form 15E3. The digits are
// read from x rounded to 15 significant digits, so that a double just below
// its decimal value (0.3 is 0.29999...) keeps its leading digit.
WString truncatedExponentText(double x, int step) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", x);
  const std::string text = buf;
  const size_t ePos = text.find('e');
  const int e = std::atoi(text.c_str() + ePos + 1);
  std::string digits;
  for (char c : text.substr(0, ePos))
    if (c >= '0' && c <= '9') digits += c;
  const int n = static_cast<int>(std::floor(double(e) / step)) * step;
  const std::string mantissa = digits.substr(0, size_t(1 + (e - n)));
  return withExponent((text[0] == '-' ? "-" : "") + mantissa, n);
}

// Mantissa and exponent text with the exponent a multiple of `step` (1 for
// scientific, 3 for engineering) and p decimals in the mantissa.
WString exponentText(double x, int p, bool keepZeros, int step) {
  if (!std::isfinite(x)) return u"NaN";
  if (x == 0) return u"0";
  if (p == 0) return truncatedExponentText(x, step);
  p = clampPrecision(p);
  // The exponent of the leading digit decides how many digits the mantissa
  // keeps; rounding may carry into the next power of ten, so settle it first.
  int e = roundedExponent(x, p + 1);
  int n = 0;
  for (int round = 0; round < 3; ++round) {
    n = static_cast<int>(std::floor(double(e) / step)) * step;
    const int digits = p + 1 + (e - n);
    const int e2 = roundedExponent(x, digits);
    if (e2 == e) break;
    e = e2;
  }
  // Mantissa digits from the rounded decimal text, with the point moved.
  const int digits = p + 1 + (e - n);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, x);
  std::string text = buf;
  const bool negative = text[0] == '-';
  std::string mantissaDigits;
  for (char c : text.substr(0, text.find('e')))
    if (c >= '0' && c <= '9') mantissaDigits += c;
  const int whole = 1 + (e - n);
  std::string mantissa = mantissaDigits.substr(0, size_t(whole));
  std::string fraction = mantissaDigits.substr(size_t(whole));
  std::string s = (negative ? "-" : "") + mantissa;
  if (p > 0) s += "." + fraction;
  // The mantissa counts as an integer when its decimals are all zero.
  const bool integer = fraction.find_first_not_of('0') == std::string::npos;
  if (!keepZeros || integer) trimZeros(s);
  fixNegativeZero(s);
  return withExponent(s, n);
}

}  // namespace

WString NumberFormat::fixedText(double x, int p, bool keepZeros) {
  return toWString(fixedAscii(x, p, keepZeros));
}

WString NumberFormat::scientificText(double x, int p, bool keepZeros) {
  return exponentText(x, p, keepZeros, 1);
}

WString NumberFormat::engineeringText(double x, int p, bool keepZeros) {
  return exponentText(x, p, keepZeros, 3);
}

WString NumberFormat::realText(double x, int p, bool keepZeros, Notation notation) {
  if (!std::isfinite(x)) return u"NaN";
  if (x == 0) return u"0";
  switch (notation) {
    case Notation::Scientific: return scientificText(x, p, keepZeros);
    case Notation::Engineering: return engineeringText(x, p, keepZeros);
    case Notation::Normal: break;
  }
  const double a = std::fabs(x);
  if (p > 0 && a < 0.0001) return scientificText(x, p, keepZeros);
  if (a > 1e15) return scientificText(x, p, keepZeros);
  if (a >= 1e-9) return fixedText(x, p, keepZeros);
  return scientificText(x, p, keepZeros);
}

WString NumberFormat::complexText(const Complex& z) const {
  WString out;
  if (z.re != 0) {
    out = realText(z.re);
  } else if (z.im == 0) {
    return u"0";
  }
  if (z.im < 0) {
    out += u'-';
    if (z.im != -1) out += realText(-z.im);
  } else if (z.im > 0) {
    if (z.re != 0) out += u'+';
    if (z.im != 1) out += realText(z.im);
  } else if (z.im != 0) {  // NaN imaginary part
    if (z.re != 0) out += u'+';
    out += u"NaN";
  }
  if (z.im != 0) out += CharCode::ImaginaryUnit;
  return out;
}

WString NumberFormat::roundTripText(double x) {
  if (!std::isfinite(x)) return u"NaN";
  if (x == 0) return u"0";
  // The fewest significant digits whose decimal reads back as the same double.
  char buf[64];
  int digits = 1;
  for (; digits < 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, x);
    if (std::strtod(buf, nullptr) == x) break;
  }
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, x);
  const char* e = std::strchr(buf, 'e');
  const int exponent = e ? std::atoi(e + 1) : 0;
  std::string text;
  const double a = std::fabs(x);
  if (a >= 1e-9 && a < 1e15) {
    std::snprintf(buf, sizeof buf, "%.*f", std::max(0, digits - 1 - exponent), x);
    text = buf;
    trimZeros(text);
    if (text == "-0") text = "0";
    return toWString(text);
  }
  text.assign(buf, e ? static_cast<size_t>(e - buf) : std::strlen(buf));
  trimZeros(text);
  WString out = toWString(text);
  out += CharCode::ExponentSign;
  out += toWString(std::to_string(exponent));
  return out;
}

bool NumberFormat::toFraction(double x, double limit, Fraction& out) {
  const double v = std::fabs(x);
  if (!std::isfinite(v) || v - std::floor(v) == 0) return false;
  const double w = v * 1e-13;
  for (int k = 1; k <= 99; ++k)
    if (std::fabs(v - kPi / k) <= w) return false;
  double numerator = 1;
  double denominator = 1;
  if (std::fabs(v - 1) > w) {
    double g = v;
    double a = std::floor(v);
    double previous = 0;
    bool found = false;
    for (int round = 0; round <= 100; ++round) {
      g = 1 / (g - a);
      a = std::floor(g);
      const double next = a * denominator + previous;
      previous = denominator;
      denominator = next;
      numerator = std::floor(denominator * v + 0.5);
      if (std::fabs(v - numerator / denominator) <= w) {
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  if (x < 0) numerator = -numerator;
  if (limit != 0 && denominator > limit) return false;
  if (denominator == 1 || denominator > 1e10) return false;
  if (std::fabs(numerator) > 1e10 || std::fabs(numerator) < 1e-10) return false;
  out.numerator = numerator;
  out.denominator = denominator;
  return true;
}

}  // namespace vantrel
