// Code files (".vtc"): the compiled script entries of a notebook, written so
// that their functions can be called by name from any notebook.
//
// The file is an archive of kind "Code", version 103: the number of script
// entries, then one section per script entry holding its flags, its id, its
// compiled code, its name and its parameter declarations.
#pragma once

#include "ui/platform/files.h"

#include <string>

namespace vantrel {

class Notebook;

// Writes the script entries of `notebook` to `path` atomically. False, with
// the reason, when the file cannot be written or there is no script entry.
bool writeCodeFile(const FilePath& path, Notebook& notebook, std::string* whyNot = nullptr);

}  // namespace vantrel
