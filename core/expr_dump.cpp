/*
 * Turns an expression tree into debug text in two shapes: a one-line prefix form built by
 * appendForm, and an indented dump with one line per node built by appendDump. Both walk every
 * child recursively with a depth counter and write "..." for any node deeper than kMaxExprDepth,
 * so the walk stays bounded on very deep trees. Numbers pass through debugNumber, which prints
 * each real part with shortest. debugForm and debugDump are the entry points, and each handles a
 * null tree itself.
 */
#include "core/expr_dump.h"

#include "core/function_id.h"

#include <charconv>
#include <cmath>

namespace vantrel {

namespace {

// std::to_chars with no precision writes the fewest digits that read back as the same double, so
// 2.0 gives "2" and 0.5 gives "0.5". Zero, NaN and the infinities are caught first and get fixed
// words.
std::string shortest(double x) {
  if (x == 0.0) return "0";  // also −0
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
  return std::string(buffer, result.ptr);
}

const char* tagText(NumberTag tag) {
  switch (tag) {
    case NumberTag::Finite:
      return "";
    case NumberTag::PositiveInfinity:
      return "+inf";
    case NumberTag::NegativeInfinity:
      return "-inf";
    case NumberTag::ComplexInfinity:
      return "cinf";
    case NumberTag::Indeterminate:
      return "undef";
  }
  return "?";
}

const char* relationText(RelationOp op) {
  switch (op) {
    case RelationOp::Equal:
      return "==";
    case RelationOp::NotEqual:
      return "!=";
    case RelationOp::LessEqual:
      return "<=";
    case RelationOp::GreaterEqual:
      return ">=";
    case RelationOp::And:
      return "&&";
    case RelationOp::Or:
      return "||";
    case RelationOp::Less:
      return "<";
    case RelationOp::Greater:
      return ">";
  }
  return "?rel";
}

// A nonzero tag prints only that tag's word and ignores the value; a zero tag prints the value
// itself.
std::string classedNumber(const Complex& value, uint8_t tag) {
  if (tag != 0) return tagText(static_cast<NumberTag>(tag));
  return debugNumber(value);
}

// Declared ahead because appendForm and appendChildren call each other.
void appendChildren(std::string& out, const Expr* e, int depth);

// Atoms, Lists, Calls and one-child Powers write their whole text and return. Every other kind
// writes only its head and breaks out of the switch, so the shared tail adds each child after a
// space and closes the parenthesis.
void appendForm(std::string& out, const Expr* e, int depth) {
  if (depth > kMaxExprDepth) {
    out += "...";
    return;
  }
  switch (e->kind) {
    case ExprKind::Number:
      out += classedNumber(e->value, e->tag);
      return;
    case ExprKind::Symbol:
      out += toUtf8(e->nameView());
      return;
    case ExprKind::Sum:
      out += "(+";
      // A Sum with constant 0 prints as (+ x y); with constant 3 it prints as (+ 3 x y).
      if (e->tag != 0 || !e->value.isZero()) out += " " + classedNumber(e->value, e->tag);
      break;
    case ExprKind::Product:
      out += "(*";
      if (e->tag != 0 || e->value != Complex(1.0)) out += " " + classedNumber(e->value, e->tag);
      break;
    case ExprKind::Power:
      out += "(^";
      // With one child the value is the exponent, so x squared prints as (^ x 2). With more
      // children, a value other than 1 appears in brackets before them.
      if (e->count == 1) {
        out += " ";
        appendForm(out, e->children[0], depth + 1);
        out += " " + debugNumber(e->value) + ")";
        return;
      }
      if (e->value != Complex(1.0)) out += " [" + debugNumber(e->value) + "]";
      break;
    case ExprKind::List:
      out += "{";
      for (uint32_t i = 0; i < e->count; ++i) {
        if (i) out += " ";
        appendForm(out, e->children[i], depth + 1);
      }
      out += "}";
      return;
    case ExprKind::Equation:
      out += "(=";
      break;
    case ExprKind::Relation:
      out += "(";
      out += relationText(e->relationOp());
      break;
    case ExprKind::Call:
      if (e->tag == CallTag::UserFunctionCall) {
        out += toUtf8(e->nameView());
      } else if (e->tag == CallTag::UserDerivativeCall) {
        out += toUtf8(e->nameView());
        // One prime per whole step below value.re, capped at 32: 2 gives f'', 2.5 gives three
        // primes, and 0 or less gives none.
        for (double k = 0; k < e->value.re && k < 32; ++k) out += "'";
      } else {
        const WString printed = functionName(e->tag);
        out += printed.empty() ? "f#" + std::to_string(e->tag) : toUtf8(printed);
      }
      out += "(";
      for (uint32_t i = 0; i < e->count; ++i) {
        if (i) out += " ";
        appendForm(out, e->children[i], depth + 1);
      }
      out += ")";
      return;
    case ExprKind::Table:
      out += "(table";
      break;
    case ExprKind::FractionBox:
      out += "(frac";
      break;
  }
  appendChildren(out, e, depth);
  out += ")";
}

void appendChildren(std::string& out, const Expr* e, int depth) {
  for (uint32_t i = 0; i < e->count; ++i) {
    out += " ";
    appendForm(out, e->children[i], depth + 1);
  }
}

void appendDump(std::string& out, const Expr* e, int depth) {
  // The indent is two spaces per level and stops growing at 64 levels; it is written even for the
  // "..." line past the depth limit.
  out.append(static_cast<size_t>(std::min(depth, 64)) * 2, ' ');
  if (depth > kMaxExprDepth) {
    out += "...\n";
    return;
  }
  out += exprKindName(e->kind);
  out += " value=" + debugNumber(e->value) + " tag=" + std::to_string(e->tag);
  if (hasName(e) || e->name[0] != 0) out += " name=\"" + toUtf8(e->nameView()) + "\"";
  if (e->count) out += " count=" + std::to_string(e->count);
  out += "\n";
  for (uint32_t i = 0; i < e->count; ++i) appendDump(out, e->children[i], depth + 1);
}

}  // namespace

std::string debugNumber(const Complex& z) {
  // A zero imaginary part, −0 included, prints as a plain real: (3, 0) gives "3".
  if (z.im == 0.0) return shortest(z.re);
  std::string imag = (z.im == 1.0) ? "" : (z.im == -1.0 ? "-" : shortest(z.im));
  if (z.re == 0.0) return imag + "i";
  // A negative imaginary part already starts with its minus sign, giving 1-2i. A positive or NaN
  // one needs the plus, giving 1+i or 1+2i.
  if (z.im > 0 || std::isnan(z.im)) return shortest(z.re) + "+" + imag + "i";
  return shortest(z.re) + imag + "i";
}

std::string debugForm(const Expr* e) {
  std::string out;
  // A null tree gives "null". debugDump adds a newline so that every line of its output ends the
  // same way.
  if (!e) return "null";
  appendForm(out, e, 0);
  return out;
}

std::string debugDump(const Expr* e) {
  std::string out;
  if (!e) return "null\n";
  appendDump(out, e, 0);
  return out;
}

}  // namespace vantrel
