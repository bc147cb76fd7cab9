// The wiring of the evaluation engine: fills the stack machine's hooks
// (lang/eval_hooks.h) with the algebra engine's simplifier and numeric
// evaluation, and the code-file loader. Every program that evaluates entries
// (the notebook window, the terminal front end, the benchmarks) calls it once
// at start-up; the program then adds its own hooks (printing, Escape, "ans").
#pragma once

namespace vantrel {

void installEngineHooks();

}  // namespace vantrel
