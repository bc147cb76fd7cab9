#include "lang/disassemble.h"

#include "core/function_id.h"

#include <charconv>
#include <cstdio>
#include <initializer_list>

namespace vantrel {
namespace {

namespace Op = OperatorCode;

// Appends the pieces; plainer for the optimiser than chains of operator+.
std::string join(std::initializer_list<std::string_view> pieces) {
  std::string out;
  for (std::string_view piece : pieces) out += piece;
  return out;
}

std::string operatorSign(uint8_t code) {
  switch (code) {
    case Op::Negate: return "neg";
    case Op::Equal: return "==";
    case Op::NotEqual: return "!=";
    case Op::LessEqual: return "<=";
    case Op::GreaterEqual: return ">=";
    case Op::AddAssign: return "+=";
    case Op::SubtractAssign: return "-=";
    case Op::MultiplyAssign: return "*=";
    case Op::DivideAssign: return "/=";
    case Op::Increment: return "++";
    case Op::Decrement: return "--";
    case Op::And: return "&&";
    case Op::Or: return "||";
    case Op::ImaginaryUnit: return toUtf8(WString(1, CharCode::ImaginaryUnit));
    case Op::Exponent: return toUtf8(WString(1, CharCode::ExponentSign));
    case Op::Angle: return toUtf8(WString(1, CharCode::Angle));
    default:
      if (code >= 33 && code < 127) return std::string(1, char(code));
      return join({"op", std::to_string(code)});
  }
}

std::string callName(uint8_t id) {
  if (id == FunctionId::UserFunctionCall) return "user";
  if (id == FunctionId::DefinitionHead) return "def";
  if (id == FunctionId::DegreeSign) return toUtf8(WString(1, CharCode::Degree));
  WString name = functionSpelling(id);
  return name.empty() ? join({"fn", std::to_string(id)}) : toUtf8(name);
}

std::string briefInstr(const Instr& instr) {
  switch (instr.op) {
    case InstrClass::OperatorInstr:
      if (instr.code == Op::MakeList) return join({"list/", std::to_string(instr.argc)});
      return operatorSign(instr.code);
    case InstrClass::NumberInstr:
      return formatNumber(instr.number);
    case InstrClass::NameInstr:
      return toUtf8(instr.text);
    case InstrClass::ConstantInstr:
      return toUtf8(WString(1, WChar(instr.code)));
    case InstrClass::CallInstr:
      return join({callName(instr.code), "/", std::to_string(instr.argc)});
    case InstrClass::InfinityInstr:
      return toUtf8(WString(1, CharCode::Infinity));
    case InstrClass::ComplexInfinityInstr:
      return "cinf";
    case InstrClass::IndeterminateInstr:
      return "undef";
    case InstrClass::UserNameInstr:
      return toUtf8(instr.text) + std::string(instr.code, '\'');
    case InstrClass::StringInstr:
      return join({"\"", toUtf8(instr.text), "\""});
    case InstrClass::TargetInstr:
      return join({"=", toUtf8(instr.text)});
    case InstrClass::StatementInstr:
      return join({"stmt", std::to_string(instr.code), "@", std::to_string(instr.argc)});
    case InstrClass::SettingInstr:
      if (instr.text == u"ans")
        return join({"$ans/", instr.argc == kNoEntry ? "none" : std::to_string(instr.argc)});
      return join({"$", toUtf8(instr.text)});
  }
  return join({"?", std::to_string(int(instr.op))});
}

}  // namespace

std::string formatNumber(double value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string disassemble(const std::vector<Instr>& code) {
  std::string out;
  for (const Instr& instr : code) {
    char head[64];
    std::string_view name = instrClassName(instr.op);
    std::snprintf(head, sizeof head, "%-20.*s %3d %5d", int(name.size()), name.data(),
                  int(instr.code), int(instr.argc));
    out += head;
    bool numeric = instr.op == InstrClass::NumberInstr || instr.op == InstrClass::ConstantInstr;
    if (numeric) {
      out += ' ';
      out += formatNumber(instr.number);
    } else if (!instr.text.empty()) {
      out += ' ';
      out += toUtf8(instr.text);
    }
    out += '\n';
  }
  return out;
}

std::string disassembleBrief(const std::vector<Instr>& code) {
  std::string out;
  for (const Instr& instr : code) {
    if (!out.empty()) out += ' ';
    out += briefInstr(instr);
  }
  return out;
}

}  // namespace vantrel
