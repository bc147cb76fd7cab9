#include "app/page_kind_choice.h"

#include "graphing/plot_command.h"

namespace vantrel {

namespace {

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
  if (end - begin < 2 || text[begin] != u'[' || text[end - 1] != u']') return {};
  std::vector<WString> parts;
  int depth = 0;
  size_t start = begin + 1;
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

void prepareInputLines(Entry& entry, const std::vector<WString>& labels) {
  if (labels.empty()) return;
  if (entry.rows.size() == 1) {
    std::vector<WString> parts = listElements(entry.rows.front().text);
    if (parts.size() == labels.size()) {
      entry.rows.clear();
      for (WString& part : parts) entry.rows.push_back({WString(), std::move(part)});
    }
  }
  if (entry.rows.size() < labels.size()) entry.rows.resize(labels.size());
  for (size_t i = 0; i < labels.size(); ++i) entry.rows[i].label = labels[i];
}

void selectPage(Entry& entry, int kind) {
  if (entry.type == kind) return;
  entry.type = kind;
  entry.graphSettings.clear();
}

}  // namespace vantrel
