#include "numeric/matrix_arrays.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vantrel {

namespace {

// Largest integer below which every integer is an exact double.
constexpr double kExactIntegerLimit = 9007199254740992.0;  // 2^53

double magnitude(const Complex& z) { return z.im == 0.0 ? std::fabs(z.re) : std::hypot(z.re, z.im); }

double zeroTolerance(const ComplexMatrix& m) {
  double largest = 0;
  for (const Complex& z : m.values) largest = std::max(largest, magnitude(z));
  return kChopTolerance * std::max(1.0, largest);
}

void swapRows(ComplexMatrix& m, uint32_t a, uint32_t b) {
  if (a == b) return;
  for (uint32_t j = 0; j < m.cols; ++j) std::swap(m.at(a, j), m.at(b, j));
}

// Whether every entry is a real integer and Hadamard's bound (the product of
// the row lengths) keeps every minor, and so every intermediate value of
// fraction-free elimination, exact. `extra` is added to each row's sum of
// squares (1 for a matrix augmented with the identity).
bool hasExactIntegerMinors(const ComplexMatrix& m, double extra = 0) {
  double bound = 1;
  for (uint32_t i = 0; i < m.rows; ++i) {
    double squares = extra;
    for (uint32_t j = 0; j < m.cols; ++j) {
      const Complex& z = m.at(i, j);
      if (!z.isRealInteger() || std::fabs(z.re) >= kExactIntegerLimit) return false;
      squares += z.re * z.re;
    }
    bound *= std::sqrt(squares);
    if (!(bound < kExactIntegerLimit)) return false;
  }
  return true;
}

__extension__ typedef __int128 WideInteger;

// Bareiss elimination: every division is exact, so integer input stays
// integral and the last pivot is the determinant. The entries are minors of
// m (bounded by Hadamard's bound, below 2^53); their products need 128 bits.
double integerDeterminant(const ComplexMatrix& m) {
  const uint32_t n = m.rows;
  std::vector<long long> a(m.values.size());
  for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<long long>(m.values[i].re);
  auto at = [&a, n](uint32_t i, uint32_t j) -> long long& { return a[static_cast<size_t>(i) * n + j]; };
  long long sign = 1, previous = 1;
  for (uint32_t k = 0; k + 1 < n; ++k) {
    if (at(k, k) == 0) {
      uint32_t l = k + 1;
      while (l < n && at(l, k) == 0) ++l;
      if (l == n) return 0.0;
      for (uint32_t j = 0; j < n; ++j) std::swap(at(k, j), at(l, j));
      sign = -sign;
    }
    const WideInteger pivot = at(k, k);
    for (uint32_t i = k + 1; i < n; ++i) {
      for (uint32_t j = k + 1; j < n; ++j) {
        const WideInteger cross = pivot * at(i, j) - static_cast<WideInteger>(at(i, k)) * at(k, j);
        at(i, j) = static_cast<long long>(cross / previous);
      }
    }
    previous = at(k, k);
  }
  return static_cast<double>(sign * at(n - 1, n - 1));
}

// The inverse of an integer matrix by fraction-free Gauss–Jordan on
// [M | I]: every intermediate value is an integer minor, the left half ends
// as d·I and the right half as d·M⁻¹ with d = ±det M, so each entry of the
// inverse is one correctly rounded quotient. False when M is singular.
bool integerInverse(const ComplexMatrix& m, ComplexMatrix& inverse) {
  const uint32_t n = m.rows, w = 2 * n;
  std::vector<long long> a(static_cast<std::size_t>(n) * w, 0);
  auto at = [&a, w](uint32_t i, uint32_t j) -> long long& { return a[static_cast<std::size_t>(i) * w + j]; };
  for (uint32_t i = 0; i < n; ++i) {
    for (uint32_t j = 0; j < n; ++j) at(i, j) = static_cast<long long>(m.at(i, j).re);
    at(i, n + i) = 1;
  }
  long long previous = 1;
  for (uint32_t k = 0; k < n; ++k) {
    if (at(k, k) == 0) {
      uint32_t l = k + 1;
      while (l < n && at(l, k) == 0) ++l;
      if (l == n) return false;
      for (uint32_t j = 0; j < w; ++j) std::swap(at(k, j), at(l, j));
    }
    const WideInteger pivot = at(k, k);
    for (uint32_t i = 0; i < n; ++i) {
      if (i == k) continue;
      for (uint32_t j = 0; j < w; ++j) {
        if (j == k) continue;
        const WideInteger cross = pivot * at(i, j) - static_cast<WideInteger>(at(i, k)) * at(k, j);
        at(i, j) = static_cast<long long>(cross / previous);
      }
      at(i, k) = 0;
    }
    previous = at(k, k);
  }
  const double d = static_cast<double>(previous);
  inverse = ComplexMatrix(n, n);
  for (uint32_t i = 0; i < n; ++i) {
    for (uint32_t j = 0; j < n; ++j) inverse.at(i, j) = Complex(static_cast<double>(at(i, n + j)) / d);
  }
  return true;
}

// The row at or below `from` with the largest entry in column k.
uint32_t largestPivotRow(const ComplexMatrix& m, uint32_t from, uint32_t k) {
  uint32_t best = from;
  double bestSize = -1;
  for (uint32_t i = from; i < m.rows; ++i) {
    const double size = magnitude(m.at(i, k));
    if (size > bestSize) {
      best = i;
      bestSize = size;
    }
  }
  return best;
}

// Gauss–Jordan over the first `pivotCols` columns of m; returns the pivots made.
uint32_t gaussJordan(ComplexMatrix& m, uint32_t pivotCols, double tolerance) {
  uint32_t j = 0;
  for (uint32_t k = 0; k < pivotCols && j < m.rows; ++k) {
    const uint32_t p = largestPivotRow(m, j, k);
    if (magnitude(m.at(p, k)) <= tolerance) {
      for (uint32_t i = j; i < m.rows; ++i) m.at(i, k) = Complex();
      continue;
    }
    swapRows(m, j, p);
    const Complex scale = m.at(j, k).reciprocal();
    for (uint32_t c = 0; c < m.cols; ++c) m.at(j, c) = m.at(j, c) * scale;
    m.at(j, k) = Complex(1.0);
    for (uint32_t i = 0; i < m.rows; ++i) {
      if (i == j) continue;
      const Complex factor = m.at(i, k);
      if (factor.isZero()) continue;
      for (uint32_t c = 0; c < m.cols; ++c) m.at(i, c) -= factor * m.at(j, c);
      m.at(i, k) = Complex();
    }
    ++j;
  }
  return j;
}

void chopBelow(ComplexMatrix& m, double tolerance) {
  for (Complex& z : m.values) {
    if (std::fabs(z.re) <= tolerance) z.re = 0.0;
    if (std::fabs(z.im) <= tolerance) z.im = 0.0;
  }
}

}  // namespace

