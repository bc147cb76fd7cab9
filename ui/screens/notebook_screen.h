// NotebookScreen: the main screen of the window program: the entry list with
// each entry's rows and the result under it, the soft keys, the main and the
// entry menu, and the modal boxes (messages, the file dialog). Full-window
// views (graph pages, tables) stack over the entry list; Escape pops them.
//
// The screen draws into its own frame buffer and turns input events into
// editing of the selected entry (through a TextEditor bound to its rows) or
// into Application commands. It talks to the window only to present frames,
// set the title and reach the clipboard, so tests drive it headlessly with a
// HeadlessWindow and the test font. Enter evaluates ("Solve"), Ctrl+Enter
// plots ("Plot": a graph page opens over the notebook), Shift+Enter
// starts a row ("Line"), Up and Down move across rows and entries, Ctrl+Z and
// Ctrl+Y undo and redo entry changes, Ctrl+Shift+C copies the selected
// entry's result as text. Ctrl+K shows or hides the keypad under the
// entries, Ctrl+L opens the catalog; both type into the selected entry.
// While a tutorial runs, its panel sits under the entries (F1 presses its
// button, Escape closes it; notebook_screen_tutorial.cpp).
#pragma once

#include "app/application.h"
#include "ui/platform/frame_buffer.h"
#include "ui/platform/window.h"
#include "ui/screens/options_dialog.h"
#include "ui/screens/catalog_panel.h"
#include "ui/screens/modal_view.h"
#include "app/tutorial_session.h"
#include "ui/screens/tutorial_list.h"
#include "ui/screens/tutorial_panel.h"
#include "ui/toolkit/file_dialog.h"
#include "ui/toolkit/keypad.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/popup_menu.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/soft_key_bar.h"
#include "ui/toolkit/text_editor.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vantrel {

// Menu command numbers.
namespace Command {
inline constexpr int New = 40001;
inline constexpr int Open = 40002;
inline constexpr int Save = 40003;
inline constexpr int SaveAs = 40004;
inline constexpr int Exit = 40005;
inline constexpr int About = 40006;
inline constexpr int InsertEntry = 40007;
inline constexpr int DeleteEntry = 40008;
inline constexpr int CopyEntry = 40009;
inline constexpr int Compile = 40010;
inline constexpr int Cut = 40011;
inline constexpr int Copy = 40012;
inline constexpr int Paste = 40013;
inline constexpr int Clear = 40014;
inline constexpr int Undo = 40015;
inline constexpr int Redo = 40016;
inline constexpr int Options = 40017;
inline constexpr int SelectTutorials = 40019;
inline constexpr int VisitWebsite = 40029;
inline constexpr int OrderEntries = 40030;
inline constexpr int PasteEntry = 40032;
inline constexpr int CutEntry = 40033;
inline constexpr int OnlineManual = 40035;
inline constexpr int CaptureScreenshot = 40036;
inline constexpr int CopyResult = 40100;  // the selected entry's result as text
inline constexpr int ShowKeypad = 40101;  // shows or hides the keypad
inline constexpr int OpenCatalog = 40102; // opens the catalog
inline constexpr int InsertScriptEntry = 40110;
inline constexpr int InsertTextEntry = 40111;
inline constexpr int PlotEntry = 40112;  // the "Plot" key on the selected entry
inline constexpr int CopyResultLatex = 40103;  // the selected entry's result as LaTeX
// 41000 + k: a new entry of graph page kind k (PageKind) before the selected one.
inline constexpr int InsertGraphEntry = 41000;
inline constexpr int InsertGraphEntryEnd = 41100;
// 42000 + k: the selected entry shows a page of kind k (the entry menu's
// "Scripting", "2D", "3D" and "Statistics" kinds).
inline constexpr int ChoosePageKind = 42000;
inline constexpr int ChoosePageKindEnd = 42100;
}  // namespace Command

