// Integration: every antiderivative the rules produce is checked by a
// central difference against its integrand at random points; definite
// integrals across a pole; the 128-point rule against mpmath values
// (tests/data/numeric/integrals.txt, tools/gen_integral_oracle.py).
#include "algebra/approximate.h"
#include "algebra/builtin_internal.h"
#include "algebra/canonical_form.h"
#include "algebra/differentiate.h"
#include "algebra/expr_program.h"
#include "algebra/integrate.h"
#include "numeric/quadrature.h"

#include "core/error_record.h"
#include "core/eval_mode.h"
#include "core/expr_builders.h"
#include "core/expr_dump.h"
#include "core/function_id.h"
#include "core/node_pool.h"
#include "tests/support/tree_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

namespace vantrel {
namespace {

using test::tree;

class Integration : public ::testing::Test {
 protected:
  void SetUp() override {
    nodePool().rewind();
    errorRecord().clear();
  }
  void TearDown() override { nodePool().rewind(); }
  ScopedEvalModes m_modes{EvalMode::Exact, AngleMode::Radians};
  std::mt19937 m_random{20261213};
};

Expr* canonicalTree(const char* text) { return canonicalize(tree(text)); }

// The value of e at x = t (complex: antiderivatives may hold ln of a
// negative number, which differs from the real one by a constant).
std::optional<Complex> valueAt(const Expr* e, double t) {
  ExprProgram program;
  Expr* approximated = approximate(deepCopy(e));
  if (!program.compile(approximated, u"x", AngleMode::Radians)) return std::nullopt;
  return program(Complex(t));
}

struct Integrand {
  const char* text;
  double lo, hi;  // where the integrand is real and smooth
};

// Integrands the rules cover: every table row, every product rule, the
// templates, substitution and partial fractions.
const Integrand kIntegrands[] = {
    {"x^2", -2, 2}, {"x^-1", 0.5, 3}, {"5", -1, 1}, {"cos(2*x+1)", -2, 2}, {"x*sin(x)", -2, 2},
    {"(3-x)^-1", -2, 2}, {"(2*x+1)^5", -1, 1}, {"(2*x+1)^(-1/2)", 0, 2}, {"2^x", -1, 2}, {"3^(2*x+1)", -1, 1},
    {"tan(x)", -1, 1}, {"acos(x)", -0.9, 0.9}, {"asin(x/2)", -1.5, 1.5}, {"atan(3*x)", -2, 2},
    {"csc(x)", 0.2, 3}, {"sec(x)", -1.2, 1.2}, {"cot(x)", 0.2, 3}, {"acsc(x)", 1.2, 4},
    {"acsc(x)", -4, -1.2}, {"asec(x)", 1.2, 4}, {"acot(x)", 0.2, 3}, {"cosh(x)", -2, 2},
    {"sinh(2*x)", -1, 1}, {"tanh(x)", -2, 2}, {"csch(x)", 0.2, 3}, {"sech(x)", -2, 2},
    {"coth(x)", 0.2, 3}, {"asinh(x)", -2, 2}, {"acosh(x)", 1.2, 4}, {"atanh(x)", -0.9, 0.9},
    {"asech(x)", 0.1, 0.9}, {"acsch(x)", 0.2, 3}, {"acsch(x)", -3, -0.2}, {"acoth(x)", 1.2, 4},
    {"ln(2*x)", 0.2, 3}, {"log(x)", 0.2, 3}, {"exp(-3*x+2)", -1, 1},
    {"tan(x)*sec(x)", -1, 1}, {"cot(x)*csc(x)", 0.2, 3}, {"cos(x)*sin(x)", -2, 2},
    {"cos(x)*sinh(x)", -2, 2}, {"cos(x)*cot(x)", 0.2, 3}, {"sin(x)*cosh(x)", -2, 2},
    {"x^3*exp(2*x)", -1, 1}, {"x^2*(x+1)^-1", 0, 2}, {"x*exp(x)", -1, 1}, {"exp(2*x)*sin(3*x)", -1, 1},
    {"exp(x)*cos(x)", -1, 1}, {"sin(x)*sin(3*x)", -2, 2}, {"sin(2*x)*cos(x)", -2, 2},
    {"cos(x)*cos(4*x)", -2, 2}, {"x*ln(x)", 0.2, 3}, {"x^2*atan(x)", -2, 2}, {"ln(x^2+1)", -2, 2},
    {"x*exp(x^2)", -1, 1}, {"x^3*exp(x^2)", -1, 1}, {"cos(x)*exp(sin(x))", -2, 2},
    {"x*(x^2+1)^-1", -2, 2}, {"(x^2+4)^-1", -2, 2}, {"(x^2-4)^-1", 2.5, 4}, {"(4-x^2)^-1", -1.5, 1.5},
    {"(-x^2-4)^-1", -2, 2}, {"(4-x^2)^(-1/2)", -1.5, 1.5}, {"(x^2+4)^(-1/2)", -2, 2},
    {"(x^2-4)^(-1/2)", 2.5, 4}, {"(9-x^2)^(1/2)", -2.5, 2.5}, {"(x^2+1)^-2", -2, 2},
    {"x^2*(x^2+1)^-2", -2, 2}, {"(x^2+4*x+13)^-1", -2, 2}, {"(x^2+6*x+10)^(-1/2)", -2, 2},
    {"(x+7)*(x^2-x-6)^-1", 3.5, 5}, {"(x*(x+1)^2)^-1", 0.5, 3}, {"sin(x)^2", -2, 2},
    {"tan(2*x)^2", -0.6, 0.6}, {"cot(x)^2", 0.3, 2.8}, {"cosh(x)^2", -2, 2},
    {"ln(ln(x))*x^-1", 1.5, 4}, {"atan(x)*(1+x^2)^-1", -2, 2}, {"sin(x)^3*cos(x)", -2, 2},
    {"x*sec(x)*tan(x)", -1, 1}, {"x*2^x", -1, 2}, {"x^3/(1-x^4)^(1/2)", 0.1, 0.9},
    {"sin(x)^3", -2, 2}, {"cos(2*x)^4", -2, 2}, {"tan(x)^3", -1, 1}, {"sec(x)^3", -1, 1},
    {"cos(x)^-4", -1, 1}, {"(1-sin(x))^-1", -1.2, 1.2}, {"(2+cos(x))^-1", -3, 3},
    {"(1+sqrt(x))^-1", 0.5, 3}, {"sqrt(9-x^2)*x^-2", 0.5, 2.5}, {"(x^2+2*x+1)^-1", 0, 2},
    {"exp(x)*sqrt(1+exp(x))", -1, 1}, {"sqrt(x)*ln(x)", 0.5, 3}, {"ln(x)^2", 0.5, 3},
    {"asin(x)^2", -0.9, 0.9}, {"sin(x)^3*cos(x)^2", -2, 2}, {"sin(2*x)^2*cos(2*x)^4", -2, 2},
    {"cosh(x)^3", -2, 2}, {"sinh(x)^4", -2, 2}, {"x^3*(x+1)^20", -1, 1}, {"(x^4-1)^-1", 1.5, 3},
    {"sqrt(x^2-4)", 2.5, 4}, {"atan(sqrt(x))", 0.5, 3}, {"exp(sqrt(x))", 0.5, 3},
};

// Every antiderivative the rules find has the integrand as its derivative:
// a five-point central difference at random points of a smooth interval.
TEST_F(Integration, AntiderivativesDifferentiateBackToTheIntegrand) {
  for (const Integrand& c : kIntegrands) {
    nodePool().rewind();
    SCOPED_TRACE(c.text);
    Expr* f = canonicalTree(c.text);
    bool ok = false;
    Expr* F = integrate(f, u"x", ok);
    ASSERT_TRUE(ok) << debugForm(F);
    F = canonicalize(F);
    std::uniform_real_distribution<double> pick(c.lo, c.hi);
    for (int k = 0; k < 5; ++k) {
      const double t = pick(m_random);
      const double h = 1e-3 * std::max(1.0, std::fabs(t));
      const auto y = valueAt(f, t);
      const auto p2 = valueAt(F, t + 2 * h), p1 = valueAt(F, t + h);
      const auto m1 = valueAt(F, t - h), m2 = valueAt(F, t - 2 * h);
      ASSERT_TRUE(y && p2 && p1 && m1 && m2) << "at " << t << ": " << debugForm(F);
      const Complex d = (*m2 - *p2 + Complex(8.0) * (*p1 - *m1)) * Complex(1.0 / (12 * h));
      const Complex e = d - *y;
      EXPECT_LT(std::hypot(e.re, e.im), 1e-6 * (1 + std::hypot(y->re, y->im))) << "at " << t << ": " << debugForm(F);
    }
  }
}

// With angles in degrees the circular functions read degrees: the
// antiderivative and the derivative of D are slopes of the functions as
// they are evaluated in that unit (∫sin(x) dx = −180/π·cos(x)), and D
// takes the antiderivative back to the integrand.
TEST_F(Integration, DegreeModeAntiderivativesAndDerivativesAgree) {
  ScopedEvalModes degrees(EvalMode::Exact, AngleMode::Degrees);
  const Integrand cases[] = {
      {"sin(x)", -200, 200},       {"cos(2*x+1)", -100, 100},   {"x*sin(x)", -90, 90},
      {"tan(x)", -60, 60},         {"sin(x)^2", -90, 90},       {"sec(x)^2", -60, 60},
      {"exp(x)*cos(x)", -2, 2},    {"asin(x/2)", -1.5, 1.5},    {"atan(3*x)", -2, 2},
      {"(x^2+4)^-1", -3, 3},       {"(4-x^2)^(-1/2)", -1.5, 1.5}, {"x^2", -2, 2},
  };
  auto valueInDegrees = [](const Expr* e, double t) -> std::optional<Complex> {
    ExprProgram program;
    if (!program.compile(approximate(deepCopy(e)), u"x", AngleMode::Degrees)) return std::nullopt;
    return program(Complex(t));
  };
  for (const Integrand& c : cases) {
    nodePool().rewind();
    SCOPED_TRACE(c.text);
    Expr* f = canonicalTree(c.text);
    Expr* F = integrateWithRewrites(f, u"x");
    ASSERT_NE(F, nullptr);
    Expr* dF = canonicalize(differentiate(deepCopy(F), u"x"));
    ASSERT_NE(dF, nullptr);
    std::uniform_real_distribution<double> pick(c.lo, c.hi);
    for (int k = 0; k < 5; ++k) {
      const double t = pick(m_random);
      const double h = 1e-3 * std::max(1.0, std::fabs(t));
      const auto y = valueInDegrees(f, t);
      const auto p1 = valueInDegrees(F, t + h), m1 = valueInDegrees(F, t - h);
      const auto p2 = valueInDegrees(F, t + 2 * h), m2 = valueInDegrees(F, t - 2 * h);
      const auto d = valueInDegrees(dF, t);
      ASSERT_TRUE(y && p1 && m1 && p2 && m2 && d) << "at " << t << ": " << debugForm(F);
      const Complex slope = (*m2 - *p2 + Complex(8.0) * (*p1 - *m1)) * Complex(1.0 / (12 * h));
      const double scale = 1 + std::hypot(y->re, y->im);
      EXPECT_LT(std::hypot((slope - *y).re, (slope - *y).im), 1e-6 * scale) << "at " << t << ": " << debugForm(F);
      EXPECT_LT(std::hypot((*d - *y).re, (*d - *y).im), 1e-9 * scale) << "at " << t << ": " << debugForm(dF);
    }
  }
}

// What has no rule comes back as SimpleIntegrate(u, x) inside the result,
// with the success flag cleared.
TEST_F(Integration, WhatHasNoRuleStaysUnevaluated) {
  for (const char* text : {"exp(x^2)", "x+sin(x^2)", "abs(x)", "x^x"}) {
    nodePool().rewind();
    bool ok = true;
    Expr* F = integrate(canonicalTree(text), u"x", ok);
    EXPECT_FALSE(ok) << text;
    EXPECT_NE(debugForm(F).find("SimpleIntegrate"), std::string::npos) << text << ": " << debugForm(F);
    EXPECT_EQ(integrateWithRewrites(canonicalTree(text), u"x"), nullptr) << text;
  }
}

Expr* definite(const char* f, double a, double b) {
  return definiteIntegral(canonicalTree(f), u"x", number(Complex(a)), number(Complex(b)));
}

// Never F(b) − F(a) across a point where the integrand is not finite: a
// divergent integral of one sign is that infinity, one that diverges to both
// infinities is Indeterminate, and a singular end without a trusted value
// gives no value.
TEST_F(Integration, DefiniteIntegralsAcrossAPole) {
  struct Case {
    const char* f;
    double a, b;
    NumberTag expected;  // Finite: no value at all
  };
  const Case cases[] = {
      {"x^-2", -1, 1, NumberTag::PositiveInfinity},
      {"-1*x^-2", -1, 1, NumberTag::NegativeInfinity},
      {"x^-2", 1, -1, NumberTag::NegativeInfinity},
      {"(x-1/3)^-2", 0, 1, NumberTag::PositiveInfinity},
      {"x^-1", 0, 1, NumberTag::PositiveInfinity},
      {"exp(x)*(exp(x)-1)^-2", -1, 1, NumberTag::PositiveInfinity},
      // f changes sign away from the pole: only the divergent parts count.
      {"x^-2-1", -1, 2, NumberTag::PositiveInfinity},
      {"x^-1", -1, 1, NumberTag::Indeterminate},
      {"tan(x)", 0, 3, NumberTag::Indeterminate},
      {"(x-2)^-3", 0, 3, NumberTag::Indeterminate},
      // F(0) of 2√x·ln x − 4√x has no value by substitution; the numeric
      // rule would be far off at the singular end.
      {"ln(x)*x^(-1/2)", 0, 1, NumberTag::Finite},
  };
  for (const Case& c : cases) {
    nodePool().rewind();
    Expr* r = definite(c.f, c.a, c.b);
    if (c.expected == NumberTag::Finite) {
      EXPECT_EQ(r, nullptr) << c.f << ": " << debugForm(r);
    } else {
      ASSERT_NE(r, nullptr) << c.f;
      EXPECT_TRUE(r->kind == ExprKind::Number && r->numberTag() == c.expected) << c.f << ": " << debugForm(r);
    }
  }
  // Integrable singularities at an end and smooth integrands keep their values.
  nodePool().rewind();
  Expr* r = approximate(definite("x^(-1/2)", 0, 1));
  ASSERT_TRUE(r && isFiniteNumber(r));
  EXPECT_NEAR(r->value.re, 2.0, 1e-12);
  r = approximate(definite("x^2", 0, 3));
  ASSERT_TRUE(r && isFiniteNumber(r));
  EXPECT_NEAR(r->value.re, 9.0, 1e-12);
  // The antiderivative by tan(x/2) jumps at π: the value is not F(2π) − F(0) = 0.
  nodePool().rewind();
  r = approximate(definite("(2+cos(x))^-1", 0, 2 * 3.141592653589793));
  ASSERT_TRUE(r && isFiniteNumber(r));
  EXPECT_NEAR(r->value.re, 2 * 3.141592653589793 / std::sqrt(3.0), 1e-12);
}

// The rule's nodes and weights: ascending, symmetric, weights summing to 2,
// and exact for polynomials up to degree 255.
TEST_F(Integration, GaussLegendreRuleIsExactForHighPolynomials) {
  using namespace quadrature;
  double total = 0;
  for (int k = 0; k < kGaussLegendrePoints; ++k) {
    total += kGaussLegendreWeights[k];
    if (k > 0) {
      EXPECT_LT(kGaussLegendreNodes[k - 1], kGaussLegendreNodes[k]);
    }
    EXPECT_EQ(kGaussLegendreNodes[k], -kGaussLegendreNodes[kGaussLegendrePoints - 1 - k]);
  }
  EXPECT_NEAR(total, 2.0, 1e-14);
  for (int n : {0, 2, 40, 126, 254}) {
    const auto v = gaussLegendre128(Complex(-1.0), Complex(1.0),
                                    [n](Complex t) -> std::optional<Complex> { return Complex(std::pow(t.re, n)); });
    ASSERT_TRUE(v);
    EXPECT_NEAR(v->re, 2.0 / (n + 1), 1e-14) << n;
  }
}

// NIntegrate against mpmath's values of the same integrals.
TEST_F(Integration, NumericIntegralsMatchTheOracle) {
  const std::map<std::string, const char*> trees = {
      {"exp(-x^2)", "exp(-1*x^2)"},           {"sin(x)/x", "sin(x)*x^-1"},
      {"1/(1+x^2)", "(1+x^2)^-1"},            {"sqrt(x)*ln(x+1)", "sqrt(x)*ln(x+1)"},
      {"cos(10x)", "cos(10*x)"},              {"x^7-3x^2", "x^7-3*x^2"},
  };
  std::ifstream in(VANTREL_TEST_DATA "/numeric/integrals.txt");
  ASSERT_TRUE(in) << "missing oracle table";
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name;
    double a = 0, b = 0, expected = 0;
    fields >> name >> a >> b >> expected;
    ASSERT_TRUE(trees.count(name)) << name;
    nodePool().rewind();
    Expr* r = numericIntegral(canonicalTree(trees.at(name)), u"x", number(Complex(a)), number(Complex(b)));
    ASSERT_TRUE(r && isFiniteNumber(r)) << line;
    EXPECT_NEAR(r->value.re, expected, 1e-13 * (1 + std::fabs(expected))) << line;
    ++rows;
  }
  EXPECT_GE(rows, 7);
  // A sample that fails gives nothing.
  nodePool().rewind();
  EXPECT_EQ(numericIntegral(canonicalTree("y*x"), u"x", number(Complex(0.0)), number(Complex(1.0))), nullptr);
}

// NIntegrate where the fixed rule alone is not enough (a singular end, a
// kink inside, an infinite interval) against mpmath's values, and divergent
// integrals that must not come out as a finite number.
TEST_F(Integration, ImproperNumericIntegralsMatchTheOracle) {
  const std::map<std::string, const char*> trees = {
      {"1/sqrt(x)", "x^(-1/2)"},
      {"ln(x)", "ln(x)"},
      {"ln(x)/sqrt(x)", "ln(x)*x^(-1/2)"},
      {"abs(x-1/3)", "abs(x-1/3)"},
      {"exp(-x)*ln(x)", "exp(-1*x)*ln(x)"},
      {"1/(1+x^2)^(3/2)", "(1+x^2)^(-3/2)"},
      {"x^2*exp(-x^2)", "x^2*exp(-1*x^2)"},
      {"exp(-x^2)", "exp(-1*x^2)"},
  };
  auto bound = [](const std::string& text) {
    if (text == "inf") return number(Complex(0.0), NumberTag::PositiveInfinity);
    if (text == "-inf") return number(Complex(0.0), NumberTag::NegativeInfinity);
    return number(Complex(std::stod(text)));
  };
  std::ifstream in(VANTREL_TEST_DATA "/numeric/improper_integrals.txt");
  ASSERT_TRUE(in) << "missing oracle table";
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, a, b;
    double expected = 0;
    fields >> name >> a >> b >> expected;
    ASSERT_TRUE(trees.count(name)) << name;
    nodePool().rewind();
    Expr* r = numericIntegral(canonicalTree(trees.at(name)), u"x", bound(a), bound(b));
    ASSERT_TRUE(r && isFiniteNumber(r)) << line << ": " << debugForm(r);
    EXPECT_NEAR(r->value.re, expected, 1e-11 * (1 + std::fabs(expected))) << line;
    ++rows;
  }
  EXPECT_GE(rows, 8);
  struct Divergent {
    const char* f;
    double a, b;
    NumberTag expected;
  };
  const Divergent divergent[] = {
      {"x^-1", 0, 1, NumberTag::PositiveInfinity},
      {"-1*x^-2", -1, 1, NumberTag::NegativeInfinity},
      {"x^-1", -1, 1, NumberTag::Indeterminate},
      {"(x-1)^-2", 3, 0, NumberTag::NegativeInfinity},
  };
  for (const Divergent& c : divergent) {
    nodePool().rewind();
    Expr* r = numericIntegral(canonicalTree(c.f), u"x", number(Complex(c.a)), number(Complex(c.b)));
    ASSERT_NE(r, nullptr) << c.f;
    EXPECT_TRUE(r->kind == ExprKind::Number && r->numberTag() == c.expected) << c.f << ": " << debugForm(r);
  }
  // Divergent at an infinite end: no number at all.
  nodePool().rewind();
  Expr* r = numericIntegral(canonicalTree("x^-1"), u"x", number(Complex(1.0)), bound("inf"));
  EXPECT_TRUE(r == nullptr || !isFiniteNumber(r)) << debugForm(r);
}

}  // namespace
}  // namespace vantrel
