#include "app/code_file_writer.h"

#include "app/archive.h"
#include "app/notebook.h"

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
  Archive a;
  if (!a.openForWriting(path, Archive::kCodeKind, Archive::kNotebookVersion)) {
    if (whyNot) *whyNot = "The file " + path.string() + " cannot be written.";
    return false;
  }
  int count = int(scripts.size());
  a.serialize(count);
  for (Entry* e : scripts) {
    a.beginSection();
    a.serialize(e->displayFlag);
    int rows = 0;
    a.serialize(rows);
    a.serialize(e->id);
    a.serialize(e->secondFlag);
    int n = int(e->code.size());
    a.serialize(n);
    for (Instr& in : e->code) {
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
  return a.close(whyNot);
}

}  // namespace vantrel
