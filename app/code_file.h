// Code files (".vtc"): compiled script functions saved so that any entry can
// call them by name.
//
// A code file is an archive of kind "Code", version 103: the number of
// scripts, then one section per script with two flags and the entry id of the
// script entry it came from, its instructions, its name and its parameter
// declarations. Loading reads only the names and declarations (found by
// backing up from each section's end) and registers the functions lazily:
// their instructions are read from the file on the first call.
#pragma once

#include "app/archive.h"
#include "core/wstring.h"
#include "lang/code_file_registry.h"
#include "lang/instr.h"

#include <string>
#include <vector>

namespace vantrel {

inline constexpr int kCodeFileVersion = 103;

// One script of a code file.
struct CodeFileScript {
  WString name;
  WString declarations;  // parameter declarations separated by ","
  std::vector<Instr> code;
  int entryId = 0;
  bool flag = false;        // the entry's flags, kept for the notebook
  bool secondFlag = false;
};

// Reads or writes an instruction array (count, then op, code, argc and the
// number or text of each instruction). Reading refuses unknown classes and
// counts the file cannot hold.
bool serializeInstructions(Archive& archive, std::vector<Instr>& code);

// Writes the code file atomically; false (with the reason) leaves any
// previous file in place.
bool writeCodeFile(const FilePath& path, const std::vector<CodeFileScript>& scripts,
                   std::string* whyNot = nullptr);

// Registers the functions of the file. On failure `message` is the path
// followed by " is not a valid code file." and nothing of the file stays
// registered.
bool loadCodeFile(const FilePath& path, CodeFileRegistry& registry, WString& message);
// The same over bytes in memory, registered under `label` (fuzzing, tests):
// the functions are loaded at once, since there is no file to come back to.
bool loadCodeFileBytes(std::string bytes, const std::string& label, CodeFileRegistry& registry,
                       WString& message);

// Installs the registry's loader that reads a function's instructions from
// its file on first use.
void installCodeFileLoader(CodeFileRegistry& registry);

}  // namespace vantrel
