// FunctionId: the 8-bit identifier of every built-in function, command and
// keyword of the language.
//
// The id is the tag of a Call node and is stored in compiled code, notebooks
// and code files, so the numbers never change (the list is core/function_ids.inc).
// Two tables translate between ids and names: the lexer looks names up
// (ASCII letters match in either case, except "D", which is only the capital
// letter), the printer and the messages ask for the printed name. The catalog
// shows a short parameter help text per id.
#pragma once

#include "core/wstring.h"

#include <cstdint>

namespace vantrel {

// The enumerators are reached as FunctionId::Sin and convert to uint8_t and
// int without a cast, so they compare directly with a Call node's tag.
namespace function_ids {
enum FunctionId : uint8_t {
#define VANTREL_FUNCTION(ident, id, name) ident = id,
#define VANTREL_HIDDEN(ident, id, name) ident = id,
#define VANTREL_INTERNAL(ident, id) ident = id,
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

}  // namespace vantrel
