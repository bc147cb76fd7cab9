// Element-wise arithmetic on lists inside canonicalize ({1,2} + {3,4} = {4,6},
// {1,2}·x = {x, 2x}), and the matrix product and power of Product and Power
// nodes that hold matrices.
#include "algebra/canonical_steps.h"
#include "algebra/matrix_product.h"
#include "core/expr_builders.h"
#include "core/node_pool.h"

#include <cmath>
#include <vector>

namespace vantrel::canonical {

namespace {

bool isList(const Expr* e) { return e->kind == ExprKind::List; }

// The node kind of e applied to two operands, as a new (not yet canonical) node.
Expr* applyKind(const Expr* e, Expr* a, Expr* b) {
  switch (e->kind) {
    case ExprKind::Sum:
      return sum(Complex(), a, b);
    case ExprKind::Product:
      return product(Complex(1.0), a, b);
    case ExprKind::Power:
      return powerOf(a, b);
    case ExprKind::Number:
    case ExprKind::Symbol:
    case ExprKind::List:
    case ExprKind::Equation:
    case ExprKind::Relation:
    case ExprKind::Call:
    case ExprKind::Table:
    case ExprKind::FractionBox:
      break;
  }
  return nullptr;
}

// A new list whose element k is kind(a_k, b_k) (both lists) or kind(a_k, b) /
// kind(a, b_k) (one list broadcast over the other operand), each canonical.
Expr* combineWithList(const Expr* e, Expr* a, Expr* b, int depth) {
  const Expr* shape = isList(a) ? a : b;
  Expr* result = list(shape->count);
  for (uint32_t k = 0; k < result->count; ++k) {
    Expr* left = isList(a) ? a->children[k] : a;
    Expr* right = isList(b) ? b->children[k] : b;
    Expr* element = applyKind(e, left, right);
    canonicalizeAt(element, depth + 1);
    result->children[k] = element;
  }
  return result;
}

// Whether two list operands of a node combine element by element: equal
// lengths, and in a Product not two matrices (those multiply as matrices or
// stay as they are).
bool listsCombine(const Expr* e, const Expr* a, const Expr* b) {
  if (a->count != b->count) return false;
  return !(e->kind == ExprKind::Product && isMatrix(a) && isMatrix(b));
}

// In a Product, a matrix factor times the next matrix factor to its right
// whose shape fits becomes their product.
bool multiplyMatrices(Expr* e) {
  for (uint32_t i = 0; i < e->count; ++i) {
    uint32_t rows, cols;
    if (!isMatrix(e->children[i], rows, cols)) continue;
    for (uint32_t j = i + 1; j < e->count; ++j) {
      uint32_t rowsB, colsB;
      if (!isMatrix(e->children[j], rowsB, colsB) || rowsB != cols) continue;
      Expr* p = matrixProduct(e->children[i], e->children[j]);
      if (!p || nodePool().outOfMemory()) return false;
      e->children[i] = p;
      e->removeChild(j);
      return true;
    }
  }
  return false;
}

// A Sum, Product or two-child Power with several operands, one of them a list:
// the first list absorbs the other operands one at a time, left-right order kept.
bool absorbIntoList(Expr* e, int depth) {
  if (e->count < 2 || (e->kind == ExprKind::Power && e->count != 2)) return false;
  uint32_t k = 0;
  while (k < e->count && !isList(e->children[k])) ++k;
  if (k == e->count) return false;
  Expr* accumulated = e->children[k];
  std::vector<Expr*> kept;
  bool absorbed = false;
  for (uint32_t m = 0; m < e->count; ++m) {
    Expr* c = e->children[m];
    if (m == k) continue;
    if (isList(c) && !listsCombine(e, accumulated, c)) {
      kept.push_back(c);
      continue;
    }
    accumulated = m < k ? combineWithList(e, c, accumulated, depth)
                        : combineWithList(e, accumulated, c, depth);
    absorbed = true;
    if (nodePool().outOfMemory()) return false;
  }
  if (!absorbed) return false;
  if (e->kind == ExprKind::Power) {
    copyNode(e, accumulated);
    return true;
  }
  std::vector<Expr*> children{accumulated};
  children.insert(children.end(), kept.begin(), kept.end());
  e->setCount(static_cast<uint32_t>(children.size()));
  for (uint32_t i = 0; i < e->count; ++i) e->children[i] = children[i];
  return true;
}

bool allNumbers(const Expr* l) {
  for (uint32_t i = 0; i < l->count; ++i) {
    if (!isNumber(l->children[i])) return false;
  }
  return true;
}

// The exponent of a matrix power as a count, when it is a positive integer.
bool positiveIntegerExponent(const Complex& n, uint64_t& count) {
  if (!n.isRealInteger() || n.re < 1.0) return false;
  count = n.re >= 4.0e18 ? static_cast<uint64_t>(4.0e18) : static_cast<uint64_t>(n.re);
  return true;
}

// A node whose only operand is a list, with its value (constant, coefficient
// or exponent) applied to every element.
bool distributeOverList(Expr* e, int depth) {
  if (e->count != 1 || !isList(e->children[0])) return false;
  Expr* l = e->children[0];
  const ClassedNumber value = classedOf(e);
  if (e->kind == ExprKind::Power) {
    uint64_t n;
    if (isMatrix(l) && positiveIntegerExponent(e->value, n)) {
      Expr* p = matrixPower(l, n);
      if (!p || nodePool().outOfMemory()) return false;  // error recorded; node kept
      copyNode(e, p);
      return true;
    }
  }
  Expr* result = list(l->count);
  // Powers always go through the power rules, so that surds stay exact in
  // exact mode ({4, 8}^(1/2) = {2, 2·√2}); numbers fold there just the same.
  const bool numeric =
      e->kind != ExprKind::Power && value.tag == NumberTag::Finite && allNumbers(l);
  for (uint32_t k = 0; k < result->count; ++k) {
    Expr* x = l->children[k];
    Expr* element;
    if (numeric) {
      const ClassedNumber a = classedOf(x);
      const ClassedNumber r =
          e->kind == ExprKind::Sum ? addNumbers(a, value) : multiplyNumbers(a, value);
      element = number(r.value, r.tag);
    } else {
      element = e->kind == ExprKind::Sum       ? sum(e->value, x)
                : e->kind == ExprKind::Product ? product(e->value, x)
                                               : power(e->value, x);
      if (e->kind != ExprKind::Power) element->tag = e->tag;
      canonicalizeAt(element, depth + 1);
    }
    result->children[k] = element;
  }
  if (nodePool().outOfMemory()) return false;
  copyNode(e, result);
  return true;
}

}  // namespace

bool applyListArithmetic(Expr* e, int depth) {
  if (e->kind != ExprKind::Sum && e->kind != ExprKind::Product && e->kind != ExprKind::Power) {
    return false;
  }
  if (e->kind == ExprKind::Product && multiplyMatrices(e)) return true;
  if (absorbIntoList(e, depth)) return true;
  return distributeOverList(e, depth);
}

}  // namespace vantrel::canonical
