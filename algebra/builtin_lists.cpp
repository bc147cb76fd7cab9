// Built-ins on lists, matrices and whole expressions: Left, Right, Part,
// Variables, Sum of a list, Length, Size, Zeros, Ones, Matrix, List, IsList,
// IsMatrix, Sort, Reverse, Append, Norm, Choose, Eval, Table, Replace and the
// function loops.
#include "algebra/approximate.h"
#include "algebra/builtin_hooks.h"
#include "algebra/builtin_internal.h"
#include "algebra/canonical_compare.h"
#include "algebra/canonical_form.h"
#include "algebra/dispatch_builtin.h"
#include "core/error_record.h"
#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/node_pool.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vantrel::builtin {

namespace {

// Nested Replace re-dispatches at most this deep.
constexpr int kMaxReplaceDepth = 50;

Expr* copyOfList(const Expr* l) {
  Expr* c = list(l->count);
  std::copy(l->children, l->children + l->count, c->children);
  return c;
}

Expr* symbolList(const std::vector<WString>& names) {
  Expr* l = list(static_cast<uint32_t>(names.size()));
  for (uint32_t i = 0; i < l->count; ++i) l->children[i] = symbol(names[i]);
  return l;
}

}  // namespace

// Left(a = b) = a, Right(a = b) = b, element by element over a List; Left of
// anything else is itself, Right of anything else is 0.
Expr* equationSide(Expr* call) {
  if (call->count != 1) return nullptr;
  const bool left = call->tag == FunctionId::Left;
  auto side = [left](Expr* e) -> Expr* {
    if (e->kind == ExprKind::Equation && e->count == 2) return e->child(left ? 0 : 1);
    return left ? e : number(0.0);
  };
  Expr* a = call->child(0);
  if (a->kind != ExprKind::List) return side(a);
  Expr* sides = list(a->count);
  for (uint32_t i = 0; i < a->count; ++i) sides->children[i] = side(a->child(i));
  return sides;
}

// Part(a, n): child n of a, counted from 1; n not a real number gives 0.
Expr* part(Expr* call) {
  if (call->count != 2) return nullptr;
  long long n = 0;
  if (!integerArgument(call->child(1), n)) return number(0.0);
  const Expr* a = call->child(0);
  if (n < 1 || n > static_cast<long long>(a->count)) return nullptr;
  return a->child(static_cast<uint32_t>(n - 1));
}

// Variables(a): the only variable, the List of them in order of first
// appearance, or 0 when there is none (π, e and γ are constants).
Expr* variables(Expr* call) {
  if (call->count != 1) return nullptr;
  std::vector<WString> names;
  collectVariables(call->child(0), names);
  if (names.empty()) return number(0.0);
  if (names.size() == 1) return symbol(names[0]);
  return symbolList(names);
}

// Sum({a, b, …}) = a + b + … and Product({a, b, …}) = a·b·… for a flat List.
Expr* sumOfList(Expr* call) {
  const Expr* a = call->child(0);
  if (!isFlatList(a)) return nullptr;
  const bool isSum = call->tag == FunctionId::Sum;
  if (a->count == 0) return number(isSum ? 0.0 : 1.0);
  Expr* total = setKind(nodePool().allocate(), isSum ? ExprKind::Sum : ExprKind::Product, a->count);
  std::copy(a->children, a->children + a->count, total->children);
  return total;
}

// Length(a): the characters of a name, otherwise the number of children.
Expr* length(Expr* call) {
  if (call->count != 1) return nullptr;
  const Expr* a = call->child(0);
  const size_t n = a->kind == ExprKind::Symbol ? a->nameView().size() : a->count;
  return number(static_cast<double>(n));
}

// Size(a): {rows, columns} of a matrix, the length of a List, else 1.
Expr* size(Expr* call) {
  if (call->count != 1) return nullptr;
  const Expr* a = call->child(0);
  uint32_t rows = 0, cols = 0;
  if (isMatrix(a, rows, cols)) {
    Expr* shape = list(2);
    shape->children[0] = number(rows);
    shape->children[1] = number(cols);
    return shape;
  }
  return number(a->kind == ExprKind::List ? static_cast<double>(a->count) : 1.0);
}

