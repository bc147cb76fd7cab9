/*
 * Checks how expression trees become DisplayBox trees and how those boxes draw. A box has a width,
 * an ascent and a descent above and below its axis, child boxes at dx and dy offsets, and a list
 * of inks such as text. The fixed-metric TestFont makes every size a sum of h and p terms, and
 * collectTexts reads back what a box would draw. Pixel tests draw the same layouts into a
 * FrameBuffer with both the test fonts and real screen fonts. The fixture rewinds the shared node
 * pool after each test, so trees never outlive their test.
 */
#include "output/display_form.h"

#include "core/expr_builders.h"
#include "core/function_id.h"
#include "core/node_pool.h"
#include "ui/platform/freetype_font.h"
#include "ui/platform/frame_buffer.h"
#include "ui/platform/png_writer.h"
#include "ui/platform/test_font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace vantrel {
namespace {

// TestFont(12): h = 12, every character 6 wide, so p (the width of "+") is 6.
// TestFont(8) is the small font: h = 8, characters 4 wide.
constexpr int kH = 12;
constexpr int kP = 6;

// sym builds a symbol and num a numeric leaf. over builds a·b⁻¹ as a product with coefficient 1,
// which the layout stacks as a fraction.
Expr* sym(const char* name) { return symbol(toWString(name)); }
Expr* num(double re, double im = 0) { return number(Complex(re, im)); }
Expr* over(Expr* a, Expr* b) { return product(Complex(1), a, power(Complex(-1), b)); }

// The texts a box draws, in drawing order, signs spelt out.
void collectTexts(const DisplayBox* b, std::string& out) {
  // Walks depth first: a box's own text inks in order, then each child's. Texts are separated by
  // one space, so a stacked 3/4 reads "3 4".
  for (const DisplayInk& k : b->ink) {
    if (k.kind != DisplayInk::Kind::Text) continue;
    if (!out.empty()) out += ' ';
    for (WChar c : k.text) {
      switch (c) {
        case CharCode::E: out += "e"; break;
        case CharCode::ImaginaryUnit: out += "i"; break;
        case CharCode::Infinity: out += "inf"; break;
        case u'\u2212': out += "-"; break;
        case u'\u00B7': out += "."; break;
        // Other characters are cast straight to char, enough for the ASCII texts compared here.
        default: out += char(c);
      }
    }
  }
  for (const auto& c : b->children) collectTexts(c.box, out);
}

class DisplayFormTest : public ::testing::Test {
 protected:
  void TearDown() override { nodePool().rewind(); }
  // The normal font fills the first two slots and the small font the third.
  // RaisedPartsUseTheSmallFontAndGoUp shows exponents taking the 4-wide small font.
  FontSet fonts() { return FontSet{&m_normal, &m_normal, &m_small}; }
  const DisplayBox& lay(DisplayForm& form, Expr* e) {
    EXPECT_TRUE(form.layout(e));
    return *form.root();
  }
  // Builds a fresh form for each call, so each case uses its own settings.
  std::string texts(Expr* e, const PrintSettings& settings) {
    DisplayForm form(fonts(), settings);
    form.layout(e);
    std::string out;
    collectTexts(form.root(), out);
    return out;
  }

