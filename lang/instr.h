// Instr: one instruction of the byte code that the compiler produces and the
// stack machine runs.
//
// A compiled entry or script is a flat std::vector<Instr> in postfix order.
// Each statement of a script starts with a StatementInstr carrying its line
// index, so control flow can jump between statements. Instructions are stored
// as they are in notebooks and code files: never renumber an InstrClass, an
// operator code or a statement code.
#pragma once

#include "core/expr.h"
#include "core/wstring.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace vantrel {

// The instruction classes, declared once; the enum and the name table are both
// expanded from this list.
#define VANTREL_INSTR_CLASSES(X)                                                     \
  X(OperatorInstr, 1)         /* apply operator `code` (OperatorCode)             */ \
  X(NumberInstr, 2)           /* push `number`                                    */ \
  X(NameInstr, 3)             /* push the variable's value (by `text` when `code` \
                                 is 255, else by slot), or the bare symbol        */ \
  X(ConstantInstr, 4)         /* push the constant `code`: π, ℯ or γ              */ \
  X(CallInstr, 5)             /* call function id `code` with `argc` arguments    */ \
  X(InfinityInstr, 8)         /* push PositiveInfinity                            */ \
  X(ComplexInfinityInstr, 9)  /* push ComplexInfinity                             */ \
  X(IndeterminateInstr, 10)   /* push Indeterminate                               */ \
  X(UserNameInstr, 11)        /* push the name of a user function about to be     \
                                 called; `code` is the derivative order           */ \
  X(StringInstr, 12)          /* push `text` as a symbol                          */ \
  X(TargetInstr, 13)          /* push `text` as an unevaluated symbol (assignment \
                                 target)                                          */ \
  X(StatementInstr, 15)       /* statement start: `code` statement code, `argc`   \
                                 line index                                       */ \
  X(SettingInstr, 16)         /* setting word `text`: time, reset, degrees,       \
                                 radians, numerical, symbolic, ans                */

enum class InstrClass : uint8_t {
#define VANTREL_INSTR_ENUM(name, value) name = value,
  VANTREL_INSTR_CLASSES(VANTREL_INSTR_ENUM)
#undef VANTREL_INSTR_ENUM
};

// "OperatorInstr", ...; "?" for a value that is not an instruction class.
std::string_view instrClassName(InstrClass op);

// Instruction classes whose text is stored in notebook and code files
// (NumberInstr stores its number instead; the others store neither).
bool instrClassHasText(InstrClass op);
// True for a value read from a file that is an instruction class.
bool isInstrClass(int op);

// Operator codes of OperatorInstr. Most are the character code of the sign;
// the relations are the RelationOp of the Relation node they build, and the
// exponent and angle signs are their CharCode.
namespace OperatorCode {
inline constexpr uint8_t Negate = 1;  // unary minus
inline constexpr uint8_t Equal = uint8_t(RelationOp::Equal);
inline constexpr uint8_t NotEqual = uint8_t(RelationOp::NotEqual);
inline constexpr uint8_t LessEqual = uint8_t(RelationOp::LessEqual);
inline constexpr uint8_t GreaterEqual = uint8_t(RelationOp::GreaterEqual);
inline constexpr uint8_t AddAssign = 6;       // +=
inline constexpr uint8_t SubtractAssign = 7;  // -=
inline constexpr uint8_t MultiplyAssign = 8;  // *=
inline constexpr uint8_t DivideAssign = 9;    // /=
inline constexpr uint8_t Increment = 10;      // postfix ++
inline constexpr uint8_t Decrement = 11;      // postfix --
inline constexpr uint8_t And = uint8_t(RelationOp::And);  // && or &
inline constexpr uint8_t Or = uint8_t(RelationOp::Or);    // || or |
inline constexpr uint8_t Factorial = '!';                 // postfix !
inline constexpr uint8_t Prime = '\'';                    // postfix ' (transpose)
inline constexpr uint8_t Multiply = '*';
inline constexpr uint8_t Add = '+';
inline constexpr uint8_t Subtract = '-';
inline constexpr uint8_t Divide = '/';
inline constexpr uint8_t Range = ':';  // a:b
inline constexpr uint8_t Less = uint8_t(RelationOp::Less);
inline constexpr uint8_t Assign = '=';  // = (equation, assignment, definition)
inline constexpr uint8_t Greater = uint8_t(RelationOp::Greater);
inline constexpr uint8_t Power = '^';
inline constexpr uint8_t ImaginaryUnit = 100;  // push 0 + 1i
inline constexpr uint8_t MakeList = 101;       // a List of the top `argc` values
inline constexpr uint8_t Tilde = '~';
inline constexpr uint8_t Exponent = uint8_t(CharCode::ExponentSign);  // a ᴇ b = a·10^b
inline constexpr uint8_t Angle = uint8_t(CharCode::Angle);            // r∠t = r·cos t + i·r·sin t

// The codes are stored in notebooks and code files: whatever they are derived
// from, their values stay these.
static_assert(Negate == 1 && Equal == 2 && NotEqual == 3 && LessEqual == 4 && GreaterEqual == 5);
static_assert(And == 12 && Or == 13 && Factorial == 33 && Prime == 39 && Multiply == 42 && Add == 43);
static_assert(Subtract == 45 && Divide == 47 && Range == 58 && Less == 60 && Assign == 61 && Greater == 62);
static_assert(Power == 94 && Tilde == 126 && Exponent == 137 && Angle == 185);
}  // namespace OperatorCode

// Statement codes (`code` of StatementInstr). Any other value is the function
// id of the call that ends the statement (if, loop, while, return, ...).
namespace StatementCode {
inline constexpr uint8_t Plain = 0;
inline constexpr uint8_t Else = 222;
inline constexpr uint8_t Break = 241;
inline constexpr uint8_t End = 249;
}  // namespace StatementCode

// `code` of NameInstr, TargetInstr and StringInstr: look the variable up by name.
inline constexpr uint8_t kLookUpByName = 255;
// `argc` of the SettingInstr "ans" when there is no entry before the current one.
inline constexpr uint16_t kNoEntry = 0xFFFF;
// Longest name, number text or string literal, in characters.
inline constexpr size_t kMaxTokenLength = 255;

struct Instr {
  InstrClass op = InstrClass::OperatorInstr;
  uint8_t code = 0;
  uint16_t argc = 0;
  double number = 0;
  WString text;  // name, number text or string; empty when unused

  bool operator==(const Instr&) const = default;
};

// How many values an instruction takes from the stack machine's stack, and how
// many it leaves there (a user call also takes the name pushed before its
// arguments; a statement start takes and leaves nothing).
int instrPops(const Instr& instr);
int instrPushes(const Instr& instr);

// Whether every statement of the array (or, without statement starts, the
// whole array) takes only values it pushed and leaves exactly one.
bool hasBalancedStack(const std::vector<Instr>& code);

}  // namespace vantrel
