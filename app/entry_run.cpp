#include "app/entry_run.h"

#include "core/error_record.h"
#include "core/node_pool.h"
#include "lang/eval_messages.h"
#include "lang/stack_machine.h"

namespace vantrel {

Expr* runEntryCode(std::vector<Instr> code, VariableTable& variables) {
  ScriptVm vm(std::move(code));
  Expr* result = vm.run(variables);
  if (nodePool().outOfMemory()) {
    // Whatever else failed on the way, the cause is the exhausted pool.
    errorRecord().clear();
    errorRecord().record(-1, u"", messages::kOutOfMemory);
    return nullptr;
  }
  return result;
}

}  // namespace vantrel
