#include "ui/platform/window_placement.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(WindowPlacement, ScaleComesFromTheSettingThenThePixelRatioThenTheDpi) {
  struct Case {
    const char* setting;
    double dpi;
    double ratio;
    double scale;
  };
  const Case cases[] = {
      {"2", 96, 1, 2},        {"1.5", 192, 2, 1.5},   // the setting wins
      {"9", 96, 1, 1},        {"abc", 144, 1, 1.5},   // unusable settings are ignored
      {"0.25", 96, 1, 1},     {"", 192, 1, 2},
      {nullptr, 0, 2, 2},     {nullptr, 96, 1, 1},    // high-density drawable, plain display
      {nullptr, 120, 1, 1.25}, {nullptr, 144, 1, 1.5},
      {nullptr, 60, 1, 1},    {nullptr, 1000, 1, 4},  // never below 1 or above 4
      {nullptr, 0, 1, 1},     {nullptr, -5, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(displayScale(c.setting, c.dpi, c.ratio), c.scale)
        << (c.setting ? c.setting : "unset") << " " << c.dpi << " " << c.ratio;
  }
}

TEST(WindowPlacement, OpensWhereItWasOrCentredAtAComfortableSize) {
  const Rect desktop{0, 0, 1920, 1050};
  // First run: centred at 640 x 800 points times the scale.
  EXPECT_EQ(initialPlacement(std::nullopt, desktop, 1.0), (WindowPlacement{640, 125, 640, 800}));
  // Twice the scale does not fit: nine tenths of the display's height.
  EXPECT_EQ(initialPlacement(std::nullopt, desktop, 2.0), (WindowPlacement{320, 52, 1280, 945}));
  // The remembered place, also on a second display to the right.
  EXPECT_EQ(initialPlacement(WindowPlacement{100, 50, 700, 900}, desktop, 1.0),
            (WindowPlacement{100, 50, 700, 900}));
  EXPECT_EQ(initialPlacement(WindowPlacement{2000, 50, 700, 900}, {1920, 0, 3840, 1050}, 1.0),
            (WindowPlacement{2000, 50, 700, 900}));
  // Too large for the display now: cut to it.
  EXPECT_EQ(initialPlacement(WindowPlacement{0, 0, 3000, 2000}, desktop, 1.0),
            (WindowPlacement{0, 0, 1920, 1050}));
  // Out of reach (a display that is gone) or damaged values: the default.
  const WindowPlacement fresh = initialPlacement(std::nullopt, desktop, 1.0);
  for (WindowPlacement bad : {WindowPlacement{5000, 50, 700, 900}, WindowPlacement{-800, 50, 700, 900},
                              WindowPlacement{100, 1040, 700, 900}, WindowPlacement{100, 50, 0, 900},
                              WindowPlacement{100, 50, -5, -5}}) {
    EXPECT_EQ(initialPlacement(bad, desktop, 1.0), fresh) << bad.x << "," << bad.y;
  }
  // A tiny display still gets a window on it.
  WindowPlacement small = initialPlacement(std::nullopt, {0, 0, 200, 300}, 1.0);
  EXPECT_LE(small.width, 200);
  EXPECT_LE(small.height, 300);
}

TEST(WindowPlacement, IsRememberedInTheStore) {
  MemoryKeyValueStore store;
  EXPECT_EQ(readPlacement(store), std::nullopt);
  ASSERT_TRUE(writePlacement(store, {10, 20, 700, 900}));
  EXPECT_EQ(readPlacement(store), (WindowPlacement{10, 20, 700, 900}));
}

}  // namespace
}  // namespace vantrel
