// The tutorials driven through the notebook screen by the keys, clicks and
// keypad presses a user makes: every tutorial is completed step by step, and
// the user's notebook is back unchanged afterwards.
#include "ui/screens/notebook_screen.h"

#include "app/archive.h"
#include "screen_fixture.h"

namespace vantrel {
namespace {

namespace K = TutorialStepKind;

class TutorialScreenTest : public ScreenFixture {
 protected:
  TutorialScreenTest() : ScreenFixture("vantrel-tutorial-screen", 420, 520) { run(); }

  TutorialSession& session() { return m_app.tutorials(); }
  const Tutorial& current() { return *session().current(); }

  std::string notebookBytes() {
    Archive a;
    a.openBufferForWriting(Archive::kNotebookKind, Archive::kNotebookVersion);
    EXPECT_TRUE(m_app.notebook().serialize(a));
    return a.bytes();
  }
  // The user's own work: a variable, its use, and an entry being typed.
  void makeUserNotebook() {
    type("a=7");
    press(Key::Enter);
    type("a+1");
    press(Key::Enter);
    type("x^2");
  }

  // "Select Tutorials...": only tutorial `index` ticked, then "Go".
  void goWith(size_t index) {
    m_screen->runCommand(Command::SelectTutorials);
    run();
    TutorialList& list = m_screen->tutorialList();
    ASSERT_TRUE(list.isOpen());
    std::vector<bool> ticked = list.selected();
    for (size_t i = 0; i < ticked.size(); ++i)
      if (ticked[i] != (i == index)) click(list.boxRect(int(i)));
    EXPECT_EQ(list.selected()[index], true);
    click(list.goRect());
    ASSERT_TRUE(session().running());
  }

  // Pixels of `r` in the colour the panel frames a step's target with.
  int framedPixels(const Rect& r) {
    const FrameBuffer& fb = m_window.presented();
    const Pixel565 mark = rgb565(m_screen->theme().menuHighlight);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += fb.pixel(x, y) == mark;
    return n;
  }

  // Clicks the item `label`, in the submenu `group` when one is given.
  void chooseMenuItem(WStringView label, WStringView group = {}) {
    const PopupMenu* menu = &m_screen->menu();
    ASSERT_TRUE(menu->isOpen());
    auto clickItem = [&](WStringView name) {
      for (size_t i = 0; i < menu->items().size(); ++i)
        if (menu->items()[i].label == name) return click(menu->itemRect(int(i))), true;
      return false;
    };
    if (!group.empty()) {
      ASSERT_TRUE(clickItem(group)) << "no menu item " << toUtf8(group);
      menu = menu->submenu();
      ASSERT_NE(menu, nullptr);
    }
    if (!clickItem(label)) ADD_FAILURE() << "no menu item " << toUtf8(label);
  }

  // Types a text as a user would here: π as the word "pi", the other signs
  // from the keypad's sign page, everything else from the keyboard.
  void typeLikeAUser(const WString& text) {
    Keypad& pad = m_screen->keypad();
    for (size_t i = 0; i < text.size(); ++i) {
      WChar c = text[i];
      if (c == CharCode::Pi) {
        type("pi");
      } else if (c < 128) {
        type(toUtf8(WString(1, c)).c_str());
      } else {
        if (!pad.visible()) ctrl(u'k');
        pad.setPage(KeypadPage::Signs);
        run();
        WString key(1, c);
        // Prefix signs come with their bracket.
        if ((c == CharCode::Integral || c == CharCode::SquareRoot) && i + 1 < text.size() && text[i + 1] == u'(') {
          key += u'(';
          ++i;
        }
        click(pad.keyRect(key));
      }
    }
  }

