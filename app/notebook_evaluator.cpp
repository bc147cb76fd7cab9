#include "app/notebook_evaluator.h"

#include "app/engine_hooks.h"
#include "app/entry_run.h"
#include "app/expr_result_view.h"
#include "app/notebook.h"
#include "app/settings.h"
#include "core/error_record.h"
#include "core/eval_mode.h"
#include "core/expr_builders.h"
#include "core/node_pool.h"
#include "lang/eval_hooks.h"
#include "lang/eval_messages.h"
#include "lang/variables.h"

#include <memory>
#include <unordered_map>

namespace vantrel {
namespace {

// The exact value of an entry's last evaluation, for "ans". It is valid while
// the entry still shows the view that evaluation made, so a stale value is
// never given after an entry was edited, cleared or replaced.
struct StoredValue {
  std::weak_ptr<ResultView> view;
  Variable value;
};

// What the process-wide hooks need while an evaluation runs.
struct ActiveEvaluation {
  const EvaluationContext* context = nullptr;
  PrintSettings print;
};

StackMachineEvaluator* g_owner = nullptr;
ActiveEvaluation g_active;
std::unordered_map<const Entry*, StoredValue> g_values;

WString printText(const Expr* e) { return toText(e, g_active.print); }

bool escapePressed() {
  const EvaluationContext* c = g_active.context;
  return c && c->cancelRequested && c->cancelRequested();
}

Expr* entryValue(int index) {
  const EvaluationContext* c = g_active.context;
  if (!c || !c->notebook) return nullptr;
  EntryList& list = c->notebook->entries();
  if (index < 0 || index >= list.count()) return nullptr;
  const Entry& entry = list.at(index);
  auto it = g_values.find(&entry);
  if (it == g_values.end() || !entry.view || it->second.view.lock() != entry.view) return nullptr;
  return it->second.value.value();
}

void recordOutOfMemory() {
  errorRecord().clear();
  errorRecord().record(-1, u"", messages::kOutOfMemory);
}

}  // namespace

StackMachineEvaluator::StackMachineEvaluator() {
  g_owner = this;
  installEngineHooks();
  EvalHooks& hooks = evalHooks();
  hooks.printText = printText;
  hooks.escapePressed = escapePressed;
  hooks.entryValue = entryValue;
}

StackMachineEvaluator::~StackMachineEvaluator() {
  if (g_owner != this) return;
  g_owner = nullptr;
  g_values.clear();
  EvalHooks& hooks = evalHooks();
  hooks.printText = nullptr;
  hooks.escapePressed = nullptr;
  hooks.entryValue = nullptr;
}

void StackMachineEvaluator::evaluate(Entry& entry, const EvaluationContext& context) {
  g_values.erase(&entry);
  std::erase_if(g_values, [](const auto& item) { return item.second.view.expired(); });
  const int index = context.notebook ? context.notebook->entries().indexOf(&entry) : -1;
  if (!compileEntry(entry, index)) return;
  if (entry.type == EntryType::Script) return;  // scripts are only compiled
  if (!context.variables) {
    errorRecord().record(-1, u"", messages::kNoOutput);
    takeEntryError(entry);
    return;
  }

  PrintSettings print;
  if (context.settings) print.format = numberFormat(*context.settings);
  g_active = ActiveEvaluation{&context, print};
  struct Reset {
    ~Reset() { g_active = ActiveEvaluation{}; }
  } reset;

  // Escape pressed before the run cancels it as at any statement start.
  if (escapePressed()) {
    errorRecord().recordWithState(ErrorState::Cancelled, -1, u"", u"Operation Cancelled");
    takeEntryError(entry);
    return;
  }
  Expr* result = runEntryCode(entry.code, *context.variables);
  if (!result) {
    // A script that stopped itself shows nothing and is no error.
    if (!errorRecord().hasError()) {
      entry.evaluated = true;
      return;
    }
    takeEntryError(entry);
    if (entry.result.message == messages::kOutOfMemory) entry.result.status = EntryStatus::OutOfMemory;
    return;
  }

  // The exact value is kept for "ans" before the display form is chosen.
  StoredValue stored;
  if (!stored.value.store(result)) {
    recordOutOfMemory();
    takeEntryError(entry);
    entry.result.status = EntryStatus::OutOfMemory;
    return;
  }
  print.exact = evalMode() == EvalMode::Exact;
  const Expr* shown = result;
  if (entry.decimalFlag) {
    Expr* numeric = hookApproximate(deepCopy(result));
    if (numeric && !nodePool().outOfMemory()) shown = numeric;
    print.exact = false;
  }
  errorRecord().clear();  // a failed approximation leaves the exact display
  entry.view = std::make_shared<ExprResultView>(shown, print);
  entry.result = EntryResult{};
  entry.evaluated = true;
  entry.decimalFlag = !entry.decimalFlag;
  stored.view = entry.view;
  g_values.insert_or_assign(&entry, std::move(stored));
}

}  // namespace vantrel
