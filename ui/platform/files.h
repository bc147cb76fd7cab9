// Files and folders: the program's folders, folder listing, whole-file reads
// and atomic writes.
//
// Folders follow the XDG base directories: the program's folder (settings,
// backups, the user's code files) is the data home's "vantrel", the key-value
// store lives in the config home, histories in the state home, and screenshots
// go to the documents folder's "Vantrel". Setting VANTREL_HOME puts all of
// them under that one folder, so tests and trial runs never touch the user's
// own files.
//
// Every save goes through AtomicFileWriter: the bytes go to a temporary file in
// the target's folder, are flushed to the disk and only then renamed over the
// target, so a failed or interrupted save always leaves the previous copy.
#pragma once

#include "core/wstring.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

using FilePath = std::filesystem::path;

// The program's own folder: $VANTREL_HOME, or $XDG_DATA_HOME/vantrel
// (default ~/.local/share/vantrel). Not created here: see createFolder.
FilePath programFolder();
// $VANTREL_HOME/config, or $XDG_CONFIG_HOME/vantrel (default ~/.config/vantrel).
FilePath configFolder();
// $VANTREL_HOME/state, or $XDG_STATE_HOME/vantrel (default ~/.local/state/vantrel).
FilePath stateFolder();
// The user's documents folder followed by "Vantrel": $VANTREL_HOME/Documents/Vantrel,
// or XDG_DOCUMENTS_DIR (environment, then user-dirs.dirs, then ~/Documents).
FilePath documentsFolder();

// The folders of data installed with the program ("math.vtc"): "vantrel" in
// each absolute entry of $XDG_DATA_DIRS (default /usr/local/share:/usr/share),
// in that order of preference.
std::vector<FilePath> sharedDataFolders();
// The folder of the running program's executable; empty when it is unknown.
FilePath executableFolder();
// The first existing regular file called `name` in the program's folder (so a
// copy there overrides the installed one), next to the executable (the build
// tree's copy), in the share folder of the executable's installation
// (bin/../share/vantrel), then in the shared data folders; empty when there
// is none.
FilePath findDataFile(std::string_view name);

// Creates the folder and its missing parents. True when it exists afterwards.
bool createFolder(const FilePath& folder, std::string* whyNot = nullptr);

// The regular files of `folder` whose names match the shell pattern `pattern`
// ("*.vtc"; letter case is ignored, as users of the pattern expect), sorted by
// name. An unreadable or missing folder gives an empty list.
std::vector<FilePath> listFiles(const FilePath& folder, std::string_view pattern);

// The subfolders of `folder` (hidden ones left out), sorted by name: what a
// file dialog shows above the files.
std::vector<FilePath> listFolders(const FilePath& folder);

// The user's home folder ($HOME, else the password database).
FilePath homeFolder();

// Reads the whole file into `bytes`. Fails, without allocating, when the file
// is larger than `maxBytes`, so a hostile file cannot exhaust memory.
bool readFile(const FilePath& path, std::string& bytes, std::size_t maxBytes,
              std::string* whyNot = nullptr);

// Writes `bytes` as the new content of `path` atomically (see AtomicFileWriter).
bool writeFileAtomically(const FilePath& path, std::string_view bytes,
                         std::string* whyNot = nullptr);

// A file being replaced: open() creates a temporary file next to the target,
// write() appends to it, commit() flushes it to the disk and renames it over
// the target. Until commit() succeeds the target is untouched; a writer that
// is abandoned or destroyed uncommitted removes its temporary file.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  ~AtomicFileWriter() { abandon(); }

  bool open(const FilePath& path, std::string* whyNot = nullptr);
  bool write(std::string_view bytes, std::string* whyNot = nullptr);
  bool commit(std::string* whyNot = nullptr);
  void abandon();
  bool isOpen() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
  FilePath m_target;     // the file being replaced (symbolic links resolved)
  FilePath m_temporary;  // where the bytes go until commit
  bool m_writeFailed = false;
};

// Paths inside saved text (settings, notebooks) are kept as their file-system
// bytes, one character per byte, so that every path survives the archive's
// 8-bit text unchanged.
WString pathToText(const FilePath& path);
FilePath textToPath(WStringView text);

}  // namespace vantrel
