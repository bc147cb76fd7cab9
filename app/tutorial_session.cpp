/*
 * Parks the user's notebook while tutorials run and brings it back afterwards, and steps the
 * session through the selected tutorials. Application::parkNotebook swaps the notebook, variables,
 * current path and dialog folder into a ParkedNotebook; restoreParkedNotebook swaps them back and
 * drops it. TutorialSession keeps the running tutorial as an index, m_current, where -1 means
 * none. A tutorial starts only after parking succeeds, and each start gets a reset notebook.
 * finish() clears the index and then restores the parked notebook.
 */
#include "app/tutorial_session.h"

#include "app/application.h"

#include <utility>

namespace vantrel {

// ---- Parking the user's notebook (members of Application) ----

bool Application::parkNotebook() {
  // Only the first start parks. Starting a later tutorial after "OK" finds the notebook already
  // parked and only clears the tutorial's notebook below.
  if (!m_parked) {
    // Two copies before anything changes: "Backup01.vt" for the tutorial,
    // and the recovery copy that a start after a killed run opens.
    createFolder(m_programFolder);
    std::string why;
    if (!m_notebook.saveCopy(m_programFolder / kBackup01, &why)) {
      message("Vantrel Mathematics",
              "The tutorial was not started: the notebook could not be kept in " +
                  std::string(kBackup01) + ". " + why);
      return false;
    }
    // Both copies must succeed before anything is moved, so a failure here returns with the
    // notebook untouched.
    if (!writeRecoveryCopy()) return false;  // its message says why
    auto parked = std::make_unique<ParkedNotebook>();
    // m_notebook takes the freshly made notebook in exchange; the reset below still runs for it.
    std::swap(parked->notebook, m_notebook);
    parked->variables.swapRecords(m_variables);
    parked->currentPath = m_settings.currentPath;
    parked->dialogFolder = m_dialogFolder;
    m_parked = std::move(parked);
  }
  // This runs on every start, parked or not, so each tutorial begins empty, with the current
  // number mode and auto-evaluate option.
  m_notebook.reset();
  m_variables.removeAll();
  m_notebook.setDecimalsByDefault(m_settings.numberMode == 1);
  m_notebook.setEvaluateAllOnOpen(m_settings.autoEvaluate);
  return true;
}

bool Application::restoreParkedNotebook() {
  if (!m_parked) return false;
  std::swap(m_notebook, m_parked->notebook);
  // The tutorial's variables are emptied first, so after the swap the table holds only the user's
  // records.
  m_variables.removeAll();
  m_variables.swapRecords(m_parked->variables);
  m_settings.currentPath = m_parked->currentPath;
  m_dialogFolder = m_parked->dialogFolder;
  m_parked.reset();
  // The options may have changed while the tutorial ran.
  m_notebook.setDecimalsByDefault(m_settings.numberMode == 1);
  m_notebook.setEvaluateAllOnOpen(m_settings.autoEvaluate);
  return true;
}

// ---- TutorialSession ----

Tutorial* TutorialSession::current() {
  // m_current is -1 when no tutorial runs.
  return m_current < 0 ? nullptr : &m_tutorials[size_t(m_current)];
}

const Tutorial* TutorialSession::current() const {
  return m_current < 0 ? nullptr : &m_tutorials[size_t(m_current)];
}

bool TutorialSession::startAt(size_t index) {
  // On failure m_current keeps its old value, so no tutorial becomes current.
  if (!m_app.parkNotebook()) return false;
  m_current = int(index);
  start(m_tutorials[index]);
  return true;
}

bool TutorialSession::go() {
  for (size_t i = 0; i < m_tutorials.size(); ++i) {
    if (m_tutorials[i].selected) return startAt(i);
  }
  return false;
}

bool TutorialSession::startAtFirstStart() {
  if (!m_app.settings().tutorialAtStart) return false;
  for (Tutorial& t : m_tutorials) t.selected = true;
  return go();
}

void TutorialSession::update(const TutorialObservation& now) {
  if (Tutorial* t = current()) vantrel::update(*t, now);
}

void TutorialSession::pressButton(const TutorialObservation& now) {
  Tutorial* t = current();
  // Going on only makes sense when the press did something and the tutorial is no longer running,
  // which is the "OK" at its end.
  if (t == nullptr || !vantrel::pressButton(*t, now) || vantrel::running(*t)) return;
  // "OK": the next selected tutorial, on a new notebook; else the end.
  for (size_t i = size_t(m_current) + 1; i < m_tutorials.size(); ++i) {
    if (m_tutorials[i].selected && startAt(i)) return;
  }
  // No later selected tutorial started, so the session ends and the notebook comes back.
  finish();
}

void TutorialSession::close() {
  if (Tutorial* t = current()) vantrel::close(*t);
  finish();
}

void TutorialSession::end() {
  // Only a tutorial still running is closed; one already finished keeps its position.
  if (Tutorial* t = current(); t && vantrel::running(*t)) vantrel::close(*t);
  finish();
}

void TutorialSession::finish() {
  // The index is cleared first, so current() returns null while the notebook is restored.
  m_current = -1;
  m_app.restoreParkedNotebook();
}

}  // namespace vantrel
