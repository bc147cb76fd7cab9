/*
 * Cuts entry or script lines into Statement records, then scans one cleaned statement into tokens
 * on demand. splitStatements drops comment and blank lines and passes each remaining line to
 * cutLine, which splits at unquoted semicolons, removes spaces and attaches a control code and a
 * bracket hint. Lexer::next dispatches on the current character to scanName, scanNumber,
 * scanString or scanOperator. make records whether each token ends an operand, which decides
 * whether a later "-" is binary or unary, and fail moves the position to the end so every later
 * call returns the default Token.
 */
#include "lang/lexer.h"

#include "core/function_id.h"
#include "lang/instr.h"

namespace vantrel {
namespace {

bool isSpace(WChar c) { return c == u' ' || c == u'\t' || c == u'\r'; }

WStringView trimmed(WStringView s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool equalsIgnoringCase(WStringView a, std::u16string_view lowerAscii) {
  if (a.size() != lowerAscii.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    WChar c = a[i];
    // Only A to Z are folded (by adding 32), so the second argument must already be lower-case
    // ASCII.
    if (c >= u'A' && c <= u'Z') c = WChar(c + 32);
    if (c != lowerAscii[i]) return false;
  }
  return true;
}

uint8_t controlWordCode(WStringView text) {
  if (equalsIgnoringCase(text, u"else")) return StatementCode::Else;
  if (equalsIgnoringCase(text, u"break")) return StatementCode::Break;
  if (equalsIgnoringCase(text, u"end")) return StatementCode::End;
  // 0 is StatementCode::Plain. The whole spaceless text must equal the word, so "else x" becomes
  // "elsex" and is scanned instead.
  return 0;
}

bool isDigit(WChar c) { return c >= u'0' && c <= u'9'; }

// Tokens after which a "-" is binary and a following operand may be an
// implicit product.
bool endsOperand(TokenKind kind) {
  switch (kind) {
    case TokenKind::Number:
    case TokenKind::Constant:
    case TokenKind::Name:
    case TokenKind::Target:
    case TokenKind::String:
    case TokenKind::ImaginaryUnit:
    case TokenKind::Postfix:
    case TokenKind::Degree:
    case TokenKind::CloseRound:
    case TokenKind::CloseList:
      return true;
    case TokenKind::Call:
    case TokenKind::UserCall:
    case TokenKind::UnaryMinus:
    case TokenKind::Binary:
    case TokenKind::OpenRound:
    case TokenKind::OpenList:
    case TokenKind::Comma:
    case TokenKind::End:
      return false;
  }
  // Reached only for a value outside the enumerators.
  return false;
}

}  // namespace

bool isNameStart(WChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' ||
         c == CharCode::Theta || c == CharCode::Phi;
}

bool isNameChar(WChar c) { return isNameStart(c) || isDigit(c) || c == u'@'; }

WString removeSpaces(WStringView text) {
  WString out;
  out.reserve(text.size());
  bool quoted = false;
  for (WChar c : text) {
    // The quote toggles before the test, so both quote characters are kept. An unmatched quote
    // keeps every later space.
    if (c == u'"') quoted = !quoted;
    if (!quoted && isSpace(c)) continue;
    out += c;
  }
  return out;
}

// The bracketed form of a statement that begins with a control word without
// its "(": "while x<5" gives "while(x<5)". Empty when the statement does not
// begin so. The word is matched in any letter case and must end where a name
// ends ("iffy" and "format" are names).
static WString controlWordHint(WStringView raw) {
  WStringView s = trimmed(raw);
  auto takeWord = [](WStringView& rest, std::u16string_view word) {
    if (rest.size() < word.size() || !equalsIgnoringCase(rest.substr(0, word.size()), word)) return false;
    // Rejects a word that runs on into a name character: "iffy" fails here, and "for" fails
    // against "format".
    if (rest.size() > word.size() && isNameChar(rest[word.size()])) return false;
    rest.remove_prefix(word.size());
    return true;
  };
  WStringView rest = s;
  WString word;
  if (takeWord(rest, u"else")) {
    WStringView afterElse = trimmed(rest);
    // "else" followed by anything but "if" gives no hint. A bare "else" is a control word instead.
    if (!takeWord(afterElse, u"if")) return {};
    rest = afterElse;
    word = u"else if";
  } else if (takeWord(rest, u"elseif")) {
    // Copies the spelling as written, so "ElseIf" keeps its letter case.
    word = WString(s.substr(0, 6));
  } else {
    for (std::u16string_view w : {u"if", u"while", u"loop", u"for"}) {
      WStringView r = s;
      if (takeWord(r, w)) {
        word = WString(s.substr(0, w.size()));
        rest = r;
        break;
      }
    }
    if (word.empty()) return {};
  }
  rest = trimmed(rest);
  // Already bracketed, so no hint: "if (x<5)" gives an empty string.
  if (!rest.empty() && rest.front() == u'(') return {};
  WString hint = word + u"(";
  // With nothing after the word, a placeholder is filled in: "loop" gives "loop(n)", "for" gives
  // "for(i,1,10)", "if" gives "if(condition)".
  hint += rest.empty() ? WString(word == u"loop" ? u"n" : word == u"for" ? u"i,1,10" : u"condition")
                       : WString(rest);
  return hint + u")";
}

// Cuts at ";" outside double quotes, so a ";" inside a string stays part of it.
static void cutLine(WStringView line, int index, std::vector<Statement>& out) {
  size_t start = 0;
  bool quoted = false;
  // Running i up to line.size() makes the end of the line act as a final cut, so the text after
  // the last ";" becomes a statement.
  for (size_t i = 0; i <= line.size(); ++i) {
    if (i < line.size()) {
      if (line[i] == u'"') quoted = !quoted;
      if (quoted || line[i] != u';') continue;
    }
    WStringView raw = line.substr(start, i - start);
    WString text = removeSpaces(raw);
    start = i + 1;
    if (text.empty()) continue;  // "a;;b" and a trailing ";" add nothing
    Statement statement;
    // Built from the raw text because removeSpaces would merge "while x" into the single name
    // "whilex".
    statement.bracketHint = controlWordHint(raw);
    statement.controlCode = controlWordCode(text);
    statement.text = std::move(text);
    statement.line = index;
    out.push_back(std::move(statement));
  }
}

std::vector<Statement> splitStatements(const std::vector<WString>& lines) {
  std::vector<Statement> out;
  bool inBlockComment = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    WStringView line = lines[i];
    WStringView bare = trimmed(line);
    if (inBlockComment) {
      if (bare == u"*/") inBlockComment = false;
      continue;
    }
    if (bare == u"/*") {
      inBlockComment = true;
      continue;
    }
    // "//" counts only at the start of the trimmed line. After code, it stays part of the
    // statement text.
    if (bare.starts_with(u"//") || bare.empty()) continue;
    // The index counts every input line, skipped ones included, so statements report their real
    // source line.
    cutLine(line, int(i), out);
  }
  return out;
}

Token Lexer::fail(ScanError error) {
  m_error = error;
  // Putting m_pos at the end stops the loop in next(), so every later call returns the default
  // Token.
  m_pos = m_text.size();
  return Token{};
}

Token Lexer::make(TokenKind kind, uint8_t code) {
  // Set on every token made. fail leaves it unchanged.
  m_afterOperand = endsOperand(kind);
  Token token;
  token.kind = kind;
  token.code = code;
  return token;
}

Token Lexer::next() {
  while (m_error == ScanError::None && m_pos < m_text.size()) {
    WChar c = m_text[m_pos];
    // Only spaces and ";" are skipped here. A tab or carriage return would reach scanOperator,
    // which fails on it.
    if (c == u' ' || c == u';') {
      ++m_pos;
    } else if (startsWith(u"()")) {
      // This applies only where "()" starts at the current position, as after a number in "2()".
      // After a name, scanName sees the brackets first and fails.
      m_pos += 2;  // an empty pair of brackets is dropped
    } else if (isNameStart(c)) {
      return scanName();
    } else if (isDigit(c) || c == u'.') {
      return scanNumber();
    } else if (c == u'"') {
      return scanString();
    } else {
      return scanOperator();
    }
  }
  return Token{};
}

// name ['...] ["("]: a call when "(" follows (the apostrophes give the
// derivative order of a user function), otherwise an operand.
Token Lexer::scanName() {
  size_t start = m_pos;
  while (m_pos < m_text.size() && isNameChar(m_text[m_pos])) ++m_pos;
  // Names longer than kMaxTokenLength fail before any substring is taken.
  if (m_pos - start > kMaxTokenLength) return fail(ScanError::MalformedToken);
  WStringView name = m_text.substr(start, m_pos - start);

  size_t after = m_pos;
  while (at(after) == u'\'') ++after;
  if (at(after) == u'(') {
    // Example: f''(x) gives order 2, which becomes the UserCall token's code.
    size_t order = after - m_pos;
    if (at(after + 1) == u')') return fail(ScanError::MalformedToken);  // f()
    int id = functionIdFromName(name);
    // A derivative of a built-in is written D(f(x), x); sin'(x) is not read.
    if (order > 255 || (id >= 0 && order > 0)) return fail(ScanError::MalformedToken);
    // The call token consumes its "(", so the next token is the first argument.
    m_pos = after + 1;
    Token token = id >= 0 ? make(TokenKind::Call, uint8_t(id))
                          : make(TokenKind::UserCall, uint8_t(order));
    token.text = name;
    return token;
  }

  // The name is a Target when a single "=" follows (not "=="), "[" follows, or a compound
  // assignment, "++" or "--" follows. So "x=3" gives Target and "x==3" gives Name.
  bool target = assignFollows(m_pos) || at(m_pos) == u'[';
  for (std::u16string_view op : {u"+=", u"-=", u"*=", u"/=", u"++", u"--"})
    target = target || startsWith(op);
  Token token = make(target ? TokenKind::Target : TokenKind::Name);
  token.text = name;
  return token;
}

// digits with at most one "." anywhere: "12", ".5", "5."
Token Lexer::scanNumber() {
  size_t start = m_pos;
  bool dot = false;
  // Accepts only digits and dots, with no sign or exponent part.
  while (m_pos < m_text.size() && (isDigit(m_text[m_pos]) || m_text[m_pos] == u'.')) {
    if (m_text[m_pos] == u'.') {
      if (dot) return fail(ScanError::MalformedToken);  // 1.2.3
      dot = true;
    }
    ++m_pos;
  }
  size_t length = m_pos - start;
  // Rejects a lone ".", while "5." and ".5" both pass.
  if (length > kMaxTokenLength || (dot && length == 1)) return fail(ScanError::MalformedToken);
  Token token = make(TokenKind::Number);
  token.text = m_text.substr(start, length);
  return token;
}

Token Lexer::scanString() {
  // There is no escape character, so the string ends at the next quote. A missing close or content
  // over kMaxTokenLength fails, and the token text excludes both quotes.
  size_t close = m_text.find(u'"', m_pos + 1);
  if (close == WStringView::npos || close - m_pos - 1 > kMaxTokenLength)
    return fail(ScanError::MalformedToken);
  Token token = make(TokenKind::String);
  token.text = m_text.substr(m_pos + 1, close - m_pos - 1);
  m_pos = close + 1;
  return token;
}

Token Lexer::scanOperator() {
  namespace Op = OperatorCode;
  // Two-character operators first, then one-character ones.
  struct Spelling {
    std::u16string_view text;
    TokenKind kind;
    uint8_t code;
  };
  static constexpr Spelling kSpellings[] = {
      {u"!=", TokenKind::Binary, Op::NotEqual},
      {u"&&", TokenKind::Binary, Op::And},
      {u"||", TokenKind::Binary, Op::Or},
      {u"*=", TokenKind::Binary, Op::MultiplyAssign},
      {u"+=", TokenKind::Binary, Op::AddAssign},
      {u"++", TokenKind::Postfix, Op::Increment},
      {u"-=", TokenKind::Binary, Op::SubtractAssign},
      {u"--", TokenKind::Postfix, Op::Decrement},
      {u"/=", TokenKind::Binary, Op::DivideAssign},
      {u"<=", TokenKind::Binary, Op::LessEqual},
      {u">=", TokenKind::Binary, Op::GreaterEqual},
      {u"==", TokenKind::Binary, Op::Equal},
      {u"!", TokenKind::Postfix, Op::Factorial},
      {u"&", TokenKind::Binary, Op::And},
      {u"|", TokenKind::Binary, Op::Or},
      {u"'", TokenKind::Postfix, Op::Prime},
      {u"*", TokenKind::Binary, Op::Multiply},
      {u"+", TokenKind::Binary, Op::Add},
      {u"/", TokenKind::Binary, Op::Divide},
      {u"\u00F7", TokenKind::Binary, Op::Divide},  // ÷, as the display shows it
      {u"<", TokenKind::Binary, Op::Less},
      {u">", TokenKind::Binary, Op::Greater},
      {u":", TokenKind::Binary, Op::Range},
      {u"~", TokenKind::Binary, Op::Tilde},
      {u"=", TokenKind::Binary, Op::Assign},
      {u"^", TokenKind::Binary, Op::Power},
      {u"\u0089", TokenKind::Binary, Op::Exponent},
      {u"\u00B9", TokenKind::Binary, Op::Angle},
      {u",", TokenKind::Comma, 0},
      {u"(", TokenKind::OpenRound, 0},
      {u"[", TokenKind::OpenList, 0},
      {u"{", TokenKind::OpenList, 0},
      {u"\u00B0", TokenKind::Degree, FunctionId::DegreeSign},
      {u"\u00DD", TokenKind::ImaginaryUnit, Op::ImaginaryUnit},
  };
  // The table writes these signs as raw code points, so the CharCode values must stay these.
  static_assert(CharCode::ExponentSign == 0x89 && CharCode::Angle == 0xB9 &&
                CharCode::Degree == 0xB0 && CharCode::ImaginaryUnit == 0xDD &&
                CharCode::Division == 0xF7);

  WChar c = m_text[m_pos];
  // "-" is handled before the table because its meaning depends on the previous token: in "3-2" it
  // is Subtract, in "-2" or "(-2" it is Negate. "-=" and "--" are checked first.
  if (c == u'-') {
    ++m_pos;
    if (at(m_pos) == u'=') return ++m_pos, make(TokenKind::Binary, Op::SubtractAssign);
    if (at(m_pos) == u'-') return ++m_pos, make(TokenKind::Postfix, Op::Decrement);
    return m_afterOperand ? make(TokenKind::Binary, Op::Subtract) : make(TokenKind::UnaryMinus, Op::Negate);
  }
  if (c == u')' || c == u']' || c == u'}') {
    ++m_pos;
    Token token = make(c == u')' ? TokenKind::CloseRound : TokenKind::CloseList);
    // followedByAssign marks a bracket closed right before a single "=", as in "f(x)=" or
    // "[a,b]=".
    token.followedByAssign = assignFollows(m_pos);
    return token;
  }
  if (c == CharCode::Integral || c == CharCode::SquareRoot) {
    // ∫ and √ must be followed directly by "(", which they consume as a named call does. Their
    // text is the sign itself.
    if (at(m_pos + 1) != u'(') return fail(ScanError::MalformedToken);
    m_pos += 2;
    Token token = make(TokenKind::Call, c == CharCode::Integral ? FunctionId::Integrate : FunctionId::Sqrt);
    token.text = WString(1, c);
    return token;
  }
  if (c == CharCode::Pi || c == CharCode::E || c == CharCode::Gamma || c == CharCode::Infinity) {
    ++m_pos;
    // γ and ∞ read like a number; π and ℯ like a constant (see the compiler's
    // implicit products).
    bool constant = c == CharCode::Pi || c == CharCode::E;
    // γ and ∞ become Number tokens whose text is the sign, not digits.
    Token token = make(constant ? TokenKind::Constant : TokenKind::Number);
    token.text = WString(1, c);
    return token;
  }
  // The first spelling in table order wins, so "!=" gives NotEqual rather than Factorial followed
  // by Assign.
  for (const Spelling& s : kSpellings) {
    if (startsWith(s.text)) {
      m_pos += s.text.size();
      return make(s.kind, s.code);
    }
  }
  // Also reached for a tab or carriage return passed in by next().
  return fail(ScanError::MalformedToken);  // a character the language does not use
}

}  // namespace vantrel
