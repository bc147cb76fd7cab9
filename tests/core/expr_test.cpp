/*
 * Tests the expression tree. Every node comes from the global node pool, which the fixture rewinds
 * before and after each test, so pool usage and the out-of-memory flag never carry over. Input
 * trees are parsed from text with tree(), and results are checked through debugForm's prefix
 * notation. The tests cover name limits, child arrays, builders that fold numbers, the mapping of
 * non-finite values to tags, shallow and deep copies, structural equality, predicates, matrix
 * shape, variable collection, the depth bound on recursive walks, and the debug output.
 */
#include "core/eval_mode.h"
#include "core/expr.h"
#include "core/expr_builders.h"
#include "core/expr_dump.h"
#include "core/node_pool.h"
#include "support/tree_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantrel {
namespace {

using test::tree;

class ExprTest : public ::testing::Test {
 protected:
  void SetUp() override { nodePool().rewind(); }
  void TearDown() override { nodePool().rewind(); }
};

// symbol() cuts a name longer than kMaxNameLength down to that length, and a name of exactly the
// limit is kept whole. setName refuses an over-long name and returns false instead of cutting it.
TEST_F(ExprTest, NamesAreBoundedAndCut) {
  WString longName(300, u'a');
  Expr* s = symbol(longName);
  EXPECT_EQ(s->nameView().size(), kMaxNameLength);
  Expr* exact = symbol(WString(kMaxNameLength, u'b'));
  EXPECT_EQ(exact->nameView(), WString(kMaxNameLength, u'b'));
  EXPECT_FALSE(s->setName(longName));
  EXPECT_TRUE(s->setName(u"xy"));
  EXPECT_EQ(s->nameView(), u"xy");
  EXPECT_TRUE(isSymbolNamed(symbolChar(CharCode::Pi), CharCode::Pi));
}

// Appending 25 children grows the child array past its starting size. The stored pointers stay the
// same nodes across that growth, and removeChild(0) shifts the remaining children down one slot.
TEST_F(ExprTest, ChildrenGrowKeepingPointers) {
  Expr* l = list(0);
  std::vector<Expr*> items;
  for (int i = 0; i < 25; ++i) {
    items.push_back(number(Complex(i)));
    l->append(items.back());
  }
  ASSERT_EQ(l->count, 25u);
  EXPECT_GE(l->capacity, 25u);
  for (int i = 0; i < 25; ++i) EXPECT_EQ(l->child(i), items[i]);
  l->removeChild(0);
  EXPECT_EQ(l->child(0), items[1]);
  EXPECT_EQ(l->count, 24u);
}

// Two numbers fold at build time. With a symbol involved, the builders produce canonical forms
// instead: a−b becomes a+(−1·b), a/b becomes a·b^−1, and E^x prints as exp(x). Outside numerical
// mode, an integer base under a ±0.5 power stays unevaluated, while 2.5^0.5 folds to a double.
TEST_F(ExprTest, FoldingBuilders) {
  Expr* two = number(Complex(2));
  Expr* three = number(Complex(3));
  Expr* x = symbol(u"x");
  struct Case { Expr* built; const char* form; };
  const Case cases[] = {
      {add(two, three), "5"},
      {subtract(two, three), "-1"},
      {multiply(two, three), "6"},
      {divide(three, two), "1.5"},
      {negate(two), "-2"},
      {raise(two, three), "8"},
      {add(two, x), "(+ 2 x)"},
      {subtract(x, two), "(+ x (* -1 2))"},
      {multiply(x, three), "(* x 3)"},
      {divide(x, two), "(* x (^ 2 -1))"},
      {negate(x), "(* -1 x)"},
      {raise(x, two), "(^ x 2)"},
      {raise(x, x), "(^ x x)"},
      {raise(symbolChar(CharCode::E), x), "exp(x)"},
      // A zero divisor never folds: the simplifier names the result.
      {divide(three, number(Complex(0))), "(* 3 (^ 0 -1))"},
      {difference(x, two), "(+ x (* -1 2))"},
      {quotient(x, two), "(* x (^ 2 -1))"},
      // Numbers of any class fold in a power with the special values.
      {raise(number(Complex(0)), number(Complex(-1))), "cinf"},
      {raise(number(Complex(0)), number(Complex(0))), "undef"},
      {raise(number(Complex(), NumberTag::PositiveInfinity), two), "+inf"},
      // Square roots of integers stay exact for canonicalize.
      {raise(number(Complex(8)), number(Complex(0.5))), "(^ 8 0.5)"},
      {raise(number(Complex(2)), number(Complex(-0.5))), "(^ 2 -0.5)"},
      {raise(number(Complex(2.5)), number(Complex(0.5))), "1.5811388300841898"},
  };
  for (const Case& c : cases) EXPECT_EQ(debugForm(c.built), c.form);
  // From here on the modes are Numerical with Radians, under which 4^0.5 folds to 2.
  ScopedEvalModes numerical(EvalMode::Numerical, AngleMode::Radians);
  EXPECT_EQ(debugForm(raise(number(Complex(4)), number(Complex(0.5)))), "2");
}

// A non-finite double, whether passed in or produced by folding, is stored as a tag with the value
// reset to 0. For example, 1e200·1e200 overflows to +∞ and gives PositiveInfinity, and −1/1e-320
// gives NegativeInfinity. An infinite imaginary part gives ComplexInfinity, and NaN gives
// Indeterminate.
TEST_F(ExprTest, RawInfinitiesNeverStayFinite) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case { Expr* built; NumberTag tag; };
  const Case cases[] = {
      {number(Complex(inf)), NumberTag::PositiveInfinity},
      {number(Complex(-inf)), NumberTag::NegativeInfinity},
      {number(Complex(1, inf)), NumberTag::ComplexInfinity},
      {number(Complex(nan)), NumberTag::Indeterminate},
      {multiply(number(Complex(1e200)), number(Complex(1e200))), NumberTag::PositiveInfinity},
      {divide(number(Complex(-1)), number(Complex(1e-320))), NumberTag::NegativeInfinity},
      {add(number(Complex(1.7e308)), number(Complex(1.7e308))), NumberTag::PositiveInfinity},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.built->numberTag(), c.tag) << debugDump(c.built);
    EXPECT_EQ(c.built->value, Complex());
  }
}

