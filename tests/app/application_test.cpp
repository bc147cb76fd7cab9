#include "app/application.h"

#include "app/engine.h"

#include "support/temp_folder.h"
#include "ui/platform/key_value_store.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vantrel {
namespace {

// Counts evaluations and hands them to the engine's evaluator.
class CountingEvaluator final : public EntryEvaluator {
 public:
  void evaluate(Entry& entry, const EvaluationContext& context) override {
    ++count;
    lastSmartSolve = context.smartSolve;
    m_engine.evaluator().evaluate(entry, context);
  }
  int count = 0;
  bool lastSmartSolve = false;

 private:
  Engine m_engine;
};

class ApplicationTest : public ::testing::Test {
 protected:
  ApplicationTest() : m_dir("vantrel-application") {}
  std::unique_ptr<Application> start() {
    auto app = std::make_unique<Application>(m_store, m_evaluator, m_dir / "home", m_dir / "docs");
    app->startUp();
    return app;
  }
  void type(Application& app, const char16_t* text) {
    app.entries().selectedEntry()->setText(text);
  }

  TempFolder m_dir;
  MemoryKeyValueStore m_store;
  CountingEvaluator m_evaluator;
};

TEST_F(ApplicationTest, UntitledNotebookComesBackFromBackup00WithoutShowingItsName) {
  {
    auto app = start();
    EXPECT_EQ(app->title(), u"Vantrel 3.0 by Vantrel Mathematics");
    type(*app, u"2+3");
    app->solveSelected();
    type(*app, u"x^2");
    EXPECT_EQ(m_store.read(kCrashKey), 1);
    ASSERT_TRUE(app->shutDown());
    EXPECT_EQ(m_store.read(kCrashKey), 0);
  }
  EXPECT_TRUE(std::filesystem::exists(m_dir / "home" / "Backup00.vt"));
  m_evaluator.count = 0;
  auto app = start();
  ASSERT_EQ(app->entries().count(), 2);
  EXPECT_EQ(app->entries().at(0).text(), u"2+3");
  EXPECT_EQ(app->entries().at(1).text(), u"x^2");
  EXPECT_EQ(m_evaluator.count, 2);  // "Auto Evaluate" is on by default
  EXPECT_EQ(app->title(), u"Vantrel 3.0 by Vantrel Mathematics");
  // Save needs a name: the backup is not the user's file.
  EXPECT_TRUE(app->needsName());
  EXPECT_FALSE(app->save());
}

TEST_F(ApplicationTest, AKilledRunOpensTheNotebookWithoutEvaluatingIt) {
  {
    auto app = start();
    type(*app, u"1/3");
    ASSERT_TRUE(app->shutDown());
  }
  m_store.write(kCrashKey, 1);  // as a run killed before its shut-down leaves it
  m_evaluator.count = 0;
  auto app = start();
  EXPECT_TRUE(app->crashGuardTripped());
  EXPECT_EQ(m_evaluator.count, 0);
  EXPECT_EQ(app->entries().at(0).text(), u"1/3");
  ASSERT_TRUE(app->shutDown());
  EXPECT_EQ(m_store.read(kCrashKey), 0);
}

TEST_F(ApplicationTest, APendingPathRestoresBackup02UnderThatPath) {
  createFolder(m_dir / "home");
  Notebook parked;
  parked.entries().at(0).setText(u"restored");
  ASSERT_TRUE(parked.save(m_dir / "home" / "Backup02.vt"));
  Settings s;
  s.pendingPath = pathToText(m_dir / "work.vt");
  ASSERT_TRUE(writeSettings(m_dir / "home" / "settings.dat", s));

  auto app = start();
  EXPECT_EQ(app->entries().at(0).text(), u"restored");
  EXPECT_EQ(app->notebook().path(), m_dir / "work.vt");
  EXPECT_EQ(app->title(), u"Vantrel 3.0 - work.vt");
  ASSERT_TRUE(app->shutDown());
  Settings after;
  ASSERT_TRUE(readSettings(m_dir / "home" / "settings.dat", after));
  EXPECT_TRUE(after.pendingPath.empty());
  EXPECT_EQ(after.currentPath, pathToText(m_dir / "work.vt"));
  EXPECT_TRUE(std::filesystem::exists(m_dir / "work.vt"));
}

TEST_F(ApplicationTest, ADamagedCurrentFileGivesANewNotebookAndAMessage) {
  createFolder(m_dir / "home");
  std::ofstream(m_dir / "mine.vt") << "garbage\n";
  Settings s;
  s.currentPath = pathToText(m_dir / "mine.vt");
  ASSERT_TRUE(writeSettings(m_dir / "home" / "settings.dat", s));
  auto app = start();
  EXPECT_EQ(app->entries().count(), 1);
  EXPECT_TRUE(app->entries().at(0).isEmpty());
  EXPECT_TRUE(app->notebook().path().empty());
  EXPECT_EQ(app->takeMessages().size(), 1u);
  ASSERT_TRUE(app->shutDown());
  // The damaged file is the user's: it is left as it was.
  std::ifstream in(m_dir / "mine.vt");
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "garbage");
}

