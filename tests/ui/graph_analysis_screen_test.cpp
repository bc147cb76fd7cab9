// Analysis, trace and the table of values on the graph screen, driven by
// keys: the marker keys select the first point, the arrow keys go through
// them, Ctrl+C copies, the menu key's menu switches kinds, Tab reaches
// Trace and Table.
#include "screen_fixture.h"

#include "ui/screens/graph_screen.h"

namespace vantrel {
namespace {

class GraphAnalysisScreenTest : public ScreenFixture {
 protected:
  GraphAnalysisScreenTest() : ScreenFixture("vantrel-graph-analysis", 320, 320) { run(); }

  GraphScreen* graph() const { return dynamic_cast<GraphScreen*>(m_screen->topView()); }
};

TEST_F(GraphAnalysisScreenTest, KeysSelectCopyTraceAndTabulate) {
  type("Plot(x^2-2)");
  press(Key::Enter);
  ASSERT_NE(graph(), nullptr);
  GraphView& view = graph()->page().view();
  const uint64_t plain = frameHash();

  type("z");  // zeros on, the first selected
  ASSERT_EQ(view.analysis.selection().kind, AnalysisKind::Zero);
  ctrl(u'c');
  EXPECT_EQ(m_window.clipboard().text(), u"-1.4142135623731");
  press(Key::Right);
  ctrl(u'c');
  EXPECT_EQ(m_window.clipboard().text(), u"1.4142135623731");
  EXPECT_NE(frameHash(), plain);  // markers and the label
  EXPECT_EQ(view.xMin, -5);       // the arrow went to the markers, not the window

  // The menu key's menu: its first entry switches the minima on.
  press(Key::Menu);
  press(Key::Enter);
  EXPECT_TRUE(view.analysis.minima);
  EXPECT_EQ(view.analysis.selection().kind, AnalysisKind::Minimum);
  type("nz");  // both off again: no markers, no selection
  EXPECT_FALSE(view.analysis.hasSelection());
  EXPECT_EQ(frameHash(), plain);

  // Tab: Zoom, then Trace; the arrows move the cross.
  press(Key::Tab);
  press(Key::Tab);
  ASSERT_EQ(view.tool, GraphTool::Trace);
  press(Key::Right);
  ASSERT_TRUE(view.trace.hasPoint());
  EXPECT_GT(view.trace.x(), 0);
  EXPECT_EQ(view.xMin, -5);
  ctrl(u'c');
  EXPECT_EQ(m_window.clipboard().text().substr(0, 1), u"[");

  // Focus, then Table: Down moves Start by Step; Enter edits the fields.
  press(Key::Tab);
  press(Key::Tab);
  ASSERT_EQ(view.tool, GraphTool::Table);
  const uint64_t table = frameHash();
  press(Key::Down);
  EXPECT_EQ(graph()->table().start(), 1);
  EXPECT_NE(frameHash(), table);
  press(Key::Enter);  // "Start="
  type("10");
  press(Key::Enter);  // on to "Step="
  type("0.5");
  press(Key::Enter);
  EXPECT_EQ(graph()->table().start(), 10);
  EXPECT_EQ(graph()->table().step(), 0.5);
  EXPECT_EQ(graph()->table().row(graph()->page(), 2)[1], u"119");
  press(Key::Escape);  // stops editing
  press(Key::Escape);
  EXPECT_EQ(m_screen->topView(), nullptr);
}

}  // namespace
}  // namespace vantrel
