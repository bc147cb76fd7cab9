// The layout pass of the display form: expression tree to display boxes.
#include "output/display_form.h"

#include "core/function_id.h"
#include "output/fraction_split.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vantrel {

namespace {

// Replaces a leading hyphen in text() and is the sign fraction() moves in front of its bar.
constexpr WChar kMinusSign = u'\u2212';

// One entry of row(); the defaulted arguments let callers write {box}, {box, gap} or {box, gap,
// separator, atStart}.
struct RowItem {
  RowItem(const DisplayBox* b, int g = 0, WString s = {}, bool atStart = false)
      : box(b), gap(g), separator(std::move(s)), separatorAtStart(atStart) {}
  const DisplayBox* box;
  int gap;                // space before the item (ignored for the first)
  WString separator;      // drawn in the gap
  bool separatorAtStart;  // right after the previous item, else centred
};

// Finite numbers with nonzero real and imaginary parts, shown as two terms; operand() brackets
// them as factors and call() before "!". A purely real or purely imaginary number does not count.
bool isComplexNumber(const Expr* e) {
  return e->kind == ExprKind::Number && e->numberTag() == NumberTag::Finite && e->value.re != 0 &&
         e->value.im != 0;
}

// Operator text for a relation; a value outside the listed cases gives "?".
const char16_t* relationText(RelationOp op) {
  switch (op) {
    case RelationOp::Equal: return u"==";
    case RelationOp::NotEqual: return u"!=";
    case RelationOp::LessEqual: return u"<=";
    case RelationOp::GreaterEqual: return u">=";
    case RelationOp::And: return u"&&";
    case RelationOp::Or: return u"||";
    case RelationOp::Less: return u"<";
    case RelationOp::Greater: return u">";
  }
  return u"?";
}

}  // namespace

// One layout run over a tree; boxes and private nodes go to the form.
class DisplayLayout {
 public:
  explicit DisplayLayout(DisplayForm& form) : m_form(form) {}

  // Returns a box owned by the form; null input or a depth past kMaxExprDepth gives the text
  // "...", and depth grows by one per nested layout.
  const DisplayBox* layout(const Expr* e, bool raised, int depth);

 private:
  struct Metrics {
    Font* font;
    int h;  // font height
    int p;  // width of "+"
  };

  // Raised parts use the small font when there is one; h and p are the height and "+" width from
  // which every gap below is derived.
  Metrics metrics(bool raised) const {
    Font* f = raised && m_form.m_fonts.small ? m_form.m_fonts.small : m_form.m_fonts.normal;
    return Metrics{f, f->height(), f->textWidth(u"+")};
  }

  DisplayBox* text(WStringView s, bool raised);
  DisplayBox* row(const std::vector<RowItem>& items, bool raised);
  DisplayBox* brackets(const DisplayBox* inner, bool square, bool raised);
  const DisplayBox* fraction(const FractionParts& parts, bool raised, int depth);
  const DisplayBox* number(const Expr* e, bool raised, int depth);
  const DisplayBox* subscript(WStringView name, size_t at, bool raised);
  const DisplayBox* sum(const Expr* e, bool raised, int depth);
  const DisplayBox* product(const Expr* e, bool raised, int depth);
  const DisplayBox* radical(const Expr* base, bool raised, int depth);
  const DisplayBox* power(const Expr* e, bool raised, int depth);
  const DisplayBox* list(const Expr* e, bool raised, int depth);
  const DisplayBox* grid(const Expr* e, bool table, bool raised, int depth);
  const DisplayBox* infix(const Expr* e, WStringView op, bool raised, int depth);
  const DisplayBox* call(const Expr* e, bool raised, int depth);

  // A power base or factor, in round brackets where it would read wrongly
  // without them; a leading minus is allowed bare only where `minusOk`.
  const DisplayBox* operand(const Expr* e, bool raised, int depth, bool forPower, bool minusOk);

  DisplayForm& m_form;
};

