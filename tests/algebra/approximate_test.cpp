/*
 * Checks that approximate turns whatever is numeric into floating values, keeping symbols, user
 * calls such as f(2) and the shape of lists, and folds true relations to 1. Each result's debug
 * form is compared with the expected text. The node pool is rewound before each case.
 */
#include "algebra/approximate.h"
#include "algebra/canonical_form.h"

#include "core/expr_dump.h"
#include "core/function_id.h"
#include "core/node_pool.h"
#include "support/tree_builder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrel {
namespace {

TEST(Approximate, ComputesWhatIsNumeric) {
  struct Case { const char* input; const char* expected; };
  const Case cases[] = {
      {"2*pi", "6.283185307179586"},
      {"E + euler", "3.295497493360578"},
      {"sqrt(2)", "1.4142135623730951"},
      {"x + pi", "(+ 3.141592653589793 x)"},
      {"exp(1)", "2.718281828459045"},
      {"sin(1)", "0.8414709848078965"},
      {"f(2)", "f(2)"},
      {"x^(2^3)", "(^ x 8)"},
      {"2^3^2", "512"},
      {"0^-1", "cinf"},
      {"pi > 3", "1"},
      {"x < pi", "(< x 3.141592653589793)"},
      {"{pi, 1}", "{3.141592653589793 1}"},
  };
  for (const Case& c : cases) {
    nodePool().rewind();
    EXPECT_EQ(debugForm(approximate(test::tree(c.input))), c.expected) << c.input;
  }
  // The last case's nodes are still in the pool after the loop, so it is rewound once more.
  nodePool().rewind();
}

}  // namespace
}  // namespace vantrel
