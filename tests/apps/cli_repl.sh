#!/usr/bin/env bash
# The interactive session on a pseudo-terminal: exact and decimal forms side
# by side, Ctrl-C clearing the typed line and cancelling an evaluation,
# Ctrl-D ending the session, and the history file in the state folder.
set -euo pipefail
cli="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
VANTREL_HOME="$tmp" python3 - "$cli" <<'PY'
import os, pty, select, sys, time
cli = sys.argv[1]
pid, fd = pty.fork()
if pid == 0:
    os.execv(cli, [cli])

def until_prompt(timeout=20):
    out = b''
    end = time.time() + timeout
    while time.time() < end and not out.endswith(b'> '):
        r, _, _ = select.select([fd], [], [], 0.1)
        if r:
            try:
                out += os.read(fd, 4096)
            except OSError:
                break
    return out.decode('utf-8', 'replace')

def expect(what, text):
    if what not in text:
        print('FAIL: expected %r in %r' % (what, text))
        sys.exit(1)

until_prompt()
os.write(fd, b'1/3\r'); expect('1/3  \u2248 0.33333', until_prompt())
# Type, wait for the echo as a person would, then press Ctrl-C.
os.write(fd, b'abc')
seen, end = '', time.time() + 20
while time.time() < end and 'abc' not in seen:
    r, _, _ = select.select([fd], [], [], 0.1)
    if r:
        seen += os.read(fd, 4096).decode('utf-8', 'replace')
time.sleep(0.2)
os.write(fd, b'\x03'); until_prompt()
os.write(fd, b'2+2\r'); out = until_prompt(); expect('4', out)
if 'abc' in out:
    print('FAIL: Ctrl-C did not clear the line'); sys.exit(1)
# Ctrl-C is a signal only once the line has been read and the loop runs; on
# a busy machine that can take a while, so keep pressing it until it lands.
os.write(fd, b'while(1);end\r')
out = ''
end = time.time() + 30
while time.time() < end and 'Operation Cancelled' not in out:
    time.sleep(0.3)
    os.write(fd, b'\x03')
    out += until_prompt(timeout=3)
expect('Operation Cancelled', out)
if not out.endswith('> '):
    out += until_prompt()
os.write(fd, b'5*5\r'); expect('25', until_prompt())
os.write(fd, b'\x04')
os.waitpid(pid, 0)
PY
grep -q '^5\*5$' "$tmp/state/history" || { echo "FAIL: history not saved" >&2; exit 1; }
