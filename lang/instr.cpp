/*
 * Derives facts about instructions from their class and code: a class's printed name, how many
 * stack values an instruction takes and leaves, whether an array keeps the stack balanced, and
 * which classes carry text. hasBalancedStack builds on instrPops and instrPushes, and isInstrClass
 * builds on the "?" that instrClassName returns.
 */
#include "lang/instr.h"

#include "core/function_id.h"

namespace vantrel {

std::string_view instrClassName(InstrClass op) {
  switch (op) {
#define VANTREL_INSTR_NAME(name, value) \
  case InstrClass::name:                \
    return #name;
    VANTREL_INSTR_CLASSES(VANTREL_INSTR_NAME)
#undef VANTREL_INSTR_NAME
  }
  // Reached for any value outside the class list, which is how isInstrClass rejects a byte read
  // from a file.
  return "?";
}

int instrPops(const Instr& instr) {
  switch (instr.op) {
    case InstrClass::OperatorInstr:
      switch (instr.code) {
        case OperatorCode::ImaginaryUnit:
          return 0;
        case OperatorCode::MakeList:
          return instr.argc;
        case OperatorCode::Negate:
        case OperatorCode::Increment:
        case OperatorCode::Decrement:
        case OperatorCode::Factorial:
        case OperatorCode::Prime:
          return 1;
        default:
          return 2;
      }
    case InstrClass::CallInstr:
      // The comparison adds 1 for the name pushed before a user call's arguments: f(a,b) with argc
      // 2 pops 3.
      return instr.argc + (instr.code == FunctionId::UserFunctionCall ||
                           instr.code == FunctionId::DefinitionHead);
    default:
      return 0;
  }
}

int instrPushes(const Instr& instr) { return instr.op == InstrClass::StatementInstr ? 0 : 1; }

bool hasBalancedStack(const std::vector<Instr>& code) {
  long depth = 0;
  bool statement = false;
  for (const Instr& instr : code) {
    if (instr.op == InstrClass::StatementInstr) {
      // Each statement start checks the statement before it, which may leave 0 or 1 values.
      // Example: Number, Number, Add goes 1, 2, 0, 1 and passes.
      if (statement && depth > 1) return false;
      statement = true;
      depth = 0;
      continue;
    }
    depth -= instrPops(instr);
    if (depth < 0) return false;
    depth += instrPushes(instr);
  }
  return depth == 1 || (statement && depth == 0);
}

bool instrClassHasText(InstrClass op) {
  switch (op) {
    case InstrClass::NameInstr:
    case InstrClass::ConstantInstr:
    case InstrClass::UserNameInstr:
    case InstrClass::StringInstr:
    case InstrClass::TargetInstr:
    case InstrClass::SettingInstr:
      return true;
    default:
      return false;
  }
}

bool isInstrClass(int op) {
  // The range test keeps the cast within uint8_t before the name lookup.
  return op >= 0 && op <= 255 && instrClassName(InstrClass(op)) != "?";
}

}  // namespace vantrel
