// structuralHash: a cheap unsigned fingerprint of a tree, the last tie-break of
// the operand order (canonical_compare.h). Equal trees hash equally; unequal
// trees may collide, which only leaves their relative order open.
#pragma once

#include "core/expr.h"

#include <cstdint>

namespace vantrel {

// A Symbol sums its character codes; a Number gives its tag, or for a Finite
// number its real part as an unsigned integer; a compound node sums the
// absolute differences of consecutive child hashes (the first child's hash
// alone for one child), adds the child count, adds 1 when a Sum, Product or
// Power has a non-neutral value, and for a Call adds the function id (the
// name's character codes for user calls). Arithmetic wraps modulo 2^32.
uint32_t structuralHash(const Expr* e);

}  // namespace vantrel
