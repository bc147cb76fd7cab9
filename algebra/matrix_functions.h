// The matrix built-ins on expression trees: Det, Transpose, Identity,
// RowReduce, Inverse, Reshape, Dot, Cross, the decompositions (Eigenvalues,
// Eigenvectors, QR, Cholesky, SVD, LU) and the linear system of Solve.
//
// Key concepts:
// - A numeric matrix (every entry a finite Number) is copied into a dense
//   array once (numeric/matrix_arrays.h, numeric/decompositions.h), computed
//   in O(n³) and turned back into a tree at the end.
// - Any other matrix keeps the symbolic algorithms: the determinant written
//   out (Laplace expansion beyond 3×3), Gauss–Jordan on expressions with
//   every entry canonicalized, the inverse by reducing [M | I].
// - A null result leaves the call unevaluated; the dispatcher has already
//   reported a non-matrix argument where one is required.
#pragma once

#include "core/expr.h"

namespace vantrel {

// The handler of the matrix family: the value of a matrix built-in call, or
// null for no rewrite.
Expr* matrixFunctionCall(Expr* call);

// The transpose, of the function Transpose and of the postfix ': a matrix's
// c×r transpose; a flat non-empty List as a column; anything else is its own
// transpose.
Expr* transposed(Expr* a);

// Registers matrixFunctionCall as the dispatcher's matrix family.
void installMatrixFunctions();

// Solve(eq1, eq2, …) of linear equations with number coefficients: the
// List of equations variable = value, the variables sorted by name; null
// when the system is not linear, not square or singular.
Expr* solveLinearSystem(const Expr* call);

}  // namespace vantrel
