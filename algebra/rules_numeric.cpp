// The numeric library behind the rules: evaluation of built-in calls on
// numbers by function id, and the distributions.
#include "algebra/rules_internal.h"
#include "numeric/distributions.h"
#include "numeric/function_evaluation.h"

namespace vantrel::rules {

bool numericValue(uint8_t id, Complex z, int angleMode, Complex& result) {
  const auto value = evaluateFunction(id, z, static_cast<AngleMode>(angleMode));
  if (!value) return false;
  result = *value;
  return true;
}

bool numericValue2(uint8_t id, Complex a, Complex b, Complex& result) {
  const auto value = evaluateFunction2(id, a, b);
  if (!value) return false;
  result = *value;
  return true;
}

bool distributionValue(uint8_t id, std::span<const double> args, double& result) {
  const auto value = distribution(id, args);
  if (!value) return false;
  result = *value;
  return true;
}

}  // namespace vantrel::rules
