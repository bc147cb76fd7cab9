// The keypad and the catalog, driven through the notebook screen by
// synthetic pointer and key events on a headless window.
#include "ui/screens/notebook_screen.h"

#include "screen_fixture.h"

namespace vantrel {
namespace {

class InputPanelsTest : public ScreenFixture {
 protected:
  InputPanelsTest() : ScreenFixture("vantrel-panels", 320, 320) { run(); }

  // Presses the keypad key with this label on the current page.
  void pressKey(WStringView label) {
    Keypad& pad = m_screen->keypad();
    const Rect& b = pad.bounds();
    for (int row = 0; row < 4; ++row)
      for (int x = b.left + 2, y = b.top + (b.bottom - b.top) * (2 * row + 1) / 8; x < b.right; x += 4)
        if (auto key = pad.keyAt(x, y); key && key->label == label) {
          click({x, y, x + 1, y + 1});
          return;
        }
    ADD_FAILURE() << "no key " << toUtf8(label);
  }
  WString text() { return m_app.entries().selectedEntry()->text(); }
};

TEST_F(InputPanelsTest, KeypadTypesTheSystemsSignCodesIntoTheEntry) {
  Keypad& pad = m_screen->keypad();
  EXPECT_FALSE(pad.visible());
  ctrl(u'k');
  ASSERT_TRUE(pad.visible());
  // The keypad sits between the entries and the soft keys.
  EXPECT_GT(pad.bounds().bottom - pad.bounds().top, 40);
  EXPECT_LE(pad.bounds().bottom, 320 - 12);

  type("2");
  pressKey(u"Sym");
  EXPECT_EQ(pad.page(), KeypadPage::Signs);
  click(pad.keyRect(WString(1, CharCode::Pi)));
  EXPECT_EQ(text(), WString(u"2") + CharCode::Pi);
  click(pad.keyRect(WString(1, CharCode::SquareRoot) + u"("));
  pressKey(u"123");
  pressKey(u"9");
  pressKey(u")");
  EXPECT_EQ(text(), WString(u"2") + CharCode::Pi + CharCode::SquareRoot + u"(9)");

  // Editing keys: Back, the cursor, Line.
  pressKey(u"Back");
  pressKey(u"\u2190");
  pressKey(u"Back");
  EXPECT_EQ(text(), WString(u"2") + CharCode::Pi + CharCode::SquareRoot + u"9");
  pressKey(u"Line");
  EXPECT_EQ(m_app.entries().selectedEntry()->rows.size(), 2u);

  // Letters page with the case key.
  pressKey(u"abc");
  pressKey(u"aA");
  pressKey(u"Q");
  pressKey(u"Aa");
  pressKey(u"q");
  EXPECT_EQ(m_app.entries().selectedEntry()->rows[1].text, u"Qq9");

  // A press released on another key types nothing.
  Rect a = pad.keyRect(u"q"), b = pad.keyRect(u"w");
  m_window.push(InputEvent::pointer(InputType::PointerDown, a.left + 2, a.top + 2));
  m_window.push(InputEvent::pointer(InputType::PointerUp, b.left + 2, b.top + 2));
  run();
  EXPECT_EQ(m_app.entries().selectedEntry()->rows[1].text, u"Qq9");

  ctrl(u'k');
  EXPECT_FALSE(pad.visible());
}

TEST_F(InputPanelsTest, CatalogInsertsTheChosenNameAndClosesOnEscape) {
  type("2*");
  ctrl(u'l');
  CatalogPanel& catalog = m_screen->catalog();
  ASSERT_TRUE(catalog.isOpen());
  EXPECT_TRUE(m_screen->modalOpen());
  EXPECT_EQ(catalog.group(), CatalogGroup::Functions);

  // Typing narrows the list; text that matches nothing is not taken.
  type("normalc");
  EXPECT_EQ(catalog.filter(), u"normalc");
  ASSERT_EQ(catalog.shown().size(), 1u);
  EXPECT_EQ(catalog.shown()[0].help, u"lower, upper, mu, sigma");
  type("zz");
  EXPECT_EQ(catalog.filter(), u"normalc");
  press(Key::Enter);
  EXPECT_FALSE(catalog.isOpen());
  EXPECT_EQ(text(), u"2*NormalCdf(");

  // Pointer: a tab changes the group, a second press on a name inserts it.
  ctrl(u'l');
  EXPECT_TRUE(catalog.filter().empty());
  click(catalog.groupRect(CatalogGroup::Keywords));
  EXPECT_EQ(catalog.group(), CatalogGroup::Keywords);
  ASSERT_TRUE(catalog.select(u"loop"));
  Rect row = catalog.itemRect(catalog.selected());
  click(row);
  EXPECT_EQ(text(), u"2*NormalCdf(loop(");

  // Escape inserts nothing; the variables page is empty without a source.
  ctrl(u'l');
  press(Key::Right);
  EXPECT_EQ(catalog.group(), CatalogGroup::Variables);
  EXPECT_TRUE(catalog.shown().empty());
  press(Key::Enter);
  EXPECT_TRUE(catalog.isOpen());
  press(Key::Escape);
  EXPECT_FALSE(catalog.isOpen());
  EXPECT_EQ(text(), u"2*NormalCdf(loop(");
}

TEST_F(InputPanelsTest, DebugModeAlsoListsTheHiddenBuiltIns) {
  m_screen->runCommand(Command::OpenCatalog);
  EXPECT_FALSE(m_screen->catalog().select(u"Simplify"));
  press(Key::Escape);
  m_app.setDebugMode(true);
  m_screen->runCommand(Command::OpenCatalog);
  EXPECT_TRUE(m_screen->catalog().select(u"Simplify"));
}

TEST_F(InputPanelsTest, CatalogListsTheNotebooksScripts) {
  Entry& e = *m_app.entries().selectedEntry();
  e.type = EntryType::Script;
  e.codeName = u"area";
  e.parameters = u"r";
  m_app.insertEntry();
  run();
  m_screen->runCommand(Command::OpenCatalog);
  CatalogPanel& catalog = m_screen->catalog();
  click(catalog.groupRect(CatalogGroup::Scripts));
  ASSERT_EQ(catalog.shown().size(), 1u);
  EXPECT_EQ(catalog.shown()[0].insert, u"area(");
  press(Key::Enter);
  EXPECT_EQ(text(), u"area(");
}

}  // namespace
}  // namespace vantrel
