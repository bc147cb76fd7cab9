// Matrix product and positive integral matrix power on expression trees.
//
// The matrices are those of isMatrix (core/expr.h). Numeric
// matrices multiply with complex arithmetic into Number entries; any other
// entries give Sums of Products, and the result is canonicalized. canonicalize
// uses these for a Product of two matrices and a Power of a matrix.
#pragma once

#include "core/expr.h"

#include <cstdint>

namespace vantrel {

// A·B as a new canonical tree, or null when the shapes do not fit
// (cols(A) ≠ rows(B)) or either is not a matrix.
Expr* matrixProduct(const Expr* a, const Expr* b);

// A·A·…·A (n factors, n ≥ 1) as a new canonical tree. A power that cannot be
// formed (A not square) records "Syntax Error" and returns null.
Expr* matrixPower(const Expr* a, uint64_t n);

}  // namespace vantrel