DisplayBox* DisplayLayout::text(WStringView source, bool raised) {
  const Metrics m = metrics(raised);
  // A leading minus is shown as the minus sign, not the shorter hyphen.
  WString s(source);
  if (!s.empty() && s[0] == u'-') s[0] = kMinusSign;
  DisplayBox* b = m_form.newBox();
  b->width = m.font->textWidth(s);
  // The axis runs through the middle of the text line: h = 15 gives ascent 7 and descent 8.
  b->ascent = m.h >> 1;
  b->descent = m.h - b->ascent;  // the whole text line, also for an odd height
  // sum() reads this flag to drop the "+" before a term that already shows a sign.
  b->leadingMinus = !s.empty() && s[0] == kMinusSign;
  DisplayInk ink;
  ink.kind = DisplayInk::Kind::Text;
  ink.small = raised;
  ink.x0 = 0;
  ink.y0 = -b->ascent;
  ink.text = std::move(s);
  b->ink.push_back(std::move(ink));
  return b;
}

// Places items left to right on a shared axis (dy 0); the box takes the largest ascent and descent
// among them, and the first item's gap is never added.
DisplayBox* DisplayLayout::row(const std::vector<RowItem>& items, bool raised) {
  const Metrics m = metrics(raised);
  DisplayBox* b = m_form.newBox();
  int x = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const RowItem& item = items[i];
    if (i > 0) {
      if (!item.separator.empty()) {
        const int w = m.font->textWidth(item.separator);
        DisplayInk ink;
        ink.kind = DisplayInk::Kind::Text;
        ink.small = raised;
        // Centred in the gap: a gap of 12 and a separator 4 wide give x0 = x + 4.
        ink.x0 = item.separatorAtStart ? x : x + (item.gap - w) / 2;
        ink.y0 = -(m.h >> 1);
        ink.text = item.separator;
        b->ink.push_back(std::move(ink));
        // A separator reserves one text line of height even when the items are smaller.
        b->ascent = std::max(b->ascent, m.h >> 1);
        b->descent = std::max(b->descent, m.h - (m.h >> 1));
      }
      x += item.gap;
    }
    b->children.push_back({item.box, x, 0});
    x += item.box->width;
    b->ascent = std::max(b->ascent, item.box->ascent);
    b->descent = std::max(b->descent, item.box->descent);
  }
  b->width = x;
  // A row starts with a minus exactly when its first item does, so a signed product stays signed
  // inside a sum.
  b->leadingMinus = !items.empty() && items[0].box->leadingMinus;
  // An empty row still gets one text line of height, so brackets around it have something to fit.
  if (items.empty()) {
    b->ascent = m.h >> 1;
    b->descent = m.h - b->ascent;
  }
  return b;
}

// The result has leadingMinus and fraction false, so callers no longer see the inner sign or bar.
DisplayBox* DisplayLayout::brackets(const DisplayBox* inner, bool square, bool raised) {
  const Metrics m = metrics(raised);
  DisplayBox* b = m_form.newBox();
  // Only content within one text line of this font gets glyph brackets; anything taller above or
  // below the axis gets drawn ones.
  if (inner->ascent <= (m.h >> 1) && inner->descent <= m.h - (m.h >> 1)) {
    // Content of one text line takes the font's own bracket glyphs.
    const WString open(1, square ? u'[' : u'(');
    const WString close(1, square ? u']' : u')');
    const int side = m.font->textWidth(open);
    b->ascent = m.h >> 1;
    b->descent = m.h - b->ascent;
    b->width = inner->width + side + m.font->textWidth(close);
    b->children.push_back({inner, side, 0});
    DisplayInk left;
    left.kind = DisplayInk::Kind::Text;
    left.small = raised;
    left.y0 = -b->ascent;
    left.text = open;
    DisplayInk right = left;
    right.x0 = side + inner->width;
    right.text = close;
    b->ink.push_back(std::move(left));
    b->ink.push_back(std::move(right));
    return b;
  }
  // Taller content gets brackets drawn to its height.
  const int side = std::max(4, m.h * 3 / 10);
  const int pad = std::max(1, m.h >> 4);
  b->ascent = inner->ascent + pad;
  b->descent = inner->descent + pad;
  b->width = inner->width + 2 * side;
  b->children.push_back({inner, side, 0});
  DisplayInk left;
  left.kind = square ? DisplayInk::Kind::SquareBracket : DisplayInk::Kind::RoundBracket;
  left.x0 = 0;
  // Ink rectangles are inclusive, so each bracket covers its full side column and the box's whole
  // height, −ascent to descent − 1.
  left.x1 = side - 1;
  left.y0 = -b->ascent;
  left.y1 = b->descent - 1;
  DisplayInk right = left;
  right.opening = false;
  right.x0 = b->width - side;
  right.x1 = b->width - 1;
  b->ink.push_back(left);
  b->ink.push_back(right);
  return b;
}

