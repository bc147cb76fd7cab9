// ScreenFixture: the notebook screen of a real application (with the real
// evaluator) on a headless window, driven by synthetic keys and pointer
// events. Every helper hands the queued events to the screen and draws.
#pragma once

#include "app/application.h"
#include "app/notebook_evaluator.h"
#include "support/temp_folder.h"
#include "ui/platform/headless_window.h"
#include "ui/platform/key_value_store.h"
#include "ui/platform/test_font.h"
#include "ui/screens/notebook_screen.h"

#include <gtest/gtest.h>

#include <memory>

namespace vantrel {

class ScreenFixture : public ::testing::Test {
 protected:
  ScreenFixture(const char* folder, int width, int height)
      : m_dir(folder),
        m_window(width, height),
        m_font(12),
        m_app(m_store, m_evaluator, m_dir / "home", m_dir / "docs") {
    m_app.setCancelPoll([this] { return m_window.escapePressed(); });
    m_app.startUp();
    m_screen = std::make_unique<NotebookScreen>(m_app, m_window, FontSet{&m_font, &m_font, &m_font}, 1.0);
  }
  ~ScreenFixture() override { m_app.shutDown(); }

  void run() {
    while (auto e = m_window.nextEvent(0)) m_screen->handle(*e);
    m_screen->render();
  }
  void type(const char* text) {
    m_window.type(text);
    run();
  }
  void press(Key k, uint8_t mods = 0) {
    m_window.push(InputEvent::keyDown(k, mods));
    run();
  }
  void ctrl(char16_t c, uint8_t mods = Modifier::Ctrl) {
    m_window.push(InputEvent::shortcut(c, mods));
    run();
  }
  void click(int x, int y) {
    m_window.push(InputEvent::pointer(InputType::PointerDown, x, y));
    m_window.push(InputEvent::pointer(InputType::PointerUp, x, y));
    run();
  }
  // Clicks the middle of `r`, which must not be empty.
  void click(const Rect& r) {
    ASSERT_FALSE(r.empty());
    click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }

  TempFolder m_dir;
  HeadlessWindow m_window;
  TestFont m_font;
  MemoryKeyValueStore m_store;
  StackMachineEvaluator m_evaluator;
  Application m_app;
  std::unique_ptr<NotebookScreen> m_screen;
};

}  // namespace vantrel
