// PageScreen: a graph page other than the 2D graph page (3D, statistics,
// fractal, image pages) shown over the notebook.
//
// The screen draws a bar with the page's title at the top and gives the
// page the rest as its canvas; keys, pointer and wheel go to the page
// (GraphPage::handleEvent). While the page has progressive work
// (GraphPage::advance) the screen asks for more frames. Escape closes the
// screen. The page's settings go back into the entry whenever they change.
#pragma once

#include "graphing/plot_command_pages.h"
#include "ui/screens/modal_view.h"

#include <functional>
#include <memory>
#include <vector>

namespace vantrel {

class PageScreen final : public ModalView {
 public:
  using Store = std::function<void(int pageKind, const std::vector<double>& settings)>;

  PageScreen(std::unique_ptr<GraphPage> page, Store store);

  void setBounds(const Rect& bounds) override;
  void paint(FrameBuffer& fb, const Theme& theme) override;
  bool handleEvent(const InputEvent& e) override;
  WString title() const override { return m_page->title(); }
  std::optional<Rect> pageRect() const override { return m_page->canvas(); }
  // Progressive pictures are finished before a capture.
  void finishPicture() override;

  GraphPage& page() { return *m_page; }
  // True when the page still has work and wants another frame soon.
  bool wantsFrame() const { return m_wantsFrame; }

 private:
  std::unique_ptr<GraphPage> m_page;
  Store m_store;
  std::vector<double> m_stored;
  int m_barHeight = 24;
  bool m_wantsFrame = false;
};

}  // namespace vantrel