// Stacks numerator over denominator around a bar on the axis, each part centred over the wider
// one; q = h/4 separates each part from the bar.
const DisplayBox* DisplayLayout::fraction(const FractionParts& parts, bool raised, int depth) {
  const Metrics m = metrics(raised);
  // A negative numerator moves its minus in front of the bar.
  const Expr* top = parts.numerator;
  bool minus = false;
  // A negative real numerator is replaced by its absolute value, made in the form's arena; the
  // given tree is not changed.
  if (top->kind == ExprKind::Number && top->numberTag() == NumberTag::Finite && top->value.im == 0 &&
      top->value.re < 0) {
    top = m_form.m_arena.makeNumber(Complex(-top->value.re));
    minus = true;
  } else if (top->kind == ExprKind::Product && top->value.im == 0 && top->value.re < 0) {
    const Complex c(-top->value.re);
    if (c == Complex(1) && top->count == 1) {
      top = top->child(0);
    } else {
      Expr* p = m_form.m_arena.make(ExprKind::Product, c, top->count);
      std::copy(top->children, top->children + top->count, p->children);
      top = p;
    }
    minus = true;
  }
  const DisplayBox* num = layout(top, raised, depth + 1);
  const DisplayBox* den = layout(parts.denominator, raised, depth + 1);
  DisplayBox* b = m_form.newBox();
  // The sign takes a slot as wide as "+" to the left of the bar.
  const int minusWidth = minus ? m.p : 0;
  const int inner = std::max(num->width, den->width);
  const int q = m.h >> 2;
  b->width = minusWidth + inner;
  b->ascent = num->height() + q;
  b->descent = den->height() + q;
  b->fraction = true;
  b->leadingMinus = minus;
  // The numerator's axis sits q plus its descent above the bar, so its bottom is q above it; the
  // denominator mirrors this below.
  b->children.push_back({num, minusWidth + (inner - num->width) / 2, -q - num->descent});
  b->children.push_back({den, minusWidth + (inner - den->width) / 2, q + den->ascent});
  if (minus) {
    DisplayInk sign;
    sign.kind = DisplayInk::Kind::Text;
    sign.small = raised;
    // Centres the sign in its slot: p = 9 and a sign 7 wide give x0 = 1.
    sign.x0 = (m.p - m.font->charWidth(kMinusSign)) / 2;
    sign.y0 = -(m.h >> 1);
    sign.text = WString(1, kMinusSign);
    b->ink.push_back(std::move(sign));
  }
  DisplayInk bar;
  bar.kind = DisplayInk::Kind::Line;
  bar.x0 = minusWidth;
  bar.x1 = b->width - 1;
  bar.y0 = bar.y1 = 0;
  b->ink.push_back(bar);
  return b;
}

