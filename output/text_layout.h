// Text layout with colour mark-up: places every character of a multi-line
// text, breaks and wraps lines, and interprets colour tags such as "[red]".
//
// The result is a list of placed characters (position, advance, colour, code
// and index in the source text) that drawPlacedText paints; the same list
// serves hit-testing and cursor placement in the entry editor. Tags are not
// placed. Texts longer than kMaxTextLength characters are cut to one less.
#pragma once

#include "core/wstring.h"
#include "ui/platform/colour.h"

#include <climits>
#include <vector>

namespace vantrel {

class Font;
class FrameBuffer;

struct PlacedChar {
  int x = 0;
  int y = 0;        // line top
  int advance = 0;
  Colour colour = 0;
  WChar code = 0;   // the drawn character (lower-cased when asked)
  int source = 0;   // index of the character in the text
};

struct TextLayoutOptions {
  int left = 0;                 // left margin: where every line starts
  int right = INT_MAX;          // right margin: wrapping keeps characters inside it
  int top = 0;                  // y of the first line
  int lineHeight = 0;           // 0: the font's height
  int bottom = INT_MAX;         // layout stops when a line starts below it
  int letterSpacing = 0;        // added after every character but the last
  Colour defaultColour = 0x000000;
  bool wrap = false;            // break lines at the right margin
  bool markup = false;          // interpret colour tags
  bool bracketColouring = false;
  bool lowerCase = false;       // draw A to Z as a to z
  WStringView breakCharacters = u" ";  // a wrapped line ends after the last of these
};

// A text of more characters than this is cut to kMaxTextLength - 1.
inline constexpr size_t kMaxTextLength = 2000;

std::vector<PlacedChar> layoutText(Font& font, WStringView text, const TextLayoutOptions& options);

void drawPlacedText(FrameBuffer& fb, Font& font, const std::vector<PlacedChar>& placed);

// Where the editor's caret stands before the character at `sourceIndex` of
// the text: the left edge of that character when it is placed, otherwise just
// after the last placed character before it (or at the layout's start).
struct Caret {
  int x = 0;
  int y = 0;  // line top
};
Caret caretPosition(const std::vector<PlacedChar>& placed, const TextLayoutOptions& options,
                    int sourceIndex);

// Index of the placed character under x, y (the nearest one on that line), or
// -1 when the point lies on no line.
int hitTest(const std::vector<PlacedChar>& placed, int lineHeight, int x, int y);

}  // namespace vantrel
