// The interactive REPL of vantrel-cli (standard input is a terminal): line
// editing and history through libedit, each result exact and, when it
// differs, "≈ " and the decimal form; Ctrl-C cancels an evaluation or clears
// the line being typed, Ctrl-D ends the session.
#pragma once

#include "apps/vantrel-cli/cli_options.h"

namespace vantrel::cli {

class Session;

int runRepl(Session& session, const CliOptions& options);

}  // namespace vantrel::cli
