#include "app/notebook_evaluator.h"

#include "algebra/solve.h"
#include "app/entry_run.h"
#include "app/expr_result_view.h"
#include "app/notebook.h"
#include "app/script_functions.h"
#include "app/settings.h"
#include "core/error_record.h"
#include "core/eval_mode.h"
#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/node_pool.h"
#include "graphing/plot_command_draw.h"
#include "lang/code_file_registry.h"
#include "lang/compiler.h"
#include "lang/eval_hooks.h"
#include "lang/eval_messages.h"
#include "lang/script_parameters.h"
#include "lang/stack_machine.h"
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

ActiveEvaluation g_active;
std::unordered_map<const Entry*, StoredValue> g_values;
size_t g_sweepAt = 0;

WString printText(const Expr* e) { return toHumanText(e, g_active.print); }

bool escapePressed() {
  const EvaluationContext* c = g_active.context;
  return c && c->cancelRequested && c->cancelRequested();
}

// The value of the entry at `index` for "ans": an expression entry is
// evaluated again with the notebook's variables (so an edited entry, or one
// whose variables changed since, gives its value now) without touching what
// it shows; other entries give the value their last evaluation kept.
Expr* entryValue(int index) {
  const EvaluationContext* c = g_active.context;
  if (!c || !c->notebook) return nullptr;
  EntryList& list = c->notebook->entries();
  if (index < 0 || index >= list.count()) return nullptr;
  const Entry& entry = list.at(index);
  if (entry.type == EntryType::Expression && c->variables) {
    if (entry.isEmpty()) return nullptr;
    // Entries that refer to each other ("Ans" of a later entry) end here.
    EvalState& state = evalState();
    if (state.callDepth >= kMaxCallDepth) {
      errorRecord().record(-1, u"", messages::kOutOfStackMemory);
      return nullptr;
    }
    std::vector<WString> rows;
    for (const EntryRow& row : entry.rows) rows.push_back(row.text);
    CompileOptions options;
    options.entryIndex = index;
    std::vector<Instr> code;
    const bool compiled = entry.rows.front().label.empty() ? compileScript(rows, code, options)
                                                           : compileRows(rows, code, options);
    if (!compiled) return nullptr;
    ++state.callDepth;
    Expr* value = runEntryCode(std::move(code), *c->variables);
    --state.callDepth;
    return value;
  }
  auto it = g_values.find(&entry);
  if (it == g_values.end() || !entry.view || it->second.view.lock() != entry.view) return nullptr;
  return it->second.value.value();
}

// Ans(n): the value of the entry whose id is n - 1, or, when no entry has
// that id, of the entry at position n - 1; 0 when there is none, as for "ans".
Expr* numberedEntryValue(const Expr* n) {
  if (!isFiniteNumber(n) || !isRealNumber(n)) return nullptr;
  EntryList& list = g_active.context->notebook->entries();
  int index = -1;
  if (isRealInteger(n)) {
    const double wanted = n->value.re - 1;
    for (int i = 0; i < list.count() && index < 0; ++i)
      if (list.at(i).id == wanted) index = i;
    if (index < 0 && wanted >= 0 && wanted < list.count()) index = static_cast<int>(wanted);
  }
  Expr* value = index >= 0 ? entryValue(index) : nullptr;
  if (!value && errorRecord().hasError()) return nullptr;  // its evaluation failed
  return value ? value : number(Complex(0));
}

// The machine's way to the notebook's functions: Ans(n), script entries,
// include entries.
Expr* scriptFunction(WStringView name, Expr* call, VariableTable& variables, bool& found) {
  found = false;
  const EvaluationContext* c = g_active.context;
  if (!c || !c->notebook) return nullptr;
  if ((name == u"ans" || name == u"Ans") && call->count == 1) {
    Expr* value = numberedEntryValue(call->children[0]);
    if (value || errorRecord().hasError()) {
      found = true;
      return value;
    }
  }
  return callNotebookFunction(*c->notebook, name, call, variables, found);
}

bool isIncludeCall(const Expr* e) {
  return e->is(ExprKind::Call) && e->tag == FunctionId::Include && e->count == 1 &&
         e->children[0]->is(ExprKind::Symbol);
}

// An include entry takes the functions of its file and shows them.
void evaluateInclude(Entry& entry, const Expr* call, const EvaluationContext& context) {
  entry.type = EntryType::Include;
  FilePath folder = context.workingFolder;
  if (context.notebook && !context.notebook->path().empty())
    folder = context.notebook->path().parent_path();
  errorRecord().clear();
  if (!includeFunctions(entry, call->children[0]->nameView(), folder, context.documentsFolder)) {
    takeEntryError(entry);
    return;
  }
  entry.view = std::make_shared<TextResultView>(includedFunctionsText(*entry.included));
  entry.result = EntryResult{};
  entry.evaluated = true;
}

