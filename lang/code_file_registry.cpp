/*
 * Owns the functions of loaded code files, each with its own ScriptVm; functions are added lazily
 * or already loaded, found by name and argument count, and filled in through the installed loader
 * on first use by ensureLoaded.
 */
#include "lang/code_file_registry.h"

#include "core/error_record.h"
#include "lang/eval_messages.h"
#include "lang/stack_machine.h"

namespace vantrel {

CodeFunction::CodeFunction() : vm(std::make_unique<ScriptVm>()) {}
CodeFunction::~CodeFunction() = default;

CodeFunction& CodeFileRegistry::addLazy(WString name, std::vector<ScriptParameter> params,
                                        std::string path, uint64_t position, bool insideSection) {
  auto f = std::make_unique<CodeFunction>();
  f->name = std::move(name);
  f->params = std::move(params);
  f->path = std::move(path);
  f->position = position;
  f->positionInsideSection = insideSection;
  f->vm->setSource(f->name);
  f->vm->setParameters(f->params);
  f->vm->setScriptLookup(false);
  // Each function lives behind a unique_ptr, so the returned reference stays valid as the vector
  // grows, until removeFile or clear drops it.
  m_functions.push_back(std::move(f));
  return *m_functions.back();
}

CodeFunction& CodeFileRegistry::addLoaded(WString name, std::vector<ScriptParameter> params,
                                          std::string path, std::vector<Instr> code) {
  CodeFunction& f = addLazy(std::move(name), std::move(params), std::move(path), 0, false);
  f.vm->setCode(std::move(code));
  f.loaded = true;
  return f;
}

CodeFunction* CodeFileRegistry::find(WStringView name, size_t argc) {
  for (auto& f : m_functions)
    if (f->name == name && acceptsArgumentCount(f->params, argc)) return f.get();
  return nullptr;
}

bool CodeFileRegistry::ensureLoaded(CodeFunction& f) {
  if (f.loaded) return true;
  std::vector<Instr> code;
  if (!m_loader || !m_loader(f, code)) {
    // The generic file-not-found message is recorded only when the loader left no error, so the
    // loader's own message is kept.
    if (!errorRecord().hasError())
      errorRecord().record(-1, f.name, WString(messages::kFileNotFound));
    return false;
  }
  f.vm->setCode(std::move(code));
  f.loaded = true;
  f.position = 0;
  return true;
}

void CodeFileRegistry::removeFile(const std::string& path) {
  // Destroys every function of that path together with its vm, so pointers obtained from find for
  // them must not be used afterwards.
  std::erase_if(m_functions, [&](const auto& f) { return f->path == path; });
}

CodeFileRegistry& codeFileRegistry() {
  static CodeFileRegistry registry;
  return registry;
}

}  // namespace vantrel
