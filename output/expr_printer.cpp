#include "output/expr_printer.h"

#include "core/function_id.h"
#include "output/expr_arena.h"
#include "output/fraction_split.h"

#include <cmath>
#include <cstddef>

namespace vantrel {
namespace {

// A number text that can stand next to an operator without brackets: no
// "+", "/", exponent sign or inner "-" (a complex number, a fraction or an
// exponent form would otherwise be read back differently); a leading "-" only
// where `leadingMinusOk`.
bool isPlainNumberText(WStringView text, bool leadingMinusOk) {
  if (text.empty()) return false;
  if (text[0] == u'-' && !leadingMinusOk) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const WChar c = text[i];
    if (c == u'+' || c == u'/' || c == CharCode::ExponentSign || (c == u'-' && i > 0)) return false;
  }
  return true;
}

class TextWriter {
 public:
  TextWriter(WString& out, const PrintSettings& settings, bool fractionFlag)
      : m_out(out), m_settings(settings), m_fractionFlag(fractionFlag) {}

  void write(const Expr* e, int depth);

 private:
  void bracketed(const Expr* e, int depth) {
    m_out += u'(';
    write(e, depth);
    m_out += u')';
  }
  void writeNumber(const Expr* e) { m_out += numberText(e, m_settings); }
  bool writeQuotient(const Expr* e, int depth);
  void writeSum(const Expr* e, int depth);
  void writeProduct(const Expr* e, int depth);
  void writePower(const Expr* e, int depth);
  void writeCall(const Expr* e, int depth);
  void writeJoined(const Expr* e, WStringView separator, int depth);

