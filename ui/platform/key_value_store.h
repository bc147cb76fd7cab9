// KeyValueStore: named 32-bit values that outlive the program ("FontSize" and
// the crash guard "Crash").
//
// FileKeyValueStore keeps them in a small text file, one "Name=value" line
// each, in the config folder; every write replaces the file atomically at
// once, so a value written at start-up (Crash = 1) is on disk even when the
// program is killed later. MemoryKeyValueStore is the stand-in for tests.
#pragma once

#include "ui/platform/files.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

inline constexpr char kFontSizeKey[] = "FontSize";
inline constexpr char kCrashKey[] = "Crash";

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  // The value stored under `name`, or nothing when there is none.
  virtual std::optional<int32_t> read(std::string_view name) const = 0;
  // Stores the value; false when it could not be made to last (the value is
  // still readable for the rest of the run).
  virtual bool write(std::string_view name, int32_t value) = 0;
};

class MemoryKeyValueStore final : public KeyValueStore {
 public:
  std::optional<int32_t> read(std::string_view name) const override;
  bool write(std::string_view name, int32_t value) override;

 private:
  std::map<std::string, int32_t, std::less<>> m_values;
};

class FileKeyValueStore final : public KeyValueStore {
 public:
  // Loads the file; a missing or damaged file gives an empty store (damaged
  // lines are ignored, the rest kept).
  explicit FileKeyValueStore(FilePath file);
  std::optional<int32_t> read(std::string_view name) const override;
  bool write(std::string_view name, int32_t value) override;
  const FilePath& file() const { return m_file; }

 private:
  FilePath m_file;
  std::map<std::string, int32_t, std::less<>> m_values;
};

// The store's file in the config folder.
FilePath defaultKeyValueFile();

}  // namespace vantrel