// copyNode copies kind, name, value and the child pointers, not the child nodes themselves.
// Copying a node with zero children sets the destination's count to 0, so its old children a, b
// and c are no longer reachable.
TEST_F(ExprTest, ShallowCopyRules) {
  Expr* f = userCall(u"f", 1);
  f->children[0] = symbol(u"x");
  Expr* dst = number(Complex(9));
  copyNode(dst, f);
  EXPECT_EQ(dst->kind, ExprKind::Call);
  EXPECT_EQ(dst->nameView(), u"f");
  EXPECT_EQ(dst->child(0), f->child(0));  // children are shared

  // A childless Sum leaves no stale children of the destination behind.
  Expr* emptySum = setKind(number(Complex()), ExprKind::Sum, 0);
  emptySum->value = Complex(4);
  Expr* busy = tree("a+b+c");
  copyNode(busy, emptySum);
  EXPECT_EQ(busy->kind, ExprKind::Sum);
  EXPECT_EQ(busy->count, 0u);
  EXPECT_EQ(busy->value, Complex(4));

  Expr* sym = symbol(u"abc");
  Expr* target = tree("1+q");
  copyNode(target, sym);
  EXPECT_TRUE(isSymbolNamed(target, u"abc"));
  EXPECT_EQ(target->count, 0u);
}

// deepCopy allocates new nodes at every level, including the appended child s. Renaming a symbol
// inside the copy therefore leaves the original's printed form unchanged.
TEST_F(ExprTest, DeepCopyIsIndependentAndEqual) {
  Expr* shared = symbol(u"s");
  Expr* original = tree("f(x, 2) + {1, y}^3");
  original->children[0]->append(shared);
  Expr* copy = deepCopy(original);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(structuralEqual(copy, original));
  EXPECT_NE(copy->child(0), original->child(0));
  copy->child(0)->child(0)->setName(u"z");
  EXPECT_FALSE(structuralEqual(copy, original));
  EXPECT_EQ(debugForm(original), "(+ f(x 2 s) (^ {1 y} 3))");
}

