// Node constructors and folding builders. Every function here takes its nodes
// from the program's pool (nodePool()) and returns the new top node.
//
// Constructors build exactly the node asked for. Folding builders (negate, add,
// subtract, multiply, divide, raise) compute at once when their operands are
// numbers and otherwise build the plain Sum, Product or Power, which
// canonicalize (algebra/canonical_form.h) then simplifies.
//
// A number never holds an IEEE infinity or NaN: number() turns such a value
// into the matching NumberTag with value 0 (core/number_arithmetic.h).
// Once the pool is exhausted every builder returns the sentinel node unchanged
// (see core/node_pool.h); the caller's evaluation is then reported as out of memory.
#pragma once

#include "core/complex.h"
#include "core/expr.h"

#include <cstdint>

namespace vantrel {

// --- Constructors -------------------------------------------------------------

Expr* number(Complex z);
Expr* number(Complex z, NumberTag tag);
// A Symbol named `text`, cut to kMaxNameLength characters.
Expr* symbol(WStringView text);
Expr* symbolChar(WChar c);
// A Call with tag `id` and the single argument a.
Expr* call(uint8_t id, Expr* a);
// A Call with tag `id` and n argument slots for the caller to fill.
Expr* callWithSlots(uint8_t id, uint32_t n);
Expr* userCall(WStringView name, uint32_t n);
Expr* userDerivativeCall(WStringView name, uint32_t n, double order);
Expr* sum(Complex c, Expr* a);
Expr* sum(Complex c, Expr* a, Expr* b);
Expr* product(Complex c, Expr* a);
Expr* product(Complex c, Expr* a, Expr* b);
// A one-child Power: a raised to the numeric exponent e.
Expr* power(Complex e, Expr* a);
// A two-child Power a^b with value 1.
Expr* powerOf(Expr* a, Expr* b);
// sum(0, a, product(−1, b)) and product(1, a, power(−1, b)).
Expr* difference(Expr* a, Expr* b);
Expr* quotient(Expr* a, Expr* b);
// A List with n slots for the caller to fill.
Expr* list(uint32_t n);
// A List of n elements that all point to x.
Expr* list(uint32_t n, Expr* x);
// A List of `rows` new lists, each list(cols, x).
Expr* matrix(uint32_t rows, uint32_t cols, Expr* x);
Expr* equation(Expr* a, Expr* b);
// A Relation a op b with value 1.
Expr* relation(RelationOp op, Expr* a, Expr* b);
// Turns `node` into kind k with n child slots (value 1 for Product and Power,
// 0 otherwise); returns the node.
Expr* setKind(Expr* node, ExprKind k, uint32_t n);

// --- Folding builders -----------------------------------------------------------

// number(−a) for a finite a, else product(−1, a).
Expr* negate(Expr* a);
Expr* add(Expr* a, Expr* b);
Expr* subtract(Expr* a, Expr* b);
Expr* multiply(Expr* a, Expr* b);
// Folds only when b is a non-zero finite number; a zero divisor is kept as
// a·b^(−1) so that the simplifier names the result.
Expr* divide(Expr* a, Expr* b);
// a^b: two numbers of any class are folded with the special values of
// powerNumbers, except that in exact mode an integer to the power ±1/2 stays
// the one-child Power (a surd for canonicalize); base e gives exp(b); a finite
// exponent gives the one-child Power; anything else the two-child Power.
Expr* raise(Expr* a, Expr* b);

// --- Copying --------------------------------------------------------------------

// A new copy of src in the pool (from the pool or from stored trees): every
// node is new, with the field rules of copyNode. Returns null, with the
// out-of-memory flag set, when src is nested deeper than kMaxExprDepth.
Expr* deepCopy(const Expr* src);

}  // namespace vantrel
