/*
 * Computes structuralHash in one recursive walk. hashAt takes leaf values from nameHash and
 * valueHash and folds child hashes together; hasNeutralValue decides whether a node's own value
 * adds 1. A depth beyond kMaxExprDepth marks the node pool out of memory and hashes as 0.
 */
#include "algebra/structural_hash.h"

#include "core/node_pool.h"

#include <cmath>

namespace vantrel {

namespace {

// Character order is ignored, so names that are anagrams of each other collide.
uint32_t nameHash(const Expr* e) {
  uint32_t h = 0;
  for (WChar c : e->nameView()) h += c;
  return h;
}

// The real part as an unsigned integer, defined for every finite double
// (truncated toward zero, wrapping modulo 2^32 like an integer conversion).
uint32_t valueHash(double x) {
  // Magnitudes of 9.2e18 or more, infinities and NaN (which fails the comparison) hash to 0,
  // keeping the int64 conversion defined. For example, 3.7 gives 3, and −1 gives 4294967295.
  if (!(std::fabs(x) < 9.2e18)) return 0;
  return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(x)));
}

// Whether the value is the identity of its kind: 0 for a Sum, 1 for a Product or Power. Every
// other kind counts as neutral.
bool hasNeutralValue(const Expr* e) {
  switch (e->kind) {
    case ExprKind::Sum:
      return e->value.isZero();
    case ExprKind::Product:
    case ExprKind::Power:
      return e->value == Complex(1.0);
    case ExprKind::Number:
    case ExprKind::Symbol:
    case ExprKind::List:
    case ExprKind::Equation:
    case ExprKind::Relation:
    case ExprKind::Call:
    case ExprKind::Table:
    case ExprKind::FractionBox:
      return true;
  }
  return true;
}

uint32_t hashAt(const Expr* e, int depth) {
  if (depth > kMaxExprDepth) {
    nodePool().markOutOfMemory();
    return 0;
  }
  switch (e->kind) {
    case ExprKind::Symbol:
      return nameHash(e);
    case ExprKind::Number:
      return e->tag != 0 ? e->tag : valueHash(e->value.re);
    case ExprKind::Sum:
    case ExprKind::Product:
    case ExprKind::Power:
    case ExprKind::List:
    case ExprKind::Equation:
    case ExprKind::Relation:
    case ExprKind::Call:
    case ExprKind::Table:
    case ExprKind::FractionBox:
      break;
  }
  uint32_t h = 0;
  uint32_t previous = 0;
  for (uint32_t i = 0; i < e->count; ++i) {
    const uint32_t c = hashAt(e->children[i], depth + 1);
    // Absolute differences do not depend on direction, so children in reverse order hash alike.
    // Example: a zero-valued Sum of children hashing 5, 2, 9 gives 3 + 7, plus 3 for the count, =
    // 13.
    if (i > 0) h += c > previous ? c - previous : previous - c;
    previous = c;
  }
  if (e->count == 1) h = previous;
  h += e->count;
  if (!hasNeutralValue(e)) h += 1;
  if (e->kind == ExprKind::Call) h += isUserCall(e) ? nameHash(e) : e->tag;
  return h;
}

}  // namespace

uint32_t structuralHash(const Expr* e) { return hashAt(e, 0); }

}  // namespace vantrel
