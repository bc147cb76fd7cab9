/*
 * Runs the built-in guided tutorials as a state machine over a list of steps. start resets a
 * tutorial to its first step. update is then fed each observation of the window and moves on while
 * the current step counts as done. Each step is judged against a baseline observation captured on
 * the first update after the step begins. instruction and the button functions give the text and
 * the state of the "Next"/"OK" button for the current position. pressButton is the only way past
 * Message steps and out of the finished state.
 */
#include "app/tutorial.h"

#include "app/entry.h"
#include "graphing/plot_command.h"

namespace vantrel {
namespace {

namespace K = TutorialStepKind;

// Steps whose instruction is fixed wording, such as Evaluate or Plot, leave the text empty.
TutorialStep step(int kind, WString text = {}) { return {kind, std::move(text)}; }

WString sign(WChar c) { return WString(1, c); }

// The label of the entry-menu item that makes an entry of page kind k.
WString entryKindLabel(int pageKind) {
  // Script is compared as an EntryType and the others as a PageKind, all as plain ints. Any other
  // kind still gets a label, built from its number.
  switch (pageKind) {
    case EntryType::Script: return u"Script";
    case PageKind::Polar2D: return u"Polar";
    case PageKind::Vector2D: return u"Vector";
    default: return u"the entry kind " + toWString(std::to_string(pageKind));
  }
}

// keyboardWording only changes the wording of the Evaluate, Plot and NewLine instructions, so that
// they name keys instead of buttons.
Tutorial tutorial(WString name, std::vector<TutorialStep> steps, bool keyboardWording = false) {
  Tutorial t;
  t.name = std::move(name);
  t.keyboardWording = keyboardWording;
  t.steps = std::move(steps);
  return t;
}

// Whether `now` shows the current step done, measured from the step's
// baseline where the step needs one.
bool stepDone(const Tutorial& t, const TutorialObservation& now) {
  // The position must index a step. update calls this only while the tutorial is running and not
  // finished.
  const TutorialStep& s = t.steps[size_t(t.position)];
  const TutorialObservation& before = t.baseline;
  const bool script = now.selectedType == EntryType::Script;
  switch (s.kind) {
    case K::Message:
      return false;  // only "Next" passes it
    case K::Expression:
    case K::Text:
      // The very text, not an equal value: "3/12" is not "1/4".
      return now.editedText == s.text;
    case K::MakeScript:
      return script;
    case K::ScriptName:
      return script && now.scriptName == s.text;
    case K::ScriptParameters:
      return script && now.scriptParameters == s.text;
    case K::FirstScriptLine:
      // The step is done once the selection in the script is an empty line, which is the body line
      // under the name.
      return script && now.editedText.empty();
    case K::Evaluate:
      // "Solve" moves the selection on to an empty entry after evaluating.
      return now.evaluated > t.evaluated && now.selectedEmpty;
    case K::Plot:
      // The plot key counts whether or not a page could be drawn, so a step
      // never waits on a kind of graph this build cannot show.
      return now.graphed > t.graphed;
    case K::SelectEntry:
      // A negative id means nothing is selected. The selected entry must also differ from the one
      // selected when the step began.
      return now.selectedEntryId >= 0 && now.selectedEntryId != before.selectedEntryId;
    case K::NewLine:
      // For example, the same entry growing from 1 row to 2 passes the step. Selecting another
      // entry with more rows does not.
      return now.selectedEntryId == before.selectedEntryId &&
             now.selectedRowCount > before.selectedRowCount;
    case K::EntryMenu:
      return now.entryMenuOpen;
    default:
      break;
  }
  // An entry-kind step stores its kind as EntryOfKind plus the page kind, e.g. EntryOfKind +
  // PageKind::Polar2D. EntryOfKind itself, with no offset, is never done.
  if (s.kind > K::EntryOfKind) {
    // The menu is closed and the selection is an entry of that kind that was
    // not there when the step began (a new entry, or one turned into it).
    const int kind = s.kind - K::EntryOfKind;
    return !now.menuOpen && now.selectedType == kind &&
           (now.selectedEntryId != before.selectedEntryId || before.selectedType != kind);
  }
  return false;
}

void nextStep(Tutorial& t) {
  // Clearing the baseline makes the next update capture a fresh one for the new step.
  ++t.position;
  t.hasBaseline = false;
}

}  // namespace

// The Scripting and Scroll tutorials pass true and so name keys in their instructions. The special
// characters are built from CharCode so that the expected text matches exactly what the entry
// holds.
std::vector<Tutorial> builtInTutorials() {
  const WString degree = sign(CharCode::Degree);
  const WString pi = sign(CharCode::Pi);
  const WString theta = sign(CharCode::Theta);
  const WString integral = sign(CharCode::Integral);
  std::vector<Tutorial> list;
  // 3/12 is evaluated twice. The SelectEntry step between the two evaluations is needed because
  // evaluating leaves an empty entry selected.
  list.push_back(tutorial(
      u"Basics",
      {step(K::Message, u"Welcome to Vantrel 3.0!\n\nThis tutorial will teach you how to enter and "
                        u"evaluate expressions."),
       step(K::Expression, u"3/12"), step(K::Evaluate),
       step(K::SelectEntry, u"Select the first entry again by clicking it or pressing [blue]Up[/]."),
       step(K::Evaluate),
       step(K::Message, u"Evaluating the entry again will show the answer in decimal mode."),
       step(K::Expression, u"sin(30" + degree + u")"), step(K::Evaluate),
       step(K::Message, u"This calculates sine in degrees."),
       step(K::Expression, u"cos(" + pi + u"/4)"), step(K::Evaluate),
       step(K::Message, u"This calculates cosine in radians.")}));
  list.push_back(tutorial(
      u"Solve Equations",
      {step(K::Message, u"This tutorial will teach you how to solve equations."),
       step(K::Expression, u"Solve(x^2=9)"), step(K::Evaluate),
       step(K::Message, u"You can also specify the variable if your equation has multiple variables."),
       step(K::Expression, u"Solve(x^2+y^2=9,x)"), step(K::Evaluate),
       step(K::Message, u"You can solve quadratic equations by entering the coefficients as parameters."),
       step(K::Expression, u"Solve(6,13,5)"), step(K::Evaluate),
       step(K::Message, u"This solved [blue]6[/]x^2+[blue]13[/]x+[blue]5[/]=0.")}));
  list.push_back(tutorial(
      u"Calculus",
      {step(K::Message, u"This tutorial will teach you how to solve derivatives, limits, and integrals."),
       step(K::Expression, u"Limit(x^2,x,3)"), step(K::Evaluate),
       step(K::Message, u"This takes the limit of the expression."),
       step(K::Expression, u"D(3x^2)"), step(K::Evaluate),
       step(K::Message, u"This takes the derivative of the expression."),
       step(K::Expression, u"D(x^2+y^2,x)"), step(K::Evaluate),
       step(K::Message, u"You can use the second parameter to specify the variable when your "
                        u"equation has multiple variables."),
       step(K::Expression, integral + u"(sin(x)^2)"), step(K::Evaluate),
       step(K::Message, u"This takes the integral of the expression."),
       step(K::Expression, integral + u"(x^2+y^2,x)"), step(K::Evaluate),
       step(K::Message, u"You can use the second parameter to specify a variable when your "
                        u"equation has multiple variables.")}));
  // Each EntryMenu step is followed by an entry-kind step, so the user opens the menu and then
  // picks Polar or Vector before typing the expression.
  list.push_back(tutorial(
      u"2D Graphing",
      {step(K::Message, u"This tutorial will teach you how to plot 2D equations."),
       step(K::Expression, u"sin(x)"), step(K::Plot),
       step(K::Message, u"This creates a 2D function graph."),
       step(K::EntryMenu), step(K::EntryOfKind + PageKind::Polar2D),
       step(K::Expression, u"sin(4" + theta + u")"), step(K::Plot),
       step(K::Message, u"This creates a 2D polar graph."),
       step(K::EntryMenu), step(K::EntryOfKind + PageKind::Polar2D),
       step(K::Expression, u"sin(4" + theta + u"+T)"), step(K::Plot),
       step(K::Message, u"This creates a 2D polar time graph."),
       step(K::EntryMenu), step(K::EntryOfKind + PageKind::Vector2D),
       step(K::Expression, u"[y,-x]"), step(K::Plot),
       step(K::Message, u"This creates a 2D vector field."),
       step(K::Expression, u"[sin(x),cos(x)]"), step(K::Plot),
       step(K::Message, u"You can use a list of equations to create multiple plots.")}));
  list.push_back(tutorial(
      u"3D Graphing",
      {step(K::Message, u"This tutorial will teach you how to plot 3D equations."),
       step(K::Expression, u"sin(x+y)"), step(K::Plot),
       step(K::Expression, u"cos(x+T)*sin(y+T)"), step(K::Plot)}));
  list.push_back(tutorial(
      u"Matrices",
      {step(K::Message, u"This tutorial will teach you how to create matrices."),
       step(K::Expression, u"[[1,2],[3,4]]"), step(K::Evaluate),
       step(K::Message, u"This enters a 2x2 matrix using square brackets."),
       step(K::Expression, u"y=[[5,6],[7,8]]"), step(K::Evaluate),
       step(K::Message, u"This assigns the variable y to a matrix."),
       step(K::Expression, u"y(1)"), step(K::Evaluate),
       step(K::Message, u"This returns the first row of the matrix."),
       step(K::Expression, u"y(1,2)"), step(K::Evaluate),
       step(K::Message, u"This returns the value from second column in the first row of the matrix.")}));
  list.push_back(tutorial(
      u"Functions",
      {step(K::Message, u"This tutorial will teach you how to create functions."),
       step(K::Expression, u"f(x)=5x+3"), step(K::NewLine),
       step(K::Expression, u"f(3)"), step(K::Evaluate),
       step(K::Expression, u"f(x,y)=x^2*y^2"), step(K::NewLine),
       step(K::Expression, u"f(2,3)"), step(K::Evaluate),
       step(K::Message, u"This creates a custom function with multiple parameters.")}));
  // The script steps run in order. The first line gets a name, then parameters, and only then does
  // the selection move to the body, where x*x*x is entered.
  list.push_back(tutorial(
      u"Scripting",
      {step(K::Message, u"This tutorial will teach you how to create scripts."),
       step(K::MakeScript),
       step(K::Message, u"This command makes a script entry. Its first line holds the script's "
                        u"name and parameters, the lines under it the script."),
       step(K::ScriptName, u"Cube"), step(K::ScriptParameters, u"x"),
       step(K::FirstScriptLine, u"Select the first line in the script, under its name (click it or "
                                u"press [blue]Down[/])."),
       step(K::Expression, u"x*x*x"), step(K::Evaluate),
       step(K::Expression, u"Cube(5)"), step(K::Evaluate)},
      true));
  list.push_back(tutorial(
      u"Scroll",
      {step(K::Message, u"This tutorial will teach you how to create scrollbars."),
       step(K::Expression, u"Scroll(a,1,10,0.1)"), step(K::NewLine),
       step(K::Expression, u"sin(a*x)"), step(K::Plot),
       step(K::Message, u"This creates a scrollbar that changes the value of a from 1 to 10 in "
                        u"increments of 0.1.")},
      true));
  return list;
}

// The counters are zeroed here, but the real values are copied from the first observation given to
// update.
void start(Tutorial& tutorial) {
  tutorial.position = 0;
  tutorial.evaluated = 0;
  tutorial.graphed = 0;
  tutorial.hasBaseline = false;
}

// A position of zero or more means running, including the finished state past the last step.
bool running(const Tutorial& tutorial) { return tutorial.position >= 0; }

bool finished(const Tutorial& tutorial) {
  return running(tutorial) && size_t(tutorial.position) >= tutorial.steps.size();
}

// When the tutorial is not running, the result is left default, with no text.
TutorialInstruction instruction(const Tutorial& tutorial) {
  TutorialInstruction out;
  if (!running(tutorial)) return out;
  if (finished(tutorial)) {
    out.text = kTutorialFinished;
    out.finished = true;
    return out;
  }
  const TutorialStep& s = tutorial.steps[size_t(tutorial.position)];
  const bool keys = tutorial.keyboardWording;
  switch (s.kind) {
    case K::Message:
    // These steps show their own text unchanged. Their text is an instruction or message, not an
    // expression to type.
    case K::FirstScriptLine:
    case K::SelectEntry:
      out.text = s.text;
      break;
    case K::Expression:
      out.text = u"Enter the expression " + s.text + u".";
      break;
    case K::Text:
      out.text = u"Enter the text " + s.text + u".";
      break;
    case K::MakeScript:
      out.text = u"Press the [blue]Entry Button[/] (or Shift + F10) and choose [blue]Insert Script "
                 u"Entry[/] to create a script.";
      break;
    case K::ScriptName:
      out.text = u"On the script's first line, enter the [blue]Name[/] " + s.text + u".";
      break;
    case K::ScriptParameters:
      out.text = u"After the name, enter the [blue]Parameters[/] in brackets: (" + s.text + u").";
      break;
    case K::Evaluate:
      out.text = keys ? u"Press [blue]Enter[/] to evaluate the expression."
                      : u"Press the [blue]Solve Button[/] to evaluate the expression.";
      break;
    case K::Plot:
      out.text = keys ? u"Press [blue]Ctrl + Enter[/] to plot the expression."
                      : u"Press the [blue]Plot Button[/] or Ctrl + Enter to plot the expression.";
      break;
    case K::NewLine:
      out.text = keys ? u"Press [blue]Shift + Enter[/] to create a new line."
                      : u"Press the [blue]Line Button[/] to create a new line or press Shift + Enter "
                        u"on your keyboard.";
      break;
    case K::EntryMenu:
      out.text = u"Press the [blue]Entry Button[/] (or Shift + F10).";
      break;
    default:
      if (s.kind > K::EntryOfKind) {
        out.text = u"Choose [blue]" + entryKindLabel(s.kind - K::EntryOfKind) + u"[/] to create a new entry.";
      }
      break;
  }
  // Collects each character of 128 or above once, in order of first appearance, so that the window
  // can offer them. For example, "3/12" gives no signs, while the expression built with the degree
  // sign gives just that sign.
  if (s.kind == K::Expression || s.kind == K::Text) {
    for (WChar c : s.text) {
      if (c < 128) continue;
      bool seen = false;
      for (WChar d : out.signs) seen = seen || d == c;
      if (!seen) out.signs.push_back(c);
    }
  }
  return out;
}

const char16_t* buttonText(const Tutorial& tutorial) {
  return finished(tutorial) ? kTutorialOk : kTutorialNext;
}

// Only Message steps and the finished state enable the button. Every other step moves on only
// through update.
bool buttonActive(const Tutorial& tutorial) {
  if (!running(tutorial)) return false;
  return finished(tutorial) || tutorial.steps[size_t(tutorial.position)].kind == K::Message;
}

// A step already satisfied passes in the same call. For example, if the entered text already
// matches an Expression step, that step passes at once. The following Evaluate step then takes its
// baseline from this same observation, so its counter has to rise in a later observation. The loop
// stops at a Message step, which stepDone never passes.
bool update(Tutorial& tutorial, const TutorialObservation& now) {
  bool moved = false;
  while (running(tutorial) && !finished(tutorial)) {
    if (!tutorial.hasBaseline) {
      // The counters are copied so that Evaluate and Plot need an increase counted after the step
      // began, not earlier ones.
      tutorial.baseline = now;
      tutorial.hasBaseline = true;
      tutorial.evaluated = now.evaluated;
      tutorial.graphed = now.graphed;
    }
    if (!stepDone(tutorial, now)) break;
    nextStep(tutorial);
    moved = true;
  }
  return moved;
}

// Returns false when the button is inactive. Otherwise it ends a finished tutorial, or steps past
// a Message and runs update at once, so that steps the current observation already satisfies pass
// without waiting.
bool pressButton(Tutorial& tutorial, const TutorialObservation& now) {
  if (!buttonActive(tutorial)) return false;
  if (finished(tutorial)) {
    tutorial.position = Tutorial::kEnded;
    return true;
  }
  nextStep(tutorial);
  update(tutorial, now);
  return true;
}

// kClosed is kept apart from kEnded, which pressButton sets when OK is pressed on a finished
// tutorial.
void close(Tutorial& tutorial) { tutorial.position = Tutorial::kClosed; }

}  // namespace vantrel
