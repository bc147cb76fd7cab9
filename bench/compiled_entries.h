// A fixed set of entry texts for a benchmark, each compiled once on first use
// and run on the stack machine like a notebook entry.
#pragma once

#include "core/error_record.h"
#include "core/expr.h"
#include "lang/compiler.h"
#include "lang/stack_machine.h"
#include "lang/variables.h"

#include <iterator>
#include <memory>
#include <vector>

namespace vantrel {

class CompiledEntries {
 public:
  template <size_t N>
  explicit CompiledEntries(const char16_t* const (&texts)[N]) : m_texts(std::begin(texts), std::end(texts)) {
    m_machines.resize(N);
  }

  int count() const { return static_cast<int>(m_texts.size()); }

  // Entry i's machine; nullptr when its text does not compile.
  ScriptVm* machine(int i) {
    if (!m_machines[i]) {
      std::vector<Instr> code;
      if (!compileText(m_texts[i], code)) return nullptr;
      m_machines[i] = std::make_unique<ScriptVm>(std::move(code));
    }
    return m_machines[i].get();
  }

  // Runs entry i; its result, or nullptr (with the error cleared) on an error.
  Expr* run(int i, VariableTable& variables) {
    Expr* r = machine(i)->run(variables);
    if (!r) errorRecord().clear();
    return r;
  }

 private:
  std::vector<const char16_t*> m_texts;
  std::vector<std::unique_ptr<ScriptVm>> m_machines;
};

}  // namespace vantrel
