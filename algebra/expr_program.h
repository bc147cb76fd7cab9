// ExprProgram: a tree in one variable compiled once into the numeric
// library's postfix program (numeric/numeric_program.h) and then evaluated at
// many points without substituting into the tree or canonicalizing.
//
// Key concepts:
// - Numbers, the variable, the constants π, ℯ and γ, sums, products, powers
//   and one- and two-argument calls of built-in functions compile; anything
//   else (another symbol, a list, a user function, an infinity) makes the
//   compile fail, and the caller falls back to its own way or gives up.
// - A sample evaluates in the angle mode given at compile time, like the
//   stack machine would evaluate the tree with the variable replaced.
// - A sample fails (nothing) where the runner gives no value: outside a
//   function's domain of definition, or a non-finite result.
#pragma once

#include "core/complex.h"
#include "core/eval_mode.h"
#include "core/expr.h"
#include "core/wstring.h"
#include "numeric/numeric_program.h"

#include <optional>
#include <vector>

namespace vantrel {

class ExprProgram {
 public:
  // Compiles e in the variable x; false (and an empty program) when some
  // node has no compiled form.
  bool compile(const Expr* e, WStringView x, AngleMode mode);
  bool compiled() const { return !m_program.empty(); }

  // The value at x = t; nothing when the run fails or the value is not
  // finite.
  std::optional<Complex> operator()(Complex t);

 private:
  bool emit(const Expr* e, int depth);

  std::vector<ProgramEntry> m_program;
  std::vector<Complex> m_stack;
  WString m_x;
  AngleMode m_mode = AngleMode::Radians;
};

}  // namespace vantrel
