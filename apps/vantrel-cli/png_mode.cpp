// vantrel-cli --png FILE: draws the display form of entry results into a PNG.
//
// The entries are evaluated in order in one session, as the notebook would
// (so "x=5" then "x+1" draws 6); each result is laid out with the DejaVu
// fonts and the results are drawn one under another, black on white, into an
// image that just fits them. An entry that fails prints its error and is left
// out. The --set, --load and --decimal options hold as for the text output:
// numbers follow the number settings, and --decimal draws the numeric form.
#include "apps/vantrel-cli/cli_options.h"
#include "apps/vantrel-cli/session.h"
#include "app/settings.h"
#include "core/eval_mode.h"
#include "core/expr_builders.h"
#include "lang/eval_hooks.h"
#include "output/display_form.h"
#include "ui/platform/frame_buffer.h"
#include "ui/platform/freetype_font.h"
#include "ui/platform/png_writer.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace vantrel::cli {
namespace {

constexpr int kMargin = 8;   // white border around the formulas, in pixels
constexpr int kSpacing = 12; // between two entries

// Evaluates one entry in the session and lays out its result; prints the
// error and returns false when it gives no result to show.
bool layoutEntry(Session& session, const std::string& utf8, int index, bool decimal, DisplayForm& form) {
  EntryOutcome outcome = session.evaluate(utf8);
  Expr* tree = outcome.ok ? session.lastResult() : nullptr;
  if (tree && decimal) {
    if (Expr* numeric = hookApproximate(deepCopy(tree))) tree = numeric;
  }
  if (!tree) {
    std::cerr << "vantrel-cli: entry " << index + 1 << ": "
              << (outcome.ok ? std::string("nothing to show") : outcome.errorText()) << "\n";
    return false;
  }
  return form.layout(tree);
}

}  // namespace

int runPngMode(const CliOptions& options) {
  std::vector<std::string> entries = options.expressions;
  if (entries.empty()) {
    std::string line;
    while (std::getline(std::cin, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.find_first_not_of(" \t") != std::string::npos) entries.push_back(line);
    }
  }
  if (entries.empty()) {
    std::cerr << "vantrel-cli: --png needs an entry (-e TEXT)\n";
    return 2;
  }
  ScreenFonts fonts;
  std::string error;
  if (!fonts.load(options.scale, &error)) {
    std::cerr << "vantrel-cli: " << error << "\n";
    return 1;
  }
  Settings sessionSettings;
  readSettings(defaultSettingsPath(), sessionSettings);
  for (const std::string& assignment : options.settings) {
    if (!applySetting(sessionSettings, assignment)) {
      std::cerr << "vantrel-cli: unknown setting '" << assignment << "' (see --help)\n";
      return 2;
    }
  }
  Session session(sessionSettings);
  for (const std::string& path : options.loads) {
    std::string message;
    if (!session.load(path, message)) {
      std::cerr << "vantrel-cli: " << message << "\n";
      return 1;
    }
  }
  const bool decimal = options.decimal || sessionSettings.numberMode == 1;
  PrintSettings settings = session.printSettings();
  settings.exact = !decimal && evalMode() == EvalMode::Exact;
  std::vector<std::unique_ptr<DisplayForm>> forms;
  bool ok = true;
  int width = 1, height = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    auto form = std::make_unique<DisplayForm>(fonts.fonts(), settings);
    if (!layoutEntry(session, entries[i], int(i), decimal, *form)) {
      ok = false;
      continue;
    }
    width = std::max(width, form->width());
    height += (forms.empty() ? 0 : kSpacing) + form->height();
    forms.push_back(std::move(form));
  }
  if (forms.empty()) return 1;
  const int imageWidth = width + 2 * kMargin;
  const int imageHeight = height + 2 * kMargin;
  FrameBuffer fb;
  if (!fb.resize(imageWidth, imageHeight)) {
    std::cerr << "vantrel-cli: the formulas are too large for an image (" << imageWidth << " x "
              << imageHeight << " pixels)\n";
    return 1;
  }
  fb.fill(Colours::White);
  int y = kMargin;
  for (const auto& form : forms) {
    form->draw(fb, kMargin, y, Colours::Black);
    y += form->height() + kSpacing;
  }
  if (!savePng(options.pngPath, fb, std::nullopt, &error)) {
    std::cerr << "vantrel-cli: cannot write " << options.pngPath << ": " << error << "\n";
    return 1;
  }
  return ok ? 0 : 1;
}

}  // namespace vantrel::cli