// In polar mode a finite number with both parts nonzero and finite is rebuilt as arena nodes and
// those are laid out instead.
const DisplayBox* DisplayLayout::number(const Expr* e, bool raised, int depth) {
  const Complex z = e->value;
  if (m_form.m_settings.format.complexNotation == ComplexNotation::Polar &&
      e->numberTag() == NumberTag::Finite && z.re != 0 && z.im != 0 && std::isfinite(z.re) &&
      std::isfinite(z.im)) {
    // r·ℯ^(θⅈ), r left out when it is 1.
    const double r = std::hypot(z.re, z.im);
    // A power node with coefficient 1 and two children: ℯ raised to the imaginary number θⅈ, θ
    // taken from atan2.
    Expr* p = m_form.m_arena.make(ExprKind::Power, Complex(1), 2);
    p->children[0] = m_form.m_arena.makeSymbol(WString(1, CharCode::E));
    p->children[1] = m_form.m_arena.makeNumber(Complex(0, std::atan2(z.im, z.re)));
    // r is left out when it shows as 1, also when rounding made it 0.99999...
    if (m_form.m_settings.format.realText(r) == u"1") return layout(p, raised, depth + 1);
    // A one-factor product whose coefficient is the modulus r, placed in front of the power.
    Expr* q = m_form.m_arena.make(ExprKind::Product, Complex(r), 1);
    q->children[0] = p;
    return layout(q, raised, depth + 1);
  }
  // Real fractions were split off before; a complex number keeps the
  // fraction text of its parts in exact mode.
  PrintSettings decimals = m_form.m_settings;
  // Real numbers are printed as decimals even in exact mode, since any fraction form was already
  // taken by layout().
  if (z.im == 0) decimals.exact = false;
  const WString t = numberText(e, decimals);
  return text(t, raised);
}

// Shows the part before the first "@" in the current font and the rest in the small font, its
// middle h/4 below the axis; h/8 of space follows the subscript.
const DisplayBox* DisplayLayout::subscript(WStringView name, size_t at, bool raised) {
  const Metrics m = metrics(raised);
  const Metrics s = metrics(true);
  const WStringView main = name.substr(0, at);
  const WStringView sub = name.substr(at + 1);
  DisplayBox* b = m_form.newBox();
  const int mainWidth = m.font->textWidth(main);
  b->width = mainWidth + s.font->textWidth(sub) + (m.h >> 3);
  b->ascent = m.h >> 1;
  const int subTop = (m.h >> 2) - (s.h >> 1);
  // The subscript may reach below the text line: h = 16 and a small height of 10 give subTop −1
  // and descent max(8, 9) = 9.
  b->descent = std::max(m.h - b->ascent, subTop + s.h);
  DisplayInk first;
  first.kind = DisplayInk::Kind::Text;
  first.small = raised;
  first.y0 = -b->ascent;
  first.text = WString(main);
  DisplayInk second;
  second.kind = DisplayInk::Kind::Text;
  second.small = true;
  second.x0 = mainWidth;
  second.y0 = subTop;
  second.text = WString(sub);
  b->ink.push_back(std::move(first));
  b->ink.push_back(std::move(second));
  return b;
}

// Lays out the children in order, then the node's constant last, and joins them with "+" except
// before terms that start with a minus.
const DisplayBox* DisplayLayout::sum(const Expr* e, bool raised, int depth) {
  const Metrics m = metrics(raised);
  std::vector<const DisplayBox*> terms;
  for (uint32_t i = 0; i < e->count; ++i) terms.push_back(layout(e->child(i), raised, depth + 1));
  const Complex c = e->value;
  // A zero constant is shown only when the sum has no children.
  if (e->numberTag() != NumberTag::Finite) {
    // An infinite or undefined constant term is part of the value: x+∞.
    terms.push_back(layout(m_form.m_arena.makeConstantOf(e), raised, depth + 1));
  } else if (!c.isZero() || e->count == 0) {
    // True when one part is negative and the other zero, as for −3 or −2ⅈ; a constant with both
    // parts negative is shown as one number.
    const bool noPositivePart = c.re <= 0 && c.im <= 0 && !(c.re < 0 && c.im < 0) && !c.isZero();
    if (noPositivePart && e->count > 0) {
      // A negative constant: its own "-" and its absolute value.
      const DisplayBox* value = layout(m_form.m_arena.makeNumber(-c), raised, depth + 1);
      // The sign is a separate text box, so this row starts with a minus and gets no "+" before
      // it.
      terms.push_back(row({{text(u"-", raised)}, {value, m.h >> 2}}, raised));
    } else {
      terms.push_back(layout(m_form.m_arena.makeNumber(c), raised, depth + 1));
    }
  }
  std::vector<RowItem> items;
  for (const DisplayBox* t : terms) {
    // Signed terms get a gap of p/2 and show their own minus; others get 3p/2 with "+" centred in
    // it.
    if (t->leadingMinus)
      items.push_back({t, m.p >> 1});
    else
      items.push_back({t, (m.p >> 1) + m.p, u"+"});
  }
  return row(items, raised);
}

