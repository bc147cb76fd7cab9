#!/usr/bin/env bash
# The interactive session on a pseudo-terminal: exact and decimal forms side
# by side, typed UTF-8, Ctrl-C clearing the typed line and cancelling an
# evaluation, history in the session and in the state folder, Ctrl-D and
# SIGTERM ending the session with the terminal restored.
#
# Every step waits for what the program prints (the prompt, the echo of a
# key) instead of sleeping, so the test is quick on an idle machine and holds
# up on a busy one. The waits are long because they only run out on failure,
# and a deadline over the whole script guarantees it never hangs.
set -euo pipefail
cli="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
VANTREL_HOME="$tmp" TERM=xterm python3 - "$cli" "$tmp/state/history" <<'PY'
import fcntl, os, re, select, signal, sys, termios, time

cli, history_file = sys.argv[1], sys.argv[2]
WAIT = 60        # seconds for one expected output
DEADLINE = 240   # seconds for the whole script (ctest stops it at 300)
children = []

def fail(message):
    print('FAIL: ' + message)
    for pid in children:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    sys.exit(1)

signal.signal(signal.SIGALRM, lambda *_: fail('no result within %d s' % DEADLINE))
signal.alarm(DEADLINE)

class Repl:
    """vantrel-cli on a fresh pseudo-terminal. The test keeps the terminal's
    own end open too, so its settings can be read after the program ends."""

    def __init__(self, env=None):
        self.fd, self.tty = os.openpty()
        self.original = termios.tcgetattr(self.tty)
        self.pid = os.fork()
        if self.pid == 0:
            os.setsid()
            fcntl.ioctl(self.tty, termios.TIOCSCTTY, 0)
            for std in (0, 1, 2):
                os.dup2(self.tty, std)
            if env is None:
                os.execv(cli, [cli])
            os.execve(cli, [cli], env)
        children.append(self.pid)
        self.out = b''
        self.mark = 0  # expect() searches the output after this point

    def read(self, timeout):
        r, _, _ = select.select([self.fd], [], [], max(timeout, 0))
        if r:
            self.out += os.read(self.fd, 4096)

    def expect(self, pattern, step):
        """Waits for the regular expression to appear in the new output."""
        end = time.monotonic() + WAIT
        regex = re.compile(pattern)
        while True:
            m = regex.search(self.out, self.mark)
            if m:
                self.mark = m.end()
                return m
            if time.monotonic() > end:
                fail('%s: no %r in %r' % (step, pattern, self.out[self.mark:]))
            self.read(end - time.monotonic())

    def prompt(self, step):
        self.expect(rb'> ', step)

    def send(self, data):
        os.write(self.fd, data)

    def finish(self, step, status):
        """Waits for the program to end with the status and checks that the
        terminal has its settings from before the session again."""
        end = time.monotonic() + WAIT
        while True:
            pid, code = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                break
            if time.monotonic() > end:
                fail('%s: the program did not end; output %r' % (step, self.out[self.mark:]))
            self.read(0.05)
        children.remove(self.pid)
        if os.waitstatus_to_exitcode(code) != status:
            fail('%s: exit status %d, expected %d' % (step, os.waitstatus_to_exitcode(code), status))
        if termios.tcgetattr(self.tty) != self.original:
            fail('%s: terminal settings not restored' % step)
        os.close(self.fd)
        os.close(self.tty)

def entry(repl, text, result, step):
    repl.send(text.encode() + b'\r')
    repl.expect(re.escape(result.encode()) + rb'\r\n> ', step)

repl = Repl()
repl.prompt('start')
entry(repl, '1/3', '1/3  \u2248 0.33333', 'exact and decimal')
entry(repl, '2\u03c0/4', '1/2\u03c0  \u2248 1.5708', 'typed UTF-8')
# A broken UTF-8 sequence shows as U+FFFD and gets an error message.
repl.send(b'\xce+1\r')
repl.expect(re.escape('\ufffd+1\r\n'.encode()) + rb'[^\n]*Syntax Error[^\n]*\n> ', 'broken UTF-8')

# On a colour terminal an error is red.
entry(repl, '1/+', '\x1b[31mError: Syntax Error\x1b[0m', 'error in colour')

# Ctrl-C while typing drops the line; the next entry starts clean.
repl.send(b'abc')
repl.expect(rb'abc', 'echo')
repl.send(b'\x03')
repl.expect(rb'\r\n> ', 'Ctrl-C while typing')
entry(repl, '2+2', '2+2\r\n4', 'after Ctrl-C while typing')

# Ctrl-C pressed the moment each prompt shows gives a fresh prompt every
# time, and none of them is held back to swallow a later line.
for i in range(5):
    repl.send(b'\x03')
    repl.expect(rb'\r\n> ', 'Ctrl-C at the prompt, press %d' % (i + 1))
entry(repl, '3*3', '3*3\r\n9', 'after Ctrl-C at the prompt')

# One Ctrl-C cancels a running entry, pressed as soon as the line is taken
# (the echoed newline), possibly before the evaluation has begun.
repl.send(b'while(1);end\r')
repl.expect(rb'while\(1\);end\r\n', 'long entry taken')
repl.send(b'\x03')
repl.expect(rb'Operation Cancelled', 'Ctrl-C cancels')
repl.prompt('prompt after cancelling')
entry(repl, '5*5', '25', 'after cancelling')

# History: Ctrl-P brings back the last entry.
repl.send(b'\x10')
repl.expect(rb'5\*5', 'history recall')
entry(repl, '', '25', 'recalled entry')

# Ctrl-D at an empty prompt ends the session cleanly, errors or not.
repl.send(b'\x04')
repl.finish('Ctrl-D', 0)

with open(history_file, encoding='utf-8') as f:
    saved = f.read()
if '5*5' not in saved or '\u03c0' not in saved or 'abc' in saved:
    fail('history file: %r' % saved)

# The next session reads that history; SIGTERM at the prompt, with text
# typed, ends it with the terminal restored.
repl = Repl()
repl.prompt('second start')
repl.send(b'\x10')
repl.expect(rb'5\*5', 'history from the file')
os.kill(repl.pid, signal.SIGTERM)
repl.finish('SIGTERM', 128 + signal.SIGTERM)

# NO_COLOR and a dumb terminal show errors without escape sequences.
for name, changes in (('NO_COLOR', {'NO_COLOR': '1'}), ('TERM=dumb', {'TERM': 'dumb'})):
    env = dict(os.environ, **changes)
    repl = Repl(env)
    repl.prompt('start with ' + name)
    entry(repl, '1/+', '1/+\r\nError: Syntax Error', 'plain error with ' + name)
    if b'\x1b[31m' in repl.out:
        fail('colour with %s: %r' % (name, repl.out))
    repl.send(b'\x04')
    repl.finish('Ctrl-D with ' + name, 0)
PY
