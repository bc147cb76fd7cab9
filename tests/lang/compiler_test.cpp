/*
 * Checks the compiler by comparing a brief listing of the emitted instructions with expected
 * strings, and by probing what it refuses and how large an input it accepts. compileBrief clears
 * the shared error record before each compile, so one case's error never leaks into the next. It
 * tells three outcomes apart: a listing, a recorded error, or a silent empty result. In a listing,
 * each statement begins with stmtC@L. C is a class code that is nonzero only when the whole
 * statement is a single call, and L is the zero-based line. Some names, such as the target in x=5,
 * x-- or Clear(x), carry a leading "=".
 */
#include "core/error_record.h"
#include "lang/compiler.h"
#include "lang/disassemble.h"
#include "lang/messages.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Compiles `text` (lines separated by "\n") and returns the brief listing, or
// "error: MESSAGE @LINE" (1-based), or "empty" when nothing compiled silently.
std::string compileBrief(std::string_view text, int entryIndex = -1) {
  // Clearing first matters: a leftover error would make a silent, empty compile look like a
  // failure.
  errorRecord().clear();
  std::vector<Instr> code;
  CompileOptions options;
  options.entryIndex = entryIndex;
  if (compileText(fromTypedUtf8(text), code, options)) {
    // Every successful compile is also run through hasBalancedStack, so each listing case doubles
    // as a stack check.
    EXPECT_TRUE(hasBalancedStack(code)) << text;
    return disassembleBrief(code);
  }
  // A false return with no recorded error is how blank, comment-only or ";;" text shows up.
  if (!errorRecord().hasError()) return "empty";
  TakenError error = errorRecord().take();
  // A failed compile must leave no partial code behind.
  EXPECT_TRUE(code.empty()) << text;
  // Error lines are 1-based while statement markers are 0-based: "x\ny+" fails @2, yet "x=1\ny=2"
  // gives stmt0@1 for its second statement.
  return "error: " + toUtf8(error.message) + " @" + std::to_string(error.line);
}

struct Case {
  const char* text;
  const char* expected;
};

// EXPECT_EQ does not stop the test, so every case runs and each mismatch names its input.
void checkCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(compileBrief(c.text), c.expected) << "input: " << c.text;
}

const std::string kSyntax = "error: Syntax Error @1";

// Unary minus binds looser than ^, and ^ groups to the right, so -2^2 is neg(2^2) and 2^-3^2 is
// 2^(-(3^2)). ᴇ binds tighter than ^, as 2^3\E2 shows, and & and | compile to && and ||.
TEST(Compiler, ArithmeticAndPrecedence) {
  checkCases({
      {"2x+3", "stmt0@0 2 x * 3 +"},
      {"2(x+1)", "stmt0@0 2 x 1 + *"},
      {"(x+1)(x-1)", "stmt0@0 x 1 + x 1 - *"},
      {"-2^2", "stmt0@0 2 2 ^ neg"},
      {"2^3^2", "stmt0@0 2 3 2 ^ ^"},
      {"2^-3", "stmt0@0 2 3 neg ^"},
      {"2^-3^2", "stmt0@0 2 3 2 ^ neg ^"},
      {"a^(b+c)^d", "stmt0@0 a b c + d ^ ^"},
      {"-3*2", "stmt0@0 3 neg 2 *"},
      {"a*-b^2", "stmt0@0 a b 2 ^ neg *"},
      {"2x^2", "stmt0@0 2 x 2 ^ *"},
      {"a-b-c", "stmt0@0 a b - c -"},
      {"a/b*c", "stmt0@0 a b / c *"},
      // Comparisons bind like + and -, left to right.
      {"a<b+1", "stmt0@0 a b < 1 +"},
      {"a==b+1", "stmt0@0 a b == 1 +"},
      {"x+1==2", "stmt0@0 x 1 + 2 =="},
      {"a&&b||c", "stmt0@0 a b && c ||"},
      {"a&b|c", "stmt0@0 a b && c ||"},
      {"a!=b", "stmt0@0 a b !="},
      {"1:4", "stmt0@0 1 4 :"},
      {"2\\E3", "stmt0@0 2 3 ᴇ"},
      {"2\\E-3", "stmt0@0 2 3 neg ᴇ"},
      {"2^3\\E2", "stmt0@0 2 3 2 ᴇ ^"},
      {"r\\angle\\theta", "stmt0@0 r θ ∠"},
      {"6÷3", "stmt0@0 6 3 /"},
      {"1.5", "stmt0@0 1.5"},
      {".5", "stmt0@0 0.5"},
      {"5.", "stmt0@0 5"},
      {"  2 +\t3\r", "stmt0@0 2 3 +"},
  });
}

