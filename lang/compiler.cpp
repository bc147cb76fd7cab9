#include "lang/compiler.h"

#include "core/error_record.h"
#include "core/function_id.h"
#include "lang/classify.h"
#include "lang/lexer.h"
#include "lang/messages.h"

#include <limits>

namespace vantrel {
namespace {

namespace Op = OperatorCode;

// Binding strength on the operator stack; higher binds tighter.
int precedence(uint8_t op) {
  switch (op) {
    case Op::AddAssign: case Op::SubtractAssign: case Op::MultiplyAssign:
    case Op::DivideAssign: case Op::And: case Op::Or: case Op::Assign:
    case Op::Tilde: case Op::Angle:
      return 0;
    case Op::Equal: case Op::NotEqual: case Op::LessEqual: case Op::GreaterEqual:
    case Op::Add: case Op::Subtract: case Op::Range: case Op::Less: case Op::Greater:
      return 1;
    case Op::Multiply: case Op::Divide:
      return 2;
    case Op::Power:
      return 3;
    case Op::Exponent:
      return 4;
    case Op::Negate:
      return 5;
    default:
      return 6;  // postfix operators
  }
}
constexpr int kDegreePrecedence = 3;

enum class BracketKind : uint8_t { Group, Call, UserCall, List };

struct OpenBracket {
  BracketKind kind;
  uint8_t id;          // function id of a Call
  uint32_t count;      // arguments or elements so far
  size_t outputStart;  // first instruction of a list's elements
  size_t operatorBase; // operator stack size when the bracket opened
  WString name;        // the name as typed, for a built-in Call
};

// Translates one statement. Each on* function handles one kind of token; the
// grammar it enforces is written above it.
class StatementTranslator {
 public:
  explicit StatementTranslator(std::vector<Instr>& out) : m_out(out) {}

  ScanError run(WStringView text) {
    Lexer lexer(text);
    bool any = false;
    for (;;) {
      Token token = lexer.next();
      if (lexer.error() != ScanError::None) return lexer.error();
      if (token.kind == TokenKind::End) break;
      any = true;
      if (ScanError e = onToken(token); e != ScanError::None) return e;
    }
    if (!any) return ScanError::EmptyText;
    return finish();
  }

 private:
  ScanError onToken(Token& token) {
    switch (token.kind) {
      case TokenKind::Number:
      case TokenKind::Constant:
      case TokenKind::Name:
      case TokenKind::Target:
      case TokenKind::String:
      case TokenKind::ImaginaryUnit:
        return onOperand(token);
      case TokenKind::Call:
      case TokenKind::UserCall:
        return onCall(token);
      case TokenKind::OpenRound:
      case TokenKind::OpenList:
        return onOpen(token);
      case TokenKind::CloseRound:
        return onCloseRound(token);
      case TokenKind::CloseList:
        return onCloseList(token);
      case TokenKind::Comma:
        return onComma();
      case TokenKind::UnaryMinus:
        return onPrefix(token);
      case TokenKind::Binary:
        return onBinary(token);
      case TokenKind::Postfix:
      case TokenKind::Degree:
        return onPostfix(token);
      case TokenKind::End:
        break;
    }
    return ScanError::None;
  }

  // Whether two operands written side by side multiply. They do wherever one
  // operand ends and the next begins, except: nothing multiplies a string; a
  // number does not follow a number, a name or a postfix sign (2γ, xγ); π and
  // ℯ do not follow a name (xπ, so that a name never absorbs a constant).
  bool implicitProduct(TokenKind next) const {
    if (m_prev == TokenKind::String || next == TokenKind::String) return false;
    bool prevIsName = m_prev == TokenKind::Name || m_prev == TokenKind::Target;
    if (next == TokenKind::Number)
      return !(m_prev == TokenKind::Number || prevIsName || m_prev == TokenKind::Postfix ||
               m_prev == TokenKind::Degree);
    if (next == TokenKind::Constant) return !prevIsName;
    return true;
  }

