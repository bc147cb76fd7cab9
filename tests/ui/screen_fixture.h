// ScreenFixture: the notebook screen of a real application (with the real
// evaluator) on a headless window, driven by synthetic keys and pointer
// events. Every helper hands the queued events to the screen and draws.
#pragma once

#include "app/application.h"
#include "app/engine.h"
#include "support/frame_hash.h"
#include "support/temp_folder.h"
#include "ui/platform/headless_window.h"
#include "ui/platform/key_value_store.h"
#include "ui/platform/png_writer.h"
#include "ui/platform/test_font.h"
#include "ui/screens/notebook_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace vantrel {

class ScreenFixture : public ::testing::Test {
 protected:
  ScreenFixture(const char* folder, int width, int height, int fontHeight = 12, double scale = 1.0)
      : m_dir(folder),
        m_window(width, height, scale),
        m_font(fontHeight),
        m_app(m_store, m_engine.evaluator(), m_dir / "home", m_dir / "docs") {
    m_app.setCancelPoll([this] { return m_window.escapePressed(); });
    m_app.startUp();
    m_screen = std::make_unique<NotebookScreen>(m_app, m_window, FontSet{&m_font, &m_font, &m_font}, scale);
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

  // FNV-1a over the presented pixels (or those of `r`): any change of the
  // drawing changes it. The test font makes it the same on every machine.
  uint64_t frameHash(std::optional<Rect> r = std::nullopt) const {
    const FrameBuffer& fb = m_window.presented();
    return vantrel::frameHash(fb, r.value_or(Rect{0, 0, fb.width(), fb.height()}));
  }
  // Checks the frame against a known hash; on a mismatch the frame is saved
  // as `name`.png in VANTREL_FRAME_DIR (by default "vantrel-frames" in the
  // temporary folder) to be looked at.
  void expectFrame(uint64_t expected, const char* name) {
    uint64_t h = frameHash();
    if (h == expected) return;
    const char* dir = std::getenv("VANTREL_FRAME_DIR");
    FilePath folder = dir ? FilePath(dir) : std::filesystem::temp_directory_path() / "vantrel-frames";
    createFolder(folder);
    FilePath out = folder / (std::string(name) + ".png");
    savePng(out.string(), m_window.presented(), std::nullopt);
    ADD_FAILURE() << "frame " << name << " has hash " << h << "ull, expected " << expected
                  << "ull; drawn to " << out.string() << " (update only after looking at it)";
  }

  TempFolder m_dir;
  HeadlessWindow m_window;
  TestFont m_font;
  MemoryKeyValueStore m_store;
  Engine m_engine;
  Application m_app;
  std::unique_ptr<NotebookScreen> m_screen;
};

}  // namespace vantrel
