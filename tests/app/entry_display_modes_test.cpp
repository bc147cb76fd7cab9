// The display of an evaluated entry follows the modes the entry ran in: the
// decimal form of degrees;sin(31) is sin(31°), and a result that depends on
// the angle unit carries the "Deg" or "Rad" marker. Expected decimals are
// sin(31°) = 0.515038…, sin(31) = −0.404037… and cos(31°) = 0.857167…
// (python3-mpmath).
#include "app/engine.h"

#include "app/application.h"
#include "support/temp_folder.h"
#include "ui/platform/key_value_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

class EntryDisplayModesTest : public ::testing::Test {
 protected:
  EntryDisplayModesTest()
      : m_dir("vantrel-display-modes"), m_app(m_store, m_engine.evaluator(), m_dir / "home", m_dir / "docs") {
    m_app.startUp();
  }
  ~EntryDisplayModesTest() override { m_app.shutDown(); }

  // Evaluates entry 0 with `text` `times` times; what it showed each time.
  std::vector<std::string> evaluateRepeatedly(const char16_t* text, int times) {
    m_app.entries().at(0).setText(text);
    std::vector<std::string> seen;
    for (int i = 0; i < times; ++i) {
      m_app.evaluate(0, true);
      const Entry& e = m_app.entries().at(0);
      seen.push_back(e.view ? toUtf8(e.view->text()) : "<" + toUtf8(e.result.message) + ">");
    }
    return seen;
  }

  TempFolder m_dir;
  MemoryKeyValueStore m_store;
  Engine m_engine;
  Application m_app;
};

TEST_F(EntryDisplayModesTest, TheDecimalDisplayUsesTheEntrysAngleMode) {
  struct Case {
    const char16_t* text;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {u"degrees;sin(31)", {"sin(31)", "0.51504"}},
      // The setting word lasted one evaluation. (With Smart Solve an entry
      // that evaluates to its own text shows its decimal value at once.)
      {u"sin(31)", {"-0.40404", "-0.40404"}},
      {u"degrees\ncos(31)", {"cos(31)", "0.85717"}},
      {u"radians;sin(31)", {"sin(31)", "-0.40404"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.text));
    EXPECT_EQ(evaluateRepeatedly(c.text, 2), c.shown);
  }
}

TEST_F(EntryDisplayModesTest, AngleResultsCarryTheMarkerOfTheirUnit) {
  struct Case {
    const char16_t* text;
    const char16_t* marker;
  };
  const Case cases[] = {
      {u"degrees;sin(30)", u"Deg"},  // an exact value depends on the unit too
      {u"degrees;sin(31)", u"Deg"},  // so does a call kept exact
      {u"sin(1.5)", u"Rad"},
      {u"acos(0.3)+1", u"Rad"},
      {u"sinh(1.5)", u""},
      {u"2+3", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.text));
    m_app.entries().at(0).setText(c.text);
    m_app.evaluate(0, true);
    EXPECT_EQ(m_app.entries().at(0).angleMarker, c.marker);
  }
  // The marker goes with the result when the entry is cleared.
  m_app.entries().at(0).clearResult();
  EXPECT_TRUE(m_app.entries().at(0).angleMarker.empty());
}

}  // namespace
}  // namespace vantrel
