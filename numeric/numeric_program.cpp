#include "numeric/numeric_program.h"

#include "core/complex_power.h"
#include "core/function_id.h"
#include "numeric/function_evaluation.h"
#include "numeric/gamma.h"

namespace vantrel {

namespace {

ProgramUserFunctionEvaluator g_userEvaluator = nullptr;
ProgramUserFunctionResolver g_userResolver = nullptr;

// The stack of one run: a cursor over the caller's buffer that refuses to
// grow past it or to pop below its bottom.
class RunStack {
 public:
  explicit RunStack(std::span<Complex> buffer) : m_buffer(buffer) {}

  bool push(Complex z) {
    if (m_size == m_buffer.size()) return false;
    m_buffer[m_size++] = z;
    return true;
  }
  bool has(size_t count) const { return m_size >= count; }
  Complex& top() { return m_buffer[m_size - 1]; }
  // The `count` values on top, deepest first.
  Complex* topValues(size_t count) { return m_buffer.data() + (m_size - count); }
  // Replaces the `count` values on top by `z` (count >= 1, checked by has()).
  void replace(size_t count, Complex z) {
    m_size -= count - 1;
    top() = z;
  }
  size_t size() const { return m_size; }

 private:
  std::span<Complex> m_buffer;
  size_t m_size = 0;
};

std::optional<Complex> inputValue(const ProgramInputs& inputs, WChar variable) {
  if (variable == 0) return std::nullopt;
  for (const ProgramInput& slot : inputs) {
    if (slot.variable == variable) return slot.value;
  }
  return std::nullopt;
}

// The binary operators and "^": the left operand is the deeper value.
std::optional<Complex> combine(int code, Complex a, Complex b) {
  switch (code) {
    case ProgramOperator::Multiply: return a * b;
    case ProgramOperator::Add: return a + b;
    case ProgramOperator::Subtract: return a - b;
    case ProgramOperator::Divide: return a / b;
    // Squaring is the common case of iterated formulas: one multiplication.
    case ProgramOperator::Power: return b.equalsReal(2) ? a * a : power(a, b);
    case ProgramOperator::Exponent: return a * power(Complex(10), b);
    default: return std::nullopt;
  }
}

bool runOperator(int code, RunStack& stack) {
  switch (code) {
    case ProgramOperator::ImaginaryUnit:
      return stack.push(Complex(0, 1));
    case ProgramOperator::Negate:
      if (!stack.has(1)) return false;
      stack.top().negate();
      return true;
    case ProgramOperator::Factorial:
      // x! is defined here for reals only (through Γ(x + 1) off the
      // integers); a non-real argument has no value in this runner.
      if (!stack.has(1) || !stack.top().isReal()) return false;
      stack.top() = Complex(factorial(stack.top().re));
      return true;
    default: {
      if (!stack.has(2)) return false;
      const Complex* operands = stack.topValues(2);
      const std::optional<Complex> value = combine(code, operands[0], operands[1]);
      if (!value) return false;
      stack.replace(2, *value);
      return true;
    }
  }
}

// Two-argument built-ins with a value for these arguments: the angle of the
// point (a, b), in the run's angle unit, and the counting functions of reals.
std::optional<Complex> function2(int id, Complex a, Complex b, AngleMode mode) {
  switch (id) {
    case FunctionId::Atan: {
      std::optional<Complex> angle = evaluateFunction2(FunctionId::Atan, a, b);
      if (angle) angle->scale(radiansToAngle(mode));
      return angle;
    }
    case FunctionId::NPr:
    case FunctionId::NCr:
      // Their values are defined on reals; the imaginary parts would be dropped.
      if (!a.isReal() || !b.isReal()) return std::nullopt;
      return evaluateFunction2(static_cast<uint8_t>(id), a, b);
    default:
      return std::nullopt;
  }
}

bool runFunction(const ProgramEntry& entry, AngleMode mode, RunStack& stack) {
  const int argc = entry.argumentCount;
  if (entry.code < 0 || entry.code > UINT8_MAX || argc < 1 || !stack.has(static_cast<size_t>(argc))) {
    return false;
  }
  const auto id = static_cast<uint8_t>(entry.code);
  std::optional<Complex> value;
  if (argc == 1) {
    // Factorial takes the real part of its argument; a non-real one has no
    // value here (as for the "!" operator).
    if (id == FunctionId::Factorial && !stack.top().isReal()) return false;
    value = evaluateProgramFunction(id, stack.top(), mode);
  } else if (argc == 2) {
    const Complex* args = stack.topValues(2);
    value = function2(id, args[0], args[1], mode);
  }
  if (!value) return false;
  stack.replace(static_cast<size_t>(argc), *value);
  return true;
}

bool runUserFunction(const ProgramEntry& entry, RunStack& stack) {
  const int argc = entry.argumentCount;
  if (!g_userEvaluator || argc < 0 || !stack.has(static_cast<size_t>(argc))) return false;
  Complex value;
  if (!g_userEvaluator(entry.code, argc, stack.topValues(static_cast<size_t>(argc)), &value)) {
    return false;
  }
  if (argc == 0) return stack.push(value);
  stack.replace(static_cast<size_t>(argc), value);
  return true;
}

}  // namespace

std::optional<Complex> runComplexProgram(std::span<const ProgramEntry> program,
                                         const ProgramInputs& inputs, AngleMode mode,
                                         std::span<Complex> buffer) {
  RunStack stack(buffer);
  for (const ProgramEntry& entry : program) {
    bool ok = false;
    switch (entry.kind) {
      case ProgramEntryKind::Constant:
        ok = stack.push(Complex(entry.constant));
        break;
      case ProgramEntryKind::Variable: {
        const std::optional<Complex> value = inputValue(inputs, entry.variable);
        ok = value && stack.push(*value);
        break;
      }
      case ProgramEntryKind::Operator:
        ok = runOperator(entry.code, stack);
        break;
      case ProgramEntryKind::Function:
        ok = runFunction(entry, mode, stack);
        break;
      case ProgramEntryKind::UserFunction:
        ok = runUserFunction(entry, stack);
        break;
    }
    if (!ok) return std::nullopt;
  }
  // A well-formed program leaves exactly its result.
  if (stack.size() != 1) return std::nullopt;
  return stack.top();
}

std::optional<double> runProgramOnReals(std::span<const ProgramEntry> program,
                                        const RealProgramInputs& inputs, AngleMode mode,
                                        std::span<Complex> stack) {
  ProgramInputs complexInputs;
  for (size_t i = 0; i < inputs.size(); ++i) {
    complexInputs[i] = {inputs[i].variable, Complex(inputs[i].value)};
  }
  const std::optional<Complex> result = runComplexProgram(program, complexInputs, mode, stack);
  if (!result || result->im != 0) return std::nullopt;
  return result->re;
}

void setProgramUserFunctionEvaluator(ProgramUserFunctionEvaluator evaluator) {
  g_userEvaluator = evaluator;
}
ProgramUserFunctionEvaluator programUserFunctionEvaluator() { return g_userEvaluator; }
void setProgramUserFunctionResolver(ProgramUserFunctionResolver resolver) { g_userResolver = resolver; }
ProgramUserFunctionResolver programUserFunctionResolver() { return g_userResolver; }

}  // namespace vantrel
