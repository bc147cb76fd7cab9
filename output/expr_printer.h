// The text form of expression trees: one line of entry syntax.
//
// Two styles share one writer. The plain form (toText) is the one programs
// read back, such as the plotted expressions, which are compiled again from
// it: a negative term is added ("x+-y"), a product with the coefficient -1 and
// several factors keeps the 1 ("-1x*y") and a number base is bracketed
// ("(2)^x"). The human form (toHumanText) is what people see and copy: the
// terminal, "Copy Result", error details; it writes "x-y", "-x*y" and "2^x".
// Both forms read back as the same value.
//
// Numbers are written by NumberFormat: in exact mode a real number with a
// fraction form under the fraction limit is written numerator/denominator,
// and so are the parts of a complex number when both have one (-1/2+5/2ⅈ).
// Function names come from the function table (core/function_id.h).
#pragma once

#include "core/expr.h"
#include "core/wstring.h"
#include "output/number_format.h"

namespace vantrel {

// The display settings both printed forms read.
struct PrintSettings {
  NumberFormat format;  // precision, notation, fraction limit, complex notation
  bool exact = true;    // fractions allowed: off when the entry is evaluated numerically
  bool human = false;   // the human text form: x-y, -x*y, 2^x
  bool roundTrip = false;  // decimals with enough digits to read back exactly

  double fractionLimit() const { return format.fractionLimit; }
};

// Appends the text form of `e`. With `fractionFlag` a product or power that
// has a denominator is written as numerator/denominator.
void appendText(WString& out, const Expr* e, const PrintSettings& settings, bool fractionFlag = false);
WString toText(const Expr* e, const PrintSettings& settings, bool fractionFlag = false);
// The human text form of `e` with the settings' number display.
WString toHumanText(const Expr* e, const PrintSettings& settings);
// The text "Copy Result" puts on the clipboard: the human form with every
// decimal written with up to 17 significant digits, so that pasting it gives
// the same value; fractions stay fractions.
WString toCopyText(const Expr* e, const PrintSettings& settings);

// The text of a Number node: the special values, the complex text, a fraction
// in exact mode, otherwise the real text.
WString numberText(const Expr* number, const PrintSettings& settings);

// The printed name of a call: the user function's name (with one "'" per
// derivative order for derivative calls) or the built-in's name.
WString callName(const Expr* call);

}  // namespace vantrel
