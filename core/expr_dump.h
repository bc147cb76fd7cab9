// Debug text of expression trees, for failing-test messages and debugging.
//
// debugForm gives a compact one-line prefix form that tests compare against:
//   numbers  2  0.5  3i  1+2i  +inf  -inf  cinf  undef
//   (+ c t1 t2)  Sum, the constant shown only when it is not 0
//   (* c f1 f2)  Product, the coefficient shown only when it is not 1
//   (^ b e)      Power (one child: e is the numeric exponent)
//   {a b}        List;  (= a b) Equation;  (< a b) Relation
//   exp(a b)     Call by printed name (f#104(a) when it has none);  name(a) user call;  name''(a) derivative call
// debugDump gives an indented tree with every field (kind, value, tag, name).
#pragma once

#include "core/complex.h"
#include "core/expr.h"

#include <string>

namespace vantrel {

std::string debugForm(const Expr* e);
std::string debugDump(const Expr* e);
// Shortest text that reads back as the same doubles: "2", "0.5", "1-2i".
std::string debugNumber(const Complex& z);

}  // namespace vantrel
