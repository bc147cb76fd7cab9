/*
 * Reads, writes and edits the program's settings. serializeSettings lists every field in file
 * order and serves both reading and writing, so readSettings and writeSettings differ only in how
 * the archive is opened; after a read, applyReadRules forces some options on and returns
 * out-of-range values to defaults. numberFormat and storeNumberFormat convert between the stored
 * ints and NumberFormat, and the choice and font size helpers map dialog list indices to stored
 * values and back. The code here keeps graphAngleMode either 0 or equal to angleMode, the pair
 * alwaysGraphInRadians reads.
 */
#include "app/settings.h"

#include "core/eval_mode.h"

#include <algorithm>

namespace vantrel {
namespace {

// The dialog's FractionLimit index is a position in this array, so the second text, 1 with
// exponent -6, pairs with 100000; any other stored value is replaced on read.
constexpr std::array<int, 4> kFractionLimits = {1000, 100000, 10000000, 0};

// Replaces a value outside [low, high] by the default.
void keepInRange(int& value, int low, int high, int defaultValue) {
  // Example: a precision of 20 with range 0 to 16 becomes the default, not 16.
  if (value < low || value > high) value = defaultValue;
}

// What the program relies on after a read, whatever the file held.
void applyReadRules(Settings& settings) {
  // A default-constructed Settings supplies the fallback for each checked field.
  const Settings defaults;
  // These three options are set true after every read, whatever the file held.
  settings.plotCommandOption = true;
  settings.tableOption = true;
  settings.includeMathLibrary = true;
  if (settings.applicationValue < 0) settings.applicationValue = 1000;
  // A damaged or hand-edited file must not hand out-of-range modes to the
  // formatter and the evaluator, which index tables with them.
  keepInRange(settings.numberMode, 0, 1, defaults.numberMode);
  keepInRange(settings.angleMode, 0, 1, defaults.angleMode);
  // Runs after angleMode is checked, so it compares with the corrected value; angleMode 1 with
  // graphAngleMode 5 gives graphAngleMode 1.
  if (settings.graphAngleMode != 0 && settings.graphAngleMode != settings.angleMode)
    settings.graphAngleMode = settings.angleMode;
  keepInRange(settings.notation, 0, 2, defaults.notation);
  keepInRange(settings.evaluationMode, 0, 1, defaults.evaluationMode);
  keepInRange(settings.precision, 0, 16, defaults.precision);
  // A limit not in kFractionLimits, such as 500, falls back to the default.
  if (std::find(kFractionLimits.begin(), kFractionLimits.end(), settings.fractionLimit) ==
      kFractionLimits.end())
    settings.fractionLimit = defaults.fractionLimit;
}

WString exponentChoice(std::string_view exponent) {
  // Example: "-6" gives "1", the exponent sign, then "-6".
  WString text = u"1";
  text.push_back(CharCode::ExponentSign);
  text += toWString(exponent);
  return text;
}

}  // namespace

void serializeSettings(Archive& archive, Settings& s) {
  // The local fills the two reserved slots so they are still read and written.
  bool reserved = false;
  // The same call reads or writes depending on how the archive was opened, so this order is the
  // file layout; moving, adding or removing a line shifts every later field of existing files.
  archive.serialize(s.numberMode);          // 1
  archive.serialize(s.angleMode);           // 2
  archive.serialize(s.graphAngleMode);      // 3
  archive.serialize(s.notation);            // 4
  archive.serialize(s.evaluationMode);      // 5
  archive.serialize(s.plotCommandOption);   // 6
  archive.serialize(s.autoCrop);            // 7
  archive.serialize(s.autoEvaluate);        // 8
  archive.serialize(s.polarComplex);        // 9
  archive.serialize(s.precision);           // 10
  archive.serialize(s.fractionLimit);       // 11
  archive.serialize(s.multipleCaptures);    // 12
  archive.serialize(s.applicationValue);    // 13
  archive.serialize(s.screenshotText);      // 14
  archive.serialize(s.panelOption15);       // 15
  archive.serialize(s.tableOption);         // 16
  archive.serialize(s.imagesPerCapture);    // 17
  archive.serialize(reserved);              // 18
  archive.serialize(s.tutorialAtStart);     // 19
  archive.serialize(s.plotValue20);         // 20
  archive.serialize(s.plotValue21);         // 21
  archive.serialize(s.plotValue22);         // 22
  archive.serialize(s.entryViewFlag);       // 23
  archive.serialize(s.includeMathLibrary);  // 24
  archive.serialize(s.keptValue25);         // 25
  archive.serialize(s.smartSolve);          // 26
  archive.serialize(s.panelOption27);       // 27
  archive.serialize(s.keptText28);          // 28
  archive.serialize(s.keptText29);          // 29
  archive.serialize(s.pendingPath);         // 30
  archive.serialize(s.currentPath);         // 31
  archive.serialize(s.keptPath32);          // 32
  archive.serialize(s.keptValue33);         // 33
  // Slot 34 starts from false again, whatever slot 18 left in the local.
  reserved = false;
  archive.serialize(reserved);              // 34
  archive.serialize(s.autoWindow);          // 35
  archive.serialize(s.graphViewPath);       // 36
  archive.serialize(s.panelOption37);       // 37
  archive.serialize(s.grid);                // 38
  archive.serialize(s.ticks);               // 39
  archive.serialize(s.axis3d);              // 40
  archive.serialize(s.smoothShading);       // 41
}

bool readSettings(const FilePath& path, Settings& settings) {
  Archive archive;
  if (!archive.openForReading(path)) return false;
  // A copy, so a file that cannot be opened leaves settings untouched; fields start from the
  // current values.
  Settings read = settings;
  serializeSettings(archive, read);
  archive.close();
  // The rules run before the copy is handed back, so callers never get raw file values.
  applyReadRules(read);
  settings = std::move(read);
  return true;
}

FilePath defaultSettingsPath() { return programFolder() / kSettingsFileName; }

bool writeSettings(const FilePath& path, const Settings& settings, std::string* whyNot) {
  Archive archive;
  if (!archive.openForWriting(path, Archive::kSettingsKind, Archive::kSettingsVersion)) {
    // whyNot may be null, and then the reason is dropped.
    if (whyNot) *whyNot = "Could not write " + path.string();
    return false;
  }
  // serializeSettings takes a non-const reference, so it gets a copy of the const settings.
  Settings copy = settings;
  serializeSettings(archive, copy);
  return archive.close(whyNot);
}

NumberFormat numberFormat(const Settings& settings) {
  NumberFormat format;
  format.numberMode = settings.numberMode == 1 ? NumberMode::Decimals : NumberMode::Fractions;
  // Any notation other than 1 or 2 maps to Normal.
  format.notation = settings.notation == 1   ? Notation::Scientific
                    : settings.notation == 2 ? Notation::Engineering
                                             : Notation::Normal;
  // Precision is clamped to what NumberFormat allows, even after the read rules.
  format.precision = std::clamp(settings.precision, 0, NumberFormat::kMaxPrecision);
  format.fractionLimit = settings.fractionLimit;
  format.complexNotation =
      settings.polarComplex ? ComplexNotation::Polar : ComplexNotation::Rectangular;
  format.angleMode = settings.angleMode;
  format.evaluationMode = settings.evaluationMode;
  return format;
}

void storeNumberFormat(Settings& settings, const NumberFormat& format) {
  settings.numberMode = static_cast<int>(format.numberMode);
  settings.notation = static_cast<int>(format.notation);
  settings.precision = format.precision;
  settings.fractionLimit = format.fractionLimit;
  settings.polarComplex = format.complexNotation == ComplexNotation::Polar;
  // alwaysGraphInRadians is evaluated before applyAngleMode changes angleMode, so the old choice
  // carries over: angleMode 1 with graphAngleMode 0 and a new angleMode of 0 leaves graphAngleMode
  // 0.
  applyAngleMode(settings, format.angleMode, alwaysGraphInRadians(settings));
  settings.evaluationMode = format.evaluationMode;
}

void applyEvaluationModes(const Settings& settings) {
  setEvalMode(settings.evaluationMode == 1 ? EvalMode::Numerical : EvalMode::Exact);
  setAngleMode(settings.angleMode == 1 ? AngleMode::Degrees : AngleMode::Radians);
}

// ---- The options dialog ----------------------------------------------------------

const std::array<ChoiceControl, 7> kChoiceControls = {{
    {ChoiceOption::NumberMode, "Number Mode", OptionPage::Numbers,
     "Alternates decimal and fractions when you revaluate."},
    {ChoiceOption::Notation, "Notation", OptionPage::Numbers, ""},
    {ChoiceOption::AngleMode, "Angle Mode", OptionPage::Numbers, ""},
    {ChoiceOption::EvaluationMode, "Evaluation Mode", OptionPage::Numbers, ""},
    {ChoiceOption::ComplexNotation, "Complex Notation", OptionPage::Numbers, ""},
    {ChoiceOption::Precision, "Precision", OptionPage::Numbers, ""},
    {ChoiceOption::FractionLimit, "Fraction Limit", OptionPage::Numbers, ""},
}};

// Each check box holds a pointer to its Settings member, so the dialog reads and writes that field
// directly.
const std::array<CheckControl, 10> kCheckControls = {{
    {"Auto Crop", &Settings::autoCrop, OptionPage::Screenshots,
     "This option crops your screenshots by removing the interface parts."},
    {"Auto Evaluate", &Settings::autoEvaluate, OptionPage::Options,
     "Evaluates all the entries when you open a file."},
    {"Multiple Captures", &Settings::multipleCaptures, OptionPage::Screenshots, ""},
    {"Include Math Library", &Settings::includeMathLibrary, OptionPage::Options, ""},
    {"Smart Solve", &Settings::smartSolve, OptionPage::Options, ""},
    {"Auto Window", &Settings::autoWindow, OptionPage::Graphs,
     "Adjusts the window to fit the graph."},
    {"Grid", &Settings::grid, OptionPage::Graphs, ""},
    {"Ticks", &Settings::ticks, OptionPage::Graphs, ""},
    {"3D Axis", &Settings::axis3d, OptionPage::Graphs, ""},
    {"Smooth Shading", &Settings::smoothShading, OptionPage::Graphs, ""},
}};

std::vector<WString> choiceTexts(ChoiceOption option) {
  switch (option) {
    case ChoiceOption::NumberMode:
      return {u"Fractions", u"Decimals"};
    case ChoiceOption::Notation:
      return {u"Normal", u"Scientific", u"Engineering"};
    case ChoiceOption::AngleMode:
      return {u"Radians", u"Degrees"};
    case ChoiceOption::EvaluationMode:
      return {u"Symbolic", u"Numerical"};
    case ChoiceOption::ComplexNotation:
      return {u"Rectangular", u"Polar"};
    case ChoiceOption::Precision: {
      std::vector<WString> texts;
      // Seventeen texts, 0 to 16, matching the range applyReadRules allows and the count
      // choiceIndex uses.
      for (int p = 0; p <= 16; ++p) texts.push_back(toWString(std::to_string(p)));
      return texts;
    }
    case ChoiceOption::FractionLimit:
      return {u"1/1000", exponentChoice("-6"), exponentChoice("-8"), exponentChoice("-10")};
  }
  // Reached only for a value outside the enum's named options, which then offers no texts.
  return {};
}

int choiceIndex(const Settings& settings, ChoiceOption option) {
  // A value outside the list shows as the first choice, index 0, rather than an out-of-range
  // index.
  auto inList = [](int value, int count) { return value >= 0 && value < count ? value : 0; };
  switch (option) {
    case ChoiceOption::NumberMode:
      return inList(settings.numberMode, 2);
    case ChoiceOption::Notation:
      return inList(settings.notation, 3);
    case ChoiceOption::AngleMode:
      return inList(settings.angleMode, 2);
    case ChoiceOption::EvaluationMode:
      return inList(settings.evaluationMode, 2);
    case ChoiceOption::ComplexNotation:
      return settings.polarComplex ? 1 : 0;
    case ChoiceOption::Precision:
      return inList(settings.precision, 17);
    case ChoiceOption::FractionLimit: {
      auto it = std::find(kFractionLimits.begin(), kFractionLimits.end(), settings.fractionLimit);
      // An unknown limit likewise shows as the first choice.
      return it == kFractionLimits.end() ? 0 : static_cast<int>(it - kFractionLimits.begin());
    }
  }
  return 0;
}

void applyChoice(Settings& settings, ChoiceOption option, int index) {
  // The index is checked against the option's own text count, which also keeps the kFractionLimits
  // lookup in range.
  if (index < 0 || index >= static_cast<int>(choiceTexts(option).size())) return;
  switch (option) {
    case ChoiceOption::NumberMode:
      settings.numberMode = index;
      break;
    case ChoiceOption::Notation:
      settings.notation = index;
      break;
    case ChoiceOption::AngleMode:
      // Changing the angle keeps the current always-graph-in-radians choice, read before angleMode
      // changes.
      applyAngleMode(settings, index, alwaysGraphInRadians(settings));
      break;
    case ChoiceOption::EvaluationMode:
      settings.evaluationMode = index;
      break;
    case ChoiceOption::ComplexNotation:
      settings.polarComplex = index == 1;
      break;
    case ChoiceOption::Precision:
      settings.precision = index;
      break;
    case ChoiceOption::FractionLimit:
      settings.fractionLimit = kFractionLimits[static_cast<std::size_t>(index)];
      break;
  }
}

bool alwaysGraphInRadians(const Settings& settings) {
  // graphAngleMode 0 counts as graphing in radians only when angleMode is not 0; with angleMode 0
  // this is false.
  return settings.angleMode != 0 && settings.graphAngleMode == 0;
}

void setAlwaysGraphInRadians(Settings& settings, bool ticked) {
  // Unticked stores the current angleMode, so graphAngleMode stays 0 or equal to angleMode.
  settings.graphAngleMode = ticked ? 0 : settings.angleMode;
}

void applyAngleMode(Settings& settings, int angleMode, bool alwaysGraphRadians) {
  settings.angleMode = angleMode;
  setAlwaysGraphInRadians(settings, alwaysGraphRadians);
}

std::vector<WString> fontSizeTexts() {
  std::vector<WString> texts;
  for (int size = kMinFontSize; size <= kMaxFontSize; ++size)
    texts.push_back(toWString((size > 0 ? "+" : "") + std::to_string(size)));
  return texts;
}

int fontSizeIndex(int fontSize) {
  // Out-of-range sizes are clamped first, so the index stays within fontSizeTexts.
  return std::clamp(fontSize, kMinFontSize, kMaxFontSize) - kMinFontSize;
}

int fontSizeFromIndex(int index) {
  // The inverse of fontSizeIndex, clamped the same way for stray indices.
  return std::clamp(index + kMinFontSize, kMinFontSize, kMaxFontSize);
}

}  // namespace vantrel
