// Argument readers and small helpers shared by the built-in functions
// (declared in algebra/builtin_internal.h).
#include "algebra/builtin_internal.h"
#include "core/error_record.h"
#include "core/expr_builders.h"
#include "core/node_pool.h"

#include <cmath>

namespace vantrel {

namespace builtin {

bool realArgument(const Expr* e, double& x) {
  // Values with a non-zero imaginary part are rejected: 3+0i passes, 3+2i does not.
  if (!isFiniteNumber(e) || !e->value.isReal()) return false;
  x = e->value.re;
  return true;
}

bool integerArgument(const Expr* e, long long& n) {
  double x = 0;
  // The magnitude limit keeps the value within 32-bit int range; trunc rounds toward zero, so 2.9
  // gives 2 and -2.9 gives -2.
  if (!realArgument(e, x) || std::fabs(x) > 2147483647.0) return false;
  n = static_cast<long long>(std::trunc(x));
  return true;
}

bool isFlatList(const Expr* e) {
  if (e->kind != ExprKind::List) return false;
  for (uint32_t i = 0; i < e->count; ++i) {
    if (e->child(i)->kind == ExprKind::List) return false;
  }
  return true;
}

bool equalsIgnoringCase(WStringView text, std::string_view ascii) {
  if (text.size() != ascii.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    WChar a = text[i];
    char b = ascii[i];
    // Only ASCII capitals are folded to lower case, on both sides, before the characters are
    // compared.
    if (a >= 'A' && a <= 'Z') a = static_cast<WChar>(a + 32);
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b + 32);
    if (a != static_cast<unsigned char>(b)) return false;
  }
  return true;
}

Expr* fail(uint8_t code, WStringView message, WStringView detail) {
  errorRecord().recordFunction(code, WString(message), detail);
  return nullptr;
}

Expr* tooManyElements() {
  nodePool().markOutOfMemory();
  return nullptr;
}

namespace {

Expr* substituteAt(const Expr* f, const Expr* from, Expr* to, int depth) {
  if (depth > kMaxExprDepth) {
    nodePool().markOutOfMemory();
    return nullptr;
  }
  // A matching subtree is replaced by the shared `to` itself, not a copy, and its children are not
  // searched.
  if (structuralEqual(f, from)) return to;
  Expr* copy = nodePool().allocate();
  copyNode(copy, f);
  // Leaves return right after being copied. For other nodes each child becomes its substituted
  // copy, and a null from any child (too deep) makes the whole copy fail.
  if (f->count == 0) return copy;
  for (uint32_t i = 0; i < f->count; ++i) {
    Expr* child = substituteAt(f->child(i), from, to, depth + 1);
    if (!child) return nullptr;
    copy->children[i] = child;
  }
  return copy;
}

}  // namespace

Expr* substitute(const Expr* f, const Expr* from, Expr* to) { return substituteAt(f, from, to, 0); }

}  // namespace builtin

}  // namespace vantrel
