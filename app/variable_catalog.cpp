#include "app/variable_catalog.h"

#include "app/settings.h"
#include "core/expr_builders.h"
#include "lang/code_file_registry.h"
#include "lang/variables.h"
#include "output/expr_printer.h"

namespace vantrel {

std::vector<CatalogVariable> VariableCatalog::variables() const {
  PrintSettings print;
  print.format = numberFormat(m_settings);
  std::vector<CatalogVariable> out;
  for (int slot = 0; slot < m_variables.size(); ++slot) {
    const Variable& v = m_variables.at(slot);
    if (!v.hasValue() || v.name.empty()) continue;
    CatalogVariable item;
    item.name = v.name;  // a user function by its name too: choosing it types the name
    // The stored tree is printed where it lives; a plain number has none.
    item.value = v.root ? toHumanText(v.root, print) : toHumanText(number(v.numberValue), print);
    out.push_back(std::move(item));
  }
  return out;
}

std::vector<CatalogFunction> VariableCatalog::codeFileFunctions() const {
  std::vector<CatalogFunction> out;
  for (const auto& f : codeFileRegistry().functions()) {
    if (f) out.push_back({f->name, parameterListText(f->params)});
  }
  return out;
}

}  // namespace vantrel
