/*
 * Tests the SingleInstance lock over a run path. The first acquire becomes Primary and leaves the
 * path owner-only. A second acquire on the same path returns Secondary and sets a raise request on
 * the first, which reads true once. The lock is free again once the Primary object is destroyed. A
 * folder that others can write is refused as Unchecked, with a reason given.
 */
#include "ui/platform/single_instance.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {
namespace {

// A short folder name: local socket paths are limited to about 100 bytes.
class TempFolder {
 public:
  explicit TempFolder(const char* tag) {
    // The serial number keeps apart the folders of two TempFolders in one process, since they
    // share the process id.
    static int serial = 0;
    m_path = std::filesystem::temp_directory_path() /
             ("vt-" + std::string(tag) + "-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  FilePath operator/(const char* name) const { return m_path / name; }

 private:
  FilePath m_path;
};

TEST(SingleInstance, ASecondStartFindsTheFirstAndAsksItToComeForward) {
  TempFolder dir("si");
  FilePath run = dir / "run";
  SingleInstance first;
  ASSERT_EQ(first.acquire(run), SingleInstance::Role::Primary);
  EXPECT_FALSE(first.raiseRequested());
  EXPECT_EQ((std::filesystem::status(run).permissions() & std::filesystem::perms::all),
            std::filesystem::perms::owner_all);

  SingleInstance second;
  EXPECT_EQ(second.acquire(run), SingleInstance::Role::Secondary);
  EXPECT_TRUE(first.raiseRequested());
  // Reading the raise request clears it, so the second read is false until another instance asks
  // again.
  EXPECT_FALSE(first.raiseRequested());
}

TEST(SingleInstance, TheLockIsFreeAgainOnceTheFirstEnds) {
  TempFolder dir("si");
  FilePath run = dir / "run";
  {
    SingleInstance first;
    ASSERT_EQ(first.acquire(run), SingleInstance::Role::Primary);
  }
  SingleInstance again;
  EXPECT_EQ(again.acquire(run), SingleInstance::Role::Primary);
}

TEST(SingleInstance, AFolderOthersCanWriteIsRefused) {
  TempFolder dir("si");
  FilePath run = dir / "open";
  std::filesystem::create_directory(run);
  chmod(run.c_str(), 0777);
  SingleInstance s;
  std::string why;
  EXPECT_EQ(s.acquire(run, &why), SingleInstance::Role::Unchecked);
  EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace vantrel
