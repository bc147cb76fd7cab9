#include "app/engine.h"

#include "app/application.h"
#include "app/code_file_writer.h"
#include "app/variable_catalog.h"
#include "lang/code_file_registry.h"
#include "support/temp_folder.h"
#include "ui/platform/key_value_store.h"

#include <gtest/gtest.h>

#include <fstream>

#include <string>
#include <vector>

namespace vantrel {
namespace {

// The real evaluator behind an application, entries typed one after another.
class NotebookEvaluatorTest : public ::testing::Test {
 protected:
  NotebookEvaluatorTest()
      : m_dir("vantrel-evaluator"), m_app(m_store, m_engine.evaluator(), m_dir / "home", m_dir / "docs") {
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
  // The entry's result, or its error as the entry shows it.
  static std::string outcome(const Entry& e) {
    if (e.result.status == EntryStatus::Ok) return toUtf8(shown(e));
    std::string text;
    if (!e.result.functionName.empty()) text += "Function: " + toUtf8(e.result.functionName) + "  ";
    if (e.result.line > 0) text += "Line: " + std::to_string(e.result.line) + "  ";
    return text + "Error: " + toUtf8(e.result.message);
  }
  // Makes the selected entry the script `name`(`params`) with `rows` and
  // evaluates it (which only compiles it).
  const Entry& script(const char16_t* name, const char16_t* params, const char16_t* rows) {
    Entry& e = *m_app.entries().selectedEntry();
    e.type = EntryType::Script;
    e.codeName = name;
    e.parameters = params;
    return solve(rows);
  }

  TempFolder m_dir;
  MemoryKeyValueStore m_store;
  Engine m_engine;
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
  // Entries in list form (labelled rows) do not alternate.
  Entry& listed = m_app.entries().at(0);
  listed.rows = {{u"a=", u"1/3"}, {u"b=", u"2"}};
  seen.clear();
  for (int i = 0; i < 2; ++i) {
    m_app.evaluate(0, true);
    seen.push_back(shown(m_app.entries().at(0)));
  }
  EXPECT_EQ(seen, (std::vector<WString>{u"[1/3,2]", u"[1/3,2]"}));
  EXPECT_EQ(m_app.entries().at(0).result.status, EntryStatus::Ok);
}

TEST_F(NotebookEvaluatorTest, WithSmartSolveAnEntryThatEvaluatesToItselfShowsItsDecimalValue) {
  struct Case {
    const char16_t* input;
    const char16_t* smartSolve;
    const char16_t* without;
  };
  const Case cases[] = {
      {u"ln(2)", u"0.69315", u"ln(2)"},
      {u"1/3", u"1/3", u"1/3"},  // a fraction still shows as one the first time
      {u"x", u"x", u"x"},
      {u"2/4", u"1/2", u"1/2"},  // not its own text: shown exactly
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.input));
    for (bool smart : {true, false}) {
      m_app.newNotebook();
      m_app.entries().selectedEntry()->setText(c.input);
      m_app.evaluate(0, smart);
      EXPECT_EQ(shown(m_app.entries().at(0)), smart ? c.smartSolve : c.without);
    }
  }
  // Only a one-line entry is checked against its text.
  m_app.newNotebook();
  m_app.entries().selectedEntry()->setText(u"1\nln(2)");
  m_app.evaluate(0, true);
  EXPECT_EQ(shown(m_app.entries().at(0)), u"ln(2)");
}

TEST_F(NotebookEvaluatorTest, SmartSolveShowsTheSolutionOfAnEquationInOneVariable) {
  struct Case {
    const char16_t* input;
    const char16_t* smartSolve;
    const char16_t* without;
  };
  const Case cases[] = {
      {u"x^2=4", u"[2,-2]", u"x^2=4"},
      {u"2y+1=y", u"-1", u"2y+1=y"},
      {u"sin(x)=x^3", u"sin(x)=x^3", u"sin(x)=x^3"},  // beyond the solver: kept as typed
      {u"x+y=1", u"x+y=1", u"x+y=1"},                // two variables
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.input));
    for (bool smart : {true, false}) {
      m_app.newNotebook();
      m_app.entries().selectedEntry()->setText(c.input);
      m_app.evaluate(0, smart);
      EXPECT_EQ(outcome(m_app.entries().at(0)), toUtf8(smart ? c.smartSolve : c.without));
    }
  }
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