// Equality compares kind, name and children in order. It applies no commutativity, and the letter
// case of names matters.
TEST_F(ExprTest, StructuralEquality) {
  struct Case { const char* a; const char* b; bool equal; };
  const Case cases[] = {
      {"x", "x", true},
      {"x", "X", false},
      {"x+1", "x+1", true},
      {"x+1", "1+x", false},  // order matters
      {"f(x)", "f(x)", true},
      {"f(x)", "g(x)", false},
      {"sin(x)", "sin(x)", true},
      {"sin(x)", "cos(x)", false},
      {"2", "2", true},
      {"2", "2i", false},
      {"{1,2}", "{1,2,3}", false},
      {"inf", "cinf", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(structuralEqual(tree(c.a), tree(c.b)), c.equal) << c.a << " vs " << c.b;
  }
  // Relations compare operator and operands, whatever their values.
  Expr* r1 = tree("x < 1");
  Expr* r2 = tree("x < 1");
  r2->value = Complex(0);
  EXPECT_TRUE(structuralEqual(r1, r2));
  EXPECT_FALSE(structuralEqual(r1, tree("x > 1")));
  // Derivative calls compare their order.
  Expr* d1 = userDerivativeCall(u"f", 0, 1);
  Expr* d2 = userDerivativeCall(u"f", 0, 2);
  EXPECT_FALSE(structuralEqual(d1, d2));
  // Ignoring the value makes the two derivative calls equal, just as it does products that differ
  // only in their numeric coefficient.
  EXPECT_TRUE(structuralEqualIgnoringValue(d1, d2));
  EXPECT_TRUE(structuralEqualIgnoringValue(product(Complex(2), tree("x")),
                                           product(Complex(5), tree("x"))));
}

// isConstant accepts pi, E, functions of constants and sqrt(2), but rejects symbols, infinity and
// lists. nodeCount of x+y*2 is 5: the sum, x, the product, y and 2.
TEST_F(ExprTest, Predicates) {
  EXPECT_TRUE(isConstant(tree("pi*2 + sin(E)")));
  EXPECT_TRUE(isConstant(tree("sqrt(2)")));
  EXPECT_FALSE(isConstant(tree("pi + x")));
  EXPECT_FALSE(isConstant(tree("inf")));
  EXPECT_FALSE(isConstant(tree("{1}")));
  EXPECT_TRUE(isRealInteger(tree("4")));
  EXPECT_FALSE(isRealInteger(tree("4i")));
  EXPECT_TRUE(isRealNumber(tree("inf")));
  EXPECT_TRUE(isZero(tree("0")));
  EXPECT_FALSE(isZero(tree("undef")));
  EXPECT_TRUE(containsKind(tree("1 + {x}"), ExprKind::List));
  EXPECT_TRUE(containsSubtree(tree("sin(x+1)*2"), tree("x+1")));
  EXPECT_FALSE(containsSubtree(tree("sin(x+1)*2"), tree("x+2")));
  EXPECT_TRUE(containsSymbolName(tree("a*f(b)"), u"b"));
  EXPECT_EQ(nodeCount(tree("x+y*2")), 5u);
  EXPECT_TRUE(hasName(tree("f(x)")));
  EXPECT_FALSE(hasName(tree("sin(x)")));
}

// The one matrix shape every layer uses (display, element access, typed
// parameters, the matrix functions): rows and columns at least 1, entries
// that are not lists.
TEST_F(ExprTest, MatrixShape) {
  // The shape counts are checked only when isMatrix is true. Empty rows, ragged rows, a bare entry
  // among rows, and list-valued entries are all rejected.
  const struct {
    const char* text;
    uint32_t rows, cols;  // 0, 0: not a matrix
  } cases[] = {
      {"[[1, 2], [3, 4]]", 2, 2}, {"[[x]]", 1, 1},        {"[[1, 2, 3]]", 1, 3},
      {"[[1], [2]]", 2, 1},       {"{{}}", 0, 0},         {"{{}, {}}", 0, 0},
      {"{}", 0, 0},               {"[1, 2]", 0, 0},       {"[[1], [2, 3]]", 0, 0},
      {"[[1, 2], 3]", 0, 0},      {"[[[1], [2]]]", 0, 0}, {"[[1, {2}]]", 0, 0},
      {"x", 0, 0},
  };
  for (const auto& c : cases) {
    uint32_t rows = 0, cols = 0;
    const bool matrix = isMatrix(tree(c.text), rows, cols);
    EXPECT_EQ(matrix, c.rows != 0) << c.text;
    // The overload without out-parameters must agree with the one that reports rows and columns.
    EXPECT_EQ(isMatrix(tree(c.text)), c.rows != 0) << c.text;
    if (matrix) {
      EXPECT_EQ(rows, c.rows) << c.text;
      EXPECT_EQ(cols, c.cols) << c.text;
    }
  }
}

// findSingleVariable skips pi, E and euler. When there is no variable it returns true with an
// empty name; with two different variables it returns false and leaves a name starting with '*'.
// collectVariables appends names not already present, in first-seen order, and returns how many it
// added: 2 here, because b was already in the list.
TEST_F(ExprTest, VariableWalksSkipConstants) {
  WString name;
  EXPECT_TRUE(findSingleVariable(tree("pi*x^2 + E*x + euler"), name));
  EXPECT_EQ(name, u"x");
  EXPECT_TRUE(findSingleVariable(tree("pi + 2"), name));
  EXPECT_TRUE(name.empty());
  EXPECT_FALSE(findSingleVariable(tree("x + y"), name));
  EXPECT_EQ(name[0], u'*');

  std::vector<WString> names = {u"b"};
  EXPECT_EQ(collectVariables(tree("a + b*c + pi + a"), names), 2);
  EXPECT_EQ(names, (std::vector<WString>{u"b", u"a", u"c"}));
}

// 10 000 nested powers: equality, copy and the predicates stop at the depth
// bound and report out of memory instead of overflowing the stack.
TEST_F(ExprTest, DeepTreesFailAsOutOfMemory) {
  // Building the tree is an iterative loop, so creating 10 000 levels needs no recursion.
  auto nested = [](int levels) {
    Expr* e = symbol(u"x");
    for (int i = 0; i < levels; ++i) e = power(Complex(2), e);
    return e;
  };
  Expr* deep = nested(10000);
  ASSERT_FALSE(nodePool().outOfMemory());
  // deepCopy reports the depth bound by returning nullptr and setting the pool's out-of-memory
  // flag.
  EXPECT_EQ(deepCopy(deep), nullptr);
  EXPECT_TRUE(nodePool().outOfMemory());
  // rewindTo the current mark frees no node. It comes before each walk so that the flag checked
  // next belongs to that walk.
  nodePool().rewindTo(nodePool().used());
  EXPECT_FALSE(containsSymbolName(deep, u"y"));
  EXPECT_TRUE(nodePool().outOfMemory());
  nodePool().rewindTo(nodePool().used());
  EXPECT_FALSE(isConstant(deep));
  EXPECT_TRUE(nodePool().outOfMemory());
  // debugForm still produces some text for a tree past the bound.
  EXPECT_FALSE(debugForm(deep).empty());

  nodePool().rewind();
  Expr* a = nested(5000);
  Expr* b = nested(5000);
  // Two 5000-level trees with the same shape still compare unequal once the lock-step walk hits
  // the bound.
  EXPECT_FALSE(structuralEqual(a, b));
  EXPECT_TRUE(nodePool().outOfMemory());
}

// In debugForm, a sum of several terms nests to the left, and each subtraction appears as an added
// −1 product. Each debugDump line lists kind, value, tag, name and count, and children are
// indented two spaces below their parent.
TEST_F(ExprTest, DebugFormAndDump) {
  EXPECT_EQ(debugForm(tree("x^2 - 3*y + {1, 2i} - f(a) = 0")),
            "(= (+ (+ (+ (^ x 2) (* -1 (* 3 y))) {1 2i}) (* -1 f(a))) 0)");
  EXPECT_EQ(debugNumber(Complex(1, -2)), "1-2i");
  EXPECT_EQ(debugNumber(Complex(0, -1)), "-i");
  EXPECT_EQ(debugNumber(Complex(0.1)), "0.1");
  const std::string dump = debugDump(tree("f(x)"));
  EXPECT_NE(dump.find("Call value=0 tag=107 name=\"f\" count=1"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\n  Symbol"), std::string::npos) << dump;
}

}  // namespace
}  // namespace vantrel
