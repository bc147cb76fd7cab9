#include "app/script_functions.h"

#include "app/code_file.h"
#include "app/notebook.h"
#include "core/error_record.h"
#include "lang/code_file_registry.h"
#include "lang/compiler.h"
#include "lang/eval_messages.h"
#include "lang/script_parameters.h"
#include "lang/stack_machine.h"

#include <system_error>

namespace vantrel {
namespace {

// The script entry's machine, made on first use: its code as compiled when
// the entry was evaluated (or loaded), else compiled from its rows now. Null
// with the error recorded when the rows do not compile.
ScriptVm* scriptMachine(Entry& e, std::vector<ScriptParameter> params) {
  if (e.machine) return e.machine.get();
  std::vector<Instr> code = e.code;
  if (code.empty() && !compileScriptEntry(e, code)) return nullptr;
  auto vm = std::make_shared<ScriptVm>(std::move(code));
  vm->setSource(e.codeName);
  vm->setParameters(std::move(params));
  e.machine = std::move(vm);
  return e.machine.get();
}

// A script entry named `name` that accepts `argc` arguments. Declarations
// that do not parse are an error of that script (`failed`).
Entry* findScriptEntry(EntryList& entries, WStringView name, size_t argc,
                       std::vector<ScriptParameter>& params, bool& failed) {
  failed = false;
  for (int i = 0; i < entries.count(); ++i) {
    Entry& e = entries.at(i);
    if (e.type != EntryType::Script || e.codeName.empty() || e.codeName != name) continue;
    params.clear();
    if (e.machine) {
      params = e.machine->parameters();
    } else if (!parseParameterList(e.parameters, params, e.codeName)) {
      failed = true;
      return &e;
    }
    if (acceptsArgumentCount(params, argc)) return &e;
  }
  return nullptr;
}

// An include entry's function named `name` that accepts `argc` arguments;
// `owner` is set to the entry's list of functions.
CodeFunction* findIncludedFunction(EntryList& entries, WStringView name, size_t argc,
                                   std::shared_ptr<CodeFileRegistry>& owner) {
  for (int i = 0; i < entries.count(); ++i) {
    Entry& e = entries.at(i);
    if (e.type != EntryType::Include || !e.included) continue;
    if (CodeFunction* f = e.included->find(name, argc)) {
      owner = e.included;
      return f;
    }
  }
  return nullptr;
}

bool endsWith(WStringView s, WStringView suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

bool isRegularFile(const FilePath& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// The file include(name) refers to: an absolute name as it is, a relative one
// in the notebook's folder, then in the documents folder. Empty when none of
// them is a regular file.
FilePath resolveInclude(WStringView name, const FilePath& notebookFolder,
                        const FilePath& documentsFolder) {
  FilePath given(toUtf8(name));
  if (given.empty()) return {};
  if (given.is_absolute()) return isRegularFile(given) ? given : FilePath();
  for (const FilePath& folder : {notebookFolder, documentsFolder}) {
    if (folder.empty()) continue;
    FilePath candidate = folder / given;
    if (isRegularFile(candidate)) return candidate;
  }
  return {};
}

void recordMessage(std::u16string_view message) {
  errorRecord().recordWithState(ErrorState::UserMessage, -1, u"", message);
}

// A file that is not there is an error of the include, not a message: the
// terminal reports it with a failing status.
void recordFileNotFound() { errorRecord().record(-1, u"", messages::kFileNotFound); }

// The script entries of the notebook at `path` as functions of `functions`.
bool includeNotebook(const FilePath& path, CodeFileRegistry& functions) {
  Notebook notebook;
  if (!notebook.load(path, {})) {
    recordFileNotFound();
    return false;
  }
  EntryList& entries = notebook.entries();
  for (int i = 0; i < entries.count(); ++i) {
    const Entry& e = entries.at(i);
    if (e.type != EntryType::Script || e.codeName.empty()) continue;
    std::vector<ScriptParameter> params;
    if (!parseParameterList(e.parameters, params, e.codeName)) return false;
    std::vector<Instr> code = e.code;
    if (code.empty() && !compileScriptEntry(e, code)) return false;
    functions.addLoaded(e.codeName, std::move(params), path.string(), std::move(code));
  }
  return true;
}

}  // namespace

bool compileScriptEntry(const Entry& e, std::vector<Instr>& code) {
  std::vector<WString> rows;
  for (const EntryRow& row : e.rows) rows.push_back(row.text);
  CompileOptions options;
  options.source = e.codeName;
  if (compileScript(rows, code, options)) return true;
  if (!errorRecord().hasError()) errorRecord().record(-1, e.codeName, messages::kNoOutput);
  return false;
}

Expr* callNotebookFunction(Notebook& notebook, WStringView name, const Expr* call,
                           VariableTable& variables, bool& found) {
  found = false;
  EntryList& entries = notebook.entries();
  std::vector<ScriptParameter> params;
  bool failed = false;
  if (Entry* e = findScriptEntry(entries, name, call->count, params, failed)) {
    found = true;
    if (failed || !scriptMachine(*e, std::move(params))) return nullptr;
    // Held for the whole call, whatever happens to the entry meanwhile.
    std::shared_ptr<ScriptVm> vm = e->machine;
    return vm->callAsFunction(call, variables);
  }
  std::shared_ptr<CodeFileRegistry> owner;
  if (CodeFunction* f = findIncludedFunction(entries, name, call->count, owner)) {
    found = true;
    if (!owner->ensureLoaded(*f)) return nullptr;
    return f->vm->callAsFunction(call, variables);
  }
  return nullptr;
}

bool includeFunctions(Entry& entry, WStringView name, const FilePath& notebookFolder,
                      const FilePath& documentsFolder) {
  entry.included.reset();
  const bool codeFile = endsWith(name, u".vtc");
  FilePath path = resolveInclude(name, notebookFolder, documentsFolder);
  if (path.empty() || (!codeFile && !isNotebookPath(path))) {
    recordFileNotFound();
    return false;
  }
  auto functions = std::make_shared<CodeFileRegistry>();
  if (codeFile) {
    installCodeFileLoader(*functions);
    WString message;
    if (!loadCodeFile(path, *functions, message)) {
      errorRecord().record(-1, u"", message);
      return false;
    }
  } else if (!includeNotebook(path, *functions)) {
    return false;
  }
  if (functions->functions().empty()) {
    recordMessage(messages::kNoScriptsFound);
    return false;
  }
  // Functions of one include call one another, and the notebook's scripts,
  // through the notebook's look-up.
  for (const auto& f : functions->functions()) f->vm->setScriptLookup(true);
  entry.included = std::move(functions);
  return true;
}

WString includedFunctionsText(const CodeFileRegistry& functions) {
  WString text;
  for (const auto& f : functions.functions()) {
    if (!text.empty()) text += u"; ";
    text += f->name + u"(" + parameterListText(f->params) + u")";
  }
  return text;
}

}  // namespace vantrel
