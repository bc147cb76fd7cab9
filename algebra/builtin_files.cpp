// LoadList and LoadMatrix: numbers read from a text file in the data folder.
//
// The name typed by the user is taken relative to the data folder
// (BuiltinHooks::dataDirectory); absolute names, drive letters and ".."
// steps are refused so that a notebook cannot read files elsewhere.
#include "algebra/builtin_hooks.h"
#include "algebra/builtin_internal.h"
#include "core/error_record.h"
#include "core/expr_builders.h"
#include "core/function_id.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace vantrel::builtin {

namespace {

// Largest data file read, in bytes.
constexpr std::streamoff kMaxFileSize = 16 * 1024 * 1024;

// The path of a data file name inside the data folder, or false when the
// name is empty, absolute, has a drive letter or steps out with "..".
bool dataFilePath(WStringView typed, std::string& path) {
  std::string name;
  for (WChar c : typed) {
    if (c == 0 || c >= 128) return false;  // plain ASCII names only
    name += c == '\\' ? '/' : static_cast<char>(c);
  }
  if (name.empty() || name[0] == '/' || (name.size() >= 2 && name[1] == ':')) return false;
  size_t start = 0;
  while (start <= name.size()) {
    const size_t end = std::min(name.find('/', start), name.size());
    if (name.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  path = builtinHooks().dataDirectory + "/" + name;
  return true;
}

bool readFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0 || size > kMaxFileSize) return false;
  in.seekg(0, std::ios::beg);
  text.resize(static_cast<size_t>(size));
  in.read(text.data(), size);
  return static_cast<bool>(in) || in.eof();
}

struct NumberText {
  std::vector<double> numbers;
  std::vector<size_t> lineCounts;  // tokens per line that has any
};

// Tokens end at line feed, carriage return, space and comma; each becomes
// the number at its start (0 when it has none).
NumberText scanNumbers(const std::string& text) {
  NumberText out;
  size_t onLine = 0;
  std::string token;
  auto endToken = [&]() {
    if (token.empty()) return;
    out.numbers.push_back(std::strtod(token.c_str(), nullptr));
    ++onLine;
    token.clear();
  };
  for (const char c : text) {
    if (c == '\n' || c == '\r') {
      endToken();
      if (onLine > 0) out.lineCounts.push_back(onLine);
      onLine = 0;
    } else if (c == ' ' || c == ',') {
      endToken();
    } else {
      token += c;
    }
  }
  endToken();
  if (onLine > 0) out.lineCounts.push_back(onLine);
  return out;
}

}  // namespace

// LoadList(file): the numbers of the file in order. LoadMatrix(file): one
// row per line holding numbers, as wide as the first such line, filled with
// the numbers in file order (missing places are 0).
Expr* loadNumbers(Expr* call) {
  if (call->count != 1 || call->child(0)->kind != ExprKind::Symbol) return nullptr;
  const uint8_t id = call->tag;
  const WStringView typed = call->child(0)->nameView();
  std::string path;
  if (!dataFilePath(typed, path)) {
    WString message(typed);
    message += u" is not a file of the data folder";
    errorRecord().recordFunction(id, message);
    return nullptr;
  }
  std::string text;
  if (builtinHooks().dataDirectory.empty() || !readFile(path, text)) {
    WString message(typed);
    message += u" was not found";
    errorRecord().recordFunction(id, message);
    return nullptr;
  }
  const NumberText found = scanNumbers(text);
  if (static_cast<double>(found.numbers.size()) > kMaxCreatedElements) {
    return tooManyElements();
  }
  if (id == FunctionId::LoadList) {
    Expr* l = list(static_cast<uint32_t>(found.numbers.size()));
    for (uint32_t i = 0; i < l->count; ++i) l->children[i] = number(found.numbers[i]);
    return l;
  }
  const uint32_t rows = static_cast<uint32_t>(found.lineCounts.size());
  if (rows == 0) return list(0);
  const uint32_t cols = static_cast<uint32_t>(found.lineCounts[0]);
  if (static_cast<double>(rows) * cols > kMaxCreatedElements) return tooManyElements();
  Expr* m = list(rows);
  size_t next = 0;
  for (uint32_t i = 0; i < rows; ++i) {
    Expr* row = list(cols);
    for (uint32_t j = 0; j < cols; ++j, ++next) {
      row->children[j] = number(next < found.numbers.size() ? found.numbers[next] : 0.0);
    }
    m->children[i] = row;
  }
  return m;
}

}  // namespace vantrel::builtin
