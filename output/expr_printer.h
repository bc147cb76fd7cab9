// The text form of expression trees: one line of entry syntax.
//
// Used wherever a result becomes text: copying a result, the detail of a user
// error, the trace and plot labels, and the plotted expressions, which are
// compiled again from this text; the text therefore reads back as the same
// tree. Numbers are written by NumberFormat: in exact mode a real number with
// a fraction form under the fraction limit is written numerator/denominator.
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

  double fractionLimit() const { return format.fractionLimit; }
};

// Appends the text form of `e`. With `fractionFlag` a product or power that
// has a denominator is written as numerator/denominator.
void appendText(WString& out, const Expr* e, const PrintSettings& settings, bool fractionFlag = false);
WString toText(const Expr* e, const PrintSettings& settings, bool fractionFlag = false);

// The text of a Number node: the special values, the complex text, a fraction
// in exact mode, otherwise the real text.
WString numberText(const Expr* number, const PrintSettings& settings);

// The printed name of a call: the user function's name (with one "'" per
// derivative order for derivative calls) or the built-in's name.
WString callName(const Expr* call);

}  // namespace vantrel