// The soft keys of the entry screen, left to right.
inline constexpr const char16_t* kSoftKeys[] = {u"Solve", u"Plot",  u"Entry", u"Clear",
                                                 u"Delete", u"Back", u"Line",  u"Menu"};

class NotebookScreen {
 public:
  // Opens a web page in the user's browser; false when it could not.
  using OpenUrl = std::function<bool(const std::string& url)>;

  NotebookScreen(Application& app, Window& window, const FontSet& fonts, double scale);

  void setOpenUrl(OpenUrl openUrl) { m_openUrl = std::move(openUrl); }
  // The pages "Online Manual" and "Visit Website" open.
  void setManualUrl(std::string url) { m_manualUrl = std::move(url); }
  // Called when the options dialog changed "Font Size"; the owner loads the
  // fonts of the new size and hands them over with setFonts().
  void setFontSizeChanged(std::function<void(int)> changed) { m_fontSizeChanged = std::move(changed); }
  // Where the catalog finds the variables and code-file functions (may be null).
  void setCatalogSource(const CatalogSource* source) { m_catalogSource = source; }
  // Changes the fonts (font size or display scale changed).
  void setFonts(const FontSet& fonts, double scale);

  // Takes one event. Returns false once the user asked to quit.
  bool handle(const InputEvent& e);
  // Draws the screen into the frame buffer (resized to the window) and
  // presents it; also updates the title.
  void render();
  bool quitRequested() const { return m_quit; }

  void runCommand(int command);
  // The soft key with this label (matched without regard to case).
  void pressSoftKey(WStringView label);

  // Starts "Basics" when the settings ask for the tutorial at start (the
  // first start of the program).
  void startTutorialAtFirstStart();
  const TutorialPanel& tutorialPanel() const { return m_tutorialPanel; }
  TutorialList& tutorialList() { return m_tutorialList; }
  const Theme& theme() const { return m_theme; }

  // Saves the frame buffer as the next screenshot; the path, or empty.
  std::string captureScreenshot();

  FrameBuffer& frameBuffer() { return m_fb; }
  const TextEditor& editor() const { return m_editor; }
  bool modalOpen() const { return panelsOpen() || !m_views.empty(); }
  // Whether a menu, dialog, message box or panel is open over the screen.
  bool panelsOpen() const {
    return m_messageBox.isOpen() || m_fileDialog.isOpen() || m_menu.isOpen() || m_options.isOpen() ||
           m_catalog.isOpen() || m_tutorialList.isOpen();
  }

  // The stack of full-window views over the notebook. A pushed view takes
  // the whole window and all input until it is popped (Escape it does not
  // use, its closeRequested(), or popView()).
  // The animation timer: the period (milliseconds) while the graph shown
  // belongs to an entry with an animation, else 0; tick() advances the
  // animations once a period has passed since the last step, evaluates the
  // entry again and shows its new graph. True when it did.
  int timerPeriod() const;
  bool tick(uint64_t nowMs);

  void pushView(std::unique_ptr<ModalView> view);
  void popView();
  ModalView* topView() const { return m_views.empty() ? nullptr : m_views.back().get(); }
  int viewCount() const { return int(m_views.size()); }
  OptionsDialog& optionsDialog() { return m_options; }
  Keypad& keypad() { return m_keypad; }
  CatalogPanel& catalog() { return m_catalog; }
  const PopupMenu& menu() const { return m_menu; }
  const SoftKeyBar& softKeys() const { return m_softKeys; }
  const MessageBox& messageBox() const { return m_messageBox; }
  FileDialog& fileDialog() { return m_fileDialog; }
  // Bottom of the last entry on screen, for cropped screenshots.
  int contentBottom() const;
  int scrollOffset() const { return m_scroll; }

 private:
  struct EntryBox {
    int top = 0;
    int height = 0;
    int inputHeight = 0;
  };
  enum class FileTask { None, Open, SaveAs, Compile };

