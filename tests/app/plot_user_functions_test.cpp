// User functions of the notebook inside plotted expressions: a body that
// names only its parameters is compiled into the plot program (no call back
// into the host per sample); any other body is called through the host.
#include "app/application.h"
#include "app/engine.h"
#include "graphing/plot_evaluator.h"
#include "support/temp_folder.h"
#include "ui/platform/key_value_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vantrel {
namespace {

class PlotUserFunctionsTest : public ::testing::Test {
 protected:
  PlotUserFunctionsTest()
      : m_dir("vantrel-plot-functions"), m_app(m_store, m_engine.evaluator(), m_dir / "home", m_dir / "docs") {
    m_app.startUp();
  }
  ~PlotUserFunctionsTest() override { m_app.shutDown(); }

  void solve(const char16_t* text) {
    m_app.entries().selectedEntry()->setText(text);
    m_app.solveSelected();
  }
  static bool callsHost(const PlotEvaluator& e) {
    return std::any_of(e.program().begin(), e.program().end(),
                       [](const ProgramEntry& p) { return p.kind == ProgramEntryKind::UserFunction; });
  }

  TempFolder m_dir;
  MemoryKeyValueStore m_store;
  Engine m_engine;
  Application m_app;
};

TEST_F(PlotUserFunctionsTest, BodiesAreCompiledIntoThePlotProgram) {
  solve(u"f(x)=x^2+1");
  solve(u"g(a,b)=sin(a)*b");
  solve(u"h(t)=f(t)-g(t,t)");
  solve(u"k(x)=x+unknown");
  PlotEvaluator plot;
  ASSERT_TRUE(plot.compile(u"h(2x)+g(x,3)"));
  EXPECT_FALSE(callsHost(plot));
  plot.bind(0, u'x', 0.75);
  double y = 0;
  ASSERT_TRUE(plot.evaluate(y));
  const double t = 1.5;
  EXPECT_NEAR(y, (t * t + 1) - std::sin(t) * t + std::sin(0.75) * 3, 1e-14);

  // A body with another name goes through the host, and a sample where it
  // has no number fails.
  ASSERT_TRUE(plot.compile(u"k(x)"));
  EXPECT_TRUE(callsHost(plot));
  EXPECT_FALSE(plot.evaluate(y));
  EXPECT_FALSE(plot.compile(u"nothing(x)"));
  EXPECT_FALSE(plot.compile(u"f(x,1)"));
}

}  // namespace
}  // namespace vantrel
