// Tutorial: a built-in lesson that leads the user through the notebook one
// step at a time.
//
// Key concepts
// - A tutorial is a fixed list of steps. Each step has a kind, which says what
//   the user must do (read a message and press "Next", type a text, evaluate,
//   plot, open the entry menu ...) and how its instruction reads, and the text
//   the kind needs (the message, the expression to type).
// - The tutorial does not watch the screen itself: after every user action
//   the screen hands update() a TutorialObservation, a snapshot of what the
//   notebook looks like now, and the current step advances when that
//   snapshot shows it done. Several steps can pass on one snapshot.
// - When a step begins, the snapshot it begins with is kept as its baseline,
//   so "evaluated one more entry", "gained a new line" or "selected another
//   entry" are measured from the moment the step was shown.
// - Everything here is plain data and logic: the panel that shows the
//   instruction lives in ui/screens, parking the user's notebook in
//   app/tutorial_session.h.
#pragma once

#include "core/wstring.h"

#include <vector>

namespace vantrel {

namespace TutorialStepKind {
inline constexpr int Message = 1;           // read the text, press "Next"
inline constexpr int Expression = 2;        // type the text into the entry
inline constexpr int MakeScript = 3;        // turn the entry into a script
inline constexpr int ScriptName = 4;        // give the script the name in the text
inline constexpr int ScriptParameters = 5;  // give it the parameters in the text
inline constexpr int Text = 6;              // type the text
inline constexpr int FirstScriptLine = 7;   // go to the script's first (empty) line
inline constexpr int Evaluate = 8;          // evaluate the entry
inline constexpr int Plot = 9;              // plot the entry
inline constexpr int SelectEntry = 10;      // select another entry (the text says which)
inline constexpr int NewLine = 11;          // start a new line in the entry
inline constexpr int EntryMenu = 12;        // open the entry menu
inline constexpr int EntryOfKind = 1000;    // 1000 + k: make an entry of page kind k
}  // namespace TutorialStepKind

struct TutorialStep {
  int kind = TutorialStepKind::Message;
  WString text;
};

// What the notebook shows right now, as far as the steps care.
struct TutorialObservation {
  WString editedText;          // the line the text cursor is in
  int selectedEntryId = -1;    // -1: no entry is selected
  int selectedType = 0;        // the selected entry's type (EntryType, or a page kind)
  bool selectedEmpty = true;   // the selected entry holds no text
  int selectedRowCount = 0;    // its lines (a script's name line not counted)
  WString scriptName;          // a selected script's name and parameter declarations
  WString scriptParameters;
  int evaluated = 0;           // entries evaluated ("Solve") so far, a running count
  int graphed = 0;             // entries graphed ("Plot") so far, a running count
  bool entryMenuOpen = false;  // the entry menu is shown
  bool menuOpen = false;       // any menu is shown
};

struct Tutorial {
  // Where `position` stands once the tutorial is over.
  static constexpr int kClosed = -1;  // the user closed the panel ("X")
  static constexpr int kEnded = -2;   // the user confirmed the end ("OK")

  WString name;
  bool selected = true;          // its check box in the selection list
  bool keyboardWording = false;  // steps speak of keys rather than on-screen buttons
  std::vector<TutorialStep> steps;
  int position = 0;              // the current step; steps.size() once finished
  int evaluated = 0;             // entries evaluated when the current step began
  int graphed = 0;               // entries graphed when the current step began

  // The snapshot the current step began with (taken by update()).
  bool hasBaseline = false;
  TutorialObservation baseline;
};

// The instruction the panel shows for the current step.
struct TutorialInstruction {
  WString text;  // colour mark-up ("[blue]Enter[/]")
  // The signs of the text to type that a plain keyboard lacks (π, °, ℯ, θ,
  // ∫ ...), in the order they appear, each once; the panel says where to
  // find them.
  std::vector<WChar> signs;
  bool finished = false;  // past the last step
};

inline constexpr const char16_t* kTutorialFinished = u"You have finished this tutorial!";
inline constexpr const char16_t* kTutorialNext = u"Next";
inline constexpr const char16_t* kTutorialOk = u"OK";

// The nine built-in tutorials, in list order, all selected.
std::vector<Tutorial> builtInTutorials();

// Starts (or restarts) at the first step.
void start(Tutorial& tutorial);
bool running(const Tutorial& tutorial);
bool finished(const Tutorial& tutorial);
TutorialInstruction instruction(const Tutorial& tutorial);
// The label of the panel's button: "Next", or "OK" once finished.
const char16_t* buttonText(const Tutorial& tutorial);
// Whether the button does something now (a message step, or the end).
bool buttonActive(const Tutorial& tutorial);

// Checks the current step against the notebook and advances past every step
// the snapshot shows done. Returns true when the position changed.
bool update(Tutorial& tutorial, const TutorialObservation& now);
// The panel's button: passes a message step ("Next") or, once finished,
// ends the tutorial ("OK"); then updates with the snapshot. True when it did
// something.
bool pressButton(Tutorial& tutorial, const TutorialObservation& now);
// The panel's "X": ends the tutorial at once.
void close(Tutorial& tutorial);

}  // namespace vantrel
