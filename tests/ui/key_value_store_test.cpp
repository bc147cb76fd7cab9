#include "ui/platform/key_value_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace vantrel {
namespace {

namespace fs = std::filesystem;

class KeyValueFile : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = fs::temp_directory_path() /
               ("vantrel-values-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_folder);
  }
  void TearDown() override { fs::remove_all(m_folder); }
  fs::path file() const { return m_folder / "config" / "values.conf"; }
  fs::path m_folder;
};

// The behaviour both stores share.
void checkStore(KeyValueStore& store) {
  EXPECT_FALSE(store.read(kCrashKey).has_value());
  EXPECT_TRUE(store.write(kCrashKey, 1));
  EXPECT_TRUE(store.write(kFontSizeKey, -3));
  EXPECT_TRUE(store.write(kCrashKey, 0));
  EXPECT_EQ(store.read(kCrashKey), 0);
  EXPECT_EQ(store.read(kFontSizeKey), -3);
  EXPECT_FALSE(store.write("", 1));
  EXPECT_FALSE(store.write("a=b", 1));
  EXPECT_FALSE(store.write("two\nlines", 1));
}

TEST(KeyValueStore, MemoryStore) {
  MemoryKeyValueStore store;
  checkStore(store);
}

TEST_F(KeyValueFile, ValuesLastFromWriteToWrite) {
  {
    FileKeyValueStore store(file());  // the folder does not exist yet
    checkStore(store);
    EXPECT_TRUE(store.write(kCrashKey, 1));
  }
  // Crash = 1 is on disk as soon as it is written, as if the program had
  // been killed right after.
  FileKeyValueStore next(file());
  EXPECT_EQ(next.read(kCrashKey), 1);
  EXPECT_EQ(next.read(kFontSizeKey), -3);
  EXPECT_EQ(std::distance(fs::directory_iterator(file().parent_path()), fs::directory_iterator()), 1);
}

TEST_F(KeyValueFile, DamagedLinesAreIgnored) {
  fs::create_directories(file().parent_path());
  std::ofstream(file(), std::ios::binary)
      << "# comment\n"
      << "FontSize = 2\r\n"
      << "Crash=99999999999\n"   // beyond 32 bits
      << "=5\nnoequals\nX=1junk\n"
      << std::string(100, 'N') << "=1\n"
      << "Last=-2147483648";      // no line end
  FileKeyValueStore store(file());
  EXPECT_EQ(store.read(kFontSizeKey), 2);
  EXPECT_FALSE(store.read(kCrashKey).has_value());
  EXPECT_FALSE(store.read("X").has_value());
  EXPECT_EQ(store.read("Last"), INT32_MIN);

  // A file far too large to be ours is not read at all.
  std::ofstream(file(), std::ios::binary | std::ios::trunc) << std::string(1 << 20, '#');
  FileKeyValueStore huge(file());
  EXPECT_FALSE(huge.read(kFontSizeKey).has_value());
}

}  // namespace
}  // namespace vantrel
