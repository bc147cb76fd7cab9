// PlotEvaluator: one plotted expression, compiled once and sampled many times.
//
// Key concepts
// - compile(text) runs the language's compiler over the printed text of the
//   expression and translates its byte code into a postfix program of
//   ProgramEntry records (numeric/numeric_program.h): constants, variables by
//   character, operators, built-in functions by id and user functions by the
//   host's index. A name of more than one character (other than "pi") or a
//   user function the host does not know fails the compilation.
// - Three variable slots (character, value) are bound before each run: the
//   plot variables in slots 0 and 1, the time `T` or a third variable in 2.
// - evaluate() runs the program on doubles with a stack sized at compile
//   time: nothing is allocated per sample. A text with the imaginary unit is
//   run instead through the numeric library's complex runner, and a sample
//   counts only when its imaginary part is exactly 0.
// - A failed sample is an ordinary outcome: error() tells why (4 for an
//   unsupported operation, an unbound variable or a wrong argument count, 18
//   for a result that is not finite) and the caller stores a missing sample.
// - The angle unit of the circular functions is read once per run from the
//   global angle mode (core/eval_mode.h); the graph view forces radians while
//   it samples when the option "Always graph in radians" is on.
#pragma once

#include "core/complex.h"
#include "core/wstring.h"
#include "numeric/numeric_program.h"

#include <cstdint>
#include <vector>

namespace vantrel {

struct Instr;

class PlotEvaluator {
 public:
  enum Error : int {
    NoError = 0,
    Unsupported = 4,  // unsupported operation, unknown variable, wrong argument count
    NotFinite = 18,   // the result is infinite or NaN
  };
  static constexpr int kSlotCount = 3;
  // Most arguments a built-in call inside a program may take.
  static constexpr int kMaxArguments = 32;

  // Compiles `text` (one expression in the language's text form); false when
  // it does not compile, which leaves the evaluator empty. Variable slots keep
  // their bindings.
  bool compile(WStringView text);
  bool compiled() const { return !m_program.empty(); }
  void clear();

  void bind(int slot, WChar variable, double value);
  // Changes only the value of a slot already bound (the sampling loop).
  void setValue(int slot, double value) { m_slots[slot].value = value; }

  // Runs the program; false on failure, with error() telling why.
  bool evaluate(double& out);
  int error() const { return m_error; }

  bool usesVariable(WChar variable) const;
  bool complexMode() const { return m_complexMode; }
  const std::vector<ProgramEntry>& program() const { return m_program; }

 private:
  // The real runner's instruction: the program entry decoded once, so the
  // sampling loop dispatches on a small dense code.
  struct Step {
    uint8_t op = 0;
    uint8_t id = 0;        // function id for calls
    uint16_t argc = 0;
    int index = 0;         // variable slot (-1 unbound) or user-function index
    double value = 0;      // constants
    WChar variable = 0;    // variables: the character of the name
  };

  bool append(const ProgramEntry& entry);
  void resolveSlots();
  bool runReal(double& out);
  bool runComplex(double& out);

  std::vector<ProgramEntry> m_program;
  std::vector<Step> m_steps;
  std::vector<double> m_stack;
  std::vector<Complex> m_complexStack;
  std::vector<Complex> m_arguments;  // user-function arguments
  RealProgramInputs m_slots{};
  bool m_slotsResolved = false;
  bool m_complexMode = false;
  int m_error = NoError;
};

}  // namespace vantrel
