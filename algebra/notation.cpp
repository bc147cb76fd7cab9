/*
 * Builds the values of a ᴇ b and r∠t: only scientificNotation folds two finite numbers into one
 * number, and every other case returns an unsimplified product or sum built from the expression
 * builders.
 */
#include "algebra/notation.h"

#include "core/complex_power.h"
#include "core/expr_builders.h"
#include "core/function_id.h"

namespace vantrel {

Expr* scientificNotation(Expr* a, Expr* b) {
  if (isFiniteNumber(a) && isFiniteNumber(b)) return number(a->value * power(Complex(10), b->value));
  return product(Complex(1), a, powerOf(number(Complex(10)), b));
}

Expr* polarForm(Expr* r, Expr* t) {
  return sum(Complex(), product(Complex(1), r, call(FunctionId::Cos, t)),
             product(Complex(0, 1), r, call(FunctionId::Sin, t)));
}

}  // namespace vantrel
