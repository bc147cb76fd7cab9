// The animation timer of the window: while an entry's graph with an
// animation is shown, each timer period advances the animation, evaluates the
// entry again and shows the new graph; without one the timer sleeps.
#include "screen_fixture.h"

#include "graphing/plot_command_draw.h"
#include "ui/screens/control_strip.h"
#include "ui/screens/graph_screen.h"

namespace vantrel {
namespace {

class GraphAnimationTest : public ScreenFixture {
 protected:
  GraphAnimationTest() : ScreenFixture("vantrel-graph-animation", 240, 240) { run(); }

  // The graph, under the strip of the entry's controls when it has some.
  GraphScreen* graph() const {
    if (auto* strip = dynamic_cast<ControlStripView*>(m_screen->topView()))
      return dynamic_cast<GraphScreen*>(&strip->graph());
    return dynamic_cast<GraphScreen*>(m_screen->topView());
  }
};

TEST_F(GraphAnimationTest, TicksAdvanceTheAnimationAndRedrawTheGraph) {
  type("Animate(k, 0, 2); Animate(50); Plot(sin(x+k))");
  press(Key::Enter);
  ASSERT_NE(graph(), nullptr);
  EXPECT_EQ(m_screen->timerPeriod(), 50);
  const Entry& entry = m_app.entries().at(0);
  ASSERT_TRUE(entry.drawing);
  m_screen->render();
  const uint64_t first = frameHash();
  // Before a period has passed nothing moves.
  const uint64_t start = m_window.ticks();
  EXPECT_FALSE(m_screen->tick(start));
  EXPECT_TRUE(m_screen->tick(start + 50));
  EXPECT_EQ(entry.drawing->controls.at(0).value, 1);
  ASSERT_NE(graph(), nullptr);
  m_screen->render();
  EXPECT_NE(frameHash(), first);
  EXPECT_TRUE(m_screen->tick(start + 100));
  EXPECT_TRUE(m_screen->tick(start + 150));
  EXPECT_EQ(entry.drawing->controls.at(0).value, 0);  // started again
  m_screen->render();
  EXPECT_EQ(frameHash(), first);
  // Closing the graph stops the timer.
  press(Key::Escape);
  EXPECT_EQ(m_screen->timerPeriod(), 0);
  EXPECT_FALSE(m_screen->tick(start + 1000));
}

TEST_F(GraphAnimationTest, GraphsWithoutAnimationDoNotTick) {
  type("Plot(sin(x))");
  press(Key::Enter);
  ASSERT_NE(graph(), nullptr);
  EXPECT_EQ(m_screen->timerPeriod(), 0);
  EXPECT_FALSE(m_screen->tick(m_window.ticks() + 1000));
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

class EntryMenuPlotTest : public ScreenFixture {
 protected:
  EntryMenuPlotTest() : ScreenFixture("vantrel-entry-menu-plot", 240, 240) { run(); }
};

TEST_F(EntryMenuPlotTest, ThePlotItemGraphsTheEntryAsThePlotKeyDoes) {
  type("x^2+y^2=4");
  m_screen->pressSoftKey(u"Entry");
  ASSERT_TRUE(m_screen->menu().isOpen());
  EXPECT_EQ(m_screen->menu().items().front().label, u"Plot");
  m_screen->runCommand(m_screen->menu().items().front().command);
  auto* graph = dynamic_cast<GraphScreen*>(m_screen->topView());
  ASSERT_NE(graph, nullptr);
  // Smart Solve is off for the Plot key: the equation is an implicit graph.
  EXPECT_EQ(graph->title(), u"Implicit 2D");
}

}  // namespace
}  // namespace vantrel
