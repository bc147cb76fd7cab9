// The families of the built-in library that live in the algebra engine
// (differentiation, polynomial algebra, equation solving, integration and
// limits), plugged into the
// dispatcher (algebra/dispatch_builtin.h) at start-up.
#pragma once

namespace vantrel {

// Registers the differentiation, polynomial, solving and integration and limit families with the
// dispatcher. Call once at start-up, after installSimplificationRules().
void installAlgebraFamilies();

}  // namespace vantrel