// Zeros(n), Ones(n), Matrix(n): an n×n matrix of 0 (1 for Ones); with two
// arguments r×c. A size below 1 gives the number 0.
Expr* filledMatrix(Expr* call) {
  if (call->count != 1 && call->count != 2) return nullptr;
  long long rows = 0, cols = 0;
  if (!integerArgument(call->child(0), rows)) return nullptr;
  cols = rows;
  if (call->count == 2 && !integerArgument(call->child(1), cols)) return nullptr;
  if (rows < 1 || cols < 1) return number(0.0);
  if (static_cast<double>(rows) * static_cast<double>(cols) > kMaxCreatedElements) {
    return tooManyElements();
  }
  const double fill = call->tag == FunctionId::Ones ? 1.0 : 0.0;
  return matrix(static_cast<uint32_t>(rows), static_cast<uint32_t>(cols), number(fill));
}

// List(n): n zeros (n < 1 gives 0); List(matrix): its entries row by row.
Expr* listOf(Expr* call) {
  if (call->count != 1) return nullptr;
  const Expr* a = call->child(0);
  uint32_t rows = 0, cols = 0;
  if (isMatrix(a, rows, cols)) {
    Expr* flat = list(rows * cols);
    for (uint32_t i = 0; i < rows; ++i) {
      for (uint32_t j = 0; j < cols; ++j) flat->children[i * cols + j] = a->child(i)->child(j);
    }
    return flat;
  }
  long long n = 0;
  if (!integerArgument(a, n)) return nullptr;
  if (n < 1) return number(0.0);
  if (static_cast<double>(n) > kMaxCreatedElements) return tooManyElements();
  return list(static_cast<uint32_t>(n), number(0.0));
}

// IsList(a): 1 for a List (a matrix included); IsMatrix(a): 1 for a matrix.
Expr* isListTest(Expr* call) {
  if (call->count != 1) return nullptr;
  const Expr* a = call->child(0);
  const bool yes = call->tag == FunctionId::IsList ? a->kind == ExprKind::List : isMatrix(a);
  return number(yes ? 1.0 : 0.0);
}

// Sort(L): the elements in the operand order of sums (numbers ascending).
Expr* sortList(Expr* call) {
  if (call->count != 1 || call->child(0)->kind != ExprKind::List) return nullptr;
  Expr* sorted = copyOfList(call->child(0));
  sortOperands(sorted);
  return sorted;
}

// Reverse(L): the elements in reverse order.
Expr* reverseList(Expr* call) {
  if (call->count != 1 || call->child(0)->kind != ExprKind::List) return nullptr;
  Expr* reversed = copyOfList(call->child(0));
  std::reverse(reversed->children, reversed->children + reversed->count);
  return reversed;
}

namespace {

// The decimal text of a real number truncated to an integer.
bool integerDigits(const Expr* e, std::string& digits) {
  double x = 0;
  if (!realArgument(e, x) || std::fabs(x) >= 1e15) return false;
  digits = std::to_string(static_cast<long long>(std::trunc(x)));
  return true;
}

}  // namespace

// Append(a, b): a name followed by the digits of b or the name b; two
// integers whose digits are joined (Append(12, 34) = 1234); the rows of a
// matrix b under a matrix a of as many columns; two Lists joined; otherwise
// b added as the last element of the List a (as a row of a matrix when it
// has the matrix's width).
Expr* append(Expr* call) {
  if (call->count != 2) return nullptr;
  Expr* a = call->child(0);
  Expr* b = call->child(1);
  if (a->kind == ExprKind::Symbol) {
    WString name(a->nameView());
    std::string digits;
    if (b->kind == ExprKind::Symbol) {
      name += b->nameView();
    } else if (integerDigits(b, digits)) {
      name += toWString(digits);
    } else {
      return nullptr;
    }
    return symbol(name);
  }
  std::string left, right;
  if (isFiniteNumber(a) && isFiniteNumber(b)) {
    if (!integerDigits(a, left) || !integerDigits(b, right) || right[0] == '-') return nullptr;
    return number(std::strtod((left + right).c_str(), nullptr));
  }
  if (a->kind != ExprKind::List) return nullptr;
  uint32_t rowsA = 0, colsA = 0, rowsB = 0, colsB = 0;
  const bool matrixA = isMatrix(a, rowsA, colsA);
  if (matrixA && isMatrix(b, rowsB, colsB)) {
    if (colsA != colsB) return nullptr;
  } else if (matrixA) {
    if (b->kind != ExprKind::List || b->count != colsA) return nullptr;
    Expr* joined = copyOfList(a);
    joined->append(b);
    return joined;
  }
  if (b->kind == ExprKind::List) {
    Expr* joined = list(a->count + b->count);
    std::copy(a->children, a->children + a->count, joined->children);
    std::copy(b->children, b->children + b->count, joined->children + a->count);
    return joined;
  }
  Expr* joined = copyOfList(a);
  joined->append(b);
  return joined;
}

