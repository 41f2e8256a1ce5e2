#!/usr/bin/env python3
"""Reads the system calls of one program session, as `strace -ff -y` wrote them (one
file per process), and lists every use of files and network that the program must not
make. Exit code 1 when there is any, 0 when there is none.

usage: strace_findings.py --home DIR --cwd DIR --display N --bus PATH TRACE_FILE...

What counts, and what is left out on purpose:
- Writing: a successful open with any of O_WRONLY, O_RDWR, O_CREAT, O_TRUNC, O_APPEND
  (or creat), and any successful change of a name in the file system (mkdir, unlink,
  rename, link, symlink, truncate, chmod, chown, utimes, mknod, xattrs). Left out: the
  devices that store nothing (/dev/null, /dev/zero, /dev/full, /dev/tty, /dev/dri/*); a
  call that failed changed nothing (Qt's mkdir of an existing $XDG_RUNTIME_DIR fails with
  EEXIST and is only its way of making sure the directory is there). Pipes, eventfds and
  sockets are made without a name and never show here.
- Reading the user's files: any call on a name under the working directory, whatever
  it does and whether or not it succeeds (the toolkit never looks there, so anything is
  the program's own); any successful open under the home directory; and any other look
  under the home directory except the per-user places the toolkit's libraries look in
  for every program (PER_USER_LOOKUPS below), which find nothing in an empty home.
- Network: any socket other than AF_UNIX (AF_INET, AF_INET6, netlink, ...); a connect
  to anything but the display (the X socket of display N) and the session bus (PATH);
  any bind, listen or accept.
"""

import argparse
import os
import re
import sys

# Per-user lookups that the libraries under Qt make in every program, relative to the
# home directory (XDG_CONFIG_HOME, XDG_CACHE_HOME and XDG_DATA_HOME are set beneath it).
PER_USER_LOOKUPS = (
    ".Xauthority",  # Xlib: the display's authority file, when XAUTHORITY is not set
    ".Xdefaults",  # Xlib: resources, also .Xdefaults-<host>
    ".XCompose",  # Xlib and xkbcommon: compose sequences
    ".config/XCompose",
    ".icons",  # Xcursor and icon themes: cursor and icon lookups
    ".local/share/icons",
    ".config/fontconfig",  # fontconfig: user configuration, fonts and cache
    ".fonts.conf",
    ".fonts",
    ".local/share/fonts",
    ".cache/fontconfig",
    ".fontconfig",
    ".config/QtProject/qtlogging.ini",  # Qt: logging rules
)

# Relative names the toolkit itself tries, which can find nothing: Qt's fontconfig
# database hands fontconfig this name so that fontconfig makes its set of application
# fonts, before it adds a font from memory (QFontDatabase::addApplicationFontFromData).
TOOLKIT_PROBES = (":/non-existent",)

NO_STORAGE = ("/dev/null", "/dev/zero", "/dev/full", "/dev/tty", "/dev/dri/")

WRITE_FLAGS = ("O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_APPEND")

CHANGES = {
    "mkdir", "mkdirat", "rmdir", "unlink", "unlinkat", "rename", "renameat", "renameat2",
    "link", "linkat", "symlink", "symlinkat", "truncate", "chmod", "fchmodat", "chown",
    "lchown", "fchownat", "utime", "utimes", "utimensat", "futimesat", "mknod", "mknodat",
    "setxattr", "lsetxattr", "removexattr", "lremovexattr",
}

# Calls whose first argument is a directory descriptor and whose second is a name.
AT_CALLS = {
    "openat", "openat2", "mkdirat", "unlinkat", "renameat", "renameat2", "linkat",
    "symlinkat", "fchmodat", "fchownat", "utimensat", "futimesat", "mknodat", "newfstatat",
    "fstatat64", "statx", "faccessat", "faccessat2", "readlinkat", "execveat", "name_to_handle_at",
}

CALL = re.compile(r"^(?P<name>\w+)\((?P<args>.*)\)\s+=\s+(?P<result>-?\d+|\?|0x[0-9a-f]+)")
STRING = re.compile(r'"((?:[^"\\]|\\.)*)"')
DIRFD = re.compile(r"^(AT_FDCWD|\d+<(?P<path>[^>]*)>)")