// Brackets sums, equations and relations always; products, powers and fraction boxes only as a
// power base; two-part complex numbers; exp calls as a base, since they show as powers of ℯ.
const DisplayBox* DisplayLayout::operand(const Expr* e, bool raised, int depth, bool forPower,
                                         bool minusOk) {
  const DisplayBox* b = layout(e, raised, depth + 1);
  bool wrap = false;
  switch (e->kind) {
    case ExprKind::Sum:
    case ExprKind::Equation:
    case ExprKind::Relation:
      wrap = true;
      break;
    case ExprKind::Product:
    case ExprKind::Power:
    case ExprKind::FractionBox:
      wrap = forPower;
      break;
    case ExprKind::Number:
      wrap = isComplexNumber(e);
      break;
    case ExprKind::Call:
      wrap = forPower && e->tag == FunctionId::Exp;
      break;
    case ExprKind::Symbol:
    case ExprKind::List:
    case ExprKind::Table:
      break;
  }
  // Any stacked fraction as a base, and any leading minus where it may not stand bare, also get
  // brackets.
  if ((forPower && b->fraction) || (b->leadingMinus && !minusOk)) wrap = true;
  return wrap ? brackets(b, false, raised) : b;
}

// Builds a row of the coefficient and then the factors, each h/4 apart.
const DisplayBox* DisplayLayout::product(const Expr* e, bool raised, int depth) {
  const Metrics m = metrics(raised);
  const int gap = m.h >> 2;
  std::vector<RowItem> items;
  bool previousNumber = false;
  bool dotFirst = false;
  const Complex c = e->value;
  if (e->numberTag() != NumberTag::Finite) {
    // An infinite or undefined coefficient is shown, set apart by "·".
    items.push_back({layout(m_form.m_arena.makeConstantOf(e), raised, depth + 1)});
    // The "·" after a coefficient that is not finite is set only when a factor follows.
    dotFirst = e->count > 0;
  } else if (c != Complex(1)) {
    // A coefficient of −1 shows only the sign; its text box carries leadingMinus, so the row and
    // an enclosing sum treat the product as signed.
    if (c == Complex(-1)) {
      items.push_back({text(u"-", raised)});
    } else if (c.im == 0 && c.re < 0) {
      items.push_back({text(u"-", raised)});
      items.push_back({layout(m_form.m_arena.makeNumber(Complex(-c.re)), raised, depth + 1), gap});
      previousNumber = true;
    } else {
      // Other coefficients, complex ones included, go through operand(), which brackets a two-part
      // complex number.
      items.push_back({operand(m_form.m_arena.makeNumber(c), raised, depth, false, true), gap});
      previousNumber = true;
    }
  }
  for (uint32_t i = 0; i < e->count; ++i) {
    const Expr* f = e->child(i);
    // Only the first item may start with a bare minus; a later factor that starts with one gets
    // brackets.
    const DisplayBox* b = operand(f, raised, depth, false, items.empty());
    RowItem item{b, gap};
    // Two numbers side by side would read as one: 2·3.
    const bool isNumber = f->kind == ExprKind::Number && !b->fraction;
    if ((isNumber && previousNumber) || (i == 0 && dotFirst)) item.separator = u"\u00B7";
    items.push_back(item);
    previousNumber = isNumber;
  }
  return row(items, raised);
}

