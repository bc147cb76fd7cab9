// The lexer: cutting entry and script text into statements, and scanning one
// statement into tokens.
//
// Statements: block comments ("/*" and "*/" alone on a line), line comments
// ("//" at the start of a line) and empty lines are skipped; a line is cut at
// every ";" outside double quotes; spaces, tabs and carriage returns outside
// double quotes are removed; "else", "break" and "end" alone are control words.
// Every statement keeps the index of its line, counted from 0.
#pragma once

#include "lang/token.h"

#include <cstdint>
#include <vector>

namespace vantrel {

struct Statement {
  WString text;           // cleaned text
  int line = 0;           // index of the line it comes from
  uint8_t controlCode = 0;  // StatementCode::Else/Break/End, or 0 to be scanned
  // Not empty when the statement starts with a control word ("if", "else if",
  // "while", "loop", "for") that no "(" follows: the bracketed form to suggest.
  // Such a statement is a syntax error, not a product of names.
  WString bracketHint;
};

// Cuts lines into statements.
std::vector<Statement> splitStatements(const std::vector<WString>& lines);

// Removes spaces, tabs and carriage returns outside double quotes.
WString removeSpaces(WStringView text);

// Whether c may start a name, and whether it may continue one.
bool isNameStart(WChar c);
bool isNameChar(WChar c);

// Scans one cleaned statement. next() returns the following token; after an
// error it keeps returning TokenKind::End and error() tells why.
class Lexer {
 public:
  explicit Lexer(WStringView statement) : m_text(statement) {}

  Token next();
  ScanError error() const { return m_error; }

 private:
  WChar at(size_t i) const { return i < m_text.size() ? m_text[i] : WChar(0); }
  bool startsWith(std::u16string_view s) const { return m_text.substr(m_pos).starts_with(s); }
  bool assignFollows(size_t i) const { return at(i) == u'=' && at(i + 1) != u'='; }
  Token fail(ScanError error);
  Token make(TokenKind kind, uint8_t code = 0);
  Token scanName();
  Token scanNumber();
  Token scanString();
  Token scanOperator();

  WStringView m_text;
  size_t m_pos = 0;
  bool m_afterOperand = false;  // the previous token ends an operand
  ScanError m_error = ScanError::None;
};

}  // namespace vantrel
