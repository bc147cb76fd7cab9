// The complex program runner: small postfix programs against the mpmath
// oracle table (tests/data/numeric/programs.txt), then the runs that must
// fail without touching memory they do not own, and user-function calls.
#include "core/function_id.h"
#include "numeric/numeric_program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace vantrel {
namespace {

using Program = std::vector<ProgramEntry>;
namespace Op = ProgramOperator;

// The two variable characters that run() binds; compileTokens maps the table words "z" and "c" to
// them.
constexpr WChar kZ = u'z';
constexpr WChar kC = u'c';

// Gives the stack buffer one slot per program entry and binds z, c and T, with T fixed at 0. Any
// other variable, such as 'a' in FailedRuns, is unbound. An empty optional means the run failed.
std::optional<Complex> run(const Program& program, Complex z = Complex(), Complex c = Complex(),
                           AngleMode mode = AngleMode::Radians) {
  std::vector<Complex> stack(program.size());
  const ProgramInputs inputs{{{kZ, z}, {kC, c}, {u'T', Complex(0)}}};
  return runComplexProgram(program, inputs, mode, stack);
}

// The tokens of the oracle table as program entries (the same vocabulary as
// tools/gen_numeric_oracle.py).
Program compileTokens(std::istream& tokens) {
  // Built once, on the first call. The same FunctionId can appear under two words: "atan" and
  // "atan2" differ only in argument count, 1 or 2.
  static const std::map<std::string, ProgramEntry> kWords = {
      {"z", ProgramEntry::variableOf(kZ)},
      {"c", ProgramEntry::variableOf(kC)},
      {"i", ProgramEntry::op(Op::ImaginaryUnit)},
      {"neg", ProgramEntry::op(Op::Negate)},
      {"!", ProgramEntry::op(Op::Factorial)},
      {"+", ProgramEntry::op(Op::Add)},
      {"-", ProgramEntry::op(Op::Subtract)},
      {"*", ProgramEntry::op(Op::Multiply)},
      {"/", ProgramEntry::op(Op::Divide)},
      {"^", ProgramEntry::op(Op::Power)},
      {"E", ProgramEntry::op(Op::Exponent)},
      {"cos", ProgramEntry::function(FunctionId::Cos, 1)},
      {"sin", ProgramEntry::function(FunctionId::Sin, 1)},
      {"tan", ProgramEntry::function(FunctionId::Tan, 1)},
      {"asin", ProgramEntry::function(FunctionId::Asin, 1)},
      {"atan", ProgramEntry::function(FunctionId::Atan, 1)},
      {"exp", ProgramEntry::function(FunctionId::Exp, 1)},
      {"ln", ProgramEntry::function(FunctionId::Ln, 1)},
      {"sqrt", ProgramEntry::function(FunctionId::Sqrt, 1)},
      {"abs", ProgramEntry::function(FunctionId::Abs, 1)},
      {"cosh", ProgramEntry::function(FunctionId::Cosh, 1)},
      {"atan2", ProgramEntry::function(FunctionId::Atan, 2)},
      {"nPr", ProgramEntry::function(FunctionId::NPr, 2)},
      {"nCr", ProgramEntry::function(FunctionId::NCr, 2)},
  };
  Program program;
  std::string word;
  // By now the caller has read the mode and the six numbers from the stream, so the rest of the
  // line is the postfix program.
  while (tokens >> word) {
    const auto known = kWords.find(word);
    // A word not in kWords is read with strtod, so "2.5" becomes 2.5. strtod gives 0 for text it
    // cannot convert.
    program.push_back(known != kWords.end() ? known->second
                                            : ProgramEntry::number(std::strtod(word.c_str(), nullptr)));
  }
  return program;
}

// "D" selects degrees and "G" gradians. Every other letter, including "R", falls through to
// radians.
AngleMode modeOf(const std::string& letter) {
  if (letter == "D") return AngleMode::Degrees;
  if (letter == "G") return AngleMode::Gradians;
  return AngleMode::Radians;
}

TEST(ComplexProgram, MatchesOracleTable) {
  // VANTREL_TEST_DATA joins the path by literal concatenation. If the file does not open, getline
  // fails at once and the rows check at the end catches it.
  std::ifstream in(VANTREL_TEST_DATA "/numeric/programs.txt");
  std::string line;
  int lineNumber = 0, rows = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    // Skipped lines still advance lineNumber, so failure messages name the real file line.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string mode;
    double zr, zi, cr, ci, er, ei;
    // A row reads: mode letter, z as re im, c as re im, expected as re im, then the program
    // tokens.
    fields >> mode >> zr >> zi >> cr >> ci >> er >> ei;
    const Program program = compileTokens(fields);
    const std::optional<Complex> got =
        run(program, Complex(zr, zi), Complex(cr, ci), modeOf(mode));
    ++rows;
    ASSERT_TRUE(got.has_value()) << "line " << lineNumber << ": " << line;
    // The tolerance is relative to the size of the expected value. For an expected 3+4i, the size
    // is 5 and the allowed error is 2e-14; an expected 0 demands an exact match.
    const double allowed = 4e-15 * std::hypot(er, ei);
    EXPECT_LE(std::hypot(got->re - er, got->im - ei), allowed)
        << "line " << lineNumber << ": " << line << "\n  got " << got->re << " + " << got->im << "i";
    // Real arithmetic on real inputs stays exactly real.
    if (zi == 0 && ci == 0 && ei == 0) {
      // Compared with EXPECT_EQ, not a tolerance, so even a tiny imaginary residue fails.
      EXPECT_EQ(got->im, 0.0) << "line " << lineNumber;
    }
  }
  // Guards against a missing or emptied table passing with no rows checked.
  EXPECT_GE(rows, 20);
}

