// SdlWindow: the program's window on the desktop, made with SDL2.
//
// The client area shows the RGB565 frame buffer through a streaming texture
// of the same pixel format, so presenting is one copy. The window is
// resizable and high-DPI aware: the frame buffer has the size of the drawable
// in device pixels, pointer positions are converted to those pixels, and
// scale() reports the display scale (ui/platform/window_placement.h) so fonts
// and controls grow with it. This header keeps SDL out of its includers.
#pragma once

#include "ui/platform/window.h"
#include "ui/platform/window_placement.h"

#include <memory>
#include <optional>
#include <string>

namespace vantrel {

class SdlWindow final : public Window {
 public:
  // Opens the window where `remembered` says (see initialPlacement); null
  // with a message in `error` when there is no display or SDL cannot create
  // the window.
  static std::unique_ptr<SdlWindow> open(WStringView title,
                                         const std::optional<WindowPlacement>& remembered,
                                         std::string* error);
  ~SdlWindow() override;

  int width() const override;
  int height() const override;
  double scale() const override;
  std::optional<InputEvent> nextEvent(int timeoutMs) override;
  void present(const FrameBuffer& fb) override;
  void setTitle(WStringView title) override;
  void raise() override;
  bool escapePressed() override;
  uint64_t ticks() const override;
  Clipboard& clipboard() override;
  // Where the window is now, to be remembered for the next run.
  WindowPlacement placement() const;

 private:
  struct State;
  explicit SdlWindow(std::unique_ptr<State> state);
  std::unique_ptr<State> m_state;
};

}  // namespace vantrel