  // Called before anything that starts an operand: inserts the implicit "*"
  // when an operand has just ended.
  ScanError beginOperand(TokenKind kind) {
    if (!m_afterOperand) return ScanError::None;
    if (!implicitProduct(kind)) return ScanError::Unbalanced;
    return pushOperator(Op::Multiply);
  }

  void endToken(TokenKind kind, bool endsOperand) {
    m_prev = kind;
    m_afterOperand = endsOperand;
  }

  // operand := number | constant | name | target | string | ⅈ
  ScanError onOperand(const Token& token) {
    if (ScanError e = beginOperand(token.kind); e != ScanError::None) return e;
    Instr instr;
    switch (token.kind) {
      case TokenKind::Name: instr.op = InstrClass::NameInstr; break;
      case TokenKind::Target: instr.op = InstrClass::TargetInstr; break;
      case TokenKind::String: instr.op = InstrClass::StringInstr; break;
      case TokenKind::ImaginaryUnit: instr.code = Op::ImaginaryUnit; break;
      default: instr.op = InstrClass::NumberInstr; break;
    }
    instr.text = token.text;
    m_out.push_back(std::move(instr));
    endToken(token.kind, true);
    return ScanError::None;
  }

  // call := name "(" arguments ")"  |  user-name '... "(" arguments ")"
  //       | √ "(" ... ")"  |  ∫ "(" ... ")"
  ScanError onCall(const Token& token) {
    if (ScanError e = beginOperand(token.kind); e != ScanError::None) return e;
    bool user = token.kind == TokenKind::UserCall;
    if (user) {
      Instr name;
      name.op = InstrClass::UserNameInstr;
      name.code = token.code;  // derivative order
      name.text = token.text;
      m_out.push_back(std::move(name));
    }
    endToken(token.kind, false);
    ScanError e = openBracket(user ? BracketKind::UserCall : BracketKind::Call, user ? 0 : token.code);
    if (e == ScanError::None && !user) m_brackets.back().name = token.text;
    return e;
  }

  // group := "(" expression ")"   list := "[" elements "]" | "{" elements "}"
  ScanError onOpen(const Token& token) {
    if (ScanError e = beginOperand(token.kind); e != ScanError::None) return e;
    endToken(token.kind, false);
    return openBracket(token.kind == TokenKind::OpenList ? BracketKind::List : BracketKind::Group, 0);
  }

  ScanError openBracket(BracketKind kind, uint8_t id) {
    if (m_brackets.size() >= kMaxNestingDepth) return ScanError::MalformedToken;
    m_brackets.push_back({kind, id, 1, m_out.size(), m_operators.size(), {}});
    return ScanError::None;
  }

  // A ")" without an open bracket is ignored; one that closes a list is an
  // error. A user call closed right before "=" is a definition head.
  ScanError onCloseRound(const Token& token) {
    if (m_brackets.empty()) return ScanError::None;
    if (m_brackets.back().kind == BracketKind::List || !m_afterOperand)
      return ScanError::MalformedToken;
    ScanError e = closeRound(token.followedByAssign);
    endToken(TokenKind::CloseRound, true);
    return e;
  }

  ScanError closeRound(bool definitionHead) {
    OpenBracket bracket = m_brackets.back();
    m_brackets.pop_back();
    popOperatorsTo(bracket.operatorBase);
    if (bracket.kind == BracketKind::Group) return ScanError::None;
    uint8_t id = bracket.id;
    // A statement-level definition whose name is a built-in that is also a
    // reserved word (matrix(x) = x) is a definition head under that name, so
    // that the classification refuses the reserved word instead of the
    // statement quietly becoming an equation of the built-in.
    if (bracket.kind == BracketKind::Call && definitionHead && m_brackets.empty() &&
        isReservedWord(bracket.name)) {
      Instr head;
      head.op = InstrClass::UserNameInstr;
      head.text = bracket.name;
      m_out.insert(m_out.begin() + std::ptrdiff_t(bracket.outputStart), std::move(head));
      id = FunctionId::DefinitionHead;
    }
    if (bracket.kind == BracketKind::UserCall)
      id = definitionHead ? FunctionId::DefinitionHead : FunctionId::UserFunctionCall;
    emit(InstrClass::CallInstr, id, uint16_t(bracket.count));
    return ScanError::None;
  }

