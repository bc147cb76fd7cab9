// The steps of canonicalize, shared between the files that implement them
// (canonical_form.cpp, canonical_power.cpp, canonical_lists.cpp,
// approximate.cpp). Internal to the algebra engine.
#pragma once

#include "core/expr.h"
#include "core/number_arithmetic.h"

namespace vantrel::canonical {

// canonicalize at a nesting depth; beyond kMaxExprDepth the tree is left as
// it is and the pool's out-of-memory flag is set.
void canonicalizeAt(Expr* e, int depth);
// approximate at a nesting depth, with the same bound.
void approximateAt(Expr* e, int depth);

// Turns e into a Number (value 0 for a non-finite class).
void becomeNumber(Expr* e, ClassedNumber n);
// The Number value of a node as a classed number (value and tag).
inline ClassedNumber classedOf(const Expr* e) { return ClassedNumber{e->value, e->numberTag()}; }

// The power rules of a Power node; true when something changed.
bool applyPowerRules(Expr* e, int depth);
// Element-wise arithmetic of a Sum, Product or Power with List operands, and
// the matrix product and power; true when something changed.
bool applyListArithmetic(Expr* e, int depth);
// Decides a Relation between two operands whose values are known; the node
// becomes the Number 1 or 0. False when it stays undecided.
bool decideRelation(Expr* e, int depth);
// Folds the Number children of a Sum or Product into its value; a node left
// without children becomes the Number of its value.
bool foldNumbers(Expr* e);

}  // namespace vantrel::canonical
