#include "numeric/function_evaluation.h"

#include "core/function_id.h"
#include "numeric/complex_power.h"
#include "numeric/elementary.h"
#include "numeric/gamma.h"
#include "numeric/rounding.h"

#include <cmath>
#include <random>

namespace vantrel {

namespace {

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kRandomRange = 32767;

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
  return {1, 1};
}

int g_angleUses = 0;
int (*g_randomSource)() = nullptr;

int defaultRandom() {
  static std::minstd_rand engine(12345);
  return static_cast<int>(engine() % 32768);
}

// A real result of magnitude below the chop tolerance becomes exactly 0.
Complex snapReal(Complex z) {
  if (std::fabs(z.re) < kChopTolerance) z.re = 0.0;
  return z;
}

bool takesAngle(uint8_t id) { return id <= FunctionId::Tan || (id >= FunctionId::Csc && id <= FunctionId::Cot); }
bool givesAngle(uint8_t id) {
  return (id >= FunctionId::Acos && id <= FunctionId::Atan) ||
         (id >= FunctionId::Acsc && id <= FunctionId::Acot);
}

double wholePart(double v) { return std::trunc(v); }
double fractionPart(double v) { return v - std::trunc(v); }

Complex eachPart(Complex z, double (*f)(double)) {
  return z.im == 0 ? Complex(f(z.re)) : Complex(f(z.re), f(z.im));
}

// 1/z with 1/∞ = 0 also for a complex infinity (the division rules would
// give NaN from ∞·0 there).
Complex inverse(Complex z) {
  if (std::isinf(z.re) || std::isinf(z.im)) return Complex(0.0);
  return z.reciprocal();
}

// Euclid's algorithm on doubles: exact for integers, bounded for the rest.
double greatestCommonDivisor(double a, double b) {
  a = std::fabs(a);
  b = std::fabs(b);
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
    case FunctionId::Cos: return z.im == 0 ? snapReal(cos(z)) : cos(z);
    case FunctionId::Sin: return z.im == 0 ? snapReal(sin(z)) : sin(z);
    case FunctionId::Tan: return z.im == 0 ? snapReal(tan(z)) : tan(z);
    case FunctionId::Acos: return acos(z).chopped();
    case FunctionId::Asin: return asin(z).chopped();
    case FunctionId::Atan: return atan(z).chopped();
    case FunctionId::Csc: return inverse((z.im == 0 ? snapReal(sin(z)) : sin(z)));
    case FunctionId::Sec: return inverse((z.im == 0 ? snapReal(cos(z)) : cos(z)));
    case FunctionId::Cot: return inverse((z.im == 0 ? snapReal(tan(z)) : tan(z)));
    case FunctionId::Acsc: return asin(z.reciprocal()).chopped();
    case FunctionId::Asec: return acos(z.reciprocal()).chopped();
    case FunctionId::Acot:
      if (z.isZero()) return Complex(kHalfPi);
      return atan(z.reciprocal()).chopped();
    case FunctionId::Cosh: return cosh(z);
    case FunctionId::Sinh: return sinh(z);
    case FunctionId::Tanh: return tanh(z);
    case FunctionId::Asinh: return asinh(z);
    case FunctionId::Acosh: return acosh(z);
    case FunctionId::Atanh: return atanh(z);
    case FunctionId::Csch: return inverse(sinh(z));
    case FunctionId::Sech: return inverse(cosh(z));
    case FunctionId::Coth: return inverse(tanh(z));
    case FunctionId::Asech: return acosh(z.reciprocal()).chopped();
    case FunctionId::Acsch: return asinh(z.reciprocal()).chopped();
    case FunctionId::Acoth: return atanh(z.reciprocal()).chopped();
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
    case FunctionId::Conj: return Complex(z.re, z.im == 0 ? 0.0 : -z.im);
    case FunctionId::Round: return Complex(round(z.re, 0), z.im == 0 ? 0.0 : round(z.im, 0));
    default: return std::nullopt;
  }
}

std::optional<Complex> scaledFunction(uint8_t id, Complex z, AngleFactors angle) {
  if (takesAngle(id)) z.scale(angle.argument);
  auto result = complexFunction(id, z);
  if (result && givesAngle(id)) result->scale(angle.result);
  return result;
}

}  // namespace

std::optional<Complex> evaluateFunction(uint8_t id, Complex z, AngleMode notebookMode) {
  if (id <= FunctionId::Acot) ++g_angleUses;
  switch (id) {
    case FunctionId::Sqrt:
    case FunctionId::Norm:
    case FunctionId::Mod:
      return std::nullopt;  // kept symbolic
    case FunctionId::Factorial:
      if (z.im != 0) return std::nullopt;
      return Complex(factorial(z.re));
    case FunctionId::NPr:
    case FunctionId::NCr:
      return std::nullopt;
    default:
      break;
  }
  const AngleMode mode = notebookMode == AngleMode::Degrees ? AngleMode::Degrees : AngleMode::Radians;
  return scaledFunction(id, z, factors(mode));
}

std::optional<Complex> evaluateProgramFunction(uint8_t id, Complex z, AngleMode mode) {
  switch (id) {
    case FunctionId::IPart:
    case FunctionId::FPart:
    case FunctionId::Round:
      return std::nullopt;
    case FunctionId::Factorial:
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
      const int d = digits >= 1 && digits <= 15 ? static_cast<int>(digits) : 0;
      return Complex(round(a.re, d), a.im == 0 ? 0.0 : round(a.im, d));
    }
    case FunctionId::Gcd:
      if (!real) return Complex(1.0);
      return Complex(greatestCommonDivisor(a.re, b.re));
    case FunctionId::Lcm: {
      if (!real) return Complex(1.0);
      const double g = greatestCommonDivisor(a.re, b.re);
      return Complex(g == 0 ? 0.0 : std::fabs(a.re / g * b.re));
    }
    case FunctionId::Random: {
      const int r = (g_randomSource ? g_randomSource : defaultRandom)();
      return a + Complex(r) * (b - a) / Complex(kRandomRange);
    }
    default:
      return std::nullopt;
  }
}

int angleUseCount() { return g_angleUses; }
void resetAngleUseCount() { g_angleUses = 0; }
void setRandomSource(int (*source)()) { g_randomSource = source; }

}  // namespace vantrel
