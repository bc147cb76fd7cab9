// Regression fits against numpy's and scipy's least squares
// (tests/data/numeric/regression.txt, tools/gen_regression_oracle.py), the
// texts of the page, and the error codes.
#include "numeric/regression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace vantrel {
namespace {

// Casts each character to char, except CharCode::E, which is spelt "e". Expected texts in these
// tests are plain ASCII.
std::string utf8(const WString& text) {
  std::string out;
  for (WChar c : text) out += c == CharCode::E ? std::string("e") : std::string(1, static_cast<char>(c));
  return out;
}

struct Fit {
  RegressionError error;
  RegressionResult result;
};

// fitRegression takes the model as an int and fills f.result. digits defaults to 6 significant
// digits.
Fit fit(RegressionModel model, std::vector<double> xs, std::vector<double> ys, int digits = 6) {
  Fit f;
  f.error = fitRegression(static_cast<int>(model), xs, ys, digits, f.result);
  return f;
}

// Row layout: model id, n, n x values, n y values, coefficient count, the coefficients, then r.
TEST(Regression, MatchesTheNumpyAndScipyFits) {
  std::ifstream in(std::string(VANTREL_TEST_DATA) + "/numeric/regression.txt");
  ASSERT_TRUE(in) << "missing oracle table";
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int model = 0;
    size_t n = 0, count = 0;
    fields >> model >> n;
    std::vector<double> xs(n), ys(n), expected;
    for (double& x : xs) fields >> x;
    for (double& y : ys) fields >> y;
    fields >> count;
    expected.resize(count);
    std::string text;
    for (double& c : expected) {
      fields >> text;
      // Read through strtod, which accepts "nan" and "inf" where a plain double extraction would
      // fail.
      c = std::strtod(text.c_str(), nullptr);
    }
    fields >> text;
    const double r = std::strtod(text.c_str(), nullptr);
    RegressionResult result;
    ASSERT_EQ(fitRegression(model, xs, ys, 6, result), RegressionError::None) << line;
    ASSERT_EQ(result.coefficients.size(), count) << "model " << model;
    // The iterative fits stop after a fixed number of steps: their optimum
    // is met to fewer digits than the closed forms.
    const bool iterative = model == 6 || model == 11;
    // The tolerance scales with the coefficient: an expected 100 allows 1e-9 · 101 ≈ 1.01e-7 for
    // closed forms, and 1.01e-3 for iterative fits.
    const double tolerance = iterative ? 1e-5 : 1e-9;
    for (size_t i = 0; i < count; ++i) {
      EXPECT_NEAR(result.coefficients[i], expected[i], tolerance * (1 + std::fabs(expected[i])))
          << "model " << model << " coefficient " << i;
    }
    // A nan r in the table means the fit reports no r. The result must then carry the
    // kRegressionNotComputed marker.
    if (std::isnan(r)) {
      EXPECT_EQ(result.r, kRegressionNotComputed) << "model " << model;
    } else {
      // r lies in [−1, 1], so an absolute bound suffices here.
      EXPECT_NEAR(result.r, r, 1e-12) << "model " << model;
    }
    ++rows;
  }
  // Guards against an empty or truncated table.
  EXPECT_GE(rows, 15);
}

