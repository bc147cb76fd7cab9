// Parameter controls and drawing commands through the notebook's evaluation:
// the controls' variables are bound to their values for each evaluation and
// released after it, an animation advances on every tick and starts again at
// its end, and DrawWindow/DrawColor make the entry's image page.
#include "app/application.h"
#include "app/engine.h"
#include "app/plot_routing.h"
#include "graphing/plot_command.h"
#include "graphing/plot_command_draw.h"
#include "support/temp_folder.h"
#include "ui/platform/key_value_store.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

class PlotControlsTest : public ::testing::Test {
 protected:
  PlotControlsTest()
      : m_dir("vantrel-plot-controls"), m_app(m_store, m_engine.evaluator(), m_dir / "home", m_dir / "docs") {
    m_app.startUp();
  }
  ~PlotControlsTest() override { m_app.shutDown(); }

  // Puts the text into the first entry and evaluates it; its shown result.
  std::string evaluate(const char16_t* text) {
    Entry& entry = m_app.entries().at(0);
    if (text) entry.setText(text);
    m_app.evaluate(0, false);
    if (entry.result.status != EntryStatus::Ok) return "error: " + toUtf8(entry.result.message);
    return entry.view ? toUtf8(entry.view->text()) : "";
  }
  Entry& entry() { return m_app.entries().at(0); }

  TempFolder m_dir;
  MemoryKeyValueStore m_store;
  Engine m_engine;
  Application m_app;
};

TEST_F(PlotControlsTest, AnimationAdvancesItsVariableAndStartsAgain) {
  EXPECT_EQ(evaluate(u"Animate(k, 0, 2.5); k"), "0");
  ASSERT_TRUE(entry().drawing);
  EXPECT_EQ(entry().drawing->timerPeriod(), kDefaultTimerPeriod);
  std::vector<std::string> seen;
  for (int tick = 0; tick < 5; ++tick) {
    ASSERT_TRUE(entry().drawing->advance());
    seen.push_back(evaluate(nullptr));
  }
  // Steps of 1 up to the end itself, then from the start again.
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "2.5", "0", "1"}));
  // The binding ends with the evaluation: k is free in the notebook.
  m_app.entries().insert(1, m_app.notebook().makeEntry());
  m_app.entries().at(1).setText(u"k");
  m_app.evaluate(1, false);
  EXPECT_EQ(toUtf8(m_app.entries().at(1).view->text()), "k");
  // Animate(n) sets the period.
  evaluate(u"Animate(k, 0, 2); Animate(100); k");
  EXPECT_EQ(entry().drawing->timerPeriod(), 100);
}

TEST_F(PlotControlsTest, ControlsKeepTheirValuesAndVariablesComeBack) {
  EXPECT_EQ(evaluate(u"Scroll(a, 2, 10, 2); CheckBox([b, c], 1); [a, b, c]"), "[2,1,1]");
  // The notebook gives a a value of its own later.
  m_app.entries().insert(1, m_app.notebook().makeEntry());
  m_app.entries().at(1).setText(u"a = 7");
  m_app.evaluate(1, false);
  ASSERT_EQ(entry().drawing->controls.size(), 3u);
  entry().drawing->controls[0].value = 6;
  entry().drawing->controls[2].value = 0;
  // Evaluated again, the controls keep their values and the graph follows.
  EXPECT_EQ(evaluate(nullptr), "[6,1,0]");
  EXPECT_EQ(evaluate(u"Scroll(a, 2, 10, 2); CheckBox([b, c], 1); Plot(a*x)"), "Plot(6x)");
  std::unique_ptr<GraphPage> page = entryGraphPage(entry(), &m_app.notebook(), false);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->pageKind(), PageKind::Function2D);
  // A variable the notebook had gets its value back after the evaluation.
  m_app.entries().at(1).setText(u"a");
  m_app.evaluate(1, false);
  EXPECT_EQ(toUtf8(m_app.entries().at(1).view->text()), "7");
  // Commands that do not fit leave the call as typed.
  // (a is still bound to its control here: the strip of the evaluation before.)
  EXPECT_EQ(evaluate(u"Scroll(a, 2)"), "Scroll(6,2)");
  EXPECT_EQ(evaluate(u"Animate(q, 0, 1, 0)"), "Animate(q,0,1,0)");
}

