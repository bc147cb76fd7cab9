/*
 * Serves the headless window's queued events oldest first without ever waiting, keeps a copy of
 * each presented frame, and turns test calls such as type and resize into queued events.
 */
#include "ui/platform/headless_window.h"

namespace vantrel {

std::optional<InputEvent> HeadlessWindow::nextEvent(int) {
  if (m_events.empty()) return std::nullopt;
  InputEvent e = std::move(m_events.front());
  m_events.pop_front();
  return e;
}

void HeadlessWindow::present(const FrameBuffer& fb) {
  m_presented = fb;
  ++m_presentCount;
}

bool HeadlessWindow::escapePressed() {
  bool pressed = m_escape;
  // The flag is cleared on read, so each pressEscape is reported once.
  m_escape = false;
  return pressed;
}

void HeadlessWindow::type(std::string_view utf8) {
  for (WChar c : fromUtf8(utf8)) push(InputEvent::textInput(WString(1, c)));
}

void HeadlessWindow::resize(int width, int height) {
  m_width = width;
  m_height = height;
  InputEvent e;
  e.type = InputType::Resized;
  push(e);
}

}  // namespace vantrel
