// FileDialog: the in-program dialog that picks a file to open or a name to
// save under.
//
// It shows the current folder, a list of its sub-folders (and "..") followed
// by the files with the wanted extension, and a name box. Choosing a folder
// enters it; choosing a file or confirming the name box ends the dialog with
// the folder joined to the name (the extension added when missing). Hidden
// files are not listed. The dialog never runs an outside program.
#pragma once

#include "ui/platform/files.h"
#include "ui/toolkit/control.h"
#include "ui/toolkit/text_editor.h"

#include <string>
#include <vector>

namespace vantrel {

class FileDialog : public Control {
 public:
  enum class State { Closed, Open, Chosen, Cancelled };

  // Opens the dialog over `area`; `extension` is ".vt" or ".vtc".
  void open(WStringView title, const FilePath& folder, std::string extension, bool forSaving,
            WStringView name, const Rect& area, const Theme& theme);
  bool isOpen() const { return m_state == State::Open; }
  State state() const { return m_state; }
  void reset() { m_state = State::Closed; }
  const FilePath& chosen() const { return m_chosen; }
  const FilePath& folder() const { return m_folder; }
  // Folder entries first ("[name]"), then files.
  const std::vector<WString>& listed() const { return m_labels; }
  TextEditor& nameBox() { return m_name; }

  void setFolder(const FilePath& folder);
  void paint(FrameBuffer& fb, const Theme& theme) override;
  bool handleEvent(const InputEvent& e) override;

 private:
  void layout();
  void confirm();
  void activate(int index);
  void selectItem(int index);
  int itemAt(int x, int y) const;

  State m_state = State::Closed;
  WString m_title;
  std::string m_extension;
  bool m_forSaving = false;
  FilePath m_folder;
  FilePath m_chosen;
  std::vector<FilePath> m_paths;  // what each list item stands for
  std::vector<bool> m_isFolder;
  std::vector<WString> m_labels;
  int m_selected = -1;
  int m_first = 0;  // first visible item
  TextEditor m_name{true};
  Theme m_theme;
  Rect m_list;
  Rect m_ok;
  Rect m_cancel;
  int m_rowHeight = 0;
};

}  // namespace vantrel
