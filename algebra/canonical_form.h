// canonicalize: brings a tree into the one canonical form every algebra
// routine relies on, rewriting it in place.
//
// In a canonical tree sums and products are flat, their numbers are folded into
// the node's value (constant term, coefficient), like terms and like factors
// are merged, powers are simplified (surds in exact mode), lists combine
// element by element, and the operands are sorted by canonicalCompare. The
// passes, in order, for every node after its children: flatten, fold numbers,
// sort, combine like terms and factors, the product-of-calls rules, element-wise
// list arithmetic; repeated while one of them changes something.
//
// Nodes are replaced by copying another node over them (copyNode); children
// are shared, never modified except by canonicalizing them. Deeper trees than
// kMaxExprDepth set the pool's out-of-memory flag and are left as they are.
//
// The call rules (special values, per-function rewrites, products of calls)
// and the numeric evaluation of calls belong to other parts of the engine,
// which plug in through setCanonicalRules.
#pragma once

#include "core/complex.h"
#include "core/expr.h"

#include <cstdint>

namespace vantrel {

struct CanonicalRules {
  // Special values and per-function rewrites of a Call whose arguments are
  // canonical; rewrites the node in place and returns whether it changed.
  bool (*rewriteCall)(Expr* call) = nullptr;
  // The product-of-calls rules on a Product (sin·csc = 1, ...) or a lone
  // Power (sin(x)^−2 = csc(x)^2); in place, returns whether it changed.
  bool (*rewriteProductOfCalls)(Expr* product) = nullptr;
  // The numeric value of the one-argument built-in `id` at z; false when the
  // numeric routine does not accept it.
  bool (*evaluateFunction)(uint8_t id, const Complex& z, Complex& result) = nullptr;
};

void setCanonicalRules(const CanonicalRules& rules);
const CanonicalRules& canonicalRules();

// Rewrites e into canonical form and returns e.
Expr* canonicalize(Expr* e);

// Whether a tree satisfies the invariants of canonical form (for tests and
// debug checks): flat sums and products with folded numbers and no like
// operands, sorted operands, simplified one-child powers, no childless
// Sum, Product or Power.
bool isCanonical(const Expr* e);

}  // namespace vantrel
