/*
 * Checks that toLatex writes each kind of result as the expected LaTeX under exact or decimal
 * settings. Trees come either from parsing text with test::tree or from the builders directly.
 * tableNode builds a Table by hand, and the fixture rewinds the node pool after each test.
 */
#include "output/latex_printer.h"

#include "core/expr_builders.h"
#include "core/node_pool.h"
#include "support/tree_builder.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// A two-row table of a name and a number per row.
Expr* tableNode() {
  // The list is turned into a Table with two children, and each child is then set to a parsed
  // two-element row. The printed array has one "|c|" column per row element.
  Expr* t = setKind(list(0), ExprKind::Table, 2);
  t->children[0] = test::tree("[a, 1]");
  t->children[1] = test::tree("[b, 2]");
  return t;
}

class LatexPrinterTest : public ::testing::Test {
 protected:
  void TearDown() override { nodePool().rewind(); }
  PrintSettings m_exact;
};

TEST_F(LatexPrinterTest, EveryKindOfResult) {
  Expr* table = tableNode();
  // Exponents are always braced, brackets use \left and \right, names longer than one letter use
  // \mathrm, "@" becomes a subscript, and a name containing a TeX sign goes into \text with the
  // sign escaped.
  const struct {
    const char* label;
    Expr* tree;
    const char* latex;
  } cases[] = {
      {"fraction", test::tree("0.75"), "\\frac{3}{4}"},
      {"negative fraction", test::tree("-0.75"), "-\\frac{3}{4}"},
      {"stacked quotient", product(Complex(2), symbol(u"x"), power(Complex(-2), symbol(u"y"))), "\\frac{2 x}{y^{2}}"},
      {"negative quotient", product(Complex(-0.75), symbol(u"x")), "-\\frac{3 x}{4}"},
      {"difference", test::tree("x^2-x+1"), "x^{2}-x+1"},
      {"square root", test::tree("sqrt(x+1)"), "\\sqrt{x+1}"},
      {"cube root", power(Complex(1.0 / 3), symbol(u"x")), "\\sqrt[3]{x}"},
      {"power of a sum", test::tree("(x+1)^3"), "\\left(x+1\\right)^{3}"},
      {"number base", test::tree("2^x"), "2^{x}"},
      {"negative base", test::tree("(-2)^x"), "\\left(-2\\right)^{x}"},
      {"tower", test::tree("x^y^z"), "x^{y^{z}}"},
      {"coefficient and constant", test::tree("2*pi"), "2 \\pi"},
      {"two numbers", product(Complex(2), number(Complex(3)), symbol(u"x")), "2 \\cdot 3 x"},
      {"special constants", test::tree("E^euler"), "e^{\\gamma}"},
      {"complex fractions", number(Complex(-0.5, 2.5)), "-\\frac{1}{2}+\\frac{5}{2}i"},
      {"imaginary unit", number(Complex(0, -1)), "-i"},
      {"infinities", test::tree("x+inf"), "x+\\infty"},
      {"complex infinity", test::tree("cinf"), "\\tilde{\\infty}"},
      {"indeterminate", test::tree("undef"), "\\text{Indeterminate}"},
      {"functions", test::tree("sin(x)*ln(y)"), "\\sin\\left(x\\right) \\ln\\left(y\\right)"},
      {"absolute value", test::tree("abs(x-1)"), "\\left|x-1\\right|"},
      {"other built-in", test::tree("NormalCdf(x,0,1)"), "\\operatorname{NormalCdf}\\left(x, 0, 1\\right)"},
      {"user function", test::tree("f(x,2)"), "f\\left(x, 2\\right)"},
      {"factorial", test::tree("Factorial(n+1)"), "\\left(n+1\\right)!"},
      {"binomial", test::tree("nCr(n,2)"), "\\binom{n}{2}"},
      {"squared call", test::tree("sin(x)^2"), "\\left(\\sin\\left(x\\right)\\right)^{2}"},
      {"equation", test::tree("x^2 = 4"), "x^{2} = 4"},
      {"relation", test::tree("x <= y+1"), "x \\leq y+1"},
      {"and", test::tree("(x<1) && (y>2)"), "x < 1 \\land y > 2"},
      {"list", test::tree("[1, x, 0.5]"), "\\left[1, x, \\frac{1}{2}\\right]"},
      {"empty list", test::tree("[]"), "\\left[\\right]"},
      {"matrix", test::tree("[[1,2],[x,0.5]]"), "\\begin{bmatrix}1 & 2 \\\\ x & \\frac{1}{2}\\end{bmatrix}"},
      {"long name", test::tree("speed*x1"), "\\mathrm{speed} \\mathrm{x1}"},
      {"subscript", symbol(u"x@1"), "x_{1}"},
      {"name with TeX signs", symbol(u"a$b"), "\\text{a\\$b}"},
      {"table", table, "\\begin{array}{|c|c|}\\hline a & 1 \\\\ \\hline b & 2 \\\\ \\hline \\end{array}"},
  };
  // All cases use exact settings, so 0.75 and 0.5 print as \frac.
  for (const auto& c : cases) EXPECT_EQ(toLatex(c.tree, m_exact), c.latex) << c.label;
}

TEST_F(LatexPrinterTest, DecimalsFollowTheDisplay) {
  PrintSettings decimal;
  decimal.exact = false;
  // Decimal mode uses five decimals here, and a very small value is written as a power of ten
  // using \cdot.
  EXPECT_EQ(toLatex(number(Complex(1.0 / 3)), decimal), "0.33333");
  EXPECT_EQ(toLatex(number(Complex(1.5e-20)), decimal), "1.5 \\cdot 10^{-20}");
  EXPECT_EQ(toLatex(number(Complex(-0.5, 2.5)), decimal), "-0.5+2.5i");
  // A coefficient with a power of ten is bracketed: (1.5·10^{20}) x.
  EXPECT_EQ(toLatex(product(Complex(1.5e20), symbol(u"x")), decimal), "\\left(1.5 \\cdot 10^{20}\\right) x");
  // Polar complex notation writes r e^{θi}, as the display does.
  decimal.format.complexNotation = ComplexNotation::Polar;
  // 0.5+0.866i has modulus 1, so only e^{angle} is written; the angle is pi/3, shown as 1.0472.
  EXPECT_EQ(toLatex(number(Complex(0.5, 0.8660254037844386)), decimal), "e^{1.0472i}");
  // 1+i has modulus sqrt(2), shown as 1.41421, and angle pi/4, shown as 0.7854.
  EXPECT_EQ(toLatex(number(Complex(1, 1)), decimal), "1.41421 e^{0.7854i}");
}

}  // namespace
}  // namespace vantrel
