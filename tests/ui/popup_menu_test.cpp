// PopupMenu's submenus, driven directly by synthetic events.
#include "ui/toolkit/popup_menu.h"

#include "ui/platform/test_font.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

class PopupMenuTest : public ::testing::Test {
 protected:
  PopupMenuTest() : m_font(12) { m_theme.fonts = FontSet{&m_font, &m_font, &m_font}; }

  // "One", then the groups "A" (1, 2) and "B" (3), then a disabled "C".
  std::vector<MenuItem> items() {
    return {{u"One", 10},
            {u"A", 0, true, {{u"A1", 11}, {u"A2", 12}}},
            {u"B", 0, true, {{u"B1", 13}}},
            {u"C", 0, false, {{u"C1", 14}}}};
  }
  void open(int x) { m_menu.open(items(), x, m_area.bottom, m_area, m_theme); }
  void key(Key k) { m_menu.handleEvent(InputEvent::keyDown(k)); }
  void click(const Rect& r) {
    const int x = (r.left + r.right) / 2;
    const int y = (r.top + r.bottom) / 2;
    m_menu.handleEvent(InputEvent::pointer(InputType::PointerDown, x, y));
    m_menu.handleEvent(InputEvent::pointer(InputType::PointerUp, x, y));
  }

  TestFont m_font;
  Theme m_theme;
  Rect m_area{0, 0, 400, 300};
  PopupMenu m_menu;
};

TEST_F(PopupMenuTest, SubmenusOpenBesideTheirItemAndPassTheirChoiceOn) {
  open(0);
  click(m_menu.itemRect(1));
  const PopupMenu* sub = m_menu.submenu();
  ASSERT_NE(sub, nullptr);
  EXPECT_TRUE(m_menu.isOpen());
  EXPECT_GE(sub->bounds().left, m_menu.bounds().right - 1);  // to the right: there is room
  EXPECT_EQ(sub->items()[0].label, u"A1");
  // Another group's item replaces the submenu; the disabled one opens none.
  click(m_menu.itemRect(2));
  ASSERT_NE(m_menu.submenu(), nullptr);
  EXPECT_EQ(m_menu.submenu()->items()[0].label, u"B1");
  click(m_menu.itemRect(3));
  ASSERT_NE(m_menu.submenu(), nullptr);
  EXPECT_EQ(m_menu.submenu()->items()[0].label, u"B1");
  click(m_menu.submenu()->itemRect(0));
  EXPECT_EQ(m_menu.state(), PopupMenu::State::Chosen);
  EXPECT_EQ(m_menu.chosen(), 13);

  // Keyboard: Enter opens, Escape closes only the submenu, the menu key all.
  open(0);
  key(Key::Down);  // "A"
  key(Key::Enter);
  ASSERT_NE(m_menu.submenu(), nullptr);
  key(Key::Escape);
  EXPECT_TRUE(m_menu.isOpen());
  EXPECT_EQ(m_menu.submenu(), nullptr);
  key(Key::Right);
  key(Key::Down);
  key(Key::Enter);
  EXPECT_EQ(m_menu.chosen(), 12);
  open(0);
  key(Key::Down);
  key(Key::Right);
  key(Key::F10);
  EXPECT_EQ(m_menu.state(), PopupMenu::State::Cancelled);

  // A press outside both closes the menu without a choice; one on the
  // submenu does not.
  open(0);
  click(m_menu.itemRect(1));
  const Rect subRect = m_menu.submenu()->bounds();
  m_menu.handleEvent(InputEvent::pointer(InputType::PointerDown, subRect.left + 2, subRect.top + 1));
  EXPECT_TRUE(m_menu.isOpen());
  m_menu.handleEvent(InputEvent::pointer(InputType::PointerDown, m_area.right - 1, m_area.top + 1));
  EXPECT_EQ(m_menu.state(), PopupMenu::State::Cancelled);
}

TEST_F(PopupMenuTest, ASubmenuWithoutRoomOnTheRightOpensOnTheLeft) {
  open(m_area.right);  // the menu is moved to the right edge
  click(m_menu.itemRect(1));
  const PopupMenu* sub = m_menu.submenu();
  ASSERT_NE(sub, nullptr);
  EXPECT_LE(sub->bounds().right, m_menu.bounds().left + 1);
  EXPECT_GE(sub->bounds().left, m_area.left);
}

}  // namespace
}  // namespace vantrel
