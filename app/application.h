// Application: the program's top-level object without its window.
//
// It owns the settings, the notebook, the entry kept by Cut/Copy Entry and
// the screenshot counter; it runs start-up and shut-down in their fixed order
// (settings, crash guard, notebook or backup; and back) and carries out the
// menu commands that do not need the screen. The window side (ui/screens)
// draws the notebook and turns keys, soft keys and menu choices into calls
// here, so everything below is testable without a display.
//
// The key-value store holds "FontSize" and the crash guard "Crash": 1 while
// the program runs, 0 after a normal end. Finding 1 at start means the last
// run was killed, so the notebook is opened this time without evaluating it.
//
// Crash recovery: soon after every change (an edit in progress included) the
// open notebook is copied atomically to "Backup02.vt" in the program's folder
// and the settings file names the notebook it belongs to as the pending path.
// A start that finds a pending path opens that copy under the notebook's own
// path (not evaluated when the crash guard tripped); a normal shut-down
// clears the pending path and removes the copy.
#pragma once

#include "app/entry_evaluator.h"
#include "core/version.h"
#include "lang/variables.h"
#include "app/notebook.h"
#include "app/settings.h"
#include "app/startup_code_files.h"
#include "ui/platform/files.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantrel {

class KeyValueStore;
class TutorialSession;
struct ParkedNotebook;

inline constexpr char kMakerSuffix[] = " by Vantrel Mathematics";

// A message for the user: a box with a title and a text.
struct UserMessage {
  std::string title;
  std::string text;
};

class Application {
 public:
  Application(KeyValueStore& store, EntryEvaluator& evaluator, FilePath programFolder,
              FilePath documentsFolder);
  ~Application();

  // Start-up after the window exists: reads "FontSize", the settings file,
  // loads the math library and the program folder's code files, applies the
  // crash guard and opens the notebook (its path, "Backup02.vt"
  // under a pending path, or a new notebook).
  void startUp();
  // Shut-down: writes "FontSize", saves the notebook (to "Backup00.vt" when it
  // has no path), writes the settings and "Crash" = 0, unloads the code files. False when something
  // could not be saved (see takeMessages).
  bool shutDown();

  Notebook& notebook() { return m_notebook; }
  EntryList& entries() { return m_notebook.entries(); }
  Settings& settings() { return m_settings; }
  VariableTable& variables() { return m_variables; }
  int fontSize() const { return m_fontSize; }
  void setFontSize(int size);
  // Takes new settings from the options dialog and applies the modes they set.
  void applySettings(const Settings& settings);
  // "Debug Mode" of the options dialog: the screen shows each entry's id
  // and the catalog also lists the hidden built-ins.
  bool debugMode() const { return m_debugMode; }
  void setDebugMode(bool on) { m_debugMode = on; }
  // True when the last run ended abnormally (the notebook was not evaluated).
  bool crashGuardTripped() const { return m_crashGuardTripped; }
  const FilePath& programFolder() const { return m_programFolder; }
  const FilePath& documentsFolder() const { return m_documentsFolder; }
  // The folder file dialogs start in: that of the last file opened or saved.
  const FilePath& dialogFolder() const { return m_dialogFolder; }

  // "Vantrel 3.0 by Vantrel Mathematics", or "Vantrel 3.0 - name.vt" while a
  // file other than the backups is open.
  WString title() const;

  // Polled by evaluations for Escape.
  void setCancelPoll(std::function<bool()> poll) { m_cancelPoll = std::move(poll); }
  // Messages for the user that arose since the last call.
  std::vector<UserMessage> takeMessages();

  // ---- Commands ----
  void newNotebook();
  // Opens a notebook; on failure shows a new notebook and leaves a message.
  bool openNotebook(const FilePath& path);
  // Saves under the current path; false without saving when the notebook
  // needs a name first ("Save As...").
  bool save();
  bool needsName() const;
  bool saveAs(const FilePath& path);

