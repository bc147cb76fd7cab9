// TutorialSession: the tutorials of one run of the program, the one that is
// running, and the user's notebook parked while it runs.
//
// Key concepts
// - "Go" in the selection list starts the first selected tutorial; when it
//   ends with "OK" the next selected one starts, each on a new notebook. "X"
//   ends them all. On the first start of the program every tutorial is
//   selected and "Basics" starts at once.
// - Before the first tutorial starts, the user's notebook is parked: saved
//   as "Backup01.vt" in the program's folder, written as the crash-recovery
//   copy (so a run killed during a tutorial brings the user's notebook back
//   at the next start, not the tutorial's), then set aside in memory with
//   its variables, undo history and path. While it is parked the recovery
//   copy is left alone. When the tutorials end, by "OK", "X" or shut-down,
//   the parked notebook comes back exactly as it was.
// - A notebook that cannot be saved is not parked, and no tutorial starts.
#pragma once

#include "app/notebook.h"
#include "app/tutorial.h"
#include "lang/variables.h"

#include <vector>

namespace vantrel {

class Application;

// The user's notebook and what belongs to it while a tutorial runs.
struct ParkedNotebook {
  Notebook notebook;
  VariableTable variables;
  WString currentPath;
  FilePath dialogFolder;
};

class TutorialSession {
 public:
  explicit TutorialSession(Application& app) : m_app(app), m_tutorials(builtInTutorials()) {}

  std::vector<Tutorial>& tutorials() { return m_tutorials; }
  const std::vector<Tutorial>& tutorials() const { return m_tutorials; }
  // The running tutorial, or null.
  Tutorial* current();
  const Tutorial* current() const;
  bool running() const { return current() != nullptr; }

  // "Go": parks the notebook (unless it is parked already) and starts the
  // first selected tutorial on a new notebook. False, leaving everything as
  // it was, when none is selected or the notebook could not be parked (the
  // application then holds a message).
  bool go();
  // At start-up: when the settings ask for the tutorial at start, selects
  // every tutorial and starts the first. True when one started.
  bool startAtFirstStart();

  // After every user action: advances the running tutorial.
  void update(const TutorialObservation& now);
  // The panel's button: "Next", or "OK" (then the next selected tutorial
  // starts, or the notebook comes back).
  void pressButton(const TutorialObservation& now);
  // The panel's "X": ends the tutorials and brings the notebook back.
  void close();
  // Ends whatever runs without marking it (shut-down): the notebook comes back.
  void end();

 private:
  bool startAt(size_t index);
  void finish();

  Application& m_app;
  std::vector<Tutorial> m_tutorials;
  int m_current = -1;
};

}  // namespace vantrel
