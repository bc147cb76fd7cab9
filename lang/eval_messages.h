// The fixed message texts of evaluation (stack machine, variables, control
// flow, trace, code files), shared by code and tests.
#pragma once

#include "core/messages.h"

#include <string_view>

namespace vantrel::messages {

inline constexpr std::u16string_view kOutOfScriptMemory = u"Out of script memory";
inline constexpr std::u16string_view kOutOfStackMemory = u"Out of stack memory";
inline constexpr std::u16string_view kOperatorNotFound = u"Operator not found";
inline constexpr std::u16string_view kLoopParameters = u"Loop parameters are not real numbers";
inline constexpr std::u16string_view kListLength = u"List Length";
inline constexpr std::u16string_view kOperationCancelled = u"Operation Cancelled";
inline constexpr std::u16string_view kNoOutput = u"No Output";
inline constexpr std::u16string_view kOutputError = u"Output Error";
inline constexpr std::u16string_view kUnknownError = u"Unknown Error";
// Preceded by the variable's name.
inline constexpr std::u16string_view kOutOfBounds = u" is out of bounds";
// "Parameter " n " is not " description.
inline constexpr std::u16string_view kParameterPrefix = u"Parameter ";
inline constexpr std::u16string_view kParameterIsNot = u" is not ";
inline constexpr std::u16string_view kTooManyBlocks =
    u"Too many nested blocks (at most 10 may be open)";
inline constexpr std::u16string_view kNoValuesFound = u"No values found.";
inline constexpr std::u16string_view kTraceSource = u"Trace";
// Preceded by the file's path.
inline constexpr std::u16string_view kNotValidCodeFile = u" is not a valid code file.";
inline constexpr std::u16string_view kScriptTooManyVariables = u"The script has too many variables.";
inline constexpr std::u16string_view kFileNotFound = u"File not found.";
inline constexpr std::u16string_view kNoScriptsFound = u"No scripts found.";
inline constexpr std::u16string_view kProductTitle = u"Vantrel Mathematics";

}  // namespace vantrel::messages
