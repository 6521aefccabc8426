"""A private Wayland desktop for the window's tests: sway's headless backend, run as a plain user.

sway refuses to run as root, so as root the session makes (once) the system user brimlo-sway and runs
sway and every client as that user; otherwise it runs them as the calling user. Each session has its
own folder with the user's runtime folder (XDG_RUNTIME_DIR), an empty home and a stand-in xdg-open that
records its arguments. Programs under test are copied there, since the user may not be let into the
build tree. Given a Debian root (scripts/debian-root.sh makes one), the session runs that root's sway
instead, chrooted in a mount namespace of its own that shows the session's folder at the same path, so
that clients of this machine reach it.

Run as a program, it starts a session and runs one command in it:
    sway_session.py [--scale N] -- COMMAND [ARGUMENT...]
where every argument that names a file is replaced by a copy in the session's folder. Its status is
the command's, or 77 (a skip) where, as root, no plain user can be made.
"""

import argparse
import json
import os
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TEST_USER = "brimlo-sway"
OUTPUT = "HEADLESS-1"
# Large enough for the window at scale 2 with room around it.
RESOLUTION = (1600, 1400)


class SessionError(Exception):
    pass


class NoTestUser(SessionError):
    """Root without a way to make the plain user that sway must run as."""


def _test_user():
    """The uid and gid that sway runs as: the test user when root, else the caller."""
    if os.geteuid() != 0:
        return os.getuid(), os.getgid()
    try:
        entry = pwd.getpwnam(TEST_USER)
    except KeyError:
        # A system account without a home or a login shell; nothing else of the machine changes.
        result = subprocess.run(
            ["useradd", "--system", "--user-group", "--no-create-home", "--home-dir", "/nonexistent",
             "--shell", "/usr/sbin/nologin", "--comment", "brimlo window tests under sway", TEST_USER],
            capture_output=True, text=True)
        try:
            entry = pwd.getpwnam(TEST_USER)
        except KeyError:
            raise NoTestUser(f"sway does not run as root, and useradd could not make the user {TEST_USER}: "
                             f"{result.stderr.strip()}") from None
    return entry.pw_uid, entry.pw_gid


def _stub_opener(path, log):
    with open(path, "w") as f:
        f.write("#!/bin/sh\n# Stand-in for the desktop's opener: one line per argument.\n"
                f"for a in \"$@\"; do printf '%s\\n' \"$a\" >> '{log}'; done\n")
    os.chmod(path, 0o755)


