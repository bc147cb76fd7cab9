/*
 * Builds expression nodes from the program's node pool. Each builder gets its node through node()
 * and checks for the pool's sentinel before shaping it, so once the pool is exhausted the sentinel
 * comes back untouched. The folding builders compute at once when their operands are numbers,
 * using the classed arithmetic or plain complex values. Otherwise they assemble a Sum, Product or
 * Power through the same constructors.
 */
#include "core/expr_builders.h"

#include "core/eval_mode.h"
#include "core/function_id.h"
#include "core/node_pool.h"
#include "core/number_arithmetic.h"

namespace vantrel {

namespace {

// A fresh node of kind k; the sentinel (left a Number) once the pool is spent.
Expr* node(ExprKind k) {
  NodePool& pool = nodePool();
  Expr* e = pool.allocate();
  if (!pool.isSentinel(e)) e->kind = k;
  return e;
}

bool isSpent(const Expr* e) { return nodePool().isSentinel(e); }

// Gives a node n child slots. The sentinel gets the room but keeps no
// children, so that nothing written into its slots can form a cycle.
void giveSlots(Expr* e, uint32_t n) {
  // setCount runs even on the sentinel, so its array has room for the n slots a caller may fill.
  // Zeroing count afterwards keeps those writes out of any tree.
  e->setCount(n);
  if (isSpent(e)) e->count = 0;
}

Expr* withChildren(Expr* e, Complex value, Expr* a, Expr* b = nullptr) {
  // node() has already set the kind; this sets the value and one child, or two when b is given.
  if (isSpent(e)) return e;
  e->value = value;
  e->setCount(b ? 2 : 1);
  e->children[0] = a;
  if (b) e->children[1] = b;
  return e;
}

Expr* fromClassed(const ClassedNumber& n) { return number(n.value, n.tag); }

ClassedNumber classedOf(const Expr* e) { return ClassedNumber{e->value, e->numberTag()}; }

}  // namespace

// --- Constructors -------------------------------------------------------------

Expr* number(Complex z) { return number(z, NumberTag::Finite); }

Expr* number(Complex z, NumberTag tag) {
  Expr* e = node(ExprKind::Number);
  if (isSpent(e)) return e;
  // The pair is normalised first, so an IEEE infinity or NaN in z is stored as a NumberTag with
  // value 0.
  const ClassedNumber n = normalizeNumber(ClassedNumber{z, tag});
  e->value = n.value;
  e->tag = static_cast<uint8_t>(n.tag);
  return e;
}

Expr* symbol(WStringView text) {
  Expr* e = node(ExprKind::Symbol);
  if (!isSpent(e)) e->setName(text);
  return e;
}

Expr* symbolChar(WChar c) {
  Expr* e = node(ExprKind::Symbol);
  if (!isSpent(e)) e->setNameChar(c);
  return e;
}

Expr* call(uint8_t id, Expr* a) {
  Expr* e = node(ExprKind::Call);
  if (isSpent(e)) return e;
  e->tag = id;
  return withChildren(e, Complex(), a);
}

Expr* callWithSlots(uint8_t id, uint32_t n) {
  Expr* e = node(ExprKind::Call);
  if (!isSpent(e)) e->tag = id;
  giveSlots(e, n);
  return e;
}

Expr* userCall(WStringView name, uint32_t n) {
  Expr* e = callWithSlots(CallTag::UserFunctionCall, n);
  if (!isSpent(e)) e->setName(name);
  return e;
}

Expr* userDerivativeCall(WStringView name, uint32_t n, double order) {
  Expr* e = callWithSlots(CallTag::UserDerivativeCall, n);
  if (isSpent(e)) return e;
  e->setName(name);
  e->value = Complex(order);
  return e;
}

Expr* sum(Complex c, Expr* a) { return withChildren(node(ExprKind::Sum), c, a); }
Expr* sum(Complex c, Expr* a, Expr* b) { return withChildren(node(ExprKind::Sum), c, a, b); }
Expr* product(Complex c, Expr* a) { return withChildren(node(ExprKind::Product), c, a); }
Expr* product(Complex c, Expr* a, Expr* b) {
  return withChildren(node(ExprKind::Product), c, a, b);
}
Expr* power(Complex e, Expr* a) { return withChildren(node(ExprKind::Power), e, a); }
Expr* powerOf(Expr* a, Expr* b) { return withChildren(node(ExprKind::Power), Complex(1.0), a, b); }

// These never fold: difference(2, 3) is a Sum of 2 and the Product −1·3, not the number −1.
Expr* difference(Expr* a, Expr* b) { return sum(Complex(), a, product(Complex(-1.0), b)); }
Expr* quotient(Expr* a, Expr* b) { return product(Complex(1.0), a, power(Complex(-1.0), b)); }

Expr* list(uint32_t n) {
  Expr* e = node(ExprKind::List);
  giveSlots(e, n);
  return e;
}

Expr* list(uint32_t n, Expr* x) {
  Expr* e = list(n);
  // On the sentinel count is 0, so nothing is written. Otherwise every slot gets the same pointer
  // x, which is shared, not copied.
  for (uint32_t i = 0; i < e->count; ++i) e->children[i] = x;
  return e;
}

Expr* matrix(uint32_t rows, uint32_t cols, Expr* x) {
  Expr* e = list(rows);
  for (uint32_t i = 0; i < e->count; ++i) e->children[i] = list(cols, x);
  return e;
}

Expr* equation(Expr* a, Expr* b) { return withChildren(node(ExprKind::Equation), Complex(), a, b); }

Expr* relation(RelationOp op, Expr* a, Expr* b) {
  Expr* e = node(ExprKind::Relation);
  if (isSpent(e)) return e;
  e->tag = static_cast<uint8_t>(op);
  return withChildren(e, Complex(1.0), a, b);
}

Expr* setKind(Expr* e, ExprKind k, uint32_t n) {
  // The sentinel keeps its kind and value and only gets slot room. A real node keeps its tag and
  // name unchanged.
  if (isSpent(e)) {
    giveSlots(e, n);
    return e;
  }
  e->kind = k;
  e->value = (k == ExprKind::Product || k == ExprKind::Power) ? Complex(1.0) : Complex();
  giveSlots(e, n);
  return e;
}

// --- Folding builders -----------------------------------------------------------

Expr* negate(Expr* a) {
  // Only finite numbers fold; an infinity or an indeterminate number becomes the Product −1·a.
  if (isFiniteNumber(a)) return number(-a->value);
  return product(Complex(-1.0), a);
}

Expr* add(Expr* a, Expr* b) {
  // add and multiply fold through the classed arithmetic on value and tag. subtract and divide
  // fold plain complex values and let number() classify the result.
  if (isFiniteNumber(a) && isFiniteNumber(b)) return fromClassed(addNumbers(classedOf(a), classedOf(b)));
  return sum(Complex(), a, b);
}

Expr* subtract(Expr* a, Expr* b) {
  if (isFiniteNumber(a) && isFiniteNumber(b)) return number(a->value - b->value);
  return sum(Complex(), a, product(Complex(-1.0), b));
}

Expr* multiply(Expr* a, Expr* b) {
  if (isFiniteNumber(a) && isFiniteNumber(b)) {
    return fromClassed(multiplyNumbers(classedOf(a), classedOf(b)));
  }
  return product(Complex(1.0), a, b);
}

Expr* divide(Expr* a, Expr* b) {
  // Example: divide(6, 3) gives 2, but divide(1, 0) builds 1·0^(−1) instead of dividing.
  if (isFiniteNumber(a) && isFiniteNumber(b) && !b->value.isZero()) {
    return number(a->value / b->value);
  }
  return product(Complex(1.0), a, power(Complex(-1.0), b));
}

Expr* raise(Expr* a, Expr* b) {
  if (isNumber(a) && isNumber(b)) {
    // In exact mode the square root of an integer stays a surd for
    // canonicalize to simplify (√8 = 2·√2) instead of becoming a decimal.
    const bool surd = evalMode() == EvalMode::Exact && isFiniteNumber(a) &&
                      a->value.isRealInteger() && isFiniteNumber(b) &&
                      (b->value == Complex(0.5) || b->value == Complex(-0.5));
    // Example: raise(8, 0.5) in exact mode gives the one-child Power of 8 with exponent 0.5. In
    // numerical mode it folds to a number through powerNumbers.
    if (surd) return power(b->value, a);
    return fromClassed(powerNumbers(classedOf(a), classedOf(b)));
  }
  // e^b becomes the call exp(b). After that, x^3 gives the one-child Power with exponent 3, and
  // x^y the two-child Power.
  if (isSymbolNamed(a, CharCode::E)) return call(FunctionId::Exp, b);
  if (isFiniteNumber(b)) return power(b->value, a);
  return powerOf(a, b);
}

// --- Copying --------------------------------------------------------------------

namespace {

Expr* deepCopyAt(const Expr* src, int depth) {
  NodePool& pool = nodePool();
  // Too deep a source returns null rather than the sentinel, which keeps it apart from a spent
  // pool.
  if (depth > kMaxExprDepth) {
    pool.markOutOfMemory();
    return nullptr;
  }
  Expr* dst = pool.allocate();
  // If the pool runs out mid-copy, the sentinel is returned and appended like any child, so the
  // copy ends with the sentinel in that place.
  if (pool.isSentinel(dst)) return dst;
  dst->kind = src->kind;
  dst->tag = src->tag;
  dst->value = src->value;
  if (hasName(src)) dst->setName(src->nameView());
  for (uint32_t i = 0; i < src->count; ++i) {
    Expr* c = deepCopyAt(src->children[i], depth + 1);
    // A null from any child abandons the whole copy; the nodes already taken stay in the pool
    // until it is rewound below them.
    if (!c) return nullptr;
    dst->append(c);
  }
  return dst;
}

}  // namespace

Expr* deepCopy(const Expr* src) { return deepCopyAt(src, 0); }

}  // namespace vantrel
