// ExprResultView: an expression result shown in its two-dimensional display
// form (fractions stacked, roots, exponents, matrices as grids).
//
// The view keeps its own copy of the result tree, made when it is created, so
// the result survives the rewinding of the node pool; the layout is redone
// only when the fonts change. Its text is the human text form; the copied
// text writes numbers in full (toCopyText), its LaTeX follows the display.
#pragma once

#include "app/result_view.h"
#include "core/expr.h"
#include "output/display_form.h"
#include "output/expr_arena.h"
#include "output/expr_printer.h"

#include <memory>

namespace vantrel {

class ExprResultView final : public ResultView {
 public:
  // Copies `tree` (which may live in the node pool). A tree deeper than
  // kMaxExprDepth is cut at that depth.
  ExprResultView(const Expr* tree, const PrintSettings& settings);

  ViewSize measure(const FontSet& fonts, int maxWidth) override;
  void draw(FrameBuffer& fb, const FontSet& fonts, int x, int y, int maxWidth) override;
  WString text() const override;
  WString copyText() const override;
  WString latex() const override;
  const Expr* tree() const { return m_tree; }

 private:
  Expr* copy(const Expr* src, int depth);
  DisplayForm* form(const FontSet& fonts);

  ExprArena m_nodes;
  Expr* m_tree = nullptr;
  PrintSettings m_settings;
  std::unique_ptr<DisplayForm> m_form;
  FontSet m_formFonts;
};

}  // namespace vantrel
