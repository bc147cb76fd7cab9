/*
 * Runs the file picker. open() stores the title, extension and mode, then setFolder() fills three
 * parallel vectors of paths, folder flags and labels with the parent entry, the sorted sub-folders
 * and the matching files. layout() derives the list, name box and button rectangles from the
 * bounds and the stored theme, and paint() redoes it on every frame. handleEvent() selects rows,
 * enters folders through activate(), or confirms the typed name, and sets Chosen or Cancelled for
 * the owner to read.
 */
#include "ui/toolkit/file_dialog.h"

#include <algorithm>
#include <cctype>

namespace vantrel {
namespace {

bool endsWithIgnoringCase(const std::string& s, const std::string& suffix) {
  if (s.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) !=
        std::tolower(static_cast<unsigned char>(suffix[i])))
      return false;
  }
  return true;
}

}  // namespace

void FileDialog::open(WStringView title, const FilePath& folder, std::string extension,
                      bool forSaving, WStringView name, const Rect& area, const Theme& theme) {
  m_title = WString(title);
  m_extension = std::move(extension);
  m_forSaving = forSaving;
  m_theme = theme;
  setBounds(area);
  m_name.setText(name);
  m_name.selectAll();
  m_state = State::Open;
  std::error_code ec;
  // A missing or non-directory folder falls back to the working directory; errors go into ec
  // rather than being thrown.
  setFolder(!folder.empty() && std::filesystem::is_directory(folder, ec) ? folder
                                                                         : std::filesystem::current_path(ec));
}

void FileDialog::setFolder(const FilePath& folder) {
  std::error_code ec;
  FilePath canonical = std::filesystem::weakly_canonical(folder, ec);
  m_folder = ec ? folder : canonical;
  m_paths.clear();
  m_isFolder.clear();
  m_labels.clear();
  // The [..] entry is left out at the root, which has no folder above it to go to.
  if (m_folder.has_parent_path() && m_folder != m_folder.root_path()) {
    m_paths.push_back(m_folder.parent_path());
    m_isFolder.push_back(true);
    m_labels.push_back(u"[..]");
  }
  std::vector<FilePath> folders;
  for (auto it = std::filesystem::directory_iterator(m_folder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    // Names starting with a dot are skipped; so is any entry whose type can't be read, since
    // is_directory then reports false.
    if (name.empty() || name[0] == '.') continue;
    std::error_code typeError;
    if (it->is_directory(typeError)) folders.push_back(it->path());
  }
  std::sort(folders.begin(), folders.end());
  for (const FilePath& f : folders) {
    m_paths.push_back(f);
    m_isFolder.push_back(true);
    m_labels.push_back(u"[" + pathToText(f.filename()) + u"]");
  }
  for (const FilePath& f : listFiles(m_folder, "*" + m_extension)) {
    if (f.filename().string()[0] == '.') continue;
    m_paths.push_back(f);
    m_isFolder.push_back(false);
    m_labels.push_back(pathToText(f.filename()));
  }
  m_selected = -1;
  m_first = 0;
  layout();
}

void FileDialog::layout() {
  const Theme& t = m_theme;
  const Rect& r = bounds();
  m_rowHeight = t.font().height() + t.px(4);
  int pad = t.px(8);
  int titleHeight = t.bold().height() + t.px(8);
  int buttonHeight = t.font().height() + t.px(10);
  int listTop = r.top + titleHeight + m_rowHeight + pad;
  int nameTop = r.bottom - pad - buttonHeight - pad - m_rowHeight;
  // The list keeps at least one row even when the dialog is too short for the name box and
  // buttons.
  m_list = {r.left + pad, listTop, r.right - pad, std::max(listTop + m_rowHeight, nameTop - pad)};
  m_name.setBounds({r.left + pad + t.px(4), nameTop + t.px(2), r.right - pad - t.px(4),
                    nameTop + m_rowHeight});
  int bw = std::max(buttonHeight * 3, 40);
  int by = r.bottom - pad - buttonHeight;
  m_cancel = {r.right - pad - bw, by, r.right - pad, by + buttonHeight};
  m_ok = {m_cancel.left - pad - bw, by, m_cancel.left - pad, by + buttonHeight};
}

void FileDialog::selectItem(int index) {
  if (m_paths.empty()) return;
  m_selected = std::clamp(index, 0, int(m_paths.size()) - 1);
  // Selecting a file copies its name into the name box; selecting a folder leaves the box as
  // typed.
  if (!m_isFolder[size_t(m_selected)]) {
    m_name.setText(pathToText(m_paths[size_t(m_selected)].filename()));
  }
  // Scrolls just enough to show the selection: with 5 visible rows, selecting 7 while first is 0
  // makes first 7 - 5 + 1 = 3.
  int visible = std::max(1, (m_list.bottom - m_list.top) / std::max(m_rowHeight, 1));
  if (m_selected < m_first) m_first = m_selected;
  if (m_selected >= m_first + visible) m_first = m_selected - visible + 1;
}

void FileDialog::activate(int index) {
  if (index < 0 || index >= int(m_paths.size())) return;
  if (m_isFolder[size_t(index)]) {
    FilePath f = m_paths[size_t(index)];
    // The path is copied first because setFolder() clears m_paths, which a reference would point
    // into.
    setFolder(f);
    return;
  }
  m_chosen = m_paths[size_t(index)];
  m_state = State::Chosen;
}

void FileDialog::confirm() {
  std::string name = toUtf8(m_name.text());
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.empty()) {
    if (m_selected >= 0) activate(m_selected);
    return;
  }
  FilePath typed = textToPath(m_name.text().substr(0, name.size()));
  // A relative name is joined to the current folder, and an absolute one is used as typed.
  FilePath path = typed.is_absolute() ? typed : m_folder / typed;
  std::error_code ec;
  // A name that is a folder enters it and empties the box instead of ending the dialog.
  if (std::filesystem::is_directory(path, ec)) {
    setFolder(path);
    m_name.setText(u"");
    return;
  }
  // The extension is added only when missing: with ".vt", "notes" becomes "notes.vt" but
  // "NOTES.VT" stays as it is.
  if (!endsWithIgnoringCase(path.filename().string(), m_extension)) path += m_extension;
  // When opening, a name with no existing file leaves the dialog open.
  if (!m_forSaving && !std::filesystem::exists(path, ec)) return;  // nothing to open
  m_chosen = path;
  m_state = State::Chosen;
}