TEST_F(ApplicationTest, SolveMovesOnAndAppendsAnEntryAfterTheLast) {
  auto app = start();
  type(*app, u"1/3");
  app->solveSelected();
  ASSERT_EQ(app->entries().count(), 2);
  EXPECT_EQ(app->entries().selected(), 1);
  EXPECT_TRUE(app->entries().at(0).evaluated);
  EXPECT_TRUE(m_evaluator.lastSmartSolve);
  // Solving the first entry again moves to the existing second one.
  app->entries().select(0);
  app->solveSelected();
  EXPECT_EQ(app->entries().count(), 2);
  EXPECT_EQ(app->entries().selected(), 1);
  // "Plot" evaluates without Smart Solve and moves on the same way.
  app->entries().select(1);
  type(*app, u"x^2");
  app->plotSelected();
  EXPECT_FALSE(m_evaluator.lastSmartSolve);
  EXPECT_EQ(app->entries().count(), 3);
  EXPECT_EQ(app->entries().selected(), 2);
}

TEST_F(ApplicationTest, RepeatedEvaluationAlternatesExactAndDecimalDisplay) {
  auto app = start();
  type(*app, u"1/3");
  std::vector<WString> shown;
  for (int i = 0; i < 3; ++i) {
    app->evaluate(0, true);
    shown.push_back(app->entries().at(0).view->text());
  }
  EXPECT_EQ(shown[0], shown[2]);
  EXPECT_NE(shown[0], shown[1]);
}

TEST_F(ApplicationTest, ASyntaxErrorBecomesTheEntrysErrorWithItsLine) {
  auto app = start();
  type(*app, u"1\n2+*3");
  app->evaluate(0, true);
  const Entry& e = app->entries().at(0);
  EXPECT_TRUE(e.evaluated);
  EXPECT_EQ(e.result.status, EntryStatus::Error);
  EXPECT_EQ(e.result.message, u"Syntax Error");
  EXPECT_EQ(e.result.line, 2);
  EXPECT_FALSE(e.view);
  // The record was taken: the next entry starts clean.
  type(*app, u"1+2");
  app->evaluate(0, true);
  EXPECT_EQ(app->entries().at(0).result.status, EntryStatus::Ok);
  EXPECT_FALSE(app->entries().at(0).code.empty());
}

TEST_F(ApplicationTest, EntryCommands) {
  auto app = start();
  type(*app, u"a");
  // With one entry, cut and copy keep nothing and delete makes a new notebook.
  EXPECT_FALSE(app->cutEntry());
  EXPECT_FALSE(app->copyEntry());
  app->deleteEntry();
  EXPECT_EQ(app->entries().count(), 1);
  EXPECT_TRUE(app->entries().at(0).isEmpty());

  type(*app, u"a");
  app->solveSelected();
  type(*app, u"b");
  app->insertEntry();  // before "b", selected
  EXPECT_EQ(app->entries().selected(), 1);
  type(*app, u"new");
  ASSERT_TRUE(app->copyEntry());
  ASSERT_TRUE(app->pasteEntry());
  EXPECT_FALSE(app->hasKeptEntry());
  ASSERT_EQ(app->entries().count(), 4);
  EXPECT_EQ(app->entries().at(1).text(), u"new");
  EXPECT_EQ(app->entries().at(2).text(), u"new");
  EXPECT_NE(app->entries().at(1).id, app->entries().at(2).id);

  app->entries().select(0);
  ASSERT_TRUE(app->cutEntry());
  app->entries().select(2);
  ASSERT_TRUE(app->pasteEntry());
  EXPECT_EQ(app->entries().at(2).text(), u"a");
  EXPECT_TRUE(app->entries().at(2).evaluated);

  ASSERT_TRUE(app->undo());
  ASSERT_TRUE(app->undo());
  EXPECT_EQ(app->entries().at(0).text(), u"a");
}