  bool handleInput(const InputEvent& e);
  void layout();
  void layoutEntries();
  int resultHeight(Entry& e, int width);
  void paintNotebook();
  void paintEntry(Entry& e, const EntryBox& box, bool selected);
  void paintError(const Entry& e, int x, int y, int width);
  int errorLines(const Entry& e, int width, std::vector<std::pair<WString, WString>>* lines);
  Rect entryArea() const;
  // Width of the widest label of the entry's lines; the text starts after it.
  int labelWidth(const Entry& e) const;

  void syncEditor(bool cursorAtStart = false);
  void commitEditor();
  void ensureCursorVisible();
  void selectEntry(int index, bool cursorAtStart);
  void openMainMenu();
  void openEntryMenu();
  // The graph screen of an evaluated entry (nothing when it shows none),
  // with the strip of its parameter controls when it has some. With
  // `ownKind`, the page of the kind the entry was given in the entry menu,
  // with its result as it is.
  std::unique_ptr<ModalView> graphViewFor(Entry& entry, bool plot, bool ownKind = false);
  std::unique_ptr<ModalView> pageViewFor(Entry& entry, bool plot, bool ownKind = false);
  // Evaluates the entry again (its controls' values bound) and makes the
  // graph screen of the new result, without the strip; null with the
  // entry's error in `message` when the result gives no graph.
  std::unique_ptr<ModalView> reevaluateGraph(int entryId, WString& message);
  // A page kind picked in the entry menu for the selected entry.
  void choosePageKind(int kind);
  const Entry* animatedEntry() const;
  // One step of the shown entry's animations; false when there is none.
  bool stepAnimation();
  void handleMenuChoice();
  void showMessages();
  void showFileDialog(FileTask task);
  void finishFileDialog();
  void finishOptions();
  void openCatalog();
  void finishCatalog();
  void applyKeypadKey();
  bool handleShortcut(const InputEvent& e);
  void handlePointer(const InputEvent& e);
  void handleTopView(const InputEvent& e);
  void typeText(const InputEvent& e, std::optional<TextPosition> piAt);
  void newLine();
  bool undoPi(std::optional<TextPosition> piAt);

  // Tutorials (notebook_screen_tutorial.cpp).
  bool tutorialShown() const;
  TutorialObservation observeForTutorial() const;
  void updateTutorial();
  bool handleTutorialInput(const InputEvent& e);
  void finishTutorialList();
  void notebookReplaced();
  void paintTutorialTarget();

  Application& m_app;
  Window& m_window;
  Theme m_theme;
  FrameBuffer m_fb;
  TextEditor m_editor;
  SoftKeyBar m_softKeys;
  ScrollBar m_scrollBar;
  PopupMenu m_menu;
  MessageBox m_messageBox;
  FileDialog m_fileDialog;
  OptionsDialog m_options;
  std::function<void(int)> m_fontSizeChanged;
  Keypad m_keypad;
  CatalogPanel m_catalog;
  TutorialPanel m_tutorialPanel;
  TutorialList m_tutorialList;
  int m_tutorialPanelHeight = 0;
  bool m_entryMenuShown = false;  // the open menu is the entry menu
  bool m_swallowEscape = false;   // the Escape that cancelled an evaluation is still queued
  std::vector<std::unique_ptr<ModalView>> m_views;
  int m_plotEntryId = -1;   // the entry whose graph was opened last
  uint64_t m_lastTick = 0;  // the last animation step
  WString m_captureTitle;  // " - Image: n/N" while a capture is taken
  const CatalogSource* m_catalogSource = nullptr;
  FileTask m_fileTask = FileTask::None;
  std::vector<EntryBox> m_boxes;
  const Entry* m_editorEntry = nullptr;
  int m_scroll = 0;
  int m_contentHeight = 0;
  bool m_quit = false;
  bool m_followCursor = true;
  // Where the cursor stood right after "pi" was turned into π (until the
  // next key): Backspace there, or a letter continuing the name, undoes it.
  std::optional<TextPosition> m_piAt;
  OpenUrl m_openUrl;
  std::string m_manualUrl;
  WString m_title;
};

}  // namespace vantrel
