/*
 * Tests the instruction helpers. A small builder sets op, code and argc on an Instr. One test
 * gives hasBalancedStack sequences it must accept or reject, and one checks the names of
 * instruction classes.
 */
#include "lang/instr.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Sets only these three fields; every other Instr field keeps the value that default construction
// gives it.
Instr make(InstrClass op, uint8_t code = 0, uint16_t argc = 0) {
  Instr instr;
  instr.op = op;
  instr.code = code;
  instr.argc = argc;
  return instr;
}

// The balance check is the oracle of the compiler tests and the fuzz target,
// so it must reject what the stack machine could not run.
TEST(Instr, StackBalance) {
  const Instr number = make(InstrClass::NumberInstr);
  const Instr add = make(InstrClass::OperatorInstr, OperatorCode::Add, 1);
  const Instr negate = make(InstrClass::OperatorInstr, OperatorCode::Negate, 1);
  const Instr statement = make(InstrClass::StatementInstr);
  const Instr elseWord = make(InstrClass::StatementInstr, StatementCode::Else);
  const Instr name = make(InstrClass::UserNameInstr);
  const Instr userCall = make(InstrClass::CallInstr, 107, 1);
  const Instr list2 = make(InstrClass::OperatorInstr, OperatorCode::MakeList, 2);

  EXPECT_TRUE(hasBalancedStack({number, number, add}));
  EXPECT_TRUE(hasBalancedStack({statement, number, negate, elseWord, statement, number}));
  // The user name pushed before the argument is what makes this call balance; the same call
  // without the name, a few lines below, is rejected.
  EXPECT_TRUE(hasBalancedStack({statement, name, number, userCall}));
  EXPECT_TRUE(hasBalancedStack({number, number, list2}));
  EXPECT_FALSE(hasBalancedStack({number, number}));
  EXPECT_FALSE(hasBalancedStack({add}));
  EXPECT_FALSE(hasBalancedStack({number, add}));
  EXPECT_FALSE(hasBalancedStack({statement, number, userCall}));  // no name below
  // The first statement leaves two numbers, so the whole sequence fails even though the last
  // statement alone would pass.
  EXPECT_FALSE(hasBalancedStack({statement, number, number, statement, number}));
  EXPECT_FALSE(hasBalancedStack({number, list2}));
  EXPECT_FALSE(hasBalancedStack({}));
}

TEST(Instr, ClassNames) {
  EXPECT_EQ(instrClassName(InstrClass::OperatorInstr), "OperatorInstr");
  EXPECT_EQ(instrClassName(InstrClass::SettingInstr), "SettingInstr");
  // A class value cast from 7, which has no name of its own, must print as "?".
  EXPECT_EQ(instrClassName(InstrClass(7)), "?");
}

}  // namespace
}  // namespace vantrel