TEST_F(NotebookEvaluatorTest, AnsEvaluatesTheEntryBeforeAgain) {
  solve(u"7");
  m_app.entries().at(0).setText(u"8");
  m_app.entries().at(0).clearResult();
  // The edited entry's value now, not the 7 it showed.
  EXPECT_EQ(shown(solve(u"ans+1")), u"9");
  solve(u"y=2");
  EXPECT_EQ(shown(solve(u"y^3")), u"8");
  m_app.entries().at(2).setText(u"y=3");
  m_app.evaluate(2, true);
  // The entry before is evaluated with the variables as they are now; what
  // it shows stays as it was.
  EXPECT_EQ(outcome(solve(u"ans")), "27");
  EXPECT_EQ(shown(m_app.entries().at(3)), u"8");
}

TEST_F(NotebookEvaluatorTest, EntriesReferringToEachOtherStopAtTheDepthLimit) {
  solve(u"Ans(2)");  // id 0: the entry with id 1
  solve(u"Ans(1)");  // id 1: the entry with id 0
  EXPECT_EQ(outcome(m_app.entries().at(1)), "Error: Out of stack memory");
  EXPECT_EQ(outcome(solve(u"2+2")), "4");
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

TEST_F(NotebookEvaluatorTest, ScriptEntriesAreFunctionsOfLaterEntries) {
  const Entry& steps = script(u"Steps", u"number n,step=1", u"s=0\nfor(k,1,n,step)\ns=s+k\nend\ns");
  EXPECT_EQ(steps.result.status, EntryStatus::Ok);
  EXPECT_FALSE(steps.view);  // a script is only compiled
  script(u"Seven", u"", u"return(7)");
  struct Case {
    const char16_t* input;
    const char* outcome;
  };
  const Case cases[] = {
      {u"Steps(4)", "10"},
      {u"Steps(5,2)", "9"},  // the default replaced
      {u"Steps(x)", "Function: Steps  Error: Parameter 1 is not a number"},
      {u"Steps(1,2,3)", "Steps(1,2,3)"},  // no script takes three arguments
      {u"Call(Seven)", "7"},               // a script without parameters
      {u"s+k", "k+s"},                     // the script's variables stayed local
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.input));
    EXPECT_EQ(outcome(solve(c.input)), c.outcome);
  }
}

TEST_F(NotebookEvaluatorTest, AScriptNeverEvaluatedIsCompiledOnItsFirstCall) {
  auto e = m_app.notebook().makeEntry(EntryType::Script);
  e->codeName = u"Half";
  e->parameters = u"x";
  e->setText(u"x/2");
  m_app.entries().insert(0, std::move(e));
  m_app.entries().select(1);
  EXPECT_EQ(outcome(solve(u"Half(9)")), "9/2");
  // Evaluating the script again after an edit replaces what was run.
  m_app.entries().at(0).setText(u"x/3");
  m_app.evaluate(0, true);
  EXPECT_EQ(outcome(solve(u"Half(9)")), "3");
}

TEST_F(NotebookEvaluatorTest, ErrorsInsideAScriptShowItsNameAndLine) {
  script(u"Fourth", u"x", u"1\n2\n3\nError(\"bad line\",x)");
  const Entry& e = solve(u"Fourth(7)");
  EXPECT_EQ(e.result.status, EntryStatus::Error);
  EXPECT_EQ(e.result.functionName, u"Fourth");
  EXPECT_EQ(e.result.line, 4);
  EXPECT_EQ(e.result.message, u"bad line");
  EXPECT_EQ(e.result.detail, u"7");

  // A script whose rows do not compile fails where it is called, under its name.
  auto broken = m_app.notebook().makeEntry(EntryType::Script);
  broken->codeName = u"Broken";
  broken->setText(u"1\n2+*3");
  m_app.entries().insert(0, std::move(broken));
  m_app.entries().select(m_app.entries().count() - 1);
  EXPECT_EQ(outcome(solve(u"Call(Broken)")), "Function: Broken  Line: 2  Error: Syntax Error");
  // Bad declarations are the script's own error when it is evaluated.
  EXPECT_EQ(outcome(script(u"Bad", u"x=", u"x")), "Function: Bad  Error: Syntax Error");
}

