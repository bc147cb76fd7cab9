#include "algebra/matrix_product.h"

#include "algebra/builtin_messages.h"
#include "algebra/canonical_form.h"
#include "core/error_record.h"
#include "core/expr_builders.h"
#include "core/node_pool.h"

#include <vector>

namespace vantrel {

namespace {

// A numeric power is formed by n − 1 successive products while that costs at
// most this many multiplications, and by repeated squaring beyond, so that a
// huge exponent cannot stall the program.
constexpr double kSuccessiveProductWork = 2e7;

// A symbolic power whose entries, written out as trees, would exceed this many
// nodes is refused as out of memory: the products share their operands, so the
// written-out size doubles with every factor while the pool use stays small,
// and every later walk (printing, copying) would have to visit all of it.
constexpr uint32_t kMaxWrittenOutNodes = 20000;

using Values = std::vector<Complex>;

// Counts the nodes of e written out as a tree (shared subtrees once per use),
// giving up once `budget` is used up; returns whether it fits.
bool writtenOutSizeFits(const Expr* e, uint32_t& budget) {
  if (budget == 0) return false;
  --budget;
  for (uint32_t i = 0; i < e->count; ++i) {
    if (!writtenOutSizeFits(e->children[i], budget)) return false;
  }
  return true;
}

bool isNumericMatrix(const Expr* m) {
  for (uint32_t i = 0; i < m->count; ++i) {
    const Expr* row = m->children[i];
    for (uint32_t j = 0; j < row->count; ++j) {
      if (!isFiniteNumber(row->children[j])) return false;
    }
  }
  return true;
}

Values valuesOf(const Expr* m, uint32_t rows, uint32_t cols) {
  Values v(static_cast<size_t>(rows) * cols);
  for (uint32_t i = 0; i < rows; ++i) {
    for (uint32_t j = 0; j < cols; ++j) v[i * cols + j] = m->children[i]->children[j]->value;
  }
  return v;
}

// (r×n)·(n×c), each entry summed from 0 in the order of k.
Values multiplyValues(const Values& a, const Values& b, uint32_t r, uint32_t n, uint32_t c) {
  Values p(static_cast<size_t>(r) * c);
  for (uint32_t i = 0; i < r; ++i) {
    for (uint32_t j = 0; j < c; ++j) {
      Complex s;
      for (uint32_t k = 0; k < n; ++k) s += a[i * n + k] * b[k * c + j];
      p[i * c + j] = s;
    }
  }
  return p;
}

Expr* matrixOfValues(const Values& v, uint32_t rows, uint32_t cols) {
  Expr* m = list(rows);
  for (uint32_t i = 0; i < m->count; ++i) {
    Expr* row = list(cols);
    for (uint32_t j = 0; j < row->count; ++j) row->children[j] = number(v[i * cols + j]);
    m->children[i] = row;
  }
  return m;
}

Expr* symbolicProduct(const Expr* a, const Expr* b, uint32_t r, uint32_t n, uint32_t c) {
  Expr* m = list(r);
  for (uint32_t i = 0; i < m->count; ++i) {
    Expr* row = list(c);
    for (uint32_t j = 0; j < row->count; ++j) {
      Expr* entry = setKind(nodePool().allocate(), ExprKind::Sum, 0);
      for (uint32_t k = 0; k < n; ++k) {
        entry->append(product(Complex(1.0), a->children[i]->children[k], b->children[k]->children[j]));
      }
      row->children[j] = entry;
    }
    m->children[i] = row;
  }
  return m;
}

}  // namespace

Expr* matrixProduct(const Expr* a, const Expr* b) {
  uint32_t ra, ca, rb, cb;
  if (!isMatrix(a, ra, ca) || !isMatrix(b, rb, cb) || ca != rb) return nullptr;
  if (isNumericMatrix(a) && isNumericMatrix(b)) {
    return canonicalize(matrixOfValues(multiplyValues(valuesOf(a, ra, ca), valuesOf(b, rb, cb), ra, ca, cb), ra, cb));
  }
  return canonicalize(symbolicProduct(a, b, ra, ca, cb));
}

Expr* matrixPower(const Expr* a, uint64_t n) {
  uint32_t rows, cols;
  if (n == 0 || !isMatrix(a, rows, cols) || rows != cols) {
    errorRecord().recordFunction(0, messages::kSyntaxError);
    return nullptr;
  }
  if (isNumericMatrix(a)) {
    const Values base = valuesOf(a, rows, cols);
    Values result = base;
    const double work = static_cast<double>(n) * rows * rows * rows;
    if (work <= kSuccessiveProductWork) {
      for (uint64_t k = 1; k < n; ++k) result = multiplyValues(result, base, rows, rows, rows);
    } else {
      Values square = base;
      bool started = false;
      for (uint64_t e = n; e != 0; e >>= 1) {
        if (e & 1) {
          result = started ? multiplyValues(result, square, rows, rows, rows) : square;
          started = true;
        }
        if (e > 1) square = multiplyValues(square, square, rows, rows, rows);
      }
    }
    return canonicalize(matrixOfValues(result, rows, cols));
  }
  NodePool& pool = nodePool();
  Expr* result = const_cast<Expr*>(a);
  for (uint64_t k = 1; k < n; ++k) {
    // Every entry of the next product holds a row of `result`: refuse before
    // building when that alone is too large.
    uint32_t budget = kMaxWrittenOutNodes / rows;
    if (!writtenOutSizeFits(result, budget)) {
      pool.markOutOfMemory();
      return nullptr;
    }
    result = matrixProduct(result, a);
    if (!result || pool.outOfMemory()) return nullptr;
  }
  return n == 1 ? deepCopy(a) : result;
}

}  // namespace vantrel
