// Screenshots of graph pages: cropped to the page's canvas with "Auto Crop",
// whole without it, and several images of a moving graph with "Multiple
// Captures".
#include "screen_fixture.h"

#include "ui/screens/graph_screen.h"
#include "ui/screens/screenshot.h"

namespace vantrel {
namespace {

class ScreenshotTest : public ScreenFixture {
 protected:
  ScreenshotTest() : ScreenFixture("vantrel-screenshots", 240, 320) { run(); }

  PngImage image(int n) {
    PngImage png;
    EXPECT_TRUE(readPng((m_dir / "docs" / (std::to_string(n) + ".png")).string(), png)) << n;
    return png;
  }
  bool exists(int n) { return std::filesystem::exists(m_dir / "docs" / (std::to_string(n) + ".png")); }
};

TEST_F(ScreenshotTest, AGraphIsCroppedToItsCanvas) {
  type("Plot(sin(x))");
  press(Key::Enter);
  auto* graph = dynamic_cast<GraphScreen*>(m_screen->topView());
  ASSERT_NE(graph, nullptr);
  const Rect canvas = graph->page().view().canvas();
  press(Key::PrintScreen);
  PngImage png = image(0);
  EXPECT_EQ(png.width, 240);
  EXPECT_EQ(png.height, canvas.bottom - canvas.top);
  // The first row of the file is the canvas's first row.
  const Colour top = colourOf565(m_window.presented().pixel(3, canvas.top));
  EXPECT_EQ(png.rgb[9], redOf(top));
  EXPECT_EQ(png.rgb[10], greenOf(top));
  // Without "Auto Crop" the whole screen.
  m_app.settings().autoCrop = false;
  press(Key::PrintScreen);
  EXPECT_EQ(image(1).height, 320);
  EXPECT_FALSE(exists(2));
}

TEST_F(ScreenshotTest, MultipleCapturesOfAnAnimation) {
  type("Plot(sin(x+T))");
  press(Key::Enter);
  ASSERT_NE(m_screen->topView(), nullptr);
  ASSERT_TRUE(m_screen->topView()->animated());
  m_app.settings().multipleCaptures = true;
  press(Key::PrintScreen);
  for (int n = 0; n < kImagesPerCapture; ++n) EXPECT_TRUE(exists(n)) << n;
  EXPECT_FALSE(exists(kImagesPerCapture));
  // Consecutive frames of the animation differ.
  EXPECT_NE(image(0).rgb, image(1).rgb);
  // The title is back to the page's once the capture is done.
  EXPECT_EQ(m_window.title().find(u"Image:"), WString::npos);
  // Without the option, or for a still graph, one image per capture.
  m_app.settings().multipleCaptures = false;
  press(Key::PrintScreen);
  EXPECT_TRUE(exists(kImagesPerCapture));
  EXPECT_FALSE(exists(kImagesPerCapture + 1));
  EXPECT_EQ(captureTitle(3, 10), u" - Image: 3/10");
}

}  // namespace
}  // namespace vantrel
