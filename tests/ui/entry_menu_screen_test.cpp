// The page kinds of the entry menu: its groups, and what picking a kind does
// to the selected entry in the window.
#include "ui/screens/notebook_screen.h"

#include "graphing/plot_command.h"
#include "screen_fixture.h"

namespace vantrel {
namespace {

class EntryMenuScreenTest : public ScreenFixture {
 protected:
  EntryMenuScreenTest() : ScreenFixture("vantrel-entry-menu", 320, 240) { run(); }

  EntryList& entries() { return m_app.entries(); }
  Entry& selected() { return *m_app.entries().selectedEntry(); }

  // Opens the entry menu and clicks `label` in the submenu `group`.
  void choose(WStringView group, WStringView label) {
    press(Key::F10, Modifier::Shift);
    const PopupMenu& menu = m_screen->menu();
    ASSERT_TRUE(menu.isOpen());
    ASSERT_NO_FATAL_FAILURE(clickItem(menu, group));
    ASSERT_NE(menu.submenu(), nullptr) << toUtf8(group);
    ASSERT_NO_FATAL_FAILURE(clickItem(*menu.submenu(), label));
    EXPECT_FALSE(menu.isOpen());
  }
  void clickItem(const PopupMenu& menu, WStringView label) {
    for (size_t i = 0; i < menu.items().size(); ++i)
      if (menu.items()[i].label == label) return click(menu.itemRect(int(i)));
    FAIL() << "no menu item " << toUtf8(label);
  }
  WString shownTitle() { return m_screen->topView() ? m_screen->topView()->title() : WString(u"(none)"); }
  std::vector<EntryRow> rows(std::initializer_list<std::pair<const char16_t*, const char16_t*>> list) {
    std::vector<EntryRow> out;
    for (auto [label, text] : list) out.push_back({label, text});
    return out;
  }
};

TEST_F(EntryMenuScreenTest, EveryKindIsOfferedUnderItsGroup) {
  struct Group {
    const char16_t* name;
    std::vector<std::pair<const char16_t*, int>> kinds;
  };
  const Group expected[] = {
      {u"Scripting", {{u"Script", 2}, {u"Include", 4}}},
      {u"2D",
       {{u"Function", 10}, {u"Parametric", 11}, {u"Implicit", 12}, {u"Polar", 13}, {u"Contour", 14},
        {u"Vector", 17}, {u"Fractal", 60}, {u"Image", 70}}},
      {u"3D", {{u"Function", 40}, {u"Parametric", 41}, {u"Spherical", 42}, {u"Cylindrical", 43}}},
      {u"Statistics",
       {{u"Regression", 20}, {u"Histogram", 21}, {u"Box", 22}, {u"Probability", 23}, {u"List", 24},
        {u"List3D", 25}}},
  };
  press(Key::F10, Modifier::Shift);
  const PopupMenu& menu = m_screen->menu();
  ASSERT_TRUE(menu.isOpen());
  for (const Group& group : expected) {
    SCOPED_TRACE(toUtf8(group.name));
    const MenuItem* item = nullptr;
    for (const MenuItem& m : menu.items())
      if (m.label == group.name) item = &m;
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->submenu.size(), group.kinds.size());
    for (size_t i = 0; i < group.kinds.size(); ++i) {
      EXPECT_EQ(item->submenu[i].label, group.kinds[i].first);
      EXPECT_EQ(item->submenu[i].command, Command::ChoosePageKind + group.kinds[i].second);
      EXPECT_TRUE(item->submenu[i].enabled);
    }
  }
  // By the keyboard: "2" opens "2D", Down and Enter pick "Parametric" on the
  // empty entry, which gets its two lines.
  type("2");
  ASSERT_NE(menu.submenu(), nullptr);
  EXPECT_EQ(menu.submenu()->items()[size_t(menu.submenu()->highlighted())].label, u"Function");
  press(Key::Left);  // back to the entry menu, still open
  EXPECT_TRUE(menu.isOpen());
  EXPECT_EQ(menu.submenu(), nullptr);
  press(Key::Right);
  ASSERT_NE(menu.submenu(), nullptr);
  press(Key::Down);
  press(Key::Enter);
  EXPECT_FALSE(menu.isOpen());
  EXPECT_EQ(selected().type, PageKind::Parametric2D);
  EXPECT_EQ(selected().rows, rows({{u"x=", u""}, {u"y=", u""}}));
  EXPECT_EQ(m_screen->viewCount(), 0);  // nothing to draw yet
  // Typed into, the lines are a parametric curve for the "Plot" key.
  type("cos(u)");
  press(Key::Down);
  type("sin(u)");
  press(Key::Enter, Modifier::Ctrl);
  EXPECT_EQ(shownTitle(), u"Parametric 2D");
}

TEST_F(EntryMenuScreenTest, AKindPickedForAnEntryShowsItInThatPage) {
  // Parametric 2D: the one-line list becomes the lines "x=" and "y=".
  type("[cos(u),sin(u)]");
  choose(u"2D", u"Parametric");
  EXPECT_EQ(selected().rows, rows({{u"x=", u"cos(u)"}, {u"y=", u"sin(u)"}}));
  EXPECT_EQ(shownTitle(), u"Parametric 2D");
  press(Key::Escape);
  EXPECT_EQ(entries().selected(), 0);  // the selection stays on the entry
  // Another one-line entry keeps its text in "x=" and waits for "y=".
  m_screen->runCommand(Command::InsertEntry);
  type("t^2");
  choose(u"2D", u"Parametric");
  EXPECT_EQ(selected().rows, rows({{u"x=", u"t^2"}, {u"y=", u""}}));
  EXPECT_EQ(m_screen->viewCount(), 0);
  EXPECT_EQ(m_screen->editor().rows(), (std::vector<WString>{u"t^2", u""}));

  // Parametric 3D gives three lines; the 3D function page takes x*y as z.
  m_screen->runCommand(Command::InsertEntry);
  type("[cos(u),sin(u),u/4]");
  choose(u"3D", u"Parametric");
  EXPECT_EQ(selected().rows, rows({{u"x=", u"cos(u)"}, {u"y=", u"sin(u)"}, {u"z=", u"u/4"}}));
  EXPECT_EQ(shownTitle(), u"Parametric 3D");
  press(Key::Escape);
  m_screen->runCommand(Command::InsertEntry);
  type("x*y");
  choose(u"3D", u"Function");
  EXPECT_EQ(shownTitle(), u"Function 3D");
  EXPECT_EQ(selected().type, PageKind::Function3D);
  press(Key::Escape);
  // The same entry as a 2D contour plot: a different kind, a new page.
  choose(u"2D", u"Contour");
  EXPECT_EQ(shownTitle(), u"Contour 2D");
  EXPECT_EQ(selected().rows, rows({{u"", u"x*y"}}));  // other kinds leave the lines as they are
  press(Key::Escape);

  // A statistics kind on a list.
  m_screen->runCommand(Command::InsertEntry);
  type("[1,2,2,3,3,3,4]");
  choose(u"Statistics", u"Histogram");
  EXPECT_EQ(shownTitle(), u"Histogram");
  EXPECT_EQ(selected().type, PageKind::Histogram);
  press(Key::Escape);
  // A page that cannot show the result says so under the entry; a
  // statistics page given no data it knows leaves the plain result.
  m_screen->runCommand(Command::InsertEntry);
  type("[[1,2],[3]]");
  choose(u"2D", u"Image");
  EXPECT_EQ(m_screen->viewCount(), 0);
  EXPECT_EQ(selected().result.status, EntryStatus::Error);
  EXPECT_EQ(selected().result.functionName, u"Plot");
  m_screen->runCommand(Command::InsertEntry);
  type("sin(x)");
  choose(u"Statistics", u"Box");
  EXPECT_EQ(m_screen->viewCount(), 0);
  EXPECT_EQ(selected().result.status, EntryStatus::Ok);
  EXPECT_EQ(selected().type, PageKind::Box);
}

TEST_F(EntryMenuScreenTest, ScriptingKindsAndNewEntriesOfAKind) {
  type("x*x*x");
  choose(u"Scripting", u"Script");
  EXPECT_EQ(selected().type, EntryType::Script);
  EXPECT_EQ(selected().text(), u"x*x*x");
  // An empty entry picked as an include gets the call to type the name into.
  m_screen->runCommand(Command::InsertEntry);
  choose(u"Scripting", u"Include");
  EXPECT_EQ(selected().type, EntryType::Include);
  EXPECT_EQ(selected().text(), u"include(\"\")");
  EXPECT_EQ(m_screen->editor().cursor(), (TextPosition{0, 9}));
  // The tutorials' command for a new entry of a kind gives what picking the
  // kind on an empty entry gives.
  const int before = entries().count();
  m_screen->runCommand(Command::InsertGraphEntry + PageKind::Parametric2D);
  EXPECT_EQ(entries().count(), before + 1);
  EXPECT_EQ(selected().type, PageKind::Parametric2D);
  EXPECT_EQ(selected().rows, rows({{u"x=", u""}, {u"y=", u""}}));
}

TEST_F(EntryMenuScreenTest, APlotOfVariablesNoGraphHasSaysSoAndKeepsThePage) {
  type("Plot(sin(x))");
  press(Key::Enter);
  ASSERT_EQ(shownTitle(), u"Function 2D");
  press(Key::Escape);
  Entry& e = entries().at(0);
  const std::vector<double> settings = e.graphSettings;
  press(Key::Up);
  m_screen->pressSoftKey(u"Clear");
  type("Plot(a*b*c)");
  press(Key::Enter);
  EXPECT_EQ(m_screen->viewCount(), 0);
  EXPECT_EQ(e.result.status, EntryStatus::Error);
  EXPECT_EQ(e.result.functionName, u"Plot");
  EXPECT_EQ(e.result.message, u"Unable to plot");
  EXPECT_EQ(e.type, PageKind::Function2D);
  EXPECT_EQ(e.graphSettings, settings);
}

}  // namespace
}  // namespace vantrel
