// NodePool: the arena every expression node of a running evaluation comes from.
//
// Nodes are preallocated and handed out by moving a cursor; nothing is freed one
// by one. Rewinding the cursor (to 0, or to a mark taken with used()) is the
// collection step: every node handed out after the mark may be reused. The
// pool starts at 1000 nodes and doubles while at most 10000 are in use
// (1000 → 2000 → 4000 → 8000 → 16000), so it never holds more than 16000.
//
// Exhaustion: when no node is left, allocate() sets the out-of-memory flag and
// returns the pool's sentinel node, a spare node that no tree in the pool owns.
// Callers that build trees keep working on it harmlessly; the entry evaluation
// and the plot path test outOfMemory() afterwards and report "Out of memory".
// No live node is ever handed out twice.
#pragma once

#include "core/expr.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vantrel {

inline constexpr uint32_t kInitialPoolSize = 1000;
// The pool doubles only while at most this many nodes are in use.
inline constexpr uint32_t kPoolGrowthLimit = 10000;

class NodePool {
 public:
  explicit NodePool(uint32_t size = kInitialPoolSize);
  ~NodePool();
  NodePool(const NodePool&) = delete;
  NodePool& operator=(const NodePool&) = delete;

  // The next free node, reset to the Number 0; the sentinel once exhausted.
  Expr* allocate();
  // Nodes handed out so far; serves as a mark for rewindTo.
  uint32_t used() const { return m_cursor; }
  // Nodes the pool holds.
  uint32_t size() const { return static_cast<uint32_t>(m_nodes.size()); }
  // Releases every node (or those after `mark`) and clears the out-of-memory flag.
  void rewind() { rewindTo(0); }
  void rewindTo(uint32_t mark);

  bool outOfMemory() const { return m_outOfMemory; }
  // Sets the flag without exhausting the pool: used when a tree is too deep
  // (or damaged) to walk, so that the evaluation stops with "Out of memory".
  void markOutOfMemory() { m_outOfMemory = true; }
  bool isSentinel(const Expr* e) const { return e == m_sentinel.get(); }

  // Test hook: after `count` more allocations every allocation fails as if the
  // pool were full, until the next rewind. Lets tests reach the exhaustion
  // paths without filling 16000 nodes.
  void failAfter(uint32_t count);
  // Test hook for sweeps through whole evaluations: the next `count`
  // allocations succeed and every later one fails as if the pool were full,
  // across rewinds, until failNever().
  void failAfterAllocations(uint64_t count) { m_allocationBudget = count; }
  void failNever() { m_allocationBudget = UINT64_MAX; }
  // Allocations asked for since the pool was made (test hook for measuring
  // what an evaluation needs).
  uint64_t allocationCount() const { return m_allocations; }

 private:
  void grow(uint32_t newSize);
  Expr* exhausted();

  std::vector<std::unique_ptr<Expr[]>> m_blocks;  // nodes, one block per growth
  std::vector<Expr*> m_nodes;                      // every node, in hand-out order
  uint32_t m_cursor = 0;
  bool m_outOfMemory = false;
  uint32_t m_failAt = UINT32_MAX;  // cursor at which the test hook fails
  uint64_t m_allocationBudget = UINT64_MAX;  // allocations left before failing
  uint64_t m_allocations = 0;
  std::unique_ptr<Expr> m_sentinel;
};

// The program's node pool, created with kInitialPoolSize nodes on first use.
NodePool& nodePool();

}  // namespace vantrel
