#include "algebra/matrix_functions.h"

#include "algebra/builtin_internal.h"
#include "algebra/canonical_form.h"
#include "algebra/dispatch_builtin.h"
#include "algebra/matrix_product.h"
#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/node_pool.h"
#include "numeric/decompositions.h"
#include "numeric/matrix_arrays.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vantrel {

namespace {

using builtin::integerArgument;
using builtin::kMaxCreatedElements;
using builtin::tooManyElements;

struct Shape {
  uint32_t rows = 0;
  uint32_t cols = 0;
};

bool matrixShape(const Expr* e, Shape& s) { return isMatrix(e, s.rows, s.cols); }

Expr* entry(const Expr* m, uint32_t i, uint32_t j) { return m->child(i)->child(j); }

bool isNumericMatrix(const Expr* m, const Shape& s) {
  for (uint32_t i = 0; i < s.rows; ++i) {
    for (uint32_t j = 0; j < s.cols; ++j) {
      if (!isFiniteNumber(entry(m, i, j))) return false;
    }
  }
  return true;
}

ComplexMatrix complexValues(const Expr* m, const Shape& s) {
  ComplexMatrix a(s.rows, s.cols);
  for (uint32_t i = 0; i < s.rows; ++i) {
    for (uint32_t j = 0; j < s.cols; ++j) a.at(i, j) = entry(m, i, j)->value;
  }
  return a;
}

// The real entries of m; false when one is not a finite real Number.
bool realValues(const Expr* m, const Shape& s, RealMatrix& a) {
  a = RealMatrix(s.rows, s.cols);
  for (uint32_t i = 0; i < s.rows; ++i) {
    for (uint32_t j = 0; j < s.cols; ++j) {
      const Expr* x = entry(m, i, j);
      if (!isFiniteNumber(x) || x->value.im != 0.0) return false;
      a.at(i, j) = x->value.re;
    }
  }
  return true;
}

template <class T>
Expr* treeOf(const DenseMatrix<T>& a) {
  Expr* m = list(a.rows);
  for (uint32_t i = 0; i < m->count; ++i) {
    Expr* row = list(a.cols);
    for (uint32_t j = 0; j < row->count; ++j) row->children[j] = number(a.at(i, j));
    m->children[i] = row;
  }
  return m;
}

Expr* listOfNumbers(const std::vector<Complex>& values) {
  Expr* l = list(static_cast<uint32_t>(values.size()));
  for (uint32_t i = 0; i < l->count; ++i) l->children[i] = number(values[i]);
  return l;
}

// A new matrix of the given shape whose entries the caller fills.
Expr* emptyMatrix(const Shape& s) {
  Expr* m = list(s.rows);
  for (uint32_t i = 0; i < m->count; ++i) m->children[i] = list(s.cols);
  return m;
}

// A Number exactly 0, or real and below the zero tolerance.
bool isZeroLike(const Expr* e) {
  return isFiniteNumber(e) && (e->value.isZero() || (e->value.isReal() && std::fabs(e->value.re) < kChopTolerance));
}

// --- Determinant --------------------------------------------------------------

Expr* product2(Expr* a, Expr* b, double sign) { return product(Complex(sign), a, b); }

Expr* determinant2(Expr* a, Expr* b, Expr* c, Expr* d) {
  return sum(Complex(), product2(a, d, 1.0), product2(b, c, -1.0));
}

// Largest symbolic matrix whose determinant is expanded (its minors number
// 2^n).
constexpr uint32_t kMaxSymbolicDeterminantSize = 12;
// A symbolic determinant that, written out as a tree, would exceed this many
// nodes is refused as out of memory: its minors share subtrees, and every
// later walk (printing, copying into a variable) visits the written-out form.
constexpr uint32_t kMaxWrittenOutNodes = 20000;

bool writtenOutSizeFits(const Expr* e, uint32_t& budget) {
  if (budget == 0) return false;
  --budget;
  for (uint32_t i = 0; i < e->count; ++i) {
    if (!writtenOutSizeFits(e->child(i), budget)) return false;
  }
  return true;
}

// Laplace expansion along the first row, each minor expanded the same way.
// Every minor is the determinant of the last k rows and a set of k columns,
// so the 2^n distinct ones are formed once each, bottom-up, and simplified as
// they are made: a matrix with few symbolic entries keeps small minors, and
// the work grows as 2^n·n rather than n!.
Expr* laplaceExpansion(const Expr* m, uint32_t n) {
  if (n > kMaxSymbolicDeterminantSize) {
    nodePool().markOutOfMemory();
    return nullptr;
  }
  std::vector<Expr*> minors(static_cast<size_t>(1) << n);
  minors[0] = number(1.0);
  for (uint32_t mask = 1; mask < minors.size(); ++mask) {
    if (nodePool().outOfMemory()) return nullptr;
    const uint32_t row = n - static_cast<uint32_t>(__builtin_popcount(mask));
    Expr* total = setKind(nodePool().allocate(), ExprKind::Sum, 0);
    total->value = Complex();
    uint32_t position = 0;
    for (uint32_t j = 0; j < n; ++j) {
      if (!(mask & (1u << j))) continue;
      Expr* a = entry(m, row, j);
      if (!isZero(a)) total->append(product2(a, minors[mask & ~(1u << j)], position % 2 == 0 ? 1.0 : -1.0));
      ++position;
    }
    minors[mask] = total->count == 0 ? number(0.0) : canonicalize(total);
  }
  Expr* d = minors.back();
  uint32_t budget = kMaxWrittenOutNodes;
  if (nodePool().outOfMemory() || !writtenOutSizeFits(d, budget)) {
    nodePool().markOutOfMemory();
    return nullptr;
  }
  return d;
}

// The determinant written out: 1×1 and 2×2 directly, 3×3 along the first row
// with the minors written out, larger ones by Laplace expansion.
Expr* symbolicDeterminant(const Expr* m, uint32_t n) {
  if (nodePool().outOfMemory()) return nullptr;
  if (n == 1) return entry(m, 0, 0);
  if (n == 2) return determinant2(entry(m, 0, 0), entry(m, 0, 1), entry(m, 1, 0), entry(m, 1, 1));
  if (n > 3) return laplaceExpansion(m, n);
  Expr* total = setKind(nodePool().allocate(), ExprKind::Sum, 0);
  total->value = Complex();
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t a = i == 0 ? 1 : 0;
    const uint32_t b = i == 2 ? 1 : 2;
    Expr* minorDet = determinant2(entry(m, 1, a), entry(m, 1, b), entry(m, 2, a), entry(m, 2, b));
    total->append(product2(entry(m, 0, i), minorDet, i % 2 == 0 ? 1.0 : -1.0));
  }
  return total;
}

