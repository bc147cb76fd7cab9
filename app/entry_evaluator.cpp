/*
 * Compiles notebook entries, moves recorded errors into an entry's result, and points the
 * library's data-directory hook at the documents folder's "Data" folder.
 */
#include "app/entry_evaluator.h"

#include "algebra/builtin_hooks.h"
#include "core/error_record.h"
#include "core/function_id.h"
#include "lang/compiler.h"

namespace vantrel {

FilePath dataFolder(const FilePath& documentsFolder) {
  return documentsFolder.empty() ? FilePath() : documentsFolder / "Data";
}

void useDataFolder(const FilePath& documentsFolder) {
  // Called before every entry: the hooks are only rewritten when the folder
  // changed, and the path is only rebuilt for a new documents folder.
  static FilePath s_documents;
  static std::string s_data;
  if (s_documents.native() != documentsFolder.native()) {
    s_documents = documentsFolder;
    s_data = dataFolder(documentsFolder).string();
  }
  if (builtinHooks().dataDirectory == s_data) return;
  BuiltinHooks hooks = builtinHooks();
  hooks.dataDirectory = s_data;
  setBuiltinHooks(hooks);
}

void takeEntryError(Entry& entry) {
  TakenError taken = errorRecord().take(functionName);
  // The error state is cast straight to EntryStatus, so the numbers of the two enumerations must
  // match.
  entry.result.status = EntryStatus(int(taken.state));
  entry.result.line = taken.line;
  entry.result.functionName = taken.name;
  entry.result.message = taken.message;
  entry.result.detail = taken.detail;
  entry.evaluated = true;
}

bool compileEntry(Entry& entry, int entryIndex) {
  entry.clearResult();
  errorRecord().clear();
  // A text entry is refused after the clearing, so it ends with no result and no error.
  if (entry.type == EntryType::Text) return false;
  std::vector<WString> rows;
  for (const EntryRow& row : entry.rows) rows.push_back(row.text);
  CompileOptions options;
  options.entryIndex = entryIndex;
  bool compiled;
  if (entry.type == EntryType::Script) {
    options.source = entry.codeName;
    compiled = compileScript(rows, entry.code, options);
  } else if (entry.rows.front().label.empty()) {
    compiled = compileScript(rows, entry.code, options);
  } else {
    compiled = compileRows(rows, entry.code, options);
  }
  // A failed compile that recorded no error leaves the entry unevaluated, with its result cleared.
  if (!compiled && errorRecord().hasError()) takeEntryError(entry);
  return compiled;
}

}  // namespace vantrel
