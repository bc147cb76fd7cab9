// limitAt: a table of limits whose values are known in closed form (each
// compared with its value written out as a decimal), the statuses of limits
// that do not exist, and property checks against numeric approaches: the
// limit of a difference quotient is the slope a finite difference measures,
// a continuous expression tends to its value, and a rational function at ±∞
// tends where its values at large |x| go.
#include "algebra/limit.h"

#include "algebra/approximate.h"
#include "algebra/builtin_internal.h"
#include "algebra/canonical_form.h"
#include "core/error_record.h"
#include "core/eval_mode.h"
#include "core/expr_builders.h"
#include "core/expr_dump.h"
#include "core/function_id.h"
#include "core/node_pool.h"
#include "support/tree_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace vantrel {
namespace {

using test::tree;

class Limits : public ::testing::Test {
 protected:
  void SetUp() override {
    nodePool().rewind();
    errorRecord().clear();
  }
  void TearDown() override { nodePool().rewind(); }
  ScopedEvalModes m_modes{EvalMode::Exact, AngleMode::Radians};
  std::mt19937 m_random{20261213};
};

// The value of a result: a real number, ±INFINITY, or NaN for anything else
// (ComplexInfinity included).
double valueOf(const Expr* e) {
  if (isPositiveInfinity(e)) return INFINITY;
  if (isNegativeInfinity(e)) return -INFINITY;
  Expr* v = approximate(deepCopy(e));
  if (!isFiniteNumber(v) || v->value.im != 0) return NAN;
  return v->value.re;
}

double valueAt(const Expr* f, WStringView x, double t) {
  Expr* e = builtin::substitute(f, symbol(x), number(Complex(t)));
  if (!e) return NAN;
  e = approximate(canonicalize(e));
  if (!isFiniteNumber(e) || std::fabs(e->value.im) > 1e-9 * (1 + std::fabs(e->value.re))) return NAN;
  return e->value.re;
}

Expr* limitOfText(const std::string& f, const std::string& point, int direction, LimitStatus& status) {
  return limitAt(canonicalize(tree(f)), u"x", canonicalize(tree(point)), direction, status);
}

TEST_F(Limits, KnownValues) {
  const double e = std::exp(1.0);
  const struct {
    const char* f;
    const char* point;
    int direction;
    double value;
  } cases[] = {
      // L'Hôpital's rule on 0/0, once and several times
      {"sin(x)/x", "0", 0, 1},
      {"(x^3-8)/(x-2)", "2", 0, 12},
      {"tan(3*x)/x", "0", 0, 3},
      {"(1-cos(3*x))/x^2", "0", 0, 4.5},
      {"(x-sin(x))/x^3", "0", 0, 1.0 / 6},
      {"(exp(x)-1-x)/x^2", "0", 0, 0.5},
      {"(2^x-1)/x", "0", 0, std::log(2.0)},
      {"(sqrt(x+4)-2)/x", "0", 0, 0.25},
      {"sin(5*x)/sin(3*x)", "0", 0, 5.0 / 3},
      // a numerator that vanishes only up to rounding (not a non-zero over 0)
      {"(x+ln(1.5+x^2)-0.375-ln(1.640625))/(x-0.375)", "0.375", 1, 51.0 / 35},
      // monomials and poles, one-sided and two-sided
      {"1/x", "0", 1, INFINITY},
      {"1/x", "0", -1, -INFINITY},
      {"1/x^2", "0", 0, INFINITY},
      {"-3*x^-3", "0", -1, INFINITY},
      {"-3*x^(-1/2)", "0", 1, -INFINITY},
      {"1/(2-x)", "2", 1, -INFINITY},
      {"(x+1)/(x^2-4)", "2", 1, INFINITY},
      {"tan(x)", "pi/2", -1, INFINITY},
      {"tan(x)", "pi/2", 1, -INFINITY},
      {"cot(x)", "0", 1, INFINITY},
      {"csc(x)", "pi", -1, INFINITY},
      {"ln(x)", "0", 1, -INFINITY},
      // the infinities: degrees, leading terms, 1^∞, ∞^0, 0·∞, ∞ − ∞
      {"(1+2/x)^x", "inf", 0, std::exp(2.0)},
      {"(1+3/x)^(2*x)", "inf", 0, std::exp(6.0)},
      {"(1-1/x)^x", "inf", 0, 1 / e},
      {"(3*x^2+1)/(x^2-5)", "inf", 0, 3},
      {"(x^2+1)/(x-4)", "-inf", 0, -INFINITY},
      {"-x^3/(x+1)", "inf", 0, -INFINITY},
      {"x^2-x^3", "-inf", 0, INFINITY},
      {"sqrt(x^2+x)-x", "inf", 0, 0.5},
      {"sqrt(x+1)-sqrt(x)", "inf", 0, 0},
      {"x-ln(x)", "inf", 0, INFINITY},
      {"ln(x)^3/x", "inf", 0, 0},
      {"x^(1/x)", "inf", 0, 1},
      {"exp(x)/x^5", "inf", 0, INFINITY},
      {"x^2*exp(-x)", "inf", 0, 0},
      {"x*exp(x)", "-inf", 0, 0},
      {"x*sin(1/x)", "inf", 0, 1},
      {"sin(x)/x", "inf", 0, 0},
      {"atan(x)", "-inf", 0, -M_PI / 2},
      // through calls and powers
      {"exp(1/x)", "0", -1, 0},
      {"atan(1/x)", "0", -1, -M_PI / 2},
      {"x^x", "0", 1, 1},
      {"(1+x)^(1/x)", "0", 0, e},
      {"x*ln(x)", "0", 1, 0},
      {"1/x-1/sin(x)", "0", 0, 0},
      {"(x^2-1)/abs(x-1)", "1", -1, -2},
      {"(x^2-1)/abs(x-1)", "1", 1, 2},
      {"floor(x)", "1", -1, 0},
      {"floor(x)", "1", 1, 1},
      {"fPart(x)", "2", -1, 1},
  };
  for (const auto& c : cases) {
    nodePool().rewind();
    LimitStatus status = LimitStatus::NotFound;
    Expr* r = limitOfText(c.f, c.point, c.direction, status);
    const std::string where = std::string(c.f) + " at " + c.point + " (" + std::to_string(c.direction) + ")";
    if (!r) {
      ADD_FAILURE() << where << ": no limit, status " << int(status);
      continue;
    }
    EXPECT_EQ(status, LimitStatus::Found) << where;
    const double v = valueOf(r);
    if (std::isinf(c.value)) {
      EXPECT_EQ(v, c.value) << where << " gave " << debugForm(r);
    } else {
      EXPECT_NEAR(v, c.value, 1e-12 * (1 + std::fabs(c.value))) << where << " gave " << debugForm(r);
    }
  }
}

// The statuses of limits without a value; SimpleLimit reports only the one
// of a two-sided limit whose sides differ.
TEST_F(Limits, LimitsThatDoNotExist) {
  const struct {
    const char* f;
    const char* point;
    int direction;
    LimitStatus status;
  } cases[] = {
      {"1/x", "0", 0, LimitStatus::NotTwoSided},
      {"abs(x)/x", "0", 0, LimitStatus::NotTwoSided},
      {"tan(x)", "pi/2", 0, LimitStatus::NotTwoSided},
      {"floor(x)", "3", 0, LimitStatus::NotTwoSided},
      {"sin(1/x)", "0", 0, LimitStatus::Undefined},
      {"sin(x)", "inf", 0, LimitStatus::Undefined},
      {"x*sin(x)", "inf", 0, LimitStatus::NotFound},
  };
  for (const auto& c : cases) {
    nodePool().rewind();
    LimitStatus status = LimitStatus::Found;
    Expr* r = limitOfText(c.f, c.point, c.direction, status);
    EXPECT_EQ(r, nullptr) << c.f << " gave " << (r ? debugForm(r) : "");
    EXPECT_EQ(status, c.status) << c.f;
  }
  nodePool().rewind();
  Expr* call = callWithSlots(FunctionId::SimpleLimit, 3);
  call->children[0] = canonicalize(tree("1/x"));
  call->children[1] = symbol(u"x");
  call->children[2] = number(Complex(0.0));
  EXPECT_EQ(limitFamily(call), nullptr);
  EXPECT_EQ(toUtf8(errorRecord().message()), "Limit is not two-sided");
  errorRecord().clear();
  call->children[0] = canonicalize(tree("sin(1/x)"));
  EXPECT_EQ(limitFamily(call), nullptr);
  EXPECT_FALSE(errorRecord().hasError());
}

// Exact values stay exact; symbols other than the variable pass through.
TEST_F(Limits, ExactAndSymbolicResults) {
  const struct {
    const char* f;
    const char* point;
    const char* result;
  } cases[] = {
      {"(1+2/x)^x", "inf", "exp(2)"},
      {"(ln(x+h)-ln(x))/h", "0", "(^ x -1)"},
      {"(x^2+a*x)/x", "0", "a"},
      {"(a*x^2+1)/(2*x^2)", "inf", "(* 0.5 a)"},
  };
  for (const auto& c : cases) {
    nodePool().rewind();
    LimitStatus status = LimitStatus::NotFound;
    const bool inH = std::string(c.f).find('h') != std::string::npos;
    Expr* r = limitAt(canonicalize(tree(c.f)), inH ? u"h" : u"x", canonicalize(tree(c.point)), 0, status);
    ASSERT_NE(r, nullptr) << c.f;
    EXPECT_EQ(debugForm(r), c.result) << c.f;
  }
}

// A search that finds nothing ends within its budget and gives its pool
// nodes back.
TEST_F(Limits, FailedSearchesStayBounded) {
  for (const char* f : {"x^x^x*sin(x)*exp(x)-cosh(x)^x", "(sin(x)-tan(x))^x/(exp(x)-x)^sin(x)"}) {
    nodePool().rewind();
    Expr* g = canonicalize(tree(f));
    const uint32_t before = nodePool().used();
    LimitStatus status = LimitStatus::Found;
    limitAt(g, u"x", number(Complex(), NumberTag::PositiveInfinity), 0, status);
    EXPECT_LT(nodePool().used() - before, 4000u) << f;
    EXPECT_FALSE(nodePool().outOfMemory()) << f;
  }
}

// Random expressions of x built from sums, products, powers and the
// elementary functions, defined and smooth around the points used.
class SmoothTrees {
 public:
  explicit SmoothTrees(std::mt19937& random) : m_random(random) {}

