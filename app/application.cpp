#include "app/application.h"

#include "app/code_file.h"
#include "app/page_kind_choice.h"
#include "app/tutorial_session.h"
#include "lang/code_file_registry.h"
#include "ui/platform/key_value_store.h"

#include <algorithm>

namespace vantrel {

Application::Application(KeyValueStore& store, EntryEvaluator& evaluator, FilePath programFolder,
                         FilePath documentsFolder)
    : m_store(store),
      m_evaluator(evaluator),
      m_programFolder(std::move(programFolder)),
      m_documentsFolder(std::move(documentsFolder)),
      m_dialogFolder(m_documentsFolder),
      m_tutorials(std::make_unique<TutorialSession>(*this)) {}

Application::~Application() = default;

void Application::setFontSize(int size) { m_fontSize = std::clamp(size, kMinFontSize, kMaxFontSize); }

void Application::message(std::string title, std::string text) {
  m_messages.push_back({std::move(title), std::move(text)});
}

std::vector<UserMessage> Application::takeMessages() {
  std::vector<UserMessage> out;
  out.swap(m_messages);
  return out;
}

Notebook::Evaluate Application::evaluationCallback() {
  return [this](Entry& e) {
    EvaluationContext context;
    context.notebook = &m_notebook;
    context.settings = &m_settings;
    context.variables = &m_variables;
    context.cancelRequested = m_cancelPoll;
    context.smartSolve = m_settings.smartSolve;
    context.documentsFolder = m_documentsFolder;
    m_evaluator.evaluate(e, context);
    return e.result.status;
  };
}

void Application::startUp() {
  setFontSize(m_store.read(kFontSizeKey).value_or(0));
  std::string why;
  if (!createFolder(m_programFolder, &why)) message("ERROR", why);
  Settings settings;
  readSettings(m_programFolder / kSettingsFileName, settings);
  applySettings(settings);
  loadCodeFiles();

  // Crash guard: a run that did not end normally left "Crash" = 1.
  std::optional<int32_t> crash = m_store.read(kCrashKey);
  m_crashGuardTripped = crash.has_value() && *crash != 0;
  if (!m_crashGuardTripped) m_store.write(kCrashKey, 1);

  FilePath path;
  m_pendingOnDisk = m_settings.pendingPath;
  bool fromPending = !m_settings.pendingPath.empty();
  if (fromPending) {
    m_settings.currentPath = m_settings.pendingPath;
    path = m_programFolder / kBackup02;
    // Without a readable copy the notebook's own file is the best there is.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
      fromPending = false;
      path = textToPath(m_settings.currentPath);
    }
  } else {
    path = textToPath(m_settings.currentPath);
  }
  m_notebook.reset();
  if (!path.empty()) {
    Notebook::Evaluate evaluate;
    if (!m_crashGuardTripped) evaluate = evaluationCallback();
    std::string whyNot;
    if (m_notebook.load(path, evaluate, &whyNot)) {
      if (fromPending) m_notebook.setPath(textToPath(m_settings.currentPath));
      m_dialogFolder = m_notebook.path().parent_path();
    } else {
      m_notebook.reset();
      // A notebook that was never saved is not missed; report only real damage.
      std::error_code ec;
      if (std::filesystem::exists(path, ec)) message("Vantrel Mathematics", whyNot);
    }
  }
  m_notebook.setEvaluateAllOnOpen(m_settings.autoEvaluate);
}