TEST(ComplexProgram, ExactValues) {
  using P = ProgramEntry;
  // i·i is exactly −1; squaring is one multiplication, so (1 + i)² is 2i exactly.
  EXPECT_EQ(run({P::op(Op::ImaginaryUnit), P::op(Op::ImaginaryUnit), P::op(Op::Multiply)}),
            Complex(-1, 0));
  // Postfix z 2 ^ with z = 1+i: (1+i)(1+i) = 1 + 2i − 1 = 2i.
  EXPECT_EQ(run({P::variableOf(kZ), P::number(2), P::op(Op::Power)}, Complex(1, 1)), Complex(0, 2));
  // Integer factorial is the exact product.
  EXPECT_EQ(run({P::number(20), P::op(Op::Factorial)}), Complex(2432902008176640000.0));
  // Unused slots (character 0) match nothing, not even a variable 0.
  EXPECT_FALSE(run({P::variableOf(0)}));
}

TEST(ComplexProgram, FailedRuns) {
  using P = ProgramEntry;
  // Each case pairs a program that must fail with its reason, which becomes the failure message.
  const struct {
    Program program;
    const char* why;
  } cases[] = {
      {{P::variableOf(u'a')}, "unbound variable"},
      {{P::number(1), P::number(2), P::op(60)}, "comparison: not a complex operator"},
      {{P::number(1), P::op(Op::Add)}, "binary operator on one value"},
      {{P::op(Op::Negate)}, "unary minus on an empty stack"},
      {{P::op(Op::Factorial)}, "factorial on an empty stack"},
      {{P::function(FunctionId::Sin, 1)}, "function on an empty stack"},
      {{P::number(1), P::function(FunctionId::Atan, 2)}, "two arguments, one value"},
      {{P::number(1), P::function(FunctionId::Sin, 0)}, "function without arguments"},
      {{P::number(1), P::number(2), P::number(3), P::function(FunctionId::Atan, 3)},
       "three arguments"},
      {{P::number(1), P::function(FunctionId::IPart, 1)}, "id the program evaluator refuses"},
      {{P::number(1), P::function(400, 1)}, "id out of range"},
      {{P::number(1), P::number(2), P::function(FunctionId::Mod, 2)}, "two-argument id not handled"},
      {{P::variableOf(kZ), P::number(2), P::function(FunctionId::NCr, 2)}, "nCr of a non-real"},
      {{P::variableOf(kZ), P::op(Op::Factorial)}, "factorial of a non-real"},
      {{P::variableOf(kZ), P::function(FunctionId::Factorial, 1)}, "Factorial of a non-real"},
      {{P::number(1), P::number(2)}, "two values left"},
      {{}, "empty program"},
      {{P{static_cast<ProgramEntryKind>(7), 0, 0, 0, 0}}, "unknown entry kind"},
  };
  for (const auto& c : cases) {
    // Every case runs with z = i, so the "non-real" cases see a genuinely complex z. c stays 0.
    EXPECT_FALSE(run(c.program, Complex(0, 1))) << c.why;
  }
}

