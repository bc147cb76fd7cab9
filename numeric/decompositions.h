// Numeric decompositions of real matrices: eigenvalues and eigenvectors,
// Householder QR, Cholesky and singular values.
//
// Key concepts:
// - The algorithms are those of the JAMA package on TNT arrays;
//   decompositions.cpp is the only file that includes their headers, and
//   converts to and from the plain arrays below.
// - Before a decomposition the matrix is scaled by a power of two that brings
//   its largest entry near 1 (and the results scaled back), which is exact
//   and keeps very large or very small entries from overflowing inside the
//   iterations.
// - Orders and conventions are the package's: a symmetric matrix gives its
//   eigenvalues ascending with orthonormal eigenvectors; any other matrix
//   gives them in the order the Schur reduction deflates them, a complex
//   pair as two neighbours with the positive imaginary part first, whose two
//   eigenvector columns hold the real and the imaginary part of the first
//   one's vector.
#pragma once

#include "numeric/matrix_arrays.h"

#include <cstdint>
#include <vector>

namespace vantrel {

struct EigenDecomposition {
  std::vector<double> re;  // real parts of the eigenvalues
  std::vector<double> im;  // imaginary parts
  RealMatrix vectors;      // the package's eigenvector columns
};

// Every entry a finite double.
bool isFiniteMatrix(const RealMatrix& a);

// The eigenvalue decomposition of a square matrix; false for a matrix that
// is not square, is empty or has an entry that is not finite.
bool eigenDecomposition(const RealMatrix& a, EigenDecomposition& out);

// A = Q·R with Q (rows×cols) of orthonormal columns and R (cols×cols) upper
// triangular; false unless rows ≥ cols and the entries are finite.
bool qrDecomposition(const RealMatrix& a, RealMatrix& q, RealMatrix& r);

// The lower triangular L with A = L·Lᵀ; false unless A is square, symmetric
// and positive definite.
bool choleskyFactor(const RealMatrix& a, RealMatrix& l);

// The min(rows, cols) singular values in descending order (a wide matrix
// through its transpose, which has the same ones); false for non-finite
// entries or an empty matrix.
bool singularValues(const RealMatrix& a, std::vector<double>& values);

}  // namespace vantrel
