// vantrel-cli --png FILE: draws the display form of entries into a PNG.
//
// Until evaluation is wired to the terminal, an entry is shown as it was
// parsed: the compiled byte code is walked once and turned back into the
// expression tree it describes, with no evaluation (2+3 stays 2+3, sin(x)
// stays a call). Each entry's tree is laid out with the DejaVu fonts and the
// entries are drawn one under another, black on white, into an image that
// just fits them.
#include "apps/vantrel-cli/cli_options.h"

#include "core/error_record.h"
#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/node_pool.h"
#include "lang/compiler.h"
#include "output/display_form.h"
#include "ui/platform/frame_buffer.h"
#include "ui/platform/freetype_font.h"
#include "ui/platform/png_writer.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace vantrel::cli {
namespace {

constexpr int kMargin = 8;   // white border around the formulas, in pixels
constexpr int kSpacing = 12; // between two entries

// A value on the walk's stack: a tree, or the name a user call will take.
struct Operand {
  Expr* tree = nullptr;
  bool userName = false;
  WString name;
  int order = 0;
};

// Builds the tree of one compiled entry without evaluating it.
class TreeBuilder {
 public:
  // The tree of the last statement, or null with a message in `error`.
  Expr* build(const std::vector<Instr>& code, std::string& error);

 private:
  bool pop(Expr*& out);
  bool popArguments(uint16_t count, std::vector<Expr*>& out);
  bool apply(const Instr& instr);
  bool applyOperator(const Instr& instr);
  bool applyCall(const Instr& instr);
  void push(Expr* e) {
    Operand o;
    o.tree = e;
    m_stack.push_back(std::move(o));
  }

