#include "app/catalog.h"

#include "app/notebook.h"
#include "core/function_id.h"
#include "lang/code_file_registry.h"

#include <algorithm>

namespace vantrel {
namespace {

WChar lowerAscii(WChar c) { return c >= u'A' && c <= u'Z' ? WChar(c + 32) : c; }

bool lessIgnoringCase(const CatalogItem& a, const CatalogItem& b) {
  size_t n = std::min(a.name.size(), b.name.size());
  for (size_t i = 0; i < n; ++i) {
    WChar x = lowerAscii(a.name[i]);
    WChar y = lowerAscii(b.name[i]);
    if (x != y) return x < y;
  }
  if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
  return a.name < b.name;  // "D" before "d..." style ties: upper case first
}

std::vector<CatalogItem> functionItems(CatalogOptions options) {
  std::vector<CatalogItem> items;
  for (int id = 0; id < 256; ++id) {
    if (isKeywordFunction(uint8_t(id))) continue;
    WString name = functionName(uint8_t(id));
    if (name.empty() && options.includeHidden) name = functionSpelling(uint8_t(id));
    if (name.empty() || (hasFunctionAttribute(uint8_t(id), kCatalogHelper) && !options.includeHidden)) continue;
    items.push_back({name, WString(functionHelp(uint8_t(id))), name + u"("});
  }
  std::sort(items.begin(), items.end(), lessIgnoringCase);
  return items;
}

std::vector<CatalogItem> keywordItems() {
  std::vector<CatalogItem> items;
  // Keywords that take a bracketed argument, in the order a script uses them.
  for (int id : {int(FunctionId::If), int(FunctionId::ElseIf), int(FunctionId::Loop),
                 int(FunctionId::While), int(FunctionId::Return), int(FunctionId::Include)}) {
    WString name = functionName(uint8_t(id));
    items.push_back({name, WString(functionHelp(uint8_t(id))), name + u"("});
  }
  // Control words that stand alone on a line, then the words that change a
  // mode for one evaluation, then the previous entry's value.
  for (const char16_t* word : {u"else", u"end", u"break", u"degrees", u"radians", u"numerical",
                               u"symbolic", u"ans"}) {
    items.push_back({word, u"", word});
  }
  return items;
}

std::vector<CatalogItem> scriptItems(const Notebook* notebook, const CatalogSource* source) {
  std::vector<CatalogItem> items;
  auto add = [&items](const WString& name, const WString& parameters) {
    if (name.empty()) return;
    CatalogItem item{name, parameters, name + u"("};
    // A script entry and a code-file function of one name: the notebook's
    // script is what a call reaches, so it is listed once.
    if (std::none_of(items.begin(), items.end(), [&](const CatalogItem& i) { return i.name == name; }))
      items.push_back(std::move(item));
  };
  if (notebook) {
    const EntryList& list = notebook->entries();
    for (int i = 0; i < list.count(); ++i) {
      const Entry& e = list.at(i);
      if (e.type == EntryType::Script) add(e.codeName, e.parameters);
    }
    // Then the functions include entries provide, in the same order as calls
    // reach them.
    for (int i = 0; i < list.count(); ++i) {
      const Entry& e = list.at(i);
      if (e.type != EntryType::Include || !e.included) continue;
      for (const auto& f : e.included->functions()) add(f->name, parameterListText(f->params));
    }
  }
  if (source) {
    for (const CatalogFunction& f : source->codeFileFunctions()) add(f.name, f.parameters);
  }
  std::sort(items.begin(), items.end(), lessIgnoringCase);
  return items;
}

std::vector<CatalogItem> variableItems(const CatalogSource* source) {
  std::vector<CatalogItem> items;
  if (!source) return items;
  for (const CatalogVariable& v : source->variables()) {
    if (!v.name.empty()) items.push_back({v.name, v.value, v.name});
  }
  std::sort(items.begin(), items.end(), lessIgnoringCase);
  return items;
}

}  // namespace

std::vector<CatalogItem> catalogItems(CatalogGroup group, const Notebook* notebook,
                                      const CatalogSource* source, CatalogOptions options) {
  switch (group) {
    case CatalogGroup::Functions: return functionItems(options);
    case CatalogGroup::Keywords: return keywordItems();
    case CatalogGroup::Variables: return variableItems(source);
    case CatalogGroup::Scripts: return scriptItems(notebook, source);
  }
  return {};
}

WString catalogLine(CatalogGroup group, const CatalogItem& item) {
  if (item.help.empty()) return item.name;
  if (group == CatalogGroup::Variables) return item.name + u" = " + item.help;
  if (item.insert.empty() || item.insert.back() != u'(') return item.name + u" " + item.help;
  return item.name + u"(" + item.help + u")";
}

}  // namespace vantrel
