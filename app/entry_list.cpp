/*
 * Keeps every entry in one store that only grows until clear. The notebook is a series of
 * versions, each an order of store indices plus a selection. Undo and redo only move the current
 * version, so entries removed from an order stay in the store for a later undo.
 */
#include "app/entry_list.h"

#include <algorithm>

namespace vantrel {

int EntryList::indexOf(const Entry* entry) const {
  // From the end: the entry just added or evaluated is usually there.
  const std::vector<int>& order = version().order;
  for (size_t i = order.size(); i-- > 0;) {
    if (m_store[size_t(order[i])].get() == entry) return int(i);
  }
  return -1;
}

void EntryList::select(int index) {
  Version& v = version();
  if (v.order.empty()) {
    v.selected = -1;
    return;
  }
  v.selected = std::clamp(index, 0, int(v.order.size()) - 1);
}

// Versions after the current one are dropped first, so an edit made after undo discards the redo
// path. Beyond kMaxVersions the oldest version is erased.
EntryList::Version& EntryList::newVersion() {
  m_versions.resize(m_current + 1);
  m_versions.push_back(m_versions[m_current]);
  if (m_versions.size() > kMaxVersions) m_versions.erase(m_versions.begin());
  m_current = m_versions.size() - 1;
  return m_versions[m_current];
}

Entry& EntryList::insert(int position, std::unique_ptr<Entry> entry) {
  Version& v = newVersion();
  position = std::clamp(position, 0, int(v.order.size()));
  m_store.push_back(std::move(entry));
  v.order.insert(v.order.begin() + position, int(m_store.size()) - 1);
  v.selected = position;
  return *m_store.back();
}

// Unlike insert, append changes the current version instead of making a new one, so it cannot be
// undone on its own.
Entry& EntryList::append(std::unique_ptr<Entry> entry) {
  Version& v = version();
  m_store.push_back(std::move(entry));
  v.order.push_back(int(m_store.size()) - 1);
  v.selected = int(v.order.size()) - 1;
  return *m_store.back();
}

bool EntryList::remove(int position) {
  if (position < 0 || position >= count()) return false;
  Version& v = newVersion();
  v.order.erase(v.order.begin() + position);
  // Removing the last of three entries (position 2) moves the selection to 1.
  v.selected = v.order.empty() ? -1 : std::min(position, int(v.order.size()) - 1);
  return true;
}

bool EntryList::undo() {
  if (!canUndo()) return false;
  --m_current;
  return true;
}

bool EntryList::redo() {
  if (!canRedo()) return false;
  ++m_current;
  return true;
}

void EntryList::clear() {
  m_store.clear();
  m_versions.assign(1, Version{});
  m_current = 0;
}

void EntryList::assign(std::vector<std::unique_ptr<Entry>> entries) {
  clear();
  Version& v = m_versions[0];
  for (auto& e : entries) {
    m_store.push_back(std::move(e));
    v.order.push_back(int(m_store.size()) - 1);
  }
  v.selected = v.order.empty() ? -1 : 0;
}

}  // namespace vantrel
