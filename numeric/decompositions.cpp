// The adapter to the JAMA/TNT decompositions: the only file that includes
// their headers.
#include "numeric/decompositions.h"

#include <tnt/tnt_array1d.h>
#include <tnt/tnt_array2d.h>
// (the package headers expect the TNT arrays to be declared first)
#include <jama/jama_cholesky.h>
#include <jama/jama_eig.h>
#include <jama/jama_qr.h>
#include <jama/jama_svd.h>

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

using Array1 = TNT::Array1D<double>;
using Array2 = TNT::Array2D<double>;

// The power of two that brings the largest entry of `a` to [0.5, 1), so the
// iterations neither overflow nor underflow on extreme entries; 1 for a zero
// matrix.
double scaleFor(const RealMatrix& a, bool evenPower) {
  double largest = 0;
  for (double x : a.values) largest = std::max(largest, std::fabs(x));
  if (largest == 0) return 1;
  int exponent = 0;
  std::frexp(largest, &exponent);
  if (evenPower && exponent % 2 != 0) ++exponent;
  return std::ldexp(1.0, -exponent);
}

Array2 toArray(const RealMatrix& a, double scale, bool transposed = false) {
  const int rows = static_cast<int>(transposed ? a.cols : a.rows);
  const int cols = static_cast<int>(transposed ? a.rows : a.cols);
  Array2 out(rows, cols);
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) {
      out[i][j] = scale * (transposed ? a.at(static_cast<uint32_t>(j), static_cast<uint32_t>(i))
                                      : a.at(static_cast<uint32_t>(i), static_cast<uint32_t>(j)));
    }
  }
  return out;
}

RealMatrix fromArray(const Array2& a, double scale) {
  RealMatrix out(static_cast<uint32_t>(a.dim1()), static_cast<uint32_t>(a.dim2()));
  for (uint32_t i = 0; i < out.rows; ++i) {
    for (uint32_t j = 0; j < out.cols; ++j) out.at(i, j) = scale * a[static_cast<int>(i)][static_cast<int>(j)];
  }
  return out;
}

bool usable(const RealMatrix& a) { return a.rows > 0 && a.cols > 0 && isFiniteMatrix(a); }

}  // namespace

bool isFiniteMatrix(const RealMatrix& a) {
  return std::all_of(a.values.begin(), a.values.end(), [](double x) { return std::isfinite(x); });
}

bool eigenDecomposition(const RealMatrix& a, EigenDecomposition& out) {
  if (!usable(a) || a.rows != a.cols) return false;
  const double scale = scaleFor(a, false);
  JAMA::Eigenvalue<double> eig(toArray(a, scale));
  Array1 re, im;
  Array2 v;
  eig.getRealEigenvalues(re);
  eig.getImagEigenvalues(im);
  eig.getV(v);
  out.re.assign(a.rows, 0.0);
  out.im.assign(a.rows, 0.0);
  for (uint32_t i = 0; i < a.rows; ++i) {
    out.re[i] = re[static_cast<int>(i)] / scale;
    out.im[i] = im[static_cast<int>(i)] / scale;
  }
  out.vectors = fromArray(v, 1.0);
  return true;
}

bool qrDecomposition(const RealMatrix& a, RealMatrix& q, RealMatrix& r) {
  if (!usable(a) || a.rows < a.cols) return false;
  const double scale = scaleFor(a, false);
  JAMA::QR<double> qr(toArray(a, scale));
  q = fromArray(qr.getQ(), 1.0);
  r = fromArray(qr.getR(), 1.0 / scale);
  return true;
}

bool choleskyFactor(const RealMatrix& a, RealMatrix& l) {
  if (!usable(a) || a.rows != a.cols) return false;
  // An even power of two, so that the factor scales back by its exact root.
  const double scale = scaleFor(a, true);
  JAMA::Cholesky<double> chol(toArray(a, scale));
  if (!chol.is_spd()) return false;
  l = fromArray(chol.getL(), 1.0 / std::sqrt(scale));
  return true;
}

bool singularValues(const RealMatrix& a, std::vector<double>& values) {
  if (!usable(a)) return false;
  const double scale = scaleFor(a, false);
  // The decomposition assumes rows ≥ columns; a wide matrix has the singular
  // values of its transpose.
  JAMA::SVD<double> svd(toArray(a, scale, a.rows < a.cols));
  Array1 s;
  svd.getSingularValues(s);
  const uint32_t count = std::min(a.rows, a.cols);
  values.assign(count, 0.0);
  for (uint32_t i = 0; i < count && static_cast<int>(i) < s.dim1(); ++i) values[i] = s[static_cast<int>(i)] / scale;
  return true;
}

}  // namespace vantrel
