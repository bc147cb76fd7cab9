// Catalog: the names the user can pick from the catalog panel, by group.
//
// Four groups: the built-in functions and commands with their parameter help,
// the keywords and setting words of the language, the variables with their
// values, and the script functions (script entries of the notebook and the
// functions of loaded code files). Each item knows the text it inserts into
// the row being edited: "NormalCdf(" for a function, "else" for a control
// word, the name for a variable. Variables and code-file functions live on
// the evaluation side; it fills them in through CatalogSource, and until it
// does those lists are empty.
#pragma once

#include "core/wstring.h"

#include <array>
#include <string_view>
#include <vector>

namespace vantrel {

class Notebook;

enum class CatalogGroup { Functions, Keywords, Variables, Scripts };
inline constexpr std::array<std::u16string_view, 4> kCatalogGroupNames = {
    u"Functions", u"Keywords", u"Variables", u"Scripts"};

struct CatalogItem {
  WString name;
  WString help;    // parameters of a function, or a variable's value; may be empty
  WString insert;  // what choosing the item types into the row
  bool operator==(const CatalogItem&) const = default;
};

struct CatalogVariable {
  WString name;
  WString value;  // the value as one line of text
};

struct CatalogFunction {
  WString name;
  WString parameters;  // separated by ", "
};

// What the evaluation side contributes: the variables of the notebook's
// table and the functions of the code files it loaded.
class CatalogSource {
 public:
  virtual ~CatalogSource() = default;
  virtual std::vector<CatalogVariable> variables() const = 0;
  virtual std::vector<CatalogFunction> codeFileFunctions() const = 0;
};

struct CatalogOptions {
  // Also list the built-ins the printer shows under another name or none
  // ("Simplify", "LU", "Table"); the options' "Debug Mode" asks for them.
  bool includeHidden = false;
};

// The items of one group, sorted by name without regard to case (functions,
// scripts, variables) or in the language's order (keywords). `source` may be
// null: the variables and code-file functions are then empty.
std::vector<CatalogItem> catalogItems(CatalogGroup group, const Notebook* notebook,
                                      const CatalogSource* source, CatalogOptions options = {});

// The line shown for an item: "NormalCdf(lower, upper, mu, sigma)",
// "x = 5", or just the name.
WString catalogLine(CatalogGroup group, const CatalogItem& item);

}  // namespace vantrel
