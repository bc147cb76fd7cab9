#include "app/expr_result_view.h"

#include "core/node_pool.h"
#include "support/tree_builder.h"
#include "ui/platform/frame_buffer.h"
#include "ui/platform/test_font.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(ExprResultView, KeepsItsResultAfterThePoolIsRewoundAndDrawsIt) {
  nodePool().rewind();
  ExprResultView view(test::tree("1/3 + x^2"), PrintSettings{});
  WString text = view.text();
  EXPECT_FALSE(text.empty());
  // Reuse every node the tree came from.
  nodePool().rewind();
  for (int i = 0; i < 50; ++i) test::tree("y*y*y");
  EXPECT_EQ(view.text(), text);

  TestFont normal(16), small(11);
  FontSet fonts{&normal, &normal, &small};
  ViewSize size = view.measure(fonts, 1000);
  EXPECT_GT(size.width, 0);
  EXPECT_GT(size.height, normal.height());  // the fraction is stacked
  FrameBuffer fb(200, 100);
  fb.fill(Colours::White);
  view.draw(fb, fonts, 0, 0, 1000);
  int dark = 0;
  for (Pixel565 p : fb.pixels()) dark += p == 0;
  EXPECT_GT(dark, 20);
  // A narrow place cuts the drawing instead of spilling over.
  EXPECT_EQ(view.measure(fonts, 10).width, 10);
  nodePool().rewind();
}

}  // namespace
}  // namespace vantrel
