/*
 * Runs scripts through EvalTest, whose variable table lives for one test, so a value set by one
 * eval call is seen by the next within that test. The cases cover if/else chains, counted, repeat
 * and while loops with break, the limit of ten open blocks, error lines, return, and the Trace
 * table.
 */
#include "eval_fixture.h"

namespace vantrel::test {
namespace {

using ControlFlowTest = EvalTest;

TEST_F(ControlFlowTest, IfElseChainsRunExactlyOneBranch) {
  const char* script =
      "if(x>0)\n y=1\nelse if(x<0)\n y=2\nelse if(x<-10)\n y=4\nelse\n y=3\nend\ny";
  EXPECT_EQ(eval("x=5"), "5");
  EXPECT_EQ(eval(script), "1");
  // x=-50 meets both x<0 and x<-10, yet only the first true branch runs, so y is 2; x=0 falls
  // through to else.
  EXPECT_EQ(eval("x=-50"), "-50");
  EXPECT_EQ(eval(script), "2");
  EXPECT_EQ(eval("x=0"), "0");
  EXPECT_EQ(eval(script), "3");
  // With the condition false, z is never assigned and evaluates to the bare name.
  EXPECT_EQ(eval("if(0);z=1;end;z"), "z");
  EXPECT_EQ(eval("if(1);if(0);z=1;else;z=2;end;w=z+1;end;w"), "3");
}

TEST_F(ControlFlowTest, Loops) {
  // for(i,0,1,0.25) runs for 0, 0.25, 0.5, 0.75 and 1, five times in all. A descending range
  // without a negative step runs zero times, and a zero step gets the same message as a non-real
  // bound.
  expectAll({
      {"s=0;for(i,1,3);s=s+i;end;s", "6"},
      {"i", "i"},  // the loop leaves its variable without a value
      {"s=0;for(i,3,1);s=s+i;end;s", "0"},
      {"s=0;for(i,3,1,-1);s=10s+i;end;s", "321"},
      {"s=0;for(i,0,1,0.25);s=s+1;end;s", "5"},
      {"s=0;loop(3);s=s+1;end;s", "3"},
      {"s=0;loop(0);s=s+1;end;s", "0"},
      {"s=0;loop(2);loop(3);s=s+1;end;end;s", "6"},
      {"n=0;while(n<5);n=n+1;end;n", "5"},
      {"n=0;while(1);n=n+1;if(n==4);break;end;end;n", "4"},
      {"s=0;for(i,1,10);if(i>3);break;end;s=s+i;end;s", "6"},
      {"s=0;loop(5);s=s+1;if(s==2);break;end;end;s", "2"},
      // "break" leaves only the innermost loop.
      {"s=0;for(i,1,3);loop(5);s=s+1;break;end;end;s", "3"},
      {"s=0;for(i,1,2);for(j,1,3);s=s+1;end;end;s", "6"},
      {"for(i,1,x);1;end", "error: Loop parameters are not real numbers @1"},
      {"for(i,1,5,0);1;end", "error: Loop parameters are not real numbers @1"},
  });
}

TEST_F(ControlFlowTest, LoopVariableWithAValueIsStillTheLoopVariable) {
  EXPECT_EQ(eval("i=7"), "7");
  // The earlier i=7 does not stop for from stepping i through 1 to 3.
  EXPECT_EQ(eval("s=0;for(i,1,3);s=s+i;end;s"), "6");
}

TEST_F(ControlFlowTest, TenOpenBlocksAreTheLimit) {
  std::string ten, eleven;
  for (int k = 0; k < 10; ++k) ten += "if(1);";
  ten += "r=1;";
  for (int k = 0; k < 10; ++k) ten += "end;";
  ten += "r";
  EXPECT_EQ(eval(ten), "1");
  for (int k = 0; k < 11; ++k) eleven += "if(1);";
  eleven += "r=2;";
  for (int k = 0; k < 11; ++k) eleven += "end;";
  eleven += "r";
  EXPECT_EQ(eval(eleven), "error: Too many nested blocks (at most 10 may be open) @1");
  // Loops that open and close blocks many times never pile frames up.
  EXPECT_EQ(eval("n=0;loop(50);if(1);n=n+1;end;end;n"), "50");
}

TEST_F(ControlFlowTest, ErrorsCarryTheLineOfTheirStatement) {
  EXPECT_EQ(eval("a=1\nb=2\nc=3\n[a,b]=[1,2,3]\nd=4"), "error: List Length @4");
  EXPECT_EQ(eval("a=1\nb=2\nc=3\nError(\"here\")"), "error: here @4");
}

TEST_F(ControlFlowTest, ReturnEndsTheRun) {
  EXPECT_EQ(eval("x=1;return(x+1);x=5"), "2");
  // x=5 after the return never ran, so x keeps 1.
  EXPECT_EQ(eval("x"), "1");
}

TEST_F(ControlFlowTest, TraceTable) {
  EXPECT_EQ(eval("Trace(x)\nx=1\ny=2\nx=x+5"),
            "(table {Script Level Line Value} { 0 1 1} { 0 3 6})");
  EXPECT_EQ(eval("Trace(q)\ny=2"), "error: No values found.");
  // The traced name counts even when the variable has a value.
  EXPECT_EQ(eval("Trace(x);x=2"), "(table {Script Level Line Value} { 0 0 2})");
  // Tracing ends with the evaluation that asked for it.
  EXPECT_EQ(eval("x=3"), "3");
}

}  // namespace
}  // namespace vantrel::test
