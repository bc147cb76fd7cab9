// The values of the constants π, ℯ and γ, in one place: the compiler stores
// them in constant instructions, the stack machine and the approximation
// push them, the numeric library computes with them.
#pragma once

#include "core/wstring.h"

#include <numbers>

namespace vantrel {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kE = 2.718281828459045;
inline constexpr double kEulerGamma = 0.5772156649015329;

// The decimal texts are the nearest doubles of the constants.
static_assert(kPi == std::numbers::pi && kE == std::numbers::e && kEulerGamma == std::numbers::egamma);

// The value of the constant a sign character names (CharCode::Pi, E,
// Gamma); false for any other character.
constexpr bool constantSignValue(WChar c, double& value) {
  switch (c) {
    case CharCode::Pi: value = kPi; return true;
    case CharCode::E: value = kE; return true;
    case CharCode::Gamma: value = kEulerGamma; return true;
    default: return false;
  }
}

}  // namespace vantrel
