// Matrix product and positive integral matrix power on expression trees.
//
// A matrix is a List of r ≥ 1 rows, each a List of the same length c ≥ 1 whose
// entries are not Lists (r and c are read from the first row). Numeric
// matrices multiply with complex arithmetic into Number entries; any other
// entries give Sums of Products, and the result is canonicalized. canonicalize
// uses these for a Product of two matrices and a Power of a matrix.
#pragma once

#include "core/expr.h"

#include <cstdint>

namespace vantrel {

// Whether e is a matrix; rows and cols receive its shape.
bool isMatrix(const Expr* e, uint32_t& rows, uint32_t& cols);
bool isMatrix(const Expr* e);

// A·B as a new canonical tree, or null when the shapes do not fit
// (cols(A) ≠ rows(B)) or either is not a matrix.
Expr* matrixProduct(const Expr* a, const Expr* b);

// A·A·…·A (n factors, n ≥ 1) as a new canonical tree. A power that cannot be
// formed (A not square) records "Syntax Error" and returns null.
Expr* matrixPower(const Expr* a, uint64_t n);

}  // namespace vantrel
