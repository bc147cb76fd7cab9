/*
 * Keeps expression values in variables that own their nodes, and groups the variables into tables
 * chained to a parent. A Variable holds either a finite complex number or a pre-order copy of a
 * tree in its own reusable node block. value() rebuilds a tree through number() or deepCopy()
 * instead of handing out the stored nodes. Look-ups search this table and then each parent in
 * turn, while writes go to the table they are called on.
 */
#include "lang/variables.h"

#include "core/expr_builders.h"
#include "core/node_pool.h"

namespace vantrel {
namespace {

// Stored values larger than this are refused as out of memory: the pool
// itself holds at most 16000 nodes, so no legitimate value comes close.
constexpr uint32_t kMaxStoredNodes = 1u << 20;

// Node count with a bound on depth and size; false when either is exceeded.
bool countNodes(const Expr* e, int depth, uint32_t& count) {
  // Both limits are checked before the block is touched, so an oversized tree leaves the old nodes
  // unused.
  if (depth > kMaxExprDepth || ++count > kMaxStoredNodes) return false;
  if (e->kind == ExprKind::Number || e->kind == ExprKind::Symbol) return true;
  for (uint32_t i = 0; i < e->count; ++i)
    if (!countNodes(e->children[i], depth + 1, count)) return false;
  return true;
}

// Pre-order copy into the block: each node takes the next free one.
Expr* copyInto(Variable& v, const Expr* src) {
  // The block was grown to the counted size beforehand, so fill stays in range; a 5-node tree uses
  // nodes[0] to nodes[4], with the root at nodes[0].
  Expr* dst = v.nodes[v.fill++].get();
  // Nodes are reused from earlier values, so leftovers must be cleared first.
  dst->reset();
  dst->kind = src->kind;
  dst->tag = src->tag;
  dst->value = src->value;
  if (src->kind == ExprKind::Symbol) {
    dst->setName(src->nameView());
    return dst;
  }
  if (src->kind == ExprKind::Number) return dst;
  if (src->name && src->name[0]) dst->setName(src->nameView());
  dst->setCount(src->count);
  for (uint32_t i = 0; i < src->count; ++i) dst->children[i] = copyInto(v, src->children[i]);
  return dst;
}

}  // namespace

bool Variable::store(const Expr* tree) {
  if (!tree) {
    clearValue();
    return true;
  }
  // Only finite numbers skip the node block; any other number tag is stored as a tree, so
  // getNumber reports false for it.
  if (tree->kind == ExprKind::Number && tree->numberTag() == NumberTag::Finite) {
    storeNumber(tree->value);
    return true;
  }
  uint32_t count = 0;
  // The old value is dropped as well, leaving the variable empty rather than half overwritten.
  if (!countNodes(tree, 0, count)) {
    clearValue();
    nodePool().markOutOfMemory();
    return false;
  }
  // The block grows to exactly the size needed, keeping its nodes, so the
  // next assignment of a tree no larger allocates nothing.
  while (nodes.size() < count) nodes.push_back(std::make_unique<Expr>());
  fill = 0;
  root = copyInto(*this, tree);
  isNumber = false;
  return true;
}

void Variable::storeNumber(Complex z) {
  numberValue = z;
  isNumber = true;
  root = nullptr;
}

void Variable::clearValue() {
  root = nullptr;
  isNumber = false;
}

Expr* Variable::value() const {
  if (isNumber) return number(numberValue);
  if (root) return deepCopy(root);
  return nullptr;
}

VariableTable& VariableTable::global() {
  VariableTable* t = this;
  while (t->m_parent) t = t->m_parent;
  return *t;
}

int VariableTable::find(WStringView name) const {
  for (size_t i = 0; i < m_records.size(); ++i)
    if (m_records[i].name == name) return static_cast<int>(i);
  return -1;
}

const Variable* VariableTable::lookup(WStringView name) const {
  // A record that exists but holds no value does not hide the parent's record of the same name.
  for (const VariableTable* t = this; t; t = t->m_parent) {
    int slot = t->find(name);
    if (slot >= 0 && t->m_records[slot].hasValue()) return &t->m_records[slot];
  }
  return nullptr;
}

Variable* VariableTable::lookup(WStringView name) {
  return const_cast<Variable*>(static_cast<const VariableTable*>(this)->lookup(name));
}

Expr* VariableTable::get(WStringView name) const {
  const Variable* v = lookup(name);
  return v ? v->value() : nullptr;
}

Expr* VariableTable::get(int slot) const {
  // Slot numbers belong to this table alone, so an empty slot falls back to the parent by name.
  if (slot < 0 || slot >= size()) return nullptr;
  const Variable& v = m_records[slot];
  if (v.hasValue()) return v.value();
  return m_parent ? m_parent->get(v.name) : nullptr;
}

bool VariableTable::getNumber(WStringView name, Complex& z) const {
  const Variable* v = lookup(name);
  if (!v || !v->isNumber) return false;
  z = v->numberValue;
  return true;
}

// New records are appended, so slot numbers already handed out stay valid.
int VariableTable::ensure(WStringView name) {
  int slot = find(name);
  if (slot >= 0) return slot;
  m_records.emplace_back();
  m_records.back().name = name;
  return size() - 1;
}

bool VariableTable::set(WStringView name, const Expr* tree) { return set(ensure(name), tree); }

bool VariableTable::set(int slot, const Expr* tree) {
  if (slot < 0 || slot >= size()) return false;
  Variable& v = m_records[slot];
  // A plain assignment drops any parameter list, which turns a function back into an ordinary
  // variable.
  v.params.clear();
  return v.store(tree);
}

void VariableTable::setNumber(WStringView name, Complex z) {
  Variable& v = m_records[ensure(name)];
  v.params.clear();
  v.storeNumber(z);
}

bool VariableTable::define(WStringView name, const Expr* paramList, const Expr* body) {
  std::vector<WString> params;
  // A single non-Symbol parameter empties the whole list, so f(x, 2) is defined with no
  // parameters.
  for (uint32_t i = 0; paramList && i < paramList->count; ++i) {
    const Expr* p = paramList->children[i];
    if (p->kind != ExprKind::Symbol) {
      params.clear();
      break;
    }
    params.emplace_back(p->nameView());
  }
  return define(name, std::move(params), body);
}

bool VariableTable::define(WStringView name, std::vector<WString> params, const Expr* body) {
  Variable& v = m_records[ensure(name)];
  // The parameters are replaced only after the body is stored; if the body is refused, the value
  // ends up cleared and the old parameter list remains.
  if (!v.store(body)) return false;
  v.params = std::move(params);
  return true;
}

// The record and its slot are kept; only the value and the parameters go.
void VariableTable::unset(WStringView name) {
  int slot = find(name);
  if (slot >= 0) {
    m_records[slot].clearValue();
    m_records[slot].params.clear();
  }
}

void VariableTable::unsetAll() {
  for (Variable& v : m_records) {
    v.clearValue();
    v.params.clear();
  }
}

void VariableTable::remove(WStringView name) {
  int slot = find(name);
  // Erasing shifts every later slot down by one, so slot numbers taken earlier no longer match.
  if (slot >= 0) m_records.erase(m_records.begin() + slot);
}

void VariableTable::removeAll() { m_records.clear(); }

}  // namespace vantrel
