// Built-ins on numbers: abs, arg, sqrt, re, im, conj, the degree sign, rgb,
// Random, Number, IsNumber, PolishNumber and Constant.
#include "algebra/approximate.h"
#include "algebra/builtin_hooks.h"
#include "algebra/builtin_internal.h"
#include "algebra/simplification_rules.h"
#include "core/eval_mode.h"
#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/node_pool.h"
#include "core/number_arithmetic.h"
#include "numeric/number_polishing.h"
#include "numeric/physical_constants.h"

#include <cmath>

namespace vantrel::builtin {

namespace {

// An approximated copy of e (the argument itself is left as it was).
Expr* approximatedCopy(const Expr* e) {
  Expr* copy = deepCopy(e);
  return copy ? approximate(copy) : nullptr;
}

Expr* numberOf(Complex z) {
  const ClassedNumber n = normalizeNumber(ClassedNumber{z, NumberTag::Finite});
  return number(n.value, n.tag);
}

}  // namespace

// abs(a), arg(a): the numeric value of the approximated argument; a symbolic
// argument gives nothing (abs(x) stays).
Expr* absOrArg(Expr* call) {
  if (call->count != 1) return nullptr;
  Expr* a = approximatedCopy(call->child(0));
  if (!a || !isFiniteNumber(a)) return nullptr;
  Complex z;
  if (!evaluateCallNumerically(call->tag, a->value, z)) return nullptr;
  return numberOf(z);
}

// sqrt(a) = a^(1/2); the surd rule of the simplifier takes it from there.
Expr* squareRoot(Expr* call) {
  if (call->count != 1) return nullptr;
  return power(Complex(0.5), call->child(0));
}

Expr* realOrImaginaryPart(Expr* call) {
  if (call->count != 1) return nullptr;
  return call->tag == FunctionId::Re ? realPart(call->child(0)) : imaginaryPart(call->child(0));
}

// conj(a) = re(a) − i·im(a).
Expr* conjugate(Expr* call) {
  if (call->count != 1 || call->child(0)->kind == ExprKind::List) return nullptr;
  Expr* re = realPart(call->child(0));
  Expr* im = imaginaryPart(call->child(0));
  if (!re || !im) return nullptr;
  return sum(Complex(), re, product(Complex(0, -1), im));
}

namespace {

// One polished part: the number, or value·m^½ (i·value·m^½ for the imaginary
// part, where the number is also multiplied by i).
Expr* polishedPartNode(const PolishedPart& part, bool imaginary) {
  const Complex value = imaginary ? Complex(0, part.value) : Complex(part.value);
  if (part.radicand == 0) return number(value);
  Expr* root = power(Complex(0.5), number(static_cast<double>(part.radicand)));
  return !imaginary && part.value == 1 ? root : product(value, root);
}

}  // namespace

// PolishNumber(a[, t]): the approximated number a recognised as a short
// fraction or a rational multiple of a square root, part by part, within
// t·|a| (t = 5e-13 by default).
Expr* polishNumberCall(Expr* call) {
  if (call->count != 1 && call->count != 2) return nullptr;
  double tolerance = kPolishTolerance;
  if (call->count == 2 && !realArgument(call->child(1), tolerance)) {
    return fail(call->tag, messages::kSecondNotReal);
  }
  Expr* a = approximatedCopy(call->child(0));
  if (!a || !isFiniteNumber(a)) return nullptr;
  const PolishedNumber polished = polishNumber(a->value, tolerance);
  Expr* re = polished.hasReal ? polishedPartNode(polished.real, false) : nullptr;
  Expr* im = polished.hasImaginary ? polishedPartNode(polished.imaginary, true) : nullptr;
  if (re && im) return sum(Complex(), re, im);
  if (re || im) return re ? re : im;
  return number(0.0);
}

// Constant(name): the physical constant (0 for an unknown name);
// Constant(name, units): its value times the units, kept as a name.
Expr* constantValue(Expr* call) {
  if (call->count != 1 && call->count != 2) return nullptr;
  const Expr* name = call->child(0);
  if (name->kind != ExprKind::Symbol) return nullptr;
  const double value = lookupConstant(name->nameView());
  if (call->count == 1) return number(value);
  const Expr* units = call->child(1);
  Expr* unitName = units->kind == ExprKind::Symbol ? symbol(units->nameView()) : symbol(printedText(units));
  return product(Complex(value), unitName);
}

// a° = a·π/180 in radian mode; in degree mode a itself.
Expr* degreeSign(Expr* call) {
  if (call->count != 1) return nullptr;
  Expr* a = call->child(0);
  if (angleMode() == AngleMode::Degrees) return a;
  return product(Complex(1.0 / 180.0), a, symbolChar(CharCode::Pi));
}

// rgb(r, g, b) with components in [0, 1]: the packed colour
// ⌊255r⌋ + 256·⌊255g⌋ + 65536·⌊255b⌋ (red in the low byte).
Expr* rgb(Expr* call) {
  if (call->count != 3) return nullptr;
  double c[3];
  for (int i = 0; i < 3; ++i) {
    if (!realArgument(call->child(i), c[i])) return nullptr;
    c[i] = std::trunc(c[i] * 255.0);
  }
  return number(c[0] + 256.0 * c[1] + 65536.0 * c[2]);
}

// Random(min, max): min + r·(max − min)/32767 with r a pseudo-random integer
// 0…32767; Random(min, max, n) a List of n of them; Random(min, max, r, c)
// an r×c matrix.
Expr* randomNumbers(Expr* call) {
  if (call->count < 2 || call->count > 4) return nullptr;
  const Expr* low = call->child(0);
  const Expr* high = call->child(1);
  if (!isFiniteNumber(low) || !isFiniteNumber(high)) return nullptr;
  auto draw = [&]() -> Expr* {
    if (nodePool().outOfMemory()) return nullptr;
    Complex z;
    if (!evaluateCall2Numerically(FunctionId::Random, low->value, high->value, z)) return nullptr;
    return number(z);
  };
  if (call->count == 2) return draw();
  long long rows = 1, cols = 0;
  if (!integerArgument(call->child(2), call->count == 3 ? cols : rows)) return nullptr;
  if (call->count == 4 && !integerArgument(call->child(3), cols)) return nullptr;
  if (rows < 1 || cols < 1) return nullptr;
  if (static_cast<double>(rows) * static_cast<double>(cols) > kMaxCreatedElements) {
    return tooManyElements();
  }
  auto row = [&]() -> Expr* {
    Expr* r = list(static_cast<uint32_t>(cols));
    for (uint32_t j = 0; j < r->count; ++j) {
      Expr* x = draw();
      if (!x) return nullptr;
      r->children[j] = x;
    }
    return r;
  };
  if (call->count == 3) return row();
  Expr* m = list(static_cast<uint32_t>(rows));
  for (uint32_t i = 0; i < m->count; ++i) {
    Expr* r = row();
    if (!r) return nullptr;
    m->children[i] = r;
  }
  return m;
}

// Number(a): a approximated. Number(f, x, v): f approximated at x = v.
Expr* numberValue(Expr* call) {
  if (call->count == 1) return approximatedCopy(call->child(0));
  if (call->count != 3 || call->child(1)->kind != ExprKind::Symbol) return nullptr;
  Expr* at = substitute(call->child(0), call->child(1), call->child(2));
  return at ? approximate(at) : nullptr;
}

// IsNumber(a): 1 when a approximates to a number, else 0.
Expr* isNumberTest(Expr* call) {
  if (call->count != 1) return nullptr;
  Expr* a = approximatedCopy(call->child(0));
  if (!a) return nullptr;
  return number(isFiniteNumber(a) ? 1.0 : 0.0);
}

}  // namespace vantrel::builtin
