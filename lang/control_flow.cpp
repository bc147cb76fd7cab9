#include "lang/control_flow.h"

#include "core/function_id.h"

namespace vantrel {

bool FrameStack::push(const ControlFrame& frame) {
  if (m_size == kMaxControlFrames) return false;
  m_frames[m_size++] = frame;
  return true;
}

bool opensBlock(uint8_t code) {
  return code == FunctionId::Loop || code == FunctionId::If || code == FunctionId::While;
}

size_t skipToMatchingEnd(const std::vector<Instr>& code, size_t from) {
  int level = 0;
  for (size_t k = from; k < code.size(); ++k) {
    const Instr& in = code[k];
    if (in.op != InstrClass::StatementInstr) continue;
    if (opensBlock(in.code)) {
      ++level;
    } else if (in.code == StatementCode::End) {
      if (level == 0) return k + 1;
      --level;
    }
  }
  return code.size();
}

FalseBranch skipFalseBranch(const std::vector<Instr>& code, size_t from) {
  int level = 0;
  for (size_t k = from; k < code.size(); ++k) {
    const Instr& in = code[k];
    if (in.op != InstrClass::StatementInstr) continue;
    if (opensBlock(in.code)) {
      ++level;
    } else if (in.code == StatementCode::End) {
      if (level == 0) return {k + 1, in.argc, false};
      --level;
    } else if (level == 0 && in.code == FunctionId::ElseIf) {
      // Run the "else if" condition; its call repeats this step.
      return {k + 1, in.argc, false};
    } else if (level == 0 && in.code == StatementCode::Else) {
      return {k + 1, in.argc, true};
    }
  }
  return {code.size(), -1, false};
}

}  // namespace vantrel