TEST_F(ApplicationTest, SaveAsAddsTheExtensionAndScreenshotsCountFromZero) {
  auto app = start();
  ASSERT_TRUE(app->saveAs(m_dir / "notes"));
  EXPECT_EQ(app->notebook().path(), m_dir / "notes.vt");
  EXPECT_EQ(app->title(), u"Vantrel 3.0 - notes.vt");
  EXPECT_FALSE(app->needsName());
  EXPECT_TRUE(app->save());
  EXPECT_EQ(app->nextScreenshotPath(), m_dir / "docs" / "0.png");
  EXPECT_EQ(app->nextScreenshotPath(), m_dir / "docs" / "1.png");
  EXPECT_TRUE(std::filesystem::is_directory(m_dir / "docs"));
  app->newNotebook();
  EXPECT_TRUE(app->notebook().path().empty());
  type(*app, u"unsaved work");
  EXPECT_FALSE(app->openNotebook(m_dir / "notes.txt"));
  EXPECT_EQ(app->takeMessages().size(), 1u);
  EXPECT_TRUE(app->entries().at(0).isEmpty());
  // The untitled work replaced by the failed open was kept in the backup.
  Notebook kept;
  ASSERT_TRUE(kept.load(m_dir / "home" / "Backup00.vt", nullptr));
  EXPECT_EQ(kept.entries().at(0).text(), u"unsaved work");
  EXPECT_TRUE(app->openNotebook(m_dir / "notes.vt"));
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// A run killed without its shut-down: the application object is dropped as
// it is, so only what reached the disk survives.
void killRun(std::unique_ptr<Application>& app) { app.reset(); }

TEST_F(ApplicationTest, RecoveryCopyFollowsChangesAndComesBackAfterAKill) {
  auto app = start();
  type(*app, u"2+3");
  app->solveSelected();
  type(*app, u"x^2");  // an edit in progress, not evaluated
  EXPECT_FALSE(app->recoveryTick(0));  // nothing noted as changed yet
  app->noteChange();
  EXPECT_TRUE(app->recoveryTick(10));
  const FilePath copy = m_dir / "home" / "Backup02.vt";
  ASSERT_TRUE(std::filesystem::exists(copy));
  // Changes close together are written at most once a second, and none is
  // left behind.
  type(*app, u"x^3");
  app->noteChange();
  EXPECT_FALSE(app->recoveryTick(500));
  EXPECT_TRUE(app->recoveryTick(1010));
  EXPECT_FALSE(app->recoveryTick(5000));  // no change since
  killRun(app);

  m_evaluator.count = 0;
  app = start();
  EXPECT_TRUE(app->crashGuardTripped());
  ASSERT_EQ(app->entries().count(), 2);
  EXPECT_EQ(app->entries().at(0).text(), u"2+3");
  EXPECT_EQ(app->entries().at(1).text(), u"x^3");
  EXPECT_EQ(m_evaluator.count, 0);  // restored, not evaluated
  EXPECT_TRUE(app->needsName());    // still the untitled notebook
  EXPECT_EQ(app->title(), u"Vantrel 3.0 by Vantrel Mathematics");

  // A normal end removes the copy and the pending path.
  ASSERT_TRUE(app->shutDown());
  EXPECT_FALSE(std::filesystem::exists(copy));
  Settings after;
  ASSERT_TRUE(readSettings(m_dir / "home" / "settings.dat", after));
  EXPECT_TRUE(after.pendingPath.empty());
  app = start();
  EXPECT_EQ(app->entries().at(1).text(), u"x^3");
  EXPECT_EQ(m_evaluator.count, 2);  // a normal start evaluates again
}

TEST_F(ApplicationTest, RecoveryOfANamedNotebookKeepsItsFileUntilSaved) {
  const FilePath work = m_dir / "docs" / "work.vt";
  auto app = start();
  type(*app, u"saved");
  createFolder(m_dir / "docs");
  ASSERT_TRUE(app->saveAs(work));
  type(*app, u"unsaved");
  app->noteChange();
  ASSERT_TRUE(app->recoveryTick(0));
  killRun(app);

  app = start();
  EXPECT_EQ(app->entries().at(0).text(), u"unsaved");
  EXPECT_EQ(app->notebook().path(), work);
  EXPECT_EQ(app->title(), u"Vantrel 3.0 - work.vt");
  Notebook onDisk;  // the user's file was not touched by the copy
  ASSERT_TRUE(onDisk.load(work, nullptr));
  EXPECT_EQ(onDisk.entries().at(0).text(), u"saved");
  ASSERT_TRUE(app->shutDown());
  ASSERT_TRUE(onDisk.load(work, nullptr));
  EXPECT_EQ(onDisk.entries().at(0).text(), u"unsaved");
}

TEST_F(ApplicationTest, AMissingRecoveryCopyFallsBackToTheNotebooksFile) {
  const FilePath work = m_dir / "docs" / "work.vt";
  auto app = start();
  type(*app, u"mine");
  createFolder(m_dir / "docs");
  ASSERT_TRUE(app->saveAs(work));
  app->noteChange();
  ASSERT_TRUE(app->recoveryTick(0));
  killRun(app);
  std::filesystem::remove(m_dir / "home" / "Backup02.vt");
  app = start();
  EXPECT_EQ(app->entries().at(0).text(), u"mine");
  EXPECT_EQ(app->notebook().path(), work);
}

}  // namespace
}  // namespace vantrel