TEST_F(PlotControlsTest, ControlsAreMadeForVariablesThatHaveValues) {
  // a, b, c and d have values in the notebook before the controls are made.
  m_app.entries().insert(1, m_app.notebook().makeEntry());
  m_app.entries().at(1).setText(u"a = 7; b = 0; c = 5; d = 3");
  m_app.evaluate(1, false);
  EXPECT_EQ(evaluate(u"Scroll(a, 1, 10); CheckBox([b, c], 1); Animate(d, 2, 4); [a, b, c, d]"), "[1,1,1,2]");
  ASSERT_EQ(entry().drawing->controls.size(), 4u);
  EXPECT_EQ(toUtf8(entry().drawing->controls[0].variable), "a");
  EXPECT_EQ(toUtf8(entry().drawing->controls[1].variable), "b");
  EXPECT_EQ(entry().drawing->controls[3].type, ControlType::Animate);
  entry().drawing->controls[0].value = 4;
  EXPECT_EQ(evaluate(u"Scroll(a, 1, 10); Plot(sin(a*x))"), "Plot(sin(4x))");
  // Only the variable argument is held: the range is evaluated as usual.
  EXPECT_EQ(evaluate(u"Scroll(b, c, c + 1); b"), "5");
  // Outside the control commands the names still give their values.
  m_app.entries().at(1).setText(u"[a, b, c, d]");
  m_app.evaluate(1, false);
  EXPECT_EQ(toUtf8(m_app.entries().at(1).view->text()), "[7,0,5,3]");
  // A user function of the control's name is only set aside while the entry runs.
  m_app.entries().at(1).setText(u"f(x) = x^2");
  m_app.evaluate(1, false);
  EXPECT_EQ(evaluate(u"Scroll(f, 1, 3); f"), "1");
  m_app.entries().at(1).setText(u"f(3)");
  m_app.evaluate(1, false);
  EXPECT_EQ(toUtf8(m_app.entries().at(1).view->text()), "9");
}

TEST_F(PlotControlsTest, DrawWindowMakesAnImagePage) {
  evaluate(u"DrawWindow(2); DrawColor(1); DrawColor(0, 0, 1); DrawColor([1, 0, 0]); DrawColor(0.5)");
  std::unique_ptr<GraphPage> page = entryGraphPage(entry(), &m_app.notebook(), false);
  ASSERT_TRUE(page);
  auto& image = static_cast<ImagePage&>(*page);
  EXPECT_EQ(entry().type, PageKind::Image);
  ASSERT_EQ(image.width(), 2);
  ASSERT_EQ(image.height(), 2);
  EXPECT_EQ(image.pixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(image.pixel(1, 0), 0xFF0000u);  // blue, as 0x00BBGGRR
  EXPECT_EQ(image.pixel(0, 1), 0x0000FFu);
  EXPECT_EQ(image.pixel(1, 1), 0x7F7F7Fu);
  // The fifth pixel of a 2 x 2 window fails; without DrawWindow nothing is drawn.
  EXPECT_EQ(evaluate(u"DrawWindow(2); DrawColor(1); DrawColor(1); DrawColor(1); DrawColor(1); DrawColor(1)"),
            "DrawColor(1)");
  EXPECT_EQ(evaluate(u"DrawColor(1)"), "DrawColor(1)");
  EXPECT_EQ(evaluate(u"DrawWindow(2, 0)"), "DrawWindow(2,0)");
  EXPECT_EQ(evaluate(u"Draw(x)"), "1");
  EXPECT_EQ(evaluate(u"Draw(x, 2)"), "Draw(x,2)");
}

}  // namespace
}  // namespace vantrel
