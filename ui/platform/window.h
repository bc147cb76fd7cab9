// Window: the services of the program's one window, behind an interface.
//
// The notebook draws everything into its own RGB565 frame buffer; the window
// only presents that buffer, delivers input events, holds the title, and
// offers the clipboard, the Escape poll the stack machine uses to cancel a
// long evaluation, and a millisecond clock. SdlWindow (sdl_window.h) is the
// real one; HeadlessWindow (headless_window.h) replays queued events and keeps
// the last presented frame, for tests and off-screen runs.
#pragma once

#include "core/wstring.h"
#include "ui/platform/input_event.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantrel {

class FrameBuffer;

// Text copied and pasted between controls and other programs.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual void setText(WStringView text) = 0;
  virtual WString text() = 0;
};

class MemoryClipboard final : public Clipboard {
 public:
  void setText(WStringView text) override { m_text = WString(text); }
  WString text() override { return m_text; }

 private:
  WString m_text;
};

class Window {
 public:
  virtual ~Window() = default;

  // Client area in frame-buffer pixels.
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Display scale: 1 on an ordinary screen, 2 on a high-DPI one. Fonts and
  // control sizes are multiplied by it.
  virtual double scale() const = 0;

  // The next event, waiting at most `timeoutMs` (0: do not wait); nothing
  // when none arrived in time.
  virtual std::optional<InputEvent> nextEvent(int timeoutMs) = 0;
  // Copies the frame buffer to the screen. The buffer must have the window's size.
  virtual void present(const FrameBuffer& fb) = 0;
  virtual void setTitle(WStringView title) = 0;
  // Brings the window to the front (a second start asked for it).
  virtual void raise() = 0;

  // True when Escape was pressed since the last poll. Key presses other than
  // Escape seen while polling stay queued for the event loop.
  virtual bool escapePressed() = 0;
  // Milliseconds since an arbitrary start.
  virtual uint64_t ticks() const = 0;

  virtual Clipboard& clipboard() = 0;
};

}  // namespace vantrel
