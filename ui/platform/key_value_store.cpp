/*
 * Loads and saves the value stores: the file store parses every valid "Name=value" line once, at
 * construction. On each write it rebuilds the whole file from its map and replaces it atomically.
 * validName guards names both when lines are loaded and when values are written. The maps'
 * std::less<> lets lookups take a string_view without building a string.
 */
#include "ui/platform/key_value_store.h"

#include <charconv>

namespace vantrel {
namespace {

// The file holds a few short lines; a larger one is not ours and is ignored.
constexpr std::size_t kMaxFileBytes = 64 * 1024;
constexpr std::size_t kMaxNameLength = 64;
constexpr char kFileName[] = "values.conf";
constexpr char kFileComment[] = "# Vantrel values (written by the program)\n";

// Names are 1 to 64 ASCII letters, digits, '_', '-' or '.', so none can hold '=', '#' or a line
// break that would spoil the file.
bool validName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  for (char c : name) {
    bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letterOrDigit && c != '_' && c != '-' && c != '.') return false;
  }
  return true;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // A trailing '\r' is dropped too, so a file with CRLF line ends still parses.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// "Name=value" with an int32 value; anything else is skipped.
void parseLine(std::string_view line, std::map<std::string, int32_t, std::less<>>& values) {
  line = trim(line);
  if (line.empty() || line.front() == '#') return;
  std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return;
  std::string_view name = trim(line.substr(0, equals));
  std::string_view text = trim(line.substr(equals + 1));
  if (!validName(name) || text.empty()) return;
  int32_t value = 0;
  // from_chars rejects a leading '+' and values outside int32, and the end check rejects trailing
  // text: "12px" stops after "12", and the line is skipped.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return;
  values[std::string(name)] = value;
}

}  // namespace

std::optional<int32_t> MemoryKeyValueStore::read(std::string_view name) const {
  auto it = m_values.find(name);
  if (it == m_values.end()) return std::nullopt;
  return it->second;
}

bool MemoryKeyValueStore::write(std::string_view name, int32_t value) {
  if (!validName(name)) return false;
  m_values[std::string(name)] = value;
  return true;
}

FileKeyValueStore::FileKeyValueStore(FilePath file) : m_file(std::move(file)) {
  std::string content;
  if (!readFile(m_file, content, kMaxFileBytes)) return;
  std::string_view rest = content;
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    parseLine(rest.substr(0, end), m_values);
    // For a last line without a newline, find gives npos, substr(0, npos) takes the rest, and the
    // loop stops.
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
}

std::optional<int32_t> FileKeyValueStore::read(std::string_view name) const {
  auto it = m_values.find(name);
  if (it == m_values.end()) return std::nullopt;
  return it->second;
}

bool FileKeyValueStore::write(std::string_view name, int32_t value) {
  if (!validName(name)) return false;
  m_values[std::string(name)] = value;
  std::string content = kFileComment;
  for (const auto& [key, stored] : m_values)
    content += key + "=" + std::to_string(stored) + "\n";
  FilePath folder = m_file.parent_path();
  if (!folder.empty() && !createFolder(folder)) return false;
  return writeFileAtomically(m_file, content);
}

FilePath defaultKeyValueFile() { return configFolder() / kFileName; }

}  // namespace vantrel