// A degree sign applied last gives the statement class 104, as with 30\deg and -30\deg, while
// 2*45\deg stays class 0 because its outer operation is *.
TEST(Compiler, PostfixOperators) {
  checkCases({
      {"x--", "stmt0@0 =x --"},
      {"x++", "stmt0@0 =x ++"},
      {"3!", "stmt0@0 3 !"},
      {"-3!", "stmt0@0 3 ! neg"},
      {"2^3!", "stmt0@0 2 3 ! ^"},
      {"sin(x)!", "stmt0@0 x sin/1 !"},
      {"A'", "stmt0@0 A '"},
      {"x'-1", "stmt0@0 x ' 1 -"},
      {"x!-1", "stmt0@0 x ! 1 -"},
      {"30\\deg", "stmt104@0 30 °/1"},
      {"2*45\\deg", "stmt0@0 2 45 °/1 *"},
      {"-30\\deg", "stmt104@0 30 neg °/1"},
      {"x+=2", "stmt0@0 =x 2 +="},
      {"x-=2", "stmt0@0 =x 2 -="},
      {"x*=2", "stmt0@0 =x 2 *="},
      {"x/=2", "stmt0@0 =x 2 /="},
      // x- -1 loses its space and reads as x-- followed by 1.
      {"x--1", kSyntax.c_str()},
      {"x- -1", kSyntax.c_str()},
      {"!3", kSyntax.c_str()},
  });
}

// Juxtaposition multiplies, but not everywhere. A name before π, or a number before γ or ∞, is
// refused, while a name before ⅈ is accepted. A digit after a letter joins the name (3x2 gives
// x2), and the space in "2 3" is dropped, giving the single number 23.
TEST(Compiler, ImplicitProducts) {
  checkCases({
      {"2\\pi", "stmt0@0 2 π *"},
      {"\\pi x", "stmt0@0 π x *"},
      {"\\pi\\pi", "stmt0@0 π π *"},
      {"\\pi2", "stmt0@0 π 2 *"},
      {"2\\e", "stmt0@0 2 ℯ *"},
      {"x\\pi", kSyntax.c_str()},
      {"2\\gamma", kSyntax.c_str()},
      {"2\\inf", kSyntax.c_str()},
      {"\\gamma x", "stmt0@0 γ x *"},
      {"2\\i", "stmt0@0 2 ⅈ *"},
      {"x\\i", "stmt0@0 x ⅈ *"},
      {"\\i\\i", "stmt0@0 ⅈ ⅈ *"},
      {"\\i(2)", "stmt0@0 ⅈ 2 *"},
      {"\\i2", "stmt0@0 ⅈ 2 *"},
      {"(1)\\i", "stmt0@0 1 ⅈ *"},
      {"2(3)", "stmt0@0 2 3 *"},
      {"(2)(3)", "stmt0@0 2 3 *"},
      {"(x+1)2", "stmt0@0 x 1 + 2 *"},
      {"(x+1)y", "stmt0@0 x 1 + y *"},
      {"x!y", "stmt0@0 x ! y *"},
      {"2sin(x)", "stmt0@0 2 x sin/1 *"},
      {"sin(x)cos(x)", "stmt0@0 x sin/1 x cos/1 *"},
      {"2\\sqrt(2)", "stmt0@0 2 2 sqrt/1 *"},
      {"x\\sqrt(2)", "stmt0@0 x 2 sqrt/1 *"},
      {"\\i\\sqrt(2)", "stmt0@0 ⅈ 2 sqrt/1 *"},
      {"2[1]", "stmt0@0 2 1 list/1 *"},
      {"[1][2]", "stmt0@0 1 list/1 2 list/1 *"},
      {"a[2]", "stmt0@0 =a 2 list/1 *"},
      {"3x2", "stmt0@0 3 x2 *"},
      {"\"a\"x", kSyntax.c_str()},
      {"2 3", "stmt0@0 23"},
  });
}

