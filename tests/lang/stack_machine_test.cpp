#include "eval_fixture.h"

#include "core/eval_mode.h"
#include "core/function_id.h"

#include <string>
#include <vector>

namespace vantrel::test {
namespace {

using StackMachineTest = EvalTest;

TEST_F(StackMachineTest, ArithmeticListsAndRanges) {
  expectAll(
            {
                {"1+2*3", "7"},
                {"2^3^2", "512"},
                {"-2^2", "-4"},
                {"[1,2]", "{1 2}"},
                {"1:4", "{1 2 3 4}"},
                {"1.5:4", "{1.5 2.5 3.5}"},
                {"4:1", "{4 1}"},
                {"3:3", "3"},
                // ᴇ and ∠ are the algebra layer's (not installed here).
                {"2\\E3", "error: Operator not found @1"},
                // The postfix ' is the library's Transpose (not installed here).
                {"[[1,2],[3,4]]'", "Transpose({{1 2} {3 4}})"},
                {"5!", "Factorial(5)"},
            });
}

TEST_F(StackMachineTest, RelationsAndLogic) {
  expectAll(
            {
                {"1<2", "1"},
                {"2<=1", "0"},
                {"1==1", "1"},
                {"1!=1", "0"},
                {"x==x", "1"},
                {"x==y", "0"},
                {"x<y", "(< x y)"},
                {"x||y", "1"},
                {"0||y", "1"},
                {"0||0", "0"},
                {"1&&0", "0"},
                {"x&&y", "1"},
                {"0&&y", "0"},
                {"\\i<2", "0"},  // non-real numbers are unordered
            });
}

TEST_F(StackMachineTest, AssignmentsAndVariablesSurviveTheRewind) {
  EXPECT_EQ(eval("x=5"), "5");
  EXPECT_EQ(eval("x==5"), "1");
  EXPECT_EQ(eval("y=3+z"), "(+ 3 z)");
  EXPECT_EQ(eval("y"), "(+ 3 z)");
  EXPECT_EQ(eval("x^2=4"), "(= 25 4)");  // not an assignment: the left side is no name
  EXPECT_EQ(eval("q^2=4"), "(= (^ q 2) 4)");
  EXPECT_EQ(eval("[a,b]=[1,2]"), "{1 2}");
  EXPECT_EQ(eval("a+b"), "3");
  EXPECT_EQ(eval("[a,b]=[1,2,3]"), "error: List Length @1");
  EXPECT_EQ(eval("x+=2"), "7");
  EXPECT_EQ(eval("x"), "7");
  EXPECT_EQ(eval("x++"), "7");
  EXPECT_EQ(eval("x"), "8");
  EXPECT_EQ(eval("Clear(x)"), "0");
  EXPECT_EQ(eval("x"), "x");
}

TEST_F(StackMachineTest, UserFunctions) {
  EXPECT_EQ(eval("f(x)=x^2"), "(^ x 2)");
  EXPECT_EQ(eval("f(3)"), "9");
  EXPECT_EQ(eval("f(a)"), "(^ a 2)");
  EXPECT_EQ(eval("f(1,2)"), "f(1 2)");
  EXPECT_EQ(eval("g(2)=5"), "5");
  EXPECT_EQ(eval("g(2)"), "g(2)");
  // Arguments are substituted all at once.
  EXPECT_EQ(eval("h(x,y)=[x,y]"), "{x y}");
  EXPECT_EQ(eval("h(y,x)"), "{y x}");
  // A parameter name with a value still defines a function of that name.
  EXPECT_EQ(eval("t=4"), "4");
  EXPECT_EQ(eval("k(t)=t+1"), "(+ t 1)");
  EXPECT_EQ(eval("k(2)"), "3");
  // Without differentiation a derivative call stays unevaluated.
  EXPECT_EQ(eval("f'(2)"), "f'(2)");
}

// f'(a) and f''(a) ask the library for D(body, parameter, order), as a typed
// D would, and substitute the argument into what comes back.
TEST_F(StackMachineTest, DerivativesOfUserFunctionsGoThroughTheLibrary) {
  static std::vector<std::string> asked;
  asked.clear();
  evalHooks().dispatchBuiltin = [](Expr* call, VariableTable&) -> Expr* {
    if (call->tag != FunctionId::D) return nullptr;
    asked.push_back(debugForm(call));
    // A stand-in derivative: the order times the parameter.
    return product(Complex(call->children[2]->value.re), call->children[1]);
  };
  EXPECT_EQ(eval("g(x)=x^3"), "(^ x 3)");
  EXPECT_EQ(eval("g'(5)"), "5");
  EXPECT_EQ(eval("g''(t)"), "(* 2 t)");
  EXPECT_EQ(asked, (std::vector<std::string>{"D((^ x 3) x 1)", "D((^ x 3) x 2)"}));
  // A function of two parameters has no derivative by f'.
  EXPECT_EQ(eval("h2(a,b)=a*b"), "(* a b)");
  EXPECT_EQ(eval("h2'(1,2)"), "h2'(1 2)");
  EXPECT_EQ(asked.size(), 2u);
  // An error of the library ends the statement.
  evalHooks().dispatchBuiltin = [](Expr* call, VariableTable&) -> Expr* {
    errorRecord().recordFunction(call->tag, u"failed");
    return nullptr;
  };
  EXPECT_EQ(eval("g'(5)"), "error: failed @1");
}

TEST_F(StackMachineTest, ElementAccessAndAssignment) {
  EXPECT_EQ(eval("L=[1,2,3]"), "{1 2 3}");
  expectAll(
            {
                {"L(2)", "2"},
                {"L(last)", "3"},
                {"L([1,3])", "{1 3}"},
                {"L(2.9)", "2"},
                {"L(4)", "error: L is out of bounds @1"},
                {"L(0)", "error: L is out of bounds @1"},
                {"L(k)", "L(k)"},
            });
  EXPECT_EQ(eval("L(2)=7"), "7");
  EXPECT_EQ(eval("L"), "{1 7 3}");
  EXPECT_EQ(eval("L(1)=x"), "x");
  EXPECT_EQ(eval("L"), "{x 7 3}");
  EXPECT_EQ(eval("M=[[1,2],[3,4]]"), "{{1 2} {3 4}}");
  expectAll(
            {
                {"M(2,1)", "3"},
                {"M(2)", "{3 4}"},
                {"M(all,2)", "{{2} {4}}"},
                {"M(1,all)", "{1 2}"},
                {"M(3,1)", "error: M is out of bounds @1"},
            });
  EXPECT_EQ(eval("M(all,1)=0"), "0");
  EXPECT_EQ(eval("M"), "{{0 2} {0 4}}");
  EXPECT_EQ(eval("R=[[5,6,7]]"), "{{5 6 7}}");
  EXPECT_EQ(eval("R(3)"), "7");
}

TEST_F(StackMachineTest, ModesLastOneEvaluation) {
  setAngleMode(AngleMode::Radians);
  setEvalMode(EvalMode::Exact);
  EXPECT_EQ(eval("degrees;1"), "1");
  EXPECT_EQ(angleMode(), AngleMode::Radians);
  EXPECT_EQ(eval("numerical;\\pi"), "3.141592653589793");
  EXPECT_EQ(evalMode(), EvalMode::Exact);
  EXPECT_EQ(eval("\\pi"), "π");
  // A failed run restores them too.
  EXPECT_EQ(eval("degrees;Error(\"stop\")"), "error: stop @1");
  EXPECT_EQ(angleMode(), AngleMode::Radians);
}

TEST_F(StackMachineTest, EndOfRunAndUserErrors) {
  EXPECT_EQ(eval("Error(\"bad value\")"), "error: bad value @1");
  EXPECT_EQ(eval("Error(5)"), "error: Unknown Error @1");
  EXPECT_EQ(eval("Message(\"hello\")"), "error: hello");
  EXPECT_EQ(eval("return(1,2)"), "{1 2}");
  EXPECT_EQ(eval("return(self)"), "0");
}

TEST_F(StackMachineTest, ErrorDetailIsThePrintedValue) {
  evalHooks().printText = [](const Expr*) { return WString(u"printed"); };
  eval("Error(\"bad\", x+1)");
  ASSERT_FALSE(errorRecord().hasError());
  std::vector<Instr> code;
  ASSERT_TRUE(compileText(u"Error(\"bad\", x+1)", code));
  ScriptVm vm(std::move(code));
  EXPECT_EQ(vm.run(m_variables), nullptr);
  TakenError e = errorRecord().take();
  EXPECT_EQ(e.message, u"bad");
  EXPECT_EQ(e.detail, u"printed");
  EXPECT_EQ(e.state, ErrorState::Error);
}

TEST_F(StackMachineTest, MalformedCodeFailsCleanly) {
  // Two values left on the stack, and an operator without operands.
  std::vector<Instr> code(2);
  code[0].op = code[1].op = InstrClass::NumberInstr;
  ScriptVm twoValues(code);
  EXPECT_EQ(twoValues.run(m_variables), nullptr);
  EXPECT_EQ(takeError(), "Output Error");
  std::vector<Instr> bad(1);
  bad[0].op = InstrClass::OperatorInstr;
  bad[0].code = OperatorCode::Add;
  ScriptVm underflow(bad);
  EXPECT_EQ(underflow.run(m_variables), nullptr);
  EXPECT_EQ(takeError(), "Syntax Error");
  std::vector<Instr> tilde(3);
  tilde[0].op = tilde[1].op = InstrClass::NumberInstr;
  tilde[2].op = InstrClass::OperatorInstr;
  tilde[2].code = OperatorCode::Tilde;
  ScriptVm unknown(tilde);
  EXPECT_EQ(unknown.run(m_variables), nullptr);
  EXPECT_EQ(takeError(), "Operator not found");
  ScriptVm empty;
  EXPECT_EQ(empty.run(m_variables), nullptr);
  EXPECT_EQ(takeError(), "No Output");
}

TEST_F(StackMachineTest, EscapeCancelsAtTheNextStatement) {
  static int polls;
  polls = 0;
  // The first poll clears a stale press; the third, at the start of the
  // second statement, cancels the loop (reported at the statement before).
  evalHooks().escapePressed = [] { return ++polls == 3; };
  EXPECT_EQ(eval("while(1)\nx=1\nend"), "error: Operation Cancelled @1");
}

TEST_F(StackMachineTest, PoolExhaustionReportsOutOfMemory) {
  EXPECT_EQ(eval("1:200000"), "error: Out of memory @1");
  EXPECT_EQ(eval("1+1"), "2");
}

}  // namespace
}  // namespace vantrel::test
