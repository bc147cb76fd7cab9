// ResultView: what an evaluated entry shows under its text.
//
// The evaluator makes one when it stores a result in an entry; the notebook
// screen only measures and draws it, and asks it for its text when the user
// copies the result. The display form of expression results (the printer's
// two-dimensional layout) is one implementation; TextResultView, one line of
// text, is the simplest. Errors are not views: they are the entry's result
// state, drawn by the screen.
#pragma once

#include "core/wstring.h"
#include "ui/platform/font.h"

namespace vantrel {

class FrameBuffer;

struct ViewSize {
  int width = 0;
  int height = 0;
};

class ResultView {
 public:
  virtual ~ResultView() = default;
  // The size the result takes when drawn with `fonts` in at most `maxWidth`
  // pixels (a wider result may be cut at the right).
  virtual ViewSize measure(const FontSet& fonts, int maxWidth) = 0;
  // Draws the result with its top left corner at x, y.
  virtual void draw(FrameBuffer& fb, const FontSet& fonts, int x, int y, int maxWidth) = 0;
  // The result as one line of entry text, as it is shown.
  virtual WString text() const = 0;
  // The text "Copy Result" copies: numbers with every digit, so that pasting
  // it back gives the same value.
  virtual WString copyText() const { return text(); }
  // The result as LaTeX, for copying into documents; empty when the view has
  // no formula.
  virtual WString latex() const { return {}; }
};

// A result shown as one line of text in the normal font.
class TextResultView final : public ResultView {
 public:
  explicit TextResultView(WString text) : m_text(std::move(text)) {}
  ViewSize measure(const FontSet& fonts, int maxWidth) override;
  void draw(FrameBuffer& fb, const FontSet& fonts, int x, int y, int maxWidth) override;
  WString text() const override { return m_text; }

 private:
  WString m_text;
};

}  // namespace vantrel
