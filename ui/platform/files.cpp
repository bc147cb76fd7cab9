/*
 * Finds the program's folders and data files on a POSIX system and reads and writes files with
 * checks. Folder lookups prefer $VANTREL_HOME, then XDG variables holding absolute paths, then
 * defaults under the home folder. findDataFile searches the program folder, the executable's
 * folder and its ../share, then the shared data folders. readFile bounds how much it reads.
 * AtomicFileWriter writes to a hidden temporary beside the target and renames it over the target;
 * open, write and commit must run in that order, and a failed commit removes the temporary.
 */
#include "ui/platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <fnmatch.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {
namespace {

constexpr char kProgramFolderName[] = "vantrel";
constexpr char kDocumentsSubfolder[] = "Vantrel";
// user-dirs.dirs is a handful of lines; anything larger is not that file.
constexpr std::size_t kMaxUserDirsBytes = 64 * 1024;
// Room for "." and ".XXXXXX" within the usual 255-byte name limit.
constexpr std::size_t kMaxTemporaryBase = 200;

// Reasons are written only when the caller passed a non-null pointer; every failure path below
// reports through these two helpers.
void setWhy(std::string* whyNot, const std::string& what) {
  if (whyNot) *whyNot = what;
}

void setWhyErrno(std::string* whyNot, const std::string& what, int error) {
  if (whyNot) *whyNot = what + ": " + std::strerror(error);
}

// A non-empty environment value, or nullptr.
const char* environment(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}


// $VANTREL_HOME made absolute, or an empty path when it is not set.
FilePath vantrelHome() {
  const char* value = environment("VANTREL_HOME");
  if (!value) return {};
  std::error_code error;
  FilePath absolute = std::filesystem::absolute(value, error);
  // If absolute() fails, the value is returned exactly as given rather than dropped.
  return error ? FilePath(value) : absolute;
}

// An XDG base folder: the variable when it holds an absolute path (relative
// values are invalid and ignored), otherwise the default under the home folder.
FilePath xdgFolder(const char* variable, const FilePath& defaultUnderHome) {
  if (const char* value = environment(variable); value && value[0] == '/') return value;
  return homeFolder() / defaultUnderHome;
}

// The value of XDG_DOCUMENTS_DIR in user-dirs.dirs: a quoted "$HOME/..." or
// absolute path. Empty when the file or the line is missing or malformed.
FilePath documentsFromUserDirs() {
  std::string content;
  FilePath file = xdgFolder("XDG_CONFIG_HOME", ".config") / "user-dirs.dirs";
  if (!readFile(file, content, kMaxUserDirsBytes)) return {};
  // The key includes the opening quote, so only the quoted form is read; an unquoted
  // XDG_DOCUMENTS_DIR=/x line never matches and is skipped.
  constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=\"";
  std::string_view rest = content;
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // With no newline left this is the last line, and the loop ends after it.
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (!line.starts_with(kKey)) continue;
    line.remove_prefix(kKey.size());
    std::size_t close = line.find('"');
    // The first matching line decides: a missing closing quote or an unsupported form returns
    // empty instead of looking further down.
    if (close == std::string_view::npos) return {};
    std::string_view value = line.substr(0, close);
    // Six is the length of "$HOME/"; "$HOME/Docs" becomes homeFolder()/"Docs".
    if (value.starts_with("$HOME/")) return homeFolder() / std::string(value.substr(6));
    if (value == "$HOME") return homeFolder();
    if (value.starts_with("/")) return std::string(value);
    return {};
  }
  return {};
}