Expr* det(Expr* m) {
  Shape s;
  if (!matrixShape(m, s) || s.rows != s.cols) return nullptr;
  if (isNumericMatrix(m, s)) return number(determinant(complexValues(m, s)));
  return symbolicDeterminant(m, s.rows);
}

// --- Row reduction ----------------------------------------------------------

// Gauss–Jordan on expressions: pivots in order of the columns, a zero-like
// pivot swapped with the first row below that has a usable entry, every
// entry canonicalized as it is formed. Rows are vectors of entries.
using Rows = std::vector<std::vector<Expr*>>;

bool reduceSymbolicRows(Rows& rows, uint32_t cols, uint32_t pivotCols) {
  const uint32_t p = static_cast<uint32_t>(rows.size());
  uint32_t j = 0;
  for (uint32_t k = 0; k < pivotCols && j < std::min(p, cols); ++k) {
    if (isZeroLike(rows[j][k])) {
      for (uint32_t l = j + 1; l < p; ++l) {
        if (!isZeroLike(rows[l][k])) {
          std::swap(rows[j], rows[l]);
          break;
        }
      }
    }
    Expr* pivot = rows[j][k];
    if (isZeroLike(pivot)) continue;
    Expr* scale = isFiniteNumber(pivot) ? number(pivot->value.reciprocal())
                                        : canonicalize(power(Complex(-1.0), pivot));
    for (uint32_t c = 0; c < cols; ++c) {
      rows[j][c] = c == k ? number(1.0) : canonicalize(product(Complex(1.0), rows[j][c], scale));
    }
    for (uint32_t l = 0; l < p; ++l) {
      if (l == j || isZeroLike(rows[l][k])) continue;
      Expr* factor = rows[l][k];
      for (uint32_t c = 0; c < cols; ++c) {
        if (c == k) {
          rows[l][c] = number(0.0);
          continue;
        }
        rows[l][c] = canonicalize(sum(Complex(), rows[l][c], product(Complex(-1.0), factor, rows[j][c])));
      }
      if (nodePool().outOfMemory()) return false;
    }
    ++j;
  }
  return !nodePool().outOfMemory();
}

