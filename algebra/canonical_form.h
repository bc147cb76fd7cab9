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
// Calls are rewritten by the simplification rules (special values,
// per-function rewrites, products of calls; algebra/simplification_rules.h).
#pragma once

#include "core/complex.h"
#include "core/expr.h"

#include <cstdint>

namespace vantrel {

// Rewrites e into canonical form and returns e.
Expr* canonicalize(Expr* e);

// Whether a tree satisfies the invariants of canonical form (for tests and
// debug checks): flat sums and products with folded numbers and no like
// operands, sorted operands, simplified one-child powers, no childless
// Sum, Product or Power.
bool isCanonical(const Expr* e);

}  // namespace vantrel
