#include "algebra/dispatch_builtin.h"

#include "algebra/builtin_hooks.h"
#include "algebra/builtin_internal.h"
#include "algebra/matrix_functions.h"
#include "algebra/series.h"
#include "algebra/trig_simplify.h"
#include "core/error_record.h"
#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/node_pool.h"

#include <array>

namespace vantrel {

namespace {

using builtin::fail;

std::array<BuiltinFamilyHandler, kBuiltinFamilyCount> g_families{};

// The call handed to the family its id belongs to (core/function_ids.inc),
// or null while no handler is registered for that family.
Expr* forward(Expr* call) {
  const BuiltinFamilyHandler handler = g_families[static_cast<int>(functionFamily(call->tag))];
  return handler ? handler(call) : nullptr;
}

// The same call with the arguments `args`.
Expr* callWith(uint8_t id, std::initializer_list<Expr*> args) {
  Expr* c = callWithSlots(id, static_cast<uint32_t>(args.size()));
  uint32_t i = 0;
  for (Expr* a : args) c->children[i++] = a;
  return c;
}

Expr* listOfArguments(std::initializer_list<Expr*> args) {
  Expr* l = list(static_cast<uint32_t>(args.size()));
  uint32_t i = 0;
  for (Expr* a : args) l->children[i++] = a;
  return l;
}

// f(a) for the functions that work in the one variable of a: with exactly
// one variable, f(a, x) goes to the family; otherwise the error, with the
// suggestion name(a,x).
Expr* inTheOnlyVariable(Expr* call) {
  Expr* a = call->child(0);
  WString name;
  if (!findSingleVariable(a, name) || name.empty()) {
    WString suggestion = functionName(call->tag);
    suggestion += u"(";
    suggestion += printedText(a);
    suggestion += u",x)";
    return fail(call->tag, messages::kSpecifyVariable, suggestion);
  }
  return dispatchBuiltin(callWith(call->tag, {a, symbol(name)}));
}

// Polynomial shape (numbers, symbols, sums and products of polynomials,
// powers with a number base or a positive integer exponent); equations,
// lists and calls are not polynomials.
bool isPolynomialShape(const Expr* e, int depth) {
  if (depth > kMaxExprDepth) return false;
  switch (e->kind) {
    case ExprKind::Number:
    case ExprKind::Symbol:
      return true;
    case ExprKind::Sum:
    case ExprKind::Product:
      for (uint32_t i = 0; i < e->count; ++i) {
        if (!isPolynomialShape(e->child(i), depth + 1)) return false;
      }
      return true;
    case ExprKind::Power:
      if (e->count != 1) return false;
      if (e->child(0)->kind == ExprKind::Number) return true;
      return e->value.isRealInteger() && e->value.re > 0 && isPolynomialShape(e->child(0), depth + 1);
    case ExprKind::List:
    case ExprKind::Equation:
    case ExprKind::Relation:
    case ExprKind::Call:
    case ExprKind::Table:
    case ExprKind::FractionBox:
      return false;
  }
  return false;
}

// Solve with two or more arguments: equations only → the linear system;
// (eq, x) → the native solver, then the library's "pSolve" (polynomials) or
// "TrigSolve"; three numbers → the quadratic formula; (eq, x, start) → the
// library's "nSolve".
Expr* solve(Expr* call) {
  bool allEquations = true;
  for (uint32_t i = 0; i < call->count; ++i) allEquations = allEquations && call->child(i)->kind == ExprKind::Equation;
  if (allEquations) {
    Expr* solved = solveLinearSystem(call);
    return solved ? solved : forward(call);
  }
  Expr* a = call->child(0);
  Expr* b = call->child(1);
  if (call->count == 2 && b->kind == ExprKind::Symbol) {
    Expr* solved = forward(call);
    if (solved || errorRecord().hasError()) return solved;
    const char* library = isPolynomialShape(a, 0) ? "pSolve" : "TrigSolve";
    return callLibraryFunction(toWString(library), listOfArguments({deepCopy(a), b}));
  }
  if (call->count == 3) {
    if (isFiniteNumber(a) && isFiniteNumber(b) && isFiniteNumber(call->child(2))) return forward(call);
    if (b->kind == ExprKind::Symbol) {
      return callLibraryFunction(u"nSolve", listOfArguments({a, b, call->child(2)}));
    }
  }
  return nullptr;
}

// Matrix functions of one argument need a matrix, except Transpose (any
// argument), Identity (a size) and the functions of several arguments.
Expr* matrixFunction(Expr* call) {
  const uint8_t id = call->tag;
  const bool needsMatrix = id != FunctionId::Transpose && id != FunctionId::Identity && id != FunctionId::Reshape &&
                           id != FunctionId::MatrixPower && id != FunctionId::Dot && id != FunctionId::Cross;
  if (needsMatrix && call->count == 1 && !isMatrix(call->child(0))) {
    return fail(id, messages::kNotAMatrix);
  }
  return forward(call);
}

Expr* differentiate(Expr* call) {
  if (call->count == 1) return inTheOnlyVariable(call);
  if (call->count < 2 || call->count > 3) return nullptr;
  if (call->child(1)->kind != ExprKind::Symbol) return fail(call->tag, messages::kSecondNotVariable);
  if (call->count == 3) {
    long long n = 0;
    if (!builtin::integerArgument(call->child(2), n)) return nullptr;
    if (n <= 0) return call->child(0);
  }
  return forward(call);
}

// Integrate: the integration family first; what it leaves goes to the
// library function "Integrate" with the call's arguments.
Expr* integrate(Expr* call) {
  Expr* integrated = forward(call);
  if (integrated || errorRecord().hasError()) return integrated;
  Expr* arguments = list(call->count);
  for (uint32_t i = 0; i < arguments->count; ++i) arguments->children[i] = call->child(i);
  return callLibraryFunction(u"Integrate", arguments);
}

Expr* integrateOrLimit(Expr* call) {
  const uint8_t id = call->tag;
  if (id == FunctionId::SimpleIntegrate && call->count == 1) return inTheOnlyVariable(call);
  if (id == FunctionId::SimpleIntegrate && call->count == 2 && call->child(1)->kind != ExprKind::Symbol) {
    WString message(messages::kSecondIs);
    message += printedText(call->child(1));
    message += messages::kIsNoVariable;
    errorRecord().recordFunction(id, message);
    return nullptr;
  }
  if (id == FunctionId::SimpleLimit && call->count >= 3 && call->child(1)->kind != ExprKind::Symbol) {
    return fail(id, messages::kSecondNotVariable);
  }
  return forward(call);
}

// Sum and Product over a range: the polynomial family (numeric ranges, the
// closed form of a polynomial); a symbolic or infinite bound it leaves goes
// to the library functions "SymbolicSum" and "SymbolicProduct".
Expr* sumOrProduct(Expr* call) {
  Expr* r = forward(call);
  if (r || errorRecord().hasError()) return r;
  if (call->child(1)->kind != ExprKind::Symbol) return nullptr;
  if (isFiniteNumber(call->child(2)) && isFiniteNumber(call->child(3))) return nullptr;
  const char16_t* library = call->tag == FunctionId::Sum ? u"SymbolicSum" : u"SymbolicProduct";
  return callLibraryFunction(library, listOfArguments({call->child(0), call->child(1), call->child(2), call->child(3)}));
}

Expr* polynomialFunction(Expr* call) {
  const uint8_t id = call->tag;
  const bool oneVariable = id == FunctionId::Degree || id == FunctionId::Apart;
  WString only;
  // A constant has degree 0 in any variable.
  if (id == FunctionId::Degree && call->count == 1 && findSingleVariable(call->child(0), only) && only.empty()) {
    return number(0.0);
  }
  if (oneVariable && call->count == 1) return inTheOnlyVariable(call);
  if (id == FunctionId::Degree && call->count == 2 && call->child(1)->kind != ExprKind::Symbol) {
    return fail(id, messages::kSecondNotVariable);
  }
  if (id == FunctionId::IsPoly) {
    if (call->count != 2) return nullptr;
    if (call->child(1)->kind != ExprKind::Symbol || !isPolynomialShape(call->child(0), 0)) return number(0.0);
  }
  return forward(call);
}

// abs, arg and PolishNumber of a List: each element as its own call, so that
// abs({-π}) gives {3.14159…} like abs(-π) does; an element that gives
// nothing keeps its call.
Expr* mapNumericBuiltin(Expr* call) {
  const Expr* items = call->child(0);
  Expr* mapped = list(items->count);
  for (uint32_t i = 0; i < mapped->count; ++i) {  // no slots when the pool is spent
    Expr* element = vantrel::call(call->tag, items->child(i));
    Expr* value = dispatchBuiltin(element);
    if (!value && errorRecord().hasError()) return nullptr;
    mapped->children[i] = value ? value : element;
  }
  return mapped;
}

}  // namespace

void registerBuiltinFamily(BuiltinFamily family, BuiltinFamilyHandler handler) {
  g_families[static_cast<int>(family)] = handler;
}

BuiltinFamilyHandler builtinFamilyHandler(BuiltinFamily family) { return g_families[static_cast<int>(family)]; }

Expr* dispatchBuiltin(Expr* call) {
  using namespace builtin;
  if (!call || call->kind != ExprKind::Call || isUserCall(call) || errorRecord().hasError()) return nullptr;
  const uint8_t id = call->tag;
  const uint32_t argc = call->count;
  if (id == FunctionId::Solve && argc >= 2) return solve(call);
  if (argc == 1 && call->child(0)->kind == ExprKind::List &&
      (id == FunctionId::Abs || id == FunctionId::Arg || id == FunctionId::PolishNumber)) {
    return mapNumericBuiltin(call);
  }
  switch (id) {
    case FunctionId::Abs:
    case FunctionId::Arg:
      return absOrArg(call);
    case FunctionId::Sqrt:
      return squareRoot(call);
    case FunctionId::Re:
    case FunctionId::Im:
      return realOrImaginaryPart(call);
    case FunctionId::Conj:
      return conjugate(call);
    case FunctionId::PolishNumber:
      return polishNumberCall(call);
    case FunctionId::Char:
      return characterCodes(call);
    case FunctionId::DegreeSign:
      return degreeSign(call);
    case FunctionId::Rgb:
      return rgb(call);
    case FunctionId::Norm:
      return norm(call);
    case FunctionId::AddFuncLoop:
    case FunctionId::MultFuncLoop:
      return functionLoop(call);
    case FunctionId::Extract:
    case FunctionId::Delete:
      return extractOrDelete(call);
    case FunctionId::Date:
      return date(call);
    case FunctionId::Simplify:
      return argc == 1 ? simplifyTrigonometric(call->child(0)) : nullptr;
    case FunctionId::Left:
    case FunctionId::Right:
      return equationSide(call);
    case FunctionId::Part:
      return part(call);
    case FunctionId::Constant:
      return constantValue(call);
    case FunctionId::Variables:
      return variables(call);
    case FunctionId::Choose:
      return choose(call);
    case FunctionId::Sum:
    case FunctionId::Product:
      if (argc == 1) return sumOfList(call);
      return argc == 4 ? sumOrProduct(call) : nullptr;
    case FunctionId::SeriesSum:
    case FunctionId::SeriesProduct:
      return seriesFamily(call);
    case FunctionId::Eval:
      return evalAt(call);
    case FunctionId::Value:
      return valueOfText(call);
    case FunctionId::Insert:
      return insert(call);
    case FunctionId::Caps:
      return caps(call);
    case FunctionId::Replace:
      return replace(call);
    case FunctionId::String:
      return joinedString(call);
    case FunctionId::Length:
      return length(call);
    case FunctionId::Head:
      return head(call);
    case FunctionId::Operands:
      return operands(call);
    case FunctionId::Table:
      return table(call);
    case FunctionId::Size:
      return size(call);
    case FunctionId::LoadList:
    case FunctionId::LoadMatrix:
      return loadNumbers(call);
    case FunctionId::Zeros:
    case FunctionId::Ones:
    case FunctionId::Matrix:
      return filledMatrix(call);
    case FunctionId::Random:
      return randomNumbers(call);
    case FunctionId::Number:
      return numberValue(call);
    case FunctionId::List:
      return listOf(call);
    case FunctionId::Append:
      return append(call);
    case FunctionId::IsNumber:
      return isNumberTest(call);
    case FunctionId::IsList:
    case FunctionId::IsMatrix:
      return isListTest(call);
    case FunctionId::Sort:
      return sortList(call);
    case FunctionId::Reverse:
      return reverseList(call);
    case FunctionId::Setting:
      return setting(call);
    case FunctionId::D:
      return differentiate(call);
    case FunctionId::SimpleLimit:
    case FunctionId::NIntegrate:
    case FunctionId::SimpleIntegrate:
      return integrateOrLimit(call);
    case FunctionId::Integrate:
      return integrate(call);
    case FunctionId::Solve:
      return argc == 1 ? inTheOnlyVariable(call) : nullptr;
    case FunctionId::Degree:
    case FunctionId::Apart:
    case FunctionId::IsPoly:
      return polynomialFunction(call);
    default:
      break;
  }
  if (functionFamily(id) == FunctionFamily::Matrices) return matrixFunction(call);
  return forward(call);
}

}  // namespace vantrel
