// Cancelling an evaluation from outside: SIGINT (Ctrl-C), SIGTERM and the
// --timeout timer all raise the request that the stack machine polls as the
// Escape key at its next statement start. A second signal during the same
// entry exits at once, so nothing hangs for ever; between entries a signal
// ends a batch, and at the REPL prompt SIGINT only clears the line.
#pragma once

namespace vantrel::cli {

enum class SignalPolicy { Batch, Prompt };

void installCancelSignals(SignalPolicy policy);
void setSignalPolicy(SignalPolicy policy);
// Marks the start of an entry's evaluation; arms the timer when seconds > 0.
void beginEntry(double timeoutSeconds);
void endEntry();
// The Escape poll: true once per request.
bool takeCancelRequest();
// Whether SIGINT came while at the prompt (cleared by the call).
bool takePromptInterrupt();

}  // namespace vantrel::cli
