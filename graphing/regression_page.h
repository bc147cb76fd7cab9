// RegressionPage: the "Regression" statistics page (PageKind 20). It draws
// the data as the "List" page does, fits the model chosen in its drop-down
// list to the first data set (numeric/regression.h) and draws the fitted
// formula as a function curve over the same window, with the result rows
// ("y=a*x+b", "a=2", ..., "r=1") in the corner of the canvas.
//
// The fit runs only when the selection differs from the last fitted one;
// a failed fit (lists of different lengths, a logarithm of a value that is
// not positive, too few points) leaves the "y=" row alone and no curve.
#pragma once

#include "graphing/stat_plot_page.h"
#include "numeric/regression.h"

namespace vantrel {

class RegressionPage final : public StatPage {
 public:
  RegressionPage();

  // Selects model `index` of the drop-down list (0 is the prompt, which
  // fits nothing); out-of-range indexes are ignored.
  void selectModel(int index);
  int model() const { return m_model; }
  // The drop-down texts in their order.
  static std::vector<WString> modelTexts();

  const RegressionResult& result() const { return m_result; }
  RegressionError fitError() const { return m_error; }
  // The rows the page shows; empty while no model is selected.
  const std::vector<WString>& rows() const { return m_rows; }

  void paint(FrameBuffer& fb, Font* font) override;
  bool handleEvent(const InputEvent& e) override;
  std::vector<double> recordValues() const override;
  bool setRecordValues(const std::vector<double>& values) override;

  Colour curveColor = 0x0000FF;  // "Color" and "Style" of the fitted curve
  int curveStyle = 1;
  int digits = 5;  // display precision of the coefficients

 protected:
  bool buildItems() override;

 private:
  void fit();
  void placeCurve();

  int m_model = 0;
  int m_fitted = -1;  // the model of the last fit, -1 for none
  RegressionResult m_result;
  RegressionError m_error = RegressionError::None;
  std::vector<WString> m_rows;
};

}  // namespace vantrel
