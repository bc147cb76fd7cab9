// Settings: the record stored in "settings.dat" (read at start-up, written at
// shut-down) and the mapping of the options dialog's controls onto it.
//
// The file is an archive of kind "Vantrel", version 300, holding 41 fields in
// a fixed order (serializeSettings is that order). Fields whose meaning lies
// with other parts of the program are kept with their order, type and default
// so that files stay compatible. The record's member initialisers are the
// built-in defaults used when there is no file.
#pragma once

#include "app/archive.h"
#include "core/wstring.h"
#include "output/number_format.h"

#include <array>
#include <optional>
#include <string>
#include <vector>
#include <string_view>

namespace vantrel {

inline constexpr char kSettingsFileName[] = "settings.dat";

struct Settings {
  int numberMode = 0;             //  1: 0 "Fractions", 1 "Decimals"
  int angleMode = 0;              //  2: 0 radians, 1 degrees
  int graphAngleMode = 0;         //  3: 0 with "Always graph in radians", else the angle mode
  int notation = 0;               //  4: 0 "Normal", 1 "Scientific", 2 "Engineering"
  int evaluationMode = 0;         //  5: 0 symbolic, 1 numerical
  bool plotCommandOption = true;  //  6: read by the plot commands; forced on after reading
  bool autoCrop = true;           //  7: "Auto Crop"
  bool autoEvaluate = true;       //  8: "Auto Evaluate"
  bool polarComplex = false;      //  9: complex notation, true for polar
  int precision = 5;              // 10: 0 to 16
  int fractionLimit = 1000;       // 11: 1000, 100000, 10000000 or 0 (no limit)
  bool multipleCaptures = true;   // 12: "Multiple Captures"
  int applicationValue = 1000;    // 13: a negative value read becomes 1000
  WString screenshotText;         // 14: text of the "Screenshots" page
  bool panelOption15 = false;     // 15: option of the input panels
  bool tableOption = true;        // 16: read by the table of values; forced on after reading
  int imagesPerCapture = 63;      // 17: shown in the title while capturing
  //                                 18: reserved bool, written as 0, ignored when read
  bool tutorialAtStart = true;    // 19: show the tutorial at the next start
  unsigned plotValue20 = 0;       // 20: used by the plot commands
  unsigned plotValue21 = 0;       // 21: used by the plot commands
  unsigned plotValue22 = 0;       // 22: used by the plot commands
  bool entryViewFlag = false;     // 23: flag of the entry view
  bool includeMathLibrary = true; // 24: "Include Math Library"; forced on after reading
  int keptValue25 = 0;            // 25: kept, not otherwise used
  bool smartSolve = true;         // 26: "Smart Solve"
  bool panelOption27 = true;      // 27: option of the input panels
  WString keptText28;             // 28: text kept by the application
  WString keptText29;             // 29: text kept by the application
  WString pendingPath;            // 30: notebook to restore from "Backup02.vt"
  WString currentPath;            // 31: the current notebook
  WString keptPath32;             // 32: path kept by the application
  int keptValue33 = 0;            // 33: value kept with field 32
  //                                 34: reserved bool, written as 0, ignored when read
  bool autoWindow = true;         // 35: "Auto Window"
  WString graphViewPath;          // 36: path kept by the graph views
  bool panelOption37 = false;     // 37: option of the input panels
  bool grid = true;               // 38: "Grid"
  bool ticks = true;              // 39: "Ticks"
  bool axis3d = true;             // 40: "3D Axis"
  bool smoothShading = false;     // 41: "Smooth Shading"

  bool operator==(const Settings&) const = default;
};

// Reads or writes the 41 fields in their order (no header, no section).
void serializeSettings(Archive& archive, Settings& settings);

// Reads the settings file. False, with `settings` untouched, when it cannot be
// opened. Fields past the end of a truncated file keep their values; fields
// 6, 16 and 24 are then forced on, a negative field 13 becomes 1000, and
// values outside a field's choices fall back to the default.
bool readSettings(const FilePath& path, Settings& settings);
// "settings.dat" in the program's folder.
FilePath defaultSettingsPath();
// Writes the settings file atomically; false leaves the previous file.
bool writeSettings(const FilePath& path, const Settings& settings, std::string* whyNot = nullptr);

// The number display settings the printer formats with.
NumberFormat numberFormat(const Settings& settings);
// Copies the number display settings back into the record.
void storeNumberFormat(Settings& settings, const NumberFormat& format);
// Sets the global evaluation and angle modes to the settings' defaults.
void applyEvaluationModes(const Settings& settings);

// ---- The options dialog ----------------------------------------------------------

enum class OptionPage { Numbers, Options, Graphs, Screenshots, More };
inline constexpr std::array<std::string_view, 5> kOptionPageNames = {
    "Numbers", "Options", "Graphs", "Screenshots", "More"};

// The choice lists of the dialog, each stored in one settings field.
enum class ChoiceOption {
  NumberMode,        // field 1
  Notation,          // field 4
  AngleMode,         // field 2 (field 3 follows it, see setAngleMode)
  EvaluationMode,    // field 5
  ComplexNotation,   // field 9
  Precision,         // field 10
  FractionLimit,     // field 11
};

struct ChoiceControl {
  ChoiceOption option;
  std::string_view label;
  OptionPage page;
  std::string_view help;   // empty when the control shows no help text
};

extern const std::array<ChoiceControl, 7> kChoiceControls;

// The texts of a choice list, in order.
std::vector<WString> choiceTexts(ChoiceOption option);
// The index of the field's current value among the choices (0 when the value
// is not one of them).
int choiceIndex(const Settings& settings, ChoiceOption option);
// Stores the choice `index`; an index outside the list changes nothing.
void applyChoice(Settings& settings, ChoiceOption option, int index);

// The check boxes stored in boolean fields.
struct CheckControl {
  std::string_view label;
  bool Settings::*field;
  OptionPage page;
  std::string_view help;
};

extern const std::array<CheckControl, 10> kCheckControls;

// "Always graph in radians" is not a field of its own: field 3 is 0 while it
// is ticked, otherwise it follows the angle mode. In radians both states store
// 0, and the box is shown unticked.
inline constexpr std::string_view kAlwaysGraphInRadiansLabel = "Always graph in radians";
bool alwaysGraphInRadians(const Settings& settings);
void setAlwaysGraphInRadians(Settings& settings, bool ticked);
// Sets field 2 and keeps field 3 consistent with the box.
void applyAngleMode(Settings& settings, int angleMode, bool alwaysGraphRadians);

// "Font Size": choices "-4" to "+4", stored as the value -4..4 of the
// key-value entry "FontSize" rather than in the settings file.
inline constexpr std::string_view kFontSizeLabel = "Font Size";
inline constexpr int kMinFontSize = -4;
inline constexpr int kMaxFontSize = 4;
std::vector<WString> fontSizeTexts();
int fontSizeIndex(int fontSize);  // clamps a stored value into the list
int fontSizeFromIndex(int index);

inline constexpr std::string_view kDebugModeLabel = "Debug Mode";

}  // namespace vantrel
