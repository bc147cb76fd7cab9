// A statement that begins with a control word but lacks its "(" is a syntax
// error of its own line, with the bracketed form as the hint; without the
// check, "while x<5" would compile as the product of names "whilex" and so on.
#include "core/error_record.h"
#include "lang/compiler.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// "line: hint" of the error, or "ok" when the text compiles.
std::string outcome(std::string_view text) {
  errorRecord().clear();
  std::vector<Instr> code;
  if (compileText(fromTypedUtf8(text), code, CompileOptions{})) return "ok";
  TakenError e = errorRecord().take();
  EXPECT_EQ(toUtf8(e.message), "Syntax Error") << text;
  return std::to_string(e.line) + ": " + toUtf8(e.detail);
}

TEST(ControlWords, WithoutTheirBracketAreSyntaxErrorsWithAHint) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"x=0\nwhile x<5\nx=x+1\nend", "2: while(x<5)"},
      {"if x > 0; y=1; end", "1: if(x > 0)"},
      {"if(x)\n1\nelse   if  x<2\n2\nend", "3: else if(x<2)"},
      {"if(x)\n1\nElseIf x<2\n2\nend", "3: ElseIf(x<2)"},
      {"for k,1,3\nend", "1: for(k,1,3)"},
      {"LOOP 4\nend", "1: LOOP(4)"},
      {"loop", "1: loop(n)"},
      {"while (x<5)\nx=x+1\nend", "ok"},   // spaces before the bracket
      {"if(x);1;else;2;end", "ok"},
      {"iffy=1;format=2;whiles=3", "ok"},  // names that begin with a control word
      {"a=\"if x\"", "ok"},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(c.text), c.expected) << c.text;
}

TEST(ControlWords, ADefinitionUnderAReservedBuiltinNameIsRefused) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"matrix(x)=x", "\"matrix\" is a reserved word"},
      {"List(a,b)=a+b", "\"List\" is a reserved word"},
  };
  for (const Case& c : cases) {
    errorRecord().clear();
    std::vector<Instr> code;
    EXPECT_FALSE(compileText(fromTypedUtf8(c.text), code, CompileOptions{}));
    EXPECT_EQ(toUtf8(errorRecord().take().message), c.message) << c.text;
  }
  // Inside an expression the built-in keeps its meaning.
  std::vector<Instr> code;
  EXPECT_TRUE(compileText(u"Solve(matrix(2)=x,x)", code, CompileOptions{}));
}

}  // namespace
}  // namespace vantrel
