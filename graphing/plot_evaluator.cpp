#include "graphing/plot_evaluator.h"

#include "core/error_record.h"
#include "core/eval_mode.h"
#include "core/function_id.h"
#include "lang/compiler.h"
#include "lang/instr.h"
#include "lang/stack_machine.h"
#include "lang/variables.h"
#include "graphing/graph_page.h"
#include "numeric/distributions.h"
#include "numeric/function_evaluation.h"
#include "numeric/gamma.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace vantrel {

namespace {

// Decoded operations of the real runner.
enum Op : uint8_t {
  kConst,
  kVar,
  kNeg,
  kAdd,
  kSub,
  kMul,
  kDiv,
  kPow,
  kSquare,  // x^2 as one multiplication (bit-identical to pow(x, 2))
  kFactorial,
  kExponent,  // a·10^b
  kEqual,
  kNotEqual,
  kLessEqual,
  kGreaterEqual,
  kLess,
  kGreater,
  kAnd,
  kOr,
  kFunction1,
  kFunction2,  // atan(y, x), nPr, nCr
  kDistribution,
  kChoose,
  kUser,
  kUnsupported,  // a call the runner has no value for: error 4 when reached
};

constexpr double kPi = std::numbers::pi;

bool isDistribution(int id) { return id >= FunctionId::NormalPdf && id <= FunctionId::GeoCdf; }

// How many values a program entry takes from the stack and leaves on it.
int pops(const ProgramEntry& e) {
  switch (e.kind) {
    case ProgramEntryKind::Constant:
    case ProgramEntryKind::Variable: return 0;
    case ProgramEntryKind::Operator:
      if (e.code == ProgramOperator::ImaginaryUnit) return 0;
      return e.code == ProgramOperator::Negate || e.code == ProgramOperator::Factorial ? 1 : 2;
    case ProgramEntryKind::Function:
    case ProgramEntryKind::UserFunction: return e.argumentCount;
  }
  return 0;
}

double angleToRadians(AngleMode mode) {
  switch (mode) {
    case AngleMode::Degrees: return kPi / 180;
    case AngleMode::Gradians: return kPi / 200;
    case AngleMode::Radians: break;
  }
  return 1;
}

// One-argument functions on a real value. The common ones are computed here
// directly; the rest go through the numeric library's evaluator and count only
// when their value is real. NaN marks "no real value" (error 18 later); false
// means the id has no numeric value at all (error 4).
bool function1(uint8_t id, double x, double toRadians, AngleMode mode, double& out) {
  switch (id) {
    case FunctionId::Cos: out = std::cos(x * toRadians); return true;
    case FunctionId::Sin: out = std::sin(x * toRadians); return true;
    case FunctionId::Tan: out = std::tan(x * toRadians); return true;
    case FunctionId::Cosh: out = std::cosh(x); return true;
    case FunctionId::Sinh: out = std::sinh(x); return true;
    case FunctionId::Tanh: out = std::tanh(x); return true;
    case FunctionId::Exp: out = std::exp(x); return true;
    case FunctionId::Ln: out = std::log(x); return true;
    case FunctionId::Log: out = std::log10(x); return true;
    case FunctionId::Sqrt: out = std::sqrt(x); return true;
    case FunctionId::Abs: out = std::fabs(x); return true;
    case FunctionId::Floor: out = std::floor(x); return true;
    case FunctionId::Ceil: out = std::ceil(x); return true;
    case FunctionId::Sign: out = x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0; return true;
    case FunctionId::Arg: out = x < 0 ? kPi : 0.0; return true;
    default: break;
  }
  const std::optional<Complex> z = evaluateProgramFunction(id, Complex(x), mode);
  if (!z) return false;
  out = z->im == 0 ? z->re : NAN;
  return true;
}

}  // namespace