  // Does what the current step asks.
  void doStep(const TutorialStep& s) {
    switch (s.kind) {
      case K::Message: press(Key::F1); break;
      case K::Expression:
      case K::Text:
      case K::ScriptName: typeLikeAUser(s.text); break;
      case K::ScriptParameters: typeLikeAUser(u"(" + s.text + u")"); break;
      case K::FirstScriptLine: press(Key::Down); break;
      case K::MakeScript:
        press(Key::F10, Modifier::Shift);
        chooseMenuItem(u"Insert Script Entry");
        break;
      case K::Evaluate: press(Key::Enter); break;
      case K::Plot:
        press(Key::Enter, Modifier::Ctrl);
        if (m_screen->viewCount() > 0) press(Key::Escape);  // back from the graph page
        break;
      case K::SelectEntry: press(Key::Up); break;
      case K::NewLine: press(Key::Enter, Modifier::Shift); break;
      case K::EntryMenu: press(Key::F10, Modifier::Shift); break;
      default: {
        const int kind = s.kind - K::EntryOfKind;
        if (kind == 13 || kind == 17) chooseMenuItem(kind == 13 ? u"Polar" : u"Vector", u"2D");
        else chooseMenuItem(u"Insert Script Entry");
        break;
      }
    }
  }
};

TEST_F(TutorialScreenTest, EveryTutorialIsCompletedByTheUsersInputAndTheNotebookComesBack) {
  makeUserNotebook();
  const std::string before = notebookBytes();
  const size_t count = session().tutorials().size();
  for (size_t index = 0; index < count; ++index) {
    goWith(index);
    const WString name = current().name;
    SCOPED_TRACE(toUtf8(name));
    EXPECT_EQ(m_app.entries().count(), 1);
    while (session().running() && !finished(current())) {
      const int position = current().position;
      // The panel shows the step's instruction.
      EXPECT_EQ(m_screen->tutorialPanel().text(), instruction(current()).text);
      doStep(current().steps[size_t(position)]);
      ASSERT_TRUE(session().running());
      ASSERT_GT(current().position, position)
          << "step " << position << " of kind " << current().steps[size_t(position)].kind << " did not pass";
    }
    EXPECT_EQ(m_screen->tutorialPanel().text(), kTutorialFinished);
    EXPECT_EQ(m_screen->tutorialPanel().buttonLabel(), u"OK");
    // "OK" by a click on the panel's button.
    click(m_screen->tutorialPanel().buttonRect(m_screen->theme()));
    EXPECT_FALSE(session().running());
    EXPECT_EQ(notebookBytes(), before);
    EXPECT_EQ(m_screen->editor().text(), u"x^2");
  }
  // The variables came back with the notebook.
  press(Key::Enter);
  type("b=a*2");
  press(Key::Enter);
  const Entry& b = m_app.entries().at(m_app.entries().count() - 2);
  ASSERT_TRUE(b.view);
  EXPECT_EQ(b.view->copyText(), u"14");
}

TEST_F(TutorialScreenTest, TheTextMustBeExactAndTheSignsAreNamed) {
  goWith(0);
  press(Key::F1);
  type("1/4");
  EXPECT_EQ(current().position, 1);
  m_screen->pressSoftKey(u"Clear");
  type("3/12");
  EXPECT_EQ(current().position, 2);
  EXPECT_EQ(m_screen->tutorialPanel().text(), u"Press the [blue]Solve Button[/] to evaluate the expression.");
  // The step's soft key is framed in the panel's colour.
  EXPECT_GT(framedPixels(m_screen->softKeys().keyRect(0)), 20);
  EXPECT_EQ(framedPixels(m_screen->softKeys().keyRect(1)), 0);
  // The Solve soft key, clicked.
  click(m_screen->softKeys().keyRect(0));
  EXPECT_EQ(current().position, 3);
  // A message step: the button is "Next"; the hint names the keypad for °.
  while (current().steps[size_t(current().position)].kind != K::Expression ||
         current().steps[size_t(current().position)].text.find(CharCode::Degree) == WString::npos)
    doStep(current().steps[size_t(current().position)]);
  EXPECT_NE(m_screen->tutorialPanel().hint().find(u"Sym"), WString::npos);
  // On the keypad, the key of the sign is framed.
  ctrl(u'k');
  m_screen->keypad().setPage(KeypadPage::Signs);
  run();
  EXPECT_GT(framedPixels(m_screen->keypad().keyRect(WString(1, CharCode::Degree))), 20);
  EXPECT_EQ(framedPixels(m_screen->keypad().keyRect(WString(1, CharCode::Pi))), 0);
}

TEST_F(TutorialScreenTest, XAndEscapeEndATutorialInTheMiddleWithTheNotebookUnchanged) {
  makeUserNotebook();
  const std::string before = notebookBytes();
  for (bool byEscape : {false, true}) {
    goWith(6);  // "Functions"
    press(Key::F1);
    type("f(x)=5x+3");
    press(Key::Enter, Modifier::Shift);
    EXPECT_EQ(current().position, 3);
    if (byEscape) press(Key::Escape);
    else click(m_screen->tutorialPanel().closeRect(m_screen->theme()));
    EXPECT_FALSE(session().running());
    EXPECT_EQ(notebookBytes(), before);
    EXPECT_EQ(m_screen->editor().text(), u"x^2");
  }
}

TEST_F(TutorialScreenTest, TheFirstStartShowsBasicsInThePanel) {
  const uint64_t plain = frameHash();
  m_screen->startTutorialAtFirstStart();
  run();
  ASSERT_TRUE(session().running());
  EXPECT_EQ(current().name, u"Basics");
  EXPECT_EQ(current().position, 0);
  const TutorialPanel& panel = m_screen->tutorialPanel();
  EXPECT_NE(panel.text().find(u"Welcome to Vantrel 3.0!"), WString::npos);
  EXPECT_EQ(panel.buttonLabel(), u"Next");
  EXPECT_GT(panel.bounds().bottom - panel.bounds().top, 40);
  EXPECT_NE(frameHash(), plain);
  // A click on "Next" shows the first thing to type.
  click(panel.buttonRect(m_screen->theme()));
  EXPECT_EQ(panel.text(), u"Enter the expression 3/12.");
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

TEST_F(TutorialScreenTest, TheSelectionListStartsOnlyOnGo) {
  makeUserNotebook();
  const std::string before = notebookBytes();
  TutorialList& list = m_screen->tutorialList();
  // Close (and Escape) start nothing.
  m_screen->runCommand(Command::SelectTutorials);
  run();
  ASSERT_TRUE(list.isOpen());
  EXPECT_TRUE(m_screen->modalOpen());
  click(list.closeRect());
  EXPECT_FALSE(list.isOpen());
  m_screen->runCommand(Command::SelectTutorials);
  run();
  press(Key::Escape);
  EXPECT_FALSE(list.isOpen());
  EXPECT_FALSE(session().running());
  // Go with nothing ticked starts nothing either.
  m_screen->runCommand(Command::SelectTutorials);
  run();
  for (int i = 0; i < list.count(); ++i) click(list.boxRect(i));
  press(Key::Enter);
  EXPECT_FALSE(session().running());
  EXPECT_EQ(notebookBytes(), before);
  // The keyboard: Down to the second box, Space ticks it, Enter is Go.
  m_screen->runCommand(Command::SelectTutorials);
  run();
  press(Key::Down);
  type(" ");
  press(Key::Enter);
  ASSERT_TRUE(session().running());
  EXPECT_EQ(current().name, u"Solve Equations");
}

}  // namespace
}  // namespace vantrel
