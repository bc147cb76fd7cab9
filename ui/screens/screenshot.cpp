/*
 * Pure helpers for screen captures: the crop rectangle, the image count and the title suffix, each
 * computed only from its arguments.
 */
#include "ui/screens/screenshot.h"

#include "ui/screens/modal_view.h"

#include <algorithm>
#include <string>

namespace vantrel {

std::optional<Rect> screenshotCrop(bool autoCrop, bool panelOpen, const ModalView* enlarged, int frameWidth,
                                   int contentBottom) {
  if (!autoCrop || panelOpen) return std::nullopt;
  if (enlarged) {
    const std::optional<Rect> page = enlarged->pageRect();
    if (!page || page->empty()) return std::nullopt;
    return Rect{0, std::max(0, page->top), frameWidth, page->bottom};
  }
  // Without an enlarged page the crop ends at the notebook's content, kept at least one row high,
  // so a contentBottom of 0 still gives a one-row rectangle.
  return Rect{0, 0, frameWidth, std::max(1, contentBottom)};
}

int imagesPerCapture(bool multipleCaptures, const ModalView* enlarged) {
  return multipleCaptures && enlarged && enlarged->animated() ? kImagesPerCapture : 1;
}

WString captureTitle(int n, int count) {
  return u" - Image: " + toWString(std::to_string(n)) + u"/" + toWString(std::to_string(count));
}

}  // namespace vantrel
