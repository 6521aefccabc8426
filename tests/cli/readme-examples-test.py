#!/usr/bin/env python3
"""Every command-line example of the README prints exactly what the README shows.

An example is a ```console block whose lines after "$ brimlo-rate ..." are the output. The command runs in
bash with the built program first on PATH. The output must match line for line and end there, unless the
sentence before the block ends in "(first rows):", where the lines shown must be the output's first ones.

Usage: readme-examples-test.py README PROGRAM
"""
import os
import re
import subprocess
import sys


def examples(readme):
    """(the sentence before, the command, the lines shown) of each console block."""
    found = []
    blocks = re.finditer(r"([^\n]*)\n\n```console\n(.*?)```", readme, re.S)
    for block in blocks:
        lines = block.group(2).rstrip("\n").split("\n")
        if not lines[0].startswith("$ brimlo-rate"):
            continue
        found.append((block.group(1), lines[0][2:], lines[1:]))
    return found


def main():
    readme_path, program = sys.argv[1], os.path.abspath(sys.argv[2])
    with open(readme_path, encoding="utf-8") as f:
        readme = f.read()
    env = dict(os.environ, PATH=os.path.dirname(program) + os.pathsep + os.environ.get("PATH", ""), LC_ALL="C")
    cases = examples(readme)
    failures = 0
    for before, command, shown in cases:
        run = subprocess.run(["bash", "-c", command], env=env, capture_output=True, text=True, timeout=60)
        got = run.stdout.split("\n")[:-1] if run.stdout.endswith("\n") else run.stdout.split("\n")
        if before.rstrip().endswith("(first rows):"):
            got = got[: len(shown)]
        if run.returncode != 0 or run.stderr or got != shown:
            failures += 1
            print(f"FAIL: {command}\n  status {run.returncode}, stderr {run.stderr!r}")
            print("  README shows:\n    " + "\n    ".join(shown))
            print("  the program prints:\n    " + "\n    ".join(got))
    if len(cases) < 3:
        print(f"FAIL: {len(cases)} examples found in {readme_path}; the parser no longer sees them")
        failures += 1
    if failures:
        return 1
    print(f"readme-examples: all {len(cases)} examples print what the README shows")
    return 0


if __name__ == "__main__":
    sys.exit(main())