mode_t currentUmask() {
  // The umask can only be read by setting it, so it is set to 0 and restored at once.
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

bool writeAll(int fd, std::string_view bytes, int& error) {
  while (!bytes.empty()) {
    // write may take fewer bytes than asked; the loop continues with the rest and retries after
    // EINTR.
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

FilePath homeFolder() {
  // A non-empty HOME wins, then the password database; /tmp is the last resort, so a path is
  // always returned.
  if (const char* home = environment("HOME")) return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
    return entry->pw_dir;
  return "/tmp";
}

FilePath programFolder() {
  // With VANTREL_HOME set, it is the program folder itself, and config, state and documents sit
  // under it.
  if (FilePath home = vantrelHome(); !home.empty()) return home;
  return xdgFolder("XDG_DATA_HOME", ".local/share") / kProgramFolderName;
}

FilePath configFolder() {
  if (FilePath home = vantrelHome(); !home.empty()) return home / "config";
  return xdgFolder("XDG_CONFIG_HOME", ".config") / kProgramFolderName;
}

FilePath stateFolder() {
  if (FilePath home = vantrelHome(); !home.empty()) return home / "state";
  return xdgFolder("XDG_STATE_HOME", ".local/state") / kProgramFolderName;
}

FilePath documentsFolder() {
  if (FilePath home = vantrelHome(); !home.empty()) return home / "Documents" / kDocumentsSubfolder;
  // An absolute XDG_DOCUMENTS_DIR in the environment comes before user-dirs.dirs; every branch
  // adds the Vantrel subfolder.
  if (const char* value = environment("XDG_DOCUMENTS_DIR"); value && value[0] == '/')
    return FilePath(value) / kDocumentsSubfolder;
  FilePath documents = documentsFromUserDirs();
  if (documents.empty()) documents = homeFolder() / "Documents";
  return documents / kDocumentsSubfolder;
}

std::vector<FilePath> sharedDataFolders() {
  // This is the default when XDG_DATA_DIRS is unset or empty. Relative and empty entries are
  // skipped: in "/opt/share::data" only /opt/share is kept.
  std::string_view list = "/usr/local/share:/usr/share";
  if (const char* value = environment("XDG_DATA_DIRS")) list = value;
  std::vector<FilePath> folders;
  while (!list.empty()) {
    std::size_t colon = list.find(':');
    std::string_view entry = list.substr(0, colon);
    list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
    if (entry.starts_with("/")) folders.push_back(FilePath(std::string(entry)) / kProgramFolderName);
  }
  return folders;
}

FilePath executableFolder() {
  std::error_code error;
  // On error no folder is returned, and findDataFile then skips both folders based on the
  // executable.
  FilePath self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? FilePath() : self.parent_path();
}

FilePath findDataFile(std::string_view name) {
  // The order is the priority: the first folder holding a regular file of that name wins.
  std::vector<FilePath> folders{programFolder()};
  if (FilePath bin = executableFolder(); !bin.empty()) {
    folders.push_back(bin);
    folders.push_back(bin.parent_path() / "share" / kProgramFolderName);
  }
  for (FilePath& folder : sharedDataFolders()) folders.push_back(std::move(folder));
  for (const FilePath& folder : folders) {
    std::error_code error;
    FilePath candidate = folder / std::string(name);
    // An error counts as not found, so the search moves on to the next folder.
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  return {};
}

bool createFolder(const FilePath& folder, std::string* whyNot) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // Success is judged by the folder existing afterwards, so a folder that already existed, or one
  // another process just created, still returns true.
  if (std::filesystem::is_directory(folder)) return true;
  setWhy(whyNot, "Could not create the folder " + folder.string() +
                     (error ? ": " + error.message() : std::string{}));
  return false;
}

std::vector<FilePath> listFiles(const FilePath& folder, std::string_view pattern) {
  std::vector<FilePath> files;
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  if (error) return files;
  const std::string patternText(pattern);
  // An error while advancing stops the listing, and what was collected so far is kept.
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) break;
    if (!it->is_regular_file(error)) continue;
    std::string name = it->path().filename().string();
    // FNM_PERIOD: hidden files, among them unfinished saves, never match "*".
    if (fnmatch(patternText.c_str(), name.c_str(), FNM_PERIOD | FNM_CASEFOLD) == 0)
      files.push_back(it->path());
  }
  // Sorting by file name alone makes the order independent of the directory's own order.
  std::sort(files.begin(), files.end(),
            [](const FilePath& a, const FilePath& b) { return a.filename() < b.filename(); });
  return files;
}

std::vector<FilePath> listFolders(const FilePath& folder) {
  std::vector<FilePath> folders;
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  if (error) return folders;
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) break;
    if (!it->is_directory(error)) continue;
    // Folders whose names start with a dot are treated as hidden and skipped.
    if (it->path().filename().string().starts_with(".")) continue;
    folders.push_back(it->path());
  }
  std::sort(folders.begin(), folders.end(),
            [](const FilePath& a, const FilePath& b) { return a.filename() < b.filename(); });
  return folders;
}

