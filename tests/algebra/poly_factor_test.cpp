// Factoring over the rationals: the integer core on known factorisations and
// on random products (factors multiply back exactly, none has a rational
// root, none has a degree the product did not need), and the tree entry
// points in one and several variables.
#include "algebra/poly_factor.h"

#include "algebra/canonical_form.h"
#include "algebra/polynomial.h"
#include "core/error_record.h"
#include "core/eval_mode.h"
#include "core/expr_builders.h"
#include "core/expr_dump.h"
#include "core/node_pool.h"
#include "support/tree_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace vantrel {
namespace {

using polyfactor::IntFactor;
using polyfactor::IntPoly;

class PolyFactor : public ::testing::Test {
 protected:
  void SetUp() override {
    nodePool().rewind();
    errorRecord().clear();
  }
  void TearDown() override { nodePool().rewind(); }
  ScopedEvalModes m_modes{EvalMode::Exact, AngleMode::Radians};
  std::mt19937 m_random{20261213};
};

IntPoly multiply(const IntPoly& a, const IntPoly& b) {
  IntPoly r(a.size() + b.size() - 1, 0);
  for (size_t i = 0; i < a.size(); ++i) {
    for (size_t j = 0; j < b.size(); ++j) r[i + j] += a[i] * b[j];
  }
  return r;
}

IntPoly recombine(int64_t content, const std::vector<IntFactor>& factors) {
  IntPoly r{content};
  for (const IntFactor& f : factors) {
    for (int k = 0; k < f.multiplicity; ++k) r = multiply(r, f.p);
  }
  return r;
}

// Whether some p/q with p | f(0) and q | lead makes f vanish (by brute
// force, in 128-bit integers: q^n·f(p/q) = Σ f_i p^i q^(n−i)).
bool hasRationalRoot(const IntPoly& f) {
  if (f.size() < 2) return false;
  if (f[0] == 0) return true;
  const int64_t a0 = std::llabs(f[0]), an = std::llabs(f.back());
  for (int64_t q = 1; q <= an; ++q) {
    if (an % q != 0) continue;
    for (int64_t p0 = 1; p0 <= a0; ++p0) {
      if (a0 % p0 != 0) continue;
      for (int64_t p : {p0, -p0}) {
        __int128 v = 0, pp = 1;
        std::vector<__int128> qs(f.size(), 1);
        for (size_t i = 1; i < f.size(); ++i) qs[i] = qs[i - 1] * q;
        for (size_t i = 0; i < f.size(); ++i) {
          v += static_cast<__int128>(f[i]) * pp * qs[f.size() - 1 - i];
          pp *= p;
        }
        if (v == 0) return true;
      }
    }
  }
  return false;
}

TEST_F(PolyFactor, KnownFactorisations) {
  struct Case {
    IntPoly f;        // lowest degree first
    int64_t content;
    std::vector<IntFactor> factors;  // in any order
  };
  const std::vector<Case> cases = {
      // x^3 − 2 and x^4 + 1 stay whole (irreducible without rational roots)
      {{-2, 0, 0, 1}, 1, {{{-2, 0, 0, 1}, 1}}},
      {{1, 0, 0, 0, 1}, 1, {{{1, 0, 0, 0, 1}, 1}}},
      // −2x^3 + 2x = −2·x·(x − 1)(x + 1)
      {{0, 2, 0, -2}, -2, {{{0, 1}, 1}, {{-1, 1}, 1}, {{1, 1}, 1}}},
      // x^4 + 4 = (x^2 − 2x + 2)(x^2 + 2x + 2)
      {{4, 0, 0, 0, 1}, 1, {{{2, -2, 1}, 1}, {{2, 2, 1}, 1}}},
      // (x^2 + 1)^2 (2x − 3)^3
      {multiply(multiply({1, 0, 1}, {1, 0, 1}), multiply(multiply({-3, 2}, {-3, 2}), {-3, 2})),
       1,
       {{{1, 0, 1}, 2}, {{-3, 2}, 3}}},
      // (x^3 + x + 1)(x^3 − x + 1): two cubics, found by the degree-3 search
      {multiply({1, 1, 0, 1}, {1, -1, 0, 1}), 1, {{{1, 1, 0, 1}, 1}, {{1, -1, 0, 1}, 1}}},
  };
  for (const Case& c : cases) {
    int64_t content = 0;
    std::vector<IntFactor> factors;
    ASSERT_TRUE(polyfactor::factorIntegerPolynomial(c.f, content, factors));
    EXPECT_EQ(content, c.content);
    ASSERT_EQ(factors.size(), c.factors.size());
    for (const IntFactor& want : c.factors) {
      const bool found = std::any_of(factors.begin(), factors.end(), [&](const IntFactor& got) {
        return got.p == want.p && got.multiplicity == want.multiplicity;
      });
      EXPECT_TRUE(found) << "factor of degree " << want.p.size() - 1 << " missing";
    }
  }
  int64_t content = 0;
  std::vector<IntFactor> factors;
  EXPECT_FALSE(polyfactor::factorIntegerPolynomial({7}, content, factors));
  EXPECT_FALSE(polyfactor::factorIntegerPolynomial({}, content, factors));
  // Coefficients whose products overflow give no result, or a correct one.
  const IntPoly huge{4000000000000000000LL, 0, 0, 3};
  if (polyfactor::factorIntegerPolynomial(huge, content, factors)) {
    EXPECT_EQ(recombine(content, factors), huge);
  }
}

// Random products of up to four polynomials of degree 1 to 3 with small
// coefficients: the factors multiply back exactly, none of degree 2 or 3
// has a rational root (so each is irreducible), and no factor has degree
// above 3 (a complete factorisation needs none).
TEST_F(PolyFactor, RandomProductsSplitCompletely) {
  std::uniform_int_distribution<int> coefficient(-4, 4), degree(1, 3), count(1, 4);
  for (int trial = 0; trial < 300; ++trial) {
    IntPoly f{count(m_random) % 2 == 0 ? 1 : -6};
    const int pieces = count(m_random);
    for (int k = 0; k < pieces; ++k) {
      IntPoly g(static_cast<size_t>(degree(m_random)) + 1);
      for (int64_t& c : g) c = coefficient(m_random);
      while (g.back() == 0) g.back() = coefficient(m_random);
      f = multiply(f, g);
    }
    while (f.size() > 1 && f.back() == 0) f.pop_back();
    int64_t content = 0;
    std::vector<IntFactor> factors;
    if (f.size() < 2) continue;
    ASSERT_TRUE(polyfactor::factorIntegerPolynomial(f, content, factors));
    EXPECT_EQ(recombine(content, factors), f);
    for (const IntFactor& g : factors) {
      EXPECT_GT(g.p.back(), 0);
      EXPECT_LE(g.p.size(), 4u);
      if (g.p.size() >= 3) {
        EXPECT_FALSE(hasRationalRoot(g.p));
      }
    }
  }
}

// The tree forms: Expand of the factored tree gives the expanded input back.
void expectFactorsBack(Expr* input, Expr* factored, bool split) {
  Expr* expanded = expand(canonicalize(input));
  ASSERT_NE(expanded, nullptr);
  ASSERT_NE(factored, nullptr) << debugForm(expanded);
  EXPECT_TRUE(structuralEqual(expand(factored), expanded)) << debugForm(expanded) << " -> " << debugForm(factored);
  if (split) {
    EXPECT_TRUE(factored->kind == ExprKind::Product || factored->kind == ExprKind::Power) << debugForm(factored);
  }
}

TEST_F(PolyFactor, TreesInOneVariableWithRationalCoefficients) {
  Expr* f = test::tree("(x/2 - 1/3)*(x^2 + x/5 + 3)*(x - 4)^2");
  expectFactorsBack(deepCopy(f), factorOverRationals(expand(canonicalize(f)), u"x"), true);
  // Not polynomials in x with rational coefficients alone: no result.
  EXPECT_EQ(factorOverRationals(canonicalize(test::tree("x^3 + y")), u"x"), nullptr);
  EXPECT_EQ(factorOverRationals(canonicalize(test::tree("x^3 + sin(x)")), u"x"), nullptr);
  EXPECT_EQ(factorOverRationals(canonicalize(test::tree("x^3 + 0.1234567891234")), u"x"), nullptr);
}

// Products of two random linear forms in x, y, z (quadratic in a variable
// with a constant leading coefficient and a square discriminant), and
// x^n ± y^n, factor and multiply back.
TEST_F(PolyFactor, TreesInSeveralVariables) {
  std::uniform_int_distribution<int> coefficient(-3, 3), lead(1, 3);
  auto linearForm = [&]() {
    Expr* s = product(Complex(lead(m_random)), symbol(u"x"));
    for (const char16_t* v : {u"y", u"z"}) s = sum(Complex(0.0), s, product(Complex(coefficient(m_random)), symbol(v)));
    return sum(Complex(coefficient(m_random)), s);
  };
  for (int trial = 0; trial < 100; ++trial) {
    nodePool().rewind();
    Expr* f = product(Complex(1.0), linearForm(), linearForm());
    Expr* e = expand(canonicalize(deepCopy(f)));
    ASSERT_NE(e, nullptr);
    WString only;
    if (e->kind != ExprKind::Sum || findSingleVariable(e, only)) continue;
    Expr* g = factor(e);
    expectFactorsBack(f, g, true);
  }
  for (const char* text : {"x^5 - y^5", "x^6 + y^6", "8*x^3 - 27*y^3", "x^4 - 2*x^2*y^2 + y^4",
                           "(x^2 + 1)*(3*y*z - 2*z + 5)", "(a + b)*(c - d)*(2*x + y)"}) {
    nodePool().rewind();
    Expr* f = canonicalize(test::tree(text));
    expectFactorsBack(deepCopy(f), factor(expand(f)), true);
  }
  // x^2 + y^2 and x^2 + x·y + 1 do not factor over the rationals.
  EXPECT_EQ(factorSeveralVariables(canonicalize(test::tree("x^2 + y^2"))), nullptr);
  EXPECT_EQ(factorSeveralVariables(canonicalize(test::tree("x^2 + x*y + 1"))), nullptr);
}

}  // namespace
}  // namespace vantrel
