#include "app/entry_evaluator.h"

namespace vantrel {

void EchoEvaluator::evaluate(Entry& entry, const EvaluationContext& context) {
  entry.clearResult();
  entry.evaluated = true;
  if (context.cancelRequested && context.cancelRequested()) {
    entry.result.status = EntryStatus::Cancelled;
    entry.result.message = u"Operation Cancelled";
    return;
  }
  if (entry.type == EntryType::Script || entry.type == EntryType::Text) return;
  WString shown;
  for (const EntryRow& row : entry.rows) {
    if (!shown.empty() && !row.text.empty()) shown += u"; ";
    shown += row.text;
  }
  if (entry.decimalFlag) shown += u" \u2248";
  entry.view = std::make_shared<TextResultView>(std::move(shown));
  entry.decimalFlag = !entry.decimalFlag;
}

}  // namespace vantrel
