// Variable and VariableTable: named values that outlive the node pool.
//
// Every statement rewinds the node pool, so whatever must survive it (variable
// values, user-function bodies, trace rows) is copied into storage of its own:
// a Variable keeps its tree in a private block of nodes, reused by the next
// assignment when it needs no more nodes, and keeps plain finite numbers in
// `numberValue` without touching the block at all.
//
// A table is an ordered list of records searched by exact, case-sensitive
// name; a record's position is its slot. The notebook has one global table;
// script functions run on local tables whose `parent` is the global one:
// names are written locally, and a name without a local value is read from
// the parent, so a function sees the notebook's variables and user functions
// but never changes them.
#pragma once

#include "core/complex.h"
#include "core/expr.h"
#include "core/wstring.h"

#include <memory>
#include <vector>

namespace vantrel {

struct Variable {
  WString name;
  std::vector<WString> params;  // parameter names; non-empty only for a user function
  Expr* root = nullptr;         // the stored tree, inside `nodes`
  std::vector<std::unique_ptr<Expr>> nodes;
  uint32_t fill = 0;            // nodes of the block in use
  Complex numberValue;
  bool isNumber = false;

  bool hasValue() const { return isNumber || root != nullptr; }
  bool isFunction() const { return !params.empty() && hasValue(); }
  // Stores a copy of `tree` (null: no value). False, with the pool's
  // out-of-memory flag set and the record left without value, when the tree
  // is too deep or too large to copy.
  bool store(const Expr* tree);
  void storeNumber(Complex z);
  void clearValue();
  // A new copy of the value in the pool; null when unset.
  Expr* value() const;
};

class VariableTable {
 public:
  explicit VariableTable(VariableTable* parent = nullptr) : m_parent(parent) {}
  VariableTable(const VariableTable&) = delete;
  VariableTable& operator=(const VariableTable&) = delete;

  VariableTable* parent() const { return m_parent; }
  // The outermost table of the chain (the notebook's).
  VariableTable& global();

  // Slot of the record of this table, or -1.
  int find(WStringView name) const;
  int size() const { return static_cast<int>(m_records.size()); }
  Variable& at(int slot) { return m_records[slot]; }
  const Variable& at(int slot) const { return m_records[slot]; }

  // The record a read of `name` uses: this table's when it has a value,
  // otherwise the parent's (recursively); null when no table has a value.
  const Variable* lookup(WStringView name) const;
  Variable* lookup(WStringView name);

  // A new pool copy of the value; null when unset everywhere.
  Expr* get(WStringView name) const;
  Expr* get(int slot) const;
  // Only for a plain number value.
  bool getNumber(WStringView name, Complex& z) const;

  // Store in this table, creating the record at the end when new; the
  // stored value drops any parameter list. False when out of memory.
  bool set(WStringView name, const Expr* tree);
  bool set(int slot, const Expr* tree);
  void setNumber(WStringView name, Complex z);
  // A user function: `params` are the names when every element of the list
  // is a symbol, otherwise none are kept. False when out of memory.
  bool define(WStringView name, const Expr* paramList, const Expr* body);
  bool define(WStringView name, std::vector<WString> params, const Expr* body);

  // The record of `name` in this table, created without value when new.
  int ensure(WStringView name);
  void unset(WStringView name);
  void unsetAll();
  void remove(WStringView name);
  void removeAll();
  // Exchanges the records of two tables (a notebook's variables set aside
  // and brought back whole); the parents stay.
  void swapRecords(VariableTable& other) { m_records.swap(other.m_records); }

 private:
  std::vector<Variable> m_records;
  VariableTable* m_parent = nullptr;
};

}  // namespace vantrel
