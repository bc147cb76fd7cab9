// The display scale and where the window opens.
//
// The scale multiplies fonts and every control size. VANTREL_SCALE (0.5 to
// 4) sets it; otherwise a high-density drawable (device pixels per window
// point above 1) gives it, and on displays without one it comes from the
// display's DPI (96 DPI is 1), in quarter steps from 1 to 4.
//
// The window opens where it was at the end of the last run when that place
// still lies on a display (the size cut to the display), otherwise centred at
// a size comfortable for a desktop: 640 x 800 points times the scale, at most
// nine tenths of the usable display.
#pragma once

#include "ui/platform/frame_buffer.h"
#include "ui/platform/key_value_store.h"

#include <optional>

namespace vantrel {

// Position and size in window points (the desktop's coordinates).
struct WindowPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const WindowPlacement&) const = default;
};

inline constexpr int kDefaultWindowWidth = 640;
inline constexpr int kDefaultWindowHeight = 800;
inline constexpr int kMinWindowWidth = 240;
inline constexpr int kMinWindowHeight = 320;

// `scaleSetting` is the text of VANTREL_SCALE (null when unset); `dpi` is the
// display's horizontal DPI (0 when unknown); `pixelRatio` the drawable's
// device pixels per window point.
double displayScale(const char* scaleSetting, double dpi, double pixelRatio);

// Where the window opens on a display whose usable area is `display`, with
// `remembered` from the last run. `pointScale` is the scale that window
// points still need (the display scale over the pixel ratio).
WindowPlacement initialPlacement(const std::optional<WindowPlacement>& remembered, const Rect& display,
                                 double pointScale);

// The placement at the end of the last run, kept as "WindowX", "WindowY",
// "WindowWidth" and "WindowHeight"; nothing when any of them is missing.
std::optional<WindowPlacement> readPlacement(const KeyValueStore& store);
bool writePlacement(KeyValueStore& store, const WindowPlacement& placement);

}  // namespace vantrel