// The variables of an entry's controls bound to the controls' values for
// one evaluation; what the variables held before comes back afterwards.
class ControlBindings {
 public:
  explicit ControlBindings(VariableTable& table) : m_table(table) {}
  ~ControlBindings() {
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
      if (!it->hadValue) m_table.remove(it->name);
      else if (!it->params.empty()) m_table.define(it->name, it->params, it->value.value());
      else m_table.set(it->name, it->value.value());
    }
  }
  ControlBindings(const ControlBindings&) = delete;
  ControlBindings& operator=(const ControlBindings&) = delete;

  // Binds the variables not bound yet; true when there was such a one.
  bool bind(const std::vector<ParameterControl>& controls) {
    bool added = false;
    for (const ParameterControl& c : controls) {
      if (isBound(c.variable)) continue;
      Saved saved;
      saved.name = c.variable;
      // A user function of that name comes back after the evaluation too.
      const Variable* old = m_table.lookup(c.variable);
      saved.hadValue = old && old->hasValue();
      if (saved.hadValue && old->isFunction()) saved.params = old->params;
      if (saved.hadValue && !saved.value.store(old->value())) saved.hadValue = false;
      m_table.setNumber(c.variable, Complex(c.value));
      m_saved.push_back(std::move(saved));
      added = true;
    }
    return added;
  }

 private:
  struct Saved {
    WString name;
    bool hadValue = false;
    std::vector<WString> params;  // of a user function
    Variable value;
  };
  bool isBound(const WString& name) const {
    for (const Saved& s : m_saved) {
      if (s.name == name) return true;
    }
    return false;
  }
  VariableTable& m_table;
  std::vector<Saved> m_saved;
};

void recordOutOfMemory() {
  errorRecord().clear();
  errorRecord().record(-1, u"", messages::kOutOfMemory);
}

}  // namespace

StackMachineEvaluator::StackMachineEvaluator() {
  EvalHooks& hooks = evalHooks();
  hooks.printText = printText;
  hooks.escapePressed = escapePressed;
  hooks.entryValue = entryValue;
  hooks.scriptFunction = scriptFunction;
}

Expr* StackMachineEvaluator::storedValue(const Entry& entry) const {
  auto it = g_values.find(&entry);
  if (it == g_values.end() || !entry.view || it->second.view.lock() != entry.view) return nullptr;
  return it->second.value.value();
}

StackMachineEvaluator::~StackMachineEvaluator() {
  g_values.clear();
  g_sweepAt = 0;
  g_active = ActiveEvaluation{};
  EvalHooks& hooks = evalHooks();
  hooks.printText = nullptr;
  hooks.escapePressed = nullptr;
  hooks.entryValue = nullptr;
  hooks.scriptFunction = nullptr;
}

void StackMachineEvaluator::evaluate(Entry& entry, const EvaluationContext& context) {
  g_values.erase(&entry);
  // Values of entries whose view is gone are dropped now and then, not at
  // every evaluation, so a long run of entries stays linear.
  if (g_values.size() >= g_sweepAt) {
    std::erase_if(g_values, [](const auto& item) { return item.second.view.expired(); });
    g_sweepAt = 2 * g_values.size() + 64;
  }
  const int index = context.notebook ? context.notebook->entries().indexOf(&entry) : -1;
  // A script is compiled again and makes a new machine on its next call; an
  // include entry provides nothing until its include call runs again.
  entry.machine.reset();
  entry.included.reset();
  if (!compileEntry(entry, index)) return;
  if (entry.type == EntryType::Script) {
    // Scripts are only compiled; declarations that do not parse are their error.
    std::vector<ScriptParameter> params;
    if (!parseParameterList(entry.parameters, params, entry.codeName)) takeEntryError(entry);
    return;
  }
  if (!context.variables) {
    errorRecord().record(-1, u"", messages::kNoOutput);
    takeEntryError(entry);
    return;
  }

  useDataFolder(context.documentsFolder);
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
  // The controls' variables take the controls' values for this evaluation.
  // Controls made for the first time run the entry once more, so that what
  // it draws already sees their values.
  if (!entry.drawing) entry.drawing = std::make_shared<EntryDrawing>();
  EntryDrawing& drawing = *entry.drawing;
  ControlBindings bindings(*context.variables);
  bindings.bind(drawing.controls);
  Expr* result = nullptr;
  for (int pass = 0; pass < 2; ++pass) {
    drawing.begin();
    DrawingScope scope(&drawing);
    result = runEntryCode(entry.code, *context.variables);
    if (!result || !bindings.bind(drawing.controls)) break;
  }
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

  if (isIncludeCall(result)) {
    evaluateInclude(entry, result, context);
    return;
  }

  // Smart Solve: an equation in one variable shows its solution; one the
  // solver cannot handle is shown as it is.
  if (context.smartSolve && result->is(ExprKind::Equation)) {
    WString variable;
    if (findSingleVariable(result, variable) && !variable.empty()) {
      const uint32_t mark = nodePool().used();
      Expr* solved = solveFor(result, variable);
      if (solved && !nodePool().outOfMemory()) {
        result = solved;
      } else {
        nodePool().rewindTo(mark);  // releases the attempt, out-of-memory flag included
      }
    }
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
  auto approximate = [&] {
    Expr* numeric = approximateInEntryModes(shown);
    if (numeric && !nodePool().outOfMemory()) shown = numeric;
  };
  // Only entries in script form (rows without labels) alternate between
  // exact and decimal display; list-form entries show their value as is.
  const bool scriptForm = entry.rows.empty() || entry.rows.front().label.empty();
  if (scriptForm && entry.decimalFlag) {
    approximate();
    print.exact = false;
  }
  // An entry that evaluates to its own text (say "pi" or "e") would only be
  // echoed: with Smart Solve such a one-line entry shows its numeric value.
  if (context.smartSolve && entry.rows.size() == 1 && !shown->is(ExprKind::List) &&
      toText(shown, print, true) == entry.rows.front().text)
    approximate();
  errorRecord().clear();  // a failed approximation leaves the exact display
  entry.view = std::make_shared<ExprResultView>(shown, print);
  entry.angleMarker = angleMarker(shown);
  entry.result = EntryResult{};
  entry.evaluated = true;
  if (scriptForm) entry.decimalFlag = !entry.decimalFlag;
  stored.view = entry.view;
  g_values.insert_or_assign(&entry, std::move(stored));
}

}  // namespace vantrel
