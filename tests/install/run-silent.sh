#!/bin/sh
# Runs a checker and fails when it exits non-zero or says anything at all: a validator's warning is a failure.
out=$("$@" 2>&1)
status=$?
if [ -n "$out" ]; then
  printf '%s\n' "$out"
fi
if [ "$status" -ne 0 ]; then
  echo "$1 exited with status $status"
  exit 1
fi
[ -z "$out" ]
