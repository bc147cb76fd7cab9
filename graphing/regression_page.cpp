/*
 * Fits the model selected in the page's list to its first data series, keeps the result and its
 * text rows, and shows the fitted formula as one function item placed after the data items.
 * buildItems rebuilds the data and forces a refit. selectModel refits only when the model changes.
 * The model index is saved and restored as one extra value after the base page's record.
 */
#include "graphing/regression_page.h"

#include "ui/platform/font.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace vantrel {

namespace {

// Coefficients as the language reads them: a small or large one gets the
// exponent sign, since "2.5e-15" would read as 2.5·ℯ-15 and the page would
// draw another curve than the rows state.
WString coefficientText(double value, int digits) {
  char text[40];
  // Digits are clamped to 1 .. 17, and the comparison turns -0.0 into 0.0 so "-0" is never
  // written. For example, 2.5e-15 at 5 digits gives "2.5e-15" before its 'e' is replaced.
  std::snprintf(text, sizeof text, "%.*g", std::clamp(digits, 1, 17), value == 0.0 ? 0.0 : value);
  WString out = toWString(text);
  for (WChar& c : out) {
    if (c == u'e') c = CharCode::ExponentSign;
  }
  return out;
}

}  // namespace

RegressionPage::RegressionPage() : StatPage(StatPageKind::Regression) {}

std::vector<WString> RegressionPage::modelTexts() {
  std::vector<WString> texts;
  for (int i = 0; i < kRegressionModelCount; ++i) texts.push_back(regressionListText(i));
  return texts;
}

void RegressionPage::selectModel(int index) {
  if (index < 0 || index >= kRegressionModelCount) return;
  m_model = index;
  // m_fitted is -1 after buildItems, so the same model is refitted then.
  if (m_model != m_fitted) fit();
}

void RegressionPage::fit() {
  m_result = {};
  m_rows.clear();
  m_error = RegressionError::None;
  // Recorded even when nothing is fitted, so reselecting the prompt or an empty page does not
  // repeat the attempt.
  m_fitted = m_model;
  if (m_model == 0 || m_data.empty()) {
    placeCurve();
    return;
  }
  const StatSeries& s = m_data[0];
  std::vector<double> xs = s.values;
  std::vector<double> ys = s.second;
  if (ys.empty()) {
    ys = s.values;
    xs.resize(ys.size());
    // Without a second list, the values become y and x counts from 1. For example, {4, 7, 9} gives
    // (1, 4), (2, 7), (3, 9).
    std::iota(xs.begin(), xs.end(), 1.0);
  }
  m_error = fitRegression(m_model, xs, ys, digits, m_result, coefficientText);
  m_rows = regressionRows(m_model, m_result, digits, coefficientText);
  placeCurve();
}

void RegressionPage::placeCurve() {
  // The data items stay; the curve (a function item after them) is replaced.
  auto& items = m_view.items;
  while (items.size() > m_data.size()) items.pop_back();
  // The old curve is removed before this check, so a failed fit or a formula that does not compile
  // leaves no curve.
  if (m_error != RegressionError::None || m_result.formula.empty()) return;
  auto curve = makePlotItem(PlotKind::Function);
  if (!curve->setExpression(m_result.formula)) return;
  curve->color = curveColor;
  curve->style = curveStyle;
  items.push_back(std::move(curve));
}

bool RegressionPage::buildItems() {
  if (!StatPage::buildItems()) return false;
  // The data may have changed, so forgetting the last fit makes fit run even for the same model.
  m_fitted = -1;
  fit();
  return true;
}

void RegressionPage::paint(FrameBuffer& fb, Font* font) {
  StatPage::paint(fb, font);
  if (!font) return;
  const Rect c = m_view.canvas();
  int y = c.top + 2;
  fb.drawText(*font, c.left + 4, y, regressionListText(m_model), m_view.textColor);
  for (const WString& row : m_rows) {
    // Rows go one font height apart below the model text.
    y += font->height();
    fb.drawText(*font, c.left + 4, y, row, m_view.textColor);
  }
}

bool RegressionPage::handleEvent(const InputEvent& e) {
  // Page Up and Page Down (or "m") step through the drop-down list.
  if (e.type == InputType::KeyDown && (e.key == Key::PageUp || e.key == Key::PageDown)) {
    // Stepping by count - 1 modulo count moves one back, and the prompt at 0 is part of the cycle.
    // For example, with 10 models, Page Up from 0 goes to 9.
    const int step = e.key == Key::PageDown ? 1 : kRegressionModelCount - 1;
    selectModel((m_model + step) % kRegressionModelCount);
    return true;
  }
  if (e.type == InputType::TextInput && (e.text == u"m" || e.text == u"M")) {
    selectModel((m_model + 1) % kRegressionModelCount);
    return true;
  }
  return StatPage::handleEvent(e);
}

std::vector<double> RegressionPage::recordValues() const {
  std::vector<double> values = StatPage::recordValues();
  values.push_back(m_model);
  return values;
}

bool RegressionPage::setRecordValues(const std::vector<double>& values) {
  if (values.size() < kRecordSize + 1) return false;
  const double model = values[kRecordSize];
  // Checked before the base restores its part, so a record with a bad model changes nothing; NaN
  // fails, and a fraction such as 2.7 selects 2.
  if (!(model >= 0 && model < kRegressionModelCount)) return false;
  if (!StatPage::setRecordValues(values)) return false;
  selectModel(static_cast<int>(model));
  return true;
}

}  // namespace vantrel
