// Plugs the simplification rules into canonicalize.
#include "algebra/canonical_form.h"
#include "algebra/simplification_rules.h"

namespace vantrel {

void installSimplificationRules() {
  CanonicalRules rules;
  rules.rewriteCall = simplifyCall;
  rules.rewriteProductOfCalls = simplifyProductOfCalls;
  rules.evaluateFunction = evaluateCallNumerically;
  setCanonicalRules(rules);
}

}  // namespace vantrel
