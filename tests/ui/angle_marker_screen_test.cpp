// The angle marker in the window: a result that depends on the angle unit
// has "Deg" or "Rad" drawn at the left of its line; other results have that
// place empty.
#include "screen_fixture.h"

namespace vantrel {
namespace {

class AngleMarkerScreenTest : public ScreenFixture {
 protected:
  AngleMarkerScreenTest() : ScreenFixture("vantrel-angle-marker", 320, 240) {}

  // Evaluates entry 0 as `text` and counts the pixels at the left of its
  // result line that differ from the empty middle of that line.
  int inkLeftOfResult(const char16_t* text) {
    m_app.entries().at(0).setText(text);
    m_app.evaluate(0, true);
    run();
    const FrameBuffer& fb = m_window.presented();
    const Pixel565 empty = fb.pixel(150, 24);
    int n = 0;
    for (int y = 17; y < 30; ++y)
      for (int x = 2; x < 60; ++x) n += fb.pixel(x, y) != empty;
    return n;
  }
};

TEST_F(AngleMarkerScreenTest, CircularResultsShowTheirUnit) {
  EXPECT_EQ(inkLeftOfResult(u"2+2"), 0);
  const int radians = inkLeftOfResult(u"sin(1.5)");
  EXPECT_GT(radians, 10);
  EXPECT_EQ(m_app.entries().at(0).angleMarker, u"Rad");
  const int degrees = inkLeftOfResult(u"degrees;sin(1.5)");
  EXPECT_EQ(m_app.entries().at(0).angleMarker, u"Deg");
  EXPECT_GT(degrees, 10);
  EXPECT_EQ(inkLeftOfResult(u"3*4"), 0);
}

}  // namespace
}  // namespace vantrel
