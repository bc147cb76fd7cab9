// Head and Operands: the shape of an expression as library scripts see it.
//
// The canonical form keeps part of a node in its value (the constant of a
// Sum, the coefficient of a Product, the exponent of a one-child Power), so
// Part and Length alone cannot take a tree apart. Operands gives every
// operand as an expression of its own, with those values as operands too:
//   Sum       the terms, then the constant when it is not 0
//   Product   the coefficient when it is not 1, then the factors
//   Power     {base, exponent}
//   Call      the arguments;  Equation {left, right};  List the elements
//   Number, Symbol: the empty List.
// Head names the node: "Number", "Symbol", "Sum", "Product", "Power",
// "List", "Equation", "Relation", "Table", or the printed name of a called
// function ("sin"; a user function's own name).
#include "algebra/builtin_internal.h"
#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/node_pool.h"

#include <vector>

namespace vantrel::builtin {

namespace {

// The exponent of a Power node as an expression: the value of a one-child
// power, the second child of a two-child one (times a value other than 1).
Expr* exponentOf(const Expr* p) {
  if (p->count == 1) return number(p->value);
  Expr* e = p->child(1);
  if (p->count > 2) {
    e = setKind(nodePool().allocate(), ExprKind::Power, p->count - 1);
    if (nodePool().isSentinel(e)) return nullptr;
    for (uint32_t i = 1; i < p->count; ++i) e->children[i - 1] = p->child(i);
  }
  if (p->value == Complex(1)) return e;
  return product(p->value, e);
}

}  // namespace

Expr* head(Expr* call) {
  if (call->count != 1) return nullptr;
  const Expr* a = call->child(0);
  if (a->kind == ExprKind::Call) {
    if (a->tag == CallTag::UserFunctionCall || a->tag == CallTag::UserDerivativeCall) return symbol(a->nameView());
    return symbol(functionName(a->tag));
  }
  WString kind;
  for (const char* c = exprKindName(a->kind); *c; ++c) kind.push_back(static_cast<WChar>(*c));
  return symbol(kind);
}

Expr* operands(Expr* call) {
  if (call->count != 1) return nullptr;
  const Expr* a = call->child(0);
  std::vector<Expr*> parts;
  switch (a->kind) {
    case ExprKind::Number:
    case ExprKind::Symbol:
      break;
    case ExprKind::Sum:
      for (uint32_t i = 0; i < a->count; ++i) parts.push_back(a->child(i));
      if (a->value != Complex(0)) parts.push_back(number(a->value));
      break;
    case ExprKind::Product:
      if (a->value != Complex(1)) parts.push_back(number(a->value));
      for (uint32_t i = 0; i < a->count; ++i) parts.push_back(a->child(i));
      break;
    case ExprKind::Power:
      if (a->count == 0) break;
      parts.push_back(a->child(0));
      parts.push_back(exponentOf(a));
      break;
    default:
      for (uint32_t i = 0; i < a->count; ++i) parts.push_back(a->child(i));
      break;
  }
  Expr* l = list(static_cast<uint32_t>(parts.size()));
  if (nodePool().isSentinel(l)) return nullptr;
  for (uint32_t i = 0; i < l->count; ++i) {
    if (!parts[i]) return nullptr;
    l->children[i] = parts[i];
  }
  return l;
}

}  // namespace vantrel::builtin
