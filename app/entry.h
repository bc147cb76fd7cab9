// Entry: one item of the notebook, its rows of text, its compiled code and
// the result shown under it.
//
// An entry's type says what it is (an expression, a script, an include entry,
// a text entry, or one of the plot and statistics kinds). Its rows are the
// input lines; plot entries label theirs with setting names. The result state
// is what the last evaluation left: a status with the error fields, and the
// view that draws the result. Entries are owned by the notebook's entry list.
#pragma once

#include "app/result_view.h"
#include "core/wstring.h"
#include "lang/instr.h"

#include <memory>
#include <string>
#include <vector>

namespace vantrel {

class CodeFileRegistry;
class EntryDrawing;
class ScriptVm;

namespace EntryType {
inline constexpr int Expression = 1;
inline constexpr int Script = 2;
inline constexpr int Include = 4;
inline constexpr int Text = 5;
}  // namespace EntryType

// True for the types whose entries carry a view section in notebook files
// (scripts, plots and statistics).
bool entryTypeHasView(int type);
// True for a type a notebook may hold.
bool isKnownEntryType(int type);

enum class EntryStatus : int {
  Ok = 0,
  Error = 1,
  Cancelled = 2,
  OutOfMemory = 3,
  Message = 100,
};

struct EntryRow {
  WString label;  // empty for the lines of expressions and scripts
  WString text;
  bool operator==(const EntryRow&) const = default;
};

struct EntryResult {
  EntryStatus status = EntryStatus::Ok;
  int line = 0;           // 1-based; 0 when there is none
  WString functionName;
  WString message;
  WString detail;         // the "Try: " text
  bool operator==(const EntryResult&) const = default;
};

struct Entry {
  int type = EntryType::Expression;
  std::vector<EntryRow> rows{EntryRow{}};
  int id = 0;
  bool displayFlag = true;
  bool secondFlag = false;
  std::vector<Instr> code;
  WString codeName;     // the script's name
  WString parameters;   // its parameter declarations, separated by ","
  // A script entry's own machine, made from `code`, `codeName` and
  // `parameters` on its first call; dropped whenever the entry is compiled
  // again. Copies of the entry share it, as they share the same code.
  std::shared_ptr<ScriptVm> machine;
  // The functions an include entry provides (from a code file or from the
  // script entries of another notebook); empty for other entries.
  std::shared_ptr<CodeFileRegistry> included;
  // The settings of the entry's graph page (window, time, colour, style,
  // ranges) while its type is a plot kind; saved in its view section.
  std::vector<double> graphSettings;
  // What the drawing and control commands of its last evaluation made: the
  // DrawWindow picture and the parameter-control strip with its values.
  std::shared_ptr<EntryDrawing> drawing;
  bool decimalFlag = false;  // the next evaluation shows decimals
  EntryResult result;
  // Set once the entry has a result or an error to show.
  bool evaluated = false;
  std::shared_ptr<ResultView> view;
  // "Deg" or "Rad" beside a result that depends on the angle unit.
  WString angleMarker;
  // Fields of the entry's sections in its notebook file that this program
  // does not interpret (the settings of plot and statistics views, fields of
  // a newer version), as the file holds them: saving writes them back, so a
  // notebook survives open and save unchanged.
  std::string keptEntryFields;
  std::string keptViewFields;

  // The rows' texts joined by line ends.
  WString text() const;
  bool isEmpty() const;
  // Sets the rows from text with line ends ("\n"), keeping the labels of
  // rows that stay.
  void setText(WStringView text);
  // Forgets the result, the error and the view.
  void clearResult();
};

// The first line a script entry is edited with: its name and parameter
// declarations as "name(a,b)" ("name" alone without parameters; empty for a
// script without a name yet).
WString scriptHeader(const Entry& entry);
// Takes the name and the declarations back from such a line: the name is the
// text before the first "(", the declarations what lies between it and the
// last ")", both without surrounding spaces.
void setScriptHeader(Entry& entry, WStringView header);

}  // namespace vantrel
