#include "app/notebook_evaluator.h"

#include "app/application.h"
#include "app/variable_catalog.h"
#include "support/temp_folder.h"
#include "ui/platform/key_value_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

// The real evaluator behind an application, entries typed one after another.
class NotebookEvaluatorTest : public ::testing::Test {
 protected:
  NotebookEvaluatorTest()
      : m_dir("vantrel-evaluator"), m_app(m_store, m_evaluator, m_dir / "home", m_dir / "docs") {
    m_app.startUp();
  }
  ~NotebookEvaluatorTest() override { m_app.shutDown(); }

  // Types `text` into the selected entry and solves it (which selects or
  // appends the next entry); returns the evaluated entry.
  const Entry& solve(const char16_t* text) {
    int index = m_app.entries().selected();
    m_app.entries().selectedEntry()->setText(text);
    m_app.solveSelected();
    return m_app.entries().at(index);
  }
  static WString shown(const Entry& e) { return e.view ? e.view->text() : WString(u"<no view>"); }

  TempFolder m_dir;
  MemoryKeyValueStore m_store;
  StackMachineEvaluator m_evaluator;
  Application m_app;
};

TEST_F(NotebookEvaluatorTest, EntriesShowTheirExactValues) {
  struct Case {
    const char16_t* input;
    const char16_t* shown;
  };
  const Case cases[] = {
      {u"12345+67", u"12412"},
      {u"1/3", u"1/3"},
      {u"2^10", u"1024"},
      {u"1\n2\n3*7", u"21"},  // a script's value is its last statement's
      {u"{1,2}+1", u"[2,3]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.input));
    const Entry& e = solve(c.input);
    EXPECT_TRUE(e.evaluated);
    EXPECT_EQ(e.result.status, EntryStatus::Ok) << toUtf8(e.result.message);
    EXPECT_EQ(shown(e), c.shown);
  }
}

TEST_F(NotebookEvaluatorTest, EvaluatingAgainAlternatesExactAndDecimalDisplay) {
  m_app.entries().selectedEntry()->setText(u"1/3");
  std::vector<WString> seen;
  for (int i = 0; i < 3; ++i) {
    m_app.evaluate(0, true);
    seen.push_back(shown(m_app.entries().at(0)));
  }
  EXPECT_EQ(seen, (std::vector<WString>{u"1/3", u"0.33333", u"1/3"}));
}

TEST_F(NotebookEvaluatorTest, VariablesAndUserFunctionsLastAcrossEntries) {
  EXPECT_EQ(shown(solve(u"x=5")), u"5");
  EXPECT_EQ(shown(solve(u"x+1")), u"6");
  solve(u"f(t)=t^2+x");
  EXPECT_EQ(shown(solve(u"f(3)")), u"14");
  // "ans" is the value of the entry before.
  EXPECT_EQ(shown(solve(u"ans*2")), u"28");
  // A new notebook forgets them.
  m_app.newNotebook();
  EXPECT_EQ(shown(solve(u"x+1")), u"x+1");
}

TEST_F(NotebookEvaluatorTest, TheCatalogListsTheNotebooksVariables) {
  VariableCatalog catalog(m_app.variables(), m_app.settings());
  EXPECT_TRUE(catalogItems(CatalogGroup::Variables, &m_app.notebook(), &catalog).empty());
  solve(u"x=5");
  solve(u"half=1/2");
  solve(u"f(t)=t^2");
  const std::vector<CatalogItem> expected = {
      {u"f", u"t^2", u"f"}, {u"half", u"1/2", u"half"}, {u"x", u"5", u"x"}};
  EXPECT_EQ(catalogItems(CatalogGroup::Variables, &m_app.notebook(), &catalog), expected);
}

TEST_F(NotebookEvaluatorTest, AnsOfAnEditedEntryIsNotItsOldValue) {
  solve(u"7");
  m_app.entries().at(0).setText(u"8");
  m_app.entries().at(0).clearResult();
  // The entry before has no value any more: "ans" gives 0 as with no entry.
  EXPECT_EQ(shown(solve(u"ans+1")), u"1");
}

TEST_F(NotebookEvaluatorTest, ErrorsBecomeTheEntrysResultState) {
  const Entry& syntax = solve(u"1\n2+*3");
  EXPECT_EQ(syntax.result.status, EntryStatus::Error);
  EXPECT_EQ(syntax.result.message, u"Syntax Error");
  EXPECT_EQ(syntax.result.line, 2);
  EXPECT_FALSE(syntax.view);

  const Entry& memory = solve(u"1:200000");
  EXPECT_EQ(memory.result.status, EntryStatus::OutOfMemory);
  EXPECT_EQ(memory.result.message, u"Out of memory");
  EXPECT_FALSE(memory.view);

  // The record was taken: the next entry evaluates cleanly.
  const Entry& next = solve(u"2+2");
  EXPECT_EQ(next.result.status, EntryStatus::Ok);
  EXPECT_EQ(shown(next), u"4");
}

TEST_F(NotebookEvaluatorTest, EscapeCancelsTheEvaluation) {
  m_app.setCancelPoll([] { return true; });
  const Entry& e = solve(u"x=1\nx+1");
  EXPECT_EQ(e.result.status, EntryStatus::Cancelled);
  EXPECT_FALSE(e.view);
  m_app.setCancelPoll({});
  EXPECT_EQ(shown(solve(u"x")), u"x");  // the cancelled entry assigned nothing
}

}  // namespace
}  // namespace vantrel
