// Compile throughput: a 200-character expression and a 20-line script, from
// text to classified byte code. Items per second are entries per second.
#include "lang/compiler.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vantrel;

// 200 characters of mixed operators, calls, implicit products and lists.
const WString kExpression =
    u"3x^2+2\u0088r*sin(\u00E5)-Solve(f(x)=0,x)/(1+e^(-x))+[1,2,3]*{a,b,c}+sqrt(x^2+y^2)+D(x^3*c"
    u"os(2x),x)+Integrate(exp(-t^2),t,0,1)+mod(17,5)!+2^3^2-4.25*(x-1)(x+1)+g''(y)+Factor(x^4-1)"
    u"+nCr(10,3)\u00DD+ln(abc)+qqqqqqqqqq";

// The twenty script lines, one element per line, as compileScript takes a script's lines.
const std::vector<WString> kScript = {
    u"// sum of the squares of the odd numbers below n",
    u"n=100",
    u"total=0; count=0",
    u"for(i,1,n)",
    u"  if(mod(i,2)==1)",
    u"    total+=i^2",
    u"    count++",
    u"  else",
    u"    total=total+0",
    u"  end",
    u"end",
    u"f(x)=x^2+2x+1",
    u"[a,b]=[f(2),f(3)]",
    u"while(a<1000)",
    u"  a*=2",
    u"end",
    u"result={total,count,a,b}",
    u"Message(\"done; total = \")",
    u"degrees; y=sin(30\u00B0)",
    u"return(result)",
};

// Compiles the expression as a one-line script, through the same compileScript call that the
// 20-line script uses.
void compileExpression(benchmark::State& state) {
  std::vector<WString> lines = {kExpression};
  std::vector<Instr> code;
  // The items rate stands for 200-character entries, so a changed expression length skips the run.
  if (kExpression.size() != 200) state.SkipWithError("the expression is not 200 characters long");
  for (auto _ : state) {
    bool ok = compileScript(lines, code);
    benchmark::DoNotOptimize(ok);
    // A failed compile skips the run, so timing a failure path is never reported as throughput.
    if (!ok) state.SkipWithError("the expression does not compile");
  }
  state.SetItemsProcessed(state.iterations());
  // Labels the run with the size of `code` as the last iteration left it.
  state.SetLabel(std::to_string(code.size()) + " instructions");
}
BENCHMARK(compileExpression);

void compileScript20Lines(benchmark::State& state) {
  std::vector<Instr> code;
  for (auto _ : state) {
    // `code` is passed again on every iteration; the label below reads what the last compile left
    // in it.
    bool ok = compileScript(kScript, code);
    benchmark::DoNotOptimize(ok);
    if (!ok) state.SkipWithError("the script does not compile");
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(std::to_string(code.size()) + " instructions");
}
BENCHMARK(compileScript20Lines);

}  // namespace