  // Evaluates the entry at `index` with the notebook's context.
  void evaluate(int index, bool smartSolve);
  // "Solve" on the selected entry: evaluates it, then selects the next
  // displayed entry, or appends and selects a new one after the last.
  void solveSelected();
  // "Plot" on the selected entry: evaluates it with Smart Solve off (graph
  // pages are drawn by the graphing views), then moves on as "Solve" does.
  void plotSelected();

  // A new entry of the type (expression, script or text) before the
  // selected one, which it becomes.
  void insertEntry(int type = EntryType::Expression);
  // Picks the page kind of the selected entry, as the entry menu's kinds do
  // (app/page_kind_choice.h). True when the entry was evaluated again for a
  // graph page of that kind, which the window then shows
  // (entryPageOfKind); false when there is nothing to show (an empty entry,
  // a script, an include entry, an unknown kind).
  bool choosePageKind(int kind);
  // A new empty entry before the selected one, which it becomes, with the
  // page kind picked on it as choosePageKind does.
  void insertEntryOfKind(int kind);
  void deleteEntry();
  bool cutEntry();
  bool copyEntry();
  bool pasteEntry();
  bool hasKeptEntry() const { return m_keptEntry != nullptr; }
  void orderEntries() { m_notebook.orderEntries(); }
  bool undo() { return entries().undo(); }
  bool redo() { return entries().redo(); }

  // "Solve" and "Plot" presses that evaluated an entry in this run.
  int solvedCount() const { return m_solvedCount; }
  int plottedCount() const { return m_plottedCount; }

  // ---- Tutorials (app/tutorial_session.cpp) ----
  TutorialSession& tutorials() { return *m_tutorials; }
  // Sets the user's notebook aside for a tutorial (see tutorial_session.h)
  // and shows a new one; when it is parked already, only a new notebook.
  // False, with a message and nothing changed, when it could not be saved.
  bool parkNotebook();
  // Brings the parked notebook back as it was; false when none is parked.
  bool restoreParkedNotebook();
  bool notebookParked() const { return m_parked != nullptr; }

  // ---- Crash recovery ----
  // Something in the notebook changed (an edit, an evaluation, a command).
  void noteChange() { m_recoveryDue = true; }
  // Writes the recovery copy when a change is waiting and the last copy is
  // at least `kRecoveryIntervalMs` old; `nowMs` is a monotonic clock. True
  // when a copy was written.
  bool recoveryTick(uint64_t nowMs);
  // Writes the recovery copy now; false (with a message) when it failed.
  bool writeRecoveryCopy();
  static constexpr uint64_t kRecoveryIntervalMs = 1000;

  // The file the next screenshot goes to: "N.png" in the documents folder
  // (created when missing), N counting from 0 in each run.
  FilePath nextScreenshotPath();

 private:
  Notebook::Evaluate evaluationCallback();
  void evaluateSelected(bool smartSolve);
  void loadCodeFiles();
  void message(std::string title, std::string text);

  KeyValueStore& m_store;
  EntryEvaluator& m_evaluator;
  FilePath m_programFolder;
  FilePath m_documentsFolder;
  FilePath m_dialogFolder;
  Settings m_settings;
  VariableTable m_variables;  // shared by the notebook's entries
  Notebook m_notebook;
  int m_fontSize = 0;
  bool m_crashGuardTripped = false;
  bool m_debugMode = false;
  std::unique_ptr<Entry> m_keptEntry;
  int m_screenshotCounter = 0;
  bool m_recoveryDue = false;
  bool m_recoveryFailed = false;  // reported once, not at every tick
  uint64_t m_lastRecoveryMs = 0;
  bool m_recoveryWritten = false;
  WString m_pendingOnDisk;  // the pending path the settings file holds
  std::function<bool()> m_cancelPoll;
  std::vector<UserMessage> m_messages;
  int m_solvedCount = 0;
  int m_plottedCount = 0;
  std::unique_ptr<TutorialSession> m_tutorials;
  std::unique_ptr<ParkedNotebook> m_parked;  // the user's notebook during a tutorial
};

}  // namespace vantrel