// Byte code of one expression statement to a program. Names of one
// character are variables, "pi" is π; anything else a plot cannot sample
// (assignments, lists, strings, setting words, other names) fails.
//
// A user function is compiled into the program: its body's text is
// translated with each parameter replaced by the program of its argument.
// Where that is not possible (a body naming something besides its
// parameters, recursion deeper than kMaxInlineDepth, a program grown past
// kMaxInlinedSize) the call goes back to the host at each sample.
namespace {

constexpr int kMaxInlineDepth = 8;
constexpr size_t kMaxInlinedSize = 4096;

struct Parameters {
  const std::vector<WString>* names = nullptr;
  const std::vector<std::vector<ProgramEntry>>* arguments = nullptr;
};

struct UserFunctionSource {
  std::vector<WString> parameters;
  WString body;
};

// The user function of that name in the notebook's variables, with its body
// printed to text.
std::optional<UserFunctionSource> userFunctionSource(WStringView name) {
  const VariableTable* globals = evalState().globals;
  const int slot = globals ? globals->find(name) : -1;
  if (slot < 0) return std::nullopt;
  const Variable& f = globals->at(slot);
  if (!f.isFunction() || !f.root) return std::nullopt;
  return UserFunctionSource{f.params, plotText(f.root)};
}

bool compileQuietly(WStringView text, std::vector<Instr>& code) {
  // The compiler reports a text that does not scan through the error record;
  // here that is only a failed plot, which the caller reports its own way.
  const bool hadError = errorRecord().hasError();
  const bool ok = !text.empty() && compileText(text, code);
  if (!hadError && errorRecord().hasError()) errorRecord().clear();
  return ok;
}

bool translateCode(const std::vector<Instr>& code, std::vector<ProgramEntry>& out, const Parameters& parameters,
                   int depth);

// f(arguments) with its body compiled in; false when it cannot be.
bool inlineCall(const WString& name, std::vector<ProgramEntry>& out, const std::vector<size_t>& starts,
                int argc, int depth) {
  if (depth >= kMaxInlineDepth) return false;
  const std::optional<UserFunctionSource> source = userFunctionSource(name);
  if (!source || source->parameters.size() != static_cast<size_t>(argc)) return false;
  std::vector<std::vector<ProgramEntry>> arguments;
  const size_t first = starts.size() - static_cast<size_t>(argc);
  for (size_t i = first; i < starts.size(); ++i) {
    const size_t end = i + 1 < starts.size() ? starts[i + 1] : out.size();
    arguments.emplace_back(out.begin() + static_cast<std::ptrdiff_t>(starts[i]),
                           out.begin() + static_cast<std::ptrdiff_t>(end));
  }
  std::vector<Instr> bodyCode;
  std::vector<ProgramEntry> body;
  if (!compileQuietly(source->body, bodyCode) ||
      !translateCode(bodyCode, body, Parameters{&source->parameters, &arguments}, depth + 1)) {
    return false;
  }
  const size_t start = argc > 0 ? starts[first] : out.size();
  if (start + body.size() > kMaxInlinedSize) return false;
  out.resize(start);
  out.insert(out.end(), body.begin(), body.end());
  return true;
}

bool translateCode(const std::vector<Instr>& code, std::vector<ProgramEntry>& out, const Parameters& parameters,
                   int depth) {
  struct PendingCall {
    WString name;
    size_t height;  // values on the stack before the arguments
  };
  std::vector<PendingCall> userCalls;
  std::vector<size_t> starts;  // where the program of each stacked value begins
  int statements = 0;
  auto push = [&](const ProgramEntry& entry) {
    const size_t taken = static_cast<size_t>(pops(entry));
    if (taken > starts.size()) return false;
    const size_t start = taken > 0 ? starts[starts.size() - taken] : out.size();
    starts.resize(starts.size() - taken);
    starts.push_back(start);
    out.push_back(entry);
    return true;
  };
  for (const Instr& instr : code) {
    switch (instr.op) {
      case InstrClass::StatementInstr:
        // A statement that ends in a call carries the call's id; control words
        // (else, break, end) have no value to plot.
        if (++statements > 1 || instr.code == StatementCode::Else || instr.code == StatementCode::Break ||
            instr.code == StatementCode::End) {
          return false;
        }
        continue;
      case InstrClass::NumberInstr:
      case InstrClass::ConstantInstr:
        if (!push(ProgramEntry::number(instr.number))) return false;
        continue;
      case InstrClass::InfinityInstr:
        if (!push(ProgramEntry::number(INFINITY))) return false;
        continue;
      case InstrClass::ComplexInfinityInstr:
      case InstrClass::IndeterminateInstr:
        if (!push(ProgramEntry::number(NAN))) return false;
        continue;
      case InstrClass::NameInstr: {
        if (instr.text == u"pi") {
          if (!push(ProgramEntry::number(kPi))) return false;
          continue;
        }
        if (parameters.names) {
          // Inside an inlined body only the parameters may be named.
          const auto& names = *parameters.names;
          const auto it = std::find(names.begin(), names.end(), instr.text);
          if (it == names.end()) return false;
          const std::vector<ProgramEntry>& argument = (*parameters.arguments)[static_cast<size_t>(it - names.begin())];
          starts.push_back(out.size());
          out.insert(out.end(), argument.begin(), argument.end());
          continue;
        }
        if (instr.text.size() != 1 || !push(ProgramEntry::variableOf(instr.text[0]))) return false;
        continue;
      }
      case InstrClass::UserNameInstr:
        if (instr.code != 0) return false;  // derivatives of user functions
        userCalls.push_back({instr.text, starts.size()});
        continue;
      case InstrClass::CallInstr: {
        const int argc = instr.argc;
        if (instr.code == FunctionId::UserFunctionCall) {
          if (userCalls.empty()) return false;
          const PendingCall call = userCalls.back();
          userCalls.pop_back();
          if (call.height + static_cast<size_t>(argc) != starts.size()) return false;
          if (inlineCall(call.name, out, starts, argc, depth)) {
            const size_t start = argc > 0 ? starts[call.height] : out.size();
            starts.resize(call.height);
            starts.push_back(std::min(start, out.size()));
            continue;
          }
          const ProgramUserFunctionResolver resolve = programUserFunctionResolver();
          const std::optional<ProgramUserFunction> f = resolve ? resolve(call.name) : std::nullopt;
          if (!f || f->argumentCount != argc) return false;
          if (!push(ProgramEntry::userFunction(f->index, argc))) return false;
        } else if (instr.code == FunctionId::DegreeSign) {
          // x° = x·π/180
          if (argc != 1 || !push(ProgramEntry::number(kPi / 180)) ||
              !push(ProgramEntry::op(ProgramOperator::Multiply))) {
            return false;
          }
        } else {
          if (argc < 1 || argc > PlotEvaluator::kMaxArguments) return false;
          if (!push(ProgramEntry::function(instr.code, argc))) return false;
        }
        continue;
      }
      case InstrClass::OperatorInstr:
        if (!push(ProgramEntry::op(instr.code))) return false;
        continue;
      default:
        return false;
    }
  }
  return starts.size() == 1 && userCalls.empty() && !out.empty();
}

}  // namespace

