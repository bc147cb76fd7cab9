#include "app/notebook.h"

#include "app/archive.h"

#include <algorithm>

namespace vantrel {
namespace {

// Entries in a file beyond this are refused: no notebook a person keeps is
// that long, and a hostile count must not make the reader allocate for it.
constexpr int kMaxEntries = 100000;
constexpr int kMaxRows = 100000;
// The 2D graph kinds, whose view sections hold the graph page's settings.
constexpr int kFirstGraphType = 10;
constexpr int kLastGraphType = 17;
constexpr int kMaxGraphSettings = 64;
constexpr int kMaxInstructions = 1000000;

bool serializeCode(Archive& a, Entry& e) {
  int count = int(e.code.size());
  if (!a.serialize(count)) return false;
  if (a.isReading()) {
    e.code.clear();
    if (count < 0 || count > kMaxInstructions) return false;
  }
  for (int i = 0; i < count; ++i) {
    Instr in = a.isReading() ? Instr{} : e.code[size_t(i)];
    int op = int(in.op), code = in.code, argc = in.argc;
    if (!a.serialize(op) || !a.serialize(code) || !a.serialize(argc)) break;
    // Values outside the instruction's fields mean a damaged file: the
    // entry keeps no code rather than code that would run wrongly.
    if (!isInstrClass(op) || code < 0 || code > 255 || argc < 0 || argc > 0xFFFF) {
      e.code.clear();
      return false;
    }
    in.op = InstrClass(op);
    in.code = uint8_t(code);
    in.argc = uint16_t(argc);
    if (in.op == InstrClass::NumberInstr) {
      if (!a.serialize(in.number)) break;
    } else if (instrClassHasText(in.op)) {
      if (!a.serializeShortString(in.text)) break;
    }
    if (a.isReading()) e.code.push_back(std::move(in));
  }
  if (a.isReading() && int(e.code.size()) != count) {
    e.code.clear();
    return false;
  }
  return true;
}

// The fields of one entry section; a section that ends early leaves the rest
// at their defaults.
void serializeEntry(Archive& a, Entry& e) {
  bool reserved = false;
  a.serialize(e.displayFlag);
  a.serialize(reserved);
  int rowCount = int(e.rows.size());
  if (a.serialize(rowCount) && rowCount >= 0 && rowCount <= kMaxRows) {
    if (a.isReading()) e.rows.clear();
    for (int i = 0; i < rowCount; ++i) {
      EntryRow row = a.isReading() ? EntryRow{} : e.rows[size_t(i)];
      if (!a.serialize(row.label) || !a.serialize(row.text)) break;
      if (a.isReading()) e.rows.push_back(std::move(row));
    }
    if (e.rows.empty()) e.rows.emplace_back();
  }
  a.serialize(e.id);
  a.serialize(e.secondFlag);
  serializeCode(a, e);
  a.serialize(e.codeName);
  a.serialize(e.parameters);
  int status = int(e.result.status);
  a.serialize(status);
  a.serialize(e.result.line);
  a.serialize(e.result.functionName);
  a.serialize(e.result.message);
  if (a.isReading()) {
    switch (status) {
      case 0: case 1: case 2: case 3: case 100: e.result.status = EntryStatus(status); break;
      default: e.result.status = EntryStatus::Error; break;
    }
    // A stored error or message is shown again; a stored plain result needs
    // an evaluation to be shown.
    e.evaluated = e.result.status != EntryStatus::Ok;
  }
}

// Ends a section: the fields not read are kept in `kept` when reading, and
// written back from it when writing.
bool endSectionKeeping(Archive& a, std::string& kept) {
  if (a.isWriting()) {
    a.writeKeptLines(kept);
    return a.endSection();
  }
  kept.clear();
  return a.endSection(&kept);
}

// The view section of scripts: the texts of the "Name" and "Parameters"
// boxes. Plot and statistics views have their own fields, which are kept as
// the file holds them and written back unchanged.
void serializeView(Archive& a, Entry& e) {
  a.beginSection();
  if (e.type == EntryType::Script) {
    a.serialize(e.codeName);
    a.serialize(e.parameters);
  } else if (e.type >= kFirstGraphType && e.type <= kLastGraphType) {
    // The 2D graph page's settings: a count, then the values.
    int count = int(e.graphSettings.size());
    if (a.serialize(count) && count >= 0 && count <= kMaxGraphSettings) {
      if (a.isReading()) e.graphSettings.assign(size_t(count), 0.0);
      for (double& v : e.graphSettings) {
        if (!a.serialize(v)) {
          if (a.isReading()) e.graphSettings.clear();
          break;
        }
      }
    }
  }
  endSectionKeeping(a, e.keptViewFields);
}

}  // namespace

bool isBackupName(const FilePath& path) {
  std::string name = path.filename().string();
  return name == kBackup00 || name == kBackup01 || name == kBackup02;
}

bool isNotebookPath(const FilePath& path) {
  std::string s = path.string();
  return s.size() > 3 && s.ends_with(kNotebookExtension);
}

std::unique_ptr<Entry> Notebook::makeEntry(int type) {
  auto e = std::make_unique<Entry>();
  e->type = type;
  e->id = m_counter++;
  e->decimalFlag = m_decimalsByDefault;
  return e;
}

void Notebook::reset() {
  m_entries.clear();
  m_counter = 0;
  m_path.clear();
  std::vector<std::unique_ptr<Entry>> one;
  one.push_back(makeEntry());
  m_entries.assign(std::move(one));
}

void Notebook::orderEntries() {
  for (int i = 0; i < m_entries.count(); ++i) m_entries.at(i).id = i;
  m_counter = m_entries.count();
}

bool Notebook::serialize(Archive& a) {
  if (a.isWriting()) {
    int n = m_entries.count();
    a.serialize(n);
    for (int i = 0; i < n; ++i) a.serialize(m_entries.at(i).type);
    for (int i = 0; i < n; ++i) {
      Entry& e = m_entries.at(i);
      a.beginSection();
      serializeEntry(a, e);
      endSectionKeeping(a, e.keptEntryFields);
      if (entryTypeHasView(e.type)) serializeView(a, e);
    }
    a.serialize(m_counter);
    return !a.hasFailed();
  }

  int n = 0;
  if (!a.serialize(n) || n < 0 || n > kMaxEntries) return false;
  std::vector<std::unique_ptr<Entry>> entries;
  int counter = m_counter;
  for (int i = 0; i < n; ++i) {
    int type = 0;
    if (!a.serialize(type) || !isKnownEntryType(type)) return false;
    auto e = std::make_unique<Entry>();
    e->type = type;
    e->id = i;
    e->decimalFlag = m_decimalsByDefault;
    entries.push_back(std::move(e));
  }
  for (auto& e : entries) {
    if (!a.beginSection()) return false;
    serializeEntry(a, *e);
    if (!endSectionKeeping(a, e->keptEntryFields)) return false;
    if (entryTypeHasView(e->type)) serializeView(a, *e);
    if (a.hasFailed()) return false;
  }
  if (!a.serialize(counter)) return false;
  // Ids must stay unique: a counter behind the ids in the file is moved on.
  for (auto& e : entries) counter = std::max(counter, e->id + 1);
  if (entries.empty()) {
    // A notebook always shows at least one entry.
    auto e = std::make_unique<Entry>();
    e->id = counter++;
    e->decimalFlag = m_decimalsByDefault;
    entries.push_back(std::move(e));
  }
  m_entries.assign(std::move(entries));
  m_counter = counter;
  return true;
}

bool Notebook::load(const FilePath& path, const Evaluate& evaluate, std::string* whyNot) {
  if (!isNotebookPath(path)) {
    if (whyNot) *whyNot = "Only notebook files (\".vt\") can be opened.";
    return false;
  }
  Archive a;
  if (!a.openForReading(path)) {
    if (whyNot) *whyNot = "The file " + path.string() + " cannot be read.";
    return false;
  }
  Notebook loaded;
  loaded.m_decimalsByDefault = m_decimalsByDefault;
  if (!loaded.serialize(a)) {
    if (whyNot) *whyNot = path.string() + " is not a valid notebook.";
    return false;
  }
  a.close();
  m_entries = std::move(loaded.m_entries);
  m_counter = loaded.m_counter;
  m_path = path;
  m_entries.select(0);
  if (evaluate) {
    for (int i = 0; i < m_entries.count(); ++i) {
      Entry& e = m_entries.at(i);
      if (!m_evaluateAllOnOpen && e.type != EntryType::Include) continue;
      if (evaluate(e) == EntryStatus::Cancelled && m_evaluateAllOnOpen) break;
    }
  }
  return true;
}

bool Notebook::save(const FilePath& path, std::string* whyNot) {
  if (!saveCopy(path, whyNot)) return false;
  m_path = path;
  return true;
}

bool Notebook::saveCopy(const FilePath& path, std::string* whyNot) {
  Archive a;
  if (!a.openForWriting(path, Archive::kNotebookKind, Archive::kNotebookVersion)) {
    if (whyNot) *whyNot = "The file " + path.string() + " cannot be written.";
    return false;
  }
  serialize(a);
  return a.close(whyNot);
}

}  // namespace vantrel
