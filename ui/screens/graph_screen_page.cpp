/*
 * Shows a graph page under a title bar and gives it every input event. Each paint sizes the bar
 * from the theme font, re-places the canvas when that height changed, advances the page's
 * progressive work by one step and records whether more remains, then paints and passes a changed
 * settings record to Store. finishPicture runs the remaining steps at once before a capture.
 */
#include "ui/screens/graph_screen_page.h"

namespace vantrel {

PageScreen::PageScreen(std::unique_ptr<GraphPage> page, Store store)
    : m_page(std::move(page)), m_store(std::move(store)), m_stored(m_page->recordValues()) {}

void PageScreen::setBounds(const Rect& bounds) {
  Control::setBounds(bounds);
  m_page->setCanvas({bounds.left, bounds.top + m_barHeight, bounds.right, bounds.bottom});
}

void PageScreen::paint(FrameBuffer& fb, const Theme& theme) {
  const int barHeight = theme.font().height() + theme.px(8);
  if (barHeight != m_barHeight) {
    m_barHeight = barHeight;
    setBounds(bounds());
  }
  const Rect& b = bounds();
  fb.fillRect(b.left, b.top, b.right - b.left, m_barHeight, theme.bar);
  drawCentredText(fb, theme.bold(), {b.left, b.top, b.right, b.top + m_barHeight}, m_page->title(), theme.text);
  m_wantsFrame = m_page->advance();
  m_page->paint(fb, &theme.font());
  std::vector<double> values = m_page->recordValues();
  if (values != m_stored) {
    m_stored = std::move(values);
    if (m_store) m_store(m_page->pageKind(), m_stored);
  }
}

void PageScreen::finishPicture() {
  // Bounded, so that a page that never settles cannot hold the capture.
  for (int step = 0; step < 100000 && m_page->advance(); ++step) {
  }
}

bool PageScreen::handleEvent(const InputEvent& e) { return m_page->handleEvent(e); }

}  // namespace vantrel
