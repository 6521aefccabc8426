#!/usr/bin/env bash
# scripts/setup.sh against stand-ins for dpkg-query, id, sudo and apt-get on a PATH of their own:
# who installs what, and the message when neither root nor sudo can. Nothing is installed.
# Usage: setup_test.sh SETUP_SCRIPT WORK_DIR
set -u
setup=$1 work=$2
bash=$(command -v bash)
grep=$(command -v grep)
failures=0 passed=0

check() {  # NAME CONDITION...: one expectation of a case
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); else failures=$((failures + 1)); echo "FAILED: $name"; fi
}

# A fresh bin folder: grep (setup.sh's only outside tool) and the stand-ins. They log each call
# as one line to $work/calls; dpkg-query says "installed" for every package not in FAKE_MISSING.
make_bin() {  # SUDO: none | works | refuses
  rm -rf "${work:?}/bin" "${work:?}/calls"
  mkdir -p "$work/bin"
  : >"$work/calls"
  ln -s "$grep" "$work/bin/grep"
  cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
for name; do :; done
for p in $FAKE_MISSING; do [ "$p" = "$name" ] && { echo "dpkg-query: no packages found matching $name" >&2; exit 1; }; done
printf 'install ok installed'
EOF
  cat >"$work/bin/id" <<'EOF'
#!/bin/sh
case "$1" in -u) echo "$FAKE_UID" ;; -un) echo "$FAKE_USER" ;; *) exit 1 ;; esac
EOF
  cat >"$work/bin/apt-get" <<'EOF'
#!/bin/sh
echo "apt-get uid=$FAKE_UID $*" >>"$FAKE_CALLS"
EOF
  case "$1" in
    works) cat >"$work/bin/sudo" <<'EOF'
#!/bin/sh
echo "sudo $*" >>"$FAKE_CALLS"
[ "$1" = -v ] && exit 0
FAKE_UID=0 exec "$@"
EOF
    ;;
    refuses) cat >"$work/bin/sudo" <<'EOF'
#!/bin/sh
echo "sudo $*" >>"$FAKE_CALLS"
echo "Sorry, user $FAKE_USER may not run sudo on this host." >&2
exit 1
EOF
    ;;
  esac
  chmod +x "$work/bin"/*
}

run_setup() {  # UID MISSING: runs setup.sh, leaves $status, $out (stdout), $err (stderr)
  env -i PATH="$work/bin" FAKE_UID="$1" FAKE_USER=newcomer FAKE_MISSING="$2" FAKE_CALLS="$work/calls" \
    "$bash" "$setup" >"$work/out" 2>"$work/err"
  status=$?
  out=$(cat "$work/out") err=$(cat "$work/err") calls=$(cat "$work/calls")
}

missing="make g++ xvfb"
no_calls() { [ -z "$calls" ]; }

# Nothing missing: silent success, whoever runs it, nothing called.
for user_id in 0 1000; do
  make_bin none
  run_setup "$user_id" ""
  check "nothing missing, uid $user_id: exit 0" [ "$status" -eq 0 ]
  check "nothing missing, uid $user_id: silent" [ -z "$out$err" ]
  check "nothing missing, uid $user_id: no apt-get" no_calls
done

# Root installs directly, without sudo.
make_bin works
run_setup 0 "$missing"
check "root: exit 0" [ "$status" -eq 0 ]
check "root: apt-get update then install of the missing packages, no sudo" \
  [ "$calls" = "apt-get uid=0 -o DPkg::Lock::Timeout=600 update -q
apt-get uid=0 -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends $missing" ]
check "root: says what it installs" [ "$out" = "Installing missing packages: $missing" ]

# A user with working sudo: credentials first, then the same two apt-get calls through sudo.
make_bin works
run_setup 1000 "$missing"
check "sudo works: exit 0" [ "$status" -eq 0 ]
check "sudo works: sudo -v, then apt-get through sudo" [ "$calls" = "sudo -v
sudo apt-get -o DPkg::Lock::Timeout=600 update -q
apt-get uid=0 -o DPkg::Lock::Timeout=600 update -q
sudo apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends $missing
apt-get uid=0 -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends $missing" ]

# A user without sudo, or whom sudo refuses: one message, nothing installed, a failing status.
for sudo in none refuses; do
  make_bin "$sudo"
  run_setup 1000 "$missing"
  check "sudo $sudo: exit status non-zero" [ "$status" -ne 0 ]
  check "sudo $sudo: apt-get never ran" [ -z "$(printf '%s\n' "$calls" | "$grep" apt-get)" ]
  check "sudo $sudo: nothing on standard output" [ -z "$out" ]
  check "sudo $sudo: names the missing packages" \
    "$grep" -qxF "$setup: these Debian packages are missing: $missing" "$work/err"
  reason="sudo is not installed"
  [ "$sudo" = refuses ] && reason="sudo did not let newcomer in"
  check "sudo $sudo: says why" "$grep" -qF "needs root, and $reason." "$work/err"
  command=$("$grep" -x "  su -c '.*'" "$work/err" | "$grep" -o "'.*'")
  check "sudo $sudo: gives one su -c command" [ "$(printf '%s\n' "$command" | "$grep" -c .)" -eq 1 ]
  # The command, run as root, installs exactly what was missing.
  : >"$work/calls"
  env -i PATH="$work/bin" FAKE_UID=0 FAKE_CALLS="$work/calls" "$bash" -c "${command:1:-1}"
  check "sudo $sudo: that command installs the missing packages as root" [ "$(cat "$work/calls")" = "apt-get uid=0 update
apt-get uid=0 install --no-install-recommends $missing" ]
done

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
