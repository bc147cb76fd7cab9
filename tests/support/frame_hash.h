// FNV-1a over the pixels of a frame (or of a rectangle of it): a change of
// any pixel changes it. Drawn with the test font, a frame hashes the same on
// every machine, so tests pin pictures by their hash.
#pragma once

#include "ui/platform/frame_buffer.h"

#include <cstdint>

namespace vantrel {

inline uint64_t frameHash(const FrameBuffer& frame, const Rect& area) {
  uint64_t h = 1469598103934665603ull;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      const Pixel565 p = frame.pixel(x, y);
      h = (h ^ (p & 0xFF)) * 1099511628211ull;
      h = (h ^ (p >> 8)) * 1099511628211ull;
    }
  }
  return h;
}

inline uint64_t frameHash(const FrameBuffer& frame) {
  return frameHash(frame, Rect{0, 0, frame.width(), frame.height()});
}

}  // namespace vantrel
