#include "lang/classify.h"

#include "core/error_record.h"
#include "core/function_id.h"
#include "core/math_constants.h"
#include "lang/messages.h"

#include <charconv>
#include <string>

namespace vantrel {
namespace {

namespace Op = OperatorCode;


// The message is the name in double quotes followed by kReservedWord; returning false lets a
// caller return this call directly.
bool failReserved(WStringView name, const CompileOptions& options) {
  WString message(u"\"");
  message += name;
  message += u'"';
  message += messages::kReservedWord;
  errorRecord().record(0, options.source, message);
  return false;
}

void classifyNumber(Instr& instr) {
  if (instr.text.size() == 1) {
    WChar c = instr.text[0];
    double value = 0;
    if (constantSignValue(c, value)) {
      instr.op = InstrClass::ConstantInstr;
      instr.code = uint8_t(c);
      instr.number = value;
      return;
    }
    if (c == CharCode::Infinity) {
      instr.op = InstrClass::InfinityInstr;
      return;
    }
  }
  // The scanner let through only digits and one ".", at most 255 of them.
  std::string ascii(instr.text.begin(), instr.text.end());
  double value = 0;
  // Example: "3.25" becomes 3.25; only instr.number changes and op stays NumberInstr.
  std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  instr.number = value;
}

void classifyName(Instr& instr, const CompileOptions& options) {
  const WString& name = instr.text;
  // Special values match in exact case only, while the setting words below match in any case and
  // are stored lowercased, so "Radians" and "RADIANS" both become "radians".
  if (name == u"Infinity" || name == u"infinity" || name == u"inf") {
    instr.op = InstrClass::InfinityInstr;
    return;
  }
  if (name == u"ComplexInfinity") {
    instr.op = InstrClass::ComplexInfinityInstr;
    return;
  }
  if (name == u"Indeterminate") {
    instr.op = InstrClass::IndeterminateInstr;
    return;
  }
  WString lower = lowerAscii(name);
  for (std::u16string_view word : {u"radians", u"degrees", u"time", u"reset", u"numerical", u"symbolic"}) {
    if (lower == word) {
      instr.op = InstrClass::SettingInstr;
      instr.text = lower;
      return;
    }
  }
  if (lower == u"ans") {
    instr.op = InstrClass::SettingInstr;
    instr.text = lower;
    // argc carries the entry before the current one: entryIndex 5 gives 4, while 0 or anything
    // above kNoEntry gives kNoEntry.
    bool hasEntry = options.entryIndex > 0 && options.entryIndex <= kNoEntry;
    instr.argc = hasEntry ? uint16_t(options.entryIndex - 1) : kNoEntry;
    return;
  }
  instr.code = kLookUpByName;
}

// "=" inside an expression (an equation passed to a function) is no
// assignment: its targets are read as names and its definition heads as calls.
void undoAssignmentsInExpression(std::vector<Instr>& code, const InstrRange& range) {
  auto [first, last] = range;
  if (first == last) return;
  bool hasAssign = false;
  for (size_t i = first; i < last; ++i)
    hasAssign = hasAssign || (code[i].op == InstrClass::OperatorInstr && code[i].code == Op::Assign);
  const Instr& final = code[last - 1];
  // A real assignment ends its statement with the Assign, as f(x)=x^2 does; an Assign that lies
  // inside, with something else last, is an equation, so its targets and heads are undone.
  if (!hasAssign || (final.op == InstrClass::OperatorInstr && final.code == Op::Assign)) return;
  for (size_t i = first; i < last; ++i) {
    if (code[i].op == InstrClass::TargetInstr) code[i].op = InstrClass::NameInstr;
    if (code[i].op == InstrClass::CallInstr && code[i].code == FunctionId::DefinitionHead)
      code[i].code = FunctionId::UserFunctionCall;
  }
}

bool classifyRange(std::vector<Instr>& code, const InstrRange& range, const CompileOptions& options) {
  // Runs first, so the TargetInstr case below meets only names that are still assignment targets.
  undoAssignmentsInExpression(code, range);
  for (size_t i = range.first; i < range.second; ++i) {
    Instr& instr = code[i];
    switch (instr.op) {
      case InstrClass::NumberInstr:
        classifyNumber(instr);
        break;
      case InstrClass::NameInstr:
        classifyName(instr, options);
        break;
      case InstrClass::CallInstr:
        // Clear and Caps receive names, not the values of their arguments.
        if (instr.code == FunctionId::Clear || instr.code == FunctionId::Caps) {
          // These argument instructions precede the call and were already classified as names
          // earlier in this loop, so only their op changes here.
          for (size_t k = operandStart(code, range.first, i, instr.argc); k < i; ++k)
            if (code[k].op == InstrClass::NameInstr) code[k].op = InstrClass::TargetInstr;
        }
        break;
      case InstrClass::UserNameInstr:
        if (isReservedWord(instr.text)) return failReserved(instr.text, options);
        // A user-defined name that is also a built-in function's name is refused with
        // kFunctionNotSettable.
        if (functionIdFromName(instr.text) >= 0) {
          WString message = instr.text;
          message += messages::kFunctionNotSettable;
          errorRecord().record(0, options.source, message);
          return false;
        }
        break;
      case InstrClass::TargetInstr:
        // "time" is a setting word and cannot be assigned either.
        if (isReservedWord(instr.text)) return failReserved(instr.text, options);
        instr.code = kLookUpByName;
        break;
      case InstrClass::StringInstr:
        instr.code = kLookUpByName;
        break;
      default:
        break;
    }
  }
  return true;
}

}  // namespace

bool isReservedWord(WStringView name) {
  // Compared after lowering ASCII letters, so "End" and "TIME" are reserved; radians, degrees,
  // time and reset are also setting words, so they can be read but never defined or assigned.
  WString lower = lowerAscii(name);
  for (std::u16string_view word : {u"end", u"else", u"all", u"break", u"list", u"matrix",
                                   u"last", u"self", u"radians", u"degrees", u"time", u"reset"})
    if (lower == word) return true;
  return false;
}

size_t operandStart(const std::vector<Instr>& code, size_t begin, size_t end, int count) {
  int need = count;
  size_t i = end;
  while (need > 0 && i > begin) {
    --i;
    // Each instruction passed adds its pops and removes its pushes. Example, count 2 over x, y, 1,
    // +: after + 3 are needed, after 1 2, after y 1, after x 0, so x's index is returned.
    need += instrPops(code[i]) - instrPushes(code[i]);
  }
  return need > 0 ? begin : i;
}

bool classifyInstrs(std::vector<Instr>& code, const std::vector<InstrRange>& statements,
                    const CompileOptions& options) {
  // Stops at the first failing range; the ranges before it stay classified.
  for (const InstrRange& range : statements)
    if (!classifyRange(code, range, options)) return false;
  return true;
}

}  // namespace vantrel
