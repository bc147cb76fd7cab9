/*
 * Implements the node's own storage, shallow copying, structural equality, and the read-only
 * predicates and searches over expression trees. Most searches use findInTree, a pre-order walk
 * that stops when its visitor returns true. Equality and constancy use their own recursions with
 * the same kMaxExprDepth bound. Past that depth each walk sets the node pool's out-of-memory flag
 * and answers false, so a false result means something only while that flag is clear.
 */
#include "core/expr.h"

#include "core/function_id.h"
#include "core/node_pool.h"

#include <algorithm>
#include <cstring>

namespace vantrel {

// Calls keep their function id in tag, and user calls are recognised through CallTag, so both
// numberings must give the user-function call the same value.
static_assert(CallTag::UserFunctionCall == FunctionId::UserFunctionCall);

// The cases come from the same kinds list as the enum, so each kind has one; "?" is reached only
// by a value cast from outside the enum.
const char* exprKindName(ExprKind kind) {
  switch (kind) {
#define VANTREL_EXPR_KIND(name, value) \
  case ExprKind::name:                 \
    return #name;
#include "core/expr_kinds.inc"
#undef VANTREL_EXPR_KIND
  }
  return "?";
}

// The last buffer slot is zeroed once here, so the buffer always ends in 0, whatever its first
// kMaxNameLength characters later hold.
Expr::Expr()
    : children(new Expr*[kInitialChildCapacity]),
      capacity(kInitialChildCapacity),
      name(new WChar[kNameCapacity]) {
  name[0] = 0;
  name[kMaxNameLength] = 0;
}

Expr::~Expr() {
  delete[] children;
  delete[] name;
}

// Only the fields are cleared. The children array and name buffer stay allocated at their
// capacity, so a reused node needs no new allocation.
void Expr::reset() {
  value = Complex();
  count = 0;
  tag = 0;
  kind = ExprKind::Number;
  name[0] = 0;
}

void Expr::setCount(uint32_t n) {
  // Growth starts when n reaches the capacity, not only when it passes it: with capacity 10,
  // setCount(10) allocates 20 slots and copies the first count pointers. Shrinking only lowers
  // count and frees nothing.
  if (n >= capacity) {
    Expr** grown = new Expr*[n + kInitialChildCapacity];
    std::copy(children, children + count, grown);
    delete[] children;
    children = grown;
    capacity = n + kInitialChildCapacity;
  }
  count = n;
}

void Expr::append(Expr* node) {
  if (node == this) return;  // a node never contains itself (only the spent pool's sentinel could)
  setCount(count + 1);
  children[count - 1] = node;
}

void Expr::removeChild(uint32_t i) {
  // An index past the end is ignored. Otherwise the later pointers shift down one, so [a, b, c]
  // without index 1 becomes [a, c].
  if (i >= count) return;
  std::copy(children + i + 1, children + count, children + i);
  --count;
}

WStringView Expr::nameView() const {
  // The scan stops at kMaxNameLength, so the view never runs past the buffer.
  uint32_t n = 0;
  while (n < kMaxNameLength && name[n] != 0) ++n;
  return WStringView(name, n);
}

bool Expr::setName(WStringView text) {
  // Example: a 300-character text copies its first 255 characters, puts the 0 at name[255] and
  // returns false.
  const size_t n = std::min<size_t>(text.size(), kMaxNameLength);
  // Source and buffer may be the same node's name (a self-copy): move semantics.
  std::memmove(name, text.data(), n * sizeof(WChar));
  name[n] = 0;
  return n == text.size();
}

// --- Copying and equality ---------------------------------------------------

void copyNode(Expr* dst, const Expr* src) {
  if (dst == src) return;
  // Kind, tag and value are copied for every kind; the switch decides only what happens to the
  // name and the children.
  dst->kind = src->kind;
  dst->tag = src->tag;
  dst->value = src->value;
  switch (src->kind) {
    // A Number drops any children and name dst had. A Symbol drops its children and takes src's
    // name. Both return before the compound handling below.
    case ExprKind::Number:
      dst->count = 0;
      dst->clearName();
      return;
    case ExprKind::Symbol:
      dst->count = 0;
      dst->setName(src->nameView());
      return;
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
  if (hasName(src)) {
    dst->setName(src->nameView());
  } else {
    dst->clearName();
  }
  // A compound node without children keeps no stale children of dst.
  dst->setCount(src->count);
  // Only pointers are copied, so dst and src now share every child, and a later change to a child
  // shows in both trees.
  std::copy(src->children, src->children + src->count, dst->children);
}

namespace {

// The header comparison of structuralEqual, without the children.
bool headersEqual(const Expr* a, const Expr* b, bool compareValue) {
  // Symbols compare by name alone, even when compareValue is set. A derivative call's order is
  // ignored only when compareValue is false. Relations compare only their operator.
  if (a->kind != b->kind) return false;
  switch (a->kind) {
    case ExprKind::Symbol:
      return a->nameView() == b->nameView();
    case ExprKind::Call:
      if (a->tag != b->tag) return false;
      if (a->tag == CallTag::UserFunctionCall) return a->nameView() == b->nameView();
      if (a->tag == CallTag::UserDerivativeCall) {
        return a->nameView() == b->nameView() && (!compareValue || a->value == b->value);
      }
      return true;
    case ExprKind::Relation:
      return a->tag == b->tag;
    case ExprKind::Number:
    case ExprKind::Sum:
    case ExprKind::Product:
    case ExprKind::Power:
    case ExprKind::List:
    case ExprKind::Equation:
    case ExprKind::Table:
    case ExprKind::FractionBox:
      // These kinds carry nothing in the header but value and tag, so with compareValue false only
      // the kind decides here.
      return !compareValue || (a->value == b->value && a->tag == b->tag);
  }
  return false;
}

bool equalAt(const Expr* a, const Expr* b, int depth) {
  if (a == b) return true;
  // Past the depth bound the answer is false with the out-of-memory flag set, which is not a real
  // inequality.
  if (depth > kMaxExprDepth) {
    nodePool().markOutOfMemory();
    return false;
  }
  if (!headersEqual(a, b, true) || a->count != b->count) return false;
  for (uint32_t i = 0; i < a->count; ++i) {
    if (!equalAt(a->children[i], b->children[i], depth + 1)) return false;
  }
  return true;
}

// Pre-order visit of e and its descendants; `visit` returns true to stop.
// Returns true when a visit stopped the walk. A tree deeper than
// kMaxExprDepth sets the out-of-memory flag and ends the walk.
template <class Visit>
bool findInTree(const Expr* e, const Visit& visit, int depth = 0) {
  if (depth > kMaxExprDepth) {
    nodePool().markOutOfMemory();
    return false;
  }
  // Each node is visited before its children. A true from any visit passes up through every level
  // and ends the walk.
  if (visit(e)) return true;
  for (uint32_t i = 0; i < e->count; ++i) {
    if (findInTree(e->children[i], visit, depth + 1)) return true;
  }
  return false;
}

}  // namespace

bool structuralEqual(const Expr* a, const Expr* b) { return equalAt(a, b, 0); }

bool structuralEqualIgnoringValue(const Expr* a, const Expr* b, bool compareChildren) {
  // Only the top headers skip value and tag. The children start at depth 1 in equalAt and compare
  // fully, values included.
  if (!headersEqual(a, b, false)) return false;
  if (!compareChildren) return true;
  if (a->count != b->count) return false;
  for (uint32_t i = 0; i < a->count; ++i) {
    if (!equalAt(a->children[i], b->children[i], 1)) return false;
  }
  return true;
}

// --- Predicates -------------------------------------------------------------

bool isNumber(const Expr* e) { return e->kind == ExprKind::Number; }

bool isFiniteNumber(const Expr* e) {
  return e->kind == ExprKind::Number && e->numberTag() == NumberTag::Finite;
}

bool isPositiveInfinity(const Expr* e) {
  return e->kind == ExprKind::Number && e->numberTag() == NumberTag::PositiveInfinity;
}

bool isNegativeInfinity(const Expr* e) {
  return e->kind == ExprKind::Number && e->numberTag() == NumberTag::NegativeInfinity;
}

// Infinite and indeterminate numbers keep value 0, so the Finite check is what keeps them from
// counting as zero.
bool isZero(const Expr* e) { return isFiniteNumber(e) && e->value.isZero(); }

bool isRealValue(const Expr* e, double x) { return isFiniteNumber(e) && e->value.equalsReal(x); }

bool isRealNumber(const Expr* e) { return e->kind == ExprKind::Number && e->value.isReal(); }

bool isRealInteger(const Expr* e) { return isFiniteNumber(e) && e->value.isRealInteger(); }

bool isSymbolNamed(const Expr* e, WChar c) {
  return e->kind == ExprKind::Symbol && e->name[0] == c && e->name[1] == 0;
}

bool isSymbolNamed(const Expr* e, WStringView text) {
  return e->kind == ExprKind::Symbol && e->nameView() == text;
}

bool isConstantSymbol(const Expr* e) {
  return isSymbolNamed(e, CharCode::Pi) || isSymbolNamed(e, CharCode::E) ||
         isSymbolNamed(e, CharCode::Gamma);
}

bool isCallWithId(const Expr* e, uint8_t id) { return e->kind == ExprKind::Call && e->tag == id; }

bool isUserCall(const Expr* e) {
  return e->kind == ExprKind::Call &&
         (e->tag == CallTag::UserFunctionCall || e->tag == CallTag::UserDerivativeCall);
}

bool hasName(const Expr* e) { return e->kind == ExprKind::Symbol || isUserCall(e); }

bool containsKind(const Expr* e, ExprKind kind) {
  return findInTree(e, [kind](const Expr* n) { return n->kind == kind; });
}

bool containsSubtree(const Expr* e, const Expr* sub) {
  return findInTree(e, [sub](const Expr* n) { return structuralEqual(n, sub); });
}

bool containsSymbolName(const Expr* e, WStringView text) {
  return findInTree(e, [text](const Expr* n) { return isSymbolNamed(n, text); });
}

namespace {

bool isConstantAt(const Expr* e, int depth) {
  if (depth > kMaxExprDepth) {
    nodePool().markOutOfMemory();
    return false;
  }
  // Example: sin(π) + 2 is constant because every leaf is a finite number or a constant symbol. x
  // + 2, an infinity, and any List or Equation are not.
  switch (e->kind) {
    case ExprKind::Number:
      return e->numberTag() == NumberTag::Finite;
    case ExprKind::Symbol:
      return isConstantSymbol(e);
    case ExprKind::Sum:
    case ExprKind::Product:
    case ExprKind::Power:
    case ExprKind::Call:
      for (uint32_t i = 0; i < e->count; ++i) {
        if (!isConstantAt(e->children[i], depth + 1)) return false;
      }
      return true;
    case ExprKind::List:
    case ExprKind::Equation:
    case ExprKind::Relation:
    case ExprKind::Table:
    case ExprKind::FractionBox:
      return false;
  }
  return false;
}

}  // namespace

bool isConstant(const Expr* e) { return isConstantAt(e, 0); }

// The visitor never stops the walk, so a node is counted once per path that reaches it. The total
// saturates at UINT32_MAX and is partial when the depth bound is hit.
uint32_t nodeCount(const Expr* e) {
  uint32_t total = 0;
  findInTree(e, [&total](const Expr*) {
    if (total < UINT32_MAX) ++total;
    return false;
  });
  return total;
}

// --- Variables ----------------------------------------------------------------

namespace {

bool isVariable(const Expr* n) { return n->kind == ExprKind::Symbol && !isConstantSymbol(n); }

}  // namespace

bool findSingleVariable(const Expr* e, WString& name) {
  name.clear();
  // Example: in x + 2·x the name stays x and the walk finishes, giving true. In x·y the visit of y
  // overwrites the first character of x with '*' and stops the walk, giving false.
  const bool several = findInTree(e, [&name](const Expr* n) {
    if (!isVariable(n)) return false;
    if (name.empty()) {
      name = n->nameView();
      return false;
    }
    if (n->nameView() == name) return false;
    name[0] = u'*';
    return true;
  });
  return !several;
}

int collectVariables(const Expr* e, std::vector<WString>& names) {
  int added = 0;
  findInTree(e, [&names, &added](const Expr* n) {
    if (!isVariable(n)) return false;
    const WStringView text = n->nameView();
    if (std::find(names.begin(), names.end(), text) == names.end()) {
      names.emplace_back(text);
      ++added;
    }
    return false;
  });
  return added;
}

bool isMatrix(const Expr* e, uint32_t& rows, uint32_t& cols) {
  // The first row fixes the column count; every row must be a List of that length with no List
  // entries. Example: {{1,2},{3,4}} gives 2 by 2, while {{1},{2,3}} fails and leaves rows and cols
  // untouched.
  if (e->kind != ExprKind::List || e->count == 0) return false;
  const Expr* first = e->children[0];
  if (first->kind != ExprKind::List || first->count == 0) return false;
  for (uint32_t i = 0; i < e->count; ++i) {
    const Expr* row = e->children[i];
    if (row->kind != ExprKind::List || row->count != first->count) return false;
    for (uint32_t j = 0; j < row->count; ++j)
      if (row->children[j]->kind == ExprKind::List) return false;
  }
  rows = e->count;
  cols = first->count;
  return true;
}

bool isMatrix(const Expr* e) {
  uint32_t rows = 0, cols = 0;
  return isMatrix(e, rows, cols);
}

}  // namespace vantrel
