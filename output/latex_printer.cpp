/*
 * Renders an expression tree as a TeX math string. LatexWriter::write is the entry point for every
 * node. It first offers a non-number to quotient(), which acts only on products and powers: it
 * asks splitFraction for the two sides and writes \frac. Otherwise write dispatches on the node
 * kind to sum, product, power, call, list or table, and each of these recurses back into write
 * with a larger depth. operand decides whether factors and power bases need brackets by inspecting
 * their already rendered text. Numbers go through number(), realNumber() and complexNumber(),
 * which follow the settings' exact, roundTrip and polar modes, and nodes made while printing live
 * in the writer's arena.
 */
#include "output/latex_printer.h"

#include "core/function_id.h"
#include "output/expr_arena.h"
#include "output/fraction_split.h"

#include <cmath>
#include <string_view>

namespace vantrel {
namespace {

// Only ASCII letters count here; any other character goes through the sign table or \text.
bool isAsciiLetter(WChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isAsciiDigit(WChar c) { return c >= u'0' && c <= u'9'; }

// The TeX command of a private sign, or null.
const char* signCommand(WChar c) {
  // Degree maps to a superscript circle, so it attaches to whatever precedes it. The signs for e
  // and the imaginary unit become the plain letters e and i.
  switch (c) {
    case CharCode::Pi: return "\\pi";
    case CharCode::Gamma: return "\\gamma";
    case CharCode::E: return "e";
    case CharCode::ImaginaryUnit: return "i";
    case CharCode::Theta: return "\\theta";
    case CharCode::Phi: return "\\varphi";
    case CharCode::Infinity: return "\\infty";
    case CharCode::Degree: return "^{\\circ}";
    default: return nullptr;
  }
}

// Text for \text{...}: the characters TeX gives a meaning are escaped; other
// characters are written as UTF-8.
std::string textEscaped(WStringView text) {
  std::string out;
  for (WChar c : text) {
    switch (c) {
      case u'\\': out += "\\textbackslash{}"; break;
      case u'{': out += "\\{"; break;
      case u'}': out += "\\}"; break;
      case u'$': out += "\\$"; break;
      case u'%': out += "\\%"; break;
      case u'&': out += "\\&"; break;
      case u'#': out += "\\#"; break;
      case u'_': out += "\\_"; break;
      case u'^': out += "\\textasciicircum{}"; break;
      case u'~': out += "\\textasciitilde{}"; break;
      default:
        // A sign command needs math mode, so inside \text it is wrapped in dollar signs.
        if (const char* sign = signCommand(c)) {
          out += "$";
          out += sign;
          out += "$";
        } else if (c < 0x20) {
          out += ' ';
        } else {
          out += toUtf8(WStringView(&c, 1));
        }
    }
  }
  return out;
}

// A name in math mode: one letter as it is, a name of letters and digits
// upright, the signs as commands; anything else as text.
std::string nameLatex(WStringView name) {
  // An empty name still yields a group, so the result can stand after ^ or _.
  if (name.empty()) return "{}";
  bool digits = true;
  for (WChar c : name) digits = digits && isAsciiDigit(c);
  // A name made only of digits, such as "12", passes through unchanged.
  if (digits) return toUtf8(name);
  if (name.size() == 1) {
    // A single ASCII letter stays as a math italic letter, such as x.
    if (isAsciiLetter(name[0])) return std::string(1, char(name[0]));
    if (const char* sign = signCommand(name[0])) return sign;
  }
  // A name of letters, digits and underscores that starts with a letter is set upright. For
  // example, "abc1" becomes \mathrm{abc1} and "a_b" becomes \mathrm{a\_b}.
  bool plain = isAsciiLetter(name[0]);
  for (WChar c : name) plain = plain && (isAsciiLetter(c) || isAsciiDigit(c) || c == u'_');
  if (plain) {
    std::string out = "\\mathrm{";
    for (WChar c : name) {
      if (c == u'_') out += "\\_";
      else out += char(c);
    }
    return out + "}";
  }
  bool signsAndLetters = true;
  for (WChar c : name) signsAndLetters = signsAndLetters && (isAsciiLetter(c) || isAsciiDigit(c) || signCommand(c));
  if (signsAndLetters) {
    std::string out;
    for (WChar c : name) {
      // Each sign command is followed by a space so that a following letter does not join the
      // command name: πr becomes {\pi r}. The trailing space is then removed.
      if (const char* sign = signCommand(c)) {
        out += sign;
        out += ' ';
      } else {
        out += char(c);
      }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return "{" + out + "}";
  }
  // Anything else, such as a name with a space in it, goes through \text with TeX's special
  // characters escaped.
  return "\\text{" + textEscaped(name) + "}";
}

// \left and \right make the brackets grow with the height of the contents.
std::string bracketed(const std::string& inner) { return "\\left(" + inner + "\\right)"; }

// sum and quotient rely on this test to see whether rendered text carries its own sign.
bool startsWithMinus(const std::string& s) { return !s.empty() && s[0] == '-'; }

// Holds the settings by reference, so they must outlive the writer. The arena owns every node made
// while printing and is freed with the writer.
class LatexWriter {
 public:
  explicit LatexWriter(const PrintSettings& settings) : m_settings(settings) {}

  std::string write(const Expr* e, int depth);

 private:
  std::string number(const Expr* e);
  std::string realNumber(double x, bool exact, bool& exactOk);
  std::string complexNumber(const Complex& z);
  bool quotient(const Expr* e, int depth, std::string& out);
  std::string sum(const Expr* e, int depth);
  std::string product(const Expr* e, int depth);
  std::string power(const Expr* e, int depth);
  std::string call(const Expr* e, int depth);
  std::string list(const Expr* e, int depth);
  std::string table(const Expr* e, int depth);
  std::string arguments(const Expr* e, int depth, uint32_t from = 0);
  // A factor of a product or the base of a power, bracketed where it would
  // otherwise read differently.
  std::string operand(const Expr* e, int depth, bool base);

  const PrintSettings& m_settings;
  ExprArena m_arena;
};

std::string LatexWriter::write(const Expr* e, int depth) {
  if (!e) return "{}";
  if (depth > kMaxExprDepth) return "\\dots";  // a damaged or cyclic tree
  std::string out;
  // A plain number is not split here, because number() alone decides between a fraction and
  // decimals. A decimal display therefore keeps 0.75 as 0.75.
  if (e->kind != ExprKind::Number && quotient(e, depth, out)) return out;
  switch (e->kind) {
    case ExprKind::Number: return number(e);
    case ExprKind::Symbol: {
      const WStringView name = e->nameView();
      const size_t at = name.find(u'@');
      // A name with an inner @, such as "x@1", becomes x_{1}. An @ at the start or end leaves the
      // name whole.
      if (at != WStringView::npos && at > 0 && at + 1 < name.size())
        return nameLatex(name.substr(0, at)) + "_{" + nameLatex(name.substr(at + 1)) + "}";
      return nameLatex(name);
    }
    case ExprKind::Sum: return sum(e, depth);
    case ExprKind::Product: return product(e, depth);
    case ExprKind::Power: return power(e, depth);
    case ExprKind::Relation: {
      if (e->count != 2) return "{}";
      // = is the fallback when the operator matches none of the cases.
      const char* op = "=";
      switch (e->relationOp()) {
        case RelationOp::Equal: op = "="; break;
        case RelationOp::NotEqual: op = "\\neq"; break;
        case RelationOp::LessEqual: op = "\\leq"; break;
        case RelationOp::GreaterEqual: op = "\\geq"; break;
        case RelationOp::And: op = "\\land"; break;
        case RelationOp::Or: op = "\\lor"; break;
        case RelationOp::Less: op = "<"; break;
        case RelationOp::Greater: op = ">"; break;
      }
      auto side = [&](const Expr* s) {
        // The logical operators join relations; a nested and/or is bracketed.
        const std::string t = write(s, depth + 1);
        return s->kind == ExprKind::Relation && (s->relationOp() == RelationOp::And || s->relationOp() == RelationOp::Or)
                   ? bracketed(t)
                   : t;
      };
      return side(e->child(0)) + " " + op + " " + side(e->child(1));
    }
    case ExprKind::Call: return call(e, depth);
    case ExprKind::Equation:
      if (e->count != 2) return "{}";
      return write(e->child(0), depth + 1) + " = " + write(e->child(1), depth + 1);
    case ExprKind::List: return list(e, depth);
    case ExprKind::Table: return table(e, depth);
    case ExprKind::FractionBox:
      if (e->count != 2) return "{}";
      // A FractionBox is always stacked, whatever the fraction limit.
      return "\\frac{" + write(e->child(0), depth + 1) + "}{" + write(e->child(1), depth + 1) + "}";
  }
  // Reached only for a kind value outside the cases.
  return "{}";
}

// A real number: a fraction in exact mode when it has one under the limit,
// an integer, or the display's decimal text with an exponent as a·10^{n}.
// `exactOk` turns false when exact mode asked for a fraction and there is none.
std::string LatexWriter::realNumber(double x, bool exact, bool& exactOk) {
  Fraction f;
  // For example, 0.75 with fraction form 3/4 gives \frac{3}{4}, and -0.75 gives -\frac{3}{4}, with
  // the minus outside the bar.
  if (exact && NumberFormat::toFraction(x, m_settings.fractionLimit(), f)) {
    std::string out = f.numerator < 0 ? "-" : "";
    out += "\\frac{" + toUtf8(NumberFormat::fixedText(std::fabs(f.numerator), 0, false)) + "}{" +
           toUtf8(NumberFormat::fixedText(f.denominator, 0, false)) + "}";
    return out;
  }
  // An integer below 1e15 counts as exact without a fraction form. Any other value in exact mode
  // clears exactOk, so the caller can fall back to decimals.
  if (exact && !(std::isfinite(x) && x == std::floor(x) && std::fabs(x) < 1e15)) exactOk = false;
  // A value that is not finite is written \text{NaN}.
  if (!std::isfinite(x)) return "\\text{NaN}";
  const WString text = m_settings.roundTrip ? NumberFormat::roundTripText(x) : m_settings.format.realText(x);
  // The exponent sign splits the display text into mantissa and exponent: "1.5", the sign and "8"
  // become 1.5 \cdot 10^{8}.
  const size_t exponent = text.find(CharCode::ExponentSign);
  if (exponent == WString::npos) return toUtf8(text);
  return toUtf8(WStringView(text).substr(0, exponent)) + " \\cdot 10^{" +
         toUtf8(WStringView(text).substr(exponent + 1)) + "}";
}

std::string LatexWriter::complexNumber(const Complex& z) {
  // Both parts share one exactOk flag, so one part without an exact form sends the whole number to
  // decimals.
  auto compose = [&](bool exact, bool& exactOk) {
    std::string out;
    if (z.re != 0) out = realNumber(z.re, exact, exactOk);
    // A coefficient of ±1 on i is left out, giving 2-i rather than 2-1i. A zero real part leaves
    // only the imaginary part, such as -\frac{1}{2}i.
    if (z.im < 0) {
      out += '-';
      if (z.im != -1) out += realNumber(-z.im, exact, exactOk);
    } else {
      if (z.re != 0) out += '+';
      if (z.im != 1) out += realNumber(z.im, exact, exactOk);
    }
    return out + "i";
  };
  // Exact mode is tried first; if any part failed, the number is composed again in decimals.
  if (m_settings.exact) {
    bool exactOk = true;
    const std::string out = compose(true, exactOk);
    if (exactOk) return out;
  }
  bool unused = true;
  return compose(false, unused);
}

std::string LatexWriter::number(const Expr* e) {
  switch (e->numberTag()) {
    case NumberTag::PositiveInfinity: return "\\infty";
    case NumberTag::NegativeInfinity: return "-\\infty";
    case NumberTag::ComplexInfinity: return "\\tilde{\\infty}";
    case NumberTag::Indeterminate: return "\\text{Indeterminate}";
    case NumberTag::Finite: break;
  }
  const Complex z = e->value;
  // Polar form applies only when both parts are nonzero and finite; a purely real or imaginary
  // number stays rectangular.
  if (m_settings.format.complexNotation == ComplexNotation::Polar && z.re != 0 && z.im != 0 &&
      std::isfinite(z.re) && std::isfinite(z.im)) {
    // r e^{θi}, r left out when it shows as 1, as the display writes it.
    const double r = std::hypot(z.re, z.im);
    // The angle is printed through number() again as a purely imaginary value, following exact and
    // decimal mode. Its real part is zero, so the recursion does not reach this branch again. The
    // same holds for r, whose imaginary part is zero.
    const std::string power = "e^{" + number(m_arena.makeNumber(Complex(0, std::atan2(z.im, z.re)))) + "}";
    // The comparison is on display text, so an r that only rounds to 1 is also left out.
    if (m_settings.format.realText(r) == u"1") return power;
    return number(m_arena.makeNumber(Complex(r))) + " " + power;
  }
  // A number whose imaginary part is zero or not finite is written from its real part alone.
  if (z.im != 0 && std::isfinite(z.im)) return complexNumber(z);
  bool unused = true;
  return realNumber(z.re, m_settings.exact, unused);
}

// \frac{numerator}{denominator} for a node the display stacks, with a
// negative numerator's minus in front of the bar.
bool LatexWriter::quotient(const Expr* e, int depth, std::string& out) {
  if (e->kind != ExprKind::Product && e->kind != ExprKind::Power) return false;
  FractionParts parts;
  if (!splitFraction(e, m_settings.fractionLimit(), m_arena, parts)) return false;
  std::string top = write(parts.numerator, depth + 1);
  // A leading minus of the numerator moves in front of \frac: -3x over 4 gives -\frac{3 x}{4}.
  const bool negative = startsWithMinus(top);
  if (negative) top.erase(0, 1);
  out = (negative ? "-\\frac{" : "\\frac{") + top + "}{" + write(parts.denominator, depth + 1) + "}";
  return true;
}

std::string LatexWriter::sum(const Expr* e, int depth) {
  std::string out;
  // A term that begins with its own minus is appended directly, so x plus -y prints x-y.
  auto add = [&](const std::string& term) {
    if (!out.empty() && !startsWithMinus(term)) out += '+';
    out += term;
  };
  for (uint32_t i = 0; i < e->count; ++i) add(write(e->child(i), depth + 1));
  // An infinite or undefined constant is written even after other terms, as in x+\infty.
  if (e->numberTag() != NumberTag::Finite) {
    add(number(m_arena.makeConstantOf(e)));
  } else if (!e->value.isZero() || e->count == 0) {
    const Expr* constant = m_arena.makeNumber(e->value);
    add(number(constant));
  }
  return out;
}

std::string LatexWriter::operand(const Expr* e, int depth, bool base) {
  // The operand is rendered first, and several cases below decide from that text.
  const std::string t = write(e, depth + 1);
  bool bare = false;
  switch (e->kind) {
    case ExprKind::Symbol:
    case ExprKind::List:
    case ExprKind::Table:
      bare = true;
      break;
    case ExprKind::Call:
      // A call written with a bar or brackets of its own stays bare; as a
      // base, a function name with its argument is bracketed: (sin(x))^2.
      bare = !base || t.rfind("\\left|", 0) == 0 || t.rfind("\\left\\lfloor", 0) == 0 ||
             t.rfind("\\left\\lceil", 0) == 0 || t.rfind("\\binom", 0) == 0 || t.rfind("\\sqrt", 0) == 0;
      break;
    case ExprKind::Number:
      // An unsigned real number without fraction bar or exponent.
      bare = e->numberTag() == NumberTag::Finite && e->value.im == 0 && !startsWithMinus(t) &&
             t.find('\\') == std::string::npos;
      // A non-finite number such as \infty stays bare as a factor but is bracketed as a base.
      if (!base && e->numberTag() != NumberTag::Finite) bare = true;
      break;
    case ExprKind::Power:
      // A power as a factor needs no brackets; as a base it would tower.
      bare = !base;
      break;
    case ExprKind::Product:
    case ExprKind::FractionBox:
      // A stacked fraction is a unit of its own as a factor.
      bare = !base && t.rfind("\\frac", 0) == 0;
      break;
    // Sums, equations and relations are always bracketed.
    case ExprKind::Sum:
    case ExprKind::Equation:
    case ExprKind::Relation:
      break;
  }
  return bare ? t : bracketed(t);
}

std::string LatexWriter::product(const Expr* e, int depth) {
  std::string out;
  const Complex c = e->value;
  // An infinite or undefined coefficient is written first and joined to the factors by \cdot.
  if (e->numberTag() != NumberTag::Finite) {
    out = number(m_arena.makeConstantOf(e));
    if (e->count > 0) out += " \\cdot ";
  } else if (c == Complex(-1) && e->count > 0) {
    out = "-";
  } else if (c != Complex(1) || e->count == 0) {
    std::string coefficient = number(m_arena.makeNumber(c));
    // A complex coefficient, or one with a power of ten, is bracketed.
    const bool complex = c.im != 0 && (c.re != 0 || coefficient.find("\\cdot") != std::string::npos);
    if (complex || coefficient.find("\\cdot") != std::string::npos) {
      // A bracketed real coefficient keeps its minus outside: -\left(1.5 \cdot 10^{8}\right).
      const bool negative = startsWithMinus(coefficient) && !complex;
      if (negative) coefficient.erase(0, 1);
      coefficient = (negative ? "-" : "") + bracketed(coefficient);
    }
    out = coefficient;
  }
  for (uint32_t i = 0; i < e->count; ++i) {
    const std::string f = operand(e->child(i), depth, false);
    // afterNumber is true when the text so far ends in a digit, closing brace or bracket. For
    // example, coefficient 2 with factor 3 gives 2 \cdot 3, while 2 with x gives 2 x.
    const bool afterNumber = !out.empty() && (isAsciiDigit(WChar(out.back())) || out.back() == '}' || out.back() == ')');
    // Digits side by side would merge (2 and 3 are not 23); a letter after a
    // command needs a space.
    if (!f.empty() && isAsciiDigit(WChar(f[0])) && afterNumber) out += " \\cdot ";
    else if (!out.empty() && out.back() != '-') out += ' ';
    out += f;
  }
  return out;
}

std::string LatexWriter::power(const Expr* e, int depth) {
  if (e->count == 0) return "{}";
  const Complex k = e->value;
  // For example, exponent 0.5 gives \sqrt{x}, and one third gives \sqrt[3]{x}. The reciprocal must
  // be within 1e-12 of an integer no greater than 1000.
  if (e->count == 1 && k.im == 0 && k.re > 0 && k.re < 1) {
    // x^(1/n) as the n-th root.
    const double n = 1 / k.re;
    if (std::fabs(n - std::round(n)) < 1e-12 && n <= 1000) {
      const std::string radicand = write(e->child(0), depth + 1);
      if (std::round(n) == 2) return "\\sqrt{" + radicand + "}";
      return "\\sqrt[" + std::to_string(int(std::round(n))) + "]{" + radicand + "}";
    }
  }
  // The children and the numeric exponent make a tower: a^{b^{c}}.
  std::string exponent;
  // The numeric exponent sits at the top of the tower; an exponent of 1 adds nothing.
  if (k != Complex(1)) exponent = number(m_arena.makeNumber(k));
  // Children are folded from the last down to the second. Children a, b, c with exponent 2 give
  // a^{b^{c^{2}}}; with exponent 1 they give a^{b^{c}}.
  for (uint32_t i = e->count; i-- > 1;) {
    const std::string child = write(e->child(i), depth + 1);
    exponent = exponent.empty() ? child : operand(e->child(i), depth, true) + "^{" + exponent + "}";
  }
  const std::string base = operand(e->child(0), depth, true);
  return exponent.empty() ? base : base + "^{" + exponent + "}";
}

std::string LatexWriter::arguments(const Expr* e, int depth, uint32_t from) {
  std::string out;
  // Arguments are separated by a comma and a space, starting at the child given by from.
  for (uint32_t i = from; i < e->count; ++i) {
    if (i > from) out += ", ";
    out += write(e->child(i), depth + 1);
  }
  return out;
}

std::string LatexWriter::call(const Expr* e, int depth) {
  // one() yields an empty string unless there is exactly one argument, and each case checks the
  // count before using it.
  auto one = [&]() { return e->count == 1 ? write(e->child(0), depth + 1) : std::string(); };
  // User function and derivative calls never take the built-in layouts below.
  if (e->tag != CallTag::UserFunctionCall && e->tag != CallTag::UserDerivativeCall) {
    switch (e->tag) {
      case FunctionId::Abs:
        if (e->count == 1) return "\\left|" + one() + "\\right|";
        break;
      case FunctionId::Sqrt:
        if (e->count == 1) return "\\sqrt{" + one() + "}";
        break;
      case FunctionId::Floor:
        if (e->count == 1) return "\\left\\lfloor " + one() + "\\right\\rfloor";
        break;
      case FunctionId::Ceil:
        if (e->count == 1) return "\\left\\lceil " + one() + "\\right\\rceil";
        break;
      case FunctionId::Conj:
        if (e->count == 1) return "\\overline{" + one() + "}";
        break;
      case FunctionId::Exp:
        if (e->count == 1) return "e^{" + one() + "}";
        break;
      case FunctionId::Factorial:
        if (e->count == 1) {
          const Expr* a = e->child(0);
          // A symbol or a non-negative whole number stays bare before the !, as in 5! or n!.
          // Anything else is bracketed, as in \left(x+1\right)!.
          const bool bare = a->kind == ExprKind::Symbol ||
                            (a->kind == ExprKind::Number && a->value.im == 0 && a->value.re >= 0 &&
                             a->value.re == std::floor(a->value.re));
          const std::string t = write(a, depth + 1);
          return (bare ? t : bracketed(t)) + "!";
        }
        break;
      case FunctionId::NCr:
        if (e->count == 2) return "\\binom{" + write(e->child(0), depth + 1) + "}{" + write(e->child(1), depth + 1) + "}";
        break;
      // A built-in without its own layout, or with another argument count, falls through to the
      // named form.
      default: break;
    }
  }
  // These built-ins map to TeX's operator commands, which set the name upright.
  static constexpr struct {
    uint8_t id;
    const char* command;
  } kOperators[] = {
      {FunctionId::Sin, "\\sin"},     {FunctionId::Cos, "\\cos"},     {FunctionId::Tan, "\\tan"},
      {FunctionId::Cot, "\\cot"},     {FunctionId::Sec, "\\sec"},     {FunctionId::Csc, "\\csc"},
      {FunctionId::Asin, "\\arcsin"}, {FunctionId::Acos, "\\arccos"}, {FunctionId::Atan, "\\arctan"},
      {FunctionId::Sinh, "\\sinh"},   {FunctionId::Cosh, "\\cosh"},   {FunctionId::Tanh, "\\tanh"},
      {FunctionId::Coth, "\\coth"},   {FunctionId::Ln, "\\ln"},       {FunctionId::Log, "\\log"},
      {FunctionId::Arg, "\\arg"},
  };
  std::string name;
  if (e->tag == CallTag::UserFunctionCall || e->tag == CallTag::UserDerivativeCall) {
    name = nameLatex(e->nameView());
    // One prime is added per derivative order, capped at 100, so order 2 gives f''.
    if (e->tag == CallTag::UserDerivativeCall)
      for (int k = 0; k < e->value.re && k < 100; ++k) name += '\'';
  } else {
    for (const auto& op : kOperators)
      if (op.id == e->tag) name = op.command;
    // Other built-ins use the printed name from callName. A name of letters, digits and
    // underscores goes in \operatorname, and any other name goes in \text.
    if (name.empty()) {
      const WString printed = callName(e);
      bool plain = !printed.empty();
      for (WChar c : printed) plain = plain && (isAsciiLetter(c) || isAsciiDigit(c) || c == u'_');
      name = plain ? "\\operatorname{" + textEscaped(printed) + "}" : "\\text{" + textEscaped(printed) + "}";
    }
  }
  // Arguments always sit in growing brackets, as in \sin\left(x\right).
  return name + bracketed(arguments(e, depth));
}

std::string LatexWriter::list(const Expr* e, int depth) {
  // A list is a matrix only when it is non-empty and every child is a list of the first child's
  // positive length. For example, [[1,2],[3,4]] becomes a bmatrix, but [[1],[2,3]] stays a
  // bracketed list.
  bool matrix = e->count > 0;
  const uint32_t columns = matrix && e->child(0)->kind == ExprKind::List ? e->child(0)->count : 0;
  matrix = matrix && columns > 0;
  for (uint32_t i = 0; matrix && i < e->count; ++i)
    matrix = e->child(i)->kind == ExprKind::List && e->child(i)->count == columns;
  if (!matrix) return "\\left[" + arguments(e, depth) + "\\right]";
  std::string out = "\\begin{bmatrix}";
  for (uint32_t i = 0; i < e->count; ++i) {
    if (i > 0) out += " \\\\ ";
    const Expr* row = e->child(i);
    for (uint32_t j = 0; j < row->count; ++j) {
      if (j > 0) out += " & ";
      out += write(row->child(j), depth + 2);
    }
  }
  return out + "\\end{bmatrix}";
}

// A table of rows as an array with rules between the rows and around it.
std::string LatexWriter::table(const Expr* e, int depth) {
  // The column count is the widest list row; shorter rows and rows that are not lists get empty
  // cells.
  uint32_t columns = 0;
  for (uint32_t i = 0; i < e->count; ++i)
    if (e->child(i)->kind == ExprKind::List && e->child(i)->count > columns) columns = e->child(i)->count;
  // A table with no list row, or only empty rows, prints as an empty group.
  if (columns == 0) return "{}";
  // Every column is centred between vertical rules, so three columns give {|c|c|c|}.
  std::string out = "\\begin{array}{|";
  for (uint32_t j = 0; j < columns; ++j) out += "c|";
  out += "}\\hline ";
  for (uint32_t i = 0; i < e->count; ++i) {
    const Expr* row = e->child(i);
    for (uint32_t j = 0; j < columns; ++j) {
      if (j > 0) out += " & ";
      if (row->kind == ExprKind::List && j < row->count) out += write(row->child(j), depth + 2);
    }
    // Each row ends with a line break and a horizontal rule, which closes the frame after the last
    // row.
    out += " \\\\ \\hline ";
  }
  return out + "\\end{array}";
}

}  // namespace

// Each call makes a new writer, so its arena and the nodes made while printing last only for this
// call.
std::string toLatex(const Expr* e, const PrintSettings& settings) {
  return LatexWriter(settings).write(e, 0);
}

}  // namespace vantrel
