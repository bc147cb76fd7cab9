/*
 * Copies a result tree into the view's own arena, then lays it out lazily: measure() and draw()
 * both go through form(), which builds a DisplayForm once and rebuilds it only when the normal or
 * small font changes. Text, copy text and LaTeX print the copied tree.
 */
#include "app/expr_result_view.h"

#include "output/latex_printer.h"
#include "ui/platform/frame_buffer.h"

#include <algorithm>

namespace vantrel {

ExprResultView::ExprResultView(const Expr* tree, const PrintSettings& settings)
    : m_settings(settings) {
  if (tree) m_tree = copy(tree, 0);
}

Expr* ExprResultView::copy(const Expr* src, int depth) {
  Expr* dst = m_nodes.make(src->kind);
  copyNode(dst, src);
  // At kMaxExprDepth the node keeps its own fields but no children, so the copy ends there.
  if (depth >= kMaxExprDepth) {
    dst->setCount(0);
    return dst;
  }
  dst->setCount(src->count);
  for (uint32_t i = 0; i < src->count; ++i) dst->children[i] = copy(src->child(i), depth + 1);
  return dst;
}

DisplayForm* ExprResultView::form(const FontSet& fonts) {
  if (!m_tree || !fonts.normal) return nullptr;
  if (!m_form || m_formFonts.normal != fonts.normal || m_formFonts.small != fonts.small) {
    m_form = std::make_unique<DisplayForm>(fonts, m_settings);
    m_formFonts = fonts;
    // A failed layout leaves no form, so the next call tries the layout again.
    if (!m_form->layout(m_tree)) m_form.reset();
  }
  return m_form.get();
}

ViewSize ExprResultView::measure(const FontSet& fonts, int maxWidth) {
  DisplayForm* f = form(fonts);
  if (!f) return {};
  // A negative maxWidth counts as 0; a form 300 wide with maxWidth 200 measures 200.
  return {std::min(f->width(), std::max(maxWidth, 0)), f->height()};
}

void ExprResultView::draw(FrameBuffer& fb, const FontSet& fonts, int x, int y, int maxWidth) {
  DisplayForm* f = form(fonts);
  if (!f) return;
  Rect saved = fb.clip();
  Rect clip = saved;
  // Drawing is cut at maxWidth past x, and the old clip comes back afterwards.
  clip.right = std::min(clip.right, x + std::max(maxWidth, 0));
  fb.setClip(clip);
  f->draw(fb, x, y, Colours::Black);
  fb.setClip(saved);
}

WString ExprResultView::latex() const {
  return m_tree ? fromUtf8(toLatex(m_tree, m_settings)) : WString();
}

WString ExprResultView::text() const {
  return m_tree ? toHumanText(m_tree, m_settings) : WString();
}

WString ExprResultView::copyText() const {
  return m_tree ? toCopyText(m_tree, m_settings) : WString();
}

}  // namespace vantrel
