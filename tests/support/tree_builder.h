// A tiny infix reader that builds expression trees for tests, straight from
// the node constructors (nothing is folded or canonicalized), so that a test
// can write "x^2*x^-2" instead of nesting constructor calls.
//
//   numbers 2 0.5 3i i     symbols x y2 (pi, E and euler are π, e and γ)
//   + - * / ^ ( )          a/b is a·b^(−1), -a is (−1)·a, a^b the two-child Power
//   {1, 2}  [[1, 2]]       lists (brackets are lists too)
//   exp(a) sin(a) ...      built-in calls by name; sqrt(a) is the Power a^(1/2)
//   f(a, b)                any other name followed by ( is a user-function call
//   inf -inf cinf undef    the special numbers
//   a = b, a < b, a == b   equation and relations (lowest precedence)
// A malformed description fails the test through ADD_FAILURE and yields null.
#pragma once

#include "core/expr.h"
#include "core/expr_builders.h"
#include "core/function_id.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

namespace vantrel::test {

class TreeReader {
 public:
  explicit TreeReader(std::string_view text) : m_text(text) {}

  Expr* read() {
    Expr* e = relationLevel();
    skipSpace();
    if (!e || m_pos != m_text.size()) return fail("unexpected text");
    return e;
  }

 private:
  Expr* fail(const char* what) {
    if (!m_failed) ADD_FAILURE() << "tree description \"" << m_text << "\": " << what << " at " << m_pos;
    m_failed = true;
    return nullptr;
  }

  void skipSpace() {
    while (m_pos < m_text.size() && m_text[m_pos] == ' ') ++m_pos;
  }
  bool accept(std::string_view token) {
    skipSpace();
    if (m_text.substr(m_pos, token.size()) != token) return false;
    m_pos += token.size();
    return true;
  }

  Expr* relationLevel() {
    Expr* a = sumLevel();
    if (!a) return nullptr;
    struct Op { const char* text; RelationOp op; };
    static const Op ops[] = {{"==", RelationOp::Equal}, {"!=", RelationOp::NotEqual},
                             {"<=", RelationOp::LessEqual}, {">=", RelationOp::GreaterEqual},
                             {"&&", RelationOp::And}, {"||", RelationOp::Or},
                             {"<", RelationOp::Less}, {">", RelationOp::Greater}};
    for (const Op& op : ops) {
      if (accept(op.text)) {
        Expr* b = sumLevel();
        return b ? relation(op.op, a, b) : nullptr;
      }
    }
    if (accept("=")) {
      Expr* b = sumLevel();
      return b ? equation(a, b) : nullptr;
    }
    return a;
  }

  Expr* sumLevel() {
    Expr* a = productLevel();
    while (a) {
      if (accept("+")) {
        Expr* b = productLevel();
        a = b ? sum(Complex(), a, b) : nullptr;
      } else if (accept("-")) {
        Expr* b = productLevel();
        a = b ? sum(Complex(), a, product(Complex(-1), b)) : nullptr;
      } else {
        break;
      }
    }
    return a;
  }

  Expr* productLevel() {
    Expr* a = unaryLevel();
    while (a) {
      if (accept("*")) {
        Expr* b = unaryLevel();
        a = b ? product(Complex(1), a, b) : nullptr;
      } else if (accept("/")) {
        Expr* b = unaryLevel();
        a = b ? product(Complex(1), a, power(Complex(-1), b)) : nullptr;
      } else {
        break;
      }
    }
    return a;
  }

  Expr* unaryLevel() {
    if (accept("-")) {
      Expr* a = unaryLevel();
      if (!a) return nullptr;
      if (isFiniteNumber(a)) return number(-a->value);
      if (isPositiveInfinity(a)) return number(Complex(), NumberTag::NegativeInfinity);
      return product(Complex(-1), a);
    }
    return powerLevel();
  }

  Expr* powerLevel() {
    Expr* base = atom();
    if (base && accept("^")) {
      Expr* exponent = unaryLevel();
      return exponent ? powerOf(base, exponent) : nullptr;
    }
    return base;
  }

  Expr* listOf(char close) {
    Expr* l = list(0);
    skipSpace();
    if (accept(std::string(1, close))) return l;
    do {
      Expr* element = relationLevel();
      if (!element) return nullptr;
      l->append(element);
    } while (accept(","));
    return accept(std::string(1, close)) ? l : fail("list not closed");
  }

  Expr* atom() {
    skipSpace();
    if (m_pos >= m_text.size()) return fail("missing operand");
    const char c = m_text[m_pos];
    if (accept("(")) {
      Expr* e = relationLevel();
      return e && accept(")") ? e : fail("missing )");
    }
    if (accept("{")) return listOf('}');
    if (accept("[")) return listOf(']');
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
      const std::string rest(m_text.substr(m_pos));
      char* end = nullptr;
      const double x = std::strtod(rest.c_str(), &end);
      m_pos += static_cast<size_t>(end - rest.c_str());
      if (m_pos < m_text.size() && m_text[m_pos] == 'i' &&
          (m_pos + 1 == m_text.size() || !std::isalnum(static_cast<unsigned char>(m_text[m_pos + 1])))) {
        ++m_pos;
        return number(Complex(0, x));
      }
      return number(Complex(x));
    }
    if (!std::isalpha(static_cast<unsigned char>(c))) return fail("unexpected character");
    size_t end = m_pos;
    while (end < m_text.size() && std::isalnum(static_cast<unsigned char>(m_text[end]))) ++end;
    const std::string word(m_text.substr(m_pos, end - m_pos));
    m_pos = end;
    if (accept("(")) return callOf(word);
    if (word == "i") return number(Complex(0, 1));
    if (word == "inf") return number(Complex(), NumberTag::PositiveInfinity);
    if (word == "cinf") return number(Complex(), NumberTag::ComplexInfinity);
    if (word == "undef") return number(Complex(), NumberTag::Indeterminate);
    if (word == "pi") return symbolChar(CharCode::Pi);
    if (word == "E") return symbolChar(CharCode::E);
    if (word == "euler") return symbolChar(CharCode::Gamma);
    return symbol(toWString(word));
  }

  Expr* callOf(const std::string& word) {
    Expr* args = listOf(')');
    if (!args) return nullptr;
    if (word == "sqrt" && args->count == 1) return power(Complex(0.5), args->children[0]);
    const int id = functionIdFromName(toWString(word));
    Expr* c = id >= 0 ? callWithSlots(static_cast<uint8_t>(id), 0) : userCall(toWString(word), 0);
    for (uint32_t i = 0; i < args->count; ++i) c->append(args->children[i]);
    return c;
  }

  std::string_view m_text;
  size_t m_pos = 0;
  bool m_failed = false;
};

// The tree described by `text` (see above), in the program's pool.
inline Expr* tree(std::string_view text) { return TreeReader(text).read(); }

}  // namespace vantrel::test
