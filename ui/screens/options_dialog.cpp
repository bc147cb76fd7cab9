/*
 * Presents the settings as controls spread across tabbed pages: one item per entry in the choice
 * and check tables, plus three extra items, each owning its control and recording its page and
 * help text. settings() rebuilds a Settings from the copy taken at open, overwritten by the
 * controls' current values; fontSize() and debugMode() are read separately. m_focus is an index
 * into the current page's items, and updateFocus keeps it in range and marks the matching control.
 * handleEvent only moves the dialog to Accepted or Cancelled, and layout is redone on every paint.
 */
#include "ui/screens/options_dialog.h"

#include "output/text_layout.h"

#include <algorithm>

namespace vantrel {
namespace {

WString text(std::string_view s) { return toWString(s); }

}  // namespace

void OptionsDialog::open(const Settings& settings, int fontSize, bool debugMode, const Rect& area,
                         const Theme& theme) {
  // Kept so that settings() starts from every field, including those with no control here.
  m_original = settings;
  m_items.clear();
  std::vector<WString> pages;
  for (std::string_view name : kOptionPageNames) pages.push_back(text(name));
  m_tabs.setPages(std::move(pages));
  m_tabs.setCurrent(0);
  for (size_t i = 0; i < kChoiceControls.size(); ++i) {
    const ChoiceControl& c = kChoiceControls[i];
    m_items.push_back({Kind::Choice, int(i), c.page, text(c.help),
                       std::make_unique<ChoiceBox>(text(c.label), choiceTexts(c.option),
                                                   choiceIndex(settings, c.option))});
  }
  for (size_t i = 0; i < kCheckControls.size(); ++i) {
    const CheckControl& c = kCheckControls[i];
    m_items.push_back({Kind::Check, int(i), c.page, text(c.help),
                       std::make_unique<CheckBox>(text(c.label), settings.*c.field)});
  }
  // Shown on the Graphs page. settings() reads it before the choices, because applying the angle
  // mode needs its value.
  m_items.push_back({Kind::AlwaysRadians, 0, OptionPage::Graphs, u"",
                     std::make_unique<CheckBox>(text(kAlwaysGraphInRadiansLabel),
                                                alwaysGraphInRadians(settings))});
  m_items.push_back({Kind::FontSize, 0, OptionPage::More, u"",
                     std::make_unique<ChoiceBox>(text(kFontSizeLabel), fontSizeTexts(),
                                                 fontSizeIndex(fontSize))});
  m_items.push_back({Kind::DebugMode, 0, OptionPage::More, u"",
                     std::make_unique<CheckBox>(text(kDebugModeLabel), debugMode)});
  setBounds(area);
  m_focus = 0;
  m_state = State::Open;
  layout(theme);
  updateFocus();
}

// Items of the current tab, in m_items order; m_focus indexes this vector. The const_cast lets the
// const caller hand out mutable item pointers.
std::vector<OptionsDialog::Item*> OptionsDialog::pageItems() const {
  std::vector<Item*> out;
  for (const Item& item : m_items) {
    if (int(item.page) == m_tabs.current()) out.push_back(const_cast<Item*>(&item));
  }
  return out;
}

std::vector<WString> OptionsDialog::pageLabels() const {
  std::vector<WString> out;
  for (Item* item : pageItems()) {
    // Controls that are neither a ChoiceBox nor a CheckBox add no label.
    if (auto* c = dynamic_cast<ChoiceBox*>(item->control.get())) out.push_back(c->label());
    else if (auto* b = dynamic_cast<CheckBox*>(item->control.get())) out.push_back(b->label());
  }
  return out;
}

// Uses two passes, so that the radians flag is known before AngleMode is applied, whatever the
// item order. Items of the three extra kinds write nothing in the second pass.
Settings OptionsDialog::settings() const {
  Settings s = m_original;
  bool radians = alwaysGraphInRadians(s);
  for (const Item& item : m_items) {
    if (item.kind == Kind::AlwaysRadians) radians = static_cast<CheckBox*>(item.control.get())->checked();
  }
  for (const Item& item : m_items) {
    switch (item.kind) {
      case Kind::Choice: {
        ChoiceOption option = kChoiceControls[size_t(item.index)].option;
        int index = static_cast<ChoiceBox*>(item.control.get())->index();
        if (option == ChoiceOption::AngleMode) applyAngleMode(s, index, radians);
        else applyChoice(s, option, index);
        break;
      }
      case Kind::Check:
        s.*kCheckControls[size_t(item.index)].field = static_cast<CheckBox*>(item.control.get())->checked();
        break;
      default:
        break;
    }
  }
  // The flag is written last, so its final value is the checkbox's, not whatever the choice
  // appliers left.
  setAlwaysGraphInRadians(s, radians);
  return s;
}

int OptionsDialog::fontSize() const {
  for (const Item& item : m_items) {
    if (item.kind == Kind::FontSize)
      return fontSizeFromIndex(static_cast<ChoiceBox*>(item.control.get())->index());
  }
  // Reached only when there is no FontSize item, for example before open has filled m_items.
  return 0;
}

bool OptionsDialog::debugMode() const {
  for (const Item& item : m_items) {
    if (item.kind == Kind::DebugMode) return static_cast<CheckBox*>(item.control.get())->checked();
  }
  return false;
}

// Places a title bar, the tabs below it, OK and Cancel at the bottom right, and a three-line help
// area above them. Every page's rows start at the same y below the tabs. The label column is the
// widest choice label across all pages plus px(16), so the columns line up on every page.
void OptionsDialog::layout(const Theme& theme) {
  const Rect& r = bounds();
  int pad = theme.px(8);
  int titleHeight = theme.bold().height() + theme.px(8);
  int tabHeight = theme.font().height() + theme.px(10);
  m_tabs.arrange(theme, {r.left, r.top + titleHeight, r.right, r.bottom}, tabHeight);
  int rowHeight = theme.font().height() + theme.px(10);
  int labelWidth = 0;
  for (const Item& item : m_items) {
    if (auto* c = dynamic_cast<ChoiceBox*>(item.control.get()))
      labelWidth = std::max(labelWidth, theme.font().textWidth(c->label()));
  }
  labelWidth += theme.px(16);
  int buttonHeight = theme.font().height() + theme.px(10);
  int by = r.bottom - pad - buttonHeight;
  // Each button is three times its height wide, but at least 40.
  int bw = std::max(buttonHeight * 3, 40);
  m_cancel = {r.right - pad - bw, by, r.right - pad, by + buttonHeight};
  m_ok = {m_cancel.left - pad - bw, by, m_cancel.left - pad, by + buttonHeight};
  m_help = {r.left + pad, by - pad - 3 * theme.font().height(), r.right - pad, by - pad};
  // The controls end px(220) past the label column, or at the right padding if that is nearer.
  int boxRight = std::min(r.right - pad, r.left + pad + labelWidth + theme.px(220));
  for (int page = 0; page < int(kOptionPageNames.size()); ++page) {
    int y = m_tabs.bounds().bottom + pad;
    for (Item& item : m_items) {
      if (int(item.page) != page) continue;
      item.control->setBounds({r.left + pad, y, boxRight, y + rowHeight - theme.px(2)});
      if (auto* c = dynamic_cast<ChoiceBox*>(item.control.get())) c->setLabelWidth(labelWidth);
      y += rowHeight;
    }
  }
}

void OptionsDialog::updateFocus() {
  std::vector<Item*> items = pageItems();
  // Clamps the focus to the current page; an empty page leaves it at 0 and no control focused.
  m_focus = items.empty() ? 0 : std::clamp(m_focus, 0, int(items.size()) - 1);
  for (Item& item : m_items) {
    bool focused = !items.empty() && &item == items[size_t(m_focus)];
    if (auto* c = dynamic_cast<ChoiceBox*>(item.control.get())) c->setFocused(focused);
    if (auto* b = dynamic_cast<CheckBox*>(item.control.get())) b->setFocused(focused);
  }
}

void OptionsDialog::moveFocus(int step) {
  int n = int(pageItems().size());
  // Wraps in both directions. For example, with 4 items, focus 0 and step -1: ((-1 % 4) + 4) % 4 =
  // 3.
  if (n > 0) m_focus = ((m_focus + step) % n + n) % n;
  updateFocus();
}

void OptionsDialog::setPage(int page) {
  int n = int(kOptionPageNames.size());
  // The page index wraps in both directions, and focus returns to the page's first item.
  m_tabs.setCurrent(((page % n) + n) % n);
  m_focus = 0;
  updateFocus();
}

bool OptionsDialog::handleEvent(const InputEvent& e) {
  if (!isOpen()) return false;
  std::vector<Item*> items = pageItems();
  // Null on a page with no items, so keys and text are then dropped.
  Control* focused = items.empty() ? nullptr : items[size_t(m_focus)]->control.get();
  switch (e.type) {
    case InputType::KeyDown:
      switch (e.key) {
        // Escape and Enter only set the state; the caller reads it and closes the dialog.
        case Key::Escape: m_state = State::Cancelled; return true;
        case Key::Enter: m_state = State::Accepted; return true;
        case Key::Tab:
          if (e.ctrl()) setPage(page() + (e.shift() ? -1 : 1));
          else moveFocus(e.shift() ? -1 : 1);
          return true;
        case Key::Up: moveFocus(-1); return true;
        case Key::Down: moveFocus(1); return true;
        case Key::PageUp: setPage(page() - 1); return true;
        case Key::PageDown: setPage(page() + 1); return true;
        default:
          // Every other key goes to the focused control and is consumed, even when nothing is
          // focused.
          if (focused) focused->handleEvent(e);
          return true;
      }
    case InputType::TextInput:
      if (focused) focused->handleEvent(e);
      return true;
    case InputType::PointerUp:
      if (m_ok.contains(e.x, e.y)) m_state = State::Accepted;
      else if (m_cancel.contains(e.x, e.y)) m_state = State::Cancelled;
      else if (m_tabs.handleEvent(e)) setPage(m_tabs.current());
      else {
        for (size_t i = 0; i < items.size(); ++i) {
          // The control under the pointer takes focus before it receives the release.
          if (items[i]->control->bounds().contains(e.x, e.y)) {
            m_focus = int(i);
            updateFocus();
            items[i]->control->handleEvent(e);
          }
        }
      }
      return true;
    default:
      // While the dialog is open, every other event is consumed.
      return true;
  }
}

void OptionsDialog::paint(FrameBuffer& fb, const Theme& theme) {
  if (!isOpen()) return;
  // Layout is recomputed on each paint, so it follows the current bounds and theme.
  layout(theme);
  const Rect& r = bounds();
  int pad = theme.px(8);
  int titleHeight = theme.bold().height() + theme.px(8);
  Rect saved = fb.clip();
  fb.setClip(r);
  fb.fillRect(r.left, r.top, r.right - r.left, r.bottom - r.top, theme.background);
  fb.fillRect(r.left, r.top, r.right - r.left, titleHeight, theme.menuHighlight);
  fb.drawText(theme.bold(), r.left + pad, r.top + theme.px(4), u"Options", theme.menuHighlightText);
  m_tabs.paint(fb, theme);
  std::vector<Item*> items = pageItems();
  for (Item* item : items) item->control->paint(fb, theme);
  // Only the focused item's help is shown, wrapped within the help area.
  if (!items.empty() && !items[size_t(m_focus)]->help.empty()) {
    TextLayoutOptions o;
    o.left = m_help.left;
    o.right = m_help.right;
    o.top = m_help.top;
    o.wrap = true;
    o.defaultColour = theme.dimText;
    drawPlacedText(fb, theme.font(), layoutText(theme.font(), items[size_t(m_focus)]->help, o));
  }
  // OK and Cancel share one style: a bar fill, a frame and centred text.
  for (auto [rect, label] : {std::pair{m_ok, u"OK"}, std::pair{m_cancel, u"Cancel"}}) {
    fb.fillRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, theme.bar);
    fb.frameRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, theme.frame);
    drawCentredText(fb, theme.font(), rect, label, theme.text);
  }
  fb.setClip(saved);
}

}  // namespace vantrel
