// libFuzzer target: loads arbitrary bytes as a code file and runs every
// function it registers, so that hostile instruction arrays (unbalanced
// stacks, stray block words, unknown operators, runaway loops) end with a
// message and never crash, overflow or hang. Runs are cut off after a fixed
// number of statements through the Escape poll.
#include "app/code_file.h"
#include "app/engine.h"
#include "core/error_record.h"
#include "core/expr_builders.h"
#include "lang/code_file_registry.h"
#include "lang/eval_hooks.h"
#include "lang/stack_machine.h"
#include "lang/variables.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
int g_statements = 0;
bool stopRunaway() { return ++g_statements > 2000; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vantrel;
  // Each input runs on a fresh engine, so nothing one input leaves behind
  // changes how the next one runs. A runaway loop ends as Escape would.
  Engine engine;
  evalHooks().escapePressed = stopRunaway;
  CodeFileRegistry& registry = codeFileRegistry();
  WString message;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!loadCodeFileBytes(std::move(bytes), "fuzz.vtc", registry, message)) return 0;
  VariableTable globals;
  for (const auto& f : registry.functions()) {
    errorRecord().clear();
    g_statements = 0;
    Expr* call = userCall(f->name, 0);
    f->vm->callAsFunction(call, globals);
  }
  errorRecord().clear();
  registry.clear();
  return 0;
}
