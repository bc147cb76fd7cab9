// WString: the system's text, a growable string of 16-bit characters.
//
// Besides ASCII, text uses a private set of character codes for mathematical
// signs; the keypad inserts them and the printer draws them with its own glyphs.
// CharCode names every one of them so that no code spells a bare number.
#pragma once

#include <string>
#include <string_view>

namespace vantrel {

using WChar = char16_t;
using WString = std::u16string;
using WStringView = std::u16string_view;

namespace CharCode {
inline constexpr WChar Integral = 132;     // prefix sign of "Integrate", followed by "("
inline constexpr WChar SquareRoot = 135;   // prefix sign of "sqrt", followed by "("
inline constexpr WChar Pi = 136;           // the constant π
inline constexpr WChar ExponentSign = 137; // scientific notation: a E b = a·10^b
inline constexpr WChar Gamma = 138;        // Euler's constant γ
inline constexpr WChar Infinity = 172;     // ∞
inline constexpr WChar Degree = 176;       // postfix degree sign
inline constexpr WChar Angle = 185;        // polar form r∠t
inline constexpr WChar Phi = 189;          // letter φ, usable in names
inline constexpr WChar E = 220;            // the constant ℯ
inline constexpr WChar ImaginaryUnit = 221; // ⅈ
inline constexpr WChar Theta = 229;        // letter θ, usable in names
inline constexpr WChar Division = 247;     // ÷, display only
}  // namespace CharCode

// ASCII text to WString (each byte becomes one character).
WString toWString(std::string_view ascii);

// A copy with the ASCII capitals A-Z turned into small letters; other
// characters are kept.
WString lowerAscii(WStringView text);

// UTF-8 text to WString: the private sign codes are mapped from their Unicode
// characters (π → 136, ∞ → 172, ...), other characters in the Basic
// Multilingual Plane are kept, characters outside it become '?'. So do
// malformed bytes and the Latin-1 characters whose codes the signs occupy
// (Ü would otherwise read as ℯ).
WString fromUtf8(std::string_view utf8);

// WString to UTF-8: the private sign codes become their Unicode characters.
std::string toUtf8(WStringView text);

// Text typed on a plain keyboard: UTF-8 as fromUtf8, and the escapes
// \pi \gamma \inf \deg \angle \phi \theta \e \i \sqrt \int \E stand for
// π γ ∞ ° ∠ φ θ ℯ ⅈ √ ∫ ᴇ. The longest escape wins (\int before \i); a
// backslash that starts no escape stays as it is.
WString fromTypedUtf8(std::string_view utf8);

}  // namespace vantrel
