#include "algebra/canonical_compare.h"
#include "algebra/canonical_form.h"
#include "algebra/structural_hash.h"

#include "core/expr_builders.h"
#include "core/expr_dump.h"
#include "core/node_pool.h"
#include "support/tree_builder.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::tree;

class CanonicalOrder : public ::testing::Test {
 protected:
  void TearDown() override { nodePool().rewind(); }
};

TEST_F(CanonicalOrder, PairsInOrder) {
  struct Case { const char* first; const char* second; };
  const Case cases[] = {
      {"a", "b"},
      {"x^3", "x^2"},               // higher powers first
      {"x^2", "x"},
      {"5*x", "3*x"},               // larger coefficients first
      {"x", "x + 1"},               // monomials before everything else
      {"x^2", "sin(x)"},
      {"f(x)", "cos(x)"},           // user calls before built-in calls
      {"cos(x)", "sin(x)"},         // by function id
      {"y + 1", "y + 2"},           // sums by constant term
      {"x + y", "f(x)"},            // a call after a sum
  };
  for (const Case& c : cases) {
    Expr* a = canonicalize(tree(c.first));
    Expr* b = canonicalize(tree(c.second));
    EXPECT_EQ(canonicalCompare(a, b), -1) << c.first << " before " << c.second;
    EXPECT_EQ(canonicalCompare(b, a), 1) << c.second << " after " << c.first;
  }
}

TEST_F(CanonicalOrder, TiesAndOpenOrders) {
  // Names tie over the shorter length; same-id calls and lists stay open.
  EXPECT_EQ(canonicalCompare(tree("x"), tree("xy")), 0);
  EXPECT_EQ(canonicalCompare(tree("sin(x)"), tree("sin(y)")), 0);
  EXPECT_EQ(canonicalCompare(tree("{1}"), tree("{2}")), 0);
}

// A stable sort keeps lists (and so matrix factors) in their order.
TEST_F(CanonicalOrder, SortKeepsListOrder) {
  Expr* p = setKind(nodePool().allocate(), ExprKind::Product, 0);
  for (const char* factor : {"[[1,2],[3,4]]", "y", "[[5,6],[7,8]]", "x"}) p->append(tree(factor));
  EXPECT_TRUE(sortOperands(p));
  EXPECT_EQ(debugForm(p), "(* x y {{1 2} {3 4}} {{5 6} {7 8}})");
  EXPECT_FALSE(sortOperands(p));
}

TEST_F(CanonicalOrder, StructuralHashValues) {
  struct Case { Expr* e; uint32_t hash; };
  const Case cases[] = {
      {tree("xy"), 120 + 121},
      {number(Complex(7.9)), 7},
      {number(Complex(), NumberTag::ComplexInfinity), 3},
      {tree("x + y"), 1 + 2},                         // |121 − 120| + count
      {product(Complex(2), symbol(u"x")), 120 + 1 + 1},  // child + count + non-neutral value
      {tree("sin(x)"), 120 + 1 + 1},                  // child + count + id
      {tree("f(x)"), 120 + 1 + 102},                  // child + count + name
      {number(Complex(-3)), static_cast<uint32_t>(-3)},
      {number(Complex(1e300)), 0},                    // out of integer range: no undefined conversion
  };
  for (const Case& c : cases) EXPECT_EQ(structuralHash(c.e), c.hash) << debugForm(c.e);
  EXPECT_EQ(structuralHash(tree("a*b + c^2")), structuralHash(tree("a*b + c^2")));
}

}  // namespace
}  // namespace vantrel