// Known function names ignore case (SIN, sIn). Other names become user calls tagged with their
// argument count. A missing closing bracket at the end is supplied, empty or incomplete argument
// lists are refused, yet 2() leaves just 2.
TEST(Compiler, CallsAndDefinitions) {
  checkCases({
      {"f(x)=x^2", "stmt0@0 f x def/1 x 2 ^ ="},
      {"Solve(f(x)=0,x)", "stmt169@0 f x user/1 0 = x Solve/2"},
      {"Solve(x^2=4,x)", "stmt169@0 x 2 ^ 4 = x Solve/2"},
      {"Solve(x=4,x)", "stmt169@0 x 4 = x Solve/2"},
      {"f(x)==2", "stmt0@0 f x user/1 2 =="},
      {"g(x,y)", "stmt107@0 g x y user/2"},
      {"f''(x)", "stmt107@0 f'' x user/1"},
      {"f'", "stmt0@0 f '"},
      {"SIN(x)", "stmt1@0 x sin/1"},
      {"sIn(x)", "stmt1@0 x sin/1"},
      {"d(x)", "stmt107@0 d x user/1"},
      {"D(x^2,x)", "stmt155@0 x 2 ^ x D/2"},
      {"Int(x,x)", "stmt156@0 x x Integrate/2"},
      {"\\int(x,x)", "stmt156@0 x x Integrate/2"},
      {"\\sqrt(4)", "stmt32@0 4 sqrt/1"},
      {"sin(x", "stmt1@0 x sin/1"},
      {"sin(cos(x", "stmt1@0 x cos/1 sin/1"},
      {"sin(x)^2", "stmt0@0 x sin/1 2 ^"},
      {"-sin(x)^2", "stmt0@0 x sin/1 2 ^ neg"},
      {"if(x>1)", "stmt221@0 x 1 > if/1"},
      {"elseif(x>1)", "stmt224@0 x 1 > else if/1"},
      {"for(i,1,10)", "stmt220@0 i 1 10 loop/3"},
      {"Clear(x)", "stmt145@0 =x Clear/1"},
      {"Clear(x,y,z)", "stmt145@0 =x =y =z Clear/3"},
      {"Clear(all)", "stmt145@0 =all Clear/1"},
      {"Caps(s)+t", "stmt0@0 =s Caps/1 t +"},
      {"Clear(f(x))", "stmt145@0 f =x user/1 Clear/1"},
      {"sin()", kSyntax.c_str()},
      {"f()", kSyntax.c_str()},
      {"f''()", kSyntax.c_str()},
      {"sin'(x)", kSyntax.c_str()},
      {"2()", "stmt0@0 2"},
      {"f(,x)", kSyntax.c_str()},
      {"f(x,)", kSyntax.c_str()},
      {"(1,2)", kSyntax.c_str()},
      {"1,2", kSyntax.c_str()},
      {"\\sqrt 2", kSyntax.c_str()},
  });
}

// Square and curly brackets both build lists, and mismatched brackets are refused, yet a stray ")"
// as in 2)+3 is passed over. Left of a single "=", each name in the list is a target.
TEST(Compiler, ListsAndTargets) {
  checkCases({
      {"[a,b]=[1,2]", "stmt0@0 =a =b list/2 1 2 list/2 ="},
      {"{1,2,3}", "stmt0@0 1 2 3 list/3"},
      {"[[1,2],[3,4]]", "stmt0@0 1 2 list/2 3 4 list/2 list/2"},
      {"[a,b]==[1,2]", "stmt0@0 a b list/2 1 2 list/2 =="},
      {"x=5", "stmt0@0 =x 5 ="},
      {"x==5", "stmt0@0 x 5 =="},
      {"[]", kSyntax.c_str()},
      {"[1,2", kSyntax.c_str()},
      {"1]", kSyntax.c_str()},
      {"(1]", kSyntax.c_str()},
      {"[1)", kSyntax.c_str()},
      {"2)+3", "stmt0@0 2 3 +"},
  });
}

