// Dense matrix routines and decompositions, checked by reconstruction on
// random matrices: M·M⁻¹ = I, Q·R = M, L·Lᵀ = M, V·diag·V⁻¹ = M, and the
// singular values against the eigenvalues of MᵀM.
#include "numeric/decompositions.h"
#include "numeric/matrix_arrays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace vantrel {
namespace {

RealMatrix randomMatrix(std::mt19937& rng, uint32_t rows, uint32_t cols) {
  std::uniform_real_distribution<double> uniform(-10.0, 10.0);
  RealMatrix m(rows, cols);
  for (double& x : m.values) x = uniform(rng);
  return m;
}

RealMatrix multiply(const RealMatrix& a, const RealMatrix& b) {
  RealMatrix p(a.rows, b.cols);
  for (uint32_t i = 0; i < a.rows; ++i) {
    for (uint32_t j = 0; j < b.cols; ++j) {
      for (uint32_t k = 0; k < a.cols; ++k) p.at(i, j) += a.at(i, k) * b.at(k, j);
    }
  }
  return p;
}

RealMatrix transposed(const RealMatrix& a) {
  RealMatrix t(a.cols, a.rows);
  for (uint32_t i = 0; i < a.rows; ++i) {
    for (uint32_t j = 0; j < a.cols; ++j) t.at(j, i) = a.at(i, j);
  }
  return t;
}

ComplexMatrix complexOf(const RealMatrix& a) {
  ComplexMatrix c(a.rows, a.cols);
  for (size_t i = 0; i < a.values.size(); ++i) c.values[i] = Complex(a.values[i]);
  return c;
}

double largestDifference(const RealMatrix& a, const RealMatrix& b) {
  double d = 0;
  for (size_t i = 0; i < a.values.size(); ++i) d = std::max(d, std::fabs(a.values[i] - b.values[i]));
  return d;
}

TEST(MatrixArrays, DeterminantIsExactForIntegersAndFallsBackBeyondTheirRange) {
  ComplexMatrix m(3, 3);
  const double v[] = {2, -1, 0, -1, 2, -1, 0, -1, 2};
  for (int i = 0; i < 9; ++i) m.values[i] = Complex(v[i]);
  EXPECT_EQ(determinant(m).re, 4.0);
  // A zero leading entry needs a row swap, which flips the sign.
  const double w[] = {0, 1, 0, 1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) m.values[i] = Complex(w[i]);
  EXPECT_EQ(determinant(m).re, -1.0);
  // det(diag(1e10, 1e10, 1e10)) is beyond exact integers: elimination gives it.
  ComplexMatrix big(3, 3);
  for (uint32_t i = 0; i < 3; ++i) big.at(i, i) = Complex(1e10);
  EXPECT_DOUBLE_EQ(determinant(big).re, 1e30);
  // Complex entries: det {{1, i}, {i, 1}} = 1 − i² = 2.
  ComplexMatrix c(2, 2);
  c.at(0, 0) = c.at(1, 1) = Complex(1.0);
  c.at(0, 1) = c.at(1, 0) = Complex(0.0, 1.0);
  const Complex d = determinant(c);
  EXPECT_NEAR(d.re, 2.0, 1e-15);
  EXPECT_NEAR(d.im, 0.0, 1e-15);
}

TEST(MatrixArrays, InverseReconstructsAndSingularityFollowsTheScale) {
  std::mt19937 rng(7);
  for (uint32_t n : {1u, 2u, 5u, 10u}) {
    const RealMatrix m = randomMatrix(rng, n, n);
    ComplexMatrix inv;
    ASSERT_TRUE(invertMatrix(complexOf(m), inv));
    RealMatrix real(n, n);
    for (size_t i = 0; i < inv.values.size(); ++i) real.values[i] = inv.values[i].re;
    RealMatrix identity(n, n);
    for (uint32_t i = 0; i < n; ++i) identity.at(i, i) = 1;
    EXPECT_LT(largestDifference(multiply(m, real), identity), 1e-10) << n;
  }
  // Integer matrices are inverted exactly: each entry is one rounded quotient.
  ComplexMatrix integers(3, 3), exact;
  const double v[] = {2, -1, 0, -1, 2, -1, 0, -1, 2};
  for (int i = 0; i < 9; ++i) integers.values[i] = Complex(v[i]);
  ASSERT_TRUE(invertMatrix(integers, exact));
  const double expected[] = {3, 2, 1, 2, 4, 2, 1, 2, 3};  // times 1/4
  for (int i = 0; i < 9; ++i) EXPECT_EQ(exact.values[i].re, expected[i] / 4) << i;
  // With both corners 1 every row sums to 0: (1, 1, 1) is in the kernel.
  integers.at(2, 2) = Complex(1.0);
  integers.at(0, 0) = Complex(1.0);
  EXPECT_FALSE(invertMatrix(integers, exact));
  // Small entries are not singular; a rank-deficient large matrix is.
  ComplexMatrix small(2, 2);
  small.at(0, 0) = small.at(1, 1) = Complex(1e-6);
  EXPECT_TRUE(invertMatrix(small, small));
  ComplexMatrix rankTwo(3, 3);
  for (uint32_t i = 0; i < 3; ++i) {
    for (uint32_t j = 0; j < 3; ++j) rankTwo.at(i, j) = Complex(1e6 * (3.0 * i + j + 1));
  }
  ComplexMatrix out;
  EXPECT_FALSE(invertMatrix(rankTwo, out));
  EXPECT_EQ(reduceRows(rankTwo), 2u);
  EXPECT_EQ(rankTwo.at(2, 2).re, 0.0);
}

TEST(Decompositions, QrAndCholeskyReconstructRandomMatrices) {
  std::mt19937 rng(11);
  for (auto [rows, cols] : {std::pair{3u, 3u}, {6u, 4u}, {8u, 8u}}) {
    const RealMatrix m = randomMatrix(rng, rows, cols);
    RealMatrix q, r;
    ASSERT_TRUE(qrDecomposition(m, q, r));
    EXPECT_LT(largestDifference(multiply(q, r), m), 1e-12);
    RealMatrix identity(cols, cols);
    for (uint32_t i = 0; i < cols; ++i) identity.at(i, i) = 1;
    EXPECT_LT(largestDifference(multiply(transposed(q), q), identity), 1e-13);
    for (uint32_t i = 0; i < r.rows; ++i) {
      for (uint32_t j = 0; j < i; ++j) EXPECT_EQ(r.at(i, j), 0.0);
    }
    // MᵀM is symmetric positive definite for a full-rank M.
    const RealMatrix spd = multiply(transposed(m), m);
    RealMatrix l;
    ASSERT_TRUE(choleskyFactor(spd, l));
    EXPECT_LT(largestDifference(multiply(l, transposed(l)), spd), 1e-10);
  }
  RealMatrix wide(2, 3), notSymmetric(2, 2);
  notSymmetric.values = {1, 2, 3, 4};
  RealMatrix unused;
  EXPECT_FALSE(qrDecomposition(wide, unused, unused));
  EXPECT_FALSE(choleskyFactor(notSymmetric, unused));
}

TEST(Decompositions, EigenvectorsReconstructRandomMatrices) {
  std::mt19937 rng(5);
  for (uint32_t n : {2u, 4u, 7u}) {
    for (bool symmetric : {false, true}) {
      RealMatrix m = randomMatrix(rng, n, n);
      if (symmetric) m = multiply(transposed(m), m);
      EigenDecomposition e;
      ASSERT_TRUE(eigenDecomposition(m, e));
      // M·V = V·D with D block diagonal: a complex pair λ = a ± bi holds
      // [[a, b], [−b, a]] on its two places.
      RealMatrix d(n, n);
      for (uint32_t i = 0; i < n; ++i) {
        d.at(i, i) = e.re[i];
        if (e.im[i] > 0) d.at(i, i + 1) = e.im[i];
        if (e.im[i] < 0) d.at(i, i - 1) = e.im[i];
      }
      EXPECT_LT(largestDifference(multiply(m, e.vectors), multiply(e.vectors, d)), 1e-9) << n;
      if (symmetric) {
        EXPECT_TRUE(std::is_sorted(e.re.begin(), e.re.end()));
      }
    }
  }
}

TEST(Decompositions, SingularValuesOfTallAndWideMatricesMatchTheGram) {
  std::mt19937 rng(3);
  for (auto [rows, cols] : {std::pair{5u, 3u}, {3u, 5u}, {1u, 4u}}) {
    const RealMatrix m = randomMatrix(rng, rows, cols);
    std::vector<double> s;
    ASSERT_TRUE(singularValues(m, s));
    ASSERT_EQ(s.size(), std::min(rows, cols));
    EXPECT_TRUE(std::is_sorted(s.rbegin(), s.rend()));
    // The squares are the eigenvalues of the smaller Gram matrix.
    const RealMatrix gram = rows >= cols ? multiply(transposed(m), m) : multiply(m, transposed(m));
    EigenDecomposition e;
    ASSERT_TRUE(eigenDecomposition(gram, e));
    for (size_t i = 0; i < s.size(); ++i) EXPECT_NEAR(s[i] * s[i], e.re[s.size() - 1 - i], 1e-9);
  }
}

TEST(Decompositions, ExtremeScalesDoNotOverflow) {
  RealMatrix m(2, 2);
  m.values = {1e300, 0, 0, 2e300};
  EigenDecomposition e;
  ASSERT_TRUE(eigenDecomposition(m, e));
  EXPECT_DOUBLE_EQ(e.re[0], 1e300);
  EXPECT_DOUBLE_EQ(e.re[1], 2e300);
  std::vector<double> s;
  ASSERT_TRUE(singularValues(m, s));
  EXPECT_DOUBLE_EQ(s[0], 2e300);
  RealMatrix l;
  m.values = {4e-300, 0, 0, 9e-300};
  ASSERT_TRUE(choleskyFactor(m, l));
  EXPECT_DOUBLE_EQ(l.at(1, 1), 3e-150);
}

}  // namespace
}  // namespace vantrel
