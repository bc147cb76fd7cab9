// Shared pieces of the built-in function library (builtin_*.cpp,
// dispatch_builtin.cpp), internal to the algebra engine: argument readers,
// the error helper, tree substitution, and the functions the dispatcher's
// switch calls, one per built-in (each handles its own argument counts and
// returns null for no rewrite).
#pragma once

#include "core/expr.h"
#include "algebra/builtin_messages.h"
#include "core/wstring.h"

#include <cstdint>
#include <string_view>

namespace vantrel::builtin {

// Largest number of elements a built-in creates at once (Zeros, Random, ...).
inline constexpr double kMaxCreatedElements = 100000;
// For a request beyond that: flags the pool as exhausted, so the entry shows
// "Out of memory" instead of keeping the call as if it were not understood,
// and returns null.
Expr* tooManyElements();

// --- Argument readers --------------------------------------------------------

// A Finite number with zero imaginary part.
bool realArgument(const Expr* e, double& x);
// A real number truncated to an integer, within ±2^31.
bool integerArgument(const Expr* e, long long& n);
// A List none of whose elements is a List.
bool isFlatList(const Expr* e);
// ASCII comparison ignoring letter case.
bool equalsIgnoringCase(WStringView text, std::string_view ascii);

// Records `message` (and `detail`) for function `code` and returns null.
Expr* fail(uint8_t code, WStringView message, WStringView detail = {});

// A copy of f with every subtree structurally equal to `from` replaced by
// `to` (shared); null (out of memory flagged) when f is too deep.
Expr* substitute(const Expr* f, const Expr* from, Expr* to);

// --- Built-ins by family ---------------------------------------------------------

// Numbers (builtin_numbers.cpp)
Expr* absOrArg(Expr* call);
Expr* squareRoot(Expr* call);
Expr* realOrImaginaryPart(Expr* call);
Expr* conjugate(Expr* call);
Expr* polishNumberCall(Expr* call);
Expr* degreeSign(Expr* call);
Expr* rgb(Expr* call);
Expr* randomNumbers(Expr* call);
Expr* numberValue(Expr* call);
Expr* isNumberTest(Expr* call);
Expr* constantValue(Expr* call);

// Lists and matrices (builtin_lists.cpp)
Expr* equationSide(Expr* call);
Expr* part(Expr* call);
Expr* variables(Expr* call);
Expr* sumOfList(Expr* call);
Expr* length(Expr* call);
// Head(a) and Operands(a): the shape of a tree, for library scripts.
Expr* head(Expr* call);
Expr* operands(Expr* call);
Expr* size(Expr* call);
Expr* filledMatrix(Expr* call);
Expr* listOf(Expr* call);
Expr* isListTest(Expr* call);
Expr* sortList(Expr* call);
Expr* reverseList(Expr* call);
Expr* append(Expr* call);
Expr* norm(Expr* call);
Expr* choose(Expr* call);
Expr* evalAt(Expr* call);
Expr* table(Expr* call);
Expr* functionLoop(Expr* call);
Expr* replace(Expr* call);

// Texts (builtin_strings.cpp)
Expr* characterCodes(Expr* call);
Expr* extractOrDelete(Expr* call);
Expr* insert(Expr* call);
Expr* caps(Expr* call);
Expr* joinedString(Expr* call);
Expr* valueOfText(Expr* call);
Expr* setting(Expr* call);
Expr* date(Expr* call);

// Files (builtin_files.cpp)
Expr* loadNumbers(Expr* call);

}  // namespace vantrel::builtin
