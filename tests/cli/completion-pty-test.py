#!/usr/bin/env python3
"""The bash completion of brimlo-rate as a user meets it: an interactive bash on a pseudo-terminal with
Debian's bash-completion loaded, which loads ours by the command's name. Each case types a word, presses Tab,
reads readline's line back through a key bound to dump it, presses Enter and checks the arguments that the
command received.

Usage: completion-pty-test.py COMPLETION_FILE PROGRAM
"""
import os
import pty
import select
import shutil
import signal
import sys
import tempfile
import time

DEBIAN_COMPLETION = "/usr/share/bash-completion/bash_completion"

# (what is typed before Tab, the line after Tab, the arguments the command gets on Enter or None when the line
# is left unfinished on purpose: several candidates share a prefix).
CASES = [
    (r"brimlo-rate --preset HDV\ 10", r"brimlo-rate --preset HDV\ 1080i ", ["--preset", "HDV 1080i"]),
    ('brimlo-rate --preset "HDV 10', 'brimlo-rate --preset "HDV 1080i" ', ["--preset", "HDV 1080i"]),
    ("brimlo-rate --preset 'HDV 10", "brimlo-rate --preset 'HDV 1080i' ", ["--preset", "HDV 1080i"]),
    ("brimlo-rate --preset '2K (15", "brimlo-rate --preset '2K (1556)' ", ["--preset", "2K (1556)"]),
    (r"brimlo-rate --preset 2K\ \(15", r"brimlo-rate --preset 2K\ \(1556\) ", ["--preset", "2K (1556)"]),
    ('brimlo-rate --preset "2K (15', 'brimlo-rate --preset "2K (1556)" ', ["--preset", "2K (1556)"]),
    ('brimlo-rate --preset "hdv 7', 'brimlo-rate --preset "HDV 720p" ', ["--preset", "HDV 720p"]),
    ('brimlo-rate --frame-size="1920', 'brimlo-rate --frame-size="1920x1080 (HD)" ', ["--frame-size=1920x1080 (HD)"]),
    ("brimlo-rate --time '15 m", "brimlo-rate --time '15 minutes' ", ["--time", "15 minutes"]),
    ("brimlo-rate --units bi", "brimlo-rate --units bi", None),
    ('brimlo-rate --preset "1080i 1', 'brimlo-rate --preset "1080i 10-bit', None),
    ("brimlo-rate --str", "brimlo-rate --stream-rate ", ["--stream-rate"]),
    # After the "--" that ends the options nothing is offered; a "--" that is an option's value ends nothing.
    ("brimlo-rate -- --pre", "brimlo-rate -- --pre", None),
    ("brimlo-rate --multiplier -- --pre", "brimlo-rate --multiplier -- --preset ", ["--multiplier", "--", "--preset"]),
]

TIMEOUT = 20.0


class Terminal:
    def __init__(self, rcfile, env):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execvpe("bash", ["bash", "--noprofile", "--rcfile", rcfile, "-i"], env)
        self.transcript = b""

    def drain(self, seconds):
        end = time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return
            ready, _, _ = select.select([self.fd], [], [], left)
            if not ready:
                return
            try:
                data = os.read(self.fd, 65536)
            except OSError:
                return
            if not data:
                return
            self.transcript += data

    def type(self, text):
        os.write(self.fd, text.encode())

    def wait_for_file(self, path):
        end = time.monotonic() + TIMEOUT
        while time.monotonic() < end:
            if os.path.exists(path):
                return True
            self.drain(0.05)
        return False

    def close(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def main():
    completion, program = sys.argv[1], os.path.abspath(sys.argv[2])
    if not os.path.exists(DEBIAN_COMPLETION):
        print(f"completion-pty: {DEBIAN_COMPLETION} is missing (scripts/setup.sh installs bash-completion)")
        return 1
    work = tempfile.mkdtemp(prefix="completion-pty.")
    try:
        return run(work, completion, program)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def run(work, completion, program):
    os.makedirs(f"{work}/bin")
    os.makedirs(f"{work}/share/completions")
    shutil.copy(completion, f"{work}/share/completions/brimlo-rate")
    args_file, line_file = f"{work}/args", f"{work}/line"
    # The command: the real program for the completion's --list, a recorder of its arguments otherwise.
    with open(f"{work}/bin/brimlo-rate", "w") as f:
        f.write("#!/bin/sh\n"
                f'[ "$1" = --list ] && exec "{program}" "$@"\n'
                f"printf '%s\\0' \"$@\" > '{args_file}.tmp' && mv '{args_file}.tmp' '{args_file}'\n")
    os.chmod(f"{work}/bin/brimlo-rate", 0o755)
    with open(f"{work}/rc", "w") as f:
        f.write("PS1='$ '\n"
                f"source {DEBIAN_COMPLETION}\n"
                # Control-X Control-P writes readline's line to a file.
                f"bind -x '\"\\C-x\\C-p\": printf %s \"$READLINE_LINE\" > {line_file}.tmp && "
                f"mv {line_file}.tmp {line_file}'\n")
    env = {
        "PATH": f"{work}/bin:/usr/bin:/bin",
        "HOME": work,
        "TERM": "dumb",
        "INPUTRC": "/dev/null",
        "LC_ALL": "C.UTF-8",
        # Where Debian's bash-completion looks first for a command's completion, as installed by the package.
        "BASH_COMPLETION_USER_DIR": f"{work}/share",
    }
    term = Terminal(f"{work}/rc", env)
    failures = 0
    try:
        term.drain(0.5)
        for typed, want_line, want_args in CASES:
            for path in (args_file, line_file):
                if os.path.exists(path):
                    os.remove(path)
            term.type(typed + "\t")
            term.drain(0.3)
            term.type("\x18\x10")
            if not term.wait_for_file(line_file):
                print(f"FAIL: [{typed}<Tab>]: readline's line never came back")
                failures += 1
                break
            with open(line_file, encoding="utf-8", errors="replace") as f:
                line = f.read()
            if line != want_line:
                print(f"FAIL: [{typed}<Tab>] gives [{line}], not [{want_line}]")
                failures += 1
            if want_args is None:
                term.type("\x03")  # Control-C: the line is dropped
                term.drain(0.3)
                continue
            term.type("\r")
            if not term.wait_for_file(args_file):
                print(f"FAIL: [{line}] did not run the command (an open quote?)")
                failures += 1
                term.type("\x03")
                term.drain(0.3)
                continue
            with open(args_file, "rb") as f:
                got = [a.decode() for a in f.read().split(b"\0")[:-1]]
            if got != want_args:
                print(f"FAIL: [{line}] passes {got}, not {want_args}")
                failures += 1
    finally:
        term.close()
    if failures:
        print("terminal transcript (end):")
        print(term.transcript[-3000:].decode(errors="replace"))
        return 1
    print(f"completion-pty: all {len(CASES)} cases passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
