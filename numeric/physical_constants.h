// The table of physical constants behind "Constant": 32 entries, each with a
// long name, an optional short name and an SI value (electron-volt for the
// names ending in "eV").
//
// Names match regardless of the case of ASCII letters; every other character
// must be equal. The table is searched in order, long name before short name.
#pragma once

#include "core/wstring.h"

#include <optional>
#include <span>

namespace vantrel {

struct PhysicalConstant {
  const char16_t* longName;
  const char16_t* shortName;  // nullptr when the constant has none
  double value;
};

// The whole table, in search order.
std::span<const PhysicalConstant> physicalConstants();

// The value of the first constant named `name`, or nothing.
std::optional<double> findConstant(WStringView name);

// The value of the first constant named `name`, or 0 when none is.
double lookupConstant(WStringView name);

}  // namespace vantrel
