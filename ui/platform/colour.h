// Colours: 24-bit values written 0x00BBGGRR (red in the low byte, blue in the
// high byte) and their 16-bit RGB565 form held by the frame buffer.
//
// This is the one place where colours are converted; every drawing path goes
// through rgb565() so that a colour looks the same in the notebook, the graph
// views and the screenshots.
#pragma once

#include <cstdint>

namespace vantrel {

using Colour = uint32_t;   // 0x00BBGGRR
using Pixel565 = uint16_t; // red 5 bits high, green 6, blue 5 low

constexpr Colour rgbColour(uint8_t red, uint8_t green, uint8_t blue) {
  return Colour(red) | (Colour(green) << 8) | (Colour(blue) << 16);
}

constexpr uint8_t redOf(Colour c) { return uint8_t(c & 0xFF); }
constexpr uint8_t greenOf(Colour c) { return uint8_t((c >> 8) & 0xFF); }
constexpr uint8_t blueOf(Colour c) { return uint8_t((c >> 16) & 0xFF); }

// 0x00BBGGRR to RGB565: each channel keeps its high bits (no rounding).
constexpr Pixel565 rgb565(Colour c) {
  return Pixel565(((redOf(c) >> 3) << 11) | ((greenOf(c) >> 2) << 5) | (blueOf(c) >> 3));
}

// RGB565 back to 0x00BBGGRR with the dropped low bits left zero, the same
// expansion the screenshot writer uses (white 0xFFFF gives 248, 252, 248).
constexpr Colour colourOf565(Pixel565 p) {
  return rgbColour(uint8_t((p >> 8) & 0xF8), uint8_t((p >> 3) & 0xFC), uint8_t((p << 3) & 0xF8));
}

// Mixes `over` into `under` with coverage 0..255 (255 gives `over`), channel by
// channel in RGB565; used to blend anti-aliased glyph edges.
Pixel565 blend565(Pixel565 under, Pixel565 over, uint8_t coverage);

namespace Colours {
inline constexpr Colour Black = 0x000000;
inline constexpr Colour White = 0xFFFFFF;
inline constexpr Colour Red = rgbColour(255, 0, 0);
inline constexpr Colour Green = rgbColour(0, 255, 0);
inline constexpr Colour Blue = rgbColour(0, 0, 255);
}  // namespace Colours

}  // namespace vantrel
