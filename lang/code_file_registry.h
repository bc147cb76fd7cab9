// The code-file registry: functions of the loaded code files (".vtc"),
// callable by name from any entry.
//
// Loading a code file (app/code_file.h) reads only each function's name and
// parameter declarations and remembers where its instructions start in the
// file; the instructions are read by the loader on the function's first call.
// The registry keeps one ScriptVm per function, which never looks up script
// functions of the notebook itself. lang/ cannot read files, so the program
// installs the loader.
#pragma once

#include "core/wstring.h"
#include "lang/instr.h"
#include "lang/script_parameters.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vantrel {

class ScriptVm;

struct CodeFunction {
  WString name;
  std::vector<ScriptParameter> params;
  std::string path;           // the file it comes from (UTF-8)
  uint64_t position = 0;      // where its instruction count starts in the file
  bool positionInsideSection = true;
  bool loaded = false;        // instructions read into `vm`
  std::unique_ptr<ScriptVm> vm;

  CodeFunction();
  ~CodeFunction();
};

class CodeFileRegistry {
 public:
  // Reads a function's instructions from its file; false when they cannot be
  // read (the loader records the message).
  using Loader = bool (*)(const CodeFunction& function, std::vector<Instr>& code);

  void setLoader(Loader loader) { m_loader = loader; }
  // A function whose instructions are read on first use.
  CodeFunction& addLazy(WString name, std::vector<ScriptParameter> params, std::string path,
                        uint64_t position, bool insideSection);
  // A function whose instructions are already there.
  CodeFunction& addLoaded(WString name, std::vector<ScriptParameter> params, std::string path,
                          std::vector<Instr> code);
  // The first function of that name that accepts `argc` arguments.
  CodeFunction* find(WStringView name, size_t argc);
  // Reads the instructions when not yet done; false on failure.
  bool ensureLoaded(CodeFunction& function);
  // Removes the functions of one file, or all.
  void removeFile(const std::string& path);
  void clear() { m_functions.clear(); }
  const std::vector<std::unique_ptr<CodeFunction>>& functions() const { return m_functions; }

 private:
  std::vector<std::unique_ptr<CodeFunction>> m_functions;
  Loader m_loader = nullptr;
};

// The program's registry.
CodeFileRegistry& codeFileRegistry();

}  // namespace vantrel
