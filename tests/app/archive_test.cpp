#include "app/archive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <string>

#include <unistd.h>

namespace vantrel {
namespace {

const std::string kMarker("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x00\n", 11);
const std::string kHeader = "7\nVantrel\n103\n1\n";

// The bytes written by `fill` after the header.
template <typename Fill>
std::string written(Fill fill) {
  Archive archive;
  archive.openBufferForWriting("Vantrel", 103);
  fill(archive);
  std::string bytes = archive.bytes();
  EXPECT_EQ(bytes.substr(0, kHeader.size()), kHeader);
  return bytes.substr(kHeader.size());
}

// Opens (or reopens) `archive` over a header and `body`.
void reading(Archive& archive, const std::string& body) {
  archive.openBufferForReading(kHeader + body);
}

std::string doubleLine(double value) {
  return written([&](Archive& a) { a.serialize(value); });
}

TEST(Archive, HeaderIsReadBackWithoutTests) {
  Archive archive;
  archive.openBufferForReading("4\nCode\n103\n1\n");
  EXPECT_EQ(archive.version(), 103);
  EXPECT_EQ(archive.kind(), u"Code");
  EXPECT_FALSE(archive.failed());

  // A foreign file still opens; its fields simply fail to read.
  Archive foreign;
  foreign.openBufferForReading("\x89PNG\r\n\x1a\n garbage");
  int value = 42;
  EXPECT_FALSE(foreign.serialize(value));
  EXPECT_EQ(value, 42);
  EXPECT_EQ(foreign.version(), 0);
}

TEST(Archive, IntegerBoolAndStringLines) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string expected;
  };
  WString s300(300, u'x');
  const Case cases[] = {
      {"int -5", written([](Archive& a) { int v = -5; a.serialize(v); }), "-5\n"},
      {"int max", written([](Archive& a) { int v = 2147483647; a.serialize(v); }), "2147483647\n"},
      {"unsigned max", written([](Archive& a) { unsigned v = 4294967295u; a.serialize(v); }),
       "4294967295\n"},
      {"bool true", written([](Archive& a) { bool v = true; a.serialize(v); }), "1\n"},
      {"bool false", written([](Archive& a) { bool v = false; a.serialize(v); }), "0\n"},
      {"empty string", written([](Archive& a) { WString v; a.serialize(v); }), "0\n"},
      {"string", written([](Archive& a) { WString v = u"x=5"; a.serialize(v); }), "3\nx=5\n"},
      {"300 characters", written([&](Archive& a) { a.serialize(s300); }),
       "300\n" + std::string(300, 'x') + "\n"},
      {"private sign codes", written([](Archive& a) {
         WString v{CharCode::Pi, CharCode::ImaginaryUnit, 255 - 1};
         a.serialize(v);
       }),
       "3\n\x88\xdd\xfe\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.bytes, c.expected) << c.what;
}

TEST(Archive, DoublesAreShortAndReadBackExactly) {
  struct Case {
    double value;
    const char* text;  // nullptr: only the round trip is checked
  };
  const Case cases[] = {
      {2.5, "2.5"},
      {0.1, "0.1"},
      {-0.75, "-0.75"},
      {0, "0"},
      {1e-12, "1e-12"},
      {1e16, "1e16"},
      {1e15, "1000000000000000"},
      {1e-9, "0.000000001"},
      {-1.5e300, "-1.5e300"},
      {1.0 / 3, nullptr},
      {2.0 / 3 * 1e-7, nullptr},
      {123456789.123456789, nullptr},
      {std::numeric_limits<double>::max(), nullptr},  // the missing-sample value
      {std::numeric_limits<double>::denorm_min(), nullptr},
      {-0.0, nullptr},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const Case& c : cases) {
    std::string line = doubleLine(c.value);
    if (c.text) {
      EXPECT_EQ(line, std::string(c.text) + "\n") << c.value;
    }
    Archive archive;
    reading(archive, line);
    double back = 12345;
    ASSERT_TRUE(archive.serialize(back)) << line;
    EXPECT_EQ(back, c.value) << line;
    EXPECT_EQ(std::signbit(back), std::signbit(c.value)) << line;
  }
  Archive nan;
  reading(nan, doubleLine(std::nan("")));
  double back = 0;
  ASSERT_TRUE(nan.serialize(back));
  EXPECT_TRUE(std::isnan(back));
}

TEST(Archive, ReadsNumbersWrittenByOtherHands) {
  // Blanks, a carriage return, a plus sign and an upper-case exponent are
  // accepted; anything that is not wholly a number fails without a change.
  struct Case {
    std::string line;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {" 42\r", true, 42},   {"+7", true, 7},       {"1E3", true, 1000},
      {"2.50000", true, 2.5}, {"12abc", false, 0},   {"", false, 0},
      {"--1", false, 0},     {"1e999", true, INFINITY},
  };
  for (const Case& c : cases) {
    Archive archive;
    reading(archive, c.line + "\n");
    double value = -1;
    EXPECT_EQ(archive.serialize(value), c.ok) << c.line;
    EXPECT_EQ(value, c.ok ? c.value : -1) << c.line;
  }
  // Integers must fit their type.
  Archive archive;
  reading(archive, "2147483648\n-1\n4294967296\n");
  int i = 3;
  unsigned u = 3;
  EXPECT_FALSE(archive.serialize(i));
  EXPECT_TRUE(archive.serialize(u));
  EXPECT_EQ(u, 4294967295u);
  EXPECT_FALSE(archive.serialize(u));
  EXPECT_EQ(u, 4294967295u);
  EXPECT_FALSE(archive.failed());
}

// One record of every field type, written and read by the same routine.
struct Record {
  int count = 0;
  unsigned flags = 0;
  bool visible = false;
  double x = 0;
  WString label;
  WString instruction;

  void serialize(Archive& a) {
    a.beginSection();
    a.serialize(count);
    a.serialize(flags);
    a.serialize(visible);
    a.serialize(x);
    a.serialize(label);
    a.serializeShortString(instruction);
    a.endSection();
  }
  bool operator==(const Record&) const = default;
};

TEST(Archive, RecordsRoundTrip) {
  Record first{-17, 3000000000u, true, -2.0 / 7, u"x-min=", u"sin"};
  Record second{0, 0, false, 1e-300, WString(), WString(255, u'a')};
  Archive out;
  out.openBufferForWriting("Vantrel", 103);
  first.serialize(out);
  second.serialize(out);

  Archive in;
  in.openBufferForReading(out.bytes());
  Record a, b;
  a.serialize(in);
  b.serialize(in);
  EXPECT_FALSE(in.failed());
  EXPECT_EQ(a, first);
  EXPECT_EQ(b, second);
}

TEST(Archive, NewerSectionsAreSkippedAndOlderOnesEndEarly) {
  // A newer writer appended an int and a string to the section.
  std::string newer = kMarker + "1\n2\n3\n4\n5\n99\n4\nmore\n" + kMarker + kMarker + "7\n" + kMarker;
  Archive archive;
  reading(archive, newer);
  int f[5] = {};
  ASSERT_TRUE(archive.beginSection());
  for (int& v : f) EXPECT_TRUE(archive.serialize(v));
  EXPECT_TRUE(archive.endSection());
  EXPECT_EQ(f[4], 5);
  int next = 0;
  ASSERT_TRUE(archive.beginSection());
  EXPECT_TRUE(archive.serialize(next));
  EXPECT_TRUE(archive.endSection());
  EXPECT_EQ(next, 7);
  EXPECT_FALSE(archive.failed());

  // An older file: the end marker follows the third of five fields.
  std::string older = kMarker + "1\n2\n3\n" + kMarker + kMarker + "7\n" + kMarker;
  reading(archive, older);
  int g[5] = {0, 0, 0, -4, -5};
  ASSERT_TRUE(archive.beginSection());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(archive.serialize(g[i]));
  WString text = u"kept";
  EXPECT_FALSE(archive.serialize(g[3]));
  EXPECT_TRUE(archive.failed());  // past the section's end
  EXPECT_FALSE(archive.serialize(text));
  EXPECT_FALSE(archive.serialize(g[4]));
  EXPECT_TRUE(archive.endSection());
  EXPECT_FALSE(archive.failed());
  EXPECT_EQ(g[2], 3);
  EXPECT_EQ(g[3], -4);
  EXPECT_EQ(g[4], -5);
  EXPECT_EQ(text, u"kept");
  next = 0;
  ASSERT_TRUE(archive.beginSection());
  EXPECT_TRUE(archive.serialize(next));
  EXPECT_EQ(next, 7);
}

TEST(Archive, FailedStateStopsEverything) {
  // A wrong begin marker.
  Archive archive;
  reading(archive, "5\n" + kMarker + "6\n");
  EXPECT_FALSE(archive.beginSection());
  EXPECT_TRUE(archive.failed());
  int v = 1;
  EXPECT_FALSE(archive.serialize(v));
  EXPECT_FALSE(archive.beginSection());
  EXPECT_FALSE(archive.endSection());
  EXPECT_FALSE(archive.setReadPosition({0, false}));
  EXPECT_EQ(v, 1);

  // A section end that finds no marker before the end of the file.
  reading(archive, kMarker + "1\n2\n");
  ASSERT_TRUE(archive.beginSection());
  EXPECT_TRUE(archive.serialize(v));
  EXPECT_FALSE(archive.endSection());
  EXPECT_TRUE(archive.hasFailed());

  // A section begin at the end of the file.
  reading(archive, "");
  EXPECT_FALSE(archive.beginSection());
  EXPECT_TRUE(archive.hasFailed());

  // Reading beyond the end outside a section fails only that read.
  reading(archive, "8\n");
  EXPECT_TRUE(archive.serialize(v));
  EXPECT_FALSE(archive.serialize(v));
  EXPECT_EQ(v, 8);
  EXPECT_FALSE(archive.failed());
}

TEST(Archive, StringLimits) {
  Archive archive;
  reading(archive,
      "100001\n"         // too long: empty, no text line read
      "-3\n"             // negative: empty, no text line
      "3\nabcdefg\n"     // longer than n + 3: empty
      "3\nabc\r\n"       // a carriage return from a converted file
      "5\nab\n"          // a short line is taken whole
      "4\nlast"          // the last line may lack its line end
      "\n7\n");
  WString s = u"old";
  EXPECT_FALSE(archive.serialize(s));
  EXPECT_EQ(s, u"");
  s = u"old";
  EXPECT_FALSE(archive.serialize(s));
  EXPECT_EQ(s, u"");
  EXPECT_FALSE(archive.serialize(s));
  EXPECT_EQ(s, u"");
  EXPECT_TRUE(archive.serialize(s));
  EXPECT_EQ(s, u"abc");
  EXPECT_TRUE(archive.serialize(s));
  EXPECT_EQ(s, u"ab");
  EXPECT_TRUE(archive.serialize(s));
  EXPECT_EQ(s, u"last");
  int after = 0;
  EXPECT_TRUE(archive.serialize(after));
  EXPECT_EQ(after, 7);

  // Short strings: 1..999 characters within the caller's capacity. A longer
  // one is refused, but its text line is passed over so the next field reads.
  reading(archive, "300\n" + std::string(300, 'q') + "\n1000\n" + std::string(1000, 'q') +
                    "\n0\n2\nab\n9\n");
  s = u"old";
  EXPECT_FALSE(archive.serializeShortString(s));
  EXPECT_EQ(s, u"");
  EXPECT_FALSE(archive.serializeShortString(s, 5000));
  EXPECT_TRUE(archive.serializeShortString(s));
  EXPECT_EQ(s, u"");
  EXPECT_TRUE(archive.serializeShortString(s));
  EXPECT_EQ(s, u"ab");
  EXPECT_TRUE(archive.serialize(after));
  EXPECT_EQ(after, 9);

  // Text lines end at byte 255 as well as byte 10.
  reading(archive, "2\nab\xff" "5\n");
  EXPECT_TRUE(archive.serialize(s));
  EXPECT_EQ(s, u"ab");
  EXPECT_TRUE(archive.serialize(after));
  EXPECT_EQ(after, 5);
}

TEST(Archive, TextThatCannotStandInALineDoesNotBreakTheFile) {
  // A line end, byte 255, a character above 255 (whose low byte is 10) and a
  // leading marker would each corrupt the lines after them. The line end is
  // replaced; the other two are kept by the wide form of the string.
  WString bad = u"a\nb";
  bad.push_back(WChar(255));
  bad.push_back(WChar(0x010A));
  WString markerLike(u"\x01\x02\x03\x04\x05\x06\x07\x08\x09 text");
  Archive out;
  out.openBufferForWriting("Vantrel", 103);
  int seven = 7;
  out.beginSection();
  out.serialize(bad);
  out.serialize(markerLike);
  out.serialize(seven);
  out.endSection();

  Archive in;
  in.openBufferForReading(out.bytes());
  WString a, b;
  int c = 0;
  ASSERT_TRUE(in.beginSection());
  EXPECT_TRUE(in.serialize(a));
  EXPECT_TRUE(in.serialize(b));
  EXPECT_TRUE(in.serialize(c));
  EXPECT_TRUE(in.endSection());
  EXPECT_EQ(a, u"a?b\u00ff\u010a");
  EXPECT_EQ(b.size(), markerLike.size());
  EXPECT_EQ(b.substr(1), markerLike.substr(1));
  EXPECT_EQ(c, 7);
}

TEST(Archive, BackUpLinesAndReadPositions) {
  // The code-file loader's walk: remember where the instructions start, read
  // the name and parameters from the last four lines of the section, then
  // come back for the instructions later.
  Archive out;
  out.openBufferForWriting("Code", 103);
  int id = 12, count = 2, op1 = 5, op2 = 6;
  WString name = u"Area", params = u"r";
  out.beginSection();
  out.serialize(id);
  out.serialize(count);
  out.serialize(op1);
  out.serialize(op2);
  out.serialize(name);
  out.serialize(params);
  out.endSection();
  out.beginSection();
  out.serialize(id);
  out.endSection();

  Archive in;
  in.openBufferForReading(out.bytes());
  int readId = 0;
  ASSERT_TRUE(in.beginSection());
  in.serialize(readId);
  Archive::Position instructions = in.readPosition();
  ASSERT_TRUE(in.backUpLines(4));
  WString readName, readParams;
  EXPECT_TRUE(in.serialize(readName));
  EXPECT_TRUE(in.serialize(readParams));
  EXPECT_TRUE(in.endSection());
  EXPECT_EQ(readName, u"Area");
  EXPECT_EQ(readParams, u"r");

  ASSERT_TRUE(in.setReadPosition(instructions));
  int readCount = 0, a = 0, b = 0;
  EXPECT_TRUE(in.serialize(readCount));
  EXPECT_TRUE(in.serialize(a));
  EXPECT_TRUE(in.serialize(b));
  EXPECT_EQ(readCount, 2);
  EXPECT_EQ(a + b, 11);

  // Not a line start, or beyond the content: refused, position kept.
  EXPECT_FALSE(in.setReadPosition({instructions.offset + 1, true}));
  EXPECT_FALSE(in.setReadPosition({in.bytes().size() + 100, true}));
  // No marker ahead: refused.
  ASSERT_TRUE(in.setReadPosition({in.bytes().size(), false}));
  EXPECT_FALSE(in.backUpLines(1));
  EXPECT_FALSE(in.hasFailed());
}

TEST(Archive, CountsAreCheckedAgainstTheRemainingContent) {
  // Three int lines of two bytes each remain after the count.
  Archive archive;
  reading(archive, "2000000000\n1\n2\n3\n");
  int count = 0;
  ASSERT_TRUE(archive.serialize(count));
  EXPECT_FALSE(archive.countFits(count, 2));
  EXPECT_TRUE(archive.countFits(3, 2));
  EXPECT_FALSE(archive.countFits(4, 2));
  EXPECT_FALSE(archive.countFits(-1, 2));
  EXPECT_EQ(archive.remainingBytes(), 6u);
  Archive out;
  out.openBufferForWriting("Vantrel", 103);
  EXPECT_TRUE(out.countFits(2000000000, 2));
}

TEST(Archive, HostileContentNeverHangsOrCrashes) {
  // Every cut of a valid file, and random damage to it, reads to the end
  // (a count of a million fields stops at the first failed read).
  Archive out;
  out.openBufferForWriting("Vantrel", 103);
  for (int i = 0; i < 3; ++i) {
    Record r{i, 7u, true, 0.5 * i, u"label", u"ins"};
    r.serialize(out);
  }
  const std::string valid = out.bytes();
  auto readAll = [](const std::string& bytes) {
    Archive in;
    in.openBufferForReading(bytes);
    int n = 1000000;
    for (int i = 0; i < n; ++i) {
      Record r;
      r.serialize(in);
      if (in.hasFailed()) break;
    }
  };
  for (std::size_t cut = 0; cut <= valid.size(); ++cut) readAll(valid.substr(0, cut));
  std::mt19937 random(12345);
  for (int round = 0; round < 2000; ++round) {
    std::string damaged = valid;
    int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      std::size_t at = random() % damaged.size();
      damaged[at] = static_cast<char>(random() % 256);
    }
    readAll(damaged);
  }
  // One enormous line without a line end.
  readAll(std::string(4 << 20, '7'));
}

class ArchiveFile : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = std::filesystem::temp_directory_path() /
               ("vantrel-archive-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
  }
  void TearDown() override { std::filesystem::remove_all(m_folder); }
  std::size_t fileCount() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(m_folder),
                                                  std::filesystem::directory_iterator()));
  }
  std::filesystem::path m_folder;
};

