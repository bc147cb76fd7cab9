// Notebook: the entries the user works in, the id counter, the file the
// notebook belongs to, and its ".vt" file format.
//
// A notebook file is an archive of kind "Vantrel", version 103: the number of
// entries, their types, one section per entry (flags, rows, id, compiled
// code, script name and parameters, result state), a view section after the
// entries that have a view, and the id counter. Loading parses the whole file
// before it replaces anything, so a damaged or foreign file leaves the
// notebook as it was; the caller then shows a new notebook. After loading,
// entries are evaluated in order when "Auto Evaluate" is on (stopping at the
// first one cancelled with Escape), otherwise only include entries are.
#pragma once

#include "app/entry_list.h"
#include "ui/platform/files.h"

#include <functional>
#include <memory>
#include <string>

namespace vantrel {

class Archive;

inline constexpr char kNotebookExtension[] = ".vt";
inline constexpr char kBackup00[] = "Backup00.vt";  // the untitled notebook at shut-down
inline constexpr char kBackup01[] = "Backup01.vt";  // the user's notebook during a tutorial
inline constexpr char kBackup02[] = "Backup02.vt";  // restored after an abnormal end

// True for a file name that is one of the three backups.
bool isBackupName(const FilePath& path);
// True when the path may be opened as a notebook: it ends in ".vt" and is
// longer than three characters.
bool isNotebookPath(const FilePath& path);

class Notebook {
 public:
  // Evaluates one entry; gives its status afterwards.
  using Evaluate = std::function<EntryStatus(Entry&)>;

  Notebook() { reset(); }

  EntryList& entries() { return m_entries; }
  const EntryList& entries() const { return m_entries; }
  int counter() const { return m_counter; }
  const FilePath& path() const { return m_path; }
  void setPath(FilePath path) { m_path = std::move(path); }
  bool evaluateAllOnOpen() const { return m_evaluateAllOnOpen; }
  void setEvaluateAllOnOpen(bool on) { m_evaluateAllOnOpen = on; }
  // Decimal flag of new entries ("Decimals" number mode).
  void setDecimalsByDefault(bool on) { m_decimalsByDefault = on; }

  // A new entry of the type with the next id; not yet in the list.
  std::unique_ptr<Entry> makeEntry(int type = EntryType::Expression);
  // A new empty notebook: one empty expression entry, no path. The counter
  // starts again at 0.
  void reset();
  // Renumbers the entries 0, 1, 2, ... in list order and sets the counter.
  void orderEntries();

  // Opens a ".vt" file. On success the entries, the counter and the path are
  // replaced, the first entry is selected and entries are evaluated as the
  // header comment says (`evaluate` may be empty). On failure nothing changes
  // and `whyNot` says why.
  bool load(const FilePath& path, const Evaluate& evaluate, std::string* whyNot = nullptr);
  // Writes the notebook to `path` atomically; the path becomes the notebook's.
  bool save(const FilePath& path, std::string* whyNot = nullptr);
  // Writes the notebook to `path` atomically as save() does, but leaves the
  // notebook's path alone (the crash-recovery copy).
  bool saveCopy(const FilePath& path, std::string* whyNot = nullptr);

  // The file format over an archive in either direction (tests use buffers).
  bool serialize(Archive& archive);

 private:
  EntryList m_entries;
  int m_counter = 0;
  FilePath m_path;
  bool m_evaluateAllOnOpen = true;
  bool m_decimalsByDefault = false;
};

}  // namespace vantrel
