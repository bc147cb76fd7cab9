// FunctionId: the 8-bit identifier of every built-in function, command and
// keyword of the language.
//
// The id is the tag of a Call node and is stored in compiled code, notebooks
// and code files, so the numbers never change (the list is core/function_ids.inc).
// Two tables translate between ids and names: the lexer looks names up
// (ASCII letters match in either case, except "D", which is only the capital
// letter), the printer and the messages ask for the printed name. The catalog
// shows a short parameter help text per id. Each id also carries its family
// (the code that computes it) and its attributes (whether it maps over lists,
// works in angles, ...), all read from the same list.
#pragma once

#include "core/wstring.h"

#include <cstdint>

namespace vantrel {

// Which code computes a call of an id. The built-in dispatcher forwards the
// calls of the families from Differentiation on to the handler registered for
// the family; the others it computes itself or leaves to the stack machine.
enum class FunctionFamily : uint8_t {
  Elementary,     // circular, hyperbolic, logarithms, rounding, roots: numeric by id
  Numbers,        // number functions (Factorial ... round)
  Distributions,  // probability distributions
  Library,        // computed by the dispatcher itself (lists, strings, files, ...)
  Script,         // script commands the stack machine carries out (Clear, Error, ...)
  Control,        // keywords of control flow (loop, if, return, include, ...)
  UserFunctions,  // calls of user functions and definition heads
  Differentiation,
  IntegrationAndLimits,
  Solving,
  Polynomials,
  Matrices,
  Regression,
  Plots,
};
inline constexpr int kFunctionFamilyCount = int(FunctionFamily::Plots) + 1;

// Attribute flags of an id (see core/function_ids.inc for their meaning).
enum FunctionAttribute : uint16_t {
  kNoAttributes = 0,
  kMapsOverLists = 1 << 0,
  kAngleArgument = 1 << 1,
  kAngleResult = 1 << 2,
  kSymbolicAtIntegers = 1 << 3,
  kKeyword = 1 << 4,
  kCatalogHelper = 1 << 5,
};

// The enumerators are reached as FunctionId::Sin and convert to uint8_t and
// int without a cast, so they compare directly with a Call node's tag.
namespace function_ids {
enum FunctionId : uint8_t {
#define VANTREL_FUNCTION(ident, id, name, family, attributes, help) ident = id,
#define VANTREL_HIDDEN(ident, id, name, family, attributes, help) ident = id,
#define VANTREL_INTERNAL(ident, id, family, attributes) ident = id,
#define VANTREL_ALIAS(ident, name)
#include "core/function_ids.inc"
#undef VANTREL_FUNCTION
#undef VANTREL_HIDDEN
#undef VANTREL_INTERNAL
#undef VANTREL_ALIAS
};
}  // namespace function_ids
using function_ids::FunctionId;

// The id of a built-in name, or -1 when no built-in has that name (the caller
// then treats it as a user function). Names longer than any built-in, empty
// names and "d" (lower case) give -1.
int functionIdFromName(WStringView name);

// The printed name of an id ("sin", "Integrate", "else if"), or the empty
// text for an id that is not assigned or has no printed name.
WString functionName(uint8_t id);

// The name the lexer knows an id by, even when it has no printed name
// ("Simplify", "rgb"); empty for unassigned and internal ids. Used where a
// message must name the function whatever the printer shows.
WString functionSpelling(uint8_t id);

// Whether the id is assigned (named or internal).
bool isFunctionIdAssigned(uint8_t id);

// The catalog's parameter help text for an id ("x, mu, sigma"), or the empty
// text when the catalog shows none.
WStringView functionHelp(uint8_t id);

// The family of an id; Library for an unassigned id.
FunctionFamily functionFamily(uint8_t id);

// The attribute flags of an id; kNoAttributes for an unassigned id.
uint16_t functionAttributes(uint8_t id);
inline bool hasFunctionAttribute(uint8_t id, FunctionAttribute attribute) {
  return (functionAttributes(id) & attribute) != 0;
}

// Predicates read from the attributes, for the places that ask one question.
inline bool mapsOverLists(uint8_t id) { return hasFunctionAttribute(id, kMapsOverLists); }
inline bool takesAngleArgument(uint8_t id) { return hasFunctionAttribute(id, kAngleArgument); }
inline bool givesAngleResult(uint8_t id) { return hasFunctionAttribute(id, kAngleResult); }
inline bool isKeywordFunction(uint8_t id) { return hasFunctionAttribute(id, kKeyword); }

}  // namespace vantrel
