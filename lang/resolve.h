// The resolution pass: what the stack machine needs to know about an
// instruction that depends on its neighbours or on its text, worked out once
// when a machine receives its byte code (freshly compiled or read from a code
// file), so that no statement re-scans the array while it runs.
//
// - A setting word's text becomes a SettingWord.
// - In a statement f(p1, ..., pn) = body, every name p1..pn (in the head and
//   in the body) is read as its symbol, whatever value a variable of that
//   name has, so a definition means the same in every state.
// - A call that takes a variable's name (loop, Trace, Call, Function) knows
//   which instruction wrote its first argument as a name.
// - The variables a parameter control names (CheckBox, Scroll, Animate) are
//   read as their symbols, so a control can be made for a variable that has
//   a value.
#pragma once

#include "lang/instr.h"

#include <cstdint>
#include <vector>

namespace vantrel {

enum class SettingWord : uint8_t {
  Unknown,
  Time,        // "time": milliseconds since "reset"
  Reset,       // "reset"
  Degrees,     // "degrees"
  Radians,     // "radians"
  Numerical,   // "numerical"
  Symbolic,    // "symbolic"
  Ans,         // "ans": the value of the entry before
  TimeAssign,  // "time=": time as an assignment target
};

// The setting a SettingInstr's text names (the compiler stores it in lower case).
SettingWord settingWordOf(WStringView text);

struct ResolvedInstr {
  SettingWord setting = SettingWord::Unknown;  // of a SettingInstr
  bool definitionParameter = false;            // a NameInstr read as its symbol
  bool heldName = false;                       // a NameInstr naming a control's
                                               // variable: read as its symbol
  int32_t nameArgument = -1;                   // of a CallInstr: the instruction
                                               // that wrote the first argument as
                                               // a name, or -1
};

// One entry per instruction of `code`.
std::vector<ResolvedInstr> resolveInstrs(const std::vector<Instr>& code);

}  // namespace vantrel