class Session:
    """sway on its headless backend, one output at the given scale, and helpers to look at it."""

    def __init__(self, scale=1, root=None, resolution=RESOLUTION):
        """root: a Debian root folder whose sway runs instead of this machine's (see sway_in_root)."""
        self.uid, self.gid = _test_user()
        self.dir = tempfile.mkdtemp(prefix="brimlo-sway.")
        self.sway = None
        self.root = root
        self.resolution = resolution
        try:
            self._start(scale)
        except BaseException:
            self.close()
            raise

    # --- set-up -------------------------------------------------------------------------------
    def _own(self, path, mode):
        os.chmod(path, mode)
        if os.geteuid() == 0:
            os.chown(path, self.uid, self.gid)

    def _start(self, scale):
        os.chmod(self.dir, 0o755)
        self.runtime = os.path.join(self.dir, "runtime")
        self.home = os.path.join(self.dir, "home")
        self.bin = os.path.join(self.dir, "bin")
        self.out = os.path.join(self.dir, "out")  # written by the user: screenshots, the opener's log
        for path, mode in ((self.runtime, 0o700), (self.home, 0o755), (self.out, 0o755)):
            os.mkdir(path)
            self._own(path, mode)
        os.mkdir(self.bin)
        self.opened_log = os.path.join(self.out, "opened")
        _stub_opener(os.path.join(self.bin, "xdg-open"), self.opened_log)
        config = os.path.join(self.dir, "sway.config")
        with open(config, "w") as f:
            # No pointer in screenshots, and no border or title bar: a view's rectangle is the window.
            f.write(f"output {OUTPUT} resolution {self.resolution[0]}x{self.resolution[1]} position 0 0 "
                    f"scale {scale}\n"
                    "seat * hide_cursor 1\n"
                    "default_border none\n"
                    "default_floating_border none\n")
        env = {
            "HOME": self.home, "XDG_RUNTIME_DIR": self.runtime, "PATH": "/usr/bin:/bin",
            "WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman",
            "LANG": "C.UTF-8",
        }
        self.sway_log = os.path.join(self.dir, "sway.log")
        command, as_user = ["sway", "-c", config], self._as_user()
        if self.root:
            command, as_user = self._in_root(command), {}
        with open(self.sway_log, "w") as log:
            self.sway = subprocess.Popen(command, env=env, stdout=log, stderr=subprocess.STDOUT,
                                         stdin=subprocess.DEVNULL, cwd=self.home, **as_user)
        deadline = time.monotonic() + 20
        self.display = self.ipc = None
        while time.monotonic() < deadline and not (self.display and self.ipc):
            if self.sway.poll() is not None:
                raise SessionError(f"sway ended with status {self.sway.returncode}:\n{self.log_tail()}")
            for name in os.listdir(self.runtime):
                if name.startswith("wayland-") and not name.endswith(".lock"):
                    self.display = name
                elif name.startswith("sway-ipc."):
                    self.ipc = os.path.join(self.runtime, name)
            time.sleep(0.05)
        if not (self.display and self.ipc):
            raise SessionError(f"sway made no sockets within 20 s:\n{self.log_tail()}")
        # Answers only once its outputs are up.
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            result = self.run(["swaymsg", "-t", "get_outputs"], check=False)
            if result.returncode == 0 and json.loads(result.stdout):
                return
            time.sleep(0.05)
        raise SessionError(f"sway reports no output:\n{self.log_tail()}")

    def _in_root(self, command):
        """The command run as the user in the root, in a mount namespace of its own (its mounts go
        with it), with this session's folder, and so the runtime folder, at the same path as here."""
        script = ('set -e; root=$1 dir=$2 user=$3; shift 3; '
                  'mount -t proc proc "$root/proc"; mount --rbind /dev "$root/dev"; '
                  'mount -t tmpfs tmpfs "$root/tmp"; mkdir -p "$root$dir"; mount --bind "$dir" "$root$dir"; '
                  'exec "$chroot" --userspec="$user" "$root" "$@"')
        chroot = shutil.which("chroot", path="/usr/sbin:/usr/bin:/sbin:/bin") or "chroot"
        return ["unshare", "--mount", "--propagation", "private", "--", "sh", "-c", f"chroot={chroot}; {script}",
                "sh", self.root, self.dir, f"{self.uid}:{self.gid}", *command]

    def _as_user(self):
        if os.geteuid() != 0:
            return {}
        return {"user": self.uid, "group": self.gid, "extra_groups": []}

    def log_tail(self, lines=20):
        try:
            with open(self.sway_log) as f:
                return "".join(f.readlines()[-lines:])
        except OSError:
            return "(no log)"

    def close(self):
        if self.sway is not None and self.sway.poll() is None:
            self.sway.send_signal(signal.SIGTERM)
            try:
                self.sway.wait(10)
            except subprocess.TimeoutExpired:
                self.sway.kill()
                self.sway.wait()
        shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # --- running clients ----------------------------------------------------------------------
    def install(self, path):
        """A copy of the program in the session's folder, which the user may run."""
        copy = os.path.join(self.bin, os.path.basename(path))
        # Once: a copy that runs cannot be written to.
        if os.path.exists(copy) and (os.stat(copy).st_size, os.stat(copy).st_mtime) == (
                os.stat(path).st_size, os.stat(path).st_mtime):
            return copy
        shutil.copy2(path, copy)
        os.chmod(copy, 0o755)
        return copy

    def environment(self, extra=None, unset=()):
        env = {
            "HOME": self.home, "XDG_RUNTIME_DIR": self.runtime, "WAYLAND_DISPLAY": self.display,
            "SWAYSOCK": self.ipc, "PATH": f"{self.bin}:/usr/bin:/bin", "LANG": "C.UTF-8",
        }
        env.update(self._sanitizer_options())
        env.update(extra or {})
        for name in unset:
            env.pop(name, None)
        return env

    def _sanitizer_options(self):
        """The caller's sanitizer settings (a sanitized build under test), with copies of the
        suppression files they name, which the user may not be let in to read."""
        options = {}
        for name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
            value = os.environ.get(name)
            if value is None:
                continue
            fields = []
            for field in value.split(":"):
                key, _, path = field.partition("=")
                if key == "suppressions" and os.path.isfile(path):
                    field = f"suppressions={self.install(path)}"
                fields.append(field)
            options[name] = ":".join(fields)
        return options

    def popen(self, argv, extra=None, unset=(), **kwargs):
        kwargs.setdefault("stdin", subprocess.DEVNULL)
        return subprocess.Popen(argv, env=self.environment(extra, unset), cwd=self.home, **self._as_user(),
                                **kwargs)

    def run(self, argv, check=True, timeout=30, extra=None, unset=(), **kwargs):
        result = subprocess.run(argv, env=self.environment(extra, unset), cwd=self.home, capture_output=True,
                                timeout=timeout, stdin=subprocess.DEVNULL, **self._as_user(), **kwargs)
        if check and result.returncode != 0:
            raise SessionError(f"{' '.join(argv)}: status {result.returncode}: "
                               f"{result.stderr.decode(errors='replace').strip()}")
        return result

    # --- looking at it ------------------------------------------------------------------------
    def swaymsg(self, *args):
        return json.loads(self.run(["swaymsg", "-r", *args]).stdout)

    def views(self):
        """Every application window in the layout tree, tiled or floating, as sway describes it."""
        found = []

        def walk(node):
            if node.get("pid") is not None:
                found.append(node)
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)

        walk(self.swaymsg("-t", "get_tree"))
        return found

    def view_of(self, pid, seconds=10.0, mapped=True):
        """The window of that process once sway shows it; None after the time limit."""
        deadline = time.monotonic() + seconds
        while True:
            for view in self.views():
                if view["pid"] == pid and (not mapped or view.get("visible")):
                    return view
            if time.monotonic() > deadline:
                return None
            time.sleep(0.05)

    def scale(self):
        for output in self.swaymsg("-t", "get_outputs"):
            if output["name"] == OUTPUT:
                return output["scale"]
        raise SessionError(f"no output {OUTPUT}")

    def screenshot(self, x, y, width, height):
        """The pixels of a rectangle in layout coordinates, at the output's scale: (w, h, rows of RGB)."""
        result = self.run(["grim", "-t", "ppm", "-g", f"{x},{y} {width}x{height}", "-"])
        return parse_ppm(result.stdout)

    def device_picture(self, scale, width, height):
        """The output's top left width x height device pixels (where a window moved to the corner
        is), taken whole at the output's scale: grim then copies the output's pixels one for one."""
        result = self.run(["grim", "-t", "ppm", "-s", str(scale), "-o", OUTPUT, "-"])
        full_width, full_height, pixels = parse_ppm(result.stdout)
        if (full_width, full_height) != tuple(self.resolution):
            raise SessionError(f"grim's picture of the output is {full_width}x{full_height}")
        row = width * 3
        return width, height, b"".join(pixels[y * full_width * 3:y * full_width * 3 + row] for y in range(height))

    def keys(self, *args):
        """Keys typed through wtype's virtual keyboard: its arguments, e.g. ("-k", "Tab")."""
        self.run(["wtype", *args])

    def clipboard(self):
        result = self.run(["wl-paste", "--no-newline"], check=False, timeout=10)
        return result.stdout.decode(errors="replace") if result.returncode == 0 else None

    def opened(self):
        try:
            with open(self.opened_log) as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []


def parse_ppm(data):
    """A binary PPM (P6, maxval 255) as (width, height, pixels), pixels a bytes object of RGB rows."""
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at) + 1
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise SessionError("grim gave no 8-bit PPM")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:at + 1 + width * height * 3]
    if len(pixels) != width * height * 3:
        raise SessionError("grim's PPM is cut short")
    return width, height, pixels


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--scale", default="1")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    options = parser.parse_args()
    command = options.command[1:] if options.command[:1] == ["--"] else options.command
    if not command:
        parser.error("no command")
    try:
        session = Session(options.scale)
    except NoTestUser as e:
        print(f"{sys.argv[0]}: skipped: {e}", file=sys.stderr)
        return 77
    with session:
        argv = [session.install(a) if os.path.isfile(a) else a for a in command]
        process = session.popen(argv)
        return process.wait()


if __name__ == "__main__":
    sys.exit(main())
