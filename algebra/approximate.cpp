/*
 * Evaluates a tree numerically in place, from the leaves up. approximateAt first rewrites every
 * child, then turns the node itself into a number when it can: one-letter constant symbols, powers
 * of numbers, one-argument built-in calls and decidable relations. For sums and products it folds
 * their numbers. A depth beyond kMaxExprDepth flags the node pool as out of memory, and once that
 * flag is set every later step stops.
 */
#include "algebra/approximate.h"

#include "algebra/canonical_form.h"
#include "algebra/canonical_steps.h"
#include "algebra/simplification_rules.h"
#include "core/expr_builders.h"
#include "core/math_constants.h"
#include "core/node_pool.h"

namespace vantrel {

namespace {

using canonical::becomeNumber;
using canonical::classedOf;

bool approximateSymbol(Expr* e) {
  double value = 0;
  // Only one-character names that constantSignValue gives a value for become numbers; all other
  // symbols keep their shape.
  if (e->kind != ExprKind::Symbol || e->nameView().size() != 1 || !constantSignValue(e->nameView()[0], value))
    return false;
  becomeNumber(e, ClassedNumber{Complex(value)});
  return true;
}

void approximatePower(Expr* e) {
  // With one child, the power's own value acts as the exponent applied to that child.
  if (e->count == 1) {
    if (isFiniteNumber(e->children[0])) {
      becomeNumber(e, powerNumbers(classedOf(e->children[0]), ClassedNumber{e->value}));
    }
    return;
  }
  // A tower folds from the right while its last two levels are finite numbers.
  while (e->count >= 2 && e->value == Complex(1.0) && isFiniteNumber(e->children[e->count - 1]) &&
         isFiniteNumber(e->children[e->count - 2])) {
    const ClassedNumber p =
        powerNumbers(classedOf(e->children[e->count - 2]), classedOf(e->children[e->count - 1]));
    if (e->count == 2) {
      becomeNumber(e, p);
      return;
    }
    Expr* folded = number(p.value, p.tag);
    // Dropping the last level and storing the folded number in the new last slot shortens the
    // tower by one level per pass.
    e->setCount(e->count - 1);
    e->children[e->count - 1] = folded;
  }
}

void approximateCall(Expr* e) {
  // User calls and calls without exactly one finite number argument stay as they are, as do calls
  // that evaluateCallNumerically refuses.
  if (e->count != 1 || !isFiniteNumber(e->children[0]) || isUserCall(e)) return;
  Complex result;
  if (evaluateCallNumerically(e->tag, e->children[0]->value, result)) becomeNumber(e, ClassedNumber{result});
}

bool isNumberZero(const Expr* e) { return isZero(e); }

// Decides op between two operands already in numeric form; -1 when undecided.
int decide(RelationOp op, const Expr* a, const Expr* b) {
  // When both operands are finite, comparisons use Complex operators and And/Or treat any non-zero
  // value as true; for example, Less of 2 and 3 gives 1.
  if (isFiniteNumber(a) && isFiniteNumber(b)) {
    const Complex x = a->value, y = b->value;
    switch (op) {
      case RelationOp::Equal:
        return x == y;
      case RelationOp::NotEqual:
        return x != y;
      case RelationOp::Less:
        return x < y;
      case RelationOp::Greater:
        return x > y;
      case RelationOp::LessEqual:
        return x <= y;
      case RelationOp::GreaterEqual:
        return x >= y;
      case RelationOp::And:
        return !x.isZero() && !y.isZero();
      case RelationOp::Or:
        return !x.isZero() || !y.isZero();
    }
    return -1;
  }
  // Otherwise only equality (by tree structure), inequality and And/Or are decided; ordering of
  // non-numbers returns -1, so the relation stays.
  switch (op) {
    case RelationOp::Equal:
      return structuralEqual(a, b);
    case RelationOp::NotEqual:
      return !structuralEqual(a, b);
    case RelationOp::And:
      return !isNumberZero(a) && !isNumberZero(b);
    case RelationOp::Or:
      return !isNumberZero(a) || !isNumberZero(b);
    case RelationOp::Less:
    case RelationOp::Greater:
    case RelationOp::LessEqual:
    case RelationOp::GreaterEqual:
      break;
  }
  return -1;
}

}  // namespace

namespace canonical {

bool decideRelation(Expr* e, int depth) {
  if (e->kind != ExprKind::Relation || e->count != 2) return false;
  // The operands are approximated as copies, so that an undecided relation
  // keeps its exact operands.
  Expr* a = deepCopy(e->children[0]);
  // b is copied only when a's copy exists; a null copy or an exhausted pool leaves e untouched.
  Expr* b = a ? deepCopy(e->children[1]) : nullptr;
  if (!b || nodePool().outOfMemory()) return false;
  approximateAt(a, depth + 1);
  approximateAt(b, depth + 1);
  const int result = decide(e->relationOp(), a, b);
  if (result < 0) return false;
  // A decided relation becomes 1 for true and 0 for false.
  becomeNumber(e, ClassedNumber{Complex(result ? 1.0 : 0.0)});
  return true;
}

void approximateAt(Expr* e, int depth) {
  NodePool& pool = nodePool();
  if (depth > kMaxExprDepth) {
    pool.markOutOfMemory();
    return;
  }
  if (pool.outOfMemory()) return;
  // Children are approximated first, so each parent sees operands that are already numeric.
  for (uint32_t i = 0; i < e->count; ++i) approximateAt(e->children[i], depth + 1);
  switch (e->kind) {
    case ExprKind::Symbol:
      approximateSymbol(e);
      return;
    case ExprKind::Power:
      approximatePower(e);
      return;
    case ExprKind::Call:
      approximateCall(e);
      return;
    case ExprKind::Relation:
      decideRelation(e, depth);
      return;
    case ExprKind::Sum:
    case ExprKind::Product:
      foldNumbers(e);
      return;
    case ExprKind::Number:
    case ExprKind::List:
    case ExprKind::Equation:
    case ExprKind::Table:
    case ExprKind::FractionBox:
      return;
  }
}

}  // namespace canonical

Expr* approximate(Expr* e) {
  if (e) canonical::approximateAt(e, 0);
  return e;
}

}  // namespace vantrel