Complex determinant(const ComplexMatrix& m) {
  const uint32_t n = m.rows;
  if (n == 0 || m.cols != n) return Complex();
  if (hasExactIntegerMinors(m)) return Complex(integerDeterminant(m));
  ComplexMatrix a = m;
  Complex det(1.0);
  for (uint32_t k = 0; k < n; ++k) {
    const uint32_t p = largestPivotRow(a, k, k);
    if (a.at(p, k).isZero()) return Complex();
    if (p != k) {
      swapRows(a, k, p);
      det.negate();
    }
    const Complex pivot = a.at(k, k);
    det = det * pivot;
    const Complex inverse = pivot.reciprocal();
    for (uint32_t i = k + 1; i < n; ++i) {
      const Complex factor = a.at(i, k) * inverse;
      if (factor.isZero()) continue;
      for (uint32_t j = k + 1; j < n; ++j) a.at(i, j) -= factor * a.at(k, j);
    }
  }
  return det;
}

uint32_t reduceRows(ComplexMatrix& m) {
  const double tolerance = zeroTolerance(m);
  const uint32_t rank = gaussJordan(m, m.cols, tolerance);
  chopBelow(m, tolerance);
  return rank;
}

bool invertMatrix(const ComplexMatrix& m, ComplexMatrix& inverse) {
  const uint32_t n = m.rows;
  if (n == 0 || m.cols != n) return false;
  if (hasExactIntegerMinors(m, 1.0)) return integerInverse(m, inverse);
  const double tolerance = zeroTolerance(m);
  ComplexMatrix augmented(n, 2 * n);
  for (uint32_t i = 0; i < n; ++i) {
    for (uint32_t j = 0; j < n; ++j) augmented.at(i, j) = m.at(i, j);
    augmented.at(i, n + i) = Complex(1.0);
  }
  if (gaussJordan(augmented, n, tolerance) < n) return false;
  inverse = ComplexMatrix(n, n);
  for (uint32_t i = 0; i < n; ++i) {
    for (uint32_t j = 0; j < n; ++j) inverse.at(i, j) = augmented.at(i, n + j);
  }
  return true;
}

}  // namespace vantrel
