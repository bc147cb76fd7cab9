/*
 * Tests statement splitting and token classification. describe flattens the statements into one
 * comparable string, and one test checks that 2000 semicolon cuts on a single line all survive.
 * The last test walks a Lexer until End and records which kind each minus sign gets.
 */
#include "lang/instr.h"
#include "lang/lexer.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

std::string describe(const std::vector<Statement>& statements) {
  std::string out;
  for (const Statement& s : statements) {
    if (!out.empty()) out += " | ";
    out += std::to_string(s.line) + ":" + toUtf8(s.text);
    if (s.controlCode != 0) out += "#" + std::to_string(s.controlCode);
  }
  return out;
}

TEST(Lexer, SplitsLinesIntoStatements) {
  struct Case {
    std::vector<WString> lines;
    const char* expected;
  };
  const Case cases[] = {
      {{u"a = 1; b = 2"}, "0:a=1 | 0:b=2"},
      {{u"Message(\"a; b\"); c"}, "0:Message(\"a; b\") | 0:c"},
      {{u"x;", u";;", u"y"}, "0:x | 2:y"},
      {{u"/*", u"a", u"*/", u"b"}, "3:b"},
      {{u"  /*  ", u"a", u" */\r", u"b"}, "3:b"},
      {{u"/* a", u"b"}, "0:/*a | 1:b"},
      {{u"/*", u"never closed"}, ""},
      {{u"// c", u"  // d", u"e // f"}, "2:e//f"},
      {{u"ELSE", u"Break;end", u"elsewhere"}, "0:ELSE#222 | 1:Break#241 | 1:end#249 | 2:elsewhere"},
      {{u"\t1 +\t2\r"}, "0:1+2"},
  };
  for (const Case& c : cases) {
    std::string input;
    // The input is rebuilt with a literal "\n" between lines only to label a failing case.
    for (const WString& line : c.lines) input += toUtf8(line) + "\\n";
    EXPECT_EQ(describe(splitStatements(c.lines)), c.expected) << input;
  }
}

TEST(Lexer, TwoThousandCutsStayStatements) {
  WString line;
  for (int i = 0; i < 2000; ++i) line += u"x;";
  auto statements = splitStatements({line});
  ASSERT_EQ(statements.size(), 2000u);
  EXPECT_EQ(statements.back().text, u"x");
  EXPECT_EQ(statements.back().line, 0);
}

TEST(Lexer, MinusIsUnaryOnlyWhereAnOperandIsDue) {
  struct Case {
    const char16_t* text;
    std::vector<TokenKind> kinds;
  };
  using K = TokenKind;
  // A minus is unary at the start, after an open bracket and after a binary operator such as "=".
  // After a name, a number, a postfix, a closing bracket or the imaginary unit it is binary.
  const Case cases[] = {
      {u"-x", {K::UnaryMinus, K::Name}},
      {u"a-b", {K::Name, K::Binary, K::Name}},
      {u"(-1)", {K::OpenRound, K::UnaryMinus, K::Number, K::CloseRound}},
      {u"3!-1", {K::Number, K::Postfix, K::Binary, K::Number}},
      {u"[1]-x", {K::OpenList, K::Number, K::CloseList, K::Binary, K::Name}},
      {u"\u00DD-1", {K::ImaginaryUnit, K::Binary, K::Number}},
      {u"f(x)-1", {K::UserCall, K::Name, K::CloseRound, K::Binary, K::Number}},
      {u"x=-1", {K::Target, K::Binary, K::UnaryMinus, K::Number}},
      {u"x--", {K::Target, K::Postfix}},
  };
  for (const Case& c : cases) {
    Lexer lexer(c.text);
    std::vector<TokenKind> kinds;
    // The loop stops at End, so End itself is never recorded in kinds.
    for (Token t = lexer.next(); t.kind != K::End; t = lexer.next()) kinds.push_back(t.kind);
    EXPECT_EQ(lexer.error(), ScanError::None) << toUtf8(c.text);
    EXPECT_EQ(kinds, c.kinds) << toUtf8(c.text);
  }
}

}  // namespace
}  // namespace vantrel
