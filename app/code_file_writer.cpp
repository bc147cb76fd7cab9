/*
 * Collects the notebook's script entries in list order, makes sure each has compiled instructions,
 * then writes each one into its own archive section. The archive is opened only after every script
 * has compiled. A compile error therefore returns before the path is touched, and reports the
 * script's name, the message and the line when there is one.
 */
#include "app/code_file_writer.h"

#include "app/archive.h"
#include "app/notebook.h"
#include "app/script_functions.h"
#include "core/error_record.h"

namespace vantrel {

bool writeCodeFile(const FilePath& path, Notebook& notebook, std::string* whyNot) {
  EntryList& list = notebook.entries();
  std::vector<Entry*> scripts;
  for (int i = 0; i < list.count(); ++i) {
    if (list.at(i).type == EntryType::Script) scripts.push_back(&list.at(i));
  }
  if (scripts.empty()) {
    if (whyNot) *whyNot = "No scripts found.";
    return false;
  }
  // A script never evaluated has no code yet: it is compiled now, so that the
  // file never holds an empty function in its place.
  std::vector<std::vector<Instr>> codes;
  for (Entry* e : scripts) {
    std::vector<Instr> code = e->code;
    if (code.empty() && !compileScriptEntry(*e, code)) {
      // The compile error is taken out of the error record, so it does not remain there for the
      // next evaluation.
      TakenError error = errorRecord().take();
      if (whyNot) {
        *whyNot = toUtf8(e->codeName) + ": " + toUtf8(error.message);
        if (error.line > 0) *whyNot += " (line " + std::to_string(error.line) + ")";
      }
      return false;
    }
    codes.push_back(std::move(code));
  }
  Archive a;
  if (!a.openForWriting(path, Archive::kCodeKind, Archive::kNotebookVersion)) {
    if (whyNot) *whyNot = "The file " + path.string() + " cannot be written.";
    return false;
  }
  int count = int(scripts.size());
  a.serialize(count);
  for (size_t k = 0; k < scripts.size(); ++k) {
    Entry* e = scripts[k];
    a.beginSection();
    a.serialize(e->displayFlag);
    int rows = 0;
    a.serialize(rows);
    a.serialize(e->id);
    a.serialize(e->secondFlag);
    int n = int(codes[k].size());
    a.serialize(n);
    // Only number instructions carry a number, and only classes accepted by instrClassHasText
    // carry text. The other classes are written as op, code and argc alone, so a reader has to
    // test the class in the same way.
    for (Instr& in : codes[k]) {
      int op = int(in.op), code = in.code, argc = in.argc;
      a.serialize(op);
      a.serialize(code);
      a.serialize(argc);
      if (in.op == InstrClass::NumberInstr) a.serialize(in.number);
      else if (instrClassHasText(in.op)) a.serialize(in.text);
    }
    a.serialize(e->codeName);
    a.serialize(e->parameters);
    a.endSection();
  }
  // A failure while closing fills whyNot with its own reason.
  return a.close(whyNot);
}

}  // namespace vantrel
