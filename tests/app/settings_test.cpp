/*
 * Tests the settings file and the helpers that tie option controls to Settings fields. The file
 * tests write with writeSettings and read with readSettings, then compare raw lines, whole structs
 * or single fields. They cover the defaults, a full round trip, a stored fixture, and cut,
 * out-of-range and missing files. The option tests drive the choice lists, the check-box table,
 * the font sizes and the conversions to a number format and to the global evaluation modes. Each
 * fixture test works in its own temporary folder, emptied before the test and removed after it.
 */
#include "app/settings.h"
#include "core/eval_mode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace vantrel {
namespace {

// Reads the whole file in binary mode, so line endings and non-ASCII bytes come back exactly as
// written.
std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Splits on '\n' without keeping it. A final newline adds no empty line, so "7\nVantrel\n" gives
// two lines.
std::vector<std::string> lines(const std::string& bytes) {
  std::vector<std::string> result;
  std::istringstream in(bytes);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel runs, and the tests within one run, from
    // sharing a folder.
    m_folder = std::filesystem::temp_directory_path() /
               ("vantrel-settings-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removing the folder first clears anything left by an earlier run that stopped before
    // TearDown.
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
  }
  void TearDown() override { std::filesystem::remove_all(m_folder); }
  std::filesystem::path path() const { return m_folder / kSettingsFileName; }
  std::filesystem::path m_folder;
};

TEST_F(SettingsFile, DefaultsAreWrittenInFieldOrder) {
  ASSERT_TRUE(writeSettings(path(), Settings{}));
  // Header, then the 41 fields; empty strings are the single line "0".
  const char* expected[] = {
      "7", "Vantrel", "300", "1",
      "0", "0", "0", "0", "0",     // 1-5: modes
      "1", "1", "1", "0",          // 6-9
      "5", "1000", "1", "1000",    // 10-13
      "0",                         // 14: empty text
      "0", "1", "63", "0", "1",    // 15-19
      "0", "0", "0", "0", "1",     // 20-24
      "0", "1", "1",               // 25-27
      "0", "0", "0", "0", "0",     // 28-32: empty texts and paths
      "0", "0", "1", "0", "0",     // 33-37
      "1", "1", "1", "0",          // 38-41
  };
  std::vector<std::string> got = lines(fileBytes(path()));
  // Four header lines and 41 fields make 45 lines. Checking the count first keeps the loop below
  // inside expected. The message counts lines from 1.
  ASSERT_EQ(got.size(), std::size(expected));
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "line " << i + 1;
}

// Sets fields of every kind the file holds: small ints, flags, an unsigned value above the signed
// 32-bit range, a negative value, texts with a non-ASCII sign, and paths. The whole struct read
// back must then be equal.
TEST_F(SettingsFile, RoundTripKeepsEveryField) {
  Settings s;
  s.numberMode = 1;
  s.angleMode = 1;
  s.graphAngleMode = 1;
  s.notation = 1;
  s.evaluationMode = 1;
  s.autoCrop = false;
  s.autoEvaluate = false;
  s.polarComplex = true;
  s.precision = 16;
  s.fractionLimit = 0;
  s.multipleCaptures = false;
  s.applicationValue = 7;
  s.screenshotText = u"shot";
  s.panelOption15 = true;
  s.imagesPerCapture = 4;
  s.tutorialAtStart = false;
  s.plotValue20 = 4000000000u;
  s.plotValue21 = 21;
  s.plotValue22 = 22;
  s.entryViewFlag = true;
  s.keptValue25 = -25;
  s.smartSolve = false;
  s.panelOption27 = false;
  s.keptText28 = u"twenty-eight";
  s.keptText29 = WString(1, CharCode::Pi);
  s.pendingPath = u"/tmp/p.vt";
  // The path is built from raw UTF-8 bytes. After the read, textToPath must turn the stored text
  // back into a path with the same bytes.
  s.currentPath = pathToText("/home/jos\xc3\xa9/\xd0\x94.vt");  // any bytes survive
  s.keptPath32 = u"/x";
  s.keptValue33 = 33;
  s.autoWindow = false;
  s.graphViewPath = u"/g";
  s.panelOption37 = true;
  s.grid = false;
  s.ticks = false;
  s.axis3d = false;
  s.smoothShading = true;
  ASSERT_TRUE(writeSettings(path(), s));
  Settings back;
  ASSERT_TRUE(readSettings(path(), back));
  EXPECT_EQ(back, s);
  EXPECT_EQ(textToPath(back.currentPath), std::filesystem::path("/home/jos\xc3\xa9/\xd0\x94.vt"));
}

TEST_F(SettingsFile, ReadsTheCheckedInFixture) {
  Settings s;
  ASSERT_TRUE(readSettings(std::filesystem::path(VANTREL_TEST_DATA) / "app/settings_v300.dat", s));
  EXPECT_EQ(s.numberMode, 1);
  EXPECT_EQ(s.angleMode, 1);
  EXPECT_TRUE(alwaysGraphInRadians(s));
  EXPECT_EQ(s.notation, 2);
  EXPECT_EQ(s.evaluationMode, 1);
  EXPECT_FALSE(s.autoCrop);
  EXPECT_FALSE(s.autoEvaluate);
  EXPECT_TRUE(s.polarComplex);
  EXPECT_EQ(s.precision, 12);
  EXPECT_EQ(s.fractionLimit, 10000000);
  EXPECT_FALSE(s.multipleCaptures);
  EXPECT_EQ(s.screenshotText, u"PNG");
  EXPECT_EQ(s.imagesPerCapture, 8);
  EXPECT_FALSE(s.tutorialAtStart);
  // 4294967295 is the largest 32-bit unsigned value, and it is read back whole.
  EXPECT_EQ(s.plotValue20, 4294967295u);
  EXPECT_EQ(s.plotValue22, 3u);
  EXPECT_FALSE(s.smartSolve);
  EXPECT_EQ(s.keptText28, u"a");
  EXPECT_EQ(s.pendingPath, u"/tmp/pending.vt");
  EXPECT_EQ(s.currentPath, u"/home/user/Notes/algebra.vt");
  EXPECT_EQ(s.keptValue33, 33);
  EXPECT_FALSE(s.autoWindow);
  EXPECT_EQ(s.graphViewPath, u"/home/user/graphs");
  EXPECT_TRUE(s.panelOption37);
  EXPECT_FALSE(s.grid);
  EXPECT_TRUE(s.smoothShading);
  // The file holds 0 in fields 6, 16 and 24 and -5 in field 13.
  EXPECT_TRUE(s.plotCommandOption);
  EXPECT_TRUE(s.tableOption);
  EXPECT_TRUE(s.includeMathLibrary);
  // -5 reads back as 1000, the value the defaults write at field 13.
  EXPECT_EQ(s.applicationValue, 1000);
}

TEST_F(SettingsFile, DamagedAndMissingFiles) {
  Settings s;
  s.precision = 9;
  // A missing file makes the read return false without touching the target, so precision keeps the
  // 9 set before the call.
  EXPECT_FALSE(readSettings(m_folder / "missing.dat", s));
  EXPECT_EQ(s.precision, 9);

  // Cut after field 10: the later fields keep their values.
  Settings written;
  written.precision = 3;
  written.fractionLimit = 100000;
  ASSERT_TRUE(writeSettings(path(), written));
  std::vector<std::string> all = lines(fileBytes(path()));
  {
    std::ofstream out(path(), std::ios::binary | std::ios::trunc);
    // Keeps the four header lines and fields 1 to 10 only.
    for (std::size_t i = 0; i < 4 + 10; ++i) out << all[i] << "\n";
  }
  Settings cut;
  // fractionLimit starts at 0 rather than the 100000 written, and grid starts false. Seeing both
  // unchanged shows that fields past 10 were not read, while the precision of 3 in field 10 was.
  cut.fractionLimit = 0;
  cut.grid = false;
  ASSERT_TRUE(readSettings(path(), cut));
  EXPECT_EQ(cut.precision, 3);
  EXPECT_EQ(cut.fractionLimit, 0);
  EXPECT_FALSE(cut.grid);

  // Values outside their choices fall back to the defaults.
  all[4 + 0] = "7";        // number mode
  // all[4 + k] is field k+1 after the four header lines. Each bad value reads back as the default
  // for its field in the defaults test: number mode 0, notation 0, precision 5 and fraction limit
  // 1000. 12345 is none of the four limits the fraction choice offers.
  all[4 + 3] = "-1";       // notation
  all[4 + 9] = "99";       // precision
  all[4 + 10] = "12345";   // fraction limit
  {
    std::ofstream out(path(), std::ios::binary | std::ios::trunc);
    for (const std::string& line : all) out << line << "\n";
  }
  Settings odd;
  ASSERT_TRUE(readSettings(path(), odd));
  EXPECT_EQ(odd.numberMode, 0);
  EXPECT_EQ(odd.notation, 0);
  EXPECT_EQ(odd.precision, 5);
  EXPECT_EQ(odd.fractionLimit, 1000);

  // A failed write leaves the previous file.
  std::string before = fileBytes(path());
  // The target folder does not exist, so the write returns false; the earlier file at path() still
  // holds the same bytes.
  EXPECT_FALSE(writeSettings(m_folder / "missing-folder" / kSettingsFileName, Settings{}));
  EXPECT_EQ(fileBytes(path()), before);
}

TEST(SettingsOptions, ChoiceListsMapToFields) {
  struct Case {
    ChoiceOption option;
    int index;
    // A pointer to an int member lets one loop read and check a different field in each case
    // through s.*field.
    int Settings::*field;
    int stored;
  };
  // FractionLimit shows that an index and its stored value differ: indices 0, 1, 2 and 3 store
  // 1000, 100000, 10000000 and 0, and choiceIndex maps the stored value back to the index.
  const Case cases[] = {
      {ChoiceOption::NumberMode, 1, &Settings::numberMode, 1},
      {ChoiceOption::Notation, 2, &Settings::notation, 2},
      {ChoiceOption::EvaluationMode, 1, &Settings::evaluationMode, 1},
      {ChoiceOption::Precision, 16, &Settings::precision, 16},
      {ChoiceOption::FractionLimit, 0, &Settings::fractionLimit, 1000},
      {ChoiceOption::FractionLimit, 1, &Settings::fractionLimit, 100000},
      {ChoiceOption::FractionLimit, 2, &Settings::fractionLimit, 10000000},
      {ChoiceOption::FractionLimit, 3, &Settings::fractionLimit, 0},
  };
  for (const Case& c : cases) {
    Settings s;
    applyChoice(s, c.option, c.index);
    EXPECT_EQ(s.*c.field, c.stored) << static_cast<int>(c.option) << " " << c.index;
    EXPECT_EQ(choiceIndex(s, c.option), c.index);
    applyChoice(s, c.option, 99);  // outside the list: no change
    EXPECT_EQ(s.*c.field, c.stored);
  }
  Settings s;
  applyChoice(s, ChoiceOption::ComplexNotation, 1);
  EXPECT_TRUE(s.polarComplex);

  // The second fraction-limit label holds CharCode::ExponentSign, which no plain literal spells,
  // so the expected text is built in three parts.
  WString exponent6 = u"1";
  exponent6.push_back(CharCode::ExponentSign);
  exponent6 += u"-6";
  std::vector<WString> limits = choiceTexts(ChoiceOption::FractionLimit);
  ASSERT_EQ(limits.size(), 4u);
  EXPECT_EQ(limits[0], u"1/1000");
  EXPECT_EQ(limits[1], exponent6);
  // Seventeen precision texts make index 16, used in the table above, the last valid one.
  EXPECT_EQ(choiceTexts(ChoiceOption::Precision).size(), 17u);
  EXPECT_EQ(choiceTexts(ChoiceOption::Notation)[2], u"Engineering");
}

TEST(SettingsOptions, AngleModeAndAlwaysGraphInRadians) {
  Settings s;
  // Choosing angle mode 1 here also sets the graph angle mode to 1, so graphing no longer stays in
  // radians. Setting the always-radians flag puts the graph mode back to 0, and choosing angle
  // mode 0 then leaves both at 0.
  applyAngleMode(s, 1, false);
  EXPECT_EQ(s.graphAngleMode, 1);
  EXPECT_FALSE(alwaysGraphInRadians(s));
  setAlwaysGraphInRadians(s, true);
  EXPECT_EQ(s.graphAngleMode, 0);
  EXPECT_TRUE(alwaysGraphInRadians(s));
  applyChoice(s, ChoiceOption::AngleMode, 0);
  EXPECT_EQ(s.angleMode, 0);
  EXPECT_EQ(s.graphAngleMode, 0);
}

TEST(SettingsOptions, CheckBoxesAndFontSize) {
  Settings s;
  // Flips every field named in kCheckControls through its member pointer. Each field checked
  // afterwards must differ from a default Settings, which holds only if the table lists it.
  for (const CheckControl& box : kCheckControls) s.*box.field = !(s.*box.field);
  Settings defaults;
  EXPECT_NE(s.autoCrop, defaults.autoCrop);
  EXPECT_NE(s.smoothShading, defaults.smoothShading);
  EXPECT_NE(s.includeMathLibrary, defaults.includeMathLibrary);
  EXPECT_EQ(kCheckControls[1].help, "Evaluates all the entries when you open a file.");

  std::vector<WString> sizes = fontSizeTexts();
  ASSERT_EQ(sizes.size(), 9u);
  EXPECT_EQ(sizes.front(), u"-4");
  EXPECT_EQ(sizes[4], u"0");
  EXPECT_EQ(sizes.back(), u"+4");
  EXPECT_EQ(fontSizeFromIndex(fontSizeIndex(-2)), -2);
  // The nine texts run from -4 at index 0 through 0 at index 4 to +4 at index 8. A stored size of
  // 100 maps to the last index, 8, not past the list.
  EXPECT_EQ(fontSizeIndex(100), 8);  // a damaged stored value is clamped
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

TEST(SettingsOptions, NumberFormatAndModesFollowTheSettings) {
  Settings s;
  s.numberMode = 1;
  s.notation = 2;
  s.precision = 7;
  s.fractionLimit = 0;
  s.polarComplex = true;
  s.angleMode = 1;
  s.graphAngleMode = 1;
  s.evaluationMode = 1;
  // Settings stores small ints that numberFormat turns into enums: numberMode 1 becomes Decimals,
  // notation 2 becomes Engineering, and polarComplex becomes Polar.
  NumberFormat format = numberFormat(s);
  EXPECT_EQ(format.numberMode, NumberMode::Decimals);
  EXPECT_EQ(format.notation, Notation::Engineering);
  EXPECT_EQ(format.precision, 7);
  EXPECT_EQ(format.fractionLimit, 0);
  EXPECT_EQ(format.complexNotation, ComplexNotation::Polar);
  Settings back;
  storeNumberFormat(back, format);
  EXPECT_EQ(back, s);

  // Built from the global modes as they stand, before applyEvaluationModes below changes them.
  ScopedEvalModes restore(evalMode(), angleMode());
  // evaluationMode 1 gives Numerical and angleMode 1 gives Degrees; a default Settings gives Exact
  // and Radians.
  applyEvaluationModes(s);
  EXPECT_EQ(evalMode(), EvalMode::Numerical);
  EXPECT_EQ(angleMode(), AngleMode::Degrees);
  applyEvaluationModes(Settings{});
  EXPECT_EQ(evalMode(), EvalMode::Exact);
  EXPECT_EQ(angleMode(), AngleMode::Radians);
}

}  // namespace
}  // namespace vantrel
