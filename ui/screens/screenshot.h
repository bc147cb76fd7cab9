// Screenshots: which rows of the frame buffer a capture saves and how many
// images one capture takes.
//
// Key concepts
// - With "Auto Crop" on and no panel open over the screen (menu, dialog,
//   message box, options, catalog), a capture keeps only the content: the
//   canvas of the page shown enlarged (a graph page over the notebook), or
//   else the notebook from its top to the bottom of its last entry. Rows are
//   taken at the full width of the frame buffer.
// - With "Multiple Captures" on, a capture of a page that moves (an
//   animation in time) saves kImagesPerCapture consecutive frames, each as
//   its own file; the window title shows " - Image: n/N" while they are
//   taken. Anything else is one image.
// - A page that still computes its picture (fractal rows) finishes it before
//   it is captured, so the file holds the whole picture.
#pragma once

#include "core/wstring.h"
#include "ui/platform/frame_buffer.h"

#include <optional>

namespace vantrel {

class ModalView;

inline constexpr int kImagesPerCapture = 10;

// The rows a capture keeps; nothing for the whole frame buffer.
std::optional<Rect> screenshotCrop(bool autoCrop, bool panelOpen, const ModalView* enlarged, int frameWidth,
                                   int contentBottom);

// How many images one capture takes.
int imagesPerCapture(bool multipleCaptures, const ModalView* enlarged);

// The window title's addition while image n (from 1) of `count` is taken.
WString captureTitle(int n, int count);

}  // namespace vantrel