bool readFile(const FilePath& path, std::string& bytes, std::size_t maxBytes, std::string* whyNot) {
  // O_NONBLOCK keeps a named pipe from blocking the open; it is refused below.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    setWhyErrno(whyNot, "Could not open " + path.string(), errno);
    return false;
  }
  struct stat info {};
  // fstat on the open descriptor checks the very file that is read, not a path that might have
  // changed since.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    setWhy(whyNot, path.string() + " is not a regular file");
    return false;
  }
  // This is a first rejection only; the read loop enforces maxBytes again in case the file grew.
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    ::close(fd);
    setWhy(whyNot, path.string() + " is too large");
    return false;
  }
  // One byte beyond the expected size notices a file that grew since fstat.
  std::string content;
  content.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t filled = 0;
  for (;;) {
    // A full buffer already past maxBytes means the file is too large; otherwise it doubles, up to
    // maxBytes+1. For size 10 and maxBytes 100 the buffer goes 11, 22, 44, 88, 101, and filling
    // 101 fails.
    if (filled == content.size()) {
      if (content.size() > maxBytes) {
        ::close(fd);
        setWhy(whyNot, path.string() + " is too large");
        return false;
      }
      content.resize(std::min(maxBytes + 1, content.size() * 2));
    }
    ssize_t got = ::read(fd, content.data() + filled, content.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      ::close(fd);
      setWhyErrno(whyNot, "Could not read " + path.string(), error);
      return false;
    }
    // A read of zero bytes is end of file.
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  ::close(fd);
  // The buffer is cut to the bytes actually read, which may be fewer than st_size if the file
  // shrank.
  content.resize(filled);
  bytes = std::move(content);
  return true;
}

bool writeFileAtomically(const FilePath& path, std::string_view bytes, std::string* whyNot) {
  AtomicFileWriter writer;
  // Each step runs only if the one before succeeded, and each fills whyNot on failure.
  return writer.open(path, whyNot) && writer.write(bytes, whyNot) && writer.commit(whyNot);
}

bool AtomicFileWriter::open(const FilePath& path, std::string* whyNot) {
  // Any earlier unfinished temporary is discarded first, so one writer can be opened again.
  abandon();
  std::error_code error;
  // Saving through a symbolic link replaces the file it points to, not the link.
  m_target = path;
  if (std::filesystem::is_symlink(path, error)) {
    // weakly_canonical follows the link even when its final target does not exist yet; on error
    // the link path itself is kept.
    FilePath resolved = std::filesystem::weakly_canonical(path, error);
    if (!error) m_target = resolved;
  }
  // A path such as "dir/" has an empty filename and is refused.
  if (m_target.filename().empty()) {
    setWhy(whyNot, path.string() + " is not a file name");
    return false;
  }
  FilePath folder = m_target.parent_path();
  if (folder.empty()) folder = ".";
  // The temporary name must stay within the file system's name limit even
  // for a target whose own name is near it.
  std::string base = m_target.filename().string().substr(0, kMaxTemporaryBase);
  // For notes.vnb this gives .notes.vnb.XXXXXX in the same folder, so the rename stays on one file
  // system, and the leading dot keeps listFiles from showing it.
  std::string pattern = (folder / ("." + base + ".XXXXXX")).string();
  // mkostemp replaces the six X's in pattern with a unique suffix and creates that file
  // exclusively.
  int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    setWhyErrno(whyNot, "Could not write to the folder " + folder.string(), errno);
    return false;
  }
  // The new copy keeps the permissions of the old one, or gets the ordinary
  // permissions of a new file (mkostemp makes it private to the owner).
  struct stat old {};
  // 07777 keeps the permission and set-id bits; with umask 022 a new file gets 0644.
  mode_t mode = ::stat(m_target.c_str(), &old) == 0 ? (old.st_mode & 07777)
                                                      : (0666 & ~currentUmask());
  fchmod(fd, mode);
  m_fd = fd;
  // The temporary's name is kept so abandon can unlink it.
  m_temporary = pattern;
  m_writeFailed = false;
  return true;
}