TEST(ComplexProgram, StackBufferBoundsTheRun) {
  using P = ProgramEntry;
  const Program program = {P::number(1), P::number(2), P::number(3), P::op(Op::Add), P::op(Op::Add)};
  // The value −7 is a sentinel: any slot the run writes loses it.
  std::vector<Complex> buffer(4, Complex(-7));
  const ProgramInputs inputs{};
  // Three values are live at once: two slots are too few, and nothing past
  // them is written.
  EXPECT_FALSE(runComplexProgram(program, inputs, AngleMode::Radians, std::span(buffer).first(2)));
  // The sentinel survives in slot 2, so the failing two-slot run wrote nothing past its span.
  EXPECT_EQ(buffer[2], Complex(-7));
  // Trace: 1, 2, 3 are live together (three slots), the first Add leaves 1, 5, the second leaves
  // 6.
  EXPECT_EQ(runComplexProgram(program, inputs, AngleMode::Radians, std::span(buffer).first(3)),
            Complex(6));
  // An empty span cannot hold even the first value.
  EXPECT_FALSE(runComplexProgram(program, inputs, AngleMode::Radians, {}));
}

TEST(ComplexProgram, RealRunsKeepOnlyRealResults) {
  using P = ProgramEntry;
  std::vector<Complex> stack(4);
  // The run happens at x = −4. The program below takes the square root of a negative number.
  const RealProgramInputs inputs{{{u'x', -4.0}, {u'y', 0.0}, {u'T', 0.0}}};
  // √x at x = −4 is 2i: no point of a real graph.
  const Program root = {P::variableOf(u'x'), P::number(0.5), P::op(Op::Power)};
  EXPECT_FALSE(runProgramOnReals(root, inputs, AngleMode::Radians, stack));
  // (√x)² is −4 + 0i: real again, so the sample counts.
  const Program square = {P::variableOf(u'x'), P::number(0.5), P::op(Op::Power), P::number(2),
                          P::op(Op::Power)};
  EXPECT_EQ(runProgramOnReals(square, inputs, AngleMode::Radians, stack), -4.0);
  // A tiny non-zero imaginary part is not rounded away.
  const Program tilted = {P::variableOf(u'x'), P::op(Op::ImaginaryUnit), P::number(1e-300),
                          P::op(Op::Multiply), P::op(Op::Add)};
  // In postfix, x i 1e-300 * + is x + 1e-300·i = −4 + 1e-300i.
  EXPECT_FALSE(runProgramOnReals(tilted, inputs, AngleMode::Radians, stack));
}

// The host's user functions for these tests: f0(a) = a·i, f1(a, b) = a − b;
// any other index fails.
bool testUserFunctions(int index, int argc, const Complex* args, Complex* out) {
  // Matches index and argc together: f0 takes one argument, f1 two, and f2 none, returning 42. Any
  // other pair returns false and leaves *out unwritten.
  if (index == 0 && argc == 1) *out = args[0] * Complex(0, 1);
  else if (index == 1 && argc == 2) *out = args[0] - args[1];
  else if (index == 2 && argc == 0) *out = Complex(42);
  else return false;
  return true;
}

// Saves the globally registered evaluator on construction and puts it back on destruction. Nested
// scopes must therefore end in reverse order, as in UserFunctionCalls.
class ScopedUserEvaluator {
 public:
  explicit ScopedUserEvaluator(ProgramUserFunctionEvaluator e) : m_saved(programUserFunctionEvaluator()) {
    setProgramUserFunctionEvaluator(e);
  }
  ~ScopedUserEvaluator() { setProgramUserFunctionEvaluator(m_saved); }

 private:
  ProgramUserFunctionEvaluator m_saved;
};

// Trace with z = 2+3i and c = 5: f0(c) = 5i, f1(z, 5i) = 2 − 2i, and adding 1 gives 3 − 2i.
TEST(ComplexProgram, UserFunctionCalls) {
  using P = ProgramEntry;
  // 1 + f1(z, f0(c)): arguments in source order, the deepest first.
  const Program program = {P::number(1), P::variableOf(kZ), P::variableOf(kC), P::userFunction(0, 1),
                           P::userFunction(1, 2), P::op(Op::Add)};
  {
    // Ends before host is made, so the null registration is undone first.
    ScopedUserEvaluator none(nullptr);
    EXPECT_FALSE(run(program, Complex(2, 3), Complex(5, 0))) << "no evaluator registered";
  }
  ScopedUserEvaluator host(testUserFunctions);
  EXPECT_EQ(run(program, Complex(2, 3), Complex(5, 0)), Complex(3, -2));
  // A zero-argument call takes no values and pushes its result.
  EXPECT_EQ(run({P::userFunction(2, 0)}), Complex(42)) << "no arguments";
  // Index 5 matches no branch of testUserFunctions, so the host returns false.
  EXPECT_FALSE(run({P::number(1), P::userFunction(5, 1)})) << "the host refuses";
  // f1 needs two values but only 1 is on the stack.
  EXPECT_FALSE(run({P::number(1), P::userFunction(1, 2)})) << "too few values for the arguments";
}

}  // namespace
}  // namespace vantrel