  std::vector<Operand> m_stack;
};

bool TreeBuilder::pop(Expr*& out) {
  if (m_stack.empty() || m_stack.back().userName) return false;
  out = m_stack.back().tree;
  m_stack.pop_back();
  return true;
}

bool TreeBuilder::popArguments(uint16_t count, std::vector<Expr*>& out) {
  out.assign(count, nullptr);
  for (int i = int(count) - 1; i >= 0; --i)
    if (!pop(out[size_t(i)])) return false;
  return true;
}

// a op b for the flattening operators: a + b + c is one sum, a·b·c one product.
Expr* joined(ExprKind kind, Expr* a, Expr* b) {
  const Complex unit = kind == ExprKind::Sum ? Complex() : Complex(1);
  if (a->kind == kind && a->value == unit && a->tag == 0) {
    Expr* e = kind == ExprKind::Sum ? sum(unit, a->child(0)) : product(unit, a->child(0));
    for (uint32_t i = 1; i < a->count; ++i) e->append(a->child(i));
    e->append(b);
    return e;
  }
  return kind == ExprKind::Sum ? sum(unit, a, b) : product(unit, a, b);
}

// An operator the display has no notation for is shown as a call named by
// its sign: ∠(r, t), :(1, 5).
Expr* signCall(WStringView sign, const std::vector<Expr*>& args) {
  Expr* c = userCall(sign, 0);
  for (Expr* a : args) c->append(a);
  return c;
}

bool TreeBuilder::applyOperator(const Instr& instr) {
  const uint8_t code = instr.code;
  if (code == OperatorCode::ImaginaryUnit) {
    push(number(Complex(0, 1)));
    return true;
  }
  if (code == OperatorCode::MakeList) {
    std::vector<Expr*> items;
    if (!popArguments(instr.argc, items)) return false;
    Expr* l = list(0);
    for (Expr* e : items) l->append(e);
    push(l);
    return true;
  }
  if (code == OperatorCode::Negate || code == OperatorCode::Factorial || code == OperatorCode::Prime ||
      code == OperatorCode::Increment || code == OperatorCode::Decrement) {
    Expr* a = nullptr;
    if (!pop(a)) return false;
    switch (code) {
      case OperatorCode::Negate:
        push(isFiniteNumber(a) ? number(-a->value) : product(Complex(-1), a));
        return true;
      case OperatorCode::Factorial: push(call(FunctionId::Factorial, a)); return true;
      case OperatorCode::Prime: push(call(FunctionId::Transpose, a)); return true;
      default: push(signCall(code == OperatorCode::Increment ? u"Increment" : u"Decrement", {a})); return true;
    }
  }
  Expr* b = nullptr;
  Expr* a = nullptr;
  if (!pop(b) || !pop(a)) return false;
  switch (code) {
    case OperatorCode::Add: push(joined(ExprKind::Sum, a, b)); return true;
    case OperatorCode::Subtract: push(joined(ExprKind::Sum, a, product(Complex(-1), b))); return true;
    case OperatorCode::Multiply: push(joined(ExprKind::Product, a, b)); return true;
    case OperatorCode::Divide: push(joined(ExprKind::Product, a, power(Complex(-1), b))); return true;
    case OperatorCode::Power:
      push(isFiniteNumber(b) ? power(b->value, a) : powerOf(a, b));
      return true;
    case OperatorCode::Assign: push(equation(a, b)); return true;
    case OperatorCode::Equal:
    case OperatorCode::NotEqual:
    case OperatorCode::LessEqual:
    case OperatorCode::GreaterEqual:
    case OperatorCode::And:
    case OperatorCode::Or:
    case OperatorCode::Less:
    case OperatorCode::Greater:
      push(relation(static_cast<RelationOp>(code), a, b));
      return true;
    case OperatorCode::Exponent:
      // a ᴇ b is how a number is written, not a computation.
      if (isFiniteNumber(a) && isFiniteNumber(b) && a->value.isReal() && b->value.isReal())
        push(number(Complex(a->value.re * std::pow(10.0, b->value.re))));
      else
        push(product(Complex(1), a, powerOf(number(Complex(10)), b)));
      return true;
    case OperatorCode::Angle: push(signCall(WString(1, CharCode::Angle), {a, b})); return true;
    case OperatorCode::Range: push(signCall(u":", {a, b})); return true;
    case OperatorCode::Tilde: push(signCall(u"~", {a, b})); return true;
    case OperatorCode::AddAssign: push(signCall(u"+=", {a, b})); return true;
    case OperatorCode::SubtractAssign: push(signCall(u"-=", {a, b})); return true;
    case OperatorCode::MultiplyAssign: push(signCall(u"*=", {a, b})); return true;
    case OperatorCode::DivideAssign: push(signCall(u"/=", {a, b})); return true;
    default: return false;
  }
}

bool TreeBuilder::applyCall(const Instr& instr) {
  std::vector<Expr*> args;
  if (!popArguments(instr.argc, args)) return false;
  Expr* c = nullptr;
  if (instr.code == FunctionId::UserFunctionCall || instr.code == FunctionId::DefinitionHead) {
    if (m_stack.empty() || !m_stack.back().userName) return false;
    const Operand name = m_stack.back();
    m_stack.pop_back();
    c = name.order > 0 ? userDerivativeCall(name.name, 0, name.order) : userCall(name.name, 0);
  } else {
    c = callWithSlots(instr.code, 0);
  }
  for (Expr* a : args) c->append(a);
  push(c);
  return true;
}

bool TreeBuilder::apply(const Instr& instr) {
  switch (instr.op) {
    case InstrClass::StatementInstr: m_stack.clear(); return true;
    case InstrClass::NumberInstr: push(number(Complex(instr.number))); return true;
    case InstrClass::NameInstr:
    case InstrClass::TargetInstr:
    case InstrClass::StringInstr:
    case InstrClass::SettingInstr: push(symbol(instr.text)); return true;
    case InstrClass::ConstantInstr: push(symbolChar(WChar(instr.code))); return true;
    case InstrClass::InfinityInstr: push(number(Complex(), NumberTag::PositiveInfinity)); return true;
    case InstrClass::ComplexInfinityInstr: push(number(Complex(), NumberTag::ComplexInfinity)); return true;
    case InstrClass::IndeterminateInstr: push(number(Complex(), NumberTag::Indeterminate)); return true;
    case InstrClass::UserNameInstr: {
      Operand name;
      name.userName = true;
      name.name = instr.text;
      name.order = instr.code;
      m_stack.push_back(name);
      return true;
    }
    case InstrClass::OperatorInstr: return applyOperator(instr);
    case InstrClass::CallInstr: return applyCall(instr);
  }
  return false;
}

Expr* TreeBuilder::build(const std::vector<Instr>& code, std::string& error) {
  Expr* last = nullptr;
  for (size_t i = 0; i < code.size(); ++i) {
    const bool statementEnd = i + 1 == code.size() || code[i + 1].op == InstrClass::StatementInstr;
    if (!apply(code[i])) {
      error = "cannot show this entry";
      return nullptr;
    }
    if (statementEnd && m_stack.size() == 1 && !m_stack.back().userName) last = m_stack.back().tree;
  }
  if (nodePool().outOfMemory()) {
    error = "Out of memory";
    return nullptr;
  }
  if (!last) error = "nothing to show";
  return last;
}

// Compiles and lays out one entry; prints a message and returns false when it
// cannot be shown.
bool layoutEntry(const std::string& utf8, int index, DisplayForm& form) {
  std::vector<Instr> code;
  CompileOptions options;
  options.entryIndex = index;
  if (!compileText(fromTypedUtf8(utf8), code, options)) {
    if (errorRecord().hasError()) {
      TakenError e = errorRecord().take(functionName);
      std::cerr << "vantrel-cli: entry " << index + 1 << ": " << toUtf8(e.message) << " (line "
                << e.line << ")\n";
    } else {
      std::cerr << "vantrel-cli: entry " << index + 1 << ": nothing to show\n";
    }
    return false;
  }
  std::string error;
  Expr* tree = TreeBuilder().build(code, error);
  if (!tree) {
    std::cerr << "vantrel-cli: entry " << index + 1 << ": " << error << "\n";
    return false;
  }
  return form.layout(tree);
}

}  // namespace

