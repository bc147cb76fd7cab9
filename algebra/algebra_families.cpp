#include "algebra/algebra_families.h"

#include "algebra/differentiate.h"
#include "algebra/dispatch_builtin.h"

namespace vantrel {

void installAlgebraFamilies() {
  registerBuiltinFamily(BuiltinFamily::Differentiation, differentiationFamily);
}

}  // namespace vantrel