// The sign is h rounded down to a multiple of 4 wide (h = 15 gives 12), and h/4 of extra height
// above the radicand leaves room for the bar.
const DisplayBox* DisplayLayout::radical(const Expr* base, bool raised, int depth) {
  const Metrics m = metrics(raised);
  const DisplayBox* inner = layout(base, raised, depth + 1);
  const int sign = m.h & ~3;
  DisplayBox* b = m_form.newBox();
  b->width = inner->width + sign;
  b->ascent = inner->ascent + (m.h >> 2);
  b->descent = inner->descent;
  b->children.push_back({inner, sign, 0});
  // The sign: a short stroke down to the bottom, a long one up to the top, and
  // the bar over the radicand.
  const int top = -b->ascent + std::max(1, m.h >> 3) - 1;
  const int bottom = b->descent - 1;
  // The short stroke starts 3/5 of the way down the sign.
  const int middle = top + (bottom - top) * 3 / 5;
  auto line = [&](int x0, int y0, int x1, int y1) {
    DisplayInk ink;
    ink.kind = DisplayInk::Kind::Line;
    ink.x0 = x0;
    ink.y0 = y0;
    ink.x1 = x1;
    ink.y1 = y1;
    b->ink.push_back(ink);
  };
  line(0, middle, sign / 3, bottom);
  // The short stroke is drawn twice, one pixel apart, to thicken it.
  line(1, middle, sign / 3 + 1, bottom);
  line(sign / 3 + 1, bottom, sign - 1, top);
  // The bar runs from the top of the long stroke to the right edge.
  line(sign - 1, top, b->width - 1, top);
  return b;
}

// Lays out the base and then each exponent in the small font, each raised on the one before; a
// single base with coefficient ½ becomes a radical instead.
const DisplayBox* DisplayLayout::power(const Expr* e, bool raised, int depth) {
  if (e->count == 1 && e->value == Complex(0.5)) return radical(e->child(0), raised, depth);
  const Metrics m = metrics(raised);
  std::vector<const DisplayBox*> parts;
  std::vector<const Expr*> sources;
  for (uint32_t i = 0; i < e->count; ++i) sources.push_back(e->child(i));
  // A one-child power keeps its exponent as the node's value; it is shown as a number unless it is
  // 1.
  if (e->count == 1 && e->value != Complex(1)) sources.push_back(m_form.m_arena.makeNumber(e->value));
  DisplayBox* b = m_form.newBox();
  int x = 0;
  int dy = 0;
  const DisplayBox* previous = nullptr;
  int previousHeight = m.h;
  for (size_t i = 0; i < sources.size(); ++i) {
    const bool small = raised || i > 0;
    // The base goes through operand(), bracketed where needed and never with a bare leading minus.
    const DisplayBox* part = i == 0 ? operand(sources[i], raised, depth, true, false)
                                    : layout(sources[i], true, depth + 1);
    if (previous) {
      // Each exponent is raised: its bottom at the previous part's axis, or
      // higher when the previous part is tall, near its top.
      x += m.h >> 3;
      // For a base one text line high the ascent is h/2, so −ascent + 3h/4 lies below the axis and
      // the minimum keeps the exponent's bottom on it; a base with ascent 30 and h = 16 lifts it
      // to 18 above the axis.
      const int bottom = std::min(dy, dy - previous->ascent + previousHeight * 3 / 4);
      dy = bottom - part->descent;
    }
    b->children.push_back({part, x, dy});
    b->ascent = std::max(b->ascent, part->ascent - dy);
    b->descent = std::max(b->descent, part->descent + dy);
    x += part->width;
    previous = part;
    // The next exponent is placed using the height of the font this part was set in.
    previousHeight = metrics(small).h;
  }
  b->width = x;
  return b;
}

