#include "ui/screens/notebook_screen.h"

#include "screen_fixture.h"
#include "ui/platform/png_writer.h"

#include <fstream>

namespace vantrel {
namespace {

// The notebook screen driven by synthetic input on a headless window.
class NotebookScreenTest : public ScreenFixture {
 protected:
  NotebookScreenTest() : ScreenFixture("vantrel-screen", 320, 240) {}

  EntryList& entries() { return m_app.entries(); }
};

TEST_F(NotebookScreenTest, EnterEvaluatesAndShowsTheResultUnderTheEntry) {
  run();
  EXPECT_GE(m_window.presentCount(), 1);
  EXPECT_EQ(m_window.title(), u"Vantrel 3.0 by Vantrel Mathematics");
  type("1/3");
  EXPECT_EQ(entries().at(0).text(), u"1/3");
  // The entry with the cursor, nothing under it yet.
  expectFrame(13264315425607878785ull, "entry-typed");
  press(Key::Enter);
  ASSERT_TRUE(entries().at(0).evaluated);
  ASSERT_EQ(entries().count(), 2);
  EXPECT_EQ(entries().selected(), 1);
  // The result right-aligned under the entry's row, the new entry selected.
  expectFrame(10179077899312369645ull, "entry-evaluated");
  // The new entry takes what is typed next.
  type("2");
  EXPECT_EQ(entries().at(1).text(), u"2");
  EXPECT_EQ(entries().at(0).text(), u"1/3");
}

TEST_F(NotebookScreenTest, EnterAgainAlternatesExactAndDecimalResults) {
  type("1/3");
  press(Key::Enter);
  ASSERT_NE(entries().at(0).view, nullptr);
  EXPECT_EQ(entries().at(0).view->text(), u"1/3");
  const Rect result{200, 14, 320, 44};
  const uint64_t exact = frameHash(result);
  expectFrame(10179077899312369645ull, "result-exact");  // a stacked fraction
  press(Key::Up);
  press(Key::Enter);
  EXPECT_EQ(entries().at(0).view->text(), u"0.33333");
  expectFrame(14909657155730140129ull, "result-decimal");  // one line of digits
  press(Key::Up);
  press(Key::Enter);
  EXPECT_EQ(entries().at(0).view->text(), u"1/3");
  EXPECT_EQ(frameHash(result), exact);  // the same drawing as the first time
}

TEST_F(NotebookScreenTest, AVariableAssignedInOneEntryIsSeenByTheNext) {
  type("x=5");
  press(Key::Enter);
  type("x+1");
  press(Key::Enter);
  ASSERT_EQ(entries().count(), 3);
  ASSERT_NE(entries().at(1).view, nullptr);
  EXPECT_EQ(entries().at(1).view->text(), u"6");
}

TEST_F(NotebookScreenTest, ShiftEnterStartsARowAndArrowsMoveBetweenEntries) {
  type("a");
  press(Key::Enter, Modifier::Shift);
  type("b");
  EXPECT_EQ(entries().at(0).rows.size(), 2u);
  EXPECT_FALSE(entries().at(0).evaluated);
  press(Key::Enter);
  type("c");
  press(Key::Up);  // into the last row of the entry above
  EXPECT_EQ(entries().selected(), 0);
  EXPECT_EQ(m_screen->editor().cursor().row, 1);
  press(Key::Up);
  EXPECT_EQ(entries().selected(), 0);
  EXPECT_EQ(m_screen->editor().cursor().row, 0);
  press(Key::Up);  // nothing above the first entry
  EXPECT_EQ(entries().selected(), 0);
  press(Key::End);
  type("!");
  EXPECT_EQ(entries().at(0).text(), u"a!\nb");
  press(Key::Down);
  press(Key::Down);
  EXPECT_EQ(entries().selected(), 1);
  EXPECT_EQ(m_screen->editor().cursor(), (TextPosition{0, 0}));
}

TEST_F(NotebookScreenTest, UndoAndRedoOfADeletedEntryKeepItsResult) {
  type("7*6");
  press(Key::Enter);
  type("x");
  press(Key::Up);
  m_screen->runCommand(Command::DeleteEntry);
  run();
  ASSERT_EQ(entries().count(), 1);
  EXPECT_EQ(entries().at(0).text(), u"x");
  ctrl(u'z');
  ASSERT_EQ(entries().count(), 2);
  EXPECT_EQ(entries().at(0).text(), u"7*6");
  EXPECT_TRUE(entries().at(0).evaluated);
  EXPECT_EQ(entries().selected(), 0);
  EXPECT_EQ(m_screen->editor().text(), u"7*6");
  ctrl(u'y');
  EXPECT_EQ(entries().count(), 1);
}

TEST_F(NotebookScreenTest, SoftKeysByPointer) {
  run();
  const int keyY = 240 - 5;
  const int keyWidth = 320 / 8;
  click(keyWidth / 2, keyY);  // "Solve" on an empty entry
  EXPECT_EQ(entries().at(0).text(), u"Solve()");
  EXPECT_EQ(m_screen->editor().cursor().column, 6);
  type("x");
  click(keyWidth * 5 + keyWidth / 2, keyY);  // "Back"
  click(keyWidth * 6 + keyWidth / 2, keyY);  // "Line"
  EXPECT_EQ(entries().at(0).text(), u"Solve(\n)");
  click(keyWidth * 3 + keyWidth / 2, keyY);  // "Clear"
  EXPECT_TRUE(entries().at(0).isEmpty());
  click(keyWidth * 2 + keyWidth / 2, keyY);  // "Entry" opens the entry menu
  EXPECT_TRUE(m_screen->menu().isOpen());
  press(Key::Escape);
  EXPECT_FALSE(m_screen->menu().isOpen());
}

TEST_F(NotebookScreenTest, PlotMovesOnLikeSolve) {
  run();
  const int keyY = 240 - 5;
  const int plotX = 320 / 8 + 320 / 16;
  click(plotX, keyY);  // "Plot" on an empty entry types the call
  EXPECT_EQ(entries().at(0).text(), u"Plot()");
  click(320 / 16 * 7, keyY);  // "Clear"
  type("2+3");
  click(plotX, keyY);
  EXPECT_TRUE(entries().at(0).evaluated);
  // The last entry was evaluated: a new one is appended and selected.
  ASSERT_EQ(entries().count(), 2);
  EXPECT_EQ(entries().selected(), 1);
  press(Key::Up);
  click(plotX, keyY);
  EXPECT_EQ(entries().count(), 2);
  EXPECT_EQ(entries().selected(), 1);
}

TEST_F(NotebookScreenTest, MenusAreDrivenByTheKeyboard) {
  press(Key::F10);
  ASSERT_TRUE(m_screen->menu().isOpen());
  EXPECT_EQ(m_screen->menu().items().front().label, u"New");
  type("e");  // "Exit"
  EXPECT_TRUE(m_screen->quitRequested());
}

TEST_F(NotebookScreenTest, CopyResultIsOneKey) {
  type("2+2");
  press(Key::Enter);
  press(Key::Up);
  ctrl(u'c', Modifier::Ctrl | Modifier::Shift);
  EXPECT_EQ(m_window.clipboard().text(), u"4");
}

// "Copy Result" copies the human form with every digit; "Copy Result as
// LaTeX" the formula at the display's precision.
TEST_F(NotebookScreenTest, CopyResultKeepsDigitsAndCopiesLatex) {
  type("x^2-x+1/3");
  press(Key::Enter);
  press(Key::Up);
  ctrl(u'c', Modifier::Ctrl | Modifier::Shift);
  EXPECT_EQ(m_window.clipboard().text(), u"x^2-x+1/3");
  m_screen->runCommand(Command::CopyResultLatex);
  EXPECT_EQ(m_window.clipboard().text(), u"x^{2}-x+\\frac{1}{3}");
  press(Key::Down);
  type("1/7.0+x");
  press(Key::Enter);
  press(Key::Up);
  press(Key::Enter);  // the decimal display
  press(Key::Up);
  ctrl(u'c', Modifier::Ctrl | Modifier::Shift);
  EXPECT_EQ(m_window.clipboard().text(), u"x+0.14285714285714285");
}

TEST_F(NotebookScreenTest, ScreenshotsAreCroppedToTheEntries) {
  type("1");
  press(Key::Enter);
  press(Key::PrintScreen);
  PngImage image;
  ASSERT_TRUE(readPng((m_dir / "docs" / "0.png").string(), image));
  EXPECT_EQ(image.width, 320);
  EXPECT_EQ(image.height, m_screen->contentBottom());
  EXPECT_LT(image.height, 240);
  m_app.settings().autoCrop = false;
  press(Key::PrintScreen);
  ASSERT_TRUE(readPng((m_dir / "docs" / "1.png").string(), image));
  EXPECT_EQ(image.height, 240);
}

TEST_F(NotebookScreenTest, OpeningADamagedFileShowsAMessageAndANewNotebook) {
  createFolder(m_dir / "docs");
  std::ofstream(m_dir / "docs" / "broken.vt") << "not a notebook";
  type("keep me?");
  ctrl(u'o');
  ASSERT_TRUE(m_screen->fileDialog().isOpen());
  EXPECT_EQ(m_screen->fileDialog().listed().back(), u"broken.vt");
  type("broken");
  press(Key::Enter);
  EXPECT_FALSE(m_screen->fileDialog().isOpen());
  ASSERT_TRUE(m_screen->messageBox().isOpen());
  EXPECT_TRUE(entries().at(0).isEmpty());
  press(Key::Enter);
  EXPECT_FALSE(m_screen->messageBox().isOpen());
}

TEST_F(NotebookScreenTest, SaveAsThroughTheDialogThenSaveAgain) {
  type("5");
  ctrl(u's');  // untitled: asks for a name
  ASSERT_TRUE(m_screen->fileDialog().isOpen());
  type("mine");
  press(Key::Enter);
  EXPECT_EQ(m_app.notebook().path(), m_dir / "docs" / "mine.vt");
  EXPECT_EQ(m_window.title(), u"Vantrel 3.0 - mine.vt");
  type("6");
  ctrl(u's');
  EXPECT_FALSE(m_screen->fileDialog().isOpen());
  Notebook back;
  ASSERT_TRUE(back.load(m_dir / "docs" / "mine.vt", nullptr));
  EXPECT_EQ(back.entries().at(0).text(), u"56");
}

TEST_F(NotebookScreenTest, ErrorsShowTheIconAndLabelledLines) {
  Entry& e = *entries().selectedEntry();
  e.setText(u"1/0");
  e.evaluated = true;
  e.result = {EntryStatus::Error, 1, u"Divide", u"Division by zero", u"x/(y)"};
  entries().insert(1, m_app.notebook().makeEntry());
  run();
  // The red icon, then "Function: ", "Line: ", "Error: " and "Try: " in blue,
  // each followed by its value in black.
  expectFrame(17592131943420543641ull, "error-display");
}

TEST_F(NotebookScreenTest, FiveHundredEntriesScrollToTheSelection) {
  for (int i = 0; i < 500; ++i) {
    type("1");
    press(Key::Enter);
  }
  EXPECT_EQ(entries().count(), 501);
  EXPECT_GT(m_screen->scrollOffset(), 0);
  // The cursor's entry is visible: the editor lies inside the entry area.
  EXPECT_GE(m_screen->editor().bounds().top, 0);
  EXPECT_LT(m_screen->editor().bounds().bottom, 240);
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

TEST_F(NotebookScreenTest, OptionsDialogChangesSettingsOnlyOnOk) {
  int fontSizeCalls = 0;
  m_screen->setFontSizeChanged([&](int) { ++fontSizeCalls; });
  m_screen->runCommand(Command::Options);
  OptionsDialog& options = m_screen->optionsDialog();
  ASSERT_TRUE(options.isOpen());
  EXPECT_EQ(options.pageLabels().front(), u"Number Mode");
  press(Key::Right);  // "Number Mode": Fractions -> Decimals
  press(Key::PageDown);  // "Options" page
  EXPECT_EQ(options.pageLabels(),
            (std::vector<WString>{u"Auto Evaluate", u"Include Math Library", u"Smart Solve"}));
  press(Key::Down);
  press(Key::Down);
  type(" ");  // untick "Smart Solve"
  press(Key::Escape);
  EXPECT_FALSE(options.isOpen());
  EXPECT_EQ(m_app.settings().numberMode, 0);
  EXPECT_TRUE(m_app.settings().smartSolve);

  m_screen->runCommand(Command::Options);
  press(Key::Right);
  press(Key::PageUp);  // "More": "Font Size", "Debug Mode"
  EXPECT_EQ(options.pageLabels(), (std::vector<WString>{u"Font Size", u"Debug Mode"}));
  press(Key::Right);
  press(Key::Down);
  type(" ");
  press(Key::Enter);
  EXPECT_FALSE(options.isOpen());
  EXPECT_EQ(m_app.settings().numberMode, 1);
  EXPECT_EQ(m_app.fontSize(), 1);
  EXPECT_EQ(fontSizeCalls, 1);
  EXPECT_TRUE(m_app.debugMode());
  // New entries now start with decimals.
  EXPECT_TRUE(m_app.notebook().makeEntry()->decimalFlag);
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// A full-window view that fills itself with one colour and counts the keys
// it is given; it uses Escape only when told to, and F1 asks to be closed.
class ColourView : public ModalView {
 public:
  ColourView(Colour colour, bool keepEscape = false) : m_colour(colour), m_keepEscape(keepEscape) {}
  void paint(FrameBuffer& fb, const Theme&) override {
    const Rect& b = bounds();
    fb.fillRect(b.left, b.top, b.right - b.left, b.bottom - b.top, m_colour);
  }
  bool handleEvent(const InputEvent& e) override {
    if (e.type != InputType::KeyDown && e.type != InputType::TextInput) return false;
    ++keys;
    if (e.key == Key::F1) m_close = true;
    return e.key != Key::Escape || m_keepEscape;
  }
  bool closeRequested() const override { return m_close; }
  WString title() const override { return u"View"; }
  int keys = 0;

 private:
  Colour m_colour;
  bool m_keepEscape;
  bool m_close = false;
};

TEST_F(NotebookScreenTest, ModalViewsStackOverTheNotebookAndEscapePopsThem) {
  type("1+1");
  press(Key::Enter);
  const uint64_t notebook = frameHash();
  const WString title = m_window.title();

  auto first = std::make_unique<ColourView>(Colours::Black);
  ColourView* bottom = first.get();
  m_screen->pushView(std::move(first));
  run();
  EXPECT_TRUE(m_screen->modalOpen());
  // The view covers the whole window, soft keys included.
  EXPECT_EQ(m_window.presented().pixel(0, 0), rgb565(Colours::Black));
  EXPECT_EQ(m_window.presented().pixel(319, 239), rgb565(Colours::Black));
  EXPECT_EQ(m_window.title(), title + u" - View");
  type("9");  // keys go to the view, not to the entry under it
  EXPECT_EQ(bottom->keys, 1);
  EXPECT_TRUE(entries().selectedEntry()->isEmpty());

  auto second = std::make_unique<ColourView>(Colours::White, true);
  m_screen->pushView(std::move(second));
  run();
  EXPECT_EQ(m_window.presented().pixel(160, 120), rgb565(Colours::White));
  press(Key::Escape);  // used by the top view: nothing is popped
  EXPECT_EQ(m_screen->viewCount(), 2);
  press(Key::F1);  // the top view asks to close
  EXPECT_EQ(m_screen->viewCount(), 1);
  EXPECT_EQ(m_window.presented().pixel(160, 120), rgb565(Colours::Black));

  press(Key::Escape);  // not used by the view: pops it
  EXPECT_EQ(m_screen->viewCount(), 0);
  EXPECT_FALSE(m_screen->modalOpen());
  EXPECT_EQ(frameHash(), notebook);  // the notebook is drawn exactly as before
  EXPECT_EQ(m_window.title(), title);
  type("2");
  EXPECT_EQ(entries().selectedEntry()->text(), u"2");
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

TEST_F(NotebookScreenTest, PiTypedAsAWordBecomesTheSignAndBackspaceUndoesIt) {
  const WString pi(1, CharCode::Pi);
  struct Case {
    const char* typed;
    WString text;
  };
  const Case cases[] = {
      {"pi", pi},
      {"2pi*r", u"2" + pi + u"*r"},
      {"sin(pi/2)", u"sin(" + pi + u"/2)"},
      {"pivot", u"pivot"},  // "pi" begins a longer name
      {"spin", u"spin"},    // or ends one
      {"x2pi", u"x2pi"},
      {"pi2", u"pi2"},
      {"PI", u"PI"},        // names are case-sensitive
  };
  for (const Case& c : cases) {
    press(Key::Home);
    m_screen->pressSoftKey(u"Clear");
    type(c.typed);
    EXPECT_EQ(entries().selectedEntry()->text(), c.text) << c.typed;
  }
  m_screen->pressSoftKey(u"Clear");
  type("2*pi");
  press(Key::Backspace);  // straight after the replacement: back to the letters
  EXPECT_EQ(entries().selectedEntry()->text(), u"2*pi");
  press(Key::Backspace);  // an ordinary Backspace again
  EXPECT_EQ(entries().selectedEntry()->text(), u"2*p");
  type("i+1");
  press(Key::Backspace);  // not straight after: deletes the "1"
  EXPECT_EQ(entries().selectedEntry()->text(), u"2*" + pi + u"+");
  m_screen->pressSoftKey(u"Clear");
  type("pi");
  press(Key::Left);
  press(Key::Right);
  press(Key::Backspace);  // the cursor moved in between: no undo
  EXPECT_TRUE(entries().selectedEntry()->isEmpty());
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// The whole screen at twice the scale (fonts and sizes doubled) in a window
// that did not grow with it.
class ScaledScreenTest : public ScreenFixture {
 protected:
  ScaledScreenTest() : ScreenFixture("vantrel-scaled", 480, 640, 24, 2.0) {}
};

TEST_F(ScaledScreenTest, SoftKeyLabelsAreNeverCut) {
  for (int width : {360, 480, 960}) {
    m_window.resize(width, 640);
    run();
    const SoftKeyBar& keys = m_screen->softKeys();
    int top = keys.bounds().top;
    for (int i = 0; i < int(std::size(kSoftKeys)); ++i) {
      Rect k = keys.keyRect(i);
      EXPECT_GE(k.right - k.left, m_font.textWidth(kSoftKeys[i])) << toUtf8(kSoftKeys[i]) << " at " << width;
      EXPECT_GE(k.top, top);
      EXPECT_LE(k.bottom, 640);
    }
    // Two rows when the labels need them, one when the window is wide enough.
    EXPECT_EQ(keys.keyRect(0).top == keys.keyRect(7).top, width == 960) << width;
  }
  // A menu taller than the window flows into columns: every item is on
  // screen and can be clicked; "Exit" is the last one.
  Rect last = m_screen->softKeys().keyRect(int(std::size(kSoftKeys)) - 1);
  click(last);  // "Menu"
  const PopupMenu& menu = m_screen->menu();
  ASSERT_TRUE(menu.isOpen());
  const int top = m_screen->softKeys().bounds().top;
  EXPECT_LE(menu.bounds().bottom, top);
  EXPECT_GE(menu.bounds().top, 0);
  EXPECT_LE(menu.bounds().right, 960);
  expectFrame(2988173734328239361ull, "scaled-menu");
  Rect exit = menu.itemRect(int(menu.items().size()) - 1);
  EXPECT_LE(exit.bottom, top);
  click(exit);
  EXPECT_TRUE(m_screen->quitRequested());
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

TEST_F(NotebookScreenTest, ScriptAndTextEntriesAreMadeEditedSolvedAndSaved) {
  press(Key::F10, Modifier::Shift);  // the entry menu offers both
  std::vector<WString> labels;
  for (const MenuItem& item : m_screen->menu().items()) labels.push_back(item.label);
  EXPECT_NE(std::find(labels.begin(), labels.end(), u"Insert Script Entry"), labels.end());
  EXPECT_NE(std::find(labels.begin(), labels.end(), u"Insert Text Entry"), labels.end());
  press(Key::Escape);

  m_screen->runCommand(Command::InsertScriptEntry);
  run();
  ASSERT_EQ(entries().selectedEntry()->type, EntryType::Script);
  // The first line is the name with the parameters, the rest the script.
  type("sq(x)");
  press(Key::Enter, Modifier::Shift);
  type("return(x^2)");
  const Entry& script = entries().at(0);
  EXPECT_EQ(script.codeName, u"sq");
  EXPECT_EQ(script.parameters, u"x");
  EXPECT_EQ(script.text(), u"return(x^2)");
  press(Key::Enter);  // "Solve" compiles it and moves on
  EXPECT_EQ(entries().selected(), 1);
  EXPECT_NE(entries().at(0).result.status, EntryStatus::Error);
  type("sq(7)");
  press(Key::Enter);
  ASSERT_NE(entries().at(1).view, nullptr);
  EXPECT_EQ(entries().at(1).view->text(), u"49");

  // Edited in place: the name line can be changed like any other.
  press(Key::Up);
  press(Key::Up);
  press(Key::Up);
  ASSERT_EQ(entries().selected(), 0);
  EXPECT_EQ(m_screen->editor().cursor().row, 0);
  press(Key::Home);
  press(Key::Delete);
  press(Key::Delete);
  type("cube");
  press(Key::Down);
  press(Key::End);
  press(Key::Backspace);
  press(Key::Backspace);
  type("3)");
  press(Key::Enter);
  EXPECT_EQ(entries().at(0).codeName, u"cube");
  EXPECT_EQ(entries().at(0).text(), u"return(x^3)");

  m_screen->runCommand(Command::InsertTextEntry);
  run();
  const int note = entries().selected();
  ASSERT_EQ(entries().at(note).type, EntryType::Text);
  type("a note, not maths");
  press(Key::Enter);
  EXPECT_FALSE(entries().at(note).evaluated);  // never evaluated, never an error
  m_screen->runCommand(Command::InsertEntry);
  run();
  const int call = entries().selected();
  type("cube(2)");
  press(Key::Enter);
  ASSERT_NE(entries().at(call).view, nullptr);
  EXPECT_EQ(entries().at(call).view->text(), u"8");  // the edited script runs
  // The name line in bold above the script, the note in the label colour.
  expectFrame(15784017021282771233ull, "script-and-text-entries");

  createFolder(m_dir / "docs");
  ASSERT_TRUE(m_app.saveAs(m_dir / "docs" / "kinds.vt"));
  Notebook back;
  ASSERT_TRUE(back.load(m_dir / "docs" / "kinds.vt", nullptr));
  ASSERT_GE(back.entries().count(), 3);
  EXPECT_EQ(back.entries().at(0).type, EntryType::Script);
  EXPECT_EQ(back.entries().at(0).codeName, u"cube");
  EXPECT_EQ(back.entries().at(0).parameters, u"x");
  EXPECT_EQ(back.entries().at(0).text(), u"return(x^3)");
  EXPECT_EQ(back.entries().at(note).type, EntryType::Text);
  EXPECT_EQ(back.entries().at(note).text(), u"a note, not maths");
}

}  // namespace
}  // namespace vantrel
