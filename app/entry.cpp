/*
 * Helpers for notebook entries: which type numbers are known and carry a view, joining and
 * splitting an entry's rows as text, and converting between a script's name and parameters and its
 * header line.
 */
#include "app/entry.h"

namespace vantrel {

bool entryTypeHasView(int type) {
  return type == EntryType::Script || (type >= 10 && type <= 17) || (type >= 20 && type <= 25) ||
         (type >= 40 && type <= 43) || type == 49 || type == 60 || type == 70;
}

bool isKnownEntryType(int type) {
  return type == EntryType::Expression || type == EntryType::Include || type == EntryType::Text ||
         entryTypeHasView(type);
}

WString Entry::text() const {
  WString out;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) out += u'\n';
    out += rows[i].text;
  }
  return out;
}

bool Entry::isEmpty() const {
  for (const EntryRow& row : rows) {
    if (row.text.find_first_not_of(u' ') != WString::npos) return false;
  }
  return true;
}

// Splitting "a\n\nb" gives three rows, the middle one empty, and an empty text gives one empty
// row, so the result is never zero rows. Labels are kept by position: new row i keeps the label of
// old row i.
void Entry::setText(WStringView text) {
  std::vector<EntryRow> newRows;
  size_t start = 0;
  while (true) {
    size_t end = text.find(u'\n', start);
    EntryRow row;
    if (newRows.size() < rows.size()) row.label = rows[newRows.size()].label;
    row.text = WString(text.substr(start, end == WStringView::npos ? WStringView::npos : end - start));
    newRows.push_back(std::move(row));
    if (end == WStringView::npos) break;
    start = end + 1;
  }
  rows = std::move(newRows);
}

namespace {

// Only the space character is stripped, not tabs, and a text of spaces alone becomes empty.
WString trimmed(WStringView text) {
  size_t first = text.find_first_not_of(u' ');
  if (first == WStringView::npos) return {};
  size_t last = text.find_last_not_of(u' ');
  return WString(text.substr(first, last - first + 1));
}

}  // namespace

WString scriptHeader(const Entry& entry) {
  if (entry.parameters.empty()) return entry.codeName;
  return entry.codeName + u"(" + entry.parameters + u")";
}

// For the header "f( a, b )" the name is "f" and the parameters are "a, b". When ")" is missing or
// comes before "(", the rest of the line is taken, so "f(a" gives "a".
void setScriptHeader(Entry& entry, WStringView header) {
  size_t open = header.find(u'(');
  if (open == WStringView::npos) {
    entry.codeName = trimmed(header);
    entry.parameters.clear();
    return;
  }
  entry.codeName = trimmed(header.substr(0, open));
  size_t close = header.rfind(u')');
  size_t end = close == WStringView::npos || close < open ? header.size() : close;
  entry.parameters = trimmed(header.substr(open + 1, end - open - 1));
}

void Entry::clearResult() {
  result = EntryResult{};
  evaluated = false;
  view.reset();
  angleMarker.clear();
}

}  // namespace vantrel