  WString& m_out;
  const PrintSettings& m_settings;
  bool m_fractionFlag;
  ExprArena m_arena;
};

void TextWriter::write(const Expr* e, int depth) {
  if (!e) return;
  if (depth > kMaxExprDepth) {  // a damaged or cyclic tree: stop, do not overflow
    m_out += u"...";
    return;
  }
  if (m_fractionFlag && writeQuotient(e, depth)) return;
  switch (e->kind) {
    case ExprKind::Number: writeNumber(e); return;
    case ExprKind::Symbol: m_out += e->nameView(); return;
    case ExprKind::Sum: writeSum(e, depth); return;
    case ExprKind::Product: writeProduct(e, depth); return;
    case ExprKind::Power: writePower(e, depth); return;
    case ExprKind::Relation: {
      if (e->count != 2) return;
      static constexpr struct { RelationOp op; const char16_t* text; } kOps[] = {
          {RelationOp::Equal, u"=="},       {RelationOp::NotEqual, u"!="},
          {RelationOp::LessEqual, u"<="},   {RelationOp::GreaterEqual, u">="},
          {RelationOp::And, u"&"},          {RelationOp::Or, u"|"},
          {RelationOp::Less, u"<"},         {RelationOp::Greater, u">"}};
      bracketed(e->child(0), depth + 1);
      for (const auto& op : kOps)
        if (op.op == e->relationOp()) m_out += op.text;
      bracketed(e->child(1), depth + 1);
      return;
    }
    case ExprKind::Call: writeCall(e, depth); return;
    case ExprKind::Equation:
      if (e->count != 2) return;
      write(e->child(0), depth + 1);
      m_out += u'=';
      write(e->child(1), depth + 1);
      return;
    case ExprKind::List:
      m_out += u'[';
      writeJoined(e, u",", depth);
      m_out += u']';
      return;
    case ExprKind::FractionBox:
      if (e->count != 2) return;
      bracketed(e->child(0), depth + 1);
      m_out += u'/';
      bracketed(e->child(1), depth + 1);
      return;
    case ExprKind::Table:
      // On one line a table is the list of its rows; an empty cell is "".
      m_out += u'[';
      for (uint32_t i = 0; i < e->count; ++i) {
        const Expr* row = e->child(i);
        if (i) m_out += u',';
        m_out += u'[';
        for (uint32_t j = 0; row->kind == ExprKind::List && j < row->count; ++j) {
          if (j) m_out += u',';
          const size_t start = m_out.size();
          write(row->child(j), depth + 2);
          if (m_out.size() == start) m_out += u"\"\"";
        }
        m_out += u']';
      }
      m_out += u']';
      return;
  }
}

// Numerator "/" denominator for a product or power that has a denominator.
bool TextWriter::writeQuotient(const Expr* e, int depth) {
  if (e->kind == ExprKind::Number || e->kind == ExprKind::Symbol || e->kind == ExprKind::Sum) return false;
  FractionParts parts;
  if (!splitFraction(e, m_settings.fractionLimit(), m_arena, parts)) return false;
  // Numbers and symbols stand bare; a numerator may keep its minus (-3/4x
  // reads back as -(3/(4x)), the same value).
  auto side = [&](const Expr* s, bool numerator) {
    if (s->kind == ExprKind::Number && isPlainNumberText(numberText(s, m_settings), numerator))
      write(s, depth + 1);
    else if (s->kind == ExprKind::Symbol)
      write(s, depth + 1);
    else
      bracketed(s, depth + 1);
  };
  side(parts.numerator, true);
  m_out += u'/';
  side(parts.denominator, false);
  return true;
}

void TextWriter::writeJoined(const Expr* e, WStringView separator, int depth) {
  for (uint32_t i = 0; i < e->count; ++i) {
    if (i > 0) m_out += separator;
    write(e->child(i), depth + 1);
  }
}

void TextWriter::writeSum(const Expr* e, int depth) {
  for (uint32_t i = 0; i < e->count; ++i) {
    const size_t plus = m_out.size();
    if (i > 0) m_out += u'+';
    write(e->child(i), depth + 1);
    // People write a negative term as a subtraction: x-y, not x+-y.
    if (i > 0 && m_settings.human && plus + 1 < m_out.size() && m_out[plus + 1] == u'-')
      m_out.erase(m_out.begin() + std::ptrdiff_t(plus));
  }
  const Complex c = e->value;
  if (e->numberTag() != NumberTag::Finite) {
    // An infinite or undefined constant term is part of the value: x+∞.
    ExprArena arena;
    const WString text = numberText(arena.makeConstantOf(e), m_settings);
    if (e->count > 0 && text.front() != u'-') m_out += u'+';
    m_out += text;
    return;
  }
  if (c.isZero() && e->count > 0) return;
  // "+" unless the constant has no positive part: its text then starts with
  // its own "-" (x-1, x-2ⅈ).
  const bool noPositivePart = c.re <= 0 && c.im <= 0 && !(c.re < 0 && c.im < 0);
  ExprArena arena;
  const WString text = numberText(arena.makeNumber(c), m_settings);
  // The human form also subtracts a complex constant that starts with its
  // own "-": x-1/2+ⅈ.
  const bool subtracted = noPositivePart || (m_settings.human && text.front() == u'-');
  if (e->count > 0 && !subtracted) m_out += u'+';
  m_out += text;
}

void TextWriter::writeProduct(const Expr* e, int depth) {
  const Complex c = e->value;
  bool afterCoefficient = false;
  bool afterMinus = false;  // a lone "-" was written for the coefficient -1
  bool starFirst = false;
  if (e->numberTag() != NumberTag::Finite) {
    // An infinite or undefined coefficient is written out, with "*" so that
    // "ComplexInfinity" does not run into the first factor's name.
    ExprArena arena;
    m_out += numberText(arena.makeConstantOf(e), m_settings);
    starFirst = e->count > 0;
  } else if (c != Complex(1)) {
    if (c == Complex(-1) && (e->count == 1 || m_settings.human)) {
      m_out += u'-';
      afterMinus = true;
    } else {
      ExprArena arena;
      const WString text = numberText(arena.makeNumber(c), m_settings);
      // A complex coefficient (or one in exponent form) is bracketed: 1+2ⅈx
      // would read back as 1+2ⅈ·x. A fraction may stay bare: 3/4x is (3/4)·x.
      if (text.find(u'+') == WString::npos && text.find(CharCode::ExponentSign) == WString::npos &&
          text.find(u'-', 1) == WString::npos)
        m_out += text;
      else
        m_out += u'(' + text + u')';
      afterCoefficient = true;
    }
  }
  for (uint32_t i = 0; i < e->count; ++i) {
    const Expr* f = e->child(i);
    if (i > 0 || starFirst) m_out += u'*';
    bool bare = false;
    switch (f->kind) {
      case ExprKind::Number:
        bare = f->numberTag() == NumberTag::Finite &&
               isPlainNumberText(numberText(f, m_settings), i > 0 || !(afterCoefficient || afterMinus));
        // Two numbers written side by side would merge into one: 2 and 3 is 2*3.
        if (i == 0 && afterCoefficient) m_out += u'*';
        break;
      case ExprKind::Symbol:
      case ExprKind::Call:
      case ExprKind::List:
        bare = true;
        break;
      case ExprKind::Power:
        // The human form leaves every power bare: -2^x, x*y^z.
        bare = m_settings.human || (f->count == 1 && f->child(0)->kind != ExprKind::Power);
        break;
      case ExprKind::Sum:
      case ExprKind::Product:
      case ExprKind::Equation:
      case ExprKind::Relation:
      case ExprKind::Table:
      case ExprKind::FractionBox:
        break;
    }
    const size_t start = m_out.size();
    if (bare)
      write(f, depth + 1);
    else
      bracketed(f, depth + 1);
    // γ is the one constant that does not multiply implicitly after a number
    // (2γ does not read back), so it takes an explicit "*".
    if (i == 0 && afterCoefficient && start < m_out.size() && m_out[start] == CharCode::Gamma)
      m_out.insert(m_out.begin() + std::ptrdiff_t(start), u'*');
    // A bare power of a number after the coefficient would run into its
    // digits: 3*2^x, not 32^x.
    if (i == 0 && afterCoefficient && f->kind == ExprKind::Power && start < m_out.size() &&
        ((m_out[start] >= u'0' && m_out[start] <= u'9') || m_out[start] == u'.'))
      m_out.insert(m_out.begin() + std::ptrdiff_t(start), u'*');
  }
}

void TextWriter::writePower(const Expr* e, int depth) {
  if (e->count == 0) return;
  const bool numericExponent = e->count == 1;
  if (numericExponent && e->value == Complex(0.5)) {
    m_out += CharCode::SquareRoot;
    bracketed(e->child(0), depth + 1);
    return;
  }
  for (uint32_t i = 0; i < e->count; ++i) {
    const Expr* c = e->child(i);
    if (i > 0) m_out += u'^';
    const bool last = i + 1 == e->count;
    bool bare = false;
    switch (c->kind) {
      case ExprKind::Symbol:
      case ExprKind::Call:
      case ExprKind::List:
        bare = true;
        break;
      case ExprKind::Number:
        // A number base before a numeric exponent must not carry a sign: -2^3 is -(2^3).
        // The human form also writes an unsigned plain number base bare: 2^x.
        bare = c->numberTag() == NumberTag::Finite &&
               ((last && isPlainNumberText(numberText(c, m_settings), !numericExponent)) ||
                (!last && m_settings.human && isPlainNumberText(numberText(c, m_settings), false)));
        break;
      default:
        break;
    }
    if (bare)
      write(c, depth + 1);
    else
      bracketed(c, depth + 1);
  }
  if (numericExponent && e->value != Complex(1)) {
    m_out += u'^';
    ExprArena arena;
    const WString text = numberText(arena.makeNumber(e->value), m_settings);
    const bool integer = e->value.im == 0 && std::isfinite(e->value.re) &&
                         e->value.re == std::floor(e->value.re) && isPlainNumberText(text, true);
    if (integer)
      m_out += text;
    else
      m_out += u'(' + text + u')';
  }
}

void TextWriter::writeCall(const Expr* e, int depth) {
  if (e->tag == FunctionId::Factorial && e->count == 1) {
    bracketed(e->child(0), depth + 1);
    m_out += u'!';
    return;
  }
  m_out += callName(e);
  m_out += u'(';
  writeJoined(e, u",", depth);
  m_out += u')';
}

// A real number in decimals: the display's precision and notation, or for a
// copy the digits that read back exactly.
WString realNumberText(double x, const PrintSettings& settings) {
  return settings.roundTrip ? NumberFormat::roundTripText(x) : settings.format.realText(x);
}

// "-n/d" when x has a fraction form under the fraction limit.
bool fractionText(double x, const PrintSettings& settings, WString& out) {
  Fraction f;
  if (!NumberFormat::toFraction(x, settings.fractionLimit(), f)) return false;
  out = f.numerator < 0 ? u"-" : u"";
  out += NumberFormat::fixedText(std::fabs(f.numerator), 0, false);
  out += u'/';
  out += NumberFormat::fixedText(f.denominator, 0, false);
  return true;
}

// The part of a complex number as the complex text writes it. In exact mode an
// integer part is written as an integer and another part as a fraction; when
// it has none, `exactOk` turns false and the caller writes decimals.
WString complexPartText(double x, const PrintSettings& settings, bool exact, bool& exactOk) {
  if (exact) {
    WString fraction;
    if (fractionText(x, settings, fraction)) return fraction;
    if (std::isfinite(x) && x == std::floor(x) && std::fabs(x) < 1e15) return NumberFormat::fixedText(x, 0, false);
    exactOk = false;
  }
  return realNumberText(x, settings);
}

// Rectangular text: re, then the sign and |im| (left out when 1) and ⅈ.
WString complexText(const Complex& z, const PrintSettings& settings, bool exact, bool& exactOk) {
  WString out;
  if (z.re != 0) {
    out = complexPartText(z.re, settings, exact, exactOk);
  } else if (z.im == 0) {
    return u"0";
  }
  if (z.im < 0) {
    out += u'-';
    if (z.im != -1) out += complexPartText(-z.im, settings, exact, exactOk);
  } else if (z.im > 0) {
    if (z.re != 0) out += u'+';
    if (z.im != 1) out += complexPartText(z.im, settings, exact, exactOk);
  } else {  // NaN imaginary part
    if (z.re != 0) out += u'+';
    out += u"NaN";
  }
  out += CharCode::ImaginaryUnit;
  return out;
}

// In exact mode both parts as fractions (or integers) when both have that
// form, as a real number would be written; otherwise decimals.
WString complexNumberText(const Complex& z, const PrintSettings& settings) {
  if (settings.exact) {
    bool exactOk = true;
    WString text = complexText(z, settings, true, exactOk);
    if (exactOk) return text;
  }
  if (!settings.roundTrip) return settings.format.complexText(z);
  bool unused = true;
  return complexText(z, settings, false, unused);
}

}  // namespace

