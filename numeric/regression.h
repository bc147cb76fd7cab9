// Regression: fits of eleven models to (x, y) data, for the regression page
// of statistics plots.
//
// Key concepts:
// - Models are numbered as the page's drop-down list shows them (index 0 is
//   the prompt and selects nothing); regressionListText and
//   regressionModelText give the list entry and the model shown after "y=".
// - fitRegression returns an error code (RegressionError) and fills a
//   RegressionResult: the coefficients in the order of the model's letters,
//   the fitted formula as text in the entry language (the curve that is
//   plotted), a kind code for the models fitted through a straight line,
//   and the correlation coefficient r where one is computed.
// - Numbers in the formula and in the result rows are written by a
//   formatter the caller passes (the display's number format); without one
//   they are written with up to `digits` significant digits.
// - The logistic and sinusoidal models are fitted iteratively with a fixed
//   number of iterations, so a fit always ends.
#pragma once

#include "core/wstring.h"

#include <cfloat>
#include <vector>

namespace vantrel {

enum class RegressionModel : int {
  None = 0,
  Cubic = 1,
  EExponential = 2,  // a·e^(b·x)
  Exponential = 3,   // a·b^x
  Linear = 4,
  Logarithmic = 5,
  Logistic = 6,
  MedianMedian = 7,
  Quadratic = 8,
  Quartic = 9,
  Power = 10,
  Sinusoidal = 11,
};
inline constexpr int kRegressionModelCount = 12;  // the prompt included

enum class RegressionError : int {
  None = 0,
  DifferentLengths = 1,
  NotPositive = 2,    // a logarithm of a value that is not positive
  TooFewPoints = 3,   // empty lists, no more points than the degree, or too few distinct ones
};

// The value of RegressionResult::r when no correlation is computed.
inline constexpr double kRegressionNotComputed = DBL_MAX;

struct RegressionResult {
  WString formula;
  std::vector<double> coefficients;
  int kind = 0;  // 2 e-exponential, 3 exponential, 4 linear, 5 logarithmic
  double r = kRegressionNotComputed;
};

// The text of a number in the formula and the result rows.
using RegressionNumberText = WString (*)(double value, int digits);

// The drop-down text of a model ("Linear", ...); empty beyond the list.
WString regressionListText(int model);
// The model as shown after "y=" ("a*x+b", ...).
WString regressionModelText(int model);

// Fits `model` to the points (xs[i], ys[i]). `digits` is the display
// precision (capped at 8 for the formula). On an error the result holds no
// coefficients and an empty formula.
RegressionError fitRegression(int model, const std::vector<double>& xs, const std::vector<double>& ys, int digits,
                              RegressionResult& result, RegressionNumberText format = nullptr);

// The rows the regression page shows: "y=" and the model, one "a=…" row per
// coefficient, and "r=…" when r was computed.
std::vector<WString> regressionRows(int model, const RegressionResult& result, int digits,
                                    RegressionNumberText format = nullptr);

}  // namespace vantrel
