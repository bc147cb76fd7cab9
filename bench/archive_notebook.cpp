// Saving and reading back a notebook-sized archive in memory: 500 entry
// sections, each with rows, a compiled program of 40 instructions (ints,
// doubles and short strings) and a result; and the same saved to disk
// atomically. Prints bytes per second and a
// checksum of what was read, so a faster but wrong reader shows up.
#include "app/archive.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

using vantrel::Archive;
using vantrel::WString;

constexpr int kEntries = 500;
constexpr int kInstructions = 40;

// One entry section in the notebook's field order; returns a checksum.
double serializeEntry(Archive& archive, int index) {
  double sum = 0;
  bool display = true, reserved = false, second = false;
  int rows = 2, id = index, count = kInstructions, status = 0, line = 0;
  WString label, text = u"f(x)=x^2+3*x-sin(x)/2";
  archive.beginSection();
  archive.serialize(display);
  archive.serialize(reserved);
  archive.serialize(rows);
  for (int r = 0; r < 2; ++r) {
    archive.serialize(label);
    archive.serialize(text);
    sum += static_cast<double>(text.size());
  }
  archive.serialize(id);
  archive.serialize(second);
  archive.serialize(count);
  for (int i = 0; i < kInstructions; ++i) {
    int op = i % 7, code = i, argc = 2;
    archive.serialize(op);
    archive.serialize(code);
    archive.serialize(argc);
    if (i % 3 == 0) {
      double number = 0.1 * i + index;
      archive.serialize(number);
      sum += number;
    } else {
      WString name = u"sin";
      archive.serializeShortString(name);
      sum += static_cast<double>(name.size());
    }
    sum += op + code + argc;
  }
  WString name, params, function, message = u"Syntax Error";
  archive.serialize(name);
  archive.serialize(params);
  archive.serialize(status);
  archive.serialize(line);
  archive.serialize(function);
  archive.serialize(message);
  archive.endSection();
  return sum + id;
}

std::string writeNotebook() {
  Archive out;
  out.openBufferForWriting(Archive::kNotebookKind, Archive::kNotebookVersion);
  for (int e = 0; e < kEntries; ++e) serializeEntry(out, e);
  return out.bytes();
}

void BM_WriteNotebook(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string written = writeNotebook();
    bytes = written.size();
    benchmark::DoNotOptimize(written.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteNotebook)->Unit(benchmark::kMillisecond);

void BM_ReadNotebook(benchmark::State& state) {
  const std::string bytes = writeNotebook();
  double checksum = 0;
  for (auto _ : state) {
    Archive in;
    in.openBufferForReading(bytes);
    checksum = 0;
    for (int e = 0; e < kEntries; ++e) checksum += serializeEntry(in, e);
    benchmark::DoNotOptimize(checksum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.counters["checksum"] = checksum;
}
BENCHMARK(BM_ReadNotebook)->Unit(benchmark::kMillisecond);

// The same notebook saved to disk: temporary file, fsync, rename.
void BM_SaveNotebookToDisk(benchmark::State& state) {
  std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                 ("vantrel-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::path path = folder / "notebook.vt";
  std::size_t bytes = 0;
  for (auto _ : state) {
    Archive out;
    if (!out.openForWriting(path, Archive::kNotebookKind, Archive::kNotebookVersion)) {
      state.SkipWithError("cannot write to the temporary folder");
      break;
    }
    for (int e = 0; e < kEntries; ++e) serializeEntry(out, e);
    bytes = out.bytes().size();
    if (!out.close()) {
      state.SkipWithError("save failed");
      break;
    }
  }
  std::filesystem::remove_all(folder);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SaveNotebookToDisk)->Unit(benchmark::kMillisecond);

}  // namespace
