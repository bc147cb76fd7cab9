// Token: one unit of a statement as the scanner cuts it.
//
// The scanner (lang/lexer.h) decides everything that depends only on the
// characters around a token: unary or binary minus, built-in or user call,
// assignment target, a closing bracket followed by "=". The compiler decides
// what depends on the tokens before it (implicit multiplication, brackets).
#pragma once

#include "core/wstring.h"

#include <cstdint>

namespace vantrel {

enum class TokenKind : uint8_t {
  Number,         // digits with at most one "."; also the signs γ and ∞
  Constant,       // π or ℯ (one character)
  Name,           // a name to be evaluated
  Target,         // a name followed by "=", "[", "+=", "-=", "*=", "/=", "++", "--"
  String,         // text between double quotes
  ImaginaryUnit,  // ⅈ
  Call,           // built-in name or √ ∫ sign with its "("; `code` is the id
  UserCall,       // unknown name with its "("; `code` is the derivative order
  UnaryMinus,
  Binary,         // binary operator; `code` is the OperatorCode
  Postfix,        // !, ', ++, --; `code` is the OperatorCode
  Degree,         // postfix degree sign
  OpenRound,
  CloseRound,
  OpenList,       // "[" or "{"
  CloseList,      // "]" or "}"
  Comma,
  End,            // the statement is exhausted
};

// Why a statement does not scan. Each one ends as "Syntax Error".
enum class ScanError : uint8_t {
  None = 0,
  Unbalanced = 1,      // operands and binary operators do not match
  MalformedToken = 4,  // bad token, misplaced comma or bracket, too long, too deep
  EmptyText = 16,
};

struct Token {
  TokenKind kind = TokenKind::End;
  uint8_t code = 0;
  bool followedByAssign = false;  // ")" or "]" directly followed by "=" (not "==")
  WString text;                   // name, number text, constant sign or string
};

}  // namespace vantrel