void PlotEvaluator::clear() {
  m_program.clear();
  m_steps.clear();
  m_stack.clear();
  m_complexStack.clear();
  m_arguments.clear();
  m_complexMode = false;
  m_slotsResolved = false;
  m_error = NoError;
}

bool PlotEvaluator::compile(WStringView text) {
  clear();
  std::vector<Instr> code;
  std::vector<ProgramEntry> program;
  if (!compileQuietly(text, code) || !translateCode(code, program, Parameters{}, 0)) {
    clear();
    return false;
  }
  for (const ProgramEntry& entry : program) {
    if (!append(entry)) {
      clear();
      return false;
    }
  }
  m_stack.resize(m_program.size());
  m_complexStack.resize(m_program.size());
  return true;
}

bool PlotEvaluator::append(const ProgramEntry& entry) {
  Step step;
  switch (entry.kind) {
    case ProgramEntryKind::Constant:
      step.op = kConst;
      step.value = entry.constant;
      break;
    case ProgramEntryKind::Variable:
      step.op = kVar;
      step.index = -1;
      step.variable = entry.variable;
      break;
    case ProgramEntryKind::Operator:
      switch (entry.code) {
        case ProgramOperator::Negate: step.op = kNeg; break;
        case ProgramOperator::Factorial: step.op = kFactorial; break;
        case ProgramOperator::Multiply: step.op = kMul; break;
        case ProgramOperator::Add: step.op = kAdd; break;
        case ProgramOperator::Subtract: step.op = kSub; break;
        case ProgramOperator::Divide: step.op = kDiv; break;
        case ProgramOperator::Power:
          // A constant exponent 2 becomes one multiplication.
          if (!m_steps.empty() && m_steps.back().op == kConst && m_steps.back().value == 2) {
            m_steps.back() = Step{};
            m_steps.back().op = kSquare;
            m_program.push_back(entry);
            return true;
          }
          step.op = kPow;
          break;
        case ProgramOperator::Exponent: step.op = kExponent; break;
        case ProgramOperator::ImaginaryUnit:
          // Never run in real mode: the unit switches the evaluator to the
          // complex runner.
          m_complexMode = true;
          step.op = kConst;
          break;
        case OperatorCode::Equal: step.op = kEqual; break;
        case OperatorCode::NotEqual: step.op = kNotEqual; break;
        case OperatorCode::LessEqual: step.op = kLessEqual; break;
        case OperatorCode::GreaterEqual: step.op = kGreaterEqual; break;
        case OperatorCode::Less: step.op = kLess; break;
        case OperatorCode::Greater: step.op = kGreater; break;
        case OperatorCode::And: step.op = kAnd; break;
        case OperatorCode::Or: step.op = kOr; break;
        default: return false;
      }
      break;
    case ProgramEntryKind::Function: {
      const int id = entry.code;
      const int argc = entry.argumentCount;
      step.id = static_cast<uint8_t>(id);
      step.argc = static_cast<uint16_t>(argc);
      if (argc == 1 && !isDistribution(id) && id != FunctionId::Choose) {
        step.op = kFunction1;
      } else if (argc == 2 && (id == FunctionId::Atan || id == FunctionId::NPr || id == FunctionId::NCr)) {
        step.op = kFunction2;
      } else if (isDistribution(id) && argc <= 9) {
        step.op = kDistribution;
      } else if (id == FunctionId::Choose) {
        step.op = kChoose;
      } else {
        step.op = kUnsupported;
      }
      break;
    }
    case ProgramEntryKind::UserFunction:
      step.op = kUser;
      step.index = entry.code;
      step.argc = static_cast<uint16_t>(entry.argumentCount);
      if (m_arguments.size() < static_cast<size_t>(entry.argumentCount)) m_arguments.resize(entry.argumentCount);
      break;
  }
  m_program.push_back(entry);
  m_steps.push_back(step);
  return true;
}