  // A list closed right before "=" is a multiple-assignment target: its names
  // become targets.
  ScanError onCloseList(const Token& token) {
    if (m_brackets.empty() || m_brackets.back().kind != BracketKind::List)
      return ScanError::MalformedToken;
    if (!m_afterOperand)
      return m_prev == TokenKind::OpenList ? ScanError::Unbalanced : ScanError::MalformedToken;
    OpenBracket bracket = m_brackets.back();
    m_brackets.pop_back();
    popOperatorsTo(bracket.operatorBase);
    emit(InstrClass::OperatorInstr, Op::MakeList, uint16_t(bracket.count));
    if (token.followedByAssign) {
      for (size_t i = bracket.outputStart; i < m_out.size(); ++i)
        if (m_out[i].op == InstrClass::NameInstr) m_out[i].op = InstrClass::TargetInstr;
    }
    endToken(TokenKind::CloseList, true);
    return ScanError::None;
  }

  // arguments := expression { "," expression }
  ScanError onComma() {
    if (m_brackets.empty() || m_brackets.back().kind == BracketKind::Group || !m_afterOperand)
      return ScanError::MalformedToken;
    OpenBracket& bracket = m_brackets.back();
    if (bracket.count >= std::numeric_limits<uint16_t>::max()) return ScanError::MalformedToken;
    popOperatorsTo(bracket.operatorBase);
    ++bracket.count;
    endToken(TokenKind::Comma, false);
    return ScanError::None;
  }

  // prefix := "-" operand. It stands where an operand is due, so every
  // stacked operator still waits for its right side: nothing is popped.
  ScanError onPrefix(const Token& token) {
    endToken(token.kind, false);
    if (m_operators.size() >= kMaxNestingDepth) return ScanError::MalformedToken;
    m_operators.push_back(token.code);
    return ScanError::None;
  }

  // binary := operand op operand
  ScanError onBinary(const Token& token) {
    if (!m_afterOperand) return ScanError::MalformedToken;
    endToken(token.kind, false);
    return pushOperator(token.code);
  }

  // postfix := operand ("!" | "'" | "++" | "--" | "°"). Applied at once to the
  // operand before it, after the operators that bind at least as tightly.
  ScanError onPostfix(const Token& token) {
    if (!m_afterOperand) return ScanError::MalformedToken;
    if (token.kind == TokenKind::Degree) {
      popOperatorsWhile(kDegreePrecedence);
      emit(InstrClass::CallInstr, FunctionId::DegreeSign, 1);
    } else {
      popOperatorsWhile(precedence(token.code));
      emit(InstrClass::OperatorInstr, token.code, 1);
    }
    endToken(token.kind, true);
    return ScanError::None;
  }

  // Pops the operators that bind at least as tightly as `op` (for "^", only
  // those binding tighter, so a^b^c = a^(b^c), and never a unary minus, so
  // -x^2 = -(x^2)), then stacks `op`.
  ScanError pushOperator(uint8_t op) {
    size_t base = m_brackets.empty() ? 0 : m_brackets.back().operatorBase;
    int own = precedence(op);
    while (m_operators.size() > base) {
      uint8_t top = m_operators.back();
      if (op == Op::Power ? (top == Op::Negate || precedence(top) <= own) : precedence(top) < own)
        break;
      emit(InstrClass::OperatorInstr, top, 1);
      m_operators.pop_back();
    }
    if (m_operators.size() >= kMaxNestingDepth) return ScanError::MalformedToken;
    m_operators.push_back(op);
    return ScanError::None;
  }

  void popOperatorsWhile(int minPrecedence) {
    size_t base = m_brackets.empty() ? 0 : m_brackets.back().operatorBase;
    while (m_operators.size() > base && precedence(m_operators.back()) >= minPrecedence) {
      emit(InstrClass::OperatorInstr, m_operators.back(), 1);
      m_operators.pop_back();
    }
  }