namespace {

// The elements of a vector: a List, a one-row or one-column matrix, or a
// single number.
bool vectorElements(Expr* v, std::vector<Expr*>& out) {
  uint32_t rows = 0, cols = 0;
  if (isMatrix(v, rows, cols)) {
    if (rows != 1 && cols != 1) return false;
    for (uint32_t i = 0; i < rows; ++i) {
      for (uint32_t j = 0; j < cols; ++j) out.push_back(v->child(i)->child(j));
    }
    return true;
  }
  if (v->kind == ExprKind::List) {
    out.assign(v->children, v->children + v->count);
    return true;
  }
  if (v->kind == ExprKind::Number) {
    out.push_back(v);
    return true;
  }
  return false;
}

}  // namespace

// Norm(v) = (Σ |vᵢ|²)^½; Norm(v, p) = (Σ |vᵢ|^p)^(1/p); Norm(v, ∞) = max |vᵢ|;
// Norm(v, −∞) gives nothing.
Expr* norm(Expr* call) {
  if (call->count != 1 && call->count != 2) return nullptr;
  std::vector<Expr*> elements;
  if (!vectorElements(call->child(0), elements) || elements.empty()) return nullptr;
  Complex p(2.0);
  if (call->count == 2) {
    const Expr* q = call->child(1);
    if (isPositiveInfinity(q)) {
      double largest = 0;
      for (Expr* x : elements) {
        Expr* m = approximate(vantrel::call(FunctionId::Abs, deepCopy(x)));
        if (!isFiniteNumber(m)) return nullptr;
        largest = std::max(largest, m->value.re);
      }
      return number(largest);
    }
    if (!isFiniteNumber(q) || q->value.isZero()) return nullptr;
    p = q->value;
  }
  Expr* total = setKind(nodePool().allocate(), ExprKind::Sum, static_cast<uint32_t>(elements.size()));
  total->value = Complex();
  for (uint32_t i = 0; i < total->count; ++i) {
    total->children[i] = power(p, vantrel::call(FunctionId::Abs, elements[i]));
  }
  return power(p.reciprocal(), total);
}

// Choose(test1, value1, test2, value2, …): the value after the first test
// that is a non-zero number.
Expr* choose(Expr* call) {
  if (call->count < 2 || call->count % 2 != 0) return fail(call->tag, messages::kNotEnoughParameters);
  for (uint32_t i = 0; i + 1 < call->count; i += 2) {
    const Expr* test = call->child(i);
    if (isNumber(test) && !isZero(test)) return call->child(i + 1);
  }
  return nullptr;
}

// Eval(f, x, v): f at x = v; Eval(f, {x1, …}, {v1, …}) replaces each;
// Eval(f, v) replaces the only variable of f.
Expr* evalAt(Expr* call) {
  if (call->count < 2) return nullptr;
  Expr* f = call->child(0);
  if (call->count == 2) {
    WString name;
    if (!findSingleVariable(f, name)) return fail(call->tag, messages::kTooManyVariables);
    if (name.empty()) return f;
    return substitute(f, symbol(name), call->child(1));
  }
  if (call->count != 3) return nullptr;
  Expr* x = call->child(1);
  Expr* v = call->child(2);
  if (x->kind == ExprKind::Symbol) return substitute(f, x, v);
  if (x->kind != ExprKind::List || v->kind != ExprKind::List || x->count != v->count) return nullptr;
  Expr* result = f;
  for (uint32_t i = 0; i < x->count && result; ++i) {
    if (x->child(i)->kind != ExprKind::Symbol) return nullptr;
    result = substitute(result, x->child(i), v->child(i));
  }
  return result;
}