TEST_F(NotebookEvaluatorTest, RecursionStopsAtTheDepthLimits) {
  script(u"Fact", u"n", u"if(n<=1)\nreturn(1)\nend\nn*Fact(n-1)");
  EXPECT_EQ(outcome(solve(u"Fact(10)")), "3628800");
  script(u"Rec", u"n", u"Rec(n+1)");
  EXPECT_EQ(outcome(solve(u"Rec(1)")), "Function: Rec  Error: Out of script memory");
  // Two scripts calling each other reach the limit of nested calls first.
  script(u"Ping", u"n", u"Pong(n+1)");
  script(u"Pong", u"n", u"Ping(n+1)");
  EXPECT_EQ(outcome(solve(u"Ping(1)")), "Function: Ping  Error: Out of stack memory");
  // Nothing of the failed runs is left behind.
  EXPECT_EQ(outcome(solve(u"Fact(5)")), "120");
}

TEST_F(NotebookEvaluatorTest, AnsOfANumberIsTheValueOfThatEntry) {
  solve(u"10");  // id 0
  solve(u"20");  // id 1
  m_app.entries().remove(0);
  m_app.entries().select(m_app.entries().count() - 1);
  // Ans(2) is the entry with id 1; Ans(1) finds no id 0 and takes position 0.
  EXPECT_EQ(outcome(solve(u"Ans(2)+ans(1)")), "40");
  EXPECT_EQ(outcome(solve(u"Ans(99)")), "0");
}

// A notebook with two scripts, saved as "lib.vt" and compiled to "lib.vtc".
class IncludeTest : public NotebookEvaluatorTest {
 protected:
  void writeLibrary(const FilePath& folder) {
    Notebook lib;
    auto twice = lib.makeEntry(EntryType::Script);
    twice->codeName = u"Twice";
    twice->parameters = u"x,k=2";
    twice->setText(u"x*k");
    auto seven = lib.makeEntry(EntryType::Script);
    seven->codeName = u"Seven";
    seven->setText(u"a=3\nError(\"seven\",a+4)");
    std::vector<std::unique_ptr<Entry>> entries;
    entries.push_back(std::move(twice));
    entries.push_back(lib.makeEntry());
    entries.push_back(std::move(seven));
    lib.entries().assign(std::move(entries));
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(writeCodeFile(folder / "lib.vtc", lib));
    ASSERT_TRUE(lib.save(folder / "lib.vt"));
  }
};

TEST_F(IncludeTest, IncludeEntriesProvideTheFunctionsOfCodeFilesAndNotebooks) {
  writeLibrary(m_dir / "docs");
  for (const char16_t* include : {u"include(\"lib.vtc\")", u"include(\"lib.vt\")"}) {
    SCOPED_TRACE(toUtf8(include));
    m_app.newNotebook();
    const Entry& inc = solve(include);
    EXPECT_EQ(inc.type, EntryType::Include);
    EXPECT_EQ(outcome(inc), "Twice(x,k=2); Seven()");
    EXPECT_EQ(outcome(solve(u"Twice(5)+Twice(1,10)")), "20");
    EXPECT_EQ(outcome(solve(u"Call(Seven)")), "Function: Seven  Line: 2  Error: seven");
    // A script entry of the notebook comes before the include entry.
    script(u"Twice", u"x", u"x+x+1");
    EXPECT_EQ(outcome(solve(u"Twice(5)")), "11");
  }
}

