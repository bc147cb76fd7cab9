#include "app/code_file.h"

#include "core/error_record.h"
#include "lang/eval_messages.h"
#include "lang/script_parameters.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace vantrel {
namespace {

// What the section of one script holds before its instructions.
struct SectionHead {
  bool flag = false;
  int rows = 0;
  int entryId = 0;
  bool secondFlag = false;
};

bool serializeHead(Archive& a, SectionHead& h) {
  bool ok = a.serialize(h.flag) && a.serialize(h.rows);
  if (!ok || h.rows != 0) return false;  // scripts of code files carry no rows
  return a.serialize(h.entryId) && a.serialize(h.secondFlag);
}

// Reads the name and declarations at the end of the section: the last four
// lines, or three when the declarations are empty (an empty string is one
// line). Accepts an alignment only when the section's end follows at once.
bool readTail(Archive& a, WString& name, WString& declarations) {
  const Archive::Position head = a.readPosition();
  for (int k : {4, 3}) {
    if (!a.setReadPosition(head) || !a.backUpLines(k)) return false;
    name.clear();
    declarations.clear();
    if (!a.serialize(name) || name.empty()) continue;
    a.serialize(declarations);
    if (a.hasFailed()) return false;
    int probe = 0;
    if (a.serialize(probe)) continue;  // more fields follow: wrong alignment
    if (!a.failed()) continue;
    return true;
  }
  return false;
}

bool loadArchive(Archive& a, const std::string& label, CodeFileRegistry& registry,
                 bool lazy, WString& message) {
  const size_t before = registry.functions().size();
  auto fail = [&] {
    registry.removeFile(label);
    // Functions registered before this file stay; only this file's go.
    (void)before;
    message = fromUtf8(label) + WString(messages::kNotValidCodeFile);
    return false;
  };
  if (a.kind() != toWString(Archive::kCodeKind)) return fail();
  int count = 0;
  if (!a.serialize(count) || count < 0 || !a.countFits(count, 8)) return fail();
  for (int i = 0; i < count; ++i) {
    if (!a.beginSection()) return fail();
    SectionHead head;
    if (!serializeHead(a, head)) return fail();
    const Archive::Position codeStart = a.readPosition();
    WString name, declarations;
    std::vector<Instr> code;
    if (lazy) {
      if (!readTail(a, name, declarations)) return fail();
    } else {
      if (!serializeInstructions(a, code) || !a.serialize(name) || name.empty()) return fail();
      a.serialize(declarations);
    }
    if (!a.endSection() || a.hasFailed()) return fail();
    std::vector<ScriptParameter> params;
    if (!parseParameterList(declarations, params, name)) {
      errorRecord().clear();
      return fail();
    }
    if (lazy)
      registry.addLazy(name, std::move(params), label, codeStart.offset, codeStart.insideSection);
    else
      registry.addLoaded(name, std::move(params), label, std::move(code));
  }
  return true;
}

// The code file that the last first call read, open for reading: the
// functions of one file are usually read one after another, and each would
// otherwise take the whole file from the disk again. Reused only while the
// file keeps its size and modification time; files above kCachedFileBytes
// are not kept.
struct CachedCodeFile {
  std::string path;
  std::uintmax_t size = 0;
  std::filesystem::file_time_type modified;
  Archive archive;
};

constexpr std::uintmax_t kCachedFileBytes = 16u * 1024 * 1024;

CachedCodeFile& codeFileCache() {
  static CachedCodeFile cache;
  return cache;
}

// The archive of the code file at path, open for reading; nothing when the
// file cannot be read.
Archive* openCodeFile(const std::string& path, Archive& uncached) {
  CachedCodeFile& cache = codeFileCache();
  std::error_code error;
  const FilePath file(path);
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  std::filesystem::file_time_type modified{};
  if (!error) modified = std::filesystem::last_write_time(file, error);
  const bool known = !error;
  if (known && cache.path == path && cache.size == size && cache.modified == modified) return &cache.archive;
  cache.path.clear();
  std::string bytes;
  if (!readFile(file, bytes, Archive::kMaxFileBytes)) return nullptr;
  if (!known || bytes.size() != size || size > kCachedFileBytes) {
    uncached.openBufferForReading(std::move(bytes));
    return &uncached;
  }
  cache.archive.openBufferForReading(std::move(bytes));
  cache.path = path;
  cache.size = size;
  cache.modified = modified;
  return &cache.archive;
}

bool readInstructionsFromFile(const CodeFunction& f, std::vector<Instr>& code) {
  Archive uncached;
  Archive* a = openCodeFile(f.path, uncached);
  if (!a || !a->setReadPosition({static_cast<std::size_t>(f.position), f.positionInsideSection}) ||
      !serializeInstructions(*a, code)) {
    // A failed read leaves the archive failed: the next call reads afresh.
    codeFileCache().path.clear();
    errorRecord().record(-1, f.name, fromUtf8(f.path) + WString(messages::kNotValidCodeFile));
    return false;
  }
  return true;
}

}  // namespace

