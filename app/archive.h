// Archive: the symmetric, line-oriented serializer behind every saved file
// (settings, notebooks, code files).
//
// Each object has one serialize routine; every field call writes when the
// archive is open for writing and reads when it is open for reading, so the
// order of calls is the file format. A file is lines ended by byte 10 (or 255
// when reading): a header (kind name, version, 1), then fields. Objects sit in
// sections between marker lines (bytes 1..9, 0): a reader skips fields a newer
// writer appended, and fields an older file lacks keep their current values.
//
// Reading never trusts the file: the content is read at once (bounded by
// kMaxFileBytes), every line read is bounded, and a read that finds no valid
// field leaves its field unchanged and returns false. A wrong section begin or
// a section end without a marker puts the archive in its failed state, after
// which every operation does nothing and returns false. Loops over a count
// read from a file must stop at the first failed read.
//
// Writing collects the bytes in memory; close() hands them to an
// AtomicFileWriter, so a failed save never damages the previous file.
#pragma once

#include "core/wstring.h"
#include "ui/platform/files.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

class Archive {
 public:
  enum class Mode { Closed, Reading, Writing };

  // Where a reader is: the offset of a line start and whether that line lies
  // inside a section. Code files keep one to read a function's instructions
  // on its first call.
  struct Position {
    std::size_t offset = 0;
    bool insideSection = false;
  };

  static constexpr int kSettingsVersion = 300;
  static constexpr int kNotebookVersion = 103;
  static constexpr char kSettingsKind[] = "Vantrel";
  static constexpr char kNotebookKind[] = "Vantrel";
  static constexpr char kCodeKind[] = "Code";

  // Content larger than this is refused when opening for reading.
  static constexpr std::size_t kMaxFileBytes = 256u * 1024 * 1024;
  // Longest number line and longest string.
  static constexpr std::size_t kMaxNumberLine = 100;
  static constexpr int kMaxStringLength = 100000;
  // Short strings (instruction texts): 1 to 999 characters and the caller's capacity.
  static constexpr int kMaxShortStringLength = 999;
  static constexpr std::size_t kInstructionTextCapacity = 256;

  Archive() = default;
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  // Starts a file that replaces `path` on close(); writes the header. Fails
  // when no temporary file can be created next to `path`.
  bool openForWriting(const FilePath& path, std::string_view kind, int version);
  // The same, into memory only: bytes() gives the result.
  void openBufferForWriting(std::string_view kind, int version);
  // Reads the whole file and its header (the header's values are not tested;
  // version() gives the one read). Fails when the file cannot be read.
  bool openForReading(const FilePath& path);
  // The same over bytes in memory (tests, undo snapshots, the fuzzer).
  void openBufferForReading(std::string bytes);
  // Content without a header.
  bool openRawForReading(const FilePath& path);
  void openRawBufferForReading(std::string bytes);

  // Reading: releases the content. Writing to a file: commits it atomically
  // and returns false (leaving the previous file) when that fails.
  bool close(std::string* whyNot = nullptr);

  // The fields. Each returns true when the value was written or read.
  bool serialize(int& value);
  bool serialize(unsigned& value);
  bool serialize(bool& value);
  bool serialize(double& value);
  bool serialize(WString& value);
  // A string whose length must be 1..999 and at most `capacity` when read;
  // a longer one is read as empty and the read fails.
  bool serializeShortString(WString& value, std::size_t capacity = kInstructionTextCapacity);

  bool beginSection();
  bool endSection();
  // Reading: as endSection(), and the lines skipped before the marker (the
  // fields this reader does not know) are appended to `unknownFields` as they
  // stand in the file. Writing: as endSection().
  bool endSection(std::string* unknownFields);
  // Writing: lines kept by endSection(std::string*), written back unchanged
  // so that a file keeps the fields this program does not interpret.
  void writeKeptLines(std::string_view lines);

  // Moves the read position to the start of the k-th line before the next
  // marker line (k = 1: the line just before it). False, with the position
  // unchanged, when no marker follows.
  bool backUpLines(int k);
  Position readPosition() const { return {m_position, m_insideSection}; }
  // False when the offset is not a line start within the content.
  bool setReadPosition(Position position);

  // Whether `count` items, each at least `minBytesPerItem` bytes long in the
  // file, can still follow: a reader checks a count read from the file before
  // it allocates or loops by it, so a hostile count (two billion entries)
  // fails at once. Always true while writing.
  bool countFits(int64_t count, std::size_t minBytesPerItem) const;
  std::size_t remainingBytes() const;

  // True once the archive has failed, or while reading past a section's end.
  bool failed() const { return m_failed || m_endOfSection; }
  bool hasFailed() const { return m_failed; }
  bool isReading() const { return m_mode == Mode::Reading; }
  bool isWriting() const { return m_mode == Mode::Writing; }
  int version() const { return m_version; }
  const WString& kind() const { return m_kind; }
  // The bytes written so far.
  const std::string& bytes() const { return m_content; }

 private:
  enum class LineRead { Ok, TooLong, Missing, Marker };

  void reset(Mode mode);
  void writeHeader(std::string_view kind, int version);
  void readHeader();
  void writeLine(std::string_view text);
  bool atMarker() const;
  // The next field line, at most `maxBytes` long. A marker is not consumed;
  // inside a section it ends the section's fields.
  LineRead readFieldLine(std::size_t maxBytes, std::string_view& line);
  // The next line without any marker test; always consumes the whole line.
  LineRead readRawLine(std::size_t maxBytes, std::string_view& line);
  std::size_t lineEnd(std::size_t from) const;
  bool readInteger(int64_t low, int64_t high, int64_t& value);
  bool readString(WString& value, int maxLength);
  bool readWideString(std::string_view countText, WString& value, int maxLength);
  bool canRead() const { return m_mode == Mode::Reading && !m_failed && !m_endOfSection; }
  bool canWrite() const { return m_mode == Mode::Writing && !m_failed; }

  Mode m_mode = Mode::Closed;
  std::string m_content;  // the file while reading; the bytes written while writing
  std::size_t m_position = 0;
  int m_version = 0;
  WString m_kind;
  bool m_failed = false;
  bool m_insideSection = false;
  bool m_endOfSection = false;
  AtomicFileWriter m_file;
  bool m_toFile = false;
};

}  // namespace vantrel
