// NotebookScreen: the tutorials' side of the screen: the selection list,
// the panel's buttons and keys, and the snapshot of the notebook that the
// running tutorial checks its step against after every event.
#include "ui/screens/notebook_screen.h"

#include "app/tutorial_session.h"

#include <utility>

namespace vantrel {

bool NotebookScreen::tutorialShown() const { return m_app.tutorials().running() && m_views.empty(); }

void NotebookScreen::startTutorialAtFirstStart() {
  commitEditor();
  if (m_app.tutorials().startAtFirstStart()) notebookReplaced();
  showMessages();
}

void NotebookScreen::notebookReplaced() {
  // The entries the editor and the boxes refer to belong to another notebook now.
  m_piAt.reset();
  m_editorEntry = nullptr;
  m_scroll = 0;
  syncEditor(true);
  m_followCursor = true;
  layout();
}

TutorialObservation NotebookScreen::observeForTutorial() const {
  TutorialObservation now;
  const std::vector<WString>& rows = m_editor.rows();
  int row = m_editor.cursor().row;
  if (row >= 0 && row < int(rows.size())) now.editedText = rows[size_t(row)];
  const EntryList& list = m_app.notebook().entries();
  if (!list.empty() && list.selected() >= 0) {
    const Entry& e = list.at(list.selected());
    now.selectedEntryId = e.id;
    now.selectedType = e.type;
    now.selectedEmpty = e.isEmpty();
    now.selectedRowCount = int(e.rows.size());
    now.scriptName = e.codeName;
    now.scriptParameters = e.parameters;
  }
  now.evaluated = m_app.solvedCount();
  now.graphed = m_app.plottedCount();
  now.menuOpen = m_menu.isOpen();
  now.entryMenuOpen = now.menuOpen && m_entryMenuShown;
  return now;
}

void NotebookScreen::updateTutorial() {
  if (!m_app.tutorials().running()) return;
  // The editor must show the selected entry before its line is read.
  syncEditor();
  m_app.tutorials().update(observeForTutorial());
}

bool NotebookScreen::handleTutorialInput(const InputEvent& e) {
  bool escape = e.type == InputType::KeyDown && e.key == Key::Escape;
  if (e.type == InputType::KeyDown && std::exchange(m_swallowEscape, false) && escape) return true;
  if (!tutorialShown()) return false;
  TutorialSession& session = m_app.tutorials();
  TutorialPanel::Action action = TutorialPanel::Action::None;
  if (e.type == InputType::KeyDown && e.key == Key::F1) action = TutorialPanel::Action::Button;
  if (escape) action = TutorialPanel::Action::Close;
  const bool pointer = e.type == InputType::PointerDown || e.type == InputType::PointerUp ||
                       e.type == InputType::PointerMove;
  if (pointer) {
    if (!m_tutorialPanel.bounds().contains(e.x, e.y)) return false;
    // The press is taken on release, over the same button.
    if (e.type == InputType::PointerUp) action = m_tutorialPanel.actionAt(e.x, e.y, m_theme);
  }
  if (action == TutorialPanel::Action::None) return pointer;
  commitEditor();
  const Tutorial* before = session.current();
  if (action == TutorialPanel::Action::Close) session.close();
  else session.pressButton(observeForTutorial());
  // "OK" and "X" bring the user's notebook back or start the next tutorial
  // on a new one; "Next" leaves the notebook as it is.
  if (session.current() != before) notebookReplaced();
  return true;
}

void NotebookScreen::paintTutorialTarget() {
  const Tutorial* t = m_app.tutorials().current();
  if (t == nullptr || finished(*t)) return;
  auto mark = [this](const Rect& r) {
    if (r.empty()) return;
    int w = r.right - r.left;
    int h = r.bottom - r.top;
    m_fb.frameRect(r.left, r.top, w, h, m_theme.menuHighlight);
    if (w > 2 && h > 2) m_fb.frameRect(r.left + 1, r.top + 1, w - 2, h - 2, m_theme.menuHighlight);
  };
  // The soft key the step asks for.
  const char16_t* key = nullptr;
  switch (t->steps[size_t(t->position)].kind) {
    case TutorialStepKind::Evaluate: key = u"Solve"; break;
    case TutorialStepKind::Plot: key = u"Plot"; break;
    case TutorialStepKind::NewLine: key = u"Line"; break;
    case TutorialStepKind::MakeScript:
    case TutorialStepKind::EntryMenu: key = u"Entry"; break;
    default: break;
  }
  for (size_t i = 0; key && i < std::size(kSoftKeys); ++i) {
    if (WStringView(kSoftKeys[i]) == key) mark(m_softKeys.keyRect(int(i)));
  }
  // The signs to type, on the keypad's page when it is shown.
  if (!m_keypad.visible()) return;
  for (WChar sign : instruction(*t).signs) {
    Rect r = m_keypad.keyRect(WString(1, sign));
    if (r.empty()) r = m_keypad.keyRect(WString(1, sign) + u"(");  // prefix signs come with "("
    mark(r);
  }
}

void NotebookScreen::finishTutorialList() {
  bool go = m_tutorialList.state() == TutorialList::State::Go;
  m_tutorialList.reset();
  if (!go) return;
  std::vector<Tutorial>& tutorials = m_app.tutorials().tutorials();
  std::vector<bool> selected = m_tutorialList.selected();
  for (size_t i = 0; i < tutorials.size() && i < selected.size(); ++i) tutorials[i].selected = selected[i];
  commitEditor();
  if (m_app.tutorials().go()) notebookReplaced();
}

}  // namespace vantrel
