// Engine: the one owner of everything evaluation needs.
//
// Constructing an Engine wires the layers together: the stack machine's
// hooks (simplification, numeric evaluation, the built-in library, printing,
// Escape, "ans" and the notebook's script functions), the built-in library's
// own hooks (running language functions, the text form, the script timer),
// the code-file loader, the numeric program runner's access to user
// functions, and the random source. Destroying it removes all of that again
// and clears what the evaluations left behind (loaded code files, the error
// record, the trace, the node pool, the evaluation modes), so a second Engine
// made later in the same process starts exactly as the first one did.
//
// The window, vantrel-cli, the benchmarks, the fuzz targets and the test
// fixtures all evaluate through an Engine and its evaluator. The wiring is
// process-wide, so only one Engine may exist at a time.
#pragma once

#include "app/notebook_evaluator.h"

namespace vantrel {

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The notebook's evaluator of entries.
  StackMachineEvaluator& evaluator() { return m_evaluator; }

 private:
  // Installs in its constructor and removes in its destructor; declared
  // first, so it outlives the evaluator.
  struct Installation {
    Installation();
    ~Installation();
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;
  };
  Installation m_installation;
  StackMachineEvaluator m_evaluator;
};

}  // namespace vantrel
