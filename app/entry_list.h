// EntryList: the notebook's entries in their visible order, with the history
// behind Undo and Redo.
//
// Every entry ever created stays in a store until the list is cleared, so an
// undone deletion brings the very entry back, with its result. The visible
// order is one list of store indices out of a history of such lists: each
// insertion or deletion makes a new version (a changed copy of the current
// one) and drops the versions after the current one; Undo and Redo move
// between versions. Each version remembers its selection, so Undo also
// selects what was selected before the change.
#pragma once

#include "app/entry.h"

#include <memory>
#include <vector>

namespace vantrel {

class EntryList {
 public:
  // Oldest versions are dropped beyond this many, so a long session stays small.
  static constexpr size_t kMaxVersions = 1000;

  EntryList() { clear(); }

  int count() const { return int(version().order.size()); }
  bool empty() const { return count() == 0; }
  Entry& at(int index) { return *m_store[size_t(version().order[size_t(index)])]; }
  const Entry& at(int index) const { return *m_store[size_t(version().order[size_t(index)])]; }
  // Position of an entry in the visible list, or -1.
  int indexOf(const Entry* entry) const;

  // The selected position (-1 in an empty list).
  int selected() const { return version().selected; }
  Entry* selectedEntry() { return empty() ? nullptr : &at(selected()); }
  void select(int index);

  // Inserts before `position` (count() appends) and selects the new entry.
  Entry& insert(int position, std::unique_ptr<Entry> entry);
  // Appends at the end and selects it as part of the current version, with
  // no undo step: for a front end without Undo (the terminal), where a long
  // run of entries must not keep a copy of the list per entry.
  Entry& append(std::unique_ptr<Entry> entry);
  // Removes the entry at `position`; it stays in the store for Undo.
  bool remove(int position);

  bool canUndo() const { return m_current > 0; }
  bool canRedo() const { return m_current + 1 < m_versions.size(); }
  bool undo();
  bool redo();

  // Drops every entry and the history.
  void clear();
  // Replaces everything with `entries` in order, as one version without history.
  void assign(std::vector<std::unique_ptr<Entry>> entries);

 private:
  struct Version {
    std::vector<int> order;
    int selected = -1;
  };
  const Version& version() const { return m_versions[m_current]; }
  Version& version() { return m_versions[m_current]; }
  Version& newVersion();

  std::vector<std::unique_ptr<Entry>> m_store;
  std::vector<Version> m_versions;
  size_t m_current = 0;
};

}  // namespace vantrel
