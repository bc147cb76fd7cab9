// Compiled numeric programs: the postfix code that plots and fractal formulas
// are compiled to once and then run for every sample, and the runner that
// executes such a program on complex values.
//
// Key concepts
// - A program is a flat list of ProgramEntry records in postfix order. The
//   plot evaluator builds it from the lexer's tokens; this file only defines
//   the record and runs it.
// - A run binds up to three variables (ProgramInput: character code and
//   value), keeps a stack of Complex values in a buffer the caller owns, and
//   gives the top of the stack, or nothing when the run fails.
// - A failed run is an ordinary outcome (a sample outside a function's
//   reach, an unbound variable, a malformed program); nothing is reported and
//   nothing is written outside the caller's buffer.
// - Calls of user functions (functions the user defined in the notebook) go
//   back to the host through a process-wide evaluator that the application
//   registers at start-up, together with the resolver the compiler uses to
//   turn a name into (index, argument count).
#pragma once

#include "core/complex.h"
#include "core/eval_mode.h"
#include "core/wstring.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace vantrel {

enum class ProgramEntryKind : uint8_t {
  Operator = 1,       // `code` is the operator code
  Constant = 2,       // pushes `constant`
  Variable = 4,       // pushes the input whose character is `variable`
  Function = 5,       // built-in function: `code` is the function id
  UserFunction = 11,  // `code` is the host's index of the user function
};

// The operator codes a program carries (the lexer's codes).
namespace ProgramOperator {
inline constexpr int Negate = 1;           // unary minus
inline constexpr int Factorial = 33;       // postfix "!"
inline constexpr int Multiply = 42;        // "*"
inline constexpr int Add = 43;             // "+"
inline constexpr int Subtract = 45;        // "-"
inline constexpr int Divide = 47;          // "/"
inline constexpr int Power = 94;           // "^"
inline constexpr int ImaginaryUnit = 100;  // pushes i
inline constexpr int Exponent = 137;       // a·10^b (scientific notation aEb)
}  // namespace ProgramOperator

struct ProgramEntry {
  ProgramEntryKind kind = ProgramEntryKind::Constant;
  int code = 0;           // operator code, function id or user-function index
  int argumentCount = 0;  // functions and user functions
  double constant = 0;    // constants
  WChar variable = 0;     // variables: the character code of the name

  static constexpr ProgramEntry op(int code) { return {ProgramEntryKind::Operator, code, 0, 0, 0}; }
  static constexpr ProgramEntry number(double x) { return {ProgramEntryKind::Constant, 0, 0, x, 0}; }
  static constexpr ProgramEntry variableOf(WChar c) { return {ProgramEntryKind::Variable, 0, 0, 0, c}; }
  static constexpr ProgramEntry function(int id, int argc) {
    return {ProgramEntryKind::Function, id, argc, 0, 0};
  }
  static constexpr ProgramEntry userFunction(int index, int argc) {
    return {ProgramEntryKind::UserFunction, index, argc, 0, 0};
  }
};

// One bound variable. A slot whose character is 0 is unused and matches no
// variable entry.
template <typename Value>
struct ProgramSlot {
  WChar variable = 0;
  Value value{};
};
using ProgramInput = ProgramSlot<Complex>;
using ProgramInputs = std::array<ProgramInput, 3>;
using RealProgramInputs = std::array<ProgramSlot<double>, 3>;

// Runs `program` with `stack` as its evaluation stack: a buffer of one Complex
// per entry is always enough, and the run never allocates. The run fails
// (nothing) on an unbound variable, an operator or function the runner does
// not evaluate, a failed user-function call, a stack that underflows or would
// outgrow `stack`, and a program that does not leave exactly one value. The
// angle mode scales the arguments and results of the circular functions.
std::optional<Complex> runComplexProgram(std::span<const ProgramEntry> program,
                                         const ProgramInputs& inputs, AngleMode mode,
                                         std::span<Complex> stack);

// The run of a plot sample with real inputs: the result counts only when its
// imaginary part is exactly 0 (a non-real value is no point of a real graph).
std::optional<double> runProgramOnReals(std::span<const ProgramEntry> program,
                                        const RealProgramInputs& inputs, AngleMode mode,
                                        std::span<Complex> stack);

// --- User functions --------------------------------------------------------

// Evaluates user function `index` on `argc` arguments; false when it cannot
// give a number. Called on the thread that runs the program.
using ProgramUserFunctionEvaluator = bool (*)(int index, int argc, const Complex* args, Complex* out);

struct ProgramUserFunction {
  int index = 0;
  int argumentCount = 0;
};
// Turns the name of a user function, met while compiling a program, into its
// index and argument count; nothing when there is no such function.
using ProgramUserFunctionResolver = std::optional<ProgramUserFunction> (*)(WStringView name);

// The process-wide registration points; nullptr unregisters. Without an
// evaluator every user-function call fails its run.
void setProgramUserFunctionEvaluator(ProgramUserFunctionEvaluator evaluator);
ProgramUserFunctionEvaluator programUserFunctionEvaluator();
void setProgramUserFunctionResolver(ProgramUserFunctionResolver resolver);
ProgramUserFunctionResolver programUserFunctionResolver();

}  // namespace vantrel