TEST(Regression, FormulaTextsAndRows) {
  struct Case {
    RegressionModel model;
    std::vector<double> xs, ys;
    const char* formula;
  };
  // Data fit each formula exactly. For the quadratic, 1.5x²−3x+0.25 gives 0.25, −1.25, 0.25 and
  // 4.75 at x = 0..3. A negative term joins with its own sign, as in "2x-1" and "1-1ln(x)".
  const Case cases[] = {
      {RegressionModel::Linear, {1, 2, 3}, {2, 4, 6}, "2x+0"},
      {RegressionModel::Linear, {1, 2, 3}, {1, 3, 5}, "2x-1"},
      {RegressionModel::Quadratic, {0, 1, 2, 3}, {0.25, -1.25, 0.25, 4.75}, "1.5x^2-3x+0.25"},
      {RegressionModel::Exponential, {0, 1, 2}, {3, 6, 12}, "3*2^x"},
      {RegressionModel::Power, {1, 2, 4}, {2, 8, 32}, "2x^2"},
      {RegressionModel::Logarithmic, {1, 2, 4}, {1, 1 - std::log(2.0), 1 - std::log(4.0)}, "1-1ln(x)"},
      {RegressionModel::EExponential, {0, 1, 2}, {1, std::exp(0.5), std::exp(1.0)}, "1e^(0.5x)"},
      {RegressionModel::MedianMedian, {1, 2, 3, 4}, {1, 2, 3, 4}, "1x+0"},
  };
  for (const Case& c : cases) {
    const Fit f = fit(c.model, c.xs, c.ys);
    ASSERT_EQ(f.error, RegressionError::None) << c.formula;
    EXPECT_EQ(utf8(f.result.formula), c.formula);
  }
  const Fit linear = fit(RegressionModel::Linear, {1, 2, 3}, {2, 4, 6});
  // The kind the fit reports is the first argument regressionRows takes.
  EXPECT_EQ(linear.result.kind, 4);
  EXPECT_DOUBLE_EQ(linear.result.r, 1.0);
  std::vector<std::string> rows;
  for (const WString& row : regressionRows(4, linear.result, 6)) rows.push_back(utf8(row));
  // Rows are the model template, then each coefficient, then r.
  EXPECT_EQ(rows, (std::vector<std::string>{"y=a*x+b", "a=2", "b=0", "r=1"}));
  // The logarithmic and power models never show r.
  EXPECT_EQ(regressionRows(5, fit(RegressionModel::Logarithmic, {1, 2, 4}, {1, 2, 3}).result, 6).size(), 3u);
  EXPECT_EQ(regressionRows(10, fit(RegressionModel::Power, {1, 2, 4}, {1, 2, 3}).result, 6).size(), 3u);
  EXPECT_EQ(utf8(regressionListText(2)), "e");
  EXPECT_EQ(utf8(regressionModelText(6)), "c/(1+a*e^(-b*x))");
  EXPECT_EQ(utf8(regressionListText(7)), "Median-Median");
}

TEST(Regression, ErrorsLeaveNoCoefficients) {
  struct Case {
    RegressionModel model;
    std::vector<double> xs, ys;
    RegressionError error;
  };
  // Each case must produce its error and leave the result as a default: no coefficients, no
  // formula, r not computed.
  const Case cases[] = {
      {RegressionModel::Linear, {1, 2}, {1}, RegressionError::DifferentLengths},
      {RegressionModel::Linear, {}, {}, RegressionError::TooFewPoints},
      {RegressionModel::Exponential, {1, 2, 3}, {1, 0, 2}, RegressionError::NotPositive},
      {RegressionModel::Power, {-1, 2, 3}, {1, 1, 2}, RegressionError::NotPositive},
      {RegressionModel::Quadratic, {1, 2}, {1, 4}, RegressionError::TooFewPoints},
      // Points that do not determine the curve: one x for a line, three
      // distinct x for a cubic through five points, a constant sinusoid.
      {RegressionModel::Linear, {2, 2, 2}, {1, 2, 3}, RegressionError::TooFewPoints},
      {RegressionModel::Cubic, {1, 1, 2, 2, 3}, {1, 2, 3, 4, 5}, RegressionError::TooFewPoints},
      {RegressionModel::Sinusoidal, {1, 2, 3, 4, 5}, {2, 2, 2, 2, 2}, RegressionError::TooFewPoints},
      {RegressionModel::Logistic, {0, 1, 2}, {3, 5, 3}, RegressionError::TooFewPoints},
  };
  for (const Case& c : cases) {
    const Fit f = fit(c.model, c.xs, c.ys);
    EXPECT_EQ(f.error, c.error) << static_cast<int>(c.model);
    EXPECT_TRUE(f.result.coefficients.empty());
    EXPECT_TRUE(f.result.formula.empty());
    EXPECT_EQ(f.result.r, kRegressionNotComputed);
  }
}

}  // namespace
}  // namespace vantrel