TEST(Compiler, ClassifiesLiteralsAndWords) {
  checkCases({
      {"\\pi", "stmt0@0 π"},
      {"\\inf", "stmt0@0 ∞"},
      {"inf+Infinity+infinity", "stmt0@0 ∞ ∞ + ∞ +"},
      {"Inf", "stmt0@0 Inf"},
      {"ComplexInfinity", "stmt0@0 cinf"},
      {"Indeterminate", "stmt0@0 undef"},
      {"DEGREES", "stmt0@0 $degrees"},
      {"radians;numerical;symbolic;time;reset",
       "stmt0@0 $radians stmt0@0 $numerical stmt0@0 $symbolic stmt0@0 $time stmt0@0 $reset"},
      {"\"a b;c\"", "stmt0@0 \"a b;c\""},
      {"ans", "stmt0@0 $ans/none"},
  });
  // With entryIndex 5, Ans refers to the entry before it and lists as $ans/4; with the default
  // index it lists as $ans/none, as shown above.
  EXPECT_EQ(compileBrief("Ans+1", 5), "stmt0@0 $ans/4 1 +");

  std::vector<Instr> code;
  EXPECT_FALSE(compileText(u"\u03C0+2.5", code));  // Unicode π is not the system's sign
  errorRecord().clear();
  // fromUtf8 maps the same π to the system's sign, so the text compiles. code[0] is the statement
  // marker, which is why the constant sits at index 1.
  ASSERT_TRUE(compileText(fromUtf8("\u03C0+2.5"), code));
  EXPECT_EQ(code[1].op, InstrClass::ConstantInstr);
  EXPECT_EQ(code[1].number, 3.141592653589793);
  EXPECT_EQ(code[2].number, 2.5);
}

// A reserved word is refused as an assignment target or definition name, while the function name
// sin may still be assigned.
TEST(Compiler, ReservedWordsAndFunctionNames) {
  checkCases({
      {"end=3", "error: \"end\" is a reserved word @1"},
      {"List=3", "error: \"List\" is a reserved word @1"},
      {"x=1\ntime=3", "error: \"time\" is a reserved word @1"},
      {"self(x)=2", "error: \"self\" is a reserved word @1"},
      {"sin=3", "stmt0@0 =sin 3 ="},
  });
}

// Block comments count their lines, so x after a three-line comment is stmt0@3, and blank lines
// keep later statements on their true line. An unclosed block comment is refused.
TEST(Compiler, ScriptStatements) {
  checkCases({
      {"x=1;y=2", "stmt0@0 =x 1 = stmt0@0 =y 2 ="},
      {"x=1\ny=2", "stmt0@0 =x 1 = stmt0@1 =y 2 ="},
      {"if(x>1)\nx=1\nelse\nx=2\nEND", "stmt221@0 x 1 > if/1 stmt0@1 =x 1 = stmt222@2 "
                                       "stmt0@3 =x 2 = stmt249@4"},
      {"else", "stmt222@0"},
      {"break", "stmt241@0"},
      {" else ", "stmt222@0"},
      {"x=1;", "stmt0@0 =x 1 ="},
      {"/*\nnot code(\n*/\nx", "stmt0@3 x"},
      {"/* comment\nx", kSyntax.c_str()},
      {"// note\nx", "stmt0@1 x"},
      {"x\n\n  \ny", "stmt0@0 x stmt0@3 y"},
      {"x\ny+", "error: Syntax Error @2"},
      {"", "empty"},
      {"// only a comment", "empty"},
      {";;", "empty"},
      {"()", kSyntax.c_str()},
  });
}

// An @ inside a name, as in x@1, is part of the name, but an @ at the start is refused.
TEST(Compiler, MalformedTokens) {
  checkCases({
      {"1.2.3", kSyntax.c_str()},
      {".", kSyntax.c_str()},
      {"\"abc", kSyntax.c_str()},
      {"x#y", kSyntax.c_str()},
      {"2+", kSyntax.c_str()},
      {"*2", kSyntax.c_str()},
      {"@x", kSyntax.c_str()},
      {"x@1+2", "stmt0@0 x@1 2 +"},
      {"\\phi_1+\\theta", "stmt0@0 φ_1 θ +"},
  });
}

