#!/usr/bin/env python3
"""The reading of a trace in strace_findings.py: each line of a trace, as strace -ff -y
writes it, with the finding it must give (None: none)."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import strace_findings  # noqa: E402

HOME = "/tmp/s/home"
CWD = "/tmp/s/cwd"
BUS = "/tmp/s/runtime/bus"

CASES = [
    # The toolkit's system files, read: fine.
    ('openat(AT_FDCWD, "/usr/share/fonts/truetype/arphic/uming.ttc", O_RDONLY|O_CLOEXEC) = 7'
     '</usr/share/fonts/truetype/arphic/uming.ttc>', None),
    ('openat(AT_FDCWD, "/etc/fonts/fonts.conf", O_RDONLY|O_CLOEXEC) = 6', None),
    ('openat(3</usr/share/X11/locale>, "locale.dir", O_RDONLY) = 6', None),
    # Writing anywhere, and changing names.
    ('openat(AT_FDCWD, "/tmp/gbcode.log", O_WRONLY|O_CREAT|O_APPEND, 0666) = 5',
     "opened for writing: /tmp/gbcode.log"),
    ('openat(AT_FDCWD, "/var/tmp/x", O_RDWR) = 5', "opened for writing: /var/tmp/x"),
    ('creat("/tmp/y", 0644) = 5', "opened for writing: /tmp/y"),
    ('openat(AT_FDCWD, "/dev/null", O_RDWR|O_CLOEXEC) = 9</dev/null>', None),
    ('openat(AT_FDCWD, "/tmp/z", O_WRONLY|O_CREAT, 0600) = -1 EACCES (Permission denied)', None),
    ('mkdir("/tmp/s/runtime", 0700) = -1 EEXIST (File exists)', None),
    ('mkdir("/tmp/s/new", 0700) = 0', "changed the file system: /tmp/s/new"),
    ('unlink("/tmp/s/old") = 0', "changed the file system: /tmp/s/old"),
    ('renameat2(AT_FDCWD, "/tmp/a", AT_FDCWD, "/tmp/b", RENAME_NOREPLACE) = 0',
     "changed the file system: /tmp/a"),
    # Qt's probe that makes fontconfig's application font set: fails, reads nothing.
    ('newfstatat(AT_FDCWD, ":/non-existent", 0x7ffd, 0) = -1 ENOENT (No such file or directory)',
     None),
    ('openat(AT_FDCWD, ":/non-existent", O_RDONLY) = -1 ENOENT (No such file or directory)', None),
    # The working directory: any look at all, relative names included.
    ('openat(AT_FDCWD, "gbcode.ini", O_RDONLY) = -1 ENOENT (No such file or directory)',
     "looked in the working directory: /tmp/s/cwd/gbcode.ini"),
    ('newfstatat(AT_FDCWD, "/tmp/s/cwd/data", 0x7ffc, 0) = -1 ENOENT (No such file or directory)',
     "looked in the working directory: /tmp/s/cwd/data"),
    ('openat(AT_FDCWD, ".", O_RDONLY|O_DIRECTORY) = 4', "looked in the working directory: /tmp/s/cwd"),
    # The home directory: the toolkit's per-user lookups that find nothing are fine.
    ('openat(AT_FDCWD, "/tmp/s/home/.cache/fontconfig//0123-le64.cache-8", O_RDONLY|O_CLOEXEC)'
     ' = -1 ENOENT (No such file or directory)', None),
    ('access("/tmp/s/home/.Xauthority", R_OK) = -1 ENOENT (No such file or directory)', None),
    ('openat(AT_FDCWD, "/tmp/s/home/.Xdefaults-host", O_RDONLY) = -1 ENOENT (No such file or'
     ' directory)', None),
    ('statx(AT_FDCWD, "/tmp/s/home/.config/QtProject/qtlogging.ini", AT_STATX_SYNC_AS_STAT,'
     ' STATX_ALL, 0x7ffc) = -1 ENOENT (No such file or directory)', None),
    ('openat(AT_FDCWD, "/tmp/s/home/.config/fontconfig/fonts.conf", O_RDONLY) = 5',
     "read a file in the home directory: /tmp/s/home/.config/fontconfig/fonts.conf"),
    ('openat(AT_FDCWD, "/tmp/s/home/.config/gbcode/gbcode.conf", O_RDONLY|O_CLOEXEC) = -1 ENOENT'
     ' (No such file or directory)',
     "looked in the home directory: /tmp/s/home/.config/gbcode/gbcode.conf"),
    ('openat(5</tmp/s/home/.config>, "Trolltech.conf", O_RDONLY) = -1 ENOENT (No such file or'
     ' directory)', "looked in the home directory: /tmp/s/home/.config/Trolltech.conf"),
    # Network.
    ('socket(AF_UNIX, SOCK_STREAM|SOCK_CLOEXEC, 0) = 3', None),
    ('connect(3, {sa_family=AF_UNIX, sun_path=@"/tmp/.X11-unix/X7"}, 20) = 0', None),
    ('connect(7, {sa_family=AF_UNIX, sun_path="/tmp/s/runtime/bus"}, 33) = 0', None),
    ('socket(AF_INET, SOCK_STREAM|SOCK_CLOEXEC, IPPROTO_IP) = 4', "a socket other than AF_UNIX"),
    ('socket(AF_INET6, SOCK_DGRAM|SOCK_CLOEXEC, IPPROTO_IP) = 4', "a socket other than AF_UNIX"),
    ('socket(AF_NETLINK, SOCK_RAW|SOCK_CLOEXEC, NETLINK_ROUTE) = 4', "a socket other than AF_UNIX"),
    ('connect(4, {sa_family=AF_INET, sin_port=htons(80), sin_addr=inet_addr("10.0.0.1")}, 16)'
     ' = -1 ENETUNREACH (Network is unreachable)', "a connection other than AF_UNIX"),
    ('connect(3, {sa_family=AF_UNIX, sun_path=@"/tmp/.X11-unix/X8"}, 20) = 0',
     "a connection to @/tmp/.X11-unix/X8"),
    ('connect(5, {sa_family=AF_UNIX, sun_path="/dev/log"}, 110) = 0', "a connection to /dev/log"),
    ('bind(5, {sa_family=AF_UNIX, sun_path="/tmp/s/sock"}, 110) = 0', "bind: the program serves"),
]


class Findings(unittest.TestCase):
    def test_each_line(self):
        for line, expected in CASES:
            with self.subTest(line=line):
                session = strace_findings.Session(HOME, CWD, "7", BUS)
                session.check("1", line)
                if expected is None:
                    self.assertEqual(session.findings, [])
                else:
                    self.assertEqual(len(session.findings), 1, session.findings)
                    self.assertTrue(session.findings[0].startswith(expected), session.findings)

    def test_whole_trace_exit_code(self):
        import tempfile

        with tempfile.TemporaryDirectory() as directory:
            clean = os.path.join(directory, "trace.1")
            with open(clean, "w", encoding="latin-1") as trace:
                trace.write(CASES[0][0] + "\n+++ exited with 0 +++\n")
            dirty = os.path.join(directory, "trace.2")
            with open(dirty, "w", encoding="latin-1") as trace:
                trace.write(CASES[3][0] + "\n")
            arguments = ["--home", HOME, "--cwd", CWD, "--display", "7", "--bus", BUS]
            sys.argv = ["strace_findings.py", *arguments, clean]
            self.assertEqual(strace_findings.main(), 0)
            sys.argv = ["strace_findings.py", *arguments, clean, dirty]
            self.assertEqual(strace_findings.main(), 1)


if __name__ == "__main__":
    unittest.main()