void PlotEvaluator::bind(int slot, WChar variable, double value) {
  if (slot < 0 || slot >= kSlotCount) return;
  if (m_slots[slot].variable != variable) m_slotsResolved = false;
  m_slots[slot] = {variable, value};
}

bool PlotEvaluator::usesVariable(WChar variable) const {
  for (const ProgramEntry& e : m_program) {
    if (e.kind == ProgramEntryKind::Variable && e.variable == variable) return true;
  }
  return false;
}

// Points each variable step at the slot bound to its character (the last
// slot wins when two share one), or -1 when none is.
void PlotEvaluator::resolveSlots() {
  for (size_t i = 0; i < m_steps.size(); ++i) {
    if (m_steps[i].op != kVar) continue;
    m_steps[i].index = -1;
    for (int s = 0; s < kSlotCount; ++s) {
      if (m_slots[s].variable != 0 && m_slots[s].variable == m_steps[i].variable) m_steps[i].index = s;
    }
  }
  m_slotsResolved = true;
}

bool PlotEvaluator::evaluate(double& out) {
  m_error = NoError;
  if (m_program.empty()) {
    m_error = Unsupported;
    return false;
  }
  if (!m_slotsResolved) resolveSlots();
  const bool ok = m_complexMode ? runComplex(out) : runReal(out);
  if (ok && !std::isfinite(out)) {
    m_error = NotFinite;
    return false;
  }
  return ok;
}

