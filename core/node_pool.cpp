#include "core/node_pool.h"

namespace vantrel {

NodePool::NodePool(uint32_t size) : m_sentinel(std::make_unique<Expr>()) {
  grow(size == 0 ? 1 : size);
}

NodePool::~NodePool() = default;

void NodePool::grow(uint32_t newSize) {
  const uint32_t added = newSize - size();
  std::unique_ptr<Expr[]> block(new Expr[added]);
  m_nodes.reserve(newSize);
  for (uint32_t i = 0; i < added; ++i) m_nodes.push_back(&block[i]);
  m_blocks.push_back(std::move(block));
}

Expr* NodePool::exhausted() {
  m_outOfMemory = true;
  // The sentinel belongs to no tree of the pool; whatever a caller writes into
  // it is wiped here, so it stays a harmless leaf.
  m_sentinel->reset();
  return m_sentinel.get();
}

Expr* NodePool::allocate() {
  ++m_allocations;
  if (m_allocationBudget != UINT64_MAX) {
    if (m_allocationBudget == 0) return exhausted();
    --m_allocationBudget;
  }
  if (m_cursor >= m_failAt) return exhausted();
  if (m_cursor >= size()) {
    if (m_cursor > kPoolGrowthLimit) return exhausted();
    grow(size() * 2);
  }
  Expr* node = m_nodes[m_cursor++];
  node->reset();
  return node;
}

void NodePool::rewindTo(uint32_t mark) {
  if (mark < m_cursor) m_cursor = mark;
  m_outOfMemory = false;
  m_failAt = UINT32_MAX;
}

void NodePool::failAfter(uint32_t count) {
  m_failAt = (UINT32_MAX - m_cursor > count) ? m_cursor + count : UINT32_MAX;
}

NodePool& nodePool() {
  static NodePool pool(kInitialPoolSize);
  return pool;
}

}  // namespace vantrel
