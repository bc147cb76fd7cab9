// Dense numeric matrices: determinant, reduced row echelon form and inverse
// on arrays of complex numbers.
//
// Key concepts:
// - A numeric matrix (every entry a finite Number) is copied once into a
//   ComplexMatrix, worked on in O(n³) and turned back into a tree by the
//   caller; no expression node is made in between.
// - Zero test: an entry is zero when its magnitude is at most
//   kChopTolerance (1e-14) times the larger of 1 and the largest magnitude
//   in the matrix, so rounding residue of an elimination counts as zero
//   while the scale of the matrix does not decide its rank.
// - Elimination picks the largest remaining pivot of each column (partial
//   pivoting): the reduced row echelon form and the inverse are unique, and
//   this order keeps their rounding small.
#pragma once

#include "core/complex.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantrel {

// A dense matrix of numbers, row by row: what numeric matrix work runs on
// between the trees it starts from and the tree it gives back.
template <class T>
struct DenseMatrix {
  uint32_t rows = 0;
  uint32_t cols = 0;
  std::vector<T> values;  // row by row

  DenseMatrix() = default;
  DenseMatrix(uint32_t r, uint32_t c) : rows(r), cols(c), values(static_cast<std::size_t>(r) * c) {}
  T& at(uint32_t i, uint32_t j) { return values[static_cast<std::size_t>(i) * cols + j]; }
  const T& at(uint32_t i, uint32_t j) const { return values[static_cast<std::size_t>(i) * cols + j]; }
};

using RealMatrix = DenseMatrix<double>;
using ComplexMatrix = DenseMatrix<Complex>;

// The determinant of a square matrix. A matrix of real integers whose
// determinant stays within the exactly representable integers (by
// Hadamard's bound) gets it exactly, by fraction-free elimination; any
// other matrix by elimination with partial pivoting.
Complex determinant(const ComplexMatrix& m);

// Turns m into its reduced row echelon form: leading ones, zeros above and
// below them, zero rows at the bottom, and entries below the zero test set
// to 0. Returns the number of pivots (the rank).
uint32_t reduceRows(ComplexMatrix& m);

// The inverse of the square matrix m, or false when m is singular. A matrix
// of small integers is inverted exactly (each entry one rounded quotient
// of integers, singular only when its determinant is 0); any other by
// elimination with partial pivoting, singular when it has fewer than n
// pivots under the zero test.
bool invertMatrix(const ComplexMatrix& m, ComplexMatrix& inverse);

}  // namespace vantrel