// Lays out a list of rows as a grid of equal cells, one column per element of the longest row; a
// row that is not a list fills only the first column, and missing cells stay empty.
const DisplayBox* DisplayLayout::grid(const Expr* e, bool table, bool raised, int depth) {
  const Metrics m = metrics(raised);
  const uint32_t rows = e->count;
  uint32_t columns = 0;
  for (uint32_t r = 0; r < rows; ++r) {
    const Expr* row = e->child(r);
    columns = std::max(columns, row->kind == ExprKind::List ? row->count : 1u);
  }
  std::vector<const DisplayBox*> cells(size_t(rows) * columns, nullptr);
  int cellWidth = 0, cellHeight = 0;
  for (uint32_t r = 0; r < rows; ++r) {
    const Expr* row = e->child(r);
    if (row->kind != ExprKind::List) {
      cells[size_t(r) * columns] = layout(row, raised, depth + 1);
    } else {
      for (uint32_t c = 0; c < row->count; ++c)
        cells[size_t(r) * columns + c] = layout(row->child(c), raised, depth + 1);
    }
  }
  for (const DisplayBox* cell : cells) {
    if (!cell) continue;
    cellWidth = std::max(cellWidth, cell->width);
    cellHeight = std::max(cellHeight, cell->height());
  }
  // Every cell is as big as the largest one plus h of padding in each direction.
  cellWidth += m.h;
  cellHeight += m.h;
  DisplayBox* b = m_form.newBox();
  const int total = cellHeight * int(rows);
  b->width = cellWidth * int(columns);
  // The grid's axis is its vertical middle.
  b->ascent = total / 2;
  b->descent = total - b->ascent;
  for (uint32_t r = 0; r < rows; ++r) {
    const int top = -b->ascent + int(r) * cellHeight;
    for (uint32_t c = 0; c < columns; ++c) {
      const DisplayBox* cell = cells[size_t(r) * columns + c];
      if (!cell) continue;
      // Cells are centred in their slot: cellHeight 30 and a cell 14 high with ascent 7 put its
      // axis 8 + 7 below the row top.
      b->children.push_back({cell, int(c) * cellWidth + (cellWidth - cell->width) / 2,
                             top + (cellHeight - cell->height()) / 2 + cell->ascent});
    }
  }
  // Tables get a line above each row, one along the bottom and the two sides, none between
  // columns; a grid that is not a table is put in square brackets instead.
  if (table) {
    auto line = [&](int x0, int y0, int x1, int y1) {
      DisplayInk ink;
      ink.kind = DisplayInk::Kind::Line;
      ink.x0 = x0;
      ink.y0 = y0;
      ink.x1 = x1;
      ink.y1 = y1;
      b->ink.push_back(ink);
    };
    const int right = b->width - 1;
    const int bottom = b->descent - 1;
    for (uint32_t r = 0; r < rows; ++r) {
      const int y = -b->ascent + int(r) * cellHeight;
      line(0, y, right, y);
    }
    line(0, bottom, right, bottom);
    line(0, -b->ascent, 0, bottom);
    line(right, -b->ascent, right, bottom);
  }
  return table ? b : brackets(b, true, raised);
}

// A matrix becomes a bracketed grid; other lists are separated by commas in square brackets, each
// comma set right after its item.
const DisplayBox* DisplayLayout::list(const Expr* e, bool raised, int depth) {
  if (isMatrix(e)) return grid(e, false, raised, depth);
  const Metrics m = metrics(raised);
  std::vector<RowItem> items;
  for (uint32_t i = 0; i < e->count; ++i)
    items.push_back({layout(e->child(i), raised, depth + 1), m.p + (m.p >> 1), u",", true});
  return brackets(row(items, raised), true, raised);
}

// Needs exactly two children; the operator is centred in a gap of its width plus 3p/2, so width 10
// and p = 8 give a gap of 22 with the operator 6 in.
const DisplayBox* DisplayLayout::infix(const Expr* e, WStringView op, bool raised, int depth) {
  if (e->count != 2) return text(u"?", raised);
  const Metrics m = metrics(raised);
  const int gap = m.font->textWidth(op) + m.p + (m.p >> 1);
  return row({{layout(e->child(0), raised, depth + 1)},
              {layout(e->child(1), raised, depth + 1), gap, WString(op)}},
             raised);
}