// Sets every number part below the zero tolerance to 0, in the tree e.
void chopTiny(Expr* e, int depth) {
  if (depth > kMaxExprDepth) return;
  if (e->kind == ExprKind::Number && e->tag == static_cast<uint8_t>(NumberTag::Finite)) {
    if (std::fabs(e->value.re) < kChopTolerance) e->value.re = 0.0;
    if (std::fabs(e->value.im) < kChopTolerance) e->value.im = 0.0;
    return;
  }
  for (uint32_t i = 0; i < e->count; ++i) chopTiny(e->child(i), depth + 1);
}

// The rows of m without its all-zero rows; `zeroRows` counts those left out.
Rows nonZeroRows(const Expr* m, const Shape& s, uint32_t& zeroRows) {
  Rows rows;
  zeroRows = 0;
  for (uint32_t i = 0; i < s.rows; ++i) {
    std::vector<Expr*> row(m->child(i)->children, m->child(i)->children + s.cols);
    if (std::all_of(row.begin(), row.end(), [](const Expr* x) { return isZero(x); })) {
      ++zeroRows;
    } else {
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

Expr* treeOfRows(const Rows& rows, uint32_t zeroRows, uint32_t cols) {
  Expr* m = list(static_cast<uint32_t>(rows.size()) + zeroRows);
  for (uint32_t i = 0; i < rows.size(); ++i) {
    Expr* row = list(cols);
    for (uint32_t c = 0; c < cols; ++c) {
      Expr* x = deepCopy(rows[i][c]);
      if (!x) return nullptr;
      chopTiny(x, 0);
      row->children[c] = canonicalize(x);
    }
    m->children[i] = row;
  }
  for (uint32_t i = 0; i < zeroRows; ++i) m->children[rows.size() + i] = list(cols, number(0.0));
  return m;
}

Expr* rowReduce(Expr* m) {
  Shape s;
  if (!matrixShape(m, s)) return nullptr;
  if (isNumericMatrix(m, s)) {
    ComplexMatrix a = complexValues(m, s);
    reduceRows(a);
    return treeOf(a);
  }
  uint32_t zeroRows = 0;
  Rows rows = nonZeroRows(m, s, zeroRows);
  if (rows.empty()) return m;
  if (!reduceSymbolicRows(rows, s.cols, s.cols)) return nullptr;
  return treeOfRows(rows, zeroRows, s.cols);
}

// --- Inverse --------------------------------------------------------------------

// The inverse of a square matrix; null for a singular one (the call stays
// unevaluated rather than passing the matrix off as its own inverse).
Expr* inverse(Expr* m) {
  Shape s;
  if (!matrixShape(m, s) || s.rows != s.cols) return nullptr;
  const uint32_t n = s.rows;
  if (isNumericMatrix(m, s)) {
    ComplexMatrix inv;
    if (!invertMatrix(complexValues(m, s), inv)) return nullptr;
    return treeOf(inv);
  }
  Expr* d = symbolicDeterminant(m, n);
  if (!d) return nullptr;
  d = canonicalize(d);
  if (isZeroLike(d) || (isFiniteNumber(d) && std::hypot(d->value.re, d->value.im) < kChopTolerance)) return nullptr;
  Rows rows(n, std::vector<Expr*>(2 * n));
  for (uint32_t i = 0; i < n; ++i) {
    for (uint32_t j = 0; j < n; ++j) {
      rows[i][j] = entry(m, i, j);
      rows[i][n + j] = number(i == j ? 1.0 : 0.0);
    }
  }
  if (!reduceSymbolicRows(rows, 2 * n, n)) return nullptr;
  // Every left-hand pivot must be there; a symbolic determinant that is zero
  // for every value of its variables shows up here.
  for (uint32_t i = 0; i < n; ++i) {
    if (!isRealValue(rows[i][i], 1.0)) return nullptr;
  }
  Rows right(n);
  for (uint32_t i = 0; i < n; ++i) right[i].assign(rows[i].begin() + n, rows[i].end());
  return treeOfRows(right, 0, n);
}

// --- Shapes ------------------------------------------------------------------------

}  // namespace

Expr* transposed(Expr* a) {
  Shape s;
  if (matrixShape(a, s)) {
    Expr* t = emptyMatrix({s.cols, s.rows});
    for (uint32_t i = 0; i < s.rows; ++i) {
      for (uint32_t j = 0; j < s.cols; ++j) t->child(j)->children[i] = entry(a, i, j);
    }
    return t;
  }
  if (builtin::isFlatList(a) && a->count > 0) {
    Expr* t = list(a->count);
    for (uint32_t i = 0; i < a->count; ++i) t->children[i] = list(1, a->child(i));
    return t;
  }
  return a;
}

namespace {

// Identity(n): the n×n identity; n < 1 gives 0.
Expr* identity(Expr* call) {
  long long n = 0;
  if (call->count != 1 || !integerArgument(call->child(0), n)) return nullptr;
  if (n < 1) return number(0.0);
  if (static_cast<double>(n) * static_cast<double>(n) > kMaxCreatedElements) return tooManyElements();
  const uint32_t size = static_cast<uint32_t>(n);
  Expr* zero = number(0.0);
  Expr* one = number(1.0);
  Expr* m = list(size);
  for (uint32_t i = 0; i < size; ++i) {
    Expr* row = list(size, zero);
    row->children[i] = one;
    m->children[i] = row;
  }
  return m;
}

// Reshape(M, r, c): the elements of M read row by row and written column by
// column into an r×c matrix; M itself when it has that shape already. A flat
// List reads as one row.
Expr* reshape(Expr* call) {
  if (call->count != 3) return nullptr;
  Expr* m = call->child(0);
  long long r = 0, c = 0;
  if (!integerArgument(call->child(1), r) || !integerArgument(call->child(2), c) || r < 1 || c < 1) return nullptr;
  std::vector<Expr*> elements;
  Shape s;
  if (matrixShape(m, s)) {
    if (s.rows == r && s.cols == c) return m;
    for (uint32_t i = 0; i < s.rows; ++i) {
      for (uint32_t j = 0; j < s.cols; ++j) elements.push_back(entry(m, i, j));
    }
  } else if (builtin::isFlatList(m)) {
    elements.assign(m->children, m->children + m->count);
  } else {
    return nullptr;
  }
  if (static_cast<double>(r) * static_cast<double>(c) != static_cast<double>(elements.size())) return nullptr;
  const Shape shape{static_cast<uint32_t>(r), static_cast<uint32_t>(c)};
  Expr* out = emptyMatrix(shape);
  for (uint32_t k = 0; k < elements.size(); ++k) out->child(k % shape.rows)->children[k / shape.rows] = elements[k];
  return out;
}

// --- Vectors -----------------------------------------------------------------------

// The elements of a vector: a flat List, a one-row or one-column matrix, or a
// single number.
bool vectorElements(Expr* v, std::vector<Expr*>& out) {
  Shape s;
  if (matrixShape(v, s)) {
    if (s.rows != 1 && s.cols != 1) return false;
    for (uint32_t i = 0; i < s.rows; ++i) {
      for (uint32_t j = 0; j < s.cols; ++j) out.push_back(entry(v, i, j));
    }
    return true;
  }
  if (builtin::isFlatList(v)) {
    out.assign(v->children, v->children + v->count);
    return true;
  }
  if (v->kind == ExprKind::Number) {
    out.push_back(v);
    return true;
  }
  return false;
}

// Dot(a, b): Σ aᵢbᵢ for two vectors of one length, otherwise the matrix
// product a·b when it can be formed.
Expr* dot(Expr* call) {
  if (call->count != 2) return nullptr;
  std::vector<Expr*> a, b;
  if (vectorElements(call->child(0), a) && vectorElements(call->child(1), b) && a.size() == b.size() &&
      !a.empty()) {
    Expr* total = setKind(nodePool().allocate(), ExprKind::Sum, 0);
    total->value = Complex();
    for (size_t i = 0; i < a.size(); ++i) total->append(product(Complex(1.0), a[i], b[i]));
    return total;
  }
  return matrixProduct(call->child(0), call->child(1));
}

// Cross(a, b) of two 3-vectors; any other pair gives 0.
Expr* cross(Expr* call) {
  if (call->count != 2) return nullptr;
  std::vector<Expr*> a, b;
  if (!vectorElements(call->child(0), a) || !vectorElements(call->child(1), b) || a.size() != 3 || b.size() != 3) {
    return number(0.0);
  }
  Expr* c = list(3);
  for (uint32_t i = 0; i < 3; ++i) {
    const uint32_t j = (i + 1) % 3, k = (i + 2) % 3;
    c->children[i] = canonicalize(determinant2(a[j], a[k], b[j], b[k]));
  }
  return c;
}

// --- Decompositions -------------------------------------------------------------

Expr* eigenvalues(const EigenDecomposition& e) {
  std::vector<Complex> values;
  for (size_t i = 0; i < e.re.size(); ++i) values.emplace_back(e.re[i], e.im[i]);
  return listOfNumbers(values);
}

// The eigenvector columns as complex vectors: a complex pair's two columns
// (real and imaginary part of the first value's vector) become that vector
// and its conjugate, each scaled to unit 2-norm; real vectors stay as the
// decomposition gives them.
Expr* eigenvectors(const EigenDecomposition& e) {
  const uint32_t n = static_cast<uint32_t>(e.re.size());
  ComplexMatrix v(n, n);
  for (uint32_t i = 0; i < n; ++i) {
    for (uint32_t j = 0; j < n; ++j) v.at(i, j) = Complex(e.vectors.at(i, j));
  }
  for (uint32_t j = 0; j + 1 < n; ++j) {
    if (e.im[j] == 0.0) continue;
    double norm = 0;
    for (uint32_t i = 0; i < n; ++i) {
      const double re = e.vectors.at(i, j), im = e.vectors.at(i, j + 1);
      norm += re * re + im * im;
    }
    norm = std::sqrt(norm);
    for (uint32_t i = 0; i < n; ++i) {
      const double re = e.vectors.at(i, j) / norm, im = e.vectors.at(i, j + 1) / norm;
      v.at(i, j) = Complex(re, im);
      v.at(i, j + 1) = Complex(re, -im);
    }
    ++j;
  }
  return treeOf(v);
}

Expr* decomposition(uint8_t id, Expr* m) {
  Shape s;
  RealMatrix a;
  if (!matrixShape(m, s) || !realValues(m, s, a)) return nullptr;
  switch (id) {
    case FunctionId::Eigenvalues:
    case FunctionId::Eigenvectors: {
      EigenDecomposition e;
      if (!eigenDecomposition(a, e)) return nullptr;
      return id == FunctionId::Eigenvalues ? eigenvalues(e) : eigenvectors(e);
    }
    case FunctionId::QR: {
      RealMatrix q, r;
      if (!qrDecomposition(a, q, r)) return nullptr;
      Expr* pair = list(2);
      pair->children[0] = treeOf(q);
      pair->children[1] = treeOf(r);
      return pair;
    }
    case FunctionId::Cholesky: {
      RealMatrix l;
      if (!choleskyFactor(a, l)) return nullptr;
      return treeOf(l);
    }
    case FunctionId::SVD: {
      std::vector<double> values;
      if (!singularValues(a, values)) return nullptr;
      return listOfNumbers(std::vector<Complex>(values.begin(), values.end()));
    }
    default:
      return nullptr;  // LU is accepted as a name but not evaluated
  }
}

// --- Linear systems ---------------------------------------------------------

// Adds the terms of a canonical lhs − rhs to the row of coefficients (one per
// variable, in the order of `names`) and the constant part; false when a
// term is not a Number times a variable or free of variables.
bool linearTerm(Expr* term, const std::vector<WString>& names, std::vector<Complex>& coefficients,
                std::vector<Expr*>& constants) {
  const Expr* variable = nullptr;
  Complex c(1.0);
  if (term->kind == ExprKind::Symbol && !isConstantSymbol(term)) {
    variable = term;
  } else if (term->kind == ExprKind::Product && term->count == 1 && term->child(0)->kind == ExprKind::Symbol &&
             !isConstantSymbol(term->child(0)) && term->tag == static_cast<uint8_t>(NumberTag::Finite)) {
    variable = term->child(0);
    c = term->value;
  }
  if (variable) {
    const auto it = std::find(names.begin(), names.end(), variable->nameView());
    if (it == names.end()) return false;
    coefficients[static_cast<size_t>(it - names.begin())] += c;
    return true;
  }
  std::vector<WString> inside;
  if (collectVariables(term, inside) > 0) return false;
  constants.push_back(term);
  return true;
}

}  // namespace

Expr* solveLinearSystem(const Expr* call) {
  const uint32_t n = call->count;
  std::vector<WString> names;
  for (uint32_t i = 0; i < n; ++i) {
    if (call->child(i)->kind != ExprKind::Equation || call->child(i)->count != 2) return nullptr;
    collectVariables(call->child(i), names);
  }
  std::sort(names.begin(), names.end());
  if (names.size() != n || n == 0) return nullptr;
  ComplexMatrix a(n, n);
  Expr* rhs = list(n);
  for (uint32_t i = 0; i < n; ++i) {
    const Expr* eq = call->child(i);
    Expr* e = canonicalize(difference(deepCopy(eq->child(0)), deepCopy(eq->child(1))));
    if (!e || nodePool().outOfMemory()) return nullptr;
    std::vector<Complex> coefficients(n);
    std::vector<Expr*> constants;
    if (e->kind == ExprKind::Sum && e->tag == static_cast<uint8_t>(NumberTag::Finite)) {
      if (!e->value.isZero()) constants.push_back(number(e->value));
      for (uint32_t k = 0; k < e->count; ++k) {
        if (!linearTerm(e->child(k), names, coefficients, constants)) return nullptr;
      }
    } else if (!linearTerm(e, names, coefficients, constants)) {
      return nullptr;
    }
    for (uint32_t j = 0; j < n; ++j) a.at(i, j) = coefficients[j];
    Expr* constant = setKind(nodePool().allocate(), ExprKind::Sum, 0);
    constant->value = Complex();
    for (Expr* c : constants) constant->append(c);
    Expr* row = list(1);
    row->children[0] = canonicalize(product(Complex(-1.0), constant));
    rhs->children[i] = row;
  }
  ComplexMatrix inv;
  if (!invertMatrix(a, inv)) return nullptr;
  Expr* solution = matrixProduct(treeOf(inv), rhs);
  Shape s;
  if (!solution || !matrixShape(solution, s) || s.rows != n || s.cols != 1) return nullptr;
  Expr* equations = list(n);
  for (uint32_t i = 0; i < n; ++i) equations->children[i] = equation(symbol(names[i]), entry(solution, i, 0));
  return equations;
}

Expr* matrixFunctionCall(Expr* call) {
  const uint8_t id = call->tag;
  switch (id) {
    case FunctionId::Dot:
      return dot(call);
    case FunctionId::Cross:
      return cross(call);
    case FunctionId::Identity:
      return identity(call);
    case FunctionId::Reshape:
      return reshape(call);
    default:
      break;
  }
  if (call->count != 1) return nullptr;
  Expr* m = call->child(0);
  switch (id) {
    case FunctionId::Det:
      return det(m);
    case FunctionId::Transpose:
      return transposed(m);
    case FunctionId::RowReduce:
      return rowReduce(m);
    case FunctionId::Inverse:
      return inverse(m);
    case FunctionId::Eigenvalues:
    case FunctionId::Eigenvectors:
    case FunctionId::QR:
    case FunctionId::Cholesky:
    case FunctionId::SVD:
    case FunctionId::LU:
      return decomposition(id, m);
    default:
      return nullptr;
  }
}

void installMatrixFunctions() { registerBuiltinFamily(BuiltinFamily::Matrices, matrixFunctionCall); }

}  // namespace vantrel
