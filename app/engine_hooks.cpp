#include "app/engine_hooks.h"

#include "algebra/approximate.h"
#include "algebra/canonical_form.h"
#include "app/code_file.h"
#include "lang/code_file_registry.h"
#include "lang/eval_hooks.h"

namespace vantrel {

void installEngineHooks() {
  EvalHooks& hooks = evalHooks();
  hooks.canonicalize = canonicalize;
  hooks.approximate = approximate;
  installCodeFileLoader(codeFileRegistry());
}

}  // namespace vantrel