TEST_F(IncludeTest, CodeFilesOfTheProgramFolderAreLoadedAtStartUp) {
  writeLibrary(m_dir / "home");
  std::ofstream(m_dir / "home" / "broken.vtc") << "not a code file";
  ASSERT_TRUE(m_app.shutDown());
  m_app.startUp();
  std::vector<UserMessage> messages = m_app.takeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("broken.vtc is not a valid code file."), std::string::npos);
  EXPECT_EQ(outcome(solve(u"Twice(5)")), "10");
  // A second start-up in the same process does not register them twice.
  ASSERT_TRUE(m_app.shutDown());
  m_app.startUp();
  m_app.newNotebook();
  EXPECT_EQ(outcome(solve(u"Twice(6)")), "12");
  // Shut-down unloads them.
  ASSERT_TRUE(m_app.shutDown());
  EXPECT_EQ(codeFileRegistry().find(u"Twice", 1), nullptr);
  m_app.startUp();
}

TEST_F(IncludeTest, MissingFilesAreErrorsAndNotebooksWithoutScriptsMessages) {
  writeLibrary(m_dir / "docs");
  Notebook empty;
  ASSERT_TRUE(empty.save(m_dir / "docs" / "plain.vt"));
  std::filesystem::create_directories(m_dir / "docs" / "folder.vt");
  struct Case {
    const char16_t* input;
    EntryStatus status;
    const char16_t* message;
  };
  const Case cases[] = {
      {u"include(\"missing.vt\")", EntryStatus::Error, u"File not found."},
      // a notebook's name ends in .vt
      {u"include(\"lib\")", EntryStatus::Error, u"File not found."},
      // only regular files
      {u"include(\"folder.vt\")", EntryStatus::Error, u"File not found."},
      {u"include(\"plain.vt\")", EntryStatus::Message, u"No scripts found."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.input));
    const Entry& e = solve(c.input);
    EXPECT_EQ(e.type, EntryType::Include);
    EXPECT_EQ(e.result.status, c.status);
    EXPECT_EQ(e.result.message, c.message);
    EXPECT_FALSE(e.included);
  }
  std::filesystem::copy_file(m_dir / "docs" / "lib.vt", m_dir / "docs" / "bad.vtc");
  EXPECT_EQ(outcome(solve(u"include(\"bad.vtc\")")),
            "Error: " + (m_dir / "docs" / "bad.vtc").string() + " is not a valid code file.");
}

TEST_F(IncludeTest, OpeningANotebookEvaluatesItsIncludeEntriesNextToIt) {
  writeLibrary(m_dir / "work");
  Settings settings = m_app.settings();
  settings.autoEvaluate = false;
  m_app.applySettings(settings);
  solve(u"include(\"lib.vt\")");
  ASSERT_TRUE(m_app.saveAs(m_dir / "work" / "main.vt"));  // the name is found next to it
  solve(u"Twice(21)");
  ASSERT_TRUE(m_app.saveAs(m_dir / "work" / "main.vt"));

  m_app.newNotebook();
  ASSERT_TRUE(m_app.openNotebook(m_dir / "work" / "main.vt"));
  EXPECT_EQ(outcome(m_app.entries().at(0)), "Twice(x,k=2); Seven()");
  EXPECT_FALSE(m_app.entries().at(1).evaluated);  // Auto Evaluate is off
  m_app.entries().select(1);
  m_app.solveSelected();
  EXPECT_EQ(outcome(m_app.entries().at(1)), "42");
}

// LoadList and LoadMatrix read the documents folder's "Data" folder, not the
// working directory of the process.
TEST_F(NotebookEvaluatorTest, DataFilesAreReadInTheDocumentsDataFolder) {
  std::filesystem::create_directories(m_dir / "docs" / "Data");
  std::ofstream(m_dir / "docs" / "Data" / "points.txt") << "1 2\n3 4\n";
  const FilePath working = std::filesystem::current_path();
  std::filesystem::current_path(m_dir.path());
  std::ofstream("here.txt") << "5 6\n";
  const std::string list = outcome(solve(u"LoadList(\"points.txt\")"));
  const std::string matrix = outcome(solve(u"LoadMatrix(\"points.txt\")"));
  const std::string here = outcome(solve(u"LoadList(\"here.txt\")"));
  std::filesystem::current_path(working);
  EXPECT_EQ(list, "[1,2,3,4]");
  EXPECT_EQ(matrix, "[[1,2],[3,4]]");
  EXPECT_EQ(here, "Function: LoadList  Line: 1  Error: here.txt was not found");
}

}  // namespace
}  // namespace vantrel
