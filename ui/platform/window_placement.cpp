/*
 * Picks the display scale from the setting, then the pixel ratio, then the DPI. It also picks
 * where the window opens, preferring a remembered placement that is large enough and still
 * reachable over a centred default, and keeps that placement under four store keys.
 */
#include "ui/platform/window_placement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vantrel {

double displayScale(const char* scaleSetting, double dpi, double pixelRatio) {
  if (scaleSetting && *scaleSetting) {
    char* end = nullptr;
    double v = std::strtod(scaleSetting, &end);
    // The whole text must parse as a number in [0.5, 4]; "1.5x" or "9" falls through to the pixel
    // ratio.
    if (end != scaleSetting && *end == '\0' && v >= 0.5 && v <= 4) return v;
  }
  if (pixelRatio > 1.0) return std::min(pixelRatio, 4.0);
  if (!(dpi > 0) || !std::isfinite(dpi)) return 1.0;
  // Rounds to quarter steps: 144 DPI gives 1.5, 120 gives 1.25, and 72 gives 0.75, raised to 1.
  return std::clamp(std::round(dpi / 96.0 * 4.0) / 4.0, 1.0, 4.0);
}

WindowPlacement initialPlacement(const std::optional<WindowPlacement>& remembered, const Rect& display,
                                 double pointScale) {
  const int displayWidth = std::max(1, display.right - display.left);
  const int displayHeight = std::max(1, display.bottom - display.top);
  if (remembered && remembered->width >= kMinWindowWidth && remembered->height >= kMinWindowHeight) {
    WindowPlacement p = *remembered;
    p.width = std::min(p.width, displayWidth);
    p.height = std::min(p.height, displayHeight);
    // The top left corner must be on the display, with room for the title
    // bar to be grabbed; otherwise the window would open out of reach.
    bool reachable = p.x >= display.left && p.x + 64 <= display.right && p.y >= display.top &&
                     p.y + 32 <= display.bottom;
    if (reachable) return p;
  }
  double s = std::isfinite(pointScale) && pointScale > 0 ? pointScale : 1.0;
  WindowPlacement p;
  // At scale 2 on a 1920 x 1080 area: width min(1280, 1728) = 1280, height min(1600, 972) = 972.
  p.width = std::min(int(kDefaultWindowWidth * s), displayWidth * 9 / 10);
  p.height = std::min(int(kDefaultWindowHeight * s), displayHeight * 9 / 10);
  // Raised back to the minimum size unless the display itself is smaller.
  p.width = std::max(p.width, std::min(kMinWindowWidth, displayWidth));
  p.height = std::max(p.height, std::min(kMinWindowHeight, displayHeight));
  p.x = display.left + (displayWidth - p.width) / 2;
  p.y = display.top + (displayHeight - p.height) / 2;
  return p;
}

std::optional<WindowPlacement> readPlacement(const KeyValueStore& store) {
  auto x = store.read("WindowX");
  auto y = store.read("WindowY");
  auto w = store.read("WindowWidth");
  auto h = store.read("WindowHeight");
  if (!x || !y || !w || !h) return std::nullopt;
  return WindowPlacement{*x, *y, *w, *h};
}

bool writePlacement(KeyValueStore& store, const WindowPlacement& p) {
  bool ok = store.write("WindowX", p.x);
  // Each write comes before the && so a failed one does not skip the others.
  ok = store.write("WindowY", p.y) && ok;
  ok = store.write("WindowWidth", p.width) && ok;
  return store.write("WindowHeight", p.height) && ok;
}

}  // namespace vantrel
