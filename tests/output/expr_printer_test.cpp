/*
 * Checks that trees built with the expression builders print as the expected text: in plain,
 * human, quotient and copy forms, and in exact and decimal modes. The readable helper turns the
 * printer's private character codes into ASCII so that each expected string can be written as a
 * plain literal. The fixture's check runs each case through toText with the given settings and
 * fraction flag, and puts the case label on any failure. TearDown rewinds the node pool after
 * every test, so each test starts from an empty pool.
 */
#include "output/expr_printer.h"

#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/node_pool.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vantrel {
namespace {

// Test texts write the private signs as E (exponent), i, sqrt, inf and pi.
std::string readable(const WString& w) {
  // Built one code at a time; any code outside the switch is narrowed to char, so the expected
  // texts are written in ASCII.
  std::string s;
  for (WChar c : w) {
    switch (c) {
      case CharCode::ExponentSign: s += 'E'; break;
      case CharCode::ImaginaryUnit: s += 'i'; break;
      case CharCode::SquareRoot: s += "sqrt"; break;
      case CharCode::Infinity: s += "inf"; break;
      case CharCode::Pi: s += "pi"; break;
      // Gamma gets its own letter so that the tests can tell it apart from a user symbol and can
      // check the "*" it needs after a number.
      case CharCode::Gamma: s += "g"; break;
      default: s += char(c);
    }
  }
  return s;
}

// Converts a narrow literal to the WString that symbol takes.
Expr* sym(const char* name) { return symbol(toWString(name)); }
// The imaginary part defaults to 0, so num(2) is the real number 2.
Expr* num(double re, double im = 0) { return number(Complex(re, im)); }

// label only names a failing case in the test output; expected is compared after readable.
struct Case {
  const char* label;
  Expr* tree;
  const char* expected;
};

class ExprPrinterTest : public ::testing::Test {
 protected:
  // Rewinds the shared node pool once each test ends; no tree built in a test is used after this
  // point.
  void TearDown() override { nodePool().rewind(); }
  // With fractionFlag left false the plain form is printed; true asks for quotients with a bar, as
  // FractionFlagWritesQuotients shows.
  void check(const std::vector<Case>& cases, const PrintSettings& settings, bool fractionFlag = false) {
    for (const Case& c : cases)
      EXPECT_EQ(readable(toText(c.tree, settings, fractionFlag)), c.expected) << c.label;
  }
  // Default-constructed settings; other tests reach decimal mode by setting exact to false, so
  // these stand for exact mode.
  PrintSettings m_exact;
};

TEST_F(ExprPrinterTest, TextFormByKind) {
  Expr* factorial = call(FunctionId::Factorial, sym("n"));
  // Calls and lists start empty and are filled with append, and the arguments print in append
  // order: f(x,2).
  Expr* f = userCall(u"f", 0);
  f->append(sym("x"));
  f->append(num(2));
  // The third argument of 2 prints as two primes: g''(t).
  Expr* d2 = userDerivativeCall(u"g", 0, 2);
  d2->append(sym("t"));
  Expr* l = list(0);
  l->append(num(1));
  l->append(sym("a"));
  // The builders take the number first: product(coefficient, factors...), sum(constant, terms...),
  // power(exponent, base). A sum's constant is printed last, so sum(-1, x) gives "x-1". An
  // exponent of 0.5 becomes sqrt, 1.5 becomes (3/2), and sqrt(2) is bracketed as (1.41421). Each
  // side of a relation is bracketed. In exact mode 0.75 prints as 3/4.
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
  // Each case here puts brackets or a "*" where leaving them out would read back as another value.
  // For example, product(2, 3, x) writes "2*3*x", because "23x" would read as 23 times x.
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
  // The denominator of 0.75 is 4, which is above the limit of 2, so the first check expects the
  // decimal 0.75.
  limited.format.fractionLimit = 2;
  PrintSettings decimal;
  decimal.exact = false;
  PrintSettings unlimited;
  // A limit of 0 puts no bound on the denominator: 1/1001 then prints as a fraction, while under
  // the default settings it prints as 0.001.
  unlimited.format.fractionLimit = 0;
  EXPECT_EQ(readable(toText(num(0.75), limited)), "0.75");
  EXPECT_EQ(readable(toText(num(0.75), decimal)), "0.75");
  EXPECT_EQ(readable(toText(num(1.0 / 3), decimal)), "0.33333");
  EXPECT_EQ(readable(toText(num(1.0 / 1001), m_exact)), "0.001");
  EXPECT_EQ(readable(toText(num(1.0 / 1001), unlimited)), "1/1001");
  // No fraction is found for pi/2, so even exact mode writes its decimal, 1.5708.
  EXPECT_EQ(readable(toText(num(3.141592653589793 / 2), m_exact)), "1.5708");
}

// With the flag set, factors with negative exponents go below the bar, and a fractional
// coefficient such as 0.5 becomes a denominator of 2. A side with more than one factor is
// bracketed, as in "(2x)/(y^2)". A plain number is still written as 3/4.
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
  // In decimal mode -0.75 still splits into -3 over 4. A coefficient with no fraction form, such
  // as 1.41421, stays in front of its factors.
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

// The human form writes what a person types; the plain form stays as it is.
TEST_F(ExprPrinterTest, HumanFormReadsAsPeopleWrite) {
  // The same x and y nodes are shared by several trees, and x appears twice within the first case.
  Expr* x = sym("x");
  Expr* y = sym("y");
  struct HumanCase {
    const char* label;
    Expr* tree;
    const char* plain;
    const char* human;
  };
  // The plain form writes "+-", "-1" and a bracketed number base "(2)^x"; the human form drops
  // them. Negative and fractional bases keep their brackets in both forms.
  const HumanCase cases[] = {
      {"x^2-x+1", sum(Complex(1), power(Complex(2), x), product(Complex(-1), x)), "x^2+-x+1", "x^2-x+1"},
      {"-x*y", product(Complex(-1), x, y), "-1x*y", "-x*y"},
      {"2^x", powerOf(num(2), x), "(2)^x", "2^x"},
      {"(-2)^x keeps its brackets", powerOf(num(-2), x), "(-2)^x", "(-2)^x"},
      {"(1/2)^x keeps its brackets", powerOf(num(0.5), x), "(1/2)^x", "(1/2)^x"},
      {"x-3y", sum(Complex(), x, product(Complex(-3), y)), "x+-3y", "x-3y"},
      {"-(x+1)*y", product(Complex(-1), sum(Complex(1), x), y), "-1(x+1)*y", "-(x+1)*y"},
      {"-1 times a number factor", product(Complex(-1), num(2, 1), x), "-1*(2+i)*x", "-(2+i)*x"},
      {"complex constant", sum(Complex(-0.5, 1), x), "x+-1/2+i", "x-1/2+i"},
      {"sin(x)-2^x", sum(Complex(), call(FunctionId::Sin, x), product(Complex(-1), powerOf(num(2), x))),
       "sin(x)+-((2)^x)", "sin(x)-2^x"},
      {"3*2^x", product(Complex(3), powerOf(num(2), x)), "3((2)^x)", "3*2^x"},
      {"2*3^(1/3)", product(Complex(2), power(Complex(1.0 / 3), num(3))), "2*3^(1/3)", "2*3^(1/3)"},
  };
  // Both forms are printed from the same tree with the same settings.
  for (const HumanCase& c : cases) {
    EXPECT_EQ(readable(toText(c.tree, m_exact)), c.plain) << c.label;
    EXPECT_EQ(readable(toHumanText(c.tree, m_exact)), c.human) << c.label;
  }
}

// In exact mode a complex number whose parts have fraction forms prints them
// as fractions; otherwise, and in decimal mode, it keeps its decimals.
TEST_F(ExprPrinterTest, ExactComplexNumbersShowFractions) {
  PrintSettings decimal;
  decimal.exact = false;
  // The last case is sum(1/2, product(i/2, 3^(1/2))): the complex coefficient 1/2i goes before
  // sqrt(3), and the constant comes last.
  check({
            {"-1/2+5/2i", num(-0.5, 2.5), "-1/2+5/2i"},
            {"integer and fraction", num(3, -1.0 / 3), "3-1/3i"},
            {"imaginary only", num(0, -0.75), "-3/4i"},
            {"unit parts stay bare", num(0.5, -1), "1/2-i"},
            {"integers as before", num(2, 3), "2+3i"},
            {"a part without fraction form", num(0.5, 1.4142135623730951), "0.5+1.41421i"},
            {"sqrt(3)/2 i coefficient",
             sum(Complex(0.5), product(Complex(0, 0.5), power(Complex(0.5), num(3)))), "1/2isqrt(3)+1/2"},
        },
        m_exact);
  // In decimal mode the same number keeps its decimals.
  EXPECT_EQ(readable(toText(num(-0.5, 2.5), decimal)), "-0.5+2.5i");
  // A fraction coefficient that is complex is bracketed in a product.
  EXPECT_EQ(readable(toText(product(Complex(0.5, 0.5), sym("x")), m_exact)), "(1/2+1/2i)x");
}

// Copy text writes decimals that read back as the same double, with no more
// digits than needed; the display keeps its precision.
TEST_F(ExprPrinterTest, CopyTextKeepsEveryDigit) {
  // Copy text is checked in decimal mode, so none of these values becomes a fraction.
  PrintSettings decimal;
  decimal.exact = false;
  const struct {
    double value;
    const char* text;
  } numbers[] = {
      {0.1, "0.1"},
      {1.0 / 3, "0.3333333333333333"},
      {0.1 + 0.2, "0.30000000000000004"},
      {-2.5, "-2.5"},
      {123456789012.5, "123456789012.5"},
      {1e20, "1E20"},
      {-1.2345678901234567e-12, "-1.2345678901234567E-12"},
      {5e-324, "5E-324"},
      {0, "0"},
  };
  // Each value is checked twice: as exact text, and through strtod, which must give back the same
  // double. For example, 0.1+0.2 needs all 17 significant digits to do so.
  for (const auto& n : numbers) {
    EXPECT_EQ(readable(toCopyText(num(n.value), decimal)), n.text) << n.value;
    EXPECT_EQ(std::strtod(readable(toCopyText(num(n.value), decimal)).c_str(), nullptr), n.value) << n.value;
  }
  // The display cuts the coefficient to 0.2474, while copy text keeps every digit; the constant
  // -6.5 is written as -13/2 in both forms because the mode is exact.
  Expr* e = product(Complex(0.24740395925452294), sum(Complex(-6.5), call(FunctionId::Tan, num(-5))));
  EXPECT_EQ(readable(toText(e, m_exact)), "0.2474(tan(-5)-13/2)");
  EXPECT_EQ(readable(toCopyText(e, m_exact)), "0.24740395925452294(tan(-5)-13/2)");
  EXPECT_EQ(readable(toCopyText(num(1.0 / 3, 2.0 / 3), decimal)), "0.3333333333333333+0.6666666666666666i");
}

TEST_F(ExprPrinterTest, DeepTreesDoNotOverflow) {
  Expr* e = sym("x");
  // Builds a chain of sums 5000 deep; the test needs toText to return, and it expects an ellipsis
  // in the text.
  for (int i = 0; i < 5000; ++i) e = sum(Complex(1), e);
  const WString text = toText(e, m_exact);
  EXPECT_NE(text.find(u"..."), WString::npos);
}

}  // namespace
}  // namespace vantrel