  Expr* make(int size) {
    if (size <= 1) return pick(3) == 0 ? number(Complex(pick(7) - 3.0)) : symbol(u"x");
    switch (pick(6)) {
      case 0: return sum(Complex(pick(5) - 2.0), make(size / 2), make(size - size / 2));
      case 1: return product(Complex(pick(3) + 1.0), make(size / 2), make(size - size / 2));
      case 2: return power(Complex(pick(3) + 2.0), make(size - 1));
      case 3: {
        static const uint8_t kSmooth[] = {FunctionId::Sin, FunctionId::Cos, FunctionId::Atan, FunctionId::Exp,
                                          FunctionId::Sinh, FunctionId::Tanh};
        return call(kSmooth[pick(6)], make(size - 1));
      }
      case 4: return call(FunctionId::Ln, sum(Complex(1.5), power(Complex(2.0), make(size - 2))));
      default: return power(Complex(-1.0), sum(Complex(2.0), power(Complex(2.0), make(size - 2))));
    }
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
  std::mt19937& m_random;
};

// (g(x) − g(p))/(x − p) tends to the slope of g at p, measured by a central
// difference; g itself tends to g(p). A limit that is not found is allowed
// (the search is bounded), a wrong one is not.
TEST_F(Limits, AgreeWithNumericApproaches) {
  SmoothTrees generate(m_random);
  std::uniform_real_distribution<double> points(-1.0, 1.0);
  int quotients = 0, found = 0;
  for (int trial = 0; trial < 80; ++trial) {
    nodePool().rewind();
    Expr* g = canonicalize(generate.make(2 + trial % 6));
    if (!containsSymbolName(g, u"x")) continue;
    const double p = std::round(points(m_random) * 8) / 8;  // exact in binary
    const std::string text = debugForm(g) + " at " + std::to_string(p);
    const double gp = valueAt(g, u"x", p);
    const double slope = (-valueAt(g, u"x", p + 2e-4) + 8 * valueAt(g, u"x", p + 1e-4) -
                          8 * valueAt(g, u"x", p - 1e-4) + valueAt(g, u"x", p - 2e-4)) / 12e-4;
    if (std::isnan(gp) || std::isnan(slope) || std::fabs(slope) > 1e4) continue;
    LimitStatus status;
    Expr* at = limitAt(g, u"x", number(Complex(p)), 0, status);
    ASSERT_NE(at, nullptr) << text;
    EXPECT_NEAR(valueOf(at), gp, 1e-9 * (1 + std::fabs(gp))) << text;

    Expr* gAtP = canonicalize(builtin::substitute(g, symbol(u"x"), number(Complex(p))));
    Expr* q = canonicalize(product(Complex(1.0), sum(Complex(0.0), deepCopy(g), product(Complex(-1.0), gAtP)),
                                   power(Complex(-1.0), sum(Complex(-p), symbol(u"x")))));
    ++quotients;
    Expr* d = limitAt(q, u"x", number(Complex(p)), 0, status);
    if (!d) continue;
    ++found;
    EXPECT_NEAR(valueOf(d), slope, 1e-6 * (1 + std::fabs(slope))) << text << ": " << debugForm(d);
  }
  EXPECT_GT(quotients, 50);
  EXPECT_GT(found, quotients * 9 / 10);
}

// p(x)/q(x) at ±∞ for random integer polynomials: the limit's sign and size
// match the values at x = ±1e6.
TEST_F(Limits, RationalFunctionsAtTheInfinities) {
  std::uniform_int_distribution<int> coefficient(-4, 4);
  std::uniform_int_distribution<int> degree(0, 3);
  for (int trial = 0; trial < 60; ++trial) {
    nodePool().rewind();
    auto polynomial = [&](int n) {
      Expr* s = setKind(nodePool().allocate(), ExprKind::Sum, 0);
      s->value = Complex(coefficient(m_random));
      for (int k = 1; k <= n; ++k) {
        int c = coefficient(m_random);
        if (k == n && c == 0) c = 1;
        s->append(product(Complex(c), power(Complex(k), symbol(u"x"))));
      }
      return s;
    };
    Expr* f = canonicalize(product(Complex(1.0), polynomial(degree(m_random)),
                                   power(Complex(-1.0), polynomial(1 + degree(m_random)))));
    if (!containsSymbolName(f, u"x")) continue;
    for (double side : {1.0, -1.0}) {
      LimitStatus status;
      Expr* point = number(Complex(), side > 0 ? NumberTag::PositiveInfinity : NumberTag::NegativeInfinity);
      Expr* r = limitAt(f, u"x", point, 0, status);
      ASSERT_NE(r, nullptr) << debugForm(f);
      const double far = valueAt(f, u"x", side * 1e6);
      const double v = valueOf(r);
      if (std::isinf(v)) {
        EXPECT_GT(std::fabs(far), 1e5) << debugForm(f);
        EXPECT_EQ(v > 0, far > 0) << debugForm(f);
      } else {
        EXPECT_NEAR(v, far, 1e-4 * (1 + std::fabs(v))) << debugForm(f);
      }
    }
  }
}

}  // namespace
}  // namespace vantrel