def unescape(text):
    return text.encode("latin-1", "backslashreplace").decode("unicode_escape")


def is_under(path, directory):
    return path == directory or path.startswith(directory.rstrip("/") + "/")


class Session:
    def __init__(self, home, cwd, display, bus):
        self.home = os.path.normpath(home)
        self.cwd = os.path.normpath(cwd)
        self.display_sockets = {
            f"@/tmp/.X11-unix/X{display}", f"/tmp/.X11-unix/X{display}"}
        self.bus = bus
        self.findings = []
        self.home_lookups = 0

    def resolve(self, name, args):
        path = unescape(name)
        if not path.startswith("/"):
            base = self.cwd
            fd = DIRFD.match(args)
            if fd and fd.group("path") is not None:
                base = fd.group("path")
            path = os.path.join(base, path)
        return os.path.normpath(path)

    def find(self, pid, line, why):
        self.findings.append(f"{why}: [{pid}] {line}")

    def check(self, pid, line):
        call = CALL.match(line)
        if not call:
            return
        name, args, result = call.group("name"), call.group("args"), call.group("result")
        succeeded = result != "?" and not result.startswith("-")
        if name in ("socket", "connect", "bind", "listen", "accept", "accept4"):
            self.check_network(pid, line, name, args, succeeded)
            return
        strings = STRING.findall(args)
        if not strings:
            return
        if strings[0] in TOOLKIT_PROBES and not succeeded:
            return
        path = self.resolve(strings[0], args if name in AT_CALLS else "AT_FDCWD")
        opens = name in ("open", "openat", "openat2", "creat")
        writes = name == "creat" or (opens and any(f in args for f in WRITE_FLAGS))
        if succeeded and writes and not path.startswith(NO_STORAGE):
            self.find(pid, line, f"opened for writing: {path}")
        elif succeeded and name in CHANGES:
            self.find(pid, line, f"changed the file system: {path}")
        elif is_under(path, self.cwd):
            self.find(pid, line, f"looked in the working directory: {path}")
        elif is_under(path, self.home):
            relative = os.path.relpath(path, self.home)
            if opens and succeeded:
                self.find(pid, line, f"read a file in the home directory: {path}")
            elif any(relative == p or relative.startswith(p) for p in PER_USER_LOOKUPS):
                self.home_lookups += 1
            else:
                self.find(pid, line, f"looked in the home directory: {path}")

    def check_network(self, pid, line, name, args, succeeded):
        if name == "socket":
            if not args.startswith("AF_UNIX"):
                self.find(pid, line, "a socket other than AF_UNIX")
        elif name == "connect":
            if "sa_family=AF_UNIX" not in args:
                self.find(pid, line, "a connection other than AF_UNIX")
                return
            target = re.search(r'sun_path=(@?)"((?:[^"\\]|\\.)*)"', args)
            path = (target.group(1) + unescape(target.group(2))) if target else ""
            if path not in self.display_sockets and path != self.bus:
                self.find(pid, line, f"a connection to {path or 'an unnamed socket'}")
        else:
            self.find(pid, line, f"{name}: the program serves nothing")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--home", required=True)
    parser.add_argument("--cwd", required=True)
    parser.add_argument("--display", required=True)
    parser.add_argument("--bus", required=True)
    parser.add_argument("traces", nargs="+")
    options = parser.parse_args()
    session = Session(options.home, options.cwd, options.display, options.bus)
    calls = 0
    for trace in options.traces:
        pid = trace.rsplit(".", 1)[-1]
        with open(trace, encoding="latin-1") as lines:
            for line in lines:
                calls += 1
                session.check(pid, line.rstrip("\n"))
    for finding in session.findings:
        print(finding)
    print(f"{calls} calls in {len(options.traces)} processes, {len(session.findings)} findings, "
          f"{session.home_lookups} per-user lookups of the toolkit in the empty home")
    return 1 if session.findings else 0


if __name__ == "__main__":
    sys.exit(main())
