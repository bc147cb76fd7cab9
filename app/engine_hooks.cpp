#include "app/engine_hooks.h"

#include "algebra/approximate.h"
#include "algebra/builtin_hooks.h"
#include "algebra/canonical_form.h"
#include "algebra/dispatch_builtin.h"
#include "algebra/simplification_rules.h"
#include "app/code_file.h"
#include "lang/code_file_registry.h"
#include "lang/eval_hooks.h"
#include "lang/stack_machine.h"
#include "output/expr_printer.h"

namespace vantrel {

void installEngineHooks() {
  EvalHooks& hooks = evalHooks();
  hooks.canonicalize = canonicalize;
  hooks.approximate = approximate;
  hooks.dispatchBuiltin = [](Expr* call, VariableTable&) { return dispatchBuiltin(call); };
  installSimplificationRules();
  BuiltinHooks builtins = builtinHooks();
  builtins.printExpr = [](const Expr* e) { return toText(e, PrintSettings{}); };
  // Functions written in the language (script entries, include entries, code
  // files such as the math library) are run by the stack machine.
  builtins.callLibraryFunction = [](WStringView name, Expr* arguments) -> Expr* {
    bool found = false;
    return callLibraryFunction(name, arguments, found);
  };
  setBuiltinHooks(builtins);
  installCodeFileLoader(codeFileRegistry());
}

}  // namespace vantrel