bool Application::shutDown() {
  // A tutorial running at the end gives the user's notebook back first.
  m_tutorials->end();
  bool ok = m_store.write(kFontSizeKey, m_fontSize);
  m_settings.tutorialAtStart = false;
  FilePath path = m_notebook.path();
  if (path.empty()) path = m_programFolder / kBackup00;
  createFolder(m_programFolder);
  std::string why;
  bool notebookSaved = m_notebook.save(path, &why);
  if (!notebookSaved) {
    message("SHUTDOWN ERROR", why);
    ok = false;
  }
  // A notebook that could not be saved stays recoverable from its copy.
  m_settings.pendingPath = notebookSaved ? WString() : m_pendingOnDisk;
  m_settings.currentPath = pathToText(m_notebook.path());
  if (!writeSettings(m_programFolder / kSettingsFileName, m_settings, &why)) {
    message("SHUTDOWN ERROR", why);
    ok = false;
  }
  // The run ended normally even when a file could not be written: the
  // crash guard is about killed runs, not full disks. The recovery copy is
  // dropped only once the notebook itself is safe.
  if (notebookSaved) {
    std::error_code ec;
    std::filesystem::remove(m_programFolder / kBackup02, ec);
  }
  m_store.write(kCrashKey, 0);
  codeFileRegistry().clear();
  return ok;
}

void Application::loadCodeFiles() {
  // The math library first, then every code file of the program's folder
  // (where "Compile..." puts them), each once.
  loadStartupCodeFiles(m_programFolder, m_settings.includeMathLibrary,
                       [this](const std::string& why) { message("Vantrel Mathematics", why); });
}

void Application::applySettings(const Settings& settings) {
  m_settings = settings;
  m_notebook.setDecimalsByDefault(m_settings.numberMode == 1);
  m_notebook.setEvaluateAllOnOpen(m_settings.autoEvaluate);
  applyEvaluationModes(m_settings);
}

WString Application::title() const {
  const FilePath& path = m_notebook.path();
  if (path.empty() || isBackupName(path)) return toWString(std::string(kProgramName) + kMakerSuffix);
  return toWString(kProgramName) + u" - " + pathToText(path.filename());
}

void Application::newNotebook() {
  m_notebook.reset();
  m_variables.removeAll();  // a new notebook starts without variables
  m_settings.pendingPath.clear();
  m_settings.currentPath.clear();
}

bool Application::openNotebook(const FilePath& path) {
  std::string why;
  // The opened notebook's entries are evaluated on a table of their own.
  m_variables.removeAll();
  if (m_notebook.load(path, evaluationCallback(), &why)) {
    m_dialogFolder = path.parent_path();
    m_settings.currentPath = pathToText(path);
    return true;
  }
  // The failed file gives a new notebook; the one being replaced is first
  // saved as shut-down would save it, so no work is lost to a bad file.
  FilePath keep = m_notebook.path().empty() ? m_programFolder / kBackup00 : m_notebook.path();
  createFolder(m_programFolder);
  std::string keptWhy;
  if (m_notebook.save(keep, &keptWhy)) why += "\nThe previous notebook was saved as " + keep.string() + ".";
  m_notebook.reset();
  m_settings.currentPath.clear();
  message("Vantrel Mathematics", why);
  return false;
}

bool Application::needsName() const {
  const FilePath& path = m_notebook.path();
  return path.empty() || path.filename() == kBackup00;
}

bool Application::save() {
  if (needsName()) return false;
  return saveAs(m_notebook.path());
}

bool Application::saveAs(const FilePath& path) {
  FilePath target = path;
  if (!isNotebookPath(target)) target += kNotebookExtension;
  std::string why;
  if (!m_notebook.save(target, &why)) {
    message("Vantrel Mathematics", why);
    return false;
  }
  m_settings.pendingPath.clear();
  m_settings.currentPath = pathToText(target);
  m_dialogFolder = target.parent_path();
  return true;
}

void Application::evaluate(int index, bool smartSolve) {
  if (index < 0 || index >= entries().count()) return;
  EvaluationContext context;
  context.notebook = &m_notebook;
  context.settings = &m_settings;
  context.variables = &m_variables;
  context.cancelRequested = m_cancelPoll;
  context.smartSolve = smartSolve;
  context.documentsFolder = m_documentsFolder;
  m_evaluator.evaluate(entries().at(index), context);
}

void Application::solveSelected() {
  ++m_solvedCount;
  evaluateSelected(m_settings.smartSolve);
}

