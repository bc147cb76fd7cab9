#include "app/engine.h"

#include "app/application.h"
#include "core/error_record.h"
#include "core/eval_mode.h"
#include "lang/code_file_registry.h"
#include "lang/eval_hooks.h"
#include "support/temp_folder.h"
#include "ui/platform/key_value_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

// Entries whose results depend on state the engine owns: variables and
// functions, the random source, the angle and evaluation modes, the script
// timer, an error part-way through a script.
const char16_t* const kSession[] = {
    u"x=5",
    u"f(x)=x^2+1",
    u"f(x)+Random(0,1000)",
    u"Random(0,1000)",
    u"degrees;sin(30)",
    u"numerical;sqrt(2)*Random(1,2)",
    u"y=Error(\"stop\")",
    u"ans+1",
};

// Runs the session on a fresh engine and notebook; the results as shown.
std::vector<std::string> runSession(const TempFolder& dir) {
  Engine engine;
  MemoryKeyValueStore store;
  Application app(store, engine.evaluator(), dir / "home", dir / "docs");
  app.startUp();
  std::vector<std::string> shown;
  for (const char16_t* text : kSession) {
    const int index = app.entries().selected();
    app.entries().selectedEntry()->setText(text);
    app.solveSelected();
    const Entry& e = app.entries().at(index);
    shown.push_back(e.result.status == EntryStatus::Ok && e.view ? toUtf8(e.view->text())
                                                                 : "error: " + toUtf8(e.result.message));
  }
  app.shutDown();
  return shown;
}

TEST(Engine, TwoEnginesInSequenceBehaveIdentically) {
  TempFolder dir("vantrel-engine");
  const std::vector<std::string> first = runSession(dir);
  std::filesystem::remove_all(dir / "home");
  const std::vector<std::string> second = runSession(dir);
  EXPECT_EQ(first, second);
  // The session really reached the state it is about.
  ASSERT_EQ(first.size(), std::size(kSession));
  EXPECT_EQ(first[1], "x^2+1");
  EXPECT_EQ(first[4], "1/2");
  EXPECT_EQ(first[6], "error: stop");
}

TEST(Engine, RemovesItsWiringWhenDestroyed) {
  {
    Engine engine;
    EXPECT_NE(evalHooks().canonicalize, nullptr);
    setEvalMode(EvalMode::Numerical);
    errorRecord().record(-1, u"", u"left over");
  }
  EXPECT_EQ(evalHooks().canonicalize, nullptr);
  EXPECT_EQ(evalHooks().entryValue, nullptr);
  EXPECT_EQ(evalMode(), EvalMode::Exact);
  EXPECT_FALSE(errorRecord().hasError());
  EXPECT_TRUE(codeFileRegistry().functions().empty());
}

}  // namespace
}  // namespace vantrel
