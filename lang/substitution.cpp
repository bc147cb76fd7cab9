/*
 * Replaces parameter symbols in an expression tree by argument trees, copying only the nodes that
 * lie on a path to a replaced symbol. The recursive helper walks the tree depth-first, and
 * substituteSymbols passes a null root straight back before starting the walk at depth zero.
 */
#include "lang/substitution.h"

#include "core/expr_builders.h"
#include "core/node_pool.h"

namespace vantrel {
namespace {

Expr* substitute(Expr* e, const std::vector<WString>& params, const std::vector<Expr*>& values,
                 int depth) {
  // Too deep a tree is reported through the pool's out-of-memory flag, and the null result is
  // passed up through every level of the recursion.
  if (depth > kMaxExprDepth) {
    nodePool().markOutOfMemory();
    return nullptr;
  }
  if (e->kind == ExprKind::Symbol) {
    WStringView name = e->nameView();
    // The first matching parameter wins, and values[k] is returned without being walked, so a
    // value is never substituted into again; this is what makes the replacement simultaneous.
    for (size_t k = 0; k < params.size(); ++k)
      if (params[k] == name) return values[k];
    return e;
  }
  if (e->kind == ExprKind::Number || e->count == 0) return e;
  Expr* copy = nullptr;
  for (uint32_t i = 0; i < e->count; ++i) {
    Expr* child = substitute(e->children[i], params, values, depth + 1);
    if (!child) return nullptr;
    // Copy-on-write: nothing is allocated until some child differs, and from then on every child
    // slot of the copy is filled.
    if (child == e->children[i] && !copy) continue;
    if (!copy) {
      copy = nodePool().allocate();
      if (nodePool().isSentinel(copy)) return copy;
      copyNode(copy, e);
      // copyNode shares the child array's pointers; give the copy its own.
      copy->setCount(e->count);
      for (uint32_t j = 0; j < e->count; ++j) copy->children[j] = e->children[j];
    }
    copy->children[i] = child;
  }
  return copy ? copy : e;
}

}  // namespace

Expr* substituteSymbols(Expr* e, const std::vector<WString>& params,
                        const std::vector<Expr*>& values) {
  if (!e) return nullptr;
  return substitute(e, params, values, 0);
}

}  // namespace vantrel
