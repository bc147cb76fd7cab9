/*
 * Maps function ids to the elementary and gamma functions on Complex values. The simplifier calls
 * evaluateFunction and compiled programs call evaluateProgramFunction. Each first filters the ids
 * it keeps symbolic or treats itself, then goes through scaledFunction, which converts the
 * argument to radians and the result back from radians around the shared table complexFunction.
 * evaluateFunction2 handles the two-argument functions. Two globals are shared by every call: the
 * angle-use counter and the optional random source that Random reads.
 */
#include "numeric/function_evaluation.h"

#include "core/complex_power.h"
#include "core/function_id.h"
#include "core/math_constants.h"
#include "numeric/elementary.h"
#include "numeric/gamma.h"
#include "numeric/rounding.h"

#include <cmath>
#include <random>

namespace vantrel {

namespace {

constexpr double kHalfPi = 1.5707963267948966;
// Random divides by this, so r = 0 gives a and r = 32767 gives b.
constexpr double kRandomRange = 32767;

// argument multiplies the input into radians; result multiplies a result in radians into the
// mode's unit.
struct AngleFactors {
  double argument;  // to radians
  double result;    // from radians
};

AngleFactors factors(AngleMode mode) {
  switch (mode) {
    case AngleMode::Degrees:
      return {0.017453292519943295, 57.29577951308232};
    case AngleMode::Gradians:
      return {0.015707963267948967, 63.66197723675814};
    case AngleMode::Radians:
      break;
  }
  // Radians, and any value the switch does not list, leave angles unscaled.
  return {1, 1};
}

// Only evaluateFunction and noteAngleUse increment it; the program evaluator never does.
int g_angleUses = 0;
// Null selects defaultRandom.
int (*g_randomSource)() = nullptr;

// The engine is static with a fixed seed, so the sequence starts at the same point in each
// process; % 32768 keeps the values in 0…32767.
int defaultRandom() {
  static std::minstd_rand engine(12345);
  return static_cast<int>(engine() % 32768);
}

// A real result of magnitude below the chop tolerance becomes exactly 0.
Complex snapReal(Complex z) {
  // Only the real part is snapped: a computed sin(π) of about 1.2e-16 becomes exactly 0.
  if (std::fabs(z.re) < kChopTolerance) z.re = 0.0;
  return z;
}


double wholePart(double v) { return std::trunc(v); }
// Keeps the sign of v: −2.5 gives −0.5.
double fractionPart(double v) { return v - std::trunc(v); }

// A real z stays real, with f never applied to its zero imaginary part.
Complex eachPart(Complex z, double (*f)(double)) {
  return z.im == 0 ? Complex(f(z.re)) : Complex(f(z.re), f(z.im));
}

// 1/z, scaled so that |z|² can neither overflow nor underflow (1/sin z at a
// large imaginary part is tiny but not 0), and 1/∞ = 0 for a complex infinity.
Complex inverse(Complex z) {
  if (std::isinf(z.re) || std::isinf(z.im)) return Complex(0.0);
  // With one part zero, no sum of squares has to be formed.
  if (z.im == 0 || z.re == 0) return z.reciprocal();
  // Dividing both parts by the larger magnitude first: for 3 + 4i, scale = 4, norm = (0.5625 +
  // 1)·4 = 6.25, giving 0.12 − 0.16i = (3 − 4i)/25.
  const double scale = std::fmax(std::fabs(z.re), std::fabs(z.im));
  const double re = z.re / scale, im = z.im / scale;
  const double norm = (re * re + im * im) * scale;
  return Complex(re / norm, -im / norm);
}

// The inverse functions of 1/x on the real axis, without rounding 1/x first
// (near ±1 that rounding would cost digits): asec, acsc for |x| >= 1,
// asech for 0 < x <= 1, acoth for |x| > 1.
double realArcSecant(double x) {
  // atan(√(x² − 1)) equals acos(1/|x|); the factored product avoids the cancellation in x² − 1.
  // For x = 2 this is π/3; negative x gives π − angle.
  const double angle = std::atan2(std::sqrt((std::fabs(x) - 1) * (std::fabs(x) + 1)), 1.0);
  return x > 0 ? angle : kPi - angle;
}
double realArcCosecant(double x) {
  // For x = 2, atan2(1, √3) = π/6; the sign follows x.
  return std::copysign(std::atan2(1.0, std::sqrt((std::fabs(x) - 1) * (std::fabs(x) + 1))), x);
}
double realAreaSecant(double x) {
  const double s = std::sqrt((1 - x) * (1 + x));
  // ln((1 + s)/x) written as log1p((1 − x + s)/x): x = 1 gives exactly 0, and x = 0.5 gives ln
  // 3.732 ≈ 1.317.
  return std::log1p((1 - x + s) / x);
}
// ½·ln((x + 1)/(x − 1)), since (x + 1)/(x − 1) = 1 + 2/(x − 1). For x = 3 this is ½·ln 2; for x =
// −3 it is −½·ln 2.
double realAreaCotangent(double x) { return 0.5 * std::log1p(2 / (x - 1)); }

// Euclid's algorithm on doubles: exact for integers, bounded for the rest.
double greatestCommonDivisor(double a, double b) {
  a = std::fabs(a);
  b = std::fabs(b);
  // Stops when the remainder is 0, is not finite, or after 10000 steps. For (12, 18) the pairs go
  // (18, 12), (12, 6), (6, 0), giving 6; gcd(0, 0) is 0.
  for (int i = 0; i < 10000 && b != 0 && std::isfinite(b); ++i) {
    const double r = std::fmod(a, b);
    a = b;
    b = r;
  }
  return a;
}

// The function table shared by the simplifier's and the program's evaluators,
// without any angle scaling.
std::optional<Complex> complexFunction(uint8_t id, Complex z) {
  using namespace elementary;
  switch (id) {
    // Only real arguments are snapped, so a real argument at a zero of the function gives an exact
    // 0.
    case FunctionId::Cos: return z.im == 0 ? snapReal(cos(z)) : cos(z);
    case FunctionId::Sin: return z.im == 0 ? snapReal(sin(z)) : sin(z);
    case FunctionId::Tan: return z.im == 0 ? snapReal(tan(z)) : tan(z);
    case FunctionId::Acos: return acos(z).chopped();
    case FunctionId::Asin: return asin(z).chopped();
    case FunctionId::Atan: return atan(z).chopped();
    // The reciprocal is taken of the snapped value, so csc at a multiple of π receives an exact 0.
    case FunctionId::Csc: return inverse((z.im == 0 ? snapReal(sin(z)) : sin(z)));
    case FunctionId::Sec: return inverse((z.im == 0 ? snapReal(cos(z)) : cos(z)));
    case FunctionId::Cot: return inverse((z.im == 0 ? snapReal(tan(z)) : tan(z)));
    case FunctionId::Acsc:
      // Real arguments with |x| >= 1 use the direct real forms rather than rounding 1/x first.
      if (z.im == 0 && std::fabs(z.re) >= 1) return Complex(realArcCosecant(z.re)).chopped();
      return asin(inverse(z)).chopped();
    case FunctionId::Asec:
      if (z.im == 0 && std::fabs(z.re) >= 1) return Complex(realArcSecant(z.re)).chopped();
      return acos(inverse(z)).chopped();
    case FunctionId::Acot:
      // Zero is answered here and never passed to inverse.
      if (z.isZero()) return Complex(kHalfPi);
      return atan(inverse(z)).chopped();
    // The hyperbolic functions are neither snapped nor chopped.
    case FunctionId::Cosh: return cosh(z);
    case FunctionId::Sinh: return sinh(z);
    case FunctionId::Tanh: return tanh(z);
    case FunctionId::Asinh: return asinh(z);
    case FunctionId::Acosh: return acosh(z);
    case FunctionId::Atanh: return atanh(z);
    case FunctionId::Csch: return inverse(sinh(z));
    case FunctionId::Sech: return inverse(cosh(z));
    case FunctionId::Coth: return inverse(tanh(z));
    case FunctionId::Asech:
      if (z.im == 0 && z.re > 0 && z.re <= 1) return Complex(realAreaSecant(z.re)).chopped();
      return acosh(inverse(z)).chopped();
    case FunctionId::Acsch: return asinh(inverse(z)).chopped();
    case FunctionId::Acoth:
      if (z.im == 0 && std::fabs(z.re) > 1) return Complex(realAreaCotangent(z.re)).chopped();
      return atanh(inverse(z)).chopped();
    // The one-argument Log is base 10.
    case FunctionId::Log: return log10(z);
    case FunctionId::Ln: return ln(z);
    case FunctionId::Ceil: return eachPart(z, std::ceil);
    case FunctionId::Floor: return eachPart(z, std::floor);
    case FunctionId::Sign: return sign(z);
    case FunctionId::Abs: return Complex(abs(z));
    case FunctionId::Sqrt: return sqrt(z);
    case FunctionId::Exp: return exponential(z);
    case FunctionId::Re: return Complex(z.re);
    case FunctionId::Im: return Complex(z.im);
    case FunctionId::IPart: return eachPart(z, wholePart);
    case FunctionId::FPart: return eachPart(z, fractionPart);
    case FunctionId::Arg: return Complex(arg(z));
    // A zero imaginary part stays +0, never becoming −0.
    case FunctionId::Conj: return Complex(z.re, z.im == 0 ? 0.0 : -z.im);
    case FunctionId::Round: return Complex(round(z.re, 0), z.im == 0 ? 0.0 : round(z.im, 0));
    default: return std::nullopt;
  }
}

// In degrees sin(30) receives 30·0.017453… ≈ 0.5236, and asin(0.5) returns π/6·57.2957… = 30.
std::optional<Complex> scaledFunction(uint8_t id, Complex z, AngleFactors angle) {
  if (takesAngleArgument(id)) z.scale(angle.argument);
  auto result = complexFunction(id, z);
  if (result && givesAngleResult(id)) result->scale(angle.result);
  return result;
}

}  // namespace

std::optional<Complex> evaluateFunction(uint8_t id, Complex z, AngleMode notebookMode) {
  // The count is taken before the id is checked, so an id that returns nothing below is still
  // counted.
  if (takesAngleArgument(id) || givesAngleResult(id)) ++g_angleUses;
  switch (id) {
    // complexFunction does evaluate Sqrt, but here it is kept symbolic; only the program evaluator
    // reaches it.
    case FunctionId::Sqrt:
    case FunctionId::Norm:
    case FunctionId::Mod:
      return std::nullopt;  // kept symbolic
    case FunctionId::Factorial:
      if (z.im != 0) return std::nullopt;
      // At a pole (a negative integer) the value is the complex infinity, as for 1/0.
      if (z.re < 0 && z.re == std::trunc(z.re)) return Complex(INFINITY, INFINITY);
      return Complex(factorial(z.re));
    case FunctionId::NPr:
    case FunctionId::NCr:
      return std::nullopt;
    default:
      break;
  }
  // Only degrees are honoured; any other mode, gradians included, is treated as radians.
  const AngleMode mode = notebookMode == AngleMode::Degrees ? AngleMode::Degrees : AngleMode::Radians;
  return scaledFunction(id, z, factors(mode));
}

std::optional<Complex> evaluateProgramFunction(uint8_t id, Complex z, AngleMode mode) {
  switch (id) {
    // Programs leave these three ids unevaluated.
    case FunctionId::IPart:
    case FunctionId::FPart:
    case FunctionId::Round:
      return std::nullopt;
    case FunctionId::Factorial:
      // Only the real part is used; a negative integer gives NaN through factorial.
      return Complex(factorial(z.re));
    default:
      break;
  }
  return scaledFunction(id, z, factors(mode));
}

std::optional<Complex> evaluateFunction2(uint8_t id, Complex a, Complex b) {
  const bool real = a.im == 0 && b.im == 0;
  switch (id) {
    case FunctionId::Atan: {
      const Complex angle = elementary::atan2(b, a);
      // A real pair is returned unchopped.
      return real ? angle : angle.chopped();
    }
    case FunctionId::Log:
      if (real && a.re > 0 && b.re > 0) {
        // Exact powers of the common bases give exact results.
        if (a.re == 10) return Complex(std::log10(b.re));
        if (a.re == 2) return Complex(std::log2(b.re));
      }
      return elementary::ln(b) / elementary::ln(a);
    case FunctionId::NPr: return Complex(nPr(a.re, b.re));
    case FunctionId::NCr: return Complex(nCr(a.re, b.re));
    case FunctionId::Mod: {
      if (!real) return a;
      // a − floor(a/b)·b, exactly: the remainder takes the sign of b.
      double r = std::fmod(a.re, b.re);
      if (r != 0 && (r < 0) != (b.re < 0)) r += b.re;
      return Complex(r == 0 ? 0.0 : r);
    }
    case FunctionId::Round: {
      const double digits = std::trunc(b.re);
      // Digit counts outside 1…15 round to an integer.
      const int d = digits >= 1 && digits <= 15 ? static_cast<int>(digits) : 0;
      return Complex(round(a.re, d), a.im == 0 ? 0.0 : round(a.im, d));
    }
    case FunctionId::Gcd:
      if (!real) return Complex(1.0);
      return Complex(greatestCommonDivisor(a.re, b.re));
    case FunctionId::Lcm: {
      if (!real) return Complex(1.0);
      const double g = greatestCommonDivisor(a.re, b.re);
      // Dividing before multiplying keeps the product small: for (4, 6), g = 2 and 4/2·6 = 12.
      return Complex(g == 0 ? 0.0 : std::fabs(a.re / g * b.re));
    }
    case FunctionId::Random: {
      const int r = (g_randomSource ? g_randomSource : defaultRandom)();
      // With a = 0, b = 1 and r = 16384 the result is about 0.5.
      return a + Complex(r) * (b - a) / Complex(kRandomRange);
    }
    default:
      return std::nullopt;
  }
}

double radiansToAngle(AngleMode mode) { return factors(mode).result; }

int angleUseCount() { return g_angleUses; }
void resetAngleUseCount() { g_angleUses = 0; }
void noteAngleUse() { ++g_angleUses; }
// Passing nullptr restores defaultRandom.
void setRandomSource(int (*source)()) { g_randomSource = source; }

}  // namespace vantrel
