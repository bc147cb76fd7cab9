#include "output/expr_printer.h"

#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/node_pool.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Test texts write the private signs as E (exponent), i, sqrt, inf and pi.
std::string readable(const WString& w) {
  std::string s;
  for (WChar c : w) {
    switch (c) {
      case CharCode::ExponentSign: s += 'E'; break;
      case CharCode::ImaginaryUnit: s += 'i'; break;
      case CharCode::SquareRoot: s += "sqrt"; break;
      case CharCode::Infinity: s += "inf"; break;
      case CharCode::Pi: s += "pi"; break;
      case CharCode::Gamma: s += "g"; break;
      default: s += char(c);
    }
  }
  return s;
}

Expr* sym(const char* name) { return symbol(toWString(name)); }
Expr* num(double re, double im = 0) { return number(Complex(re, im)); }

struct Case {
  const char* label;
  Expr* tree;
  const char* expected;
};

class ExprPrinterTest : public ::testing::Test {
 protected:
  void TearDown() override { nodePool().rewind(); }
  void check(const std::vector<Case>& cases, const PrintSettings& settings, bool fractionFlag = false) {
    for (const Case& c : cases)
      EXPECT_EQ(readable(toText(c.tree, settings, fractionFlag)), c.expected) << c.label;
  }
  PrintSettings m_exact;
};

TEST_F(ExprPrinterTest, TextFormByKind) {
  Expr* factorial = call(FunctionId::Factorial, sym("n"));
  Expr* f = userCall(u"f", 0);
  f->append(sym("x"));
  f->append(num(2));
  Expr* d2 = userDerivativeCall(u"g", 0, 2);
  d2->append(sym("t"));
  Expr* l = list(0);
  l->append(num(1));
  l->append(sym("a"));
  check({
            {"2xy", product(Complex(2), sym("x"), sym("y")), "2x*y"},
            {"-x", product(Complex(-1), sym("x")), "-x"},
            {"-1 with two factors", product(Complex(-1), sym("x"), sym("y")), "-1x*y"},
            {"x-1", sum(Complex(-1), sym("x")), "x-1"},
            {"x+2", sum(Complex(2), sym("x")), "x+2"},
            {"x+-y", sum(Complex(), sym("x"), product(Complex(-1), sym("y"))), "x+-y"},
            {"x-2i", sum(Complex(0, -2), sym("x")), "x-2i"},
            {"x+(-1-2i)", sum(Complex(-1, -2), sym("x")), "x+-1-2i"},
            {"x+(1-2i)", sum(Complex(1, -2), sym("x")), "x+1-2i"},
            {"sqrt", power(Complex(0.5), sym("x")), "sqrt(x)"},
            {"x^-1", power(Complex(-1), sym("x")), "x^-1"},
            {"x^3", power(Complex(3), sym("x")), "x^3"},
            {"x^1.5", power(Complex(1.5), sym("x")), "x^(3/2)"},
            {"x^sqrt2", power(Complex(1.4142135623730951), sym("x")), "x^(1.41421)"},
            {"(x+1)^2", power(Complex(2), sum(Complex(1), sym("x"))), "(x+1)^2"},
            {"(-2)^x", powerOf(num(-2), sym("x")), "(-2)^x"},
            {"x^y", powerOf(sym("x"), sym("y")), "x^y"},
            {"x^(y+1)", powerOf(sym("x"), sum(Complex(1), sym("y"))), "x^(y+1)"},
            {"x^-2 two-child", powerOf(sym("x"), num(-2)), "x^-2"},
            {"x^(1/2) two-child", powerOf(sym("x"), num(0.5)), "x^(1/2)"},
            {"(x^2)^3", power(Complex(3), power(Complex(2), sym("x"))), "(x^2)^3"},
            {"a<b", relation(RelationOp::Less, sym("a"), sym("b")), "(a)<(b)"},
            {"a&&b", relation(RelationOp::And, sym("a"), sym("b")), "(a)&(b)"},
            {"a||b", relation(RelationOp::Or, sym("a"), sym("b")), "(a)|(b)"},
            {"a>=b+1", relation(RelationOp::GreaterEqual, sym("a"), sum(Complex(1), sym("b"))),
             "(a)>=(b+1)"},
            {"n!", factorial, "(n)!"},
            {"sin", call(FunctionId::Sin, sym("x")), "sin(x)"},
            {"user call", f, "f(x,2)"},
            {"derivative call", d2, "g''(t)"},
            {"list", l, "[1,a]"},
            {"equation", equation(sym("y"), product(Complex(2), sym("x"))), "y=2x"},
            {"2pi", product(Complex(2), symbolChar(CharCode::Pi)), "2pi"},
            {"x*(y+1)", product(Complex(1), sym("x"), sum(Complex(1), sym("y"))), "x*(y+1)"},
            {"x*y^2", product(Complex(1), sym("x"), power(Complex(2), sym("y"))), "x*y^2"},
            {"x*sin(y)", product(Complex(1), sym("x"), call(FunctionId::Sin, sym("y"))), "x*sin(y)"},
            {"0.75", num(0.75), "3/4"},
            {"-0.75", num(-0.75), "-3/4"},
            {"3/4 x", product(Complex(0.75), sym("x")), "3/4x"},
            {"inf", number(Complex(), NumberTag::PositiveInfinity), "inf"},
            {"-inf", number(Complex(), NumberTag::NegativeInfinity), "-inf"},
            {"cinf", number(Complex(), NumberTag::ComplexInfinity), "ComplexInfinity"},
            {"undef", number(Complex(), NumberTag::Indeterminate), "Indeterminate"},
            {"1+2i", num(1, 2), "1+2i"},
            {"x@1", sym("x@1"), "x@1"},
        },
        m_exact);
}