WString callName(const Expr* e) {
  if (e->tag == CallTag::UserFunctionCall) return WString(e->nameView());
  if (e->tag == CallTag::UserDerivativeCall) {
    WString name(e->nameView());
    const double order = e->value.re;
    for (int k = 0; k < order && k < 100; ++k) name += u'\'';
    return name;
  }
  WString name = functionName(e->tag);
  return name.empty() ? functionSpelling(e->tag) : name;
}

WString numberText(const Expr* e, const PrintSettings& settings) {
  if (!e) return u"0";
  switch (e->numberTag()) {
    case NumberTag::PositiveInfinity: return WString(1, CharCode::Infinity);
    case NumberTag::NegativeInfinity: return WString(u"-") + CharCode::Infinity;
    case NumberTag::ComplexInfinity: return u"ComplexInfinity";
    case NumberTag::Indeterminate: return u"Indeterminate";
    case NumberTag::Finite: break;
  }
  const Complex z = e->value;
  if (z.im != 0) return complexNumberText(z, settings);
  WString fraction;
  if (settings.exact && fractionText(z.re, settings, fraction)) return fraction;
  return realNumberText(z.re, settings);
}

void appendText(WString& out, const Expr* e, const PrintSettings& settings, bool fractionFlag) {
  TextWriter(out, settings, fractionFlag).write(e, 0);
}

WString toText(const Expr* e, const PrintSettings& settings, bool fractionFlag) {
  WString out;
  appendText(out, e, settings, fractionFlag);
  return out;
}

WString toHumanText(const Expr* e, const PrintSettings& settings) {
  PrintSettings human = settings;
  human.human = true;
  return toText(e, human);
}

WString toCopyText(const Expr* e, const PrintSettings& settings) {
  PrintSettings copy = settings;
  copy.human = true;
  copy.roundTrip = true;
  return toText(e, copy);
}

}  // namespace vantrel