// Names of up to 255 characters compile and 256 are refused; strings and numbers of 256 characters
// are refused too. Nesting is bounded: 100 brackets compile but 10000 do not, and neither does a
// 5000-level power tower.
TEST(Compiler, Limits) {
  std::string longName(255, 'a');
  EXPECT_EQ(compileBrief(longName), "stmt0@0 " + longName);
  EXPECT_EQ(compileBrief(longName + "a"), kSyntax);
  EXPECT_EQ(compileBrief("\"" + std::string(256, 's') + "\""), kSyntax);
  EXPECT_EQ(compileBrief(std::string(256, '1')), kSyntax);

  std::string deep = std::string(10000, '(') + "1" + std::string(10000, ')');
  EXPECT_EQ(compileBrief(deep), kSyntax);
  std::string nested = std::string(100, '(') + "1" + std::string(100, ')');
  EXPECT_EQ(compileBrief(nested), "stmt0@0 1");
  std::string tower = "2";
  for (int i = 0; i < 5000; ++i) tower += "^2";
  EXPECT_EQ(compileBrief(tower), kSyntax);

  std::string manyStatements;
  // Each statement "x" costs two instructions, a marker and the name, so 2000 statements give
  // 4000.
  for (int i = 0; i < 2000; ++i) manyStatements += "x;";
  std::vector<Instr> code;
  ASSERT_TRUE(compileText(fromUtf8(manyStatements), code));
  EXPECT_EQ(code.size(), 4000u);

  std::string manyArguments = "f(";
  for (int i = 0; i < 70000; ++i) manyArguments += "1,";
  manyArguments += "1)";
  // A call with 70001 arguments is refused as a syntax error.
  EXPECT_EQ(compileBrief(manyArguments), kSyntax);

  std::string longSum = "1";
  // A flat chain is not bounded like nesting: 30001 numbers, 30000 additions and one marker give
  // 60002 instructions.
  for (int i = 0; i < 30000; ++i) longSum += "+1";
  ASSERT_TRUE(compileText(fromUtf8(longSum), code));
  EXPECT_EQ(code.size(), 60002u);
}

TEST(Compiler, RowsFormGathersOneList) {
  std::vector<Instr> code;
  // Rows join into one list with one element per row (list/3 here) and no statement markers.
  ASSERT_TRUE(compileRows({u"x=1", u"2 y", u"Solve(f(x)=0,x)"}, code));
  EXPECT_EQ(disassembleBrief(code), "=x 1 = 2 y * f x user/1 0 = x Solve/2 list/3");
  // A ";" inside a row is skipped; the two minus signs both stay prefixes.
  ASSERT_TRUE(compileRows({u"-;-2"}, code));
  // The ";" in -;-2 is skipped, so both minus signs apply to 2.
  EXPECT_EQ(disassembleBrief(code), "2 neg neg list/1");

  errorRecord().clear();
  EXPECT_FALSE(compileRows({u"1", u"2+"}, code));
  EXPECT_TRUE(code.empty());
  EXPECT_EQ(errorRecord().message(), messages::kSyntaxError);
  // The record holds 1 for the failing second row, whereas compileBrief reported a second-line
  // error in compileText as @2.
  EXPECT_EQ(errorRecord().line(), 1);
  // Cleared so the error does not outlive this test.
  errorRecord().clear();
}

TEST(Compiler, ListingShowsClassCodeArgcAndOperand) {
  std::vector<Instr> code;
  ASSERT_TRUE(compileText(u"f(2.5,\"s\")", code));
  // The full listing gives class name, class code, argument count and operand. The call and its
  // statement share class 107, and the string gets 255.
  EXPECT_EQ(disassemble(code),
            "StatementInstr       107     0\n"
            "UserNameInstr          0     0 f\n"
            "NumberInstr            0     0 2.5\n"
            "StringInstr          255     0 s\n"
            "CallInstr            107     2\n");
}

}  // namespace
}  // namespace vantrel
