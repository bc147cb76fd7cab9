// The graph page over the notebook: a plot entry opens it, keys move and
// zoom its window, Escape goes back, and the window the user left is saved
// with the notebook and comes back when the entry is plotted again.
#include "screen_fixture.h"

#include "ui/screens/graph_screen.h"

namespace vantrel {
namespace {

class GraphScreenTest : public ScreenFixture {
 protected:
  GraphScreenTest() : ScreenFixture("vantrel-graph-screen", 240, 240) { run(); }

  GraphScreen* graph() const { return dynamic_cast<GraphScreen*>(m_screen->topView()); }
};

TEST_F(GraphScreenTest, PlotEntryOpensItsGraphAndKeepsItsWindow) {
  type("Plot(x^2)");
  press(Key::Enter);
  ASSERT_NE(graph(), nullptr);
  EXPECT_EQ(graph()->title(), u"Function 2D");
  const GraphView& view = graph()->page().view();
  EXPECT_EQ(view.xMin, -5);
  const uint64_t before = frameHash();
  // Zoom in (Tab to the Zoom tool, Up), then move right.
  press(Key::Tab);
  press(Key::Up);
  press(Key::Right);
  EXPECT_DOUBLE_EQ(view.xMin, -1.25);
  EXPECT_DOUBLE_EQ(view.xMax, 3.75);
  EXPECT_NE(frameHash(), before);
  press(Key::Escape);
  EXPECT_EQ(m_screen->topView(), nullptr);

  // The entry became a plot entry with the window the user left.
  const Entry& entry = m_app.entries().at(0);
  EXPECT_EQ(entry.type, PageKind::Function2D);
  ASSERT_FALSE(entry.graphSettings.empty());
  EXPECT_DOUBLE_EQ(entry.graphSettings[0], -1.25);

  // Saved and opened again, the graph comes back as it was.
  const FilePath path = m_dir / "graph.vt";
  ASSERT_TRUE(m_app.saveAs(path));
  ASSERT_TRUE(m_app.openNotebook(path));
  ASSERT_EQ(m_app.entries().at(0).type, PageKind::Function2D);
  m_app.entries().select(0);
  m_screen->pressSoftKey(u"Solve");
  ASSERT_NE(graph(), nullptr);
  EXPECT_DOUBLE_EQ(graph()->page().view().xMin, -1.25);
  EXPECT_DOUBLE_EQ(graph()->page().view().xMax, 3.75);
}

TEST_F(GraphScreenTest, WindowFieldsAreEdited) {
  type("Plot(x^3)");
  press(Key::Enter);
  ASSERT_NE(graph(), nullptr);
  press(Key::Enter);  // edit "x-min="
  type("-2π");
  press(Key::Enter);
  type("1");
  press(Key::Tab);  // "x-max=" applied, on to "y-min="
  type("x+");
  press(Key::Enter);  // refused: stays on "y-min="
  const GraphView& view = graph()->page().view();
  EXPECT_DOUBLE_EQ(view.xMin, -2 * 3.141592653589793);
  EXPECT_DOUBLE_EQ(view.xMax, 1);
  EXPECT_EQ(view.yMin, -5);
  press(Key::Backspace);
  press(Key::Backspace);
  type("-1");
  press(Key::Enter);
  EXPECT_EQ(view.yMin, -1);
  press(Key::Escape);  // stops editing, the graph stays
  ASSERT_NE(graph(), nullptr);
  press(Key::Escape);
  EXPECT_EQ(m_screen->topView(), nullptr);
}

TEST_F(GraphScreenTest, PlotKeyOnAnExpressionAndFailures) {
  type("sin(x)");
  press(Key::Enter, Modifier::Ctrl);
  ASSERT_NE(graph(), nullptr);
  press(Key::Escape);
  // A plain evaluation of an expression opens nothing.
  type("x^2");
  press(Key::Enter);
  EXPECT_EQ(m_screen->topView(), nullptr);
  // A failing plot command shows its message under the entry.
  type("Plot(sin(x),[2,0,1])");
  const int index = m_app.entries().selected();
  press(Key::Enter);
  EXPECT_EQ(m_screen->topView(), nullptr);
  const Entry& failed = m_app.entries().at(index);
  EXPECT_EQ(failed.result.status, EntryStatus::Error);
  EXPECT_EQ(failed.result.message, u"Graphing variables can only be letters");
}

}  // namespace
}  // namespace vantrel
