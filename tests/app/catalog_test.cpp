/*
 * Tests that catalogItems builds the list for each catalog group and that catalogLine formats one
 * item. Built-in functions and keywords need neither a notebook nor a source. Scripts and
 * variables come from a Notebook's entries and from a CatalogSource, here the fixed FixedSource.
 * The tests check names, parameter help, the text inserted for each item, which names are left
 * out, case-blind sorting, and which item wins when two share a name.
 */
#include "app/catalog.h"

#include "app/notebook.h"
#include "lang/code_file_registry.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vantrel {
namespace {

// Returns the first item whose name matches exactly, or nullptr when none does, so callers can
// assert before dereferencing.
const CatalogItem* find(const std::vector<CatalogItem>& items, WStringView name) {
  for (const CatalogItem& item : items)
    if (item.name == name) return &item;
  return nullptr;
}

class FixedSource final : public CatalogSource {
 public:
  std::vector<CatalogVariable> variables() const override {
    // The variable with an empty name is expected to be dropped: the Variables test below gets two
    // items from these three.
    return {{u"x", u"5"}, {u"A", u"[[1,2],[3,4]]"}, {u"", u"lost"}};
  }
  std::vector<CatalogFunction> codeFileFunctions() const override {
    // This "area" shares its name with a notebook script, so the Scripts test expects it to be
    // shadowed and its help never shown.
    return {{u"Limit", u"f, x, a"}, {u"area", u"ignored"}};
  }
};

TEST(CatalogTest, FunctionsCarryTheirParameterHelpAndInsertACall) {
  // No notebook and no source are needed, because built-in functions come from neither.
  std::vector<CatalogItem> items = catalogItems(CatalogGroup::Functions, nullptr, nullptr);
  struct Row {
    const char16_t* name;
    const char16_t* help;
  } rows[] = {
      {u"NormalCdf", u"lower, upper, mu, sigma"},
      {u"NIntegrate", u"function, x, a, b"},
      {u"Fcdf", u"lower, upper, numerator df, denominator df"},
      {u"D", u"function, var, n=1"},
      {u"Det", u"matrix"},
      {u"StudentTPdf", u"x, df"},  // a density of x, not of a probability
  };
  for (const Row& r : rows) {
    const CatalogItem* item = find(items, r.name);
    ASSERT_NE(item, nullptr) << toUtf8(r.name);
    EXPECT_EQ(item->help, r.help) << toUtf8(r.name);
    // Every function inserts its name followed by an opening parenthesis, ready for arguments.
    EXPECT_EQ(item->insert, WString(r.name) + u"(");
  }
  EXPECT_EQ(catalogLine(CatalogGroup::Functions, *find(items, u"NormalCdf")),
            u"NormalCdf(lower, upper, mu, sigma)");
  // Keywords, names without a printed form and the Sum/Product machinery
  // are not among the functions; aliases are not listed twice.
  for (const char16_t* absent : {u"if", u"loop", u"Simplify", u"LU", u"rgb", u"add_func_loop",
                                 u"Int", u"ceiling", u""})
    EXPECT_EQ(find(items, absent), nullptr) << toUtf8(absent);
  // Sorted without regard to case.
  for (size_t i = 1; i < items.size(); ++i) {
    // Copies are compared so that lowering the case does not change the items themselves.
    WString a = items[i - 1].name, b = items[i].name;
    for (auto* s : {&a, &b})
      for (WChar& c : *s) c = (c >= u'A' && c <= u'Z') ? WChar(c + 32) : c;
    EXPECT_LE(a, b) << toUtf8(items[i - 1].name) << " / " << toUtf8(items[i].name);
  }
}

TEST(CatalogTest, HiddenNamesOnlyWhenAsked) {
  // With the hidden-names option on, the names excluded above appear, but the keyword "if" still
  // does not join the functions.
  std::vector<CatalogItem> items =
      catalogItems(CatalogGroup::Functions, nullptr, nullptr, CatalogOptions{true});
  for (const char16_t* name : {u"Simplify", u"LU", u"rgb", u"add_func_loop"})
    EXPECT_NE(find(items, name), nullptr) << toUtf8(name);
  EXPECT_EQ(find(items, u"if"), nullptr);
}

TEST(CatalogTest, KeywordsAndControlWords) {
  std::vector<CatalogItem> items = catalogItems(CatalogGroup::Keywords, nullptr, nullptr);
  ASSERT_NE(find(items, u"loop"), nullptr);
  EXPECT_EQ(find(items, u"loop")->help, u"var, start, end, [step]");
  // A control word that takes a condition inserts an opening parenthesis; "else" and "degrees"
  // insert the bare word.
  EXPECT_EQ(find(items, u"else if")->insert, u"else if(");
  EXPECT_EQ(find(items, u"else")->insert, u"else");
  EXPECT_EQ(find(items, u"degrees")->insert, u"degrees");
  // A keyword's line is its name with its help in parentheses, as for functions.
  EXPECT_EQ(catalogLine(CatalogGroup::Keywords, *find(items, u"if")), u"if(condition)");
}

TEST(CatalogTest, VariablesAndScriptsComeFromTheNotebookAndTheSource) {
  // With neither a notebook nor a source there is nothing to list.
  EXPECT_TRUE(catalogItems(CatalogGroup::Variables, nullptr, nullptr).empty());

  Notebook notebook;
  auto script = std::make_unique<Entry>();
  script->type = EntryType::Script;
  script->codeName = u"area";
  script->parameters = u"r";
  // Each insert goes to position 0, so the final order is the include entry, the unnamed script,
  // then "area".
  notebook.entries().insert(0, std::move(script));
  auto unnamed = std::make_unique<Entry>();
  unnamed->type = EntryType::Script;
  notebook.entries().insert(0, std::move(unnamed));
  // An include entry's functions are listed after the scripts they yield to.
  auto include = std::make_unique<Entry>();
  include->type = EntryType::Include;
  include->included = std::make_shared<CodeFileRegistry>();
  std::vector<ScriptParameter> params;
  // The raw text "x,k=2" is expected to come back unchanged as the item's help.
  ASSERT_TRUE(parseParameterList(u"x,k=2", params, u"twice"));
  include->included->addLoaded(u"twice", params, "lib.vt", {});
  // This second "area" is shadowed as well, by the notebook's script.
  include->included->addLoaded(u"area", {}, "lib.vt", {});
  notebook.entries().insert(0, std::move(include));

  FixedSource source;
  std::vector<CatalogItem> scripts = catalogItems(CatalogGroup::Scripts, &notebook, &source);
  // Three items: "area" from the notebook, "Limit" from the source and "twice" from the include.
  // The unnamed script and both other "area" functions are left out.
  ASSERT_EQ(scripts.size(), 3u);
  // The notebook's script wins over a code-file function of the same name.
  EXPECT_EQ(scripts[0], (CatalogItem{u"area", u"r", u"area("}));
  EXPECT_EQ(scripts[1], (CatalogItem{u"Limit", u"f, x, a", u"Limit("}));
  EXPECT_EQ(scripts[2], (CatalogItem{u"twice", u"x,k=2", u"twice("}));
  // Without the source only the notebook's script and the include's function remain.
  EXPECT_EQ(catalogItems(CatalogGroup::Scripts, &notebook, nullptr).size(), 2u);

  std::vector<CatalogItem> variables = catalogItems(CatalogGroup::Variables, &notebook, &source);
  ASSERT_EQ(variables.size(), 2u);
  // A variable's help is its value text, and its insert is the bare name with no parenthesis.
  EXPECT_EQ(variables[0], (CatalogItem{u"A", u"[[1,2],[3,4]]", u"A"}));
  // A variable's line is "name = value".
  EXPECT_EQ(catalogLine(CatalogGroup::Variables, variables[1]), u"x = 5");
}

}  // namespace
}  // namespace vantrel
