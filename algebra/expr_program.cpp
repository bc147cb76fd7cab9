/*
 * Compiles an expression tree once into a postfix list of entries, then evaluates that list at
 * many points. compile clears the program and records the variable name and angle mode. It then
 * walks the tree through emit. Any node without a compiled form empties the program, so compiled()
 * reports false. The evaluation stack is sized once at compile time, and each call of the operator
 * reuses it with the variable slot bound to the sample point.
 */
#include "algebra/expr_program.h"

#include "core/math_constants.h"

#include <cmath>

namespace vantrel {

namespace {

// The character the variable is bound to inside the program: a private-use
// code that no name of the language produces.
constexpr WChar kVariableSlot = 0xE000;

}  // namespace

bool ExprProgram::compile(const Expr* e, WStringView x, AngleMode mode) {
  m_program.clear();
  m_x = WString(x);
  m_mode = mode;
  if (!e || !emit(e, 0)) {
    m_program.clear();
    return false;
  }
  // The stack is sized here, once, so that every later evaluation reuses the same storage.
  m_stack.assign(m_program.size() + 1, Complex(0.0));
  return true;
}

bool ExprProgram::emit(const Expr* e, int depth) {
  if (depth > kMaxExprDepth) return false;
  // A complex constant is emitted as its real part, plus re + im·i when the imaginary part is
  // nonzero: 2+3i gives the entries 2, 3, i, ×, +.
  auto constant = [this](Complex z) {
    m_program.push_back(ProgramEntry::number(z.re));
    if (z.im != 0) {
      m_program.push_back(ProgramEntry::number(z.im));
      m_program.push_back(ProgramEntry::op(ProgramOperator::ImaginaryUnit));
      m_program.push_back(ProgramEntry::op(ProgramOperator::Multiply));
      m_program.push_back(ProgramEntry::op(ProgramOperator::Add));
    }
  };
  switch (e->kind) {
    case ExprKind::Number:
      if (!isFiniteNumber(e)) return false;
      constant(e->value);
      return true;
    case ExprKind::Symbol: {
      if (e->nameView() == m_x) {
        m_program.push_back(ProgramEntry::variableOf(kVariableSlot));
        return true;
      }
      double value = 0;
      // Any other symbol compiles only when it is a single character that constantSignValue maps
      // to a number; a longer name or an unknown character fails the compile.
      if (e->nameView().size() != 1 || !constantSignValue(e->name[0], value)) return false;
      m_program.push_back(ProgramEntry::number(value));
      return true;
    }
    case ExprKind::Sum:
    case ExprKind::Product: {
      const bool isSum = e->kind == ExprKind::Sum;
      const int op = isSum ? ProgramOperator::Add : ProgramOperator::Multiply;
      // An empty sum or product is just its numeric value.
      if (e->count == 0) {
        constant(e->value);
        return true;
      }
      for (uint32_t i = 0; i < e->count; ++i) {
        if (!emit(e->child(i), depth + 1)) return false;
        // The operator follows each child after the first, so children a, b, c give a b + c +.
        if (i > 0) m_program.push_back(ProgramEntry::op(op));
      }
      // The node's value is its numeric term or coefficient; it is appended only when it differs
      // from the identity, 0 for sums and 1 for products.
      if (e->value != Complex(isSum ? 0.0 : 1.0)) {
        constant(e->value);
        m_program.push_back(ProgramEntry::op(op));
      }
      return true;
    }
    case ExprKind::Power:
      // A one-child power keeps its exponent in value, so it compiles as child, exponent, ^.
      if (e->count == 1) {
        if (!emit(e->child(0), depth + 1)) return false;
        constant(e->value);
        m_program.push_back(ProgramEntry::op(ProgramOperator::Power));
        return true;
      }
      // Several children form a tower, and it compiles only when its value is 1.
      if (e->count < 2 || e->value != Complex(1.0)) return false;
      // a^b^c is a^(b^c): postfix a b c ^ ^
      for (uint32_t i = 0; i < e->count; ++i) {
        if (!emit(e->child(i), depth + 1)) return false;
      }
      for (uint32_t i = 1; i < e->count; ++i) m_program.push_back(ProgramEntry::op(ProgramOperator::Power));
      return true;
    case ExprKind::Call:
      if (isUserCall(e) || e->count < 1 || e->count > 2) return false;
      for (uint32_t i = 0; i < e->count; ++i) {
        if (!emit(e->child(i), depth + 1)) return false;
      }
      m_program.push_back(ProgramEntry::function(e->tag, static_cast<int>(e->count)));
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

std::optional<Complex> ExprProgram::operator()(Complex t) {
  if (m_program.empty()) return std::nullopt;
  ProgramInputs inputs{};
  inputs[0] = {kVariableSlot, t};
  const std::optional<Complex> y = runComplexProgram(m_program, inputs, m_mode, m_stack);
  // A non-finite part counts as a failed sample, the same as a failed run.
  if (!y || !std::isfinite(y->re) || !std::isfinite(y->im)) return std::nullopt;
  return y;
}

}  // namespace vantrel