// Texts that must read back as the same value, where the plain rules would
// write something that means another thing.
TEST_F(ExprPrinterTest, TextReadsBackUnambiguously) {
  check({
            {"complex coefficient", product(Complex(1, 2), sym("x")), "(1+2i)x"},
            {"number after coefficient", product(Complex(2), num(3), sym("x")), "2*3*x"},
            {"complex factor", product(Complex(1), sym("x"), num(1, 2)), "x*(1+2i)"},
            {"negative base", power(Complex(3), num(-2)), "(-2)^3"},
            {"fraction base", power(Complex(3), num(0.5)), "(1/2)^3"},
            {"plain base", power(Complex(3), num(2)), "2^3"},
            // 2γ is not an implicit product: γ after a number needs its "*".
            {"2*gamma", product(Complex(2), symbolChar(CharCode::Gamma)), "2*g"},
            {"1/2*gamma^2", product(Complex(0.5), power(Complex(2), symbolChar(CharCode::Gamma))),
             "1/2*g^2"},
            {"x*gamma", product(Complex(2), sym("x"), symbolChar(CharCode::Gamma)), "2x*g"},
            {"2pi stays implicit", product(Complex(2), symbolChar(CharCode::Pi)), "2pi"},
        },
        m_exact);
}

TEST_F(ExprPrinterTest, FractionsFollowTheModeAndTheLimit) {
  PrintSettings limited;
  limited.format.fractionLimit = 2;
  PrintSettings decimal;
  decimal.exact = false;
  PrintSettings unlimited;
  unlimited.format.fractionLimit = 0;
  EXPECT_EQ(readable(toText(num(0.75), limited)), "0.75");
  EXPECT_EQ(readable(toText(num(0.75), decimal)), "0.75");
  EXPECT_EQ(readable(toText(num(1.0 / 3), decimal)), "0.33333");
  EXPECT_EQ(readable(toText(num(1.0 / 1001), m_exact)), "0.001");
  EXPECT_EQ(readable(toText(num(1.0 / 1001), unlimited)), "1/1001");
  EXPECT_EQ(readable(toText(num(3.141592653589793 / 2), m_exact)), "1.5708");
}

TEST_F(ExprPrinterTest, FractionFlagWritesQuotients) {
  check({
            {"x/y", product(Complex(1), sym("x"), power(Complex(-1), sym("y"))), "x/y"},
            {"x/2", product(Complex(0.5), sym("x")), "x/2"},
            {"2x/y^2", product(Complex(2), sym("x"), power(Complex(-2), sym("y"))), "(2x)/(y^2)"},
            {"1/(x+1)", power(Complex(-1), sum(Complex(1), sym("x"))), "1/(x+1)"},
            {"sum of quotients",
             sum(Complex(), sym("a"), product(Complex(1), sym("b"), power(Complex(-1), sym("c")))),
             "a+b/c"},
            {"no denominator", product(Complex(3), sym("x")), "3x"},
            {"number stays", num(0.75), "3/4"},
        },
        m_exact, true);
  // The split is the same in decimal mode: a fractional coefficient goes
  // below the bar; the numbers themselves are written as decimals.
  PrintSettings decimal;
  decimal.exact = false;
  check({
            {"x/2", product(Complex(0.5), sym("x")), "x/2"},
            {"-3x/4", product(Complex(-0.75), sym("x")), "(-3x)/4"},
            {"-3/(4y)", product(Complex(-0.75), power(Complex(-1), sym("y"))), "-3/(4y)"},
            {"decimal coefficient", product(Complex(1.4142135623730951), sym("x")), "1.41421x"},
            {"plain number", num(0.75), "0.75"},
        },
        decimal, true);
}

TEST_F(ExprPrinterTest, DeepTreesDoNotOverflow) {
  Expr* e = sym("x");
  for (int i = 0; i < 5000; ++i) e = sum(Complex(1), e);
  const WString text = toText(e, m_exact);
  EXPECT_NE(text.find(u"..."), WString::npos);
}

}  // namespace
}  // namespace vantrel
