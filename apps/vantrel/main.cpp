// vantrel: the notebook window.
//
// Start-up: one instance per user (a second start brings the first window to
// the front and ends), the window, the application (settings, crash guard,
// notebook or backup), the fonts at the display scale and the "FontSize"
// step, then the event loop until the window closes; shut-down remembers the
// window's place and size and saves the notebook, the settings and the crash
// guard's "Crash" = 0.
#include "app/application.h"
#include "app/engine.h"
#include "app/variable_catalog.h"
#include "ui/platform/files.h"
#include "ui/platform/freetype_font.h"
#include "ui/platform/key_value_store.h"
#include "ui/platform/sdl_window.h"
#include "ui/platform/single_instance.h"
#include "ui/platform/web_browser.h"
#include "ui/screens/notebook_screen.h"

#include <cstdio>
#include <filesystem>
#include <cstring>
#include <string>

namespace {

using namespace vantrel;

void printUsage() {
  std::puts(
      "Usage: vantrel [NOTEBOOK.vt]\n"
      "Opens the Vantrel notebook window. With a notebook path, that notebook is opened.\n"
      "VANTREL_HOME puts the program's folder, settings and screenshots under one folder;\n"
      "VANTREL_SCALE (0.5 to 4) sets the display scale (by default from the display's DPI).\n"
      "The window opens where it was at the end of the last run.");
}

// Font scale of the display scale and the "FontSize" step (-4 .. 4).
double fontScale(double displayScale, int fontSize) { return displayScale * (1.0 + fontSize / 8.0); }

// The manual as a file address: the installed copy, else the source tree's.
std::string manualUrl() {
  for (const char* path : {VANTREL_INSTALLED_MANUAL, VANTREL_SOURCE_MANUAL}) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return std::string("file://") + path;
  }
  return {};
}

void reportMessages(Application& app) {
  for (const UserMessage& m : app.takeMessages()) {
    std::fprintf(stderr, "vantrel: %s: %s\n", m.title.c_str(), m.text.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string notebookArg;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("vantrel %s\n", kVersion);
      return 0;
    }
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      printUsage();
      return 0;
    }
    if (argv[i][0] == '-') {
      std::fprintf(stderr, "vantrel: unknown option %s\n", argv[i]);
      printUsage();
      return 2;
    }
    notebookArg = argv[i];
  }

  SingleInstance instance;
  std::string why;
  if (instance.acquire({}, &why) == SingleInstance::Role::Secondary) {
    std::puts("Vantrel is already running; its window has been brought to the front.");
    return 0;
  }

  FileKeyValueStore store(defaultKeyValueFile());
  WString title = toWString(std::string(kProgramName) + kMakerSuffix);
  std::unique_ptr<SdlWindow> window = SdlWindow::open(title, readPlacement(store), &why);
  if (!window) {
    std::fprintf(stderr, "vantrel: ERROR: %s\n", why.c_str());
    return 1;
  }

  Engine engine;
  Application app(store, engine.evaluator(), programFolder(), documentsFolder());
  app.setCancelPoll([&window] { return window->escapePressed(); });
  app.startUp();

  ScreenFonts fonts;
  double scale = window->scale();
  if (!fonts.load(fontScale(scale, app.fontSize()), &why)) {
    std::fprintf(stderr, "vantrel: ERROR: %s\n", why.c_str());
    app.shutDown();
    return 1;
  }
  NotebookScreen screen(app, *window, fonts.fonts(), scale);
  VariableCatalog catalog(app.variables(), app.settings());
  screen.setCatalogSource(&catalog);
  screen.setOpenUrl(openWebPage);
  screen.setManualUrl(manualUrl());
  screen.setFontSizeChanged([&](int size) {
    if (fonts.load(fontScale(scale, size), &why)) screen.setFonts(fonts.fonts(), scale);
  });
  if (!notebookArg.empty()) app.openNotebook(FilePath(notebookArg));
  // The first start leads the user through "Basics".
  screen.startTutorialAtFirstStart();

  screen.render();
  while (!screen.quitRequested()) {
    // An animation on the graph shown wakes the loop once per timer period.
    const int period = screen.timerPeriod();
    std::optional<InputEvent> event = window->nextEvent(period > 0 ? period : 250);
    if (instance.raiseRequested()) window->raise();
    // The recovery copy follows changes within about a second.
    app.recoveryTick(window->ticks());
    if (screen.tick(window->ticks()) && !event) screen.render();
    if (!event) continue;
    do {
      screen.handle(*event);
      if (event->type == InputType::Resized && window->scale() != scale) {
        scale = window->scale();
        if (fonts.load(fontScale(scale, app.fontSize()), &why)) screen.setFonts(fonts.fonts(), scale);
      }
    } while (!screen.quitRequested() && (event = window->nextEvent(0)));
    screen.render();
    app.recoveryTick(window->ticks());
  }

  writePlacement(store, window->placement());
  bool saved = app.shutDown();
  reportMessages(app);
  return saved ? 0 : 1;
}
