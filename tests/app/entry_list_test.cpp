/*
 * Tests EntryList's undo and redo over inserts and removes, how the selection is clamped and
 * remembered, and the limit on stored versions. entry() builds an entry with an id and one
 * unlabelled row. ids() reads the ids in list order so that whole lists can be compared at once.
 */
#include "app/entry_list.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

std::unique_ptr<Entry> entry(int id, const char* text) {
  auto e = std::make_unique<Entry>();
  e->id = id;
  e->rows = {EntryRow{u"", toWString(text)}};
  return e;
}

std::vector<int> ids(const EntryList& list) {
  std::vector<int> out;
  for (int i = 0; i < list.count(); ++i) out.push_back(list.at(i).id);
  return out;
}

TEST(EntryList, UndoBringsADeletedEntryBackWithItsResultAndRedoDeletesItAgain) {
  EntryList list;
  list.insert(0, entry(0, "1/3"));
  list.insert(1, entry(1, "x^2"));
  list.insert(2, entry(2, "7"));
  // The address is kept to check that undo brings back this same object.
  Entry* middle = &list.at(1);
  middle->evaluated = true;
  middle->view = std::make_shared<TextResultView>(u"x^2");

  list.select(1);
  ASSERT_TRUE(list.remove(1));
  EXPECT_EQ(ids(list), (std::vector<int>{0, 2}));
  // The selection stays at index 1, which is now the entry with id 2.
  EXPECT_EQ(list.selected(), 1);

  ASSERT_TRUE(list.undo());
  EXPECT_EQ(ids(list), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(&list.at(1), middle);  // the very entry, not a copy
  ASSERT_TRUE(list.at(1).view);
  EXPECT_EQ(list.at(1).view->text(), u"x^2");
  EXPECT_EQ(list.selected(), 1);

  ASSERT_TRUE(list.redo());
  EXPECT_EQ(ids(list), (std::vector<int>{0, 2}));
  // Only the one undone step can be redone.
  EXPECT_FALSE(list.redo());
}

TEST(EntryList, AChangeAfterUndoDropsTheVersionsAfterIt) {
  EntryList list;
  list.insert(0, entry(0, "a"));
  list.insert(1, entry(1, "b"));
  ASSERT_TRUE(list.undo());
  // An insert after an undo discards the redo step.
  list.insert(1, entry(2, "c"));
  EXPECT_FALSE(list.canRedo());
  EXPECT_EQ(ids(list), (std::vector<int>{0, 2}));
  ASSERT_TRUE(list.undo());
  ASSERT_TRUE(list.undo());
  // Two more undos return to the empty start, where the selection is -1.
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.selected(), -1);
  EXPECT_FALSE(list.undo());
}

TEST(EntryList, SelectionIsClampedAndRemembersTheUsersChoicePerVersion) {
  EntryList list;
  for (int i = 0; i < 4; ++i) list.insert(i, entry(i, "x"));
  // Out-of-range indices are clamped: 99 becomes the last index, 3, and -5 becomes 0.
  list.select(99);
  EXPECT_EQ(list.selected(), 3);
  list.select(-5);
  EXPECT_EQ(list.selected(), 0);
  list.select(2);
  list.remove(0);
  // Removing past the end fails and changes nothing.
  EXPECT_FALSE(list.remove(7));
  list.undo();
  // Undo restores the selection that was chosen before the remove.
  EXPECT_EQ(list.selected(), 2);
}

TEST(EntryList, HistoryIsBoundedButTheListStaysRight) {
  EntryList list;
  // Fifty more inserts than the history can keep.
  const int n = int(EntryList::kMaxVersions) + 50;
  for (int i = 0; i < n; ++i) list.insert(list.count(), entry(i, "x"));
  EXPECT_EQ(list.count(), n);
  int undone = 0;
  while (list.undo()) ++undone;
  // Only kMaxVersions - 1 steps can be undone, so the oldest reachable list still holds n -
  // (kMaxVersions - 1) = 51 entries.
  EXPECT_EQ(undone, int(EntryList::kMaxVersions) - 1);
  EXPECT_EQ(list.count(), n - undone);
}

}  // namespace
}  // namespace vantrel
