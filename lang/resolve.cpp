#include "lang/resolve.h"

#include "core/function_id.h"
#include "lang/classify.h"

#include <algorithm>

namespace vantrel {
namespace {

namespace Op = OperatorCode;

// The end of the statement that starts at `start` (the next statement start,
// or the end of the array).
size_t statementEnd(const std::vector<Instr>& code, size_t start) {
  size_t end = start + 1;
  while (end < code.size() && code[end].op != InstrClass::StatementInstr) ++end;
  return end;
}

// For a plain statement f(p1, ..., pn) = body in [start, end): marks every
// name instruction of the statement that spells one of p1..pn.
void markDefinitionParameters(const std::vector<Instr>& code, size_t start, size_t end,
                              std::vector<ResolvedInstr>& resolved) {
  if (end - start < 3) return;
  const Instr& last = code[end - 1];
  if (last.op != InstrClass::OperatorInstr || last.code != Op::Assign) return;
  const size_t rightStart = operandStart(code, start + 1, end - 1, 1);
  if (rightStart <= start + 1) return;
  const Instr& head = code[rightStart - 1];
  if (head.op != InstrClass::CallInstr || head.code != FunctionId::DefinitionHead) return;
  const size_t argsStart = operandStart(code, start + 1, rightStart - 1, head.argc);
  std::vector<WStringView> params;
  for (size_t k = argsStart; k < rightStart - 1; ++k)
    if (code[k].op == InstrClass::NameInstr) params.push_back(code[k].text);
  if (params.empty()) return;
  for (size_t k = start + 1; k < end; ++k) {
    if (code[k].op != InstrClass::NameInstr) continue;
    if (std::find(params.begin(), params.end(), WStringView(code[k].text)) != params.end())
      resolved[k].definitionParameter = true;
  }
}

// The instruction that wrote the first of the `argc` arguments of the call at
// `callIndex` as a plain name, or -1 when it was written otherwise.
int32_t firstArgumentName(const std::vector<Instr>& code, size_t statementStart, size_t callIndex, int argc) {
  if (argc < 1) return -1;
  const size_t first = operandStart(code, statementStart, callIndex, argc);
  if (first >= callIndex) return -1;
  const Instr& in = code[first];
  if (in.op != InstrClass::NameInstr && in.op != InstrClass::TargetInstr) return -1;
  const size_t next = operandStart(code, statementStart, callIndex, argc - 1);
  const bool single = argc == 1 ? first + 1 == callIndex : next == first + 1;
  return single ? static_cast<int32_t>(first) : -1;
}

bool takesNameArgument(uint8_t id) {
  return id == FunctionId::Loop || id == FunctionId::Trace || id == FunctionId::Call || id == FunctionId::Function;
}

// Whether the call's first argument names the variables of parameter
// controls: CheckBox(var [, checked]), Scroll(var, min, max [, step]) and
// Animate(var, start, end [, step]) (Animate(n) sets a period instead).
bool takesControlVariables(uint8_t id, int argc) {
  if (id == FunctionId::CheckBox) return argc >= 1;
  return (id == FunctionId::Scroll || id == FunctionId::Animate) && argc >= 3;
}

// Marks the names the first argument of the call at `callIndex` is written
// as (one name, or a list of plain names), so each pushes its symbol even
// when a variable of that name has a value.
void holdControlVariables(const std::vector<Instr>& code, size_t statementStart, size_t callIndex, int argc,
                          std::vector<ResolvedInstr>& resolved) {
  const size_t first = operandStart(code, statementStart, callIndex, argc);
  const size_t end = argc == 1 ? callIndex : operandStart(code, statementStart, callIndex, argc - 1);
  if (first >= end) return;
  if (end == first + 1) {
    if (code[first].op == InstrClass::NameInstr) resolved[first].heldName = true;
    return;
  }
  const Instr& last = code[end - 1];
  if (last.op != InstrClass::OperatorInstr || last.code != Op::MakeList || first + last.argc + 1 != end) return;
  for (size_t k = first; k + 1 < end; ++k) {
    if (code[k].op != InstrClass::NameInstr) return;
  }
  for (size_t k = first; k + 1 < end; ++k) resolved[k].heldName = true;
}

}  // namespace

SettingWord settingWordOf(WStringView text) {
  if (text == u"time") return SettingWord::Time;
  if (text == u"reset") return SettingWord::Reset;
  if (text == u"degrees") return SettingWord::Degrees;
  if (text == u"radians") return SettingWord::Radians;
  if (text == u"numerical") return SettingWord::Numerical;
  if (text == u"symbolic") return SettingWord::Symbolic;
  if (text == u"ans") return SettingWord::Ans;
  if (text == u"time=") return SettingWord::TimeAssign;
  return SettingWord::Unknown;
}

std::vector<ResolvedInstr> resolveInstrs(const std::vector<Instr>& code) {
  std::vector<ResolvedInstr> resolved(code.size());
  size_t statementStart = 0;
  for (size_t i = 0; i < code.size(); ++i) {
    const Instr& in = code[i];
    switch (in.op) {
      case InstrClass::StatementInstr:
        statementStart = i;
        if (in.code == StatementCode::Plain)
          markDefinitionParameters(code, i, statementEnd(code, i), resolved);
        break;
      case InstrClass::SettingInstr:
        resolved[i].setting = settingWordOf(in.text);
        break;
      case InstrClass::CallInstr:
        if (takesNameArgument(in.code)) resolved[i].nameArgument = firstArgumentName(code, statementStart, i, in.argc);
        if (takesControlVariables(in.code, in.argc)) holdControlVariables(code, statementStart, i, in.argc, resolved);
        break;
      default:
        break;
    }
  }
  return resolved;
}

}  // namespace vantrel
