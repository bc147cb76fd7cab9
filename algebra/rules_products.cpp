// Products of circular and hyperbolic functions of the same argument, and
// negative powers of them as their reciprocal functions.
#include "algebra/rules_internal.h"
#include "algebra/simplification_rules.h"
#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/node_pool.h"

#include <cmath>

namespace vantrel {

namespace {

constexpr int kNoProduct = -1;
constexpr int kProductIsOne = 256;

// f(x)·g(x) = h(x) for the pairs of the table (h = 1 for reciprocal pairs):
// cos·tan = sin, cos·csc = cot, sin·csc = 1, sin·sec = tan, sin·cot = cos,
// tan·csc = sec, tan·cot = 1, cosh·csch = coth, sinh·sech = tanh,
// tanh·cosh = sinh; and every other reciprocal pair, cos·sec = cosh·sech =
// sinh·csch = tanh·coth = 1, so that f(x)/f(x), where the division has already
// become the reciprocal function, still gives 1.
int productOf(uint8_t f, uint8_t g) {
  struct Row {
    uint8_t first, second;
    int product;
  };
  static const Row kRows[] = {
      {FunctionId::Cos, FunctionId::Tan, FunctionId::Sin},   {FunctionId::Cos, FunctionId::Csc, FunctionId::Cot},
      {FunctionId::Sin, FunctionId::Csc, kProductIsOne},     {FunctionId::Sin, FunctionId::Sec, FunctionId::Tan},
      {FunctionId::Sin, FunctionId::Cot, FunctionId::Cos},   {FunctionId::Tan, FunctionId::Csc, FunctionId::Sec},
      {FunctionId::Tan, FunctionId::Cot, kProductIsOne},     {FunctionId::Cosh, FunctionId::Csch, FunctionId::Coth},
      {FunctionId::Sinh, FunctionId::Sech, FunctionId::Tanh}, {FunctionId::Tanh, FunctionId::Cosh, FunctionId::Sinh},
      {FunctionId::Cos, FunctionId::Sec, kProductIsOne},     {FunctionId::Cosh, FunctionId::Sech, kProductIsOne},
      {FunctionId::Sinh, FunctionId::Csch, kProductIsOne},   {FunctionId::Tanh, FunctionId::Coth, kProductIsOne},
  };
  for (const Row& row : kRows) {
    if ((row.first == f && row.second == g) || (row.first == g && row.second == f)) return row.product;
  }
  return kNoProduct;
}

// The reciprocal function: cos ↔ sec, sin ↔ csc, tan ↔ cot, cosh ↔ sech,
// sinh ↔ csch, tanh ↔ coth; -1 for any other id.
int reciprocalOf(uint8_t id) {
  switch (id) {
    case FunctionId::Cos: return FunctionId::Sec;
    case FunctionId::Sec: return FunctionId::Cos;
    case FunctionId::Sin: return FunctionId::Csc;
    case FunctionId::Csc: return FunctionId::Sin;
    case FunctionId::Tan: return FunctionId::Cot;
    case FunctionId::Cot: return FunctionId::Tan;
    case FunctionId::Cosh: return FunctionId::Sech;
    case FunctionId::Sech: return FunctionId::Cosh;
    case FunctionId::Sinh: return FunctionId::Csch;
    case FunctionId::Csch: return FunctionId::Sinh;
    case FunctionId::Tanh: return FunctionId::Coth;
    case FunctionId::Coth: return FunctionId::Tanh;
    default: return -1;
  }
}

bool isBuiltinCallOfOne(const Expr* e) { return e->kind == ExprKind::Call && !isUserCall(e) && e->count == 1; }

// A factor f(x)^n with n a positive integer (n = 1 for the plain call).
struct CallPower {
  const Expr* call = nullptr;
  double exponent = 1;
};

bool asCallPower(const Expr* factor, CallPower& out) {
  if (isBuiltinCallOfOne(factor)) {
    out = {factor, 1};
    return true;
  }
  if (factor->kind != ExprKind::Power || factor->count != 1 || !isBuiltinCallOfOne(factor->child(0))) return false;
  const Complex e = factor->value;
  if (!e.isRealInteger() || e.re < 1) return false;
  out = {factor->child(0), e.re};
  return true;
}

// f(x)^n as a node: nothing for n = 0, the call for n = 1.
Expr* callPower(uint8_t id, Expr* argument, double n) {
  if (n == 0) return nullptr;
  Expr* c = call(id, argument);
  return n == 1 ? c : power(Complex(n), c);
}

// f(x)^a · g(x)^b = h(x)^m · f(x)^(a−m) · g(x)^(b−m), m = min(a, b), for a
// row f·g = h of the table (h^m dropped when h = 1).
bool combinePair(Expr* product, uint32_t i, uint32_t j) {
  CallPower a, b;
  if (!asCallPower(product->child(i), a) || !asCallPower(product->child(j), b)) return false;
  const int h = productOf(a.call->tag, b.call->tag);
  if (h == kNoProduct || !structuralEqual(a.call->child(0), b.call->child(0))) return false;
  Expr* argument = a.call->child(0);
  const double m = std::fmin(a.exponent, b.exponent);
  Expr* restA = callPower(a.call->tag, argument, a.exponent - m);
  Expr* restB = callPower(b.call->tag, argument, b.exponent - m);
  Expr* combined = h == kProductIsOne ? nullptr : callPower(static_cast<uint8_t>(h), argument, m);
  product->removeChild(j);
  product->removeChild(i);
  for (Expr* factor : {combined, restA, restB}) {
    if (factor) product->append(factor);
  }
  return true;
}

// f(x)^−n = g(x)^n for a reciprocal pair f, g and a positive integer n
// (sin(x)^−2 = csc(x)^2).
bool reciprocalPower(Expr* product, uint32_t i) {
  Expr* factor = product->child(i);
  if (factor->kind != ExprKind::Power || factor->count != 1 || !isBuiltinCallOfOne(factor->child(0))) return false;
  const Complex e = factor->value;
  const int g = reciprocalOf(factor->child(0)->tag);
  if (g < 0 || !e.isRealInteger() || e.re > -1) return false;
  product->children[i] = callPower(static_cast<uint8_t>(g), factor->child(0)->child(0), -e.re);
  return true;
}

}  // namespace

bool simplifyProductOfCalls(Expr* product) {
  if (product && product->kind == ExprKind::Power) {
    // A lone power f(x)^−n: the same rule on a product of one factor.
    Expr* holder = list(1, product);
    // An exhausted pool gives no holder to work on.
    if (nodePool().isSentinel(holder) || holder->count != 1 || !reciprocalPower(holder, 0)) return false;
    copyNode(product, holder->child(0));
    return true;
  }
  if (!product || product->kind != ExprKind::Product) return false;
  bool changed = false;
  for (uint32_t i = 0; i < product->count; ++i) changed = reciprocalPower(product, i) || changed;
  // Each combination lowers the sum of the exponents, so this ends.
  bool combined = true;
  while (combined) {
    combined = false;
    for (uint32_t i = 0; i < product->count && !combined; ++i) {
      for (uint32_t j = i + 1; j < product->count && !combined; ++j) combined = combinePair(product, i, j);
    }
    changed = changed || combined;
  }
  return changed;
}

}  // namespace vantrel