  void popOperatorsTo(size_t base) {
    while (m_operators.size() > base) {
      emit(InstrClass::OperatorInstr, m_operators.back(), 1);
      m_operators.pop_back();
    }
  }

  // End of statement: an operand must end it; open round brackets close
  // silently, an open list is an error.
  ScanError finish() {
    if (!m_afterOperand) return ScanError::Unbalanced;
    while (!m_brackets.empty()) {
      if (m_brackets.back().kind == BracketKind::List) return ScanError::MalformedToken;
      closeRound(false);
    }
    popOperatorsTo(0);
    return ScanError::None;
  }

  void emit(InstrClass op, uint8_t code, uint16_t argc) {
    Instr instr;
    instr.op = op;
    instr.code = code;
    instr.argc = argc;
    m_out.push_back(std::move(instr));
  }

  std::vector<Instr>& m_out;
  std::vector<uint8_t> m_operators;
  std::vector<OpenBracket> m_brackets;
  TokenKind m_prev = TokenKind::End;  // End stands for the statement start
  bool m_afterOperand = false;
};

void recordSyntaxError(int line, const CompileOptions& options) {
  errorRecord().record(line, options.source, messages::kSyntaxError);
}

}  // namespace

ScanError translateStatement(WStringView statement, std::vector<Instr>& code) {
  return StatementTranslator(code).run(statement);
}

bool compileScript(const std::vector<WString>& lines, std::vector<Instr>& code,
                   const CompileOptions& options) {
  code.clear();
  std::vector<InstrRange> ranges;
  for (const Statement& statement : splitStatements(lines)) {
    if (statement.line > std::numeric_limits<uint16_t>::max()) {
      code.clear();
      recordSyntaxError(statement.line, options);
      return false;
    }
    if (!statement.bracketHint.empty()) {
      code.clear();
      errorRecord().recordWithDetail(statement.line, options.source, messages::kSyntaxError,
                                     statement.bracketHint);
      return false;
    }
    size_t start = code.size();
    Instr head;
    head.op = InstrClass::StatementInstr;
    head.code = statement.controlCode;
    head.argc = uint16_t(statement.line);
    code.push_back(std::move(head));
    if (statement.controlCode == 0) {
      if (translateStatement(statement.text, code) != ScanError::None) {
        code.clear();
        recordSyntaxError(statement.line, options);
        return false;
      }
      // A statement that ends with a call (if, loop, while, ...) carries its id.
      if (code.back().op == InstrClass::CallInstr) code[start].code = code.back().code;
    }
    ranges.emplace_back(start + 1, code.size());
  }
  if (code.empty()) return false;
  if (!classifyInstrs(code, ranges, options)) {
    code.clear();
    return false;
  }
  return true;
}

bool compileText(WStringView text, std::vector<Instr>& code, const CompileOptions& options) {
  std::vector<WString> lines;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(u'\n', start);
    lines.emplace_back(text.substr(start, end == WStringView::npos ? WStringView::npos : end - start));
    if (end == WStringView::npos) break;
    start = end + 1;
  }
  return compileScript(lines, code, options);
}

bool compileRows(const std::vector<WString>& rows, std::vector<Instr>& code,
                 const CompileOptions& options) {
  code.clear();
  if (rows.empty()) return false;
  if (rows.size() > std::numeric_limits<uint16_t>::max()) {
    recordSyntaxError(0, options);
    return false;
  }
  std::vector<InstrRange> ranges;
  for (size_t i = 0; i < rows.size(); ++i) {
    size_t start = code.size();
    if (translateStatement(removeSpaces(rows[i]), code) != ScanError::None) {
      code.clear();
      recordSyntaxError(int(i), options);
      return false;
    }
    ranges.emplace_back(start, code.size());
  }
  Instr list;
  list.code = OperatorCode::MakeList;
  list.argc = uint16_t(rows.size());
  code.push_back(std::move(list));
  if (!classifyInstrs(code, ranges, options)) {
    code.clear();
    return false;
  }
  return true;
}

}  // namespace vantrel