void Application::plotSelected() {
  ++m_plottedCount;
  evaluateSelected(false);
}

void Application::evaluateSelected(bool smartSolve) {
  EntryList& list = entries();
  int index = list.selected();
  if (index < 0) return;
  evaluate(index, smartSolve);
  for (int i = index + 1; i < list.count(); ++i) {
    if (list.at(i).displayFlag) {
      list.select(i);
      return;
    }
  }
  if (index == list.count() - 1) list.insert(list.count(), m_notebook.makeEntry());
}

void Application::insertEntry(int type) {
  EntryList& list = entries();
  list.insert(std::max(list.selected(), 0), m_notebook.makeEntry(type));
}

bool Application::choosePageKind(int kind) {
  const int index = entries().selected();
  Entry* entry = entries().selectedEntry();
  if (entry == nullptr) return false;
  switch (pickPageKind(*entry, kind)) {
    case KindPicked::Done: return false;
    case KindPicked::Evaluate: evaluate(index, m_settings.smartSolve); return false;
    // A graph is evaluated as with the "Plot" key: without Smart Solve.
    case KindPicked::Graph: evaluate(index, false); return true;
  }
  return false;
}

void Application::insertEntryOfKind(int kind) {
  insertEntry();
  choosePageKind(kind);
}

void Application::deleteEntry() {
  EntryList& list = entries();
  if (list.count() <= 1) {
    newNotebook();
    return;
  }
  list.remove(list.selected());
}

bool Application::cutEntry() {
  EntryList& list = entries();
  if (list.count() <= 1 || list.selectedEntry() == nullptr) return false;
  m_keptEntry = std::make_unique<Entry>(*list.selectedEntry());
  list.remove(list.selected());
  return true;
}

bool Application::copyEntry() {
  EntryList& list = entries();
  if (list.count() <= 1 || list.selectedEntry() == nullptr) return false;
  m_keptEntry = std::make_unique<Entry>(*list.selectedEntry());
  // A copy is a new entry: it must not share the original's id.
  m_keptEntry->id = m_notebook.makeEntry()->id;
  return true;
}

bool Application::pasteEntry() {
  if (!m_keptEntry) return false;
  entries().insert(std::max(entries().selected(), 0), std::move(m_keptEntry));
  return true;
}

bool Application::recoveryTick(uint64_t nowMs) {
  // The copy of a parked notebook stays as it was parked: a tutorial's
  // notebook must never take its place.
  if (!m_recoveryDue || m_parked) return false;
  if (m_recoveryWritten && nowMs - m_lastRecoveryMs < kRecoveryIntervalMs) return false;
  m_lastRecoveryMs = nowMs;
  m_recoveryWritten = true;
  return writeRecoveryCopy();
}

bool Application::writeRecoveryCopy() {
  m_recoveryDue = false;
  // The copy first, then the settings that point at it, so the pending path
  // never names a copy that is not there.
  std::string why;
  createFolder(m_programFolder);
  bool ok = m_notebook.saveCopy(m_programFolder / kBackup02, &why);
  WString pending =
      pathToText(m_notebook.path().empty() ? m_programFolder / kBackup00 : m_notebook.path());
  if (ok && pending != m_pendingOnDisk) {
    Settings onDisk = m_settings;
    onDisk.pendingPath = pending;
    onDisk.currentPath = pending;
    ok = writeSettings(m_programFolder / kSettingsFileName, onDisk, &why);
    if (ok) m_pendingOnDisk = pending;
  }
  if (!ok && !m_recoveryFailed) {
    message("Vantrel Mathematics", "The recovery copy of the notebook cannot be written: " + why);
  }
  m_recoveryFailed = !ok;
  return ok;
}

FilePath Application::nextScreenshotPath() {
  createFolder(m_documentsFolder);
  return m_documentsFolder / (std::to_string(m_screenshotCounter++) + ".png");
}

}  // namespace vantrel
