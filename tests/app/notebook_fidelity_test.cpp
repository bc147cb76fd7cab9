// What a notebook file holds survives reading and writing: text with
// characters above U+00FF, and the sections of plot and statistics views and
// fields of newer versions that this program does not interpret.
#include "app/archive.h"
#include "app/notebook.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel {
namespace {

const std::string kMarker("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x00\n", 11);

std::string writeStrings(const std::vector<WString>& texts) {
  Archive out;
  out.openBufferForWriting("Vantrel", 103);
  for (WString t : texts) out.serialize(t);
  WString instruction = texts.back();
  out.serializeShortString(instruction);
  return out.bytes();
}

TEST(ArchiveText, EveryCharacterReadsBackExactly) {
  WString surrogatePair = u"\U0001D465";  // 𝑥, two 16-bit halves
  WString loneHalf(1, WChar(0xD800));
  const std::vector<WString> texts = {
      u"Ω = 2π·r ≤ ∞",      // Greek, and signs above U+00FF
      u"ÿ and é",           // U+00FF itself ends a line in the 8-bit form
      surrogatePair + u"²",
      loneHalf,
      u"\u4e2d\u6587 \u2713",
  };
  Archive in;
  in.openBufferForReading(writeStrings(texts));
  for (const WString& expected : texts) {
    WString back;
    EXPECT_TRUE(in.serialize(back));
    EXPECT_EQ(back, expected) << toUtf8(expected);
  }
  WString instruction;
  EXPECT_TRUE(in.serializeShortString(instruction));
  EXPECT_EQ(instruction, texts.back());
}

TEST(ArchiveText, EightBitTextIsWrittenAsBefore) {
  // Text of characters up to U+00FE keeps the one-byte-per-character line
  // under its character count, so such files stay byte-identical.
  WString latin = u"caf\u00e9 \u00b0 x";
  latin.push_back(WChar(136));  // a private sign code below 256
  std::string bytes = writeStrings({latin, u""});
  EXPECT_EQ(bytes.substr(bytes.find("\n1\n") + 3), std::string("9\ncaf\xe9 \xb0 x\x88\n0\n0\n"));
}

TEST(ArchiveText, OlderFilesAndDamagedWideLinesAreRead) {
  struct Case {
    std::string lines;  // after the header
    WString expected;
    bool ok;
  };
  const Case cases[] = {
      {"4\n\xe9t\xe9!\n", u"\u00e9t\u00e9!", true},        // 8-bit text of an older file
      {"u3\n\xe2\x88\x9e\n", u"\u221e", true},             // the wide form
      {"u3\n\xe2\x88\x9e\r\n", u"\u221e", true},           // with a carriage return
      {"u2\n\xe2\x88\n", u"", false},                      // a cut character
      {"u999999999\nx\n", u"", false},                     // a count no writer makes
      {"ux\nabc\n", u"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    Archive in;
    in.openBufferForReading("7\nVantrel\n103\n1\n" + c.lines);
    WString back = u"unchanged";
    EXPECT_EQ(in.serialize(back), c.ok);
    if (c.ok) {
      EXPECT_EQ(back, c.expected);
    }
  }
}

// A notebook as a later program writes it: a text entry with wide
// characters, a plot entry (type 10) and a statistics entry (type 40) whose
// view sections carry their settings, and an expression entry whose section
// has one field more than this program reads.
std::string notebookWithViews() {
  auto entry = [](const std::string& rows, int id, const std::string& extra) {
    return kMarker + "1\n0\n" + rows + std::to_string(id) + "\n0\n0\n0\n0\n0\n0\n0\n0\n" + extra + kMarker;
  };
  std::string bytes = "7\nVantrel\n103\n1\n";
  bytes += "4\n5\n10\n40\n1\n";
  bytes += entry("1\n0\nu16\n\xce\xa9 = \xe2\x88\x9e and \xe2\x9c\x93\n", 0, "");
  bytes += entry("2\n6\nx-min=\n2\n-5\n0\n6\nsin(x)\n", 1, "");
  // The graph page's settings (a count and values), then fields of a later
  // version.
  bytes += kMarker + "3\n-5\n5\n1.5\n16711680\n12\nx-axis label\n" + kMarker;
  bytes += entry("1\n0\n9\n{1,2,3,4}\n", 2, "");
  bytes += kMarker + "2\n0\n1\n" + kMarker;
  bytes += entry("1\n0\n3\n1+1\n", 3, "42\nnewer field\n");
  bytes += "4\n";
  return bytes;
}

TEST(NotebookFidelity, OpenAndSaveKeepsEverySection) {
  const std::string original = notebookWithViews();
  Archive in;
  in.openBufferForReading(original);
  Notebook nb;
  ASSERT_TRUE(nb.serialize(in));
  ASSERT_EQ(nb.entries().count(), 4);
  EXPECT_EQ(nb.entries().at(0).rows.front().text, u"\u03a9 = \u221e and \u2713");
  EXPECT_EQ(nb.entries().at(1).rows.at(1).text, u"sin(x)");

  Archive out;
  out.openBufferForWriting(Archive::kNotebookKind, Archive::kNotebookVersion);
  ASSERT_TRUE(nb.serialize(out));
  EXPECT_EQ(out.bytes(), original);
}

TEST(NotebookFidelity, AScriptViewKeepsFieldsAfterItsNameAndParameters) {
  std::string bytes = "7\nVantrel\n103\n1\n1\n2\n" + kMarker +
                      "1\n0\n1\n0\n8\nreturn(x\n5\n0\n0\n3\ninc\n1\nx\n0\n0\n0\n0\n" + kMarker + kMarker +
                      "3\ninc\n1\nx\n7\nlater\n" + kMarker + "6\n";
  Archive in;
  in.openBufferForReading(bytes);
  Notebook nb;
  ASSERT_TRUE(nb.serialize(in));
  EXPECT_EQ(nb.entries().at(0).codeName, u"inc");
  Archive out;
  out.openBufferForWriting(Archive::kNotebookKind, Archive::kNotebookVersion);
  ASSERT_TRUE(nb.serialize(out));
  EXPECT_EQ(out.bytes(), bytes);
}

}  // namespace
}  // namespace vantrel
