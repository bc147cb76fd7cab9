/*
 * Converts text between UTF-8 or ASCII and WString, mapping the private sign codes to and from
 * their Unicode characters through one table. fromUtf8 decodes each UTF-8 sequence and hands its
 * code point to unicodeToSign. toUtf8 sends each non-ASCII character through signToUnicode and
 * appendUtf8. fromTypedUtf8 cuts the text at recognised backslash escapes and decodes the pieces
 * between them with fromUtf8. The table is searched linearly, and a compile-time check keeps all
 * of its entries above ASCII, so ASCII is copied unchanged in both directions.
 */
#include "core/wstring.h"

#include <array>
#include <utility>

namespace vantrel {
namespace {

// Private sign code and the Unicode character that shows it.
constexpr std::array<std::pair<WChar, char32_t>, 13> kSignTable{{
    {CharCode::Integral, U'\u222B'},      // ∫
    {CharCode::SquareRoot, U'\u221A'},    // √
    {CharCode::Pi, U'\u03C0'},            // π
    {CharCode::ExponentSign, U'\u1D07'},  // small capital E
    {CharCode::Gamma, U'\u03B3'},         // γ
    {CharCode::Infinity, U'\u221E'},      // ∞
    {CharCode::Degree, U'\u00B0'},        // °
    {CharCode::Angle, U'\u2220'},         // ∠
    {CharCode::Phi, U'\u03C6'},           // φ
    {CharCode::E, U'\u212F'},             // ℯ
    {CharCode::ImaginaryUnit, U'\u2148'}, // ⅈ
    {CharCode::Theta, U'\u03B8'},         // θ
    {CharCode::Division, U'\u00F7'},      // ÷
}};

// Both the code and its Unicode character must be 0x80 or above. toUtf8 also copies any character
// below 0x80 without consulting the table.
constexpr bool signsAreBeyondAscii() {
  for (auto [code, uni] : kSignTable)
    if (code < 0x80 || uni < 0x80) return false;
  return true;
}
static_assert(signsAreBeyondAscii(), "fromUtf8 copies ASCII without looking for signs");

char32_t signToUnicode(WChar c) {
  for (auto [code, uni] : kSignTable)
    if (code == c) return uni;
  // A code that is not in the table is returned unchanged, so toUtf8 encodes it as the Unicode
  // character with the same number.
  return c;
}

WChar unicodeToSign(char32_t u) {
  // This search runs before the Latin-1 rejection below. ° and ÷, whose Unicode characters equal
  // their own codes, are found here and kept as Degree and Division.
  for (auto [code, uni] : kSignTable)
    if (uni == u) return code;
  // ⅇ has no entry in the table but is read as the constant ℯ.
  if (u == U'\u212F' || u == U'\u2147') return CharCode::E;   // ℯ, ⅇ
  if (u == U'\u2148') return CharCode::ImaginaryUnit;         // ⅈ
  // WChar holds only one 16-bit unit, so characters outside the Basic Multilingual Plane cannot be
  // stored.
  if (u > 0xFFFF) return WChar('?');
  // A Latin-1 character whose code a sign occupies is not that sign.
  for (auto [code, uni] : kSignTable)
    if (code == u) return WChar('?');
  return WChar(u);
}

// Typed escapes and the signs they stand for; longer escapes come before
// their prefixes so that \int is not read as \i followed by "nt".
struct TypedEscape {
  std::string_view name;
  WChar sign;
};
constexpr TypedEscape kTypedEscapes[] = {
    {"theta", CharCode::Theta}, {"gamma", CharCode::Gamma},   {"angle", CharCode::Angle},
    {"sqrt", CharCode::SquareRoot}, {"inf", CharCode::Infinity}, {"int", CharCode::Integral},
    {"deg", CharCode::Degree},  {"phi", CharCode::Phi},       {"pi", CharCode::Pi},
    {"e", CharCode::E},         {"i", CharCode::ImaginaryUnit}, {"E", CharCode::ExponentSign},
};

// Standard UTF-8 encoding in one to four bytes. Each continuation byte carries six bits of the
// code point.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

}  // namespace

WString lowerAscii(WStringView s) {
  WString out(s);
  for (WChar& c : out)
    if (c >= u'A' && c <= u'Z') c = WChar(c + 32);
  return out;
}

WString toWString(std::string_view ascii) {
  WString out;
  out.reserve(ascii.size());
  // Bytes are not decoded. A byte of 0x80 or above becomes the code with that number, so byte 136
  // reads as Pi.
  for (unsigned char c : ascii) out += WChar(c);
  return out;
}

WString fromUtf8(std::string_view s) {
  WString out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = s[i];
    // ASCII is never a sign: it is copied without a table search.
    if (c < 0x80) {
      out += WChar(c);
      ++i;
      continue;
    }
    char32_t u;
    size_t len;
    // The lead byte gives the sequence length and its payload bits. A stray continuation byte or
    // an invalid lead byte becomes one '?'.
    if ((c & 0xE0) == 0xC0) { u = c & 0x1F; len = 2; }
    else if ((c & 0xF0) == 0xE0) { u = c & 0x0F; len = 3; }
    else if ((c & 0xF8) == 0xF0) { u = c & 0x07; len = 4; }
    else { out += WChar('?'); ++i; continue; }
    // A sequence cut off by the end of the text gives a single '?' and ends decoding.
    if (i + len > s.size()) { out += WChar('?'); break; }
    bool ok = true;
    for (size_t k = 1; k < len; ++k) {
      unsigned char cc = s[i + k];
      if ((cc & 0xC0) != 0x80) { ok = false; break; }
      u = (u << 6) | (cc & 0x3F);
    }
    // Only the lead byte is skipped, so the byte that broke the sequence is decoded again as the
    // start of the next character.
    if (!ok) { out += WChar('?'); ++i; continue; }
    out += unicodeToSign(u);
    i += len;
  }
  return out;
}

WString fromTypedUtf8(std::string_view s) {
  WString out;
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') continue;
    for (const TypedEscape& escape : kTypedEscapes) {
      // Names are compared case-sensitively, and only as a prefix: "\exp" gives ℯ followed by
      // "xp". A backslash with no match leaves start unmoved, so it stays in the text.
      if (s.substr(i + 1, escape.name.size()) == escape.name) {
        out += fromUtf8(s.substr(start, i - start));
        out += escape.sign;
        // i now points at the last letter of the escape; the loop's ++i continues right after it.
        i += escape.name.size();
        start = i + 1;
        break;
      }
    }
  }
  out += fromUtf8(s.substr(start));
  return out;
}

std::string toUtf8(WStringView text) {
  std::string out;
  out.reserve(text.size());
  for (WChar c : text) {
    if (c < 0x80)
      out += char(c);
    else
      appendUtf8(out, signToUnicode(c));
  }
  return out;
}

}  // namespace vantrel