int FileDialog::itemAt(int x, int y) const {
  if (!m_list.contains(x, y) || m_rowHeight <= 0) return -1;
  // Rows count from the first visible item, so a click 2.5 rows down with m_first at 10 hits item
  // 12.
  int i = m_first + (y - m_list.top) / m_rowHeight;
  return i < int(m_paths.size()) ? i : -1;
}

bool FileDialog::handleEvent(const InputEvent& e) {
  if (!isOpen()) return false;
  switch (e.type) {
    case InputType::KeyDown:
      switch (e.key) {
        case Key::Escape: m_state = State::Cancelled; return true;
        // Up with no selection picks row 0, and Down from no selection also gives row 0, since -1
        // + 1 is 0.
        case Key::Up: selectItem(m_selected < 0 ? 0 : m_selected - 1); return true;
        case Key::Down: selectItem(m_selected + 1); return true;
        case Key::Enter:
          if (m_selected >= 0 && m_isFolder[size_t(m_selected)]) activate(m_selected);
          else confirm();
          return true;
        default:
          m_name.handleEvent(e);
          return true;
      }
    case InputType::TextInput:
      m_name.handleEvent(e);
      return true;
    case InputType::Wheel:
      // A positive wheel y scrolls up; the first visible item stays between 0 and the last item.
      m_first = std::clamp(m_first - e.y, 0, std::max(0, int(m_paths.size()) - 1));
      return true;
    case InputType::PointerUp: {
      if (m_ok.contains(e.x, e.y)) confirm();
      else if (m_cancel.contains(e.x, e.y)) m_state = State::Cancelled;
      else if (int i = itemAt(e.x, e.y); i >= 0) {
        // A click on the row already selected, or on any folder, activates it; a first click on a
        // file only selects it.
        if (i == m_selected || m_isFolder[size_t(i)]) activate(i);
        else selectItem(i);
      } else if (m_name.bounds().contains(e.x, e.y)) {
        m_name.pointAt(e.x, e.y, m_theme, false);
      }
      return true;
    }
    default:
      return true;
  }
}

void FileDialog::paint(FrameBuffer& fb, const Theme& theme) {
  if (!isOpen()) return;
  m_theme = theme;
  // Layout is redone with the paint-time theme, so a changed scale or font moves the controls.
  layout();
  const Rect& r = bounds();
  int pad = theme.px(8);
  int titleHeight = theme.bold().height() + theme.px(8);
  fb.fillRect(r.left, r.top, r.right - r.left, r.bottom - r.top, theme.background);
  fb.fillRect(r.left, r.top, r.right - r.left, titleHeight, theme.menuHighlight);
  Rect saved = fb.clip();
  fb.setClip(r);
  fb.drawText(theme.bold(), r.left + pad, r.top + theme.px(4), m_title, theme.menuHighlightText);
  // The folder, its end kept when too long.
  WString folder = pathToText(m_folder);
  int room = r.right - r.left - 2 * pad;
  while (folder.size() > 1 && theme.font().textWidth(folder) > room) folder.erase(0, 1);
  fb.drawText(theme.font(), r.left + pad, r.top + titleHeight + theme.px(2), folder, theme.dimText);

  fb.frameRect(m_list.left, m_list.top, m_list.right - m_list.left, m_list.bottom - m_list.top, theme.frame);
  fb.setClip({m_list.left + 1, m_list.top + 1, m_list.right - 1, m_list.bottom - 1});
  // Rows are drawn from m_first until the labels run out or the next row would start below the
  // list.
  for (int i = m_first, y = m_list.top + 2; i < int(m_labels.size()) && y < m_list.bottom;
       ++i, y += m_rowHeight) {
    Colour c = m_isFolder[size_t(i)] ? theme.label : theme.text;
    if (i == m_selected) {
      fb.fillRect(m_list.left + 1, y, m_list.right - m_list.left - 2, m_rowHeight, theme.menuHighlight);
      c = theme.menuHighlightText;
    }
    fb.drawText(theme.font(), m_list.left + theme.px(6), y + theme.px(2), m_labels[size_t(i)], c);
  }
  fb.setClip(r);
  Rect nb = m_name.bounds();
  fb.frameRect(nb.left - theme.px(4), nb.top - theme.px(2), nb.right - nb.left + theme.px(8),
               nb.bottom - nb.top + theme.px(2), theme.frame);
  m_name.paint(fb, theme);
  for (auto [rect, label] : {std::pair{m_ok, u"OK"}, std::pair{m_cancel, u"Cancel"}}) {
    fb.fillRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, theme.bar);
    fb.frameRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, theme.frame);
    drawCentredText(fb, theme.font(), rect, label, theme.text);
  }
  fb.setClip(saved);
}

}  // namespace vantrel
