#!/usr/bin/env python3
"""gbcode-font's -o and the files beside it, on real files made in the test's folder: a
symbolic link, a FIFO, a hard link, a mode of 0600, device nodes (where the test may make
them), an output that is each kind of input, a run that fails after its first file, and
SIGTERM sent while the run waits for its characters. Each output's bytes are those the
same run writes to standard output.

Usage: font_output.py PROGRAM
Skipped (77) when Unifont's PCF font is not installed.
"""
import atexit
import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from program_run import ENGLISH, check, finish  # noqa: E402

PROGRAM = sys.argv[1]
UNIFONT = "/usr/share/fonts/X11/misc/unifont.pcf.gz"
if not os.path.exists(UNIFONT):
    print("skipped: Unifont's PCF font is not installed")
    sys.exit(77)
work = tempfile.mkdtemp()
atexit.register(shutil.rmtree, work)
os.chdir(work)


def at(name):
    return os.path.join(work, name)


def run(arguments, stdin=None):
    done = subprocess.run([PROGRAM, *arguments], capture_output=True, check=False, env=ENGLISH,
                          stdin=stdin)
    return done.returncode, done.stdout, done.stderr.decode()


def write(name, content):
    with open(at(name), "wb") as f:
        f.write(content)
    return at(name)


def read(name):
    with open(at(name), "rb") as f:
        return f.read()


def error(message):
    return "gbcode-font: " + message + "\n"


FONT = ["--font=" + UNIFONT, "--format=c"]
_, C_TEXT, _ = run([*FONT, "啊"])
HZK16 = at("HZK16")
check("the HZK16 file of the cases", run(["--font=" + UNIFONT, "--all", "--format=bin", "-o",
                                          HZK16])[0] == 0)
write("ASC16", bytes(16 * 128))
write("chars.txt", "啊".encode())

# Where -o points: the file of the link, every name of a hard link, the mode kept.
os.mkdir(at("real"))
write("real/font.h", b"before")
os.symlink("real/font.h", at("link.h"))
status, _, err = run([*FONT, "-o", at("link.h"), "啊"])
check("-o a symbolic link: its target written, the link stays",
      (status, read("real/font.h"), os.path.islink(at("link.h"))) == (0, C_TEXT, True), err)
write("font.h", b"before")
os.link(at("font.h"), at("other.h"))
os.chmod(at("font.h"), 0o600)
status, _, err = run([*FONT, "-o", at("font.h"), "啊"])
check("-o a file of two hard links and mode 0600: both names see it, the mode kept",
      (status, read("other.h"), stat.S_IMODE(os.stat(at("font.h")).st_mode)) ==
      (0, C_TEXT, 0o600), err)
check("-o -: standard output, no file named -",
      run([*FONT, "-o", "-", "啊"]) == (0, C_TEXT, "") and not os.path.exists("-"))

# The reader opened first, without waiting, so that a program that replaces the FIFO
# leaves no one waiting: the reader then reads nothing.
os.mkfifo(at("fifo"))
reader = os.open(at("fifo"), os.O_RDONLY | os.O_NONBLOCK)
status, _, err = run([*FONT, "-o", at("fifo"), "啊"])
got = b""
while chunk := os.read(reader, 65536) if status == 0 else b"":
    got += chunk
os.close(reader)
check("-o a FIFO: written to its reader, a FIFO still",
      (status, got, stat.S_ISFIFO(os.lstat(at("fifo")).st_mode)) == (0, C_TEXT, True), err)

try:
    os.mknod(at("null"), stat.S_IFCHR | 0o666, os.makedev(1, 3))
    os.mknod(at("full.c"), stat.S_IFCHR | 0o666, os.makedev(1, 7))
    devices = True
except PermissionError:
    print("skipped: the device nodes, which the test may not make")
    devices = False
if devices:
    check("-o a device: written, a device still",
          run([*FONT, "-o", at("null"), "啊"])[0] == 0 and
          stat.S_ISCHR(os.lstat(at("null")).st_mode))
    write("full.h", b"before")
    check("-o a full device: the system's reason, exit 2, the .h beside it as it was",
          run([*FONT, "-o", at("full.c"), "啊"]) ==
          (2, b"", error(f"-o {at('full.c')}: cannot be written: No space left on device")) and
          read("full.h") == b"before" and stat.S_ISCHR(os.lstat(at("full.c")).st_mode))

