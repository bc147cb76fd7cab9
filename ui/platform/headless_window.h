// HeadlessWindow: a window without a screen, for tests and off-screen runs.
//
// Events are queued by the test (or by a script of synthetic input) and handed
// out in order; present() keeps a copy of the frame so that tests can check
// the pixels the user would have seen. The clock advances only when told.
#pragma once

#include "ui/platform/frame_buffer.h"
#include "ui/platform/window.h"

#include <deque>

namespace vantrel {

class HeadlessWindow final : public Window {
 public:
  HeadlessWindow(int width, int height, double scale = 1.0)
      : m_width(width), m_height(height), m_scale(scale) {}

  int width() const override { return m_width; }
  int height() const override { return m_height; }
  double scale() const override { return m_scale; }
  std::optional<InputEvent> nextEvent(int timeoutMs) override;
  void present(const FrameBuffer& fb) override;
  void setTitle(WStringView title) override { m_title = WString(title); }
  void raise() override { ++m_raiseCount; }
  bool escapePressed() override;
  uint64_t ticks() const override { return m_ticks; }
  Clipboard& clipboard() override { return m_clipboard; }

  // Test controls.
  void push(const InputEvent& event) { m_events.push_back(event); }
  // Queues a TextInput event for each character of the UTF-8 text.
  void type(std::string_view utf8);
  void resize(int width, int height);
  void pressEscape() { m_escape = true; }
  void advanceClock(uint64_t ms) { m_ticks += ms; }
  bool hasEvents() const { return !m_events.empty(); }
  const FrameBuffer& presented() const { return m_presented; }
  int presentCount() const { return m_presentCount; }
  const WString& title() const { return m_title; }
  int raiseCount() const { return m_raiseCount; }

 private:
  int m_width;
  int m_height;
  double m_scale;
  std::deque<InputEvent> m_events;
  FrameBuffer m_presented;
  int m_presentCount = 0;
  WString m_title;
  int m_raiseCount = 0;
  bool m_escape = false;
  uint64_t m_ticks = 0;
  MemoryClipboard m_clipboard;
};

}  // namespace vantrel
