// The fixed message texts of the language front end, shared by code and tests.
#pragma once

#include "core/messages.h"

#include <string_view>

namespace vantrel::messages {

// Preceded by the name in double quotes.
inline constexpr std::u16string_view kReservedWord = u" is a reserved word";
// Preceded by the name.
inline constexpr std::u16string_view kFunctionNotSettable =
    u" is a function and cannot be set to a value";

}  // namespace vantrel::messages