bool AtomicFileWriter::write(std::string_view bytes, std::string* whyNot) {
  // After one failed write, further writes are refused, so a partly written temporary is never
  // committed.
  if (m_fd < 0 || m_writeFailed) {
    setWhy(whyNot, "The file is not open for writing");
    return false;
  }
  int error = 0;
  if (!writeAll(m_fd, bytes, error)) {
    m_writeFailed = true;
    setWhyErrno(whyNot, "Could not write " + m_target.string(), error);
    return false;
  }
  return true;
}

bool AtomicFileWriter::commit(std::string* whyNot) {
  // Every failure below calls abandon, which removes the temporary and leaves the target as it
  // was.
  if (m_fd < 0 || m_writeFailed) {
    setWhy(whyNot, "Could not write " + m_target.string());
    abandon();
    return false;
  }
  // fsync before rename makes the data durable before the target's name points to it.
  if (fsync(m_fd) != 0) {
    setWhyErrno(whyNot, "Could not write " + m_target.string(), errno);
    abandon();
    return false;
  }
  int fd = m_fd;
  // m_fd is cleared before close so that abandon cannot close the same descriptor a second time if
  // close fails.
  m_fd = -1;
  if (::close(fd) != 0) {
    setWhyErrno(whyNot, "Could not write " + m_target.string(), errno);
    abandon();
    return false;
  }
  if (std::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
    setWhyErrno(whyNot, "Could not replace " + m_target.string(), errno);
    abandon();
    return false;
  }
  // Once renamed, the temporary name is cleared so a later abandon cannot unlink the new target.
  m_temporary.clear();
  // Make the rename itself durable; a failure here loses nothing.
  FilePath folder = m_target.parent_path();
  if (folder.empty()) folder = ".";
  int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    fsync(folderFd);
    ::close(folderFd);
  }
  return true;
}

void AtomicFileWriter::abandon() {
  if (m_fd >= 0) {
    ::close(m_fd);
    m_fd = -1;
  }
  if (!m_temporary.empty()) {
    ::unlink(m_temporary.c_str());
    m_temporary.clear();
  }
  // Clearing the failure flag leaves the writer ready for another open.
  m_writeFailed = false;
}

WString pathToText(const FilePath& path) {
  // Each byte becomes one character from 0 to 255, so a path that is not valid UTF-8 survives the
  // round trip through textToPath.
  const std::string& bytes = path.native();
  WString text;
  text.reserve(bytes.size());
  for (char c : bytes) text.push_back(static_cast<WChar>(static_cast<unsigned char>(c)));
  return text;
}

FilePath textToPath(WStringView text) {
  // Text with characters above 255 did not come from pathToText: it is
  // ordinary Unicode text, and the file system takes it as UTF-8.
  if (std::any_of(text.begin(), text.end(), [](WChar c) { return c > 255; }))
    return FilePath(toUtf8(text));
  std::string bytes;
  bytes.reserve(text.size());
  // Characters 0..255 go back to the same bytes, undoing pathToText; byte 0xE9 becomes character
  // 233 and then byte 0xE9 again.
  for (WChar c : text) bytes.push_back(static_cast<char>(c));
  return FilePath(bytes);
}

}  // namespace vantrel