int runPngMode(const CliOptions& options) {
  std::vector<std::string> entries = options.expressions;
  if (entries.empty()) {
    std::string line;
    while (std::getline(std::cin, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.find_first_not_of(" \t") != std::string::npos) entries.push_back(line);
    }
  }
  if (entries.empty()) {
    std::cerr << "vantrel-cli: --png needs an entry (-e TEXT)\n";
    return 2;
  }
  ScreenFonts fonts;
  std::string error;
  if (!fonts.load(options.scale, &error)) {
    std::cerr << "vantrel-cli: " << error << "\n";
    return 1;
  }
  PrintSettings settings;
  std::vector<std::unique_ptr<DisplayForm>> forms;
  bool ok = true;
  int width = 1, height = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    nodePool().rewind();
    auto form = std::make_unique<DisplayForm>(fonts.fonts(), settings);
    if (!layoutEntry(entries[i], int(i), *form)) {
      ok = false;
      continue;
    }
    width = std::max(width, form->width());
    height += (forms.empty() ? 0 : kSpacing) + form->height();
    forms.push_back(std::move(form));
  }
  if (forms.empty()) return 1;
  const int imageWidth = width + 2 * kMargin;
  const int imageHeight = height + 2 * kMargin;
  FrameBuffer fb;
  if (!fb.resize(imageWidth, imageHeight)) {
    std::cerr << "vantrel-cli: the formulas are too large for an image (" << imageWidth << " x "
              << imageHeight << " pixels)\n";
    return 1;
  }
  fb.fill(Colours::White);
  int y = kMargin;
  for (const auto& form : forms) {
    form->draw(fb, kMargin, y, Colours::Black);
    y += form->height() + kSpacing;
  }
  if (!savePng(options.pngPath, fb, std::nullopt, &error)) {
    std::cerr << "vantrel-cli: cannot write " << options.pngPath << ": " << error << "\n";
    return 1;
  }
  return ok ? 0 : 1;
}

}  // namespace vantrel::cli
