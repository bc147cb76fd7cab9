// Control: the base of the toolkit's retained controls, and the Theme they
// are drawn with.
//
// A control has bounds in frame-buffer pixels, paints itself into the frame
// buffer and takes input events; it says whether it used an event, so the
// screen can pass unused keys on (an Up key at the first row of a text moves
// to the entry above). Controls never talk to the window: clipboard and fonts
// are handed to them. Sizes in the theme are multiplied by the display scale.
#pragma once

#include "ui/platform/colour.h"
#include "ui/platform/font.h"
#include "ui/platform/frame_buffer.h"
#include "ui/platform/input_event.h"

namespace vantrel {

struct Theme {
  FontSet fonts;
  double scale = 1.0;

  Colour background = Colours::White;
  Colour text = Colours::Black;
  Colour dimText = rgbColour(110, 110, 110);
  Colour label = rgbColour(0, 0, 200);          // blue labels of the error display
  Colour selection = rgbColour(176, 208, 255);  // selected text
  Colour highlight = rgbColour(232, 240, 255);  // the selected entry
  Colour frame = rgbColour(160, 160, 160);
  Colour bar = rgbColour(228, 228, 228);        // soft keys, menus
  Colour barPressed = rgbColour(190, 200, 220);
  Colour menuHighlight = rgbColour(40, 90, 200);
  Colour menuHighlightText = Colours::White;
  Colour error = rgbColour(210, 30, 30);
  Colour message = rgbColour(30, 80, 210);

  // A size at scale 1 in pixels of this scale (at least 1 for a positive size).
  int px(int size) const {
    int v = int(size * scale + 0.5);
    return size > 0 && v < 1 ? 1 : v;
  }
  Font& font() const { return *fonts.normal; }
  Font& bold() const { return fonts.bold ? *fonts.bold : *fonts.normal; }
};

class Control {
 public:
  virtual ~Control() = default;

  const Rect& bounds() const { return m_bounds; }
  virtual void setBounds(const Rect& bounds) { m_bounds = bounds; }
  bool visible() const { return m_visible; }
  void setVisible(bool visible) { m_visible = visible; }

  virtual void paint(FrameBuffer& fb, const Theme& theme) = 0;
  // True when the control used the event.
  virtual bool handleEvent(const InputEvent&) { return false; }

 private:
  Rect m_bounds;
  bool m_visible = true;
};

// Draws `text` centred in `r` with the font, cut at the rectangle.
void drawCentredText(FrameBuffer& fb, Font& font, const Rect& r, WStringView text, Colour colour);

}  // namespace vantrel
