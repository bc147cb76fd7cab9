/*
 * Registers the algebra engine's four built-in families with the dispatcher. Integration and
 * limits share one family slot, so a small router sends each call, by its function id, to either
 * the integration handler or the limit handler.
 */
#include "algebra/algebra_families.h"

#include "algebra/differentiate.h"
#include "algebra/dispatch_builtin.h"
#include "algebra/integrate.h"
#include "algebra/limit.h"
#include "algebra/polynomial.h"
#include "algebra/solve.h"

namespace vantrel {

namespace {

// Integration and limits share one family of ids.
Expr* integrationAndLimitsFamily(Expr* call) {
  switch (call->tag) {
    case FunctionId::Integrate:
    case FunctionId::SimpleIntegrate:
    case FunctionId::NIntegrate:
      return integrationFamily(call);
    case FunctionId::SimpleLimit:
    case FunctionId::LimitWithStatus:
      return limitFamily(call);
    // Any other id reaching this family gives null, which leaves the call unrewritten.
    default:
      return nullptr;
  }
}

}  // namespace

void installAlgebraFamilies() {
  registerBuiltinFamily(BuiltinFamily::Differentiation, differentiationFamily);
  registerBuiltinFamily(BuiltinFamily::Polynomials, polynomialFamily);
  registerBuiltinFamily(BuiltinFamily::Solving, solvingFamily);
  registerBuiltinFamily(BuiltinFamily::IntegrationAndLimits, integrationAndLimitsFamily);
}

}  // namespace vantrel