# An output that is an input: refused before anything is written, one line naming both.
# A copy of the font, for no test writes outside its folder, even by mistake.
COPY = write("unifont.pcf.gz", open(UNIFONT, "rb").read())
os.symlink("HZK16", at("hzk-link"))
os.link(HZK16, at("hzk-hard"))
os.symlink("y.c", at("y.h"))
HZK = ["--hzk=" + HZK16, "--format=c"]
for name, arguments, output, other in [
        ("--font", ["--font=" + COPY, "--format=c"], COPY, "--font=" + COPY),
        ("--hzk", HZK, HZK16, "--hzk=" + HZK16),
        ("--hzk by a symbolic link", HZK, at("hzk-link"), "--hzk=" + HZK16),
        ("--hzk by a hard link", HZK, at("hzk-hard"), "--hzk=" + HZK16),
        ("--asc", [*HZK, "--ascii", "--asc=" + at("ASC16")], at("ASC16"), "--asc=" + at("ASC16")),
        ("--chars-from", [*FONT, "--chars-from=" + at("chars.txt")], at("chars.txt"),
         "--chars-from=" + at("chars.txt"))]:
    before = open(output, "rb").read()
    status, _, err = run([*arguments, "-o", output, "啊"])
    check("-o an input, " + name + ": refused, the input as it was",
          status == 2 and err.endswith(
              error(f"-o {output}: the same file as {other}, which the run reads")) and
          open(output, "rb").read() == before, err)
with open(at("chars.txt"), "rb") as chars:
    before = read("chars.txt")
    status, _, err = run([*FONT, "-o", at("chars.txt")], stdin=chars)
check("-o the file standard input is: refused, the file as it was",
      status == 2 and read("chars.txt") == before and err.endswith(
          error(f"-o {at('chars.txt')}: the same file as standard input, which the run reads")),
      err)
# A folder's files are inputs too: the output of the run before, inside it, is left out
# (its · of the drawn dots would join the font), and said.
os.makedirs(at("tree"))
write("tree/a.txt", "啊".encode())
TREE_RUN = ["--font=" + UNIFONT, "--format=text", "--chars-from=" + at("tree"), "-o",
            at("tree/glyphs.txt")]
first = run(TREE_RUN), read("tree/glyphs.txt")
second = run(TREE_RUN), read("tree/glyphs.txt")
check("--chars-from=DIR -o DIR/FILE again: its old output left out and said, the same font",
      first[0][0] == 0 and second[0][0] == 0 and first[1] == second[1] and
      second[0][2] == error(f"{at('tree/glyphs.txt')}: skipped: a file this run writes"),
      second[0][2])
status, _, err = run([*FONT, "-o", at("y.c"), "啊"])
check("-o x.c whose x.h links to it: refused, nothing written",
      (status, err, os.path.exists(at("y.c"))) ==
      (2, error(f"{at('y.h')}: the same file as -o {at('y.c')}, which the run writes too"), False))

# A run that fails after its first file leaves both as they were, naming the one that failed.
write("pair.c", b"before")
os.mkdir(at("pair.h"))
status, _, err = run([*FONT, "-o", at("pair.c"), "啊"])
check("-o x.c whose x.h is a folder: x.h named, x.c as it was",
      (status, err, read("pair.c")) ==
      (2, error(f"{at('pair.h')}: cannot be written: Is a directory"), b"before"))
os.mkdir(at("HZ"))
status, _, err = run(["--font=" + UNIFONT, "--all", "--ascii", "--format=bin", "-o", at("HZ")])
check("--ascii -o a folder: exit 2, the ASC16 beside it as it was",
      (status, err, read("ASC16")) ==
      (2, error(f"-o {at('HZ')}: cannot be written: Is a directory"), bytes(16 * 128)))

# SIGTERM while the run reads its characters from standard input: no file left.
os.mkdir(at("killed"))
write("killed/font.c", b"before")
program = subprocess.Popen([PROGRAM, *FONT, "-o", at("killed/font.c")], stdin=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, env=ENGLISH)
for _ in range(500):
    if len(os.listdir(at("killed"))) == 3:
        break
    time.sleep(0.01)
made = sorted(os.listdir(at("killed")))
program.send_signal(signal.SIGTERM)
status = program.wait()
program.stdin.close()
check("SIGTERM mid-run: the temporary files removed, the program dead of the signal",
      len(made) == 3 and (status, os.listdir(at("killed")), read("killed/font.c")) ==
      (-signal.SIGTERM, ["font.c"], b"before"), (made, status))

finish()