// exp(x) is laid out as ℯ^x and sqrt(x) as a radical; a factorial's argument stays bare only as a
// symbol or a number showing no minus, no fraction and not two parts.
const DisplayBox* DisplayLayout::call(const Expr* e, bool raised, int depth) {
  const Metrics m = metrics(raised);
  if (e->tag == FunctionId::Exp && e->count == 1) {
    Expr* p = m_form.m_arena.make(ExprKind::Power, Complex(1), 2);
    p->children[0] = m_form.m_arena.makeSymbol(WString(1, CharCode::E));
    p->children[1] = e->child(0);
    return layout(p, raised, depth + 1);
  }
  if (e->tag == FunctionId::Sqrt && e->count == 1) return radical(e->child(0), raised, depth);
  if (e->tag == FunctionId::Factorial && e->count == 1) {
    const Expr* a = e->child(0);
    const DisplayBox* arg = layout(a, raised, depth + 1);
    const bool bare = a->kind == ExprKind::Symbol ||
                      (a->kind == ExprKind::Number && !arg->leadingMinus && !arg->fraction &&
                       !isComplexNumber(a));
    return row({{bare ? arg : brackets(arg, false, raised)}, {text(u"!", raised), 0}}, raised);
  }
  std::vector<RowItem> args;
  for (uint32_t i = 0; i < e->count; ++i)
    args.push_back({layout(e->child(i), raised, depth + 1), m.font->textWidth(u",") + (m.p >> 1), u",", true});
  // The name is followed by h/8 of space before the round brackets.
  return row({{text(callName(e), raised)}, {brackets(row(args, raised), false, raised), m.h >> 3}}, raised);
}

// A split fraction takes precedence over the node's own layout; other kinds dispatch below, and a
// kind not handled gives "?".
const DisplayBox* DisplayLayout::layout(const Expr* e, bool raised, int depth) {
  if (!e || depth > kMaxExprDepth) return text(u"...", raised);
  const PrintSettings& settings = m_form.m_settings;
  // Anything with a denominator is stacked, a product's coefficient with a
  // fraction form included (0.5x is x/2); only plain numbers in decimal
  // display keep their decimals.
  if (e->kind == ExprKind::Product || e->kind == ExprKind::Power ||
      (e->kind == ExprKind::Number && settings.exact)) {
    FractionParts parts;
    if (splitFraction(e, settings.fractionLimit(), m_form.m_arena, parts))
      return fraction(parts, raised, depth);
  }
  switch (e->kind) {
    case ExprKind::Number: {
      switch (e->numberTag()) {
        case NumberTag::PositiveInfinity: return text(WString(1, CharCode::Infinity), raised);
        case NumberTag::NegativeInfinity: return text(WString(u"-") + CharCode::Infinity, raised);
        case NumberTag::ComplexInfinity: return text(u"ComplexInfinity", raised);
        case NumberTag::Indeterminate: return text(u"Indeterminate", raised);
        case NumberTag::Finite: break;
      }
      return number(e, raised, depth);
    }
    case ExprKind::Symbol: {
      const WStringView name = e->nameView();
      const size_t at = name.find(u'@');
      // A name containing "@" is shown with a subscript.
      if (at != WStringView::npos) return subscript(name, at, raised);
      return text(name, raised);
    }
    case ExprKind::Sum: return sum(e, raised, depth);
    case ExprKind::Product: return product(e, raised, depth);
    case ExprKind::Power: return power(e, raised, depth);
    case ExprKind::List: return list(e, raised, depth);
    case ExprKind::Table: return grid(e, true, raised, depth);
    case ExprKind::Equation: return infix(e, u"=", raised, depth);
    case ExprKind::Relation: return infix(e, relationText(e->relationOp()), raised, depth);
    case ExprKind::Call: return call(e, raised, depth);
    case ExprKind::FractionBox: {
      // A fraction box with other than two children shows "?".
      if (e->count != 2) return text(u"?", raised);
      return fraction(FractionParts{e->child(0), e->child(1)}, raised, depth);
    }
  }
  return text(u"?", raised);
}

DisplayForm::DisplayForm(const FontSet& fonts, const PrintSettings& settings)
    : m_fonts(fonts), m_settings(settings) {}

// A deque keeps the addresses of existing boxes valid as more are added, which the Placed pointers
// between boxes rely on.
DisplayBox* DisplayForm::newBox() { return &m_boxes.emplace_back(); }

// Clears the root, boxes and arena nodes first, so a failed call leaves no layout behind.
bool DisplayForm::layout(const Expr* tree) {
  m_root = nullptr;
  m_boxes.clear();
  m_arena.clear();
  if (!tree || !m_fonts.normal) return false;
  m_root = DisplayLayout(*this).layout(tree, false, 0);
  return true;
}

}  // namespace vantrel