bool serializeInstructions(Archive& a, std::vector<Instr>& code) {
  int count = static_cast<int>(code.size());
  if (!a.serialize(count) || count < 0) return false;
  if (a.isReading()) {
    // Each instruction takes at least three lines of two bytes.
    if (!a.countFits(count, 6)) return false;
    code.assign(static_cast<size_t>(count), Instr{});
  }
  for (Instr& in : code) {
    int op = static_cast<int>(in.op), c = in.code, argc = in.argc;
    if (!a.serialize(op) || !a.serialize(c) || !a.serialize(argc)) return false;
    if (a.isReading()) {
      if (!isInstrClass(op) || c < 0 || c > 255 || argc < 0 || argc > 0xFFFF) return false;
      in.op = static_cast<InstrClass>(op);
      in.code = static_cast<uint8_t>(c);
      in.argc = static_cast<uint16_t>(argc);
    }
    if (in.op == InstrClass::NumberInstr) {
      if (!a.serialize(in.number)) return false;
    } else if (instrClassHasText(in.op)) {
      if (a.isWriting() && in.text.empty()) {
        WString empty;
        if (!a.serialize(empty)) return false;
      } else if (!a.serializeShortString(in.text)) {
        return false;
      }
    }
  }
  return true;
}

bool writeCodeFile(const FilePath& path, const std::vector<CodeFileScript>& scripts,
                   std::string* whyNot) {
  Archive a;
  if (!a.openForWriting(path, Archive::kCodeKind, kCodeFileVersion)) {
    if (whyNot) *whyNot = "cannot create a file next to " + path.string();
    return false;
  }
  int count = static_cast<int>(scripts.size());
  a.serialize(count);
  for (const CodeFileScript& s : scripts) {
    CodeFileScript copy = s;
    SectionHead head{copy.flag, 0, copy.entryId, copy.secondFlag};
    a.beginSection();
    serializeHead(a, head);
    serializeInstructions(a, copy.code);
    a.serialize(copy.name);
    a.serialize(copy.declarations);
    a.endSection();
  }
  return a.close(whyNot);
}

bool loadCodeFile(const FilePath& path, CodeFileRegistry& registry, WString& message) {
  Archive a;
  if (!a.openForReading(path)) {
    message = fromUtf8(path.string()) + WString(messages::kNotValidCodeFile);
    return false;
  }
  return loadArchive(a, path.string(), registry, true, message);
}

bool loadCodeFileBytes(std::string bytes, const std::string& label, CodeFileRegistry& registry,
                       WString& message) {
  Archive a;
  a.openBufferForReading(std::move(bytes));
  return loadArchive(a, label, registry, false, message);
}

void installCodeFileLoader(CodeFileRegistry& registry) {
  registry.setLoader(readInstructionsFromFile);
}

}  // namespace vantrel
