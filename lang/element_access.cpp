#include "lang/element_access.h"

#include "core/error_record.h"
#include "core/expr_builders.h"
#include "lang/eval_messages.h"
#include "lang/variables.h"

#include <cmath>
#include <vector>

namespace vantrel {
namespace {

enum class Resolve { Ok, NotNumber, OutOfBounds };

struct Selection {
  std::vector<uint32_t> indices;  // 0-based
  bool single = true;
  bool all = false;
};

Resolve resolveIndex(const Expr* e, uint32_t n, Selection& s) {
  s = Selection{};
  if (isSymbolNamed(e, u"all")) {
    for (uint32_t i = 0; i < n; ++i) s.indices.push_back(i);
    s.single = false;
    s.all = true;
    return Resolve::Ok;
  }
  if (isSymbolNamed(e, u"last")) {
    if (n == 0) return Resolve::OutOfBounds;
    s.indices.push_back(n - 1);
    return Resolve::Ok;
  }
  if (e->is(ExprKind::List)) {
    s.single = false;
    for (uint32_t i = 0; i < e->count; ++i) {
      Selection one;
      Resolve r = resolveIndex(e->children[i], n, one);
      if (r != Resolve::Ok) return r;
      if (!one.single) return Resolve::NotNumber;
      s.indices.push_back(one.indices[0]);
    }
    return Resolve::Ok;
  }
  if (!isFiniteNumber(e) || !e->value.isReal()) return Resolve::NotNumber;
  double k = std::trunc(e->value.re);
  if (k < 1 || k > n) return Resolve::OutOfBounds;
  s.indices.push_back(static_cast<uint32_t>(k) - 1);
  return Resolve::Ok;
}

// The selected child slots of `value` (a List), in reading order, and the
// shape of the result: 0 one element, 1 a list, 2 a column matrix, 3 a matrix
// of rows × columns.
struct Selected {
  std::vector<Expr**> slots;
  int shape = 0;
  uint32_t rows = 0, cols = 0;
};

Resolve select(Expr* value, const Expr* call, Selected& out) {
  uint32_t rows = 0, cols = 0;
  bool matrix = isMatrix(value, rows, cols);
  if (call->count == 1) {
    // A one-row matrix or a column vector reads its elements directly.
    if (matrix && (rows == 1 || cols == 1)) {
      bool oneRow = rows == 1;
      Selection s;
      Resolve r = resolveIndex(call->children[0], oneRow ? cols : rows, s);
      if (r != Resolve::Ok) return r;
      for (uint32_t i : s.indices)
        out.slots.push_back(oneRow ? &value->children[0]->children[i]
                                   : &value->children[i]->children[0]);
      out.shape = s.single ? 0 : 1;
      return Resolve::Ok;
    }
    Selection s;
    Resolve r = resolveIndex(call->children[0], value->count, s);
    if (r != Resolve::Ok) return r;
    for (uint32_t i : s.indices) out.slots.push_back(&value->children[i]);
    out.shape = s.single ? 0 : 1;
    return Resolve::Ok;
  }
  if (call->count != 2) return Resolve::NotNumber;
  if (!matrix) {
    // Nested lists that are no matrix (lists as elements): L(i, j) is
    // element j of the list L(i).
    Selection r;
    Resolve rr = resolveIndex(call->children[0], value->count, r);
    if (rr != Resolve::Ok) return rr;
    if (!r.single || !value->children[r.indices[0]]->is(ExprKind::List)) return Resolve::NotNumber;
    Expr* inner = value->children[r.indices[0]];
    Selection c;
    Resolve rc = resolveIndex(call->children[1], inner->count, c);
    if (rc != Resolve::Ok) return rc;
    for (uint32_t j : c.indices) out.slots.push_back(&inner->children[j]);
    out.shape = c.single ? 0 : 1;
    return Resolve::Ok;
  }
  Selection r, c;
  Resolve rr = resolveIndex(call->children[0], rows, r);
  if (rr != Resolve::Ok) return rr;
  Resolve rc = resolveIndex(call->children[1], cols, c);
  if (rc != Resolve::Ok) return rc;
  for (uint32_t i : r.indices)
    for (uint32_t j : c.indices) out.slots.push_back(&value->children[i]->children[j]);
  out.rows = static_cast<uint32_t>(r.indices.size());
  out.cols = static_cast<uint32_t>(c.indices.size());
  if (r.single && c.single) out.shape = 0;
  else if (r.single || (c.single && !r.all)) out.shape = 1;
  else if (c.single) out.shape = 2;
  else out.shape = 3;
  return Resolve::Ok;
}

Expr* buildResult(const Selected& s) {
  switch (s.shape) {
    case 0:
      return deepCopy(*s.slots[0]);
    case 1: {
      Expr* l = list(static_cast<uint32_t>(s.slots.size()));
      for (size_t i = 0; i < s.slots.size(); ++i) l->children[i] = deepCopy(*s.slots[i]);
      return l;
    }
    case 2: {
      Expr* m = list(s.rows);
      for (uint32_t i = 0; i < s.rows; ++i) {
        Expr* row = list(1);
        row->children[0] = deepCopy(*s.slots[i]);
        m->children[i] = row;
      }
      return m;
    }
    default: {
      Expr* m = list(s.rows);
      for (uint32_t i = 0; i < s.rows; ++i) {
        Expr* row = list(s.cols);
        for (uint32_t j = 0; j < s.cols; ++j) row->children[j] = deepCopy(*s.slots[i * s.cols + j]);
        m->children[i] = row;
      }
      return m;
    }
  }
}

AccessResult outOfBounds(WStringView name, int line, WStringView source) {
  errorRecord().record(line, source, WString(name) + WString(messages::kOutOfBounds));
  return AccessResult::Failed;
}

// The elements of a value to write, flattened row by row.
void flatten(const Expr* value, std::vector<const Expr*>& out) {
  for (uint32_t i = 0; i < value->count; ++i) {
    const Expr* e = value->children[i];
    if (e->is(ExprKind::List)) {
      for (uint32_t j = 0; j < e->count; ++j) out.push_back(e->children[j]);
    } else {
      out.push_back(e);
    }
  }
}

}  // namespace

AccessResult readElements(const VariableTable& variables, WStringView name, const Expr* call,
                          Expr*& result, int line, WStringView source) {
  const Variable* v = variables.lookup(name);
  if (!v || !v->root || !v->root->is(ExprKind::List) || call->count == 0) return AccessResult::NotApplicable;
  Selected s;
  switch (select(v->root, call, s)) {
    case Resolve::NotNumber: return AccessResult::NotApplicable;
    case Resolve::OutOfBounds: return outOfBounds(name, line, source);
    case Resolve::Ok: break;
  }
  if (s.slots.empty()) {
    result = list(0);
    return AccessResult::Done;
  }
  result = buildResult(s);
  return AccessResult::Done;
}

AccessResult assignElements(VariableTable& variables, WStringView name, const Expr* call,
                            const Expr* value, int line, WStringView source) {
  Variable* v = variables.lookup(name);
  if (!v || !v->root || !v->root->is(ExprKind::List) || call->count == 0) return AccessResult::NotApplicable;
  bool own = variables.find(name) >= 0 && &variables.at(variables.find(name)) == v;
  Selected s;
  switch (select(v->root, call, s)) {
    case Resolve::NotNumber: return AccessResult::NotApplicable;
    case Resolve::OutOfBounds: return outOfBounds(name, line, source);
    case Resolve::Ok: break;
  }
  // One number over one number: overwrite the stored node in place.
  if (own && s.shape == 0 && isFiniteNumber(*s.slots[0]) && isFiniteNumber(value)) {
    (*s.slots[0])->value = value->value;
    return AccessResult::Done;
  }
  // Otherwise change a copy and store it back.
  Expr* copy = deepCopy(v->root);
  if (!copy) return AccessResult::Failed;
  Selected c;
  if (select(copy, call, c) != Resolve::Ok) return AccessResult::Failed;
  std::vector<const Expr*> parts;
  if (value->is(ExprKind::List) && c.slots.size() > 1) flatten(value, parts);
  for (size_t i = 0; i < c.slots.size(); ++i)
    *c.slots[i] = const_cast<Expr*>(parts.size() == c.slots.size() ? parts[i] : value);
  return variables.set(name, copy) ? AccessResult::Done : AccessResult::Failed;
}

}  // namespace vantrel
