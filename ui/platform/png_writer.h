// PNG files: the screenshot writer and a small reader.
//
// savePng converts an RGB565 frame buffer (optionally only the rows of a crop
// rectangle, at full width) to 24-bit pixels and writes them with libpng;
// writePng writes 3-byte pixels in blue, green, red order. Failures return
// false; `error`, when given, receives libpng's or the file system's message.
// readPng loads an 8-bit RGB or RGBA PNG back as red, green, blue bytes; the
// tests use it for round trips. Only png_writer.cpp includes libpng.
#pragma once

#include "ui/platform/frame_buffer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// Bytes of one converted row: 3 per pixel, padded to a multiple of 4.
size_t pngRowStride(int width);

// Converts rows [top, bottom) of the buffer to blue, green, red bytes with
// rows of pngRowStride(width) bytes; each channel keeps the RGB565 bits in its
// high bits (white 0xFFFF gives 248, 252, 248).
std::vector<uint8_t> frameBufferToBgr(const FrameBuffer& fb, int top, int bottom);

// Writes width x height pixels of 3 bytes in blue, green, red order, rows of
// pngRowStride(width) bytes, top row first (or bottom row first when
// `bottomUp`), as an 8-bit RGB PNG.
bool writePng(const std::string& path, const uint8_t* bgr, int width, int height, bool bottomUp,
              std::string* error = nullptr);

// Saves the frame buffer, or only the rows crop.top .. crop.bottom - 1 of it
// at full width (the crop's left and right are not used).
bool savePng(const std::string& path, const FrameBuffer& fb, const std::optional<Rect>& crop,
             std::string* error = nullptr);

struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3, red, green, blue, top row first
};

bool readPng(const std::string& path, PngImage& image, std::string* error = nullptr);

}  // namespace vantrel
