// The fixed message texts of the built-in function library, shared by code
// and tests (with the texts every layer raises, core/messages.h).
#pragma once

#include "core/messages.h"

#include <string_view>

namespace vantrel::messages {

inline constexpr std::u16string_view kNotAMatrix = u"Parameter 1 is not a matrix";
inline constexpr std::u16string_view kSecondNotReal = u"Parameter 2 is not a real number";
inline constexpr std::u16string_view kSecondNotVariable = u"Parameter 2 is not a variable";
inline constexpr std::u16string_view kThirdNotVariable = u"Parameter 3 is not a variable";
inline constexpr std::u16string_view kSecondNotRange = u"Parameter 2 is not a list of length 4";
// With the suggestion name(argument,x) as the detail.
inline constexpr std::u16string_view kSpecifyVariable = u"Please specify a variable";
// kSecondIs, the argument printed, kIsNoVariable.
inline constexpr std::u16string_view kSecondIs = u"Parameter 2 is ";
inline constexpr std::u16string_view kIsNoVariable = u" and is not a variable.";
inline constexpr std::u16string_view kLimitNotTwoSided = u"Limit is not two-sided";
inline constexpr std::u16string_view kNotEnoughParameters = u"Not enough parameters";
inline constexpr std::u16string_view kTakesThreeParameters = u"This function takes 3 parameters.";

}  // namespace vantrel::messages
