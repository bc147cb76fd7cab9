// Out-of-memory injection through the notebook's evaluator: for each entry
// of a table, the node pool is made to fail after N allocations, for every N
// up to what the entry needs. Every run must end with "Out of memory" or the
// right result, never a crash, and leave the variables as they were before
// the entry or as the full run leaves them, never with a damaged value.
// Under the sanitizer build this also checks that no run leaks.
#include "app/engine.h"

#include "app/notebook.h"
#include "app/settings.h"
#include "core/node_pool.h"
#include "lang/variables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

// A notebook evaluated by a fresh engine, as vantrel-cli and the window do.
class Session {
 public:
  Session() { m_notebook.entries().clear(); }

  // Evaluates `text` as a new entry; its shown result or "error: message".
  std::string evaluate(const std::string& utf8) {
    Entry& e = m_notebook.entries().append(m_notebook.makeEntry());
    e.setText(fromTypedUtf8(utf8));
    EvaluationContext context;
    context.notebook = &m_notebook;
    context.settings = &m_settings;
    context.variables = &m_variables;
    m_engine.evaluator().evaluate(e, context);
    if (e.result.status != EntryStatus::Ok) return "error: " + toUtf8(e.result.message);
    return e.view ? toUtf8(e.view->text()) : "";
  }

 private:
  Engine m_engine;
  Settings m_settings;
  VariableTable m_variables;
  Notebook m_notebook;
};

struct Case {
  std::vector<std::string> setup;  // evaluated first, without failures
  std::string entry;               // evaluated with the failing pool
  std::string expected;            // its result without failures
  std::string check;               // shows the state the entry may change
  std::string before, after;          // check's result before and after the entry
};

const Case kCases[] = {
    {{}, "1/3+1/4", "7/12", "0", "0", "0"},
    {{"x=5"}, "x=x^2+2x+1", "36", "x", "5", "36"},
    {{"f(x)=x^2+1"}, "f(3)+f(a)", "a^2+11", "f(2)", "5", "5"},
    {{}, "g(x,y)=x*y+sin(x)", "x*y+sin(x)", "g(0,2)", "g(0,2)", "0"},
    {{"v=[1,2,3]"}, "v=v*2+[1,1,1]", "[3,5,7]", "v", "[1,2,3]", "[3,5,7]"},
    {{}, "[[1,2],[3,4]]^3", "[[37,54],[81,118]]", "0", "0", "0"},
    {{}, "s=0\nfor(i,1,6)\ns=s+i^2\nend\ns", "91", "0", "0", "0"},
    {{"z=2"}, "z=sin(π/6)+√(12)+ln(ℯ^z)", "2√(3)+5/2", "z", "2", "2√(3)+5/2"},
    {{}, "[a,b]=[1/2,a+1]", "[1/2,a+1]", "b", "b", "a+1"},
};

TEST(OutOfMemory, EveryFailurePointEndsCleanly) {
  NodePool& pool = nodePool();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.entry);
    // What the entry needs, and its result without failures.
    uint64_t need = 0;
    {
      Session s;
      for (const auto& text : c.setup) s.evaluate(text);
      ASSERT_EQ(s.evaluate(c.check), c.before);
      const uint64_t start = pool.allocationCount();
      ASSERT_EQ(s.evaluate(c.entry), c.expected);
      need = pool.allocationCount() - start;
      ASSERT_EQ(s.evaluate(c.check), c.after);
    }
    ASSERT_GT(need, 0u);
    int outOfMemory = 0;
    for (uint64_t n = 0; n <= need; ++n) {
      SCOPED_TRACE("failing after " + std::to_string(n) + " of " + std::to_string(need));
      Session s;
      for (const auto& text : c.setup) s.evaluate(text);
      pool.failAfterAllocations(n);
      const std::string result = s.evaluate(c.entry);
      pool.failNever();
      if (result == "error: Out of memory") {
        ++outOfMemory;
        // The entry may have run out after its assignment was made, but a
        // variable never holds a damaged value.
        const std::string state = s.evaluate(c.check);
        EXPECT_TRUE(state == c.before || state == c.after) << state;
      } else {
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(s.evaluate(c.check), c.after);
      }
      // The pool works again afterwards.
      EXPECT_EQ(s.evaluate("2+3"), "5");
      if (::testing::Test::HasFailure()) return;
    }
    // The sweep reached the failure paths, and the full budget succeeds.
    EXPECT_GT(outOfMemory, 0);
    EXPECT_LE(outOfMemory, static_cast<int>(need));
  }
}

}  // namespace
}  // namespace vantrel
