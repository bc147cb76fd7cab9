/*
 * Tests the node pool. It hands out distinct nodes and, when full, grows by doubling from its
 * starting size up to a cap of 16 000, keeping earlier nodes valid at their addresses. Once the
 * cap is reached it sets an out-of-memory flag and returns a sentinel that is never a live node.
 * rewind frees everything and rewindTo frees only nodes allocated after a mark. The last test
 * drives the global pool through failAfter to show that builders survive exhaustion.
 */
#include "core/expr_builders.h"
#include "core/node_pool.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace vantrel {
namespace {

// The 1001st allocation doubles the size from 1000 to 2000, and the first 1000 nodes keep their
// values and addresses. Each later fill-and-overflow doubles again: 4000, then 8000, then 16 000.
TEST(NodePool, GrowsByDoublingAndKeepsNodesValid) {
  NodePool pool(1000);
  std::vector<Expr*> handed;
  for (int i = 0; i < 1000; ++i) {
    Expr* e = pool.allocate();
    e->value = Complex(i);
    handed.push_back(e);
  }
  EXPECT_EQ(pool.size(), 1000u);
  handed.push_back(pool.allocate());  // the 1001st node
  EXPECT_EQ(pool.size(), 2000u);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(handed[i]->value, Complex(i));
  EXPECT_EQ(std::set<Expr*>(handed.begin(), handed.end()).size(), handed.size());

  const std::vector<uint32_t> sizes = {4000, 8000, 16000};
  for (uint32_t expected : sizes) {
    while (pool.used() < pool.size()) pool.allocate();
    pool.allocate();
    EXPECT_EQ(pool.size(), expected);
  }
  EXPECT_FALSE(pool.outOfMemory());
}

// Allocation stops at 16 000 live nodes, the cap for a pool that starts at 1000. Every later call
// returns the sentinel, and writing through it disturbs no live node. rewind clears both the flag
// and the usage count.
TEST(NodePool, ExhaustionSetsFlagAndNeverReusesLiveNodes) {
  NodePool pool(1000);
  std::set<Expr*> live;
  while (!pool.outOfMemory()) {
    Expr* e = pool.allocate();
    if (pool.isSentinel(e)) break;
    e->value = Complex(1);
    live.insert(e);
  }
  EXPECT_TRUE(pool.outOfMemory());
  EXPECT_EQ(live.size(), 16000u);
  EXPECT_EQ(pool.size(), 16000u);
  for (int i = 0; i < 5; ++i) {
    Expr* e = pool.allocate();
    EXPECT_TRUE(pool.isSentinel(e));
    EXPECT_EQ(live.count(e), 0u);
  }
  for (Expr* e : live) ASSERT_EQ(e->value, Complex(1));

  pool.rewind();
  EXPECT_FALSE(pool.outOfMemory());
  EXPECT_EQ(pool.used(), 0u);
  EXPECT_FALSE(pool.isSentinel(pool.allocate()));
}

// A node handed out again after rewindTo has the same address, with count and tag reset to 0.
// Nodes allocated before the mark are untouched.
TEST(NodePool, RewindToMarkReusesOnlyLaterNodes) {
  NodePool pool(10);
  Expr* kept = pool.allocate();
  kept->kind = ExprKind::Symbol;
  const uint32_t mark = pool.used();
  Expr* temporary = pool.allocate();
  temporary->tag = 7;
  temporary->setCount(3);
  pool.rewindTo(mark);
  Expr* again = pool.allocate();
  EXPECT_EQ(again, temporary);
  EXPECT_EQ(again->count, 0u);  // handed out reset
  EXPECT_EQ(again->tag, 0);
  EXPECT_EQ(kept->kind, ExprKind::Symbol);
}

// Builders on an exhausted global pool return the sentinel, never a live
// node, and the sentinel never becomes a parent of anything.
TEST(NodePool, BuildersSurviveExhaustion) {
  NodePool& pool = nodePool();
  pool.rewind();
  Expr* x = symbol(u"x");
  // After failAfter(2), number() uses the first remaining node and sum() the second. The next
  // builder, product(), gets the sentinel and sets the flag.
  pool.failAfter(2);
  Expr* s = sum(Complex(), x, number(Complex(2)));  // number takes a node, sum the last one
  EXPECT_FALSE(pool.isSentinel(s));
  Expr* spent = product(Complex(3), x, s);
  EXPECT_TRUE(pool.isSentinel(spent));
  EXPECT_TRUE(pool.outOfMemory());
  Expr* l = list(50);
  EXPECT_TRUE(pool.isSentinel(l));
  // The sentinel list still has 50 writable slots, but its count stays 0, so it never gains
  // children. The same holds for matrix().
  for (uint32_t i = 0; i < 50; ++i) l->children[i] = l;  // callers may still fill slots
  EXPECT_EQ(l->count, 0u);
  Expr* m = matrix(3, 3, x);
  EXPECT_EQ(m->count, 0u);
  EXPECT_TRUE(pool.isSentinel(deepCopy(s)));
  // The tree built before exhaustion is intact.
  EXPECT_EQ(s->count, 2u);
  EXPECT_EQ(s->children[0], x);
  EXPECT_TRUE(isSymbolNamed(x, u"x"));
  // Rewinding leaves the global pool empty and its flag clear for later tests.
  pool.rewind();
}

}  // namespace
}  // namespace vantrel
