#include "algebra/algebra_families.h"

#include "algebra/differentiate.h"
#include "algebra/dispatch_builtin.h"
#include "algebra/polynomial.h"
#include "algebra/solve.h"

namespace vantrel {

void installAlgebraFamilies() {
  registerBuiltinFamily(BuiltinFamily::Differentiation, differentiationFamily);
  registerBuiltinFamily(BuiltinFamily::Polynomials, polynomialFamily);
  registerBuiltinFamily(BuiltinFamily::Solving, solvingFamily);
}

}  // namespace vantrel
