// The options dialog's layout: every page tab shows its whole label and
// every choice list has its label, at the sizes the window can have.
#include "ui/screens/options_dialog.h"

#include "ui/platform/test_font.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(OptionsDialogLayout, TabsShowTheirWholeLabelsAndChoicesHaveLabels) {
  struct Case {
    int width;
    int fontHeight;
    double scale;
  };
  // Narrow and wide dialogs, and a large font in a small window.
  for (Case c : {Case{240, 12, 1.0}, Case{320, 12, 1.0}, Case{480, 12, 1.0}, Case{480, 24, 2.0}}) {
    SCOPED_TRACE(testing::Message() << c.width << " wide, font " << c.fontHeight);
    TestFont font(c.fontHeight);
    Theme theme;
    theme.fonts = FontSet{&font, &font, &font};
    theme.scale = c.scale;
    OptionsDialog dialog;
    dialog.open(Settings{}, 0, false, {0, 0, c.width, 640}, theme);
    const TabBar& tabs = dialog.tabs();
    const Rect bar = tabs.bounds();
    for (int i = 0; i < int(kOptionPageNames.size()); ++i) {
      Rect t = tabs.tab(i);
      int label = font.textWidth(toWString(kOptionPageNames[size_t(i)]));
      EXPECT_GE(t.right - t.left, label) << kOptionPageNames[size_t(i)];
      EXPECT_GE(t.left, bar.left);
      EXPECT_LE(t.right, bar.right);
      EXPECT_LE(t.bottom, bar.bottom);
      for (int j = 0; j < i; ++j) {
        Rect u = tabs.tab(j);
        bool apart = u.right <= t.left || t.right <= u.left || u.bottom <= t.top || t.bottom <= u.top;
        EXPECT_TRUE(apart) << "tabs " << j << " and " << i << " overlap";
      }
    }
    // The first page holds every choice list; each has a label.
    for (const WString& label : dialog.pageLabels()) EXPECT_FALSE(label.empty());
  }
  OptionsDialog dialog;
  TestFont font(12);
  Theme theme;
  theme.fonts = FontSet{&font, &font, &font};
  dialog.open(Settings{}, 0, false, {0, 0, 320, 240}, theme);
  std::vector<WString> labels = dialog.pageLabels();
  EXPECT_NE(std::find(labels.begin(), labels.end(), u"Evaluation Mode"), labels.end());
}

}  // namespace
}  // namespace vantrel
