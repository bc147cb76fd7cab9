// Cancelling an evaluation from outside: SIGINT (Ctrl-C), SIGTERM and the
// --timeout timer all raise the request that the stack machine polls as the
// Escape key at its next statement start. The request holds until the entry
// ends, so the machine's poll on starting a run (which forgets key presses
// made before it) cannot swallow a Ctrl-C meant for this entry. A second
// signal before the evaluation has polled at all since the first means it is
// not polling, so the program exits at once rather than hang for ever.
//
// Between entries the policy decides. Batch: a signal ends the program.
// Prompt (the REPL): a signal is noted as pending and wakes the prompt
// reader through a pipe, so it is never lost however the signal and the
// reader's system calls interleave. The pending signal is taken by whichever
// comes first: the prompt reader (Ctrl-C drops the typed line) or the next
// entry (Ctrl-C right after Enter cancels that entry). SIGTERM also asks the
// session to end once the current entry, if any, has stopped.
#pragma once

namespace vantrel::cli {

enum class SignalPolicy { Batch, Prompt };

void installCancelSignals(SignalPolicy policy);
// Marks the start of an entry's evaluation; arms the timer when seconds > 0.
void beginEntry(double timeoutSeconds);
void endEntry();
// The Escape poll: true from a request until the entry ends.
bool takeCancelRequest();

// Prompt policy only. A descriptor that becomes readable when a signal
// arrives between entries; -1 under the batch policy.
int promptWakeFd();
// Empties the wake pipe; call when poll() reports it readable.
void drainPromptWake();
// Whether a signal came between entries (cleared by the call).
bool takePromptInterrupt();
// Whether SIGTERM asked the session to end.
bool sessionEndRequested();

}  // namespace vantrel::cli