bool PlotEvaluator::runComplex(double& out) {
  for (const Step& step : m_steps) {
    if (step.op == kVar && step.index < 0) {
      m_error = Unsupported;
      return false;
    }
  }
  const std::optional<double> value =
      runProgramOnReals(m_program, m_slots, angleMode(), std::span<Complex>(m_complexStack));
  if (!value) {
    m_error = NotFinite;
    return false;
  }
  out = *value;
  return true;
}

bool PlotEvaluator::runReal(double& out) {
  const AngleMode mode = angleMode();
  const double toRadians = angleToRadians(mode);
  double* stack = m_stack.data();
  double* top = stack - 1;  // the last pushed value
  for (const Step& step : m_steps) {
    switch (step.op) {
      case kConst: *++top = step.value; break;
      case kVar:
        if (step.index < 0) {
          m_error = Unsupported;
          return false;
        }
        *++top = m_slots[step.index].value;
        break;
      case kNeg: *top = -*top; break;
      case kAdd: top[-1] += *top; --top; break;
      case kSub: top[-1] -= *top; --top; break;
      case kMul: top[-1] *= *top; --top; break;
      case kDiv: top[-1] /= *top; --top; break;
      case kPow: top[-1] = std::pow(top[-1], *top); --top; break;
      case kSquare: *top *= *top; break;
      case kFactorial: *top = factorial(*top); break;
      case kExponent: top[-1] *= std::pow(10.0, *top); --top; break;
      case kEqual: top[-1] = top[-1] == *top; --top; break;
      case kNotEqual: top[-1] = top[-1] != *top; --top; break;
      case kLessEqual: top[-1] = top[-1] <= *top; --top; break;
      case kGreaterEqual: top[-1] = top[-1] >= *top; --top; break;
      case kLess: top[-1] = top[-1] < *top; --top; break;
      case kGreater: top[-1] = top[-1] > *top; --top; break;
      case kAnd: top[-1] = top[-1] != 0 && *top != 0; --top; break;
      case kOr: top[-1] = top[-1] != 0 || *top != 0; --top; break;
      case kFunction1:
        if (!function1(step.id, *top, toRadians, mode, *top)) {
          m_error = Unsupported;
          return false;
        }
        break;
      case kFunction2: {
        std::optional<Complex> z = evaluateFunction2(step.id, Complex(top[-1]), Complex(*top));
        if (!z) {
          m_error = Unsupported;
          return false;
        }
        if (step.id == FunctionId::Atan) z->scale(radiansToAngle(mode));
        --top;
        *top = z->im == 0 ? z->re : NAN;
        break;
      }
      case kDistribution: {
        top -= step.argc - 1;
        const std::optional<double> p = distribution(step.id, std::span<const double>(top, step.argc));
        if (!p) {
          m_error = Unsupported;
          return false;
        }
        *top = *p;
        break;
      }
      case kChoose: {
        // Choose(test1, value1, test2, value2, ...): the value of the first
        // pair whose test is non-zero.
        if (step.argc % 2 != 0) {
          m_error = Unsupported;
          return false;
        }
        top -= step.argc - 1;
        int pair = 0;
        while (pair < step.argc && top[pair] == 0) pair += 2;
        if (pair >= step.argc) {
          m_error = Unsupported;
          return false;
        }
        *top = top[pair + 1];
        break;
      }
      case kUser: {
        const ProgramUserFunctionEvaluator call = programUserFunctionEvaluator();
        const int argc = step.argc;
        top -= argc - 1;
        for (int i = 0; i < argc; ++i) m_arguments[i] = Complex(top[i]);
        Complex value;
        if (!call || !call(step.index, argc, m_arguments.data(), &value)) {
          m_error = Unsupported;
          return false;
        }
        *top = value.im == 0 ? value.re : NAN;
        break;
      }
      case kUnsupported:
      default:
        m_error = Unsupported;
        return false;
    }
  }
  out = *top;
  return true;
}

}  // namespace vantrel