// Table(f, {x, start, end, step}, y): a Table whose header row is {x, y}
// followed by the rows {x, f(x)} for x = start, start + step, … ((end −
// start)/step rows); a value that does not evaluate to a number is shown
// as the text Error.
Expr* table(Expr* call) {
  if (call->count != 3) return nullptr;
  constexpr uint8_t id = FunctionId::Table;
  Expr* f = call->child(0);
  Expr* range = call->child(1);
  Expr* y = call->child(2);
  if (range->kind != ExprKind::List || range->count != 4) return fail(id, messages::kSecondNotRange);
  if (y->kind != ExprKind::Symbol) return fail(id, messages::kThirdNotVariable);
  Expr* x = range->child(0);
  std::vector<WString> names;
  collectVariables(f, names);
  if (x->kind != ExprKind::Symbol || names.size() > 1 || (names.size() == 1 && names[0] != x->nameView())) {
    return fail(id, messages::kTooManyVariables);
  }
  double start = 0, end = 0, step = 0;
  if (!realArgument(range->child(1), start) || !realArgument(range->child(2), end) ||
      !realArgument(range->child(3), step) || step == 0) {
    return nullptr;
  }
  const double count = std::trunc((end - start) / step);
  if (std::isnan(count)) return nullptr;
  if (count > kMaxCreatedElements) return tooManyElements();
  const uint32_t rows = count > 0 ? static_cast<uint32_t>(count) : 0;
  Expr* result = setKind(nodePool().allocate(), ExprKind::Table, rows + 1);
  Expr* header = list(2);
  header->children[0] = x;
  header->children[1] = y;
  result->children[0] = header;
  for (uint32_t k = 0; k < rows; ++k) {
    if (nodePool().outOfMemory()) return nullptr;
    Expr* at = number(start + k * step);
    Expr* value = substitute(f, x, at);
    if (!value) return nullptr;
    approximate(canonicalize(value));
    Expr* row = list(2);
    row->children[0] = at;
    row->children[1] = isFiniteNumber(value) ? value : symbol(u"Error");
    result->children[k + 1] = row;
  }
  return result;
}

// add_func_loop(name, list, start, extra): Σ name(list[k], extra) for k from
// start (counted from 1) to the end, plus name(v, extra) for the List's own
// value v when it is not 0; mult_func_loop the same product, where v takes
// part when it is neither 0 (a List without a value) nor the neutral 1.
// A call that returns the text err ends the loop with what it has; a call
// that gives nothing makes the result 0.
Expr* functionLoop(Expr* call) {
  if (call->count != 4) return nullptr;
  const Expr* name = call->child(0);
  Expr* items = call->child(1);
  long long start = 0;
  if (name->kind != ExprKind::Symbol || items->kind != ExprKind::List || !integerArgument(call->child(2), start)) {
    return nullptr;
  }
  Expr* extra = call->child(3);
  const bool isSum = call->tag == FunctionId::AddFuncLoop;
  const Complex neutral(isSum ? 0.0 : 1.0);
  Expr* total = setKind(nodePool().allocate(), isSum ? ExprKind::Sum : ExprKind::Product, 0);
  auto apply = [&](Expr* element) -> int {  // 1 go on, 0 stop, −1 failed
    Expr* arguments = list(2);
    arguments->children[0] = element;
    arguments->children[1] = extra;
    Expr* value = callLibraryFunction(name->nameView(), arguments);
    if (!value) return -1;
    if (isSymbolNamed(value, u"err")) return 0;
    total->append(value);
    return 1;
  };
  for (long long k = std::max(1LL, start); k <= static_cast<long long>(items->count); ++k) {
    if (errorRecord().hasError() || nodePool().outOfMemory()) return nullptr;
    const int step = apply(items->child(static_cast<uint32_t>(k - 1)));
    if (step < 0) return number(0.0);
    if (step == 0) return total;
  }
  if (items->value != neutral && items->value != Complex(0.0) && apply(number(items->value)) < 0) {
    return number(0.0);
  }
  return total;
}

namespace {

Expr* replaceAt(Expr* call, int depth) {
  if (call->count != 3) return fail(call->tag, messages::kTakesThreeParameters);
  Expr* result = substitute(call->child(0), call->child(1), call->child(2));
  if (!result || result->kind != ExprKind::Call || isUserCall(result)) return result;
  if (result->tag == FunctionId::Replace && depth < kMaxReplaceDepth) {
    Expr* again = replaceAt(result, depth + 1);
    return again ? again : result;
  }
  Expr* dispatched = dispatchBuiltin(result);
  return dispatched ? dispatched : result;
}

}  // namespace

// Replace(f, old, new): every subtree of f equal to old becomes new; a
// resulting built-in call is evaluated again.
Expr* replace(Expr* call) { return replaceAt(call, 0); }

}  // namespace vantrel::builtin
