#include "app/archive.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

namespace vantrel {
namespace {

// The marker line without its line end: the bytes 1 to 9 and 0. A line
// starting with the first nine bytes is a marker.
constexpr char kMarker[] = "\x01\x02\x03\x04\x05\x06\x07\x08\x09";
constexpr std::string_view kMarkerLine{"\x01\x02\x03\x04\x05\x06\x07\x08\x09\x00", 10};
constexpr std::size_t kMarkerPrefix = 9;
constexpr std::size_t kMaxMarkerLine = 13;
constexpr char kLineEnd = '\n';
constexpr unsigned char kAlternateLineEnd = 255;
// Doubles between these magnitudes are written in plain decimal form.
constexpr double kSmallestPlain = 1e-9;
constexpr double kLargestPlain = 1e15;

bool isLineEnd(char c) {
  return c == kLineEnd || static_cast<unsigned char>(c) == kAlternateLineEnd;
}

// Number lines may carry blanks and a carriage return from a converted file.
std::string_view trimNumber(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The shortest text that reads back as exactly `value`: plain decimals for
// magnitudes from 1e-9 to 1e15, otherwise mantissa, "e" and exponent.
std::string doubleText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char buffer[400];
  double magnitude = std::fabs(value);
  bool plain = magnitude == 0 || (magnitude >= kSmallestPlain && magnitude <= kLargestPlain);
  auto format = plain ? std::chars_format::fixed : std::chars_format::scientific;
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, format);
  std::string text(buffer, error == std::errc{} ? end : buffer);
  if (plain) return text;
  // "1.5e+16" -> "1.5e16", "1e-09" -> "1e-9".
  std::size_t e = text.find('e');
  if (e == std::string::npos) return text;
  std::string mantissa = text.substr(0, e);
  std::string exponent = text.substr(e + 1);
  bool negative = !exponent.empty() && exponent[0] == '-';
  if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+')) exponent.erase(0, 1);
  std::size_t firstDigit = exponent.find_first_not_of('0');
  exponent = firstDigit == std::string::npos ? "0" : exponent.substr(firstDigit);
  return mantissa + "e" + (negative ? "-" : "") + exponent;
}

bool parseDouble(std::string_view text, double& value) {
  text = trimNumber(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  double parsed = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // Out of range: from_chars leaves the value; the text still names a
  // magnitude beyond the doubles, which is what the writer could have meant.
  if (error == std::errc::result_out_of_range) {
    bool tiny = text.find("e-") != std::string_view::npos || text.find("E-") != std::string_view::npos;
    bool negative = text.front() == '-';
    parsed = tiny ? (negative ? -0.0 : 0.0)
                  : (negative ? -std::numeric_limits<double>::infinity()
                              : std::numeric_limits<double>::infinity());
  } else if (error != std::errc{}) {
    return false;
  }
  if (end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

// A string with a character that an 8-bit text line cannot hold (above 255,
// or 255 itself, which ends a line) is written in the wide form: its length
// line is "u" and the byte count, and its text line holds each 16-bit
// character in the 1 to 3 bytes of its UTF-8 form (a surrogate half on its
// own), so every string reads back exactly. Strings without such characters
// keep the 8-bit form, so their files stay as they were.
constexpr char kWideLengthPrefix = 'u';

bool needsWideForm(WStringView text) {
  return std::any_of(text.begin(), text.end(), [](WChar c) { return c >= 255; });
}

std::string wideText(WStringView text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (WChar c : text) {
    if (c == u'\n') {
      out.push_back('?');  // a line end cannot stand in a text line
    } else if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Decodes a text line of the wide form; false for bytes that no writer of it
// produces.
bool parseWideText(std::string_view bytes, WString& text) {
  text.clear();
  auto continuation = [&](std::size_t i) {
    return i < bytes.size() && (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80;
  };
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      text.push_back(b);
      i += 1;
    } else if ((b & 0xE0) == 0xC0 && continuation(i + 1)) {
      text.push_back(static_cast<WChar>(((b & 0x1F) << 6) | (bytes[i + 1] & 0x3F)));
      i += 2;
    } else if ((b & 0xF0) == 0xE0 && continuation(i + 1) && continuation(i + 2)) {
      text.push_back(static_cast<WChar>(((b & 0x0F) << 12) | ((bytes[i + 1] & 0x3F) << 6) |
                                        (bytes[i + 2] & 0x3F)));
      i += 3;
    } else {
      return false;
    }
  }
  return true;
}

bool parseInteger(std::string_view text, int64_t low, int64_t high, int64_t& value) {
  text = trimNumber(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int64_t parsed = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return false;
  if (parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}

}  // namespace

void Archive::reset(Mode mode) {
  m_file.abandon();
  m_mode = mode;
  m_content.clear();
  m_position = 0;
  m_version = 0;
  m_kind.clear();
  m_failed = false;
  m_insideSection = false;
  m_endOfSection = false;
  m_toFile = false;
}

// ---- Opening and closing ---------------------------------------------------

bool Archive::openForWriting(const FilePath& path, std::string_view kind, int version) {
  reset(Mode::Writing);
  if (!m_file.open(path)) {
    m_mode = Mode::Closed;
    return false;
  }
  m_toFile = true;
  writeHeader(kind, version);
  return true;
}

void Archive::openBufferForWriting(std::string_view kind, int version) {
  reset(Mode::Writing);
  writeHeader(kind, version);
}

bool Archive::openForReading(const FilePath& path) {
  if (!openRawForReading(path)) return false;
  readHeader();
  return true;
}

void Archive::openBufferForReading(std::string bytes) {
  openRawBufferForReading(std::move(bytes));
  readHeader();
}

bool Archive::openRawForReading(const FilePath& path) {
  reset(Mode::Closed);
  std::string bytes;
  if (!readFile(path, bytes, kMaxFileBytes)) return false;
  openRawBufferForReading(std::move(bytes));
  return true;
}

void Archive::openRawBufferForReading(std::string bytes) {
  reset(Mode::Reading);
  if (bytes.size() > kMaxFileBytes) {
    m_failed = true;
    return;
  }
  m_content = std::move(bytes);
}

bool Archive::close(std::string* whyNot) {
  bool ok = true;
  if (m_mode == Mode::Writing && m_toFile) {
    ok = m_file.write(m_content, whyNot) && m_file.commit(whyNot);
    m_content.clear();
  } else if (m_mode == Mode::Reading) {
    m_content.clear();
    m_content.shrink_to_fit();
  }
  m_file.abandon();
  m_toFile = false;
  m_mode = Mode::Closed;
  return ok;
}

void Archive::writeHeader(std::string_view kind, int version) {
  WString kindText = toWString(kind);
  bool one = true;
  serialize(kindText);
  serialize(version);
  serialize(one);
  m_kind = kindText;
  m_version = version;
}

void Archive::readHeader() {
  WString kindText;
  int version = 0;
  bool one = false;
  serialize(kindText);
  serialize(version);
  serialize(one);
  m_kind = kindText;
  m_version = version;
}

// ---- Lines -------------------------------------------------------------------

void Archive::writeLine(std::string_view text) {
  m_content.append(text);
  m_content.push_back(kLineEnd);
}

std::size_t Archive::lineEnd(std::size_t from) const {
  auto it = std::find_if(m_content.begin() + static_cast<std::ptrdiff_t>(from), m_content.end(),
                         isLineEnd);
  return static_cast<std::size_t>(it - m_content.begin());
}

bool Archive::atMarker() const {
  return m_position + kMarkerPrefix <= m_content.size() &&
         m_content.compare(m_position, kMarkerPrefix, kMarker, kMarkerPrefix) == 0;
}

Archive::LineRead Archive::readRawLine(std::size_t maxBytes, std::string_view& line) {
  if (m_position >= m_content.size()) return LineRead::Missing;
  std::size_t end = lineEnd(m_position);
  line = std::string_view(m_content).substr(m_position, end - m_position);
  m_position = end < m_content.size() ? end + 1 : end;
  return line.size() > maxBytes ? LineRead::TooLong : LineRead::Ok;
}

Archive::LineRead Archive::readFieldLine(std::size_t maxBytes, std::string_view& line) {
  if (m_position >= m_content.size()) return LineRead::Missing;
  if (atMarker()) {
    // Inside a section the marker is its end: this field and every later one
    // of the section keep their values. The marker stays for endSection.
    if (m_insideSection) m_endOfSection = true;
    return LineRead::Marker;
  }
  return readRawLine(maxBytes, line);
}

bool Archive::readInteger(int64_t low, int64_t high, int64_t& value) {
  std::string_view line;
  if (readFieldLine(kMaxNumberLine, line) != LineRead::Ok) return false;
  return parseInteger(line, low, high, value);
}

// ---- Fields -----------------------------------------------------------------

bool Archive::serialize(int& value) {
  if (canWrite()) {
    writeLine(std::to_string(value));
    return true;
  }
  if (!canRead()) return false;
  int64_t parsed = 0;
  if (!readInteger(INT_MIN, INT_MAX, parsed)) return false;
  value = static_cast<int>(parsed);
  return true;
}

bool Archive::serialize(unsigned& value) {
  if (canWrite()) {
    writeLine(std::to_string(value));
    return true;
  }
  if (!canRead()) return false;
  // A negative line is the same 32 bits written through a signed conversion.
  int64_t parsed = 0;
  if (!readInteger(INT_MIN, UINT_MAX, parsed)) return false;
  value = static_cast<unsigned>(parsed);
  return true;
}

bool Archive::serialize(bool& value) {
  if (canWrite()) {
    writeLine(value ? "1" : "0");
    return true;
  }
  if (!canRead()) return false;
  int64_t parsed = 0;
  if (!readInteger(INT_MIN, INT_MAX, parsed)) return false;
  value = parsed == 1;
  return true;
}

bool Archive::serialize(double& value) {
  if (canWrite()) {
    writeLine(doubleText(value));
    return true;
  }
  if (!canRead()) return false;
  std::string_view line;
  if (readFieldLine(kMaxNumberLine, line) != LineRead::Ok) return false;
  return parseDouble(line, value);
}

bool Archive::serialize(WString& value) {
  if (canWrite()) {
    if (needsWideForm(value)) {
      std::string line = wideText(value);
      if (line.compare(0, kMarkerPrefix, kMarker, kMarkerPrefix) == 0) line[0] = '?';
      writeLine(kWideLengthPrefix + std::to_string(line.size()));
      writeLine(line);
      return true;
    }
    int length = static_cast<int>(std::min<std::size_t>(value.size(), INT_MAX));
    writeLine(std::to_string(length));
    if (length == 0) return true;
    // The text line is 8-bit: characters that cannot stand in it (above 255,
    // or a line end) become '?' rather than break the lines that follow.
    std::string line;
    line.reserve(value.size());
    for (WChar c : value) {
      bool fits = c <= 255 && !isLineEnd(static_cast<char>(c));
      line.push_back(fits ? static_cast<char>(c) : '?');
    }
    // Nor may a text line pass for a section marker.
    if (line.compare(0, kMarkerPrefix, kMarker, kMarkerPrefix) == 0) line[0] = '?';
    writeLine(line);
    return true;
  }
  return readString(value, kMaxStringLength);
}

bool Archive::serializeShortString(WString& value, std::size_t capacity) {
  if (canWrite()) return serialize(value);
  int limit = static_cast<int>(std::min<std::size_t>(capacity, kMaxShortStringLength));
  return readString(value, limit);
}

bool Archive::readString(WString& value, int maxLength) {
  if (!canRead()) return false;
  std::string_view lengthLine;
  if (readFieldLine(kMaxNumberLine, lengthLine) != LineRead::Ok) return false;
  lengthLine = trimNumber(lengthLine);
  if (!lengthLine.empty() && lengthLine.front() == kWideLengthPrefix)
    return readWideString(lengthLine.substr(1), value, maxLength);
  int64_t length = 0;
  if (!parseInteger(lengthLine, INT_MIN, INT_MAX, length)) return false;
  if (length == 0) {
    value.clear();
    return true;
  }
  if (length < 0 || length > kMaxStringLength) {
    // No text line was written for such a length.
    value.clear();
    return false;
  }
  std::string_view line;
  LineRead read = readFieldLine(static_cast<std::size_t>(length) + 3, line);
  if (read == LineRead::Missing || read == LineRead::Marker) return false;
  if (read == LineRead::TooLong || length > maxLength) {
    value.clear();
    return false;
  }
  // A line shorter than the length is taken whole; a longer one (up to three
  // bytes of line-end debris such as "\r") is cut to the length.
  line = line.substr(0, static_cast<std::size_t>(length));
  WString text;
  text.reserve(line.size());
  for (char c : line) text.push_back(static_cast<WChar>(static_cast<unsigned char>(c)));
  value = std::move(text);
  return true;
}

// The text line of a wide-form string whose byte count is `countText`.
bool Archive::readWideString(std::string_view countText, WString& value, int maxLength) {
  int64_t bytes = 0;
  // A count the writer cannot have written has no text line either.
  if (!parseInteger(countText, 1, int64_t(kMaxStringLength) * 3, bytes)) {
    value.clear();
    return false;
  }
  std::string_view line;
  LineRead read = readFieldLine(static_cast<std::size_t>(bytes) + 3, line);
  if (read == LineRead::Missing || read == LineRead::Marker) return false;
  WString text;
  if (read == LineRead::TooLong || !parseWideText(line.substr(0, static_cast<std::size_t>(bytes)), text) ||
      text.size() > static_cast<std::size_t>(maxLength)) {
    value.clear();
    return false;
  }
  value = std::move(text);
  return true;
}

// ---- Sections ---------------------------------------------------------------

bool Archive::beginSection() {
  if (canWrite()) {
    writeLine(kMarkerLine);
    m_insideSection = true;
    return true;
  }
  if (m_mode != Mode::Reading || m_failed) return false;
  m_endOfSection = false;
  std::string_view line;
  LineRead read = readRawLine(kMaxMarkerLine, line);
  if (read != LineRead::Ok || line.compare(0, kMarkerPrefix, kMarker, kMarkerPrefix) != 0 ||
      line.size() < kMarkerPrefix) {
    m_failed = true;
    return false;
  }
  m_insideSection = true;
  return true;
}

bool Archive::endSection() { return endSection(nullptr); }

void Archive::writeKeptLines(std::string_view lines) {
  if (!canWrite() || lines.empty()) return;
  m_content.append(lines);
  // Kept lines always end with a line end; one is added should they not.
  if (!isLineEnd(m_content.back())) m_content.push_back(kLineEnd);
}

bool Archive::endSection(std::string* unknownFields) {
  if (canWrite()) {
    writeLine(kMarkerLine);
    m_insideSection = false;
    return true;
  }
  if (m_mode != Mode::Reading || m_failed) return false;
  m_insideSection = false;
  if (m_endOfSection) {
    // A field read already stopped at the marker: take it, skip nothing.
    m_endOfSection = false;
    std::string_view line;
    readRawLine(std::string::npos, line);
    return true;
  }
  // Skip the fields a newer writer added, up to and including the marker.
  while (m_position < m_content.size()) {
    bool marker = atMarker();
    const std::size_t lineStart = m_position;
    std::string_view line;
    readRawLine(std::string::npos, line);
    if (marker) return true;
    if (unknownFields) unknownFields->append(m_content, lineStart, m_position - lineStart);
  }
  if (unknownFields) unknownFields->clear();
  m_failed = true;
  return false;
}

// ---- Positions ----------------------------------------------------------------

bool Archive::backUpLines(int k) {
  if (m_mode != Mode::Reading || m_failed || k < 0) return false;
  // The next marker that starts a line. Searching for the marker's bytes
  // (memchr-fast) instead of walking line by line keeps loading a large code
  // file cheap; a match inside a line's text is passed over.
  const std::string_view content(m_content);
  const std::string_view marker(kMarker, kMarkerPrefix);
  std::size_t markerStart = m_position;
  for (;;) {
    markerStart = content.find(marker, markerStart);
    if (markerStart == std::string_view::npos) return false;
    if (markerStart == m_position || isLineEnd(content[markerStart - 1])) break;
    ++markerStart;
  }
  std::size_t start = markerStart;
  for (int i = 0; i < k && start > 0; ++i) {
    --start;  // onto the line end of the line before
    while (start > 0 && !isLineEnd(m_content[start - 1])) --start;
  }
  m_position = start;
  m_endOfSection = false;
  return true;
}

std::size_t Archive::remainingBytes() const {
  if (m_mode != Mode::Reading) return 0;
  return m_content.size() - std::min(m_position, m_content.size());
}

bool Archive::countFits(int64_t count, std::size_t minBytesPerItem) const {
  if (m_mode == Mode::Writing) return true;
  if (m_mode != Mode::Reading || m_failed || count < 0) return false;
  if (minBytesPerItem == 0) minBytesPerItem = 1;
  return static_cast<uint64_t>(count) <= remainingBytes() / minBytesPerItem;
}

bool Archive::setReadPosition(Position position) {
  if (m_mode != Mode::Reading || m_failed) return false;
  std::size_t offset = position.offset;
  if (offset > m_content.size()) return false;
  if (offset > 0 && !isLineEnd(m_content[offset - 1])) return false;
  m_position = offset;
  m_insideSection = position.insideSection;
  m_endOfSection = false;
  return true;
}

}  // namespace vantrel