TEST_F(ArchiveFile, SavesAtomicallyAndReadsBack) {
  auto path = m_folder / "notebook.vt";
  for (int value : {1, 2}) {
    Archive out;
    ASSERT_TRUE(out.openForWriting(path, "Vantrel", 103));
    out.serialize(value);
    ASSERT_TRUE(out.close());
  }
  Archive in;
  ASSERT_TRUE(in.openForReading(path));
  int value = 0;
  EXPECT_TRUE(in.serialize(value));
  EXPECT_EQ(value, 2);
  EXPECT_EQ(in.version(), 103);
  EXPECT_EQ(fileCount(), 1u);  // no temporary file left behind

  // An archive abandoned before close leaves the previous file as it was.
  {
    Archive abandoned;
    ASSERT_TRUE(abandoned.openForWriting(path, "Vantrel", 103));
    int three = 3;
    abandoned.serialize(three);
  }
  Archive again;
  ASSERT_TRUE(again.openForReading(path));
  EXPECT_TRUE(again.serialize(value));
  EXPECT_EQ(value, 2);
  EXPECT_EQ(fileCount(), 1u);

  EXPECT_FALSE(Archive().openForReading(m_folder / "missing.vt"));
  EXPECT_FALSE(Archive().openForWriting(m_folder / "no-such-folder" / "x.vt", "Vantrel", 103));
}

TEST_F(ArchiveFile, ReadsTheCheckedInFixture) {
  // Written by hand as an older and a newer program would: the first section
  // carries two fields this reader does not know, the second ends after its
  // first field, lines end in "\r\n" in places, and the last line has no end.
  Archive in;
  ASSERT_TRUE(in.openForReading(std::filesystem::path(VANTREL_TEST_DATA) / "app/sections.vt"));
  EXPECT_EQ(in.version(), 104);
  int count = 0;
  ASSERT_TRUE(in.serialize(count));
  ASSERT_EQ(count, 2);
  Record first, second;
  second.label = u"default";
  first.serialize(in);
  second.serialize(in);
  EXPECT_FALSE(in.failed());
  EXPECT_EQ(first, (Record{-3, 4000000000u, true, 1e-12, u"x-min=", u"Plot"}));
  EXPECT_EQ(second.count, 9);
  EXPECT_EQ(second.label, u"default");
  int counter = 0;
  EXPECT_TRUE(in.serialize(counter));
  EXPECT_EQ(counter, 17);
}

}  // namespace
}  // namespace vantrel
