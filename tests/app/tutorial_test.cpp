// Tutorials without a screen: the advance rules of the step kinds, the
// instruction texts, and the user's notebook parked while a tutorial runs
// (given back by "X", "OK" and shut-down, and by the next start after a
// killed run).
#include "app/tutorial.h"

#include "app/application.h"
#include "app/archive.h"
#include "app/engine.h"
#include "app/tutorial_session.h"
#include "graphing/plot_command.h"
#include "support/temp_folder.h"
#include "ui/platform/key_value_store.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vantrel {
namespace {

namespace K = TutorialStepKind;

// A tutorial of one step of `kind` followed by a message, started.
Tutorial oneStep(int kind, WString text = {}) {
  // The trailing message keeps the tutorial unfinished once the tested step passes, so position
  // reads 1 instead of the tutorial ending.
  Tutorial t;
  t.name = u"Test";
  t.steps = {{kind, std::move(text)}, {K::Message, u"done"}};
  start(t);
  return t;
}

// A baseline notebook state: entry 4 selected, one row, not empty. The evaluation and graph
// counters start at 10 and 3 so that a case can raise them by one.
TutorialObservation snapshot() {
  TutorialObservation o;
  o.selectedEntryId = 4;
  o.selectedType = 1;
  o.selectedEmpty = false;
  o.selectedRowCount = 1;
  o.evaluated = 10;
  o.graphed = 3;
  return o;
}

// Each case pairs a change that must not pass its step with one that must, both applied to the
// same baseline. The pairs separate near misses: an equal value instead of the text asked for, an
// evaluation that needs both a higher evaluated count and an empty selected entry, the main menu
// instead of the entry menu, a polar entry with a menu still open, and a script with extra
// parameters or a non-empty first line.
TEST(TutorialSteps, EachKindAdvancesOnlyWhenTheNotebookShowsItDone) {
  struct Case {
    const char* what;
    int kind;
    WString text;
    // The captureless lambdas in the table convert to these plain function pointers.
    void (*notYet)(TutorialObservation&);
    void (*done)(TutorialObservation&);
  };
  const Case cases[] = {
      {"the text, not an equal value", K::Expression, u"3/12",
       [](TutorialObservation& o) { o.editedText = u"1/4"; },
       [](TutorialObservation& o) { o.editedText = u"3/12"; }},
      {"typed text of kind 6", K::Text, u"abc",
       [](TutorialObservation& o) { o.editedText = u"ab"; },
       [](TutorialObservation& o) { o.editedText = u"abc"; }},
      {"evaluated, but the selection did not move on", K::Evaluate, u"",
       [](TutorialObservation& o) { ++o.evaluated; },
       [](TutorialObservation& o) { ++o.evaluated, o.selectedEmpty = true, o.selectedEntryId = 5; }},
      {"an empty entry selected without evaluating", K::Evaluate, u"",
       [](TutorialObservation& o) { o.selectedEmpty = true, o.selectedEntryId = 5; },
       [](TutorialObservation& o) { ++o.evaluated, o.selectedEmpty = true; }},
      {"plotted", K::Plot, u"", [](TutorialObservation& o) { ++o.evaluated; },
       [](TutorialObservation& o) { ++o.graphed; }},
      {"another entry selected", K::SelectEntry, u"x",
       [](TutorialObservation& o) { o.editedText.clear(); },
       [](TutorialObservation& o) { o.selectedEntryId = 2; }},
      {"a new line in the same entry", K::NewLine, u"",
       [](TutorialObservation& o) { o.selectedEntryId = 7, o.selectedRowCount = 2; },
       [](TutorialObservation& o) { o.selectedRowCount = 2; }},
      {"the entry menu, not the main menu", K::EntryMenu, u"",
       [](TutorialObservation& o) { o.menuOpen = true; },
       [](TutorialObservation& o) { o.menuOpen = o.entryMenuOpen = true; }},
      {"a polar entry made, the menu closed", K::EntryOfKind + PageKind::Polar2D, u"",
       [](TutorialObservation& o) { o.menuOpen = true, o.selectedEntryId = 5, o.selectedType = 13; },
       [](TutorialObservation& o) { o.selectedEntryId = 5, o.selectedType = 13; }},
      {"a new entry of another kind", K::EntryOfKind + PageKind::Vector2D, u"",
       [](TutorialObservation& o) { o.selectedEntryId = 5, o.selectedType = 13; },
       [](TutorialObservation& o) { o.selectedType = 17; }},
      {"a script", K::MakeScript, u"", [](TutorialObservation& o) { o.selectedType = 4; },
       [](TutorialObservation& o) { o.selectedType = 2; }},
      {"the script's name", K::ScriptName, u"Cube",
       [](TutorialObservation& o) { o.selectedType = 2, o.scriptName = u"Cub"; },
       [](TutorialObservation& o) { o.selectedType = 2, o.scriptName = u"Cube"; }},
      {"its parameters", K::ScriptParameters, u"x",
       [](TutorialObservation& o) { o.selectedType = 2, o.scriptParameters = u"x,y"; },
       [](TutorialObservation& o) { o.selectedType = 2, o.scriptParameters = u"x"; }},
      {"the script's empty first line", K::FirstScriptLine, u"Select it.",
       [](TutorialObservation& o) { o.selectedType = 2, o.editedText = u"Cube(x)"; },
       [](TutorialObservation& o) { o.selectedType = 2, o.editedText.clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tutorial t = oneStep(c.kind, c.text);
    TutorialObservation now = snapshot();
    now.editedText = u"3/1";
    // The first update sees the baseline with editedText "3/1", which matches no case's target, so
    // nothing passes yet.
    EXPECT_FALSE(update(t, now));  // the step begins here
    // Both variants are copied from now, so the done change is checked without any of the not-yet
    // change mixed in.
    TutorialObservation notYet = now;
    c.notYet(notYet);
    EXPECT_FALSE(update(t, notYet));
    EXPECT_EQ(t.position, 0);
    TutorialObservation done = now;
    c.done(done);
    EXPECT_TRUE(update(t, done));
    EXPECT_EQ(t.position, 1);
  }
}

TEST(TutorialSteps, MessagesWaitForNextAndSeveralStepsCanPassAtOnce) {
  Tutorial t;
  t.steps = {{K::Message, u"Hello"},
             {K::ScriptName, u"Cube"},
             {K::ScriptParameters, u"x"},
             {K::FirstScriptLine, u"Line"}};
  start(t);
  TutorialObservation now = snapshot();
  now.selectedType = EntryType::Script;
  now.scriptName = u"Cube";
  now.scriptParameters = u"x";
  now.editedText = u"Cube(x)";
  // A message step never passes through update alone; only its button moves it on.
  EXPECT_FALSE(update(t, now));
  EXPECT_TRUE(buttonActive(t));
  EXPECT_EQ(std::u16string(buttonText(t)), u"Next");
  // "Next" passes the message, and the name and parameters typed meanwhile
  // pass their steps too.
  EXPECT_TRUE(pressButton(t, now));
  // Pressing Next passes the message and then the two steps the observation already satisfies. It
  // stops at the first-line step, index 3, because editedText "Cube(x)" is not empty.
  EXPECT_EQ(t.position, 3);
  // On a step that is not a message the button is inactive, and pressing it does nothing.
  EXPECT_FALSE(buttonActive(t));
  EXPECT_FALSE(pressButton(t, now));
  now.editedText.clear();
  // Clearing the edited text passes the last step and finishes the tutorial. Its button then reads
  // OK, and pressing it sets position to kEnded.
  EXPECT_TRUE(update(t, now));
  EXPECT_TRUE(finished(t));
  EXPECT_EQ(instruction(t).text, kTutorialFinished);
  EXPECT_EQ(std::u16string(buttonText(t)), u"OK");
  EXPECT_TRUE(pressButton(t, now));
  EXPECT_EQ(t.position, Tutorial::kEnded);
  EXPECT_FALSE(running(t));

  // Closing a started tutorial sets it to kClosed, a position distinct from kEnded.
  start(t);
  close(t);
  EXPECT_EQ(t.position, Tutorial::kClosed);
}

TEST(TutorialSteps, InstructionsFollowTheWordingAndNameTheSignsToFind) {
  Tutorial t = oneStep(K::Evaluate);
  // The same step words its instruction for the button, or, with keyboardWording, for keys.
  EXPECT_EQ(instruction(t).text, u"Press the [blue]Solve Button[/] to evaluate the expression.");
  t.keyboardWording = true;
  EXPECT_EQ(instruction(t).text, u"Press [blue]Enter[/] to evaluate the expression.");
  t = oneStep(K::NewLine);
  t.keyboardWording = true;
  EXPECT_EQ(instruction(t).text, u"Press [blue]Shift + Enter[/] to create a new line.");
  t = oneStep(K::EntryOfKind + PageKind::Polar2D);
  EXPECT_NE(instruction(t).text.find(u"Polar"), WString::npos);

  // The expression holds π twice and the degree sign once.
  t = oneStep(K::Expression, u"cos(" + WString(1, CharCode::Pi) + u"/4)" + WString(1, CharCode::Degree) +
                                 WString(1, CharCode::Pi));
  TutorialInstruction i = instruction(t);
  EXPECT_EQ(i.text, u"Enter the expression " + t.steps[0].text + u".");
  // signs lists each special sign once, in order of first appearance: π, then the degree sign.
  // Plain ASCII text yields none.
  EXPECT_EQ(i.signs, (std::vector<WChar>{CharCode::Pi, CharCode::Degree}));
  EXPECT_TRUE(instruction(oneStep(K::Expression, u"3/12")).signs.empty());
}

TEST(TutorialSteps, TheNineTutorialsInOrder) {
  std::vector<Tutorial> list = builtInTutorials();
  std::vector<WString> names;
  for (const Tutorial& t : list) {
    names.push_back(t.name);
    EXPECT_TRUE(t.selected);
    // Every tutorial starts selected, and only Scripting and Scroll use keyboard wording.
    EXPECT_EQ(t.keyboardWording, t.name == u"Scripting" || t.name == u"Scroll");
  }
  EXPECT_EQ(names, (std::vector<WString>{u"Basics", u"Solve Equations", u"Calculus", u"2D Graphing",
                                         u"3D Graphing", u"Matrices", u"Functions", u"Scripting",
                                         u"Scroll"}));
  // "Basics" asks for the degree sign and π in the entry texts.
  const Tutorial& basics = list[0];
  // Steps 6 and 9 of Basics are the entries that hold the degree sign and π.
  EXPECT_EQ(basics.steps[6].text, u"sin(30" + WString(1, CharCode::Degree) + u")");
  EXPECT_EQ(basics.steps[9].text, u"cos(" + WString(1, CharCode::Pi) + u"/4)");
}

// ---- The user's notebook around a tutorial ----

std::string bytesOf(Notebook& nb) {
  // Serializes the notebook into an in-memory archive, so two notebook states compare byte for
  // byte, unsaved entries included.
  Archive a;
  a.openBufferForWriting(Archive::kNotebookKind, Archive::kNotebookVersion);
  EXPECT_TRUE(nb.serialize(a));
  return a.bytes();
}

class TutorialSessionTest : public ::testing::Test {
 protected:
  // The store and engine outlive each Application made by start(), and m_dir keeps its files
  // between them. A later start therefore sees what an earlier one left.
  TutorialSessionTest() : m_dir("vantrel-tutorial-session") {}
  std::unique_ptr<Application> start() {
    auto app = std::make_unique<Application>(m_store, m_engine.evaluator(), m_dir / "home", m_dir / "docs");
    app->startUp();
    return app;
  }
  // The user's notebook: a variable, a result using it, a saved file and an
  // entry typed after saving.
  void makeUserNotebook(Application& app) {
    app.entries().selectedEntry()->setText(u"a=7");
    app.solveSelected();
    app.entries().selectedEntry()->setText(u"a+1");
    app.solveSelected();
    // Saving here and typing x^2 afterwards gives the notebook a change that exists in no saved
    // file; later checks look for it.
    ASSERT_TRUE(app.saveAs(m_dir / "mine.vt"));
    app.entries().selectedEntry()->setText(u"x^2");
  }
  // Redefines a inside the tutorial's notebook. A value of 7 afterwards shows that the user's
  // variables came back rather than the tutorial's.
  void typeInTutorial(Application& app) {
    app.entries().selectedEntry()->setText(u"a=100");
    app.solveSelected();
  }
  bool hasA(Application& app, double value) {
    Complex z;
    // getNumber returns false for a missing variable, so a notebook without a gives false.
    return app.variables().getNumber(u"a", z) && z.re == value;
  }

  TempFolder m_dir;
  MemoryKeyValueStore m_store;
  Engine m_engine;
};

TEST_F(TutorialSessionTest, CloseAndOkGiveTheNotebookBackAsItWas) {
  auto app = start();
  makeUserNotebook(*app);
  const std::string before = bytesOf(app->notebook());
  const int selected = app->entries().selected();

  // Both exits run on one app, so the OK pass also checks that a notebook already given back once
  // can be parked again.
  for (bool viaOk : {false, true}) {
    SCOPED_TRACE(viaOk ? "OK" : "X");
    TutorialSession& session = app->tutorials();
    // Only 3D Graphing is selected, so go() starts that one, and OK ends the run instead of moving
    // on.
    for (Tutorial& t : session.tutorials()) t.selected = t.name == u"3D Graphing";
    ASSERT_TRUE(session.go());
    ASSERT_TRUE(session.running());
    EXPECT_EQ(session.current()->name, u"3D Graphing");
    // The tutorial works on a new notebook with no variables.
    EXPECT_EQ(app->entries().count(), 1);
    EXPECT_TRUE(app->entries().at(0).isEmpty());
    EXPECT_TRUE(app->notebook().path().empty());
    EXPECT_FALSE(hasA(*app, 7));
    // The parked notebook is in "Backup01.vt" as it was, unsaved entry included.
    Notebook parked;
    // The parked copy is loaded as a separate Notebook to show that all three entries reached the
    // backup file.
    ASSERT_TRUE(parked.load(m_dir / "home" / kBackup01, {}));
    EXPECT_EQ(parked.entries().count(), 3);
    EXPECT_EQ(parked.entries().at(2).text(), u"x^2");

    typeInTutorial(*app);
    if (viaOk) {
      Tutorial& t = *session.current();
      // Moving position to the step count finishes the tutorial, so the press below is the OK that
      // ends it; an empty observation is enough for that.
      t.position = int(t.steps.size());
      session.pressButton({});
    } else {
      session.close();
    }
    EXPECT_FALSE(session.running());
    // Byte equality with the state taken before go() covers the entries, their texts and their
    // order. The selection, path, variable and undo history are checked separately.
    EXPECT_EQ(bytesOf(app->notebook()), before);
    EXPECT_EQ(app->entries().selected(), selected);
    EXPECT_EQ(app->notebook().path(), m_dir / "mine.vt");
    EXPECT_TRUE(hasA(*app, 7));
    EXPECT_TRUE(app->entries().canUndo());  // the history came back with it
  }
}

TEST_F(TutorialSessionTest, OkStartsTheNextSelectedTutorialOnANewNotebook) {
  auto app = start();
  makeUserNotebook(*app);
  const std::string before = bytesOf(app->notebook());
  TutorialSession& session = app->tutorials();
  // Matrices and Scroll are the two selected, so finishing Matrices starts Scroll next.
  for (Tutorial& t : session.tutorials()) t.selected = t.name == u"Matrices" || t.name == u"Scroll";
  ASSERT_TRUE(session.go());
  typeInTutorial(*app);
  Tutorial* matrices = session.current();
  matrices->position = int(matrices->steps.size());
  session.pressButton({});
  ASSERT_TRUE(session.running());
  EXPECT_EQ(session.current()->name, u"Scroll");
  EXPECT_EQ(session.current()->position, 0);
  // Scroll gets a new notebook of one entry, without the a=100 typed during Matrices.
  EXPECT_EQ(app->entries().count(), 1);
  EXPECT_FALSE(app->variables().lookup(u"a"));
  // close() during the second tutorial gives back the user's notebook, not the one used by
  // Matrices.
  session.close();
  EXPECT_EQ(bytesOf(app->notebook()), before);
  // "Go" with nothing selected changes nothing.
  for (Tutorial& t : session.tutorials()) t.selected = false;
  // With nothing selected, go() returns false and leaves the notebook bytes as they were.
  EXPECT_FALSE(session.go());
  EXPECT_EQ(bytesOf(app->notebook()), before);
}

TEST_F(TutorialSessionTest, AKilledRunBringsTheUsersNotebookBackAtTheNextStart) {
  std::string rows;
  {
    auto app = start();
    makeUserNotebook(*app);
    ASSERT_TRUE(app->tutorials().go());
    typeInTutorial(*app);
    // noteChange marks the tutorial's notebook as changed, so the recovery tick has something it
    // could write.
    app->noteChange();
    // The recovery copy is not replaced by the tutorial's notebook.
    EXPECT_FALSE(app->recoveryTick(1'000'000));
    // The run ends here without its shut-down, as a killed program does.
  }
  auto app = start();
  // The second start finds the crash guard left by the first run and restores the parked notebook:
  // its three entries, x^2 included, and its path mine.vt.
  EXPECT_TRUE(app->crashGuardTripped());
  EXPECT_FALSE(app->tutorials().running());
  ASSERT_EQ(app->entries().count(), 3);
  EXPECT_EQ(app->entries().at(0).text(), u"a=7");
  EXPECT_EQ(app->entries().at(1).text(), u"a+1");
  EXPECT_EQ(app->entries().at(2).text(), u"x^2");
  EXPECT_EQ(app->notebook().path(), m_dir / "mine.vt");
}

TEST_F(TutorialSessionTest, ShutDownDuringATutorialSavesTheUsersNotebook) {
  {
    auto app = start();
    makeUserNotebook(*app);
    ASSERT_TRUE(app->tutorials().go());
    typeInTutorial(*app);
    // Shut-down during a tutorial writes the user's notebook, unsaved x^2 included, to its own
    // path mine.vt rather than writing the tutorial's notebook.
    ASSERT_TRUE(app->shutDown());
  }
  Notebook saved;
  ASSERT_TRUE(saved.load(m_dir / "mine.vt", {}));
  ASSERT_EQ(saved.entries().count(), 3);
  EXPECT_EQ(saved.entries().at(2).text(), u"x^2");
  auto app = start();
  // A completed shut-down leaves no tripped crash guard, and the next start opens mine.vt.
  EXPECT_FALSE(app->crashGuardTripped());
  EXPECT_EQ(app->notebook().path(), m_dir / "mine.vt");
  EXPECT_EQ(app->entries().count(), 3);
}

TEST_F(TutorialSessionTest, TheFirstStartSelectsEveryTutorialAndStartsBasicsOnce) {
  {
    auto app = start();
    // On a first start, every tutorial is selected and Basics begins.
    ASSERT_TRUE(app->tutorials().startAtFirstStart());
    EXPECT_EQ(app->tutorials().current()->name, u"Basics");
    for (const Tutorial& t : app->tutorials().tutorials()) EXPECT_TRUE(t.selected);
    ASSERT_TRUE(app->shutDown());
  }
  auto app = start();
  // After a completed shut-down, the first-start run does not happen again.
  EXPECT_FALSE(app->tutorials().startAtFirstStart());
  EXPECT_FALSE(app->tutorials().running());
}

TEST_F(TutorialSessionTest, ANotebookThatCannotBeParkedStartsNoTutorial) {
  auto app = start();
  app->entries().selectedEntry()->setText(u"1+1");
  const std::string before = bytesOf(app->notebook());
  // A folder where "Backup01.vt" should be written makes the save fail.
  std::filesystem::create_directories(m_dir / "home" / kBackup01 / "in-the-way");
  // Without a parked copy, go() starts nothing and leaves the notebook as it was. It reports one
  // message that names the backup file.
  EXPECT_FALSE(app->tutorials().go());
  EXPECT_FALSE(app->tutorials().running());
  EXPECT_EQ(bytesOf(app->notebook()), before);
  std::vector<UserMessage> messages = app->takeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("Backup01.vt"), std::string::npos);
}

}  // namespace
}  // namespace vantrel
