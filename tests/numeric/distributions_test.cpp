// Exact values, argument counts and extreme arguments of the special
// functions and distributions (the smooth behaviour is checked against the
// oracle table in special_functions_test.cpp).
#include "core/function_id.h"
#include "numeric/distributions.h"
#include "numeric/gamma.h"
#include "numeric/incomplete_gamma.h"
#include "numeric/inverse_normal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vantrel {
namespace {

double call(uint8_t id, std::vector<double> args) {
  const auto value = distribution(id, args);
  EXPECT_TRUE(value.has_value()) << "id " << int(id);
  return value.value_or(NAN);
}

TEST(Distributions, ExactValues) {
  EXPECT_EQ(call(FunctionId::NormalPdf, {0, 0, 1}), 0.39894228040143265);
  EXPECT_EQ(call(FunctionId::BinomialCdf, {10, 0.5, 5.9}), 638.0 / 1024);  // i = 0…5
  EXPECT_EQ(call(FunctionId::BinomialPdf, {10, 0.5, 5}), 252.0 / 1024);
  EXPECT_EQ(call(FunctionId::GeoCdf, {0.5, 0}), 0);  // empty sum
  EXPECT_EQ(call(FunctionId::ChiSquarePdf, {-1, 3}), 0);
  EXPECT_EQ(call(FunctionId::FPdf, {-1, 2, 3}), 0);
  EXPECT_EQ(call(FunctionId::FCdf, {-5, 0, 2, 3}), 0);  // lower bound raised to 0
  EXPECT_NEAR(call(FunctionId::NormalCdf, {-1, 1, 0, 1}), 0.682689492137086, 1e-15);
  EXPECT_NEAR(call(FunctionId::InverseNormal, {0.975}), 1.959963984540054, 1.2e-9 * 1.96);
  EXPECT_EQ(factorial(5), 120);
  EXPECT_EQ(factorial(0), 1);
  EXPECT_TRUE(std::isnan(factorial(-3)));  // a pole of Γ(x + 1)
  EXPECT_EQ(nCr(5, 2), 10);
  EXPECT_EQ(nCr(2, 5), 0);
  EXPECT_EQ(nCr(60, 30), 118264581564861424.0);
  EXPECT_EQ(nPr(5, 0), 1);
  EXPECT_EQ(nPr(5, 2), 20);
  EXPECT_NEAR(gamma(-0.5), -3.5449077018110321, 2e-15);
  EXPECT_EQ(gamma(0), -INFINITY);
  EXPECT_EQ(gamma(-3), -INFINITY);
  EXPECT_NEAR(factorial(0.5), std::sqrt(M_PI) / 2, 2.3e-16);
  EXPECT_NEAR(programFactorial(5.5), std::sqrt(M_PI) * 0.5 * 1.5 * 2.5 * 3.5 * 4.5 * 5.5, 1e-12);
  EXPECT_EQ(programFactorial(6), 720);
}

TEST(Distributions, WrongArgumentCountsAreNotEvaluated) {
  const struct {
    uint8_t id;
    std::size_t count;
  } cases[] = {{FunctionId::NormalPdf, 2},    {FunctionId::NormalCdf, 3},
               {FunctionId::InverseNormal, 2}, {FunctionId::StudentTCdf, 2},
               {FunctionId::FCdf, 3},          {FunctionId::GeoCdf, 3},
               {FunctionId::BinomialPdf, 0},   {FunctionId::Sin, 1}};
  for (const auto& c : cases) {
    const std::vector<double> args(c.count, 0.5);
    EXPECT_FALSE(distribution(c.id, args).has_value()) << "id " << int(c.id);
  }
}

// Large parameters go through logarithms of gamma ratios instead of
// overflowing products: these were NaN or infinite with the direct formulas.
TEST(Distributions, LargeParametersStayFinite) {
  EXPECT_NEAR(nCr(1000, 500) / 2.7028824094543656e299, 1, 1e-12);
  EXPECT_NEAR(call(FunctionId::BinomialPdf, {200, 0.5, 100}), 0.0563484790092564, 1e-16);
  EXPECT_NEAR(call(FunctionId::ChiSquareCdf, {0, 400, 400}), 0.5094034180072363, 1e-14);
  EXPECT_NEAR(call(FunctionId::StudentTPdf, {0.5, 1e8}), 0.3520653254990647, 1e-15);
  // The t distribution function far in the tails (no normal approximation).
  EXPECT_NEAR(call(FunctionId::StudentTCdf, {-1000, 2, 1}), 0.8520980725694862, 1e-15);
  EXPECT_NEAR(call(FunctionId::StudentTCdf, {-1e6, -10, 1}), 0.03172519912066739, 1e-16);
}

// Arguments that would make a loop run for ages or produce NaN from ∞·0 end
// quickly with a sound value.
TEST(Distributions, HugeArgumentsReturnPromptly) {
  EXPECT_EQ(call(FunctionId::BinomialCdf, {1e15, 0.5, 6e14}), 1);
  EXPECT_NEAR(call(FunctionId::BinomialCdf, {1e7, 0.5, 5e6}), 0.5001261566283, 1e-9);
  EXPECT_EQ(call(FunctionId::PoissonCdf, {3, 1e300}), 1);
  EXPECT_TRUE(std::isfinite(call(FunctionId::PoissonCdf, {1e18, 1e18})));
  EXPECT_EQ(call(FunctionId::GeoCdf, {0.5, 1e300}), 1);
  EXPECT_EQ(call(FunctionId::PoissonCdf, {4, -0.5}), 0);  // no outcome is below 0
  EXPECT_NEAR(call(FunctionId::FCdf, {0, 1, 1e9, 1e9}), 0.5, 1e-4);
  EXPECT_EQ(factorial(1e15), INFINITY);
  EXPECT_EQ(nPr(1e15, 1e14), INFINITY);
  EXPECT_EQ(gamma(-1e6 - 0.5), 0);
  EXPECT_TRUE(std::isnan(incompleteGammaP(-1, 2)));
  EXPECT_TRUE(std::isnan(call(FunctionId::StudentTCdf, {0, 1, 0})));
  EXPECT_EQ(inverseNormal(0), -INFINITY);
  EXPECT_EQ(inverseNormal(1), INFINITY);
}

TEST(Distributions, ChiSquareBelowZeroHasNoMass) {
  EXPECT_EQ(call(FunctionId::ChiSquareCdf, {-1, 2, 4}), call(FunctionId::ChiSquareCdf, {0, 2, 4}));
  EXPECT_EQ(call(FunctionId::ChiSquareCdf, {-5, -1, 4}), 0);
}

}  // namespace
}  // namespace vantrel
