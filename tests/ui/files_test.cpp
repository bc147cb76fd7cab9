/*
 * Tests the platform file helpers, each in a fresh temporary folder: folder lookup from
 * VANTREL_HOME and the XDG variables, the order data files are searched in, creating and listing
 * folders, size-bounded reads, atomic writes and turning paths into text and back. The Files
 * fixture creates the folder in SetUp and deletes it in TearDown, and names() lets a test check
 * that no temporary file was left behind. Environment records each variable before its first
 * change and restores it when the test ends, so one test's variables never reach the next.
 */
#include "ui/platform/files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Binary mode and copying the whole stream buffer give the exact bytes, with no newline
// translation.
std::string fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Truncating makes a shorter write replace the older contents rather than overlay them.
void putFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Sets environment variables for one test and restores them afterwards.
class Environment {
 public:
  void set(const char* name, const char* value) {
    // Only the first set of a name records its old value, so setting a variable twice still
    // restores what it held before the test.
    if (!m_saved.count(name)) {
      const char* old = std::getenv(name);
      m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    // A null value means the variable is unset.
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~Environment() {
    for (const auto& [name, value] : m_saved) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }

 private:
  // nullopt marks a variable that did not exist before, so the destructor unsets it instead of
  // setting it to an empty string.
  std::map<std::string, std::optional<std::string>> m_saved;
};

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel runs and different tests apart; remove_all
    // first clears anything a crashed earlier run left.
    m_folder = fs::temp_directory_path() /
               ("vantrel-files-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
  }
  void TearDown() override { fs::remove_all(m_folder); }
  // Sorted because directory_iterator gives no fixed order.
  std::vector<std::string> names() const {
    std::vector<std::string> result;
    for (const auto& entry : fs::directory_iterator(m_folder))
      result.push_back(entry.path().filename().string());
    std::sort(result.begin(), result.end());
    return result;
  }
  fs::path m_folder;
};

TEST_F(Files, FoldersFollowVantrelHomeThenXdg) {
  Environment env;
  env.set("VANTREL_HOME", m_folder.c_str());
  EXPECT_EQ(programFolder(), m_folder);
  EXPECT_EQ(configFolder(), m_folder / "config");
  EXPECT_EQ(stateFolder(), m_folder / "state");
  EXPECT_EQ(documentsFolder(), m_folder / "Documents" / "Vantrel");

  // With VANTREL_HOME cleared, "vantrel" is appended to the absolute XDG values. The relative
  // XDG_STATE_HOME is ignored, so the state folder falls back to HOME/.local/state.
  env.set("VANTREL_HOME", nullptr);
  env.set("HOME", m_folder.c_str());
  env.set("XDG_DATA_HOME", "/xdg/data");
  env.set("XDG_CONFIG_HOME", (m_folder / "cfg").c_str());
  env.set("XDG_STATE_HOME", "relative/state");  // invalid: relative values are ignored
  env.set("XDG_DOCUMENTS_DIR", nullptr);
  EXPECT_EQ(programFolder(), fs::path("/xdg/data/vantrel"));
  EXPECT_EQ(configFolder(), m_folder / "cfg" / "vantrel");
  EXPECT_EQ(stateFolder(), m_folder / ".local/state/vantrel");
  EXPECT_EQ(documentsFolder(), m_folder / "Documents" / "Vantrel");

  // The documents folder named in user-dirs.dirs, then by the environment.
  fs::create_directories(m_folder / "cfg");
  // The $HOME in the file expands to the HOME set above, so the documents folder becomes
  // m_folder/Dokumente.
  putFile(m_folder / "cfg" / "user-dirs.dirs",
          "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
          "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  EXPECT_EQ(documentsFolder(), m_folder / "Dokumente" / "Vantrel");
  // The environment variable wins over user-dirs.dirs.
  env.set("XDG_DOCUMENTS_DIR", "/docs");
  EXPECT_EQ(documentsFolder(), fs::path("/docs/Vantrel"));
}

TEST_F(Files, DataFilesComeFromTheProgramFolderThenTheSharedOnes) {
  Environment env;
  env.set("VANTREL_HOME", (m_folder / "home").c_str());
  // The relative first entry is dropped, which leaves two folders with "one" first.
  env.set("XDG_DATA_DIRS", (std::string("relative:") + (m_folder / "one").string() + ":" +
                            (m_folder / "two").string()).c_str());
  ASSERT_EQ(sharedDataFolders().size(), 2u);
  EXPECT_EQ(sharedDataFolders()[0], m_folder / "one" / "vantrel");
  // No folder has the file yet, so the result is an empty path.
  EXPECT_TRUE(findDataFile("math.vtc").empty());
  fs::create_directories(m_folder / "two" / "vantrel");
  putFile(m_folder / "two" / "vantrel" / "math.vtc", "x");
  EXPECT_EQ(findDataFile("math.vtc"), m_folder / "two" / "vantrel" / "math.vtc");
  fs::create_directories(m_folder / "home");
  // A copy in the program folder wins over the one in a shared folder.
  putFile(m_folder / "home" / "math.vtc", "mine");
  EXPECT_EQ(findDataFile("math.vtc"), m_folder / "home" / "math.vtc");

  env.set("XDG_DATA_DIRS", nullptr);
  EXPECT_EQ(sharedDataFolders().back(), fs::path("/usr/share/vantrel"));
}

TEST_F(Files, CreateAndListFolders) {
  fs::path nested = m_folder / "a" / "b";
  EXPECT_TRUE(createFolder(nested));
  EXPECT_TRUE(createFolder(nested));  // already there
  putFile(m_folder / "a" / "file", "x");
  std::string why;
  // Fails because "file" is a regular file in the middle of the path, and the reason is written to
  // why.
  EXPECT_FALSE(createFolder(m_folder / "a" / "file" / "c", &why));
  EXPECT_FALSE(why.empty());

  // Only B.VTC and math.vtc should match "*.vtc". Matching ignores case and covers the whole name.
  // The hidden file and the folder are left out, and results come back sorted.
  for (const char* name : {"math.vtc", "B.VTC", "a.vtc.txt", ".hidden.vtc", "notes.vt"})
    putFile(m_folder / name, "x");
  fs::create_directories(m_folder / "folder.vtc");
  std::vector<fs::path> found = listFiles(m_folder, "*.vtc");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].filename(), "B.VTC");
  EXPECT_EQ(found[1].filename(), "math.vtc");
  EXPECT_TRUE(listFiles(m_folder / "missing", "*").empty());