  TestFont m_normal{kH};
  TestFont m_small{8};
  PrintSettings m_exact;
};

TEST_F(DisplayFormTest, SizesFollowTheFontHeightAndPlusWidth) {
  DisplayForm form(fonts(), m_exact);
  struct Case {
    const char* label;
    Expr* tree;
    int width, ascent, descent;
  };
  // Traces: "ab" is 2·6 = 12 wide. The radical adds kH & ~3 = 12 (h rounded down to a multiple of
  // 4), giving 18. x+y is 6 + 3 + 6 + 6 = 21. The subscript "12" adds 8 in the small font plus
  // 12/8 = 1, giving 15, and its descent is 3 + 4 = 7. The 2×2 matrix is 2·(6+12) + 8 = 44 wide.
  const Case cases[] = {
      {"symbol", sym("ab"), 12, kH / 2, kH / 2},
      {"fraction x/y", over(sym("x"), sym("y")), 6, kH + kH / 4, kH + kH / 4},
      {"-x/y has a minus of width p", product(Complex(-1), sym("x"), power(Complex(-1), sym("y"))),
       kP + 6, kH + kH / 4, kH + kH / 4},
      {"radical", power(Complex(0.5), sym("x")), 6 + (kH & ~3), kH / 2 + kH / 4, kH / 2},
      {"sum x+y: gap p/2 + p", sum(Complex(), sym("x"), sym("y")), 6 + kP / 2 + kP + 6, kH / 2, kH / 2},
      {"x-1: minus without plus", sum(Complex(-1), sym("x")), 6 + kP / 2 + 6 + kH / 4 + 6, kH / 2, kH / 2},
      {"x+-y", sum(Complex(), sym("x"), product(Complex(-1), sym("y"))), 6 + kP / 2 + 6 + kH / 4 + 6,
       kH / 2, kH / 2},
      {"2xy: gaps h/4", product(Complex(2), sym("x"), sym("y")), 18 + 2 * (kH / 4), kH / 2, kH / 2},
      {"subscript", sym("x@12"), 6 + 8 + kH / 8, kH / 2, kH / 4 + 4},
      {"equation", equation(sym("a"), sym("b")), 6 + 6 + kP + kP / 2 + 6, kH / 2, kH / 2},
      {"2x2 matrix in brackets", nullptr, 2 * (6 + kH) + 2 * 4, kH + kH + 1, kH + kH + 1},
  };
  for (const Case& c : cases) {
    Expr* tree = c.tree;
    // A null tree stands for the matrix built here: a list of two rows, [1, 3] and [2, 4].
    if (!tree) {
      tree = list(0);
      for (int r = 0; r < 2; ++r) {
        Expr* row = list(0);
        row->append(num(r + 1));
        row->append(num(r + 3));
        tree->append(row);
      }
    }
    const DisplayBox& b = lay(form, tree);
    EXPECT_EQ(b.width, c.width) << c.label;
    EXPECT_EQ(b.ascent, c.ascent) << c.label;
    EXPECT_EQ(b.descent, c.descent) << c.label;
  }
}

TEST_F(DisplayFormTest, FractionBarLiesBetweenNumeratorAndDenominator) {
  DisplayForm form(fonts(), m_exact);
  const DisplayBox& b = lay(form, over(sum(Complex(1), power(Complex(2), sym("x"))), sym("y")));
  ASSERT_TRUE(b.fraction);
  ASSERT_EQ(b.children.size(), 2u);
  const auto& top = b.children[0];
  const auto& bottom = b.children[1];
  // The bar sits at the box's axis (dy 0). The numerator's bottom must lie above it, and the
  // denominator's top below it.
  EXPECT_LT(top.dy + top.box->descent, 0);       // numerator ends above the bar (row 0)
  EXPECT_GT(bottom.dy - bottom.box->ascent, 0);  // denominator starts below it
  EXPECT_GT(top.box->width, bottom.box->width);
  EXPECT_EQ(b.width, top.box->width);           // as wide as the wider part
  // Centring uses integer halving of the width difference.
  EXPECT_EQ(bottom.dx, (top.box->width - bottom.box->width) / 2);  // centred
}

TEST_F(DisplayFormTest, RaisedPartsUseTheSmallFontAndGoUp) {
  DisplayForm form(fonts(), m_exact);
  const DisplayBox& b = lay(form, power(Complex(3), sym("x")));
  ASSERT_EQ(b.children.size(), 2u);
  const auto& exponent = b.children[1];
  EXPECT_EQ(exponent.box->width, 4);             // "3" in the small font
  // Base "x" is 6 wide and the gap is 12/8 = 1, so the exponent starts at 7.
  EXPECT_EQ(exponent.dx, 6 + kH / 8);            // after the base and h/8
  EXPECT_LE(exponent.dy + exponent.box->descent, 0);  // above the base's axis
  EXPECT_GT(b.ascent, kH / 2);
  // A radical is wider and taller than its radicand.
  const DisplayBox& r = lay(form, power(Complex(0.5), sum(Complex(1), sym("x"))));
  EXPECT_GT(r.width, r.children[0].box->width);
  EXPECT_GT(r.ascent, r.children[0].box->ascent);
}

TEST_F(DisplayFormTest, WhatEachKindDraws) {
  PrintSettings decimal;
  decimal.exact = false;
  PrintSettings polar;
  polar.format.complexNotation = ComplexNotation::Polar;
  // Displays as g followed by two primes, as the "derivative call" case expects.
  Expr* f = userDerivativeCall(u"g", 0, 2);
  f->append(sym("t"));
  Expr* args = callWithSlots(FunctionId::Sin, 0);
  args->append(sym("x"));
  // A Sum or Product whose constant term or coefficient is not finite.
  auto tagged = [](Expr* e, NumberTag tag) {
    e->value = Complex();
    e->tag = static_cast<uint8_t>(tag);
    return e;
  };
  struct Case {
    const char* label;
    Expr* tree;
    const PrintSettings& settings;
    const char* expected;
  };
  const Case cases[] = {
      {"exact 3/4", num(0.75), m_exact, "3 4"},
      {"decimal 0.75", num(0.75), decimal, "0.75"},
      {"limit 2", num(0.75), [] { static PrintSettings s; s.format.fractionLimit = 2; return s; }(), "0.75"},
      {"exact 0.5x", product(Complex(0.5), sym("x")), m_exact, "x 2"},
      {"decimal 0.5x stacks its coefficient", product(Complex(0.5), sym("x")), decimal, "x 2"},
      {"decimal -0.75x", product(Complex(-0.75), sym("x")), decimal, "- 3 x 4"},
      {"decimal sqrt(2)x keeps the decimal", product(Complex(1.4142135623730951), sym("x")), decimal,
       "1.41421 x"},
      {"decimal x+0.5 keeps the plain number", sum(Complex(0.5), sym("x")), decimal, "+ x 0.5"},
      {"decimal x/y still stacks", over(sym("x"), sym("y")), decimal, "x y"},
      {"negative numerator", product(Complex(-0.75), sym("x")), m_exact, "- 3 x 4"},
      {"x-1", sum(Complex(-1), sym("x")), m_exact, "x - 1"},
      {"-inf", number(Complex(), NumberTag::NegativeInfinity), m_exact, "-inf"},
      {"undef", number(Complex(), NumberTag::Indeterminate), m_exact, "Indeterminate"},
      {"exp is a power of e", call(FunctionId::Exp, sym("x")), m_exact, "e x"},
      {"polar", num(1, 1), polar, "1.41421 e 0.7854i"},
      {"polar unit", num(0, 1), polar, "i"},
      {"polar modulus 0.99999... shows no 1", num(0.6, 0.7999999999999999), polar, "e 0.9273i"},
      {"rectangular", num(1, 1), m_exact, "1+i"},
      {"complex factor", product(Complex(1, 1), sym("x")), m_exact, "( ) 1+i x"},
      {"and", relation(RelationOp::And, sym("a"), sym("b")), m_exact, "&& a b"},
      {"derivative call", f, m_exact, "g'' ( ) t"},
      {"call", args, m_exact, "sin ( ) x"},
      {"2*3 keeps a dot", product(Complex(1), num(2), num(3)), m_exact, ". 2 3"},
      {"subscript", sym("x@1"), m_exact, "x 1"},
      {"factorial", call(FunctionId::Factorial, sym("n")), m_exact, "n !"},
      {"x+inf", tagged(sum(Complex(), sym("x")), NumberTag::PositiveInfinity), m_exact, "+ x inf"},
      {"x-inf", tagged(sum(Complex(), sym("x")), NumberTag::NegativeInfinity), m_exact, "x -inf"},
      {"undefined coefficient", tagged(product(Complex(), sym("x")), NumberTag::Indeterminate),
       m_exact, ". Indeterminate x"},
  };
  for (const Case& c : cases) EXPECT_EQ(texts(c.tree, c.settings), c.expected) << c.label;
}

// Draws every kind of layout and checks the pixels: ink inside the box only,
// something drawn, and the fraction bar as a full row at the axis.
TEST_F(DisplayFormTest, DrawingStaysInsideTheBox) {
  // Real fonts loaded at scale 1.0. Each layout is drawn with a 20-pixel margin on every side, so
  // stray ink lands where the loop can see it.
  std::string error;
  ScreenFonts real;
  ASSERT_TRUE(real.load(1.0, &error)) << error;
  Expr* table = setKind(list(0), ExprKind::Table, 0);
  for (int r = 0; r < 3; ++r) {
    Expr* row = list(0);
    row->append(num(r));
    row->append(sym("x"));
    table->append(row);
  }
  Expr* l = list(0);
  l->append(num(1));
  l->append(over(sym("a"), sym("b")));
  Expr* trees[] = {
      over(sum(Complex(1), power(Complex(2), sym("x"))), sum(Complex(-1), sym("x"))),
      power(Complex(0.5), over(sym("x"), num(3))),
      power(Complex(2), sum(Complex(1), sym("y"))),
      table,
      l,
      sym("x@1"),
      equation(sym("y"), product(Complex(-1), sym("x"), power(Complex(-1), sym("z")))),
      call(FunctionId::Exp, power(Complex(2), sym("x"))),
  };
  // Every tree is checked with the test fonts and again with the real fonts.
  for (FontSet set : {fonts(), real.fonts()}) {
    for (Expr* tree : trees) {
      DisplayForm form(set, m_exact);
      ASSERT_TRUE(form.layout(tree));
      FrameBuffer fb(form.width() + 40, form.height() + 40);
      fb.fill(Colours::White);
      form.draw(fb, 20, 20, Colours::Black);
      int inside = 0;
      for (int y = 0; y < fb.height(); ++y)
        for (int x = 0; x < fb.width(); ++x) {
          // Pixels still equal to 0xFFFF are background left by the fill; any other value is ink.
          if (fb.pixel(x, y) == 0xFFFF) continue;
          const bool in = x >= 20 && x < 20 + form.width() && y >= 20 && y < 20 + form.height();
          ASSERT_TRUE(in) << "ink at " << x << "," << y << " outside the box";
          ++inside;
        }
      // More than 10 ink pixels shows the drawing actually produced something.
      EXPECT_GT(inside, 10);
      if (form.root()->fraction) {
        // The axis row is the top offset plus the ascent. The fraction bar must cover every column
        // of the box there.
        const int axis = 20 + form.ascent();
        for (int x = 20; x < 20 + form.width(); ++x) EXPECT_EQ(fb.pixel(x, axis), 0) << x;
      }
    }
  }
}

TEST_F(DisplayFormTest, TablesDrawGridLines) {
  Expr* table = setKind(list(0), ExprKind::Table, 0);
  for (int r = 0; r < 2; ++r) {
    Expr* row = list(0);
    row->append(num(r));
    table->append(row);
  }
  DisplayForm form(fonts(), m_exact);
  ASSERT_TRUE(form.layout(table));
  FrameBuffer fb(form.width(), form.height());
  fb.fill(Colours::White);
  form.draw(fb, 0, 0, Colours::Black);
  // Two single-cell rows of equal height put the middle grid line at half the form's height. Lines
  // are expected on the top row, that middle row and the bottom row.
  const int cellHeight = form.height() / 2;
  for (int y : {0, cellHeight, form.height() - 1})
    for (int x = 0; x < form.width(); ++x) EXPECT_EQ(fb.pixel(x, y), 0) << x << "," << y;
}

TEST_F(DisplayFormTest, RendersToPng) {
  ScreenFonts real;
  ASSERT_TRUE(real.load(1.0, nullptr));
  DisplayForm form(real.fonts(), m_exact);
  ASSERT_TRUE(form.layout(over(sum(Complex(1), power(Complex(2), sym("x"))), sum(Complex(-1), sym("x")))));
  FrameBuffer fb(form.width() + 8, form.height() + 8);
  fb.fill(Colours::White);
  form.draw(fb, 4, 4, Colours::Black);
  const std::string path =
      (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "_display.png")).string();
  ASSERT_TRUE(savePng(path, fb, std::nullopt));
  PngImage image;
  ASSERT_TRUE(readPng(path, image));
  EXPECT_EQ(image.width, fb.width());
  // The bar row is black across the formula.
  const size_t row = size_t(4 + form.ascent()) * size_t(image.width) * 3;
  EXPECT_EQ(image.rgb[row + size_t(4 + form.width() / 2) * 3], 0);
  std::filesystem::remove(path);
}

TEST_F(DisplayFormTest, DeepTreesLayOutWithoutOverflow) {
  Expr* e = sym("x");
  // 3000 nested square roots; the layout must finish without exhausting the call stack.
  for (int i = 0; i < 3000; ++i) e = power(Complex(0.5), e);
  DisplayForm form(fonts(), m_exact);
  EXPECT_TRUE(form.layout(e));
  EXPECT_GT(form.width(), 0);
  // A null tree and an empty FontSet both make layout return false.
  EXPECT_FALSE(form.layout(nullptr));
  DisplayForm noFont(FontSet{}, m_exact);
  EXPECT_FALSE(noFont.layout(sym("x")));
}

}  // namespace
}  // namespace vantrel
