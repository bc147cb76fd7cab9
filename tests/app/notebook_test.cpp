/*
 * Tests saving and loading notebooks: round trips of ids, rows, stored results and script code,
 * the byte layout of the header, which paths may be opened, rejection of damaged files without
 * touching the target notebook, tolerance of extra fields, evaluation on open, renumbering, and
 * export of scripts to a code file. The helpers addEntry and threeEntries build the fixtures.
 * Recorder stands in for the evaluator callback that load calls on each entry it evaluates.
 */
#include "app/notebook.h"

#include "app/archive.h"
#include "app/code_file_writer.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vantrel {
namespace {

// Inserting at index count() appends, so entries keep the order of the calls.
void addEntry(Notebook& nb, int type, std::vector<EntryRow> rows) {
  auto e = nb.makeEntry(type);
  e->rows = std::move(rows);
  nb.entries().insert(nb.entries().count(), std::move(e));
}

// Three entries: an expression with a stored error, a script with code, and
// a plain expression; the first empty entry of a new notebook is removed.
Notebook threeEntries() {
  Notebook nb;
  // A new notebook starts with one empty entry (the path test sees count 1 on a fresh one);
  // removing it puts the three fixtures at indices 0, 1 and 2.
  nb.entries().remove(0);
  addEntry(nb, EntryType::Expression, {{u"", u"1/0"}});
  addEntry(nb, EntryType::Script, {{u"", u"a=x+1"}, {u"", u"return(a)"}});
  addEntry(nb, EntryType::Expression, {{u"", u"f(2)"}});
  Entry& bad = nb.entries().at(0);
  bad.result = {EntryStatus::Error, 1, u"Divide", u"Division by zero", u""};
  bad.evaluated = true;
  Entry& script = nb.entries().at(1);
  script.codeName = u"inc";
  script.parameters = u"x";
  // Fields in order are class, code, argc, value and name; the later corruption test finds the
  // second instruction by the bytes of its code 0, argc 7 and value 2.5.
  script.code = {{InstrClass::StatementInstr, 0, 0, 0, u""},
                 {InstrClass::NumberInstr, 0, 0, 2.5, u""},
                 {InstrClass::NameInstr, kLookUpByName, 0, 0, u"x"},
                 {InstrClass::OperatorInstr, OperatorCode::Add, 2, 0, u""}};
  script.secondFlag = true;
  return nb;
}

// Reads the whole file in binary, so files can be compared byte for byte before and after failed
// loads.
std::string readBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(NotebookFile, SaveAndReopenKeepsIdsRowsResultsCodeAndTheNextId) {
  TempFolder dir("vantrel-nb");
  Notebook nb = threeEntries();
  // Taken before saving so the reopened notebook can be checked to restore the same next id, which
  // makeEntry must then hand out.
  const int counter = nb.counter();
  ASSERT_TRUE(nb.save(dir / "three.vt"));
  EXPECT_EQ(nb.path(), dir / "three.vt");

  Notebook back;
  // With auto-evaluation off and no callback, an entry only counts as evaluated if its stored
  // result came back from the file.
  back.setEvaluateAllOnOpen(false);
  ASSERT_TRUE(back.load(dir / "three.vt", nullptr));
  ASSERT_EQ(back.entries().count(), 3);
  EXPECT_EQ(back.counter(), counter);
  EXPECT_EQ(back.entries().selected(), 0);
  for (int i = 0; i < 3; ++i) {
    const Entry& a = nb.entries().at(i);
    const Entry& b = back.entries().at(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(b.type, a.type);
    EXPECT_EQ(b.id, a.id);
    EXPECT_EQ(b.rows, a.rows);
    // The last result field is expected empty after reopening, so it is not carried through the
    // file.
    EXPECT_EQ(b.result, EntryResult({a.result.status, a.result.line, a.result.functionName,
                                     a.result.message, u""}));
    EXPECT_EQ(b.code, a.code);
    EXPECT_EQ(b.codeName, a.codeName);
    EXPECT_EQ(b.parameters, a.parameters);
    EXPECT_EQ(b.secondFlag, a.secondFlag);
  }
  // The stored error is shown again without evaluating.
  EXPECT_TRUE(back.entries().at(0).evaluated);
  // The third entry was never evaluated and has no stored result, so it stays unevaluated.
  EXPECT_FALSE(back.entries().at(2).evaluated);
  // A new entry continues the ids.
  EXPECT_EQ(back.makeEntry()->id, counter);
}

TEST(NotebookFile, TheFileStartsWithTheNotebookHeaderCountAndTypes) {
  Notebook nb = threeEntries();
  Archive a;
  a.openBufferForWriting(Archive::kNotebookKind, Archive::kNotebookVersion);
  ASSERT_TRUE(nb.serialize(a));
  std::string bytes = a.bytes();
  // Kind length 7, the kind, version 103, a 1, the entry count 3, then every entry's type (1, 2,
  // 1) before any section, and the first two bytes of the section marker: 26 bytes in all.
  EXPECT_EQ(bytes.substr(0, 26), "7\nVantrel\n103\n1\n3\n1\n2\n1\n\x01\x02");
}

TEST(NotebookFile, OnlyVtPathsAreOpenedAndNothingIsReadOtherwise) {
  TempFolder dir("vantrel-nb");
  Notebook nb = threeEntries();
  ASSERT_TRUE(nb.save(dir / "real.vt"));
  std::filesystem::copy_file(dir / "real.vt", dir / "real.txt");
  Notebook other;
  std::string why;
  // A wrong extension, an extension with no name before it, an upper-case extension and a longer
  // one; all are refused, so the match is exact and case sensitive.
  for (const char* name : {"real.txt", ".vt", "real.VT", "real.vtc"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(other.load(dir / name, nullptr, &why));
    // A refused load leaves the fresh notebook's single entry and no path.
    EXPECT_EQ(other.entries().count(), 1);
    EXPECT_TRUE(other.path().empty());
  }
  EXPECT_FALSE(isNotebookPath(".vt"));
  EXPECT_TRUE(isNotebookPath("a.vt"));
}

TEST(NotebookFile, DamagedTruncatedOrForeignFilesFailAndChangeNothing) {
  TempFolder dir("vantrel-nb");
  Notebook nb = threeEntries();
  ASSERT_TRUE(nb.save(dir / "good.vt"));
  std::string good = readBytes(dir / "good.vt");
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The last case opens an entry section with its marker but ends before the closing marker.
  std::vector<Case> cases = {
      {"empty", ""},
      {"foreign text", "hello world\nthis is not a notebook\n"},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11)},
      {"truncated in an entry", good.substr(0, good.size() / 2)},
      {"huge count", "7\nVantrel\n103\n1\n2000000000\n"},
      {"negative count", "7\nVantrel\n103\n1\n-3\n"},
      {"unknown type", "7\nVantrel\n103\n1\n1\n999\n"},
      {"missing end marker", "7\nVantrel\n103\n1\n1\n1\n" + std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9) + std::string(1, '\0') + "\n1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // load reads them.
    std::ofstream(dir / "bad.vt", std::ios::binary) << c.bytes;
    Notebook target = threeEntries();
    // Set so the test can see that a failed load keeps the notebook's own path.
    target.setPath(dir / "mine.vt");
    std::string why;
    EXPECT_FALSE(target.load(dir / "bad.vt", nullptr, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(target.entries().count(), 3);
    EXPECT_EQ(target.path(), dir / "mine.vt");
  }
  // The source of the damaged copies is untouched.
  EXPECT_EQ(readBytes(dir / "good.vt"), good);
}

TEST(NotebookFile, AnInstructionOutsideItsFieldsLeavesTheEntryWithoutCode) {
  Notebook nb = threeEntries();
  nb.entries().at(1).code[1].argc = 7;
  Archive w;
  w.openBufferForWriting(Archive::kNotebookKind, Archive::kNotebookVersion);
  ASSERT_TRUE(nb.serialize(w));
  std::string bytes = w.bytes();
  // The second instruction of the script: op 2, code 0, argc 7 -> argc 70000.
  size_t at = bytes.find("2\n0\n7\n2.5\n");
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, 8, "2\n0\n70000\n");
  Archive r;
  r.openBufferForReading(bytes);
  Notebook back;
  ASSERT_TRUE(back.serialize(r));
  // Only the script's code is dropped; reading goes on and the entry after it still loads its
  // rows.
  EXPECT_TRUE(back.entries().at(1).code.empty());
  EXPECT_EQ(back.entries().at(2).rows, nb.entries().at(2).rows);
}

TEST(NotebookFile, AnEntrySectionOfALaterVersionWithMoreFieldsLoads) {
  Notebook nb = threeEntries();
  Archive w;
  w.openBufferForWriting(Archive::kNotebookKind, Archive::kNotebookVersion);
  ASSERT_TRUE(nb.serialize(w));
  std::string bytes = w.bytes();
  // Add a field at the end of the first entry's section.
  std::string marker = "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x30\n";
  // The NUL is put in afterwards because a std::string built from a C literal stops at the first
  // zero byte; the result matches the 11-byte section marker.
  marker[9] = '\0';
  size_t first = bytes.find(marker);
  // The second marker found closes the first entry's section, so the inserted line becomes an
  // unknown trailing field that the reader has to skip.
  size_t end = bytes.find(marker, first + marker.size());
  ASSERT_NE(end, std::string::npos);
  bytes.insert(end, "12345\n");
  Archive r;
  r.openBufferForReading(bytes);
  Notebook back;
  ASSERT_TRUE(back.serialize(r));
  ASSERT_EQ(back.entries().count(), 3);
  EXPECT_EQ(back.entries().at(2).rows, nb.entries().at(2).rows);
}

struct Recorder {
  std::vector<WString> evaluated;
  WString cancelAt;
  // The lambda captures this, so the Recorder must outlive the load that calls it; it returns
  // Cancelled for the entry whose text equals cancelAt and Ok otherwise.
  Notebook::Evaluate callback() {
    return [this](Entry& e) {
      evaluated.push_back(e.text());
      e.evaluated = true;
      e.result.status = e.text() == cancelAt ? EntryStatus::Cancelled : EntryStatus::Ok;
      return e.result.status;
    };
  }
};

TEST(NotebookFile, AutoEvaluateOffEvaluatesOnlyIncludeEntries) {
  TempFolder dir("vantrel-nb");
  Notebook nb;
  nb.entries().remove(0);
  addEntry(nb, EntryType::Expression, {{u"", u"f(x)=x^2"}});
  addEntry(nb, EntryType::Include, {{u"", u"include(\"lib.vtc\")"}});
  addEntry(nb, EntryType::Expression, {{u"", u"f(3)"}});
  ASSERT_TRUE(nb.save(dir / "inc.vt"));

  Recorder off;
  Notebook a;
  a.setEvaluateAllOnOpen(false);
  ASSERT_TRUE(a.load(dir / "inc.vt", off.callback()));
  // Include entries are evaluated even when auto-evaluation is off.
  EXPECT_EQ(off.evaluated, (std::vector<WString>{u"include(\"lib.vtc\")"}));

  Recorder on;
  Notebook b;
  b.setEvaluateAllOnOpen(true);
  ASSERT_TRUE(b.load(dir / "inc.vt", on.callback()));
  EXPECT_EQ(on.evaluated.size(), 3u);
}

TEST(NotebookFile, EscapeDuringAutoEvaluateLeavesTheRestUnevaluated) {
  TempFolder dir("vantrel-nb");
  Notebook nb;
  nb.entries().remove(0);
  for (const char16_t* t : {u"1", u"2", u"3", u"4"}) addEntry(nb, EntryType::Expression, {{u"", t}});
  ASSERT_TRUE(nb.save(dir / "four.vt"));
  Recorder r;
  r.cancelAt = u"2";
  Notebook back;
  ASSERT_TRUE(back.load(dir / "four.vt", r.callback()));
  // No setting is made here, yet entries are evaluated in order on open; the Cancelled result from
  // the second stops the pass, so the third and fourth never reach the callback.
  EXPECT_EQ(r.evaluated, (std::vector<WString>{u"1", u"2"}));
  EXPECT_FALSE(back.entries().at(2).evaluated);
}

TEST(NotebookFile, OrderEntriesRenumbersInListOrder) {
  Notebook nb = threeEntries();
  nb.entries().remove(0);
  nb.orderEntries();
  EXPECT_EQ(nb.entries().at(0).id, 0);
  EXPECT_EQ(nb.entries().at(1).id, 1);
  // After renumbering, the counter equals the entry count, so the next id follows the last one.
  EXPECT_EQ(nb.counter(), 2);
}

TEST(CodeFile, WritesTheScriptEntriesOnly) {
  TempFolder dir("vantrel-nb");
  Notebook nb = threeEntries();
  ASSERT_TRUE(writeCodeFile(dir / "lib.vtc", nb));
  Archive a;
  ASSERT_TRUE(a.openForReading(dir / "lib.vtc"));
  EXPECT_EQ(a.kind(), u"Code");
  EXPECT_EQ(a.version(), 103);
  // The code file is read by hand: the script count, then one section holding a flag, the row
  // count, the id, the second flag and the instruction count.
  int count = 0, rows = -1, id = -1, n = 0;
  bool flag = false, second = false;
  ASSERT_TRUE(a.serialize(count));
  EXPECT_EQ(count, 1);
  ASSERT_TRUE(a.beginSection());
  a.serialize(flag);
  a.serialize(rows);
  a.serialize(id);
  a.serialize(second);
  a.serialize(n);
  // No source rows are written for the script, only its code.
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(id, nb.entries().at(1).id);
  EXPECT_TRUE(second);
  EXPECT_EQ(n, 4);
  ASSERT_TRUE(a.backUpLines(4));
  WString name, params;
  a.serialize(name);
  a.serialize(params);
  EXPECT_EQ(name, u"inc");
  EXPECT_EQ(params, u"x");

  Notebook none;
  std::string why;
  // A fresh notebook has no script entries, so nothing is written and the reason is given.
  EXPECT_FALSE(writeCodeFile(dir / "none.vtc", none, &why));
  EXPECT_EQ(why, "No scripts found.");
}

}  // namespace
}  // namespace vantrel
