/*
 * Turns a menu pick into an entry's kind and input lines. pickPageKind checks the kind against the
 * menu, handles script and include entries itself, and for graph kinds calls selectPage and
 * prepareInputLines before telling the caller whether to graph. menuPageKind maps a group and
 * label back to a kind. listElements lets one bracketed row be spread over a page's labelled
 * lines.
 */
#include "app/page_kind_choice.h"

#include "graphing/plot_command.h"
#include "graphing/plot_command_pages.h"

#include <cwctype>

namespace vantrel {

namespace {

// Strips only plain spaces from both ends; tabs and other blanks stay.
WString trimmed(WStringView text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && text[begin] == u' ') ++begin;
  while (end > begin && text[end - 1] == u' ') --end;
  return WString(text.substr(begin, end - begin));
}

// The elements of a bracketed list's text "[a,b,...]" at its top level;
// empty when the text is no such list.
std::vector<WString> listElements(WStringView text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && text[begin] == u' ') ++begin;
  while (end > begin && text[end - 1] == u' ') --end;
  // At least the two brackets are needed; "[]" yields one empty element.
  if (end - begin < 2 || text[begin] != u'[' || text[end - 1] != u']') return {};
  std::vector<WString> parts;
  int depth = 0;
  size_t start = begin + 1;
  // Scans between the outer brackets, and commas split only at depth 0, so "[cos(u),f(a,b)]" gives
  // "cos(u)" and "f(a,b)".
  for (size_t i = begin + 1; i + 1 < end; ++i) {
    const WChar c = text[i];
    if (c == u'(' || c == u'[' || c == u'{') ++depth;
    else if (c == u')' || c == u']' || c == u'}') --depth;
    if (depth < 0) return {};  // the first bracket closes before the end: "[a],[b]"
    if (c == u',' && depth == 0) {
      parts.push_back(trimmed(text.substr(start, i - start)));
      start = i + 1;
    }
  }
  // An unclosed inner bracket, as in "[a,(b]", rejects the whole text.
  if (depth != 0) return {};
  parts.push_back(trimmed(text.substr(start, end - 1 - start)));
  return parts;
}

}  // namespace

const std::vector<PageKindMenuGroup>& pageKindMenu() {
  static const std::vector<PageKindMenuGroup> menu = {
      {u"Scripting", {{u"Script", PageKind::Script}, {u"Include", PageKind::Include}}},
      {u"2D",
       {{u"Function", PageKind::Function2D},
        {u"Parametric", PageKind::Parametric2D},
        {u"Implicit", PageKind::Implicit2D},
        {u"Polar", PageKind::Polar2D},
        {u"Contour", PageKind::Contour2D},
        {u"Vector", PageKind::Vector2D},
        {u"Fractal", PageKind::Fractal},
        {u"Image", PageKind::Image}}},
      {u"3D",
       {{u"Function", PageKind::Function3D},
        {u"Parametric", PageKind::Parametric3D},
        {u"Spherical", PageKind::Spherical3D},
        {u"Cylindrical", PageKind::Cylindrical3D}}},
      {u"Statistics",
       {{u"Regression", PageKind::Regression},
        {u"Histogram", PageKind::Histogram},
        {u"Box", PageKind::Box},
        {u"Probability", PageKind::Probability},
        {u"List", PageKind::List},
        {u"List3D", PageKind::Scatter3D}}},
  };
  return menu;
}

bool isMenuPageKind(int kind) {
  for (const PageKindMenuGroup& group : pageKindMenu())
    for (const PageKindMenuItem& item : group.kinds)
      if (item.kind == kind) return true;
  return false;
}

int menuPageKind(WStringView group, WStringView label) {
  auto same = [](WStringView a, WStringView b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (std::towlower(wint_t(a[i])) != std::towlower(wint_t(b[i]))) return false;
    return true;
  };
  // The group must match first, because the same label ("Function") names both a 2D and a 3D kind.
  for (const PageKindMenuGroup& g : pageKindMenu()) {
    if (!same(g.name, group)) continue;
    for (const PageKindMenuItem& item : g.kinds)
      if (same(item.label, label)) return item.kind;
  }
  return 0;
}

KindPicked pickPageKind(Entry& entry, int kind) {
  if (!isMenuPageKind(kind)) return KindPicked::Done;
  if (kind == EntryType::Script) {
    // The rows become the script's lines; it is compiled on "Solve".
    if (entry.type != EntryType::Script) {
      entry.type = EntryType::Script;
      entry.clearResult();
      entry.code.clear();
      entry.machine.reset();
    }
    return KindPicked::Done;
  }
  if (kind == EntryType::Include) {
    entry.type = EntryType::Include;
    if (entry.isEmpty()) {
      entry.setText(u"include(\"\")");
      return KindPicked::Done;
    }
    // A file name alone is wrapped into the call.
    const WString text = entry.text();
    // Text not starting with include( is wrapped: lib.vtc becomes include("lib.vtc"), and
    // "lib.vtc" with its quotes becomes include("lib.vtc"); other text with quotes stays as typed.
    if (text.rfind(u"include(", 0) != 0) {
      if (text.find(u'"') == WString::npos) entry.setText(u"include(\"" + text + u"\")");
      else if (text.size() > 1 && text.front() == u'"' && text.back() == u'"') entry.setText(u"include(" + text + u")");
    }
    return KindPicked::Evaluate;
  }
  selectPage(entry, kind);
  // makeGraphPage may give no page, and then the entry gets no input lines.
  if (std::unique_ptr<GraphPage> page = makeGraphPage(kind)) prepareInputLines(entry, page->inputLineLabels());
  // An entry with a line still to fill in ("y=" after a one-line "x=") waits
  // for it, as an empty one does.
  bool incomplete = entry.isEmpty();
  // Only labelled rows count: with x= filled and y= empty the entry is incomplete, while an empty
  // unlabelled row beyond them is not.
  for (const EntryRow& row : entry.rows) incomplete = incomplete || (!row.label.empty() && row.text.empty());
  if (incomplete) {
    entry.clearResult();
    return KindPicked::Done;
  }
  return KindPicked::Graph;
}

void prepareInputLines(Entry& entry, const std::vector<WString>& labels) {
  if (labels.empty()) return;
  // Splitting needs exactly one row whose list has as many elements as labels: "[cos(u),sin(u)]"
  // for x= and y= gives two rows, a three-element list leaves the row whole.
  if (entry.rows.size() == 1) {
    std::vector<WString> parts = listElements(entry.rows.front().text);
    if (parts.size() == labels.size()) {
      entry.rows.clear();
      for (WString& part : parts) entry.rows.push_back({WString(), std::move(part)});
    }
  }
  // Rows are only added, never removed, so rows beyond the labels keep their text and labels.
  if (entry.rows.size() < labels.size()) entry.rows.resize(labels.size());
  for (size_t i = 0; i < labels.size(); ++i) entry.rows[i].label = labels[i];
}

void selectPage(Entry& entry, int kind) {
  if (entry.type == kind) return;
  entry.type = kind;
  entry.graphSettings.clear();
}

}  // namespace vantrel