  // Hidden folders are skipped, so only "a" and "folder.vtc" are listed.
  fs::create_directories(m_folder / ".cache");
  std::vector<fs::path> folders = listFolders(m_folder);
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0].filename(), "a");
  EXPECT_EQ(folders[1].filename(), "folder.vtc");
}

TEST_F(Files, ReadFileIsBounded) {
  putFile(m_folder / "f", std::string(1000, 'z'));
  std::string bytes = "old";
  // The limit is inclusive: 1000 bytes fit a limit of 1000, but a limit of 999 fails and leaves
  // bytes as it was.
  EXPECT_TRUE(readFile(m_folder / "f", bytes, 1000));
  EXPECT_EQ(bytes.size(), 1000u);
  bytes = "old";
  EXPECT_FALSE(readFile(m_folder / "f", bytes, 999));
  EXPECT_EQ(bytes, "old");
  putFile(m_folder / "empty", "");
  // An empty file succeeds and clears the output.
  EXPECT_TRUE(readFile(m_folder / "empty", bytes, 10));
  EXPECT_EQ(bytes, "");
  // A folder and a named pipe are refused at once (the pipe has no writer:
  // reading it would block for ever).
  EXPECT_FALSE(readFile(m_folder, bytes, 1000));
  // mkfifo creates the pipe without opening it, so no writer exists.
  ASSERT_EQ(mkfifo((m_folder / "pipe").c_str(), 0600), 0);
  EXPECT_FALSE(readFile(m_folder / "pipe", bytes, 1000));
  EXPECT_FALSE(readFile(m_folder / "missing", bytes, 1000));
}

