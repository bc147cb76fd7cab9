// The fixed message texts that more than one layer raises, shared by code
// and tests; each layer adds its own (lang/messages.h, lang/eval_messages.h,
// algebra/builtin_messages.h).
#pragma once

#include <string_view>

namespace vantrel::messages {

inline constexpr std::u16string_view kSyntaxError = u"Syntax Error";
inline constexpr std::u16string_view kOutOfMemory = u"Out of memory";
inline constexpr std::u16string_view kTooManyVariables = u"Too many variables";

}  // namespace vantrel::messages
