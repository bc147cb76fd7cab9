// The parameter-control strip under an entry's graph: its rows are drawn,
// pressing, dragging, the wheel and the keys change the values in steps
// within the range, and every change evaluates the entry again so the graph
// shows the new value; an animation's row follows the timer.
#include "screen_fixture.h"

#include "graphing/plot_command_draw.h"
#include "ui/screens/control_strip.h"
#include "ui/screens/graph_screen.h"
#include "ui/screens/graph_screen_page.h"

namespace vantrel {
namespace {

class ControlStripTest : public ScreenFixture {
 protected:
  ControlStripTest() : ScreenFixture("vantrel-control-strip", 240, 300) { run(); }

  ControlStripView* strip() const { return dynamic_cast<ControlStripView*>(m_screen->topView()); }
  double value(size_t index) { return m_app.entries().at(0).drawing->controls.at(index).value; }
  std::string result() { return toUtf8(m_app.entries().at(0).view->text()); }
  uint64_t graphHash() const { return frameHash(strip()->pageRect()); }
  void pointer(InputType type, int x, int y) {
    m_window.push(InputEvent::pointer(type, x, y));
    run();
  }
  // The x of a scroll bar's value at `t` in [0, 1] of its length.
  int barX(int row, double t) const {
    Rect bar = strip()->barRect(row);
    return bar.left + int(t * (bar.right - bar.left - 1) + 0.5);
  }
};

TEST_F(ControlStripTest, TheScrollBarChangesItsVariableAndTheGraph) {
  // What a user types: the control on one line, the function on the next.
  type("Scroll(a,1,10,1)");
  press(Key::Enter, Modifier::Shift);
  type("sin(a*x)");
  press(Key::Enter, Modifier::Ctrl);
  ASSERT_NE(strip(), nullptr);
  EXPECT_NE(dynamic_cast<GraphScreen*>(&strip()->graph()), nullptr);
  EXPECT_EQ(strip()->title(), u"Function 2D");
  // One row under the graph, which keeps the rest of the window.
  const Rect row = strip()->rowRect(0);
  EXPECT_EQ(row.bottom, 300);
  EXPECT_LE(strip()->pageRect()->bottom, row.top);
  EXPECT_EQ(value(0), 1);
  const uint64_t atOne = graphHash();
  const uint64_t stripAtOne = frameHash(row);

  // A press at the end of the bar goes to the maximum.
  pointer(InputType::PointerDown, barX(0, 1.0), (row.top + row.bottom) / 2);
  pointer(InputType::PointerUp, barX(0, 1.0), (row.top + row.bottom) / 2);
  EXPECT_EQ(value(0), 10);
  EXPECT_EQ(result(), "sin(10x)");
  EXPECT_NE(graphHash(), atOne);
  EXPECT_NE(frameHash(row), stripAtOne);

  // A drag follows the pointer in whole steps, beyond the bar it stays at the ends.
  const int y = (row.top + row.bottom) / 2;
  pointer(InputType::PointerDown, barX(0, 0.0), y);
  EXPECT_EQ(value(0), 1);
  pointer(InputType::PointerMove, barX(0, 4.2 / 9), y);
  EXPECT_EQ(value(0), 5);
  EXPECT_EQ(result(), "sin(5x)");
  pointer(InputType::PointerMove, barX(0, 0.0) - 50, y - 80);  // off the strip, still dragging
  EXPECT_EQ(value(0), 1);
  EXPECT_EQ(graphHash(), atOne);
  pointer(InputType::PointerUp, barX(0, 0.0) - 50, y - 80);
  // After the drag, moves over the graph are the graph's again.
  pointer(InputType::PointerMove, barX(0, 1.0), y);
  EXPECT_EQ(value(0), 1);

  // Keys: one step, ten steps (clamped), the ends.
  press(Key::Right, Modifier::Ctrl);
  EXPECT_EQ(value(0), 2);
  EXPECT_EQ(result(), "sin(2x)");
  press(Key::Right, Modifier::Ctrl | Modifier::Shift);
  EXPECT_EQ(value(0), 10);
  press(Key::Home, Modifier::Ctrl);
  EXPECT_EQ(value(0), 1);
  press(Key::Left, Modifier::Ctrl);
  EXPECT_EQ(value(0), 1);
  EXPECT_EQ(graphHash(), atOne);
  EXPECT_EQ(frameHash(row), stripAtOne);
  // The wheel over the bar steps it.
  pointer(InputType::PointerMove, barX(0, 0.5), y);
  InputEvent wheel;
  wheel.type = InputType::Wheel;
  wheel.y = 3;
  m_window.push(wheel);
  run();
  EXPECT_EQ(value(0), 4);
  // Plain arrows still move the graph, not the control.
  press(Key::Right);
  EXPECT_EQ(value(0), 4);
  // Escape closes graph and strip; the value stays with the entry.
  press(Key::Escape);
  EXPECT_EQ(m_screen->topView(), nullptr);
  press(Key::Up);
  press(Key::Enter, Modifier::Ctrl);
  ASSERT_NE(strip(), nullptr);
  EXPECT_EQ(value(0), 4);
}

TEST_F(ControlStripTest, StepsThatDoNotDivideTheRangeStillReachItsEnd) {
  type("Scroll(a,0,1,0.3); Plot(a*x)");
  press(Key::Enter);
  ASSERT_NE(strip(), nullptr);
  std::vector<double> seen;
  for (int i = 0; i < 5; ++i) {
    press(Key::Right, Modifier::Ctrl);
    seen.push_back(value(0));
  }
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_NEAR(seen[0], 0.3, 1e-12);
  EXPECT_NEAR(seen[2], 0.9, 1e-12);
  EXPECT_EQ(seen[3], 1);
  EXPECT_EQ(seen[4], 1);
  press(Key::Left, Modifier::Ctrl);
  EXPECT_NEAR(value(0), 0.9, 1e-12);
  // A bar pressed near its end takes the end itself.
  strip()->setValue(0, 0.99);
  EXPECT_EQ(value(0), 1);
  // Steps too fine to count still let the bar move.
  press(Key::Escape);
  type("Scroll(a,0,10^300,10^-300); Plot(a*x)");
  press(Key::Enter);
  ASSERT_NE(strip(), nullptr);
  strip()->setValue(0, 5e299);
  EXPECT_EQ(strip()->drawing().controls.at(0).value, 5e299);
}

TEST_F(ControlStripTest, CheckBoxesFlipAndAnimationsMoveOnTheTimer) {
  type("CheckBox(b); Animate(k,0,2); Plot(b*sin(x+k)+1)");
  press(Key::Enter);
  ControlStripView* view = strip();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(m_app.entries().at(0).drawing->controls.size(), 2u);
  EXPECT_TRUE(view->barRect(0).empty());  // a check box has no bar
  EXPECT_EQ(value(0), 0);
  const uint64_t unchecked = graphHash();
  click(view->rowRect(0));
  EXPECT_EQ(value(0), 1);
  EXPECT_NE(graphHash(), unchecked);
  // Keys reach the second row; an animation is not moved by hand.
  press(Key::Down, Modifier::Ctrl);
  EXPECT_EQ(view->focus(), 1);
  press(Key::Right, Modifier::Ctrl);
  EXPECT_EQ(value(1), 0);
  press(Key::Up, Modifier::Ctrl);
  press(Key::Left, Modifier::Ctrl);
  EXPECT_EQ(value(0), 0);
  press(Key::End, Modifier::Ctrl);
  EXPECT_EQ(value(0), 1);

  // Each timer period moves the animation; its row and the graph follow,
  // and the strip stays the same view.
  const Rect animRow = view->rowRect(1);
  const uint64_t graphAt0 = graphHash();
  const uint64_t rowAt0 = frameHash(animRow);
  const uint64_t start = m_window.ticks();
  ASSERT_TRUE(m_screen->tick(start + 40));
  m_screen->render();
  EXPECT_EQ(strip(), view);
  EXPECT_EQ(value(1), 1);
  EXPECT_NE(graphHash(), graphAt0);
  EXPECT_NE(frameHash(animRow), rowAt0);
  ASSERT_TRUE(m_screen->tick(start + 80));
  ASSERT_TRUE(m_screen->tick(start + 120));
  EXPECT_EQ(value(1), 0);  // from the start again
  m_screen->render();
  EXPECT_EQ(graphHash(), graphAt0);
  EXPECT_EQ(frameHash(animRow), rowAt0);
}

TEST_F(ControlStripTest, AValueThatCannotBePlottedShowsWhyAndKeepsTheGraph) {
  type("Scroll(n,1,3); v=[1,2]; Plot(v(n)*x)");
  press(Key::Enter);
  ASSERT_NE(strip(), nullptr);
  press(Key::Right, Modifier::Ctrl);
  const ModalView* graphAtTwo = &strip()->graph();
  const int rowTop = strip()->rowRect(0).top;
  press(Key::Right, Modifier::Ctrl);
  EXPECT_EQ(value(0), 3);
  EXPECT_EQ(toUtf8(strip()->message()), "v is out of bounds");
  // The message takes a row above the control; the graph of n = 2 stays.
  EXPECT_EQ(strip()->stripHeight(), 2 * (300 - rowTop));
  EXPECT_LE(strip()->pageRect()->bottom, 300 - strip()->stripHeight());
  EXPECT_EQ(&strip()->graph(), graphAtTwo);
  press(Key::Home, Modifier::Ctrl);
  EXPECT_TRUE(strip()->message().empty());
  EXPECT_EQ(strip()->stripHeight(), 300 - rowTop);
  EXPECT_NE(&strip()->graph(), graphAtTwo);
}

TEST_F(ControlStripTest, OtherPagesHaveTheStripAndPlainGraphsNone) {
  type("Scroll(a,1,3); Plot3D(a*x*y)");
  press(Key::Enter);
  ASSERT_NE(strip(), nullptr);
  EXPECT_NE(dynamic_cast<PageScreen*>(&strip()->graph()), nullptr);
  const uint64_t before = graphHash();
  press(Key::Right, Modifier::Ctrl);
  EXPECT_EQ(value(0), 2);
  EXPECT_NE(graphHash(), before);
  press(Key::Escape);
  type("Plot(sin(x))");
  press(Key::Enter);
  EXPECT_EQ(strip(), nullptr);
  EXPECT_NE(dynamic_cast<GraphScreen*>(m_screen->topView()), nullptr);
}

}  // namespace
}  // namespace vantrel