TEST_F(Files, AtomicWriteReplacesAndKeepsPermissions) {
  fs::path target = m_folder / "notes.vt";
  ASSERT_TRUE(writeFileAtomically(target, "first"));
  EXPECT_EQ(fileBytes(target), "first");
  // The mode set here must carry over to the file that replaces it on the next write.
  chmod(target.c_str(), 0640);
  ASSERT_TRUE(writeFileAtomically(target, "second"));
  EXPECT_EQ(fileBytes(target), "second");
  struct stat info {};
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);

  // A name at the file system's limit still gets a temporary name.
  std::string longName(250, 'n');
  // 250 characters is close to the usual 255-byte name limit, so the temporary name cannot simply
  // be this name with a long suffix.
  ASSERT_TRUE(writeFileAtomically(m_folder / longName, "long"));
  EXPECT_EQ(fileBytes(m_folder / longName), "long");
  fs::remove(m_folder / longName);

  // Saving through a link replaces the linked file and keeps the link.
  fs::create_symlink(target, m_folder / "link.vt");
  ASSERT_TRUE(writeFileAtomically(m_folder / "link.vt", "third"));
  EXPECT_TRUE(fs::is_symlink(m_folder / "link.vt"));
  EXPECT_EQ(fileBytes(target), "third");
  // Only the link and its target remain: no temporary file, and the link was not replaced by a
  // regular file.
  EXPECT_EQ(names(), (std::vector<std::string>{"link.vt", "notes.vt"}));
}

TEST_F(Files, FailedWriteKeepsThePreviousCopy) {
  fs::path target = m_folder / "settings.dat";
  putFile(target, "previous");

  // The disk "fills up" in the middle of the write: the file size limit makes
  // write() fail with EFBIG, as a full disk would with ENOSPC.
  rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // SIGXFSZ is ignored because its default action ends the process when a write passes the size
  // limit.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // 4096 bytes, far below the 1 MiB (1 << 20) the write attempts.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string why;
  bool written = writeFileAtomically(target, std::string(1 << 20, 'n'), &why);
  // The limit and the handler are restored before any check, so the rest of the run writes without
  // the limit.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  EXPECT_NE(why.find("Could not write"), std::string::npos) << why;
  EXPECT_EQ(fileBytes(target), "previous");
  EXPECT_EQ(names(), (std::vector<std::string>{"settings.dat"}));  // no temporary left

  // The rename fails (a folder is in the way): nothing is left behind either.
  fs::create_directories(m_folder / "taken" / "inside");
  // The rename cannot replace "taken" because it is a folder that is not empty.
  EXPECT_FALSE(writeFileAtomically(m_folder / "taken", "x"));
  EXPECT_EQ(names(), (std::vector<std::string>{"settings.dat", "taken"}));

  // A writer dropped before commit removes its temporary file.
  {
    // The writer goes out of scope without a commit.
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.open(target));
    ASSERT_TRUE(writer.write("unfinished"));
  }
  EXPECT_EQ(fileBytes(target), "previous");
  EXPECT_EQ(names(), (std::vector<std::string>{"settings.dat", "taken"}));
}

TEST(PathText, AnyPathSurvivesAsText) {
  fs::path path("/home/jos\xc3\xa9/\xff\x01notes.vt");  // not even valid UTF-8
  WString text = pathToText(path);
  // Each character is at most 255, so each byte maps to one character and converting back gives
  // the same bytes.
  for (WChar c : text) EXPECT_LE(c, 255);
  EXPECT_EQ(textToPath(text), path);
  // Text typed by the user (characters above 255) is taken as Unicode.
  EXPECT_EQ(textToPath(u"/tmp/\u0414.vt"), fs::path("/tmp/\xd0\x94.vt"));
}

}  // namespace
}  // namespace vantrel
