// VariableCatalog: the catalog's view of the evaluation side (CatalogSource):
// the variables and user functions of the notebook's variable table, each
// with its value as one line of text, and the functions of the loaded code
// files with their parameters.
#pragma once

#include "app/catalog.h"

namespace vantrel {

class VariableTable;
struct Settings;

class VariableCatalog final : public CatalogSource {
 public:
  // Both are read each time the catalog asks, so later changes show.
  VariableCatalog(const VariableTable& variables, const Settings& settings)
      : m_variables(variables), m_settings(settings) {}

  std::vector<CatalogVariable> variables() const override;
  std::vector<CatalogFunction> codeFileFunctions() const override;

 private:
  const VariableTable& m_variables;
  const Settings& m_settings;
};

}  // namespace vantrel
