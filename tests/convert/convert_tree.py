#!/usr/bin/env python3
"""gbcode-convert over a real tree made in the test's own folder: the GB-encoded files
Debian ships (Vim's GBK menu and its GB2312 tutor, vim-runtime), man-db's Chinese pages
made GBK by iconv, beside UTF-8 files (man-db's pages, GnuPG's Chinese help, systemd's
Chinese catalogue), binary files (Vim's compiled catalogue, a PNG, a program), a file
with one bad byte, a file with a character GBK lacks, a hard link, a symbolic link and
a FIFO.

- --dry-run changes nothing and reports what a run would do.
- To UTF-8: each GB file becomes the bytes of iconv's conversion, keeping its mode, its
  inode where it has other hard links; the UTF-8 and binary files, the link and the FIFO
  are left untouched, each named as the report says; the bad file is left and named
  with its line and column as Python's codec finds the byte.
- Back with --to: each converted file becomes its original bytes again; a file with a
  character GBK lacks is left and named where Python's codec stops.
- --errors=replace and escape write what Python's codecs write.
Exits 77 when Vim's files are not installed.

Usage: convert_tree.py PROGRAM
"""
import glob
import gzip
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import struct
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from program_run import ENGLISH, check, finish  # noqa: E402

PROGRAM = os.path.abspath(sys.argv[1])
VIM = "/usr/share/vim/vim90"
GB_FILES = {"menu.vim": f"{VIM}/lang/menu_chinese_gb.936.vim",
            "tutor.txt": f"{VIM}/tutor/tutor.zh.euc"}
MO_FILE = f"{VIM}/lang/zh_CN.cp936/LC_MESSAGES/vim.mo"
UTF8_FILES = (sorted(glob.glob("/usr/share/man/zh_CN/man1/*.1.gz"))[:4]
              + ["/usr/share/gnupg/help.zh_CN.txt",
                 "/usr/lib/systemd/catalog/systemd.zh_CN.catalog"])


def read(path):
    with (gzip.open if path.endswith(".gz") else open)(path, "rb") as f:
        return f.read()


def write(path, data, mode=0o644):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    os.chmod(path, mode)


def iconv(data, source, target):
    result = subprocess.run(["iconv", "-f", source, "-t", target], input=data,
                            capture_output=True)
    return result.stdout if result.returncode == 0 else None


def run(*arguments):
    return subprocess.run([PROGRAM, *arguments], capture_output=True, env=ENGLISH)


def png():
    """A 2x2 grey PNG, as zlib and the format have it."""
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body)))
    rows = b"\x00\x80\x80" * 2
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 0, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def place(data, codec, start):
    """LINE:COLUMN of the byte at start, columns counted in characters as Python decodes
    the line's bytes before it."""
    line_start = data.rfind(b"\n", 0, start) + 1
    line = data.count(b"\n", 0, start) + 1
    return f"{line}:{len(data[line_start:start].decode(codec)) + 1}"


def snapshot(root):
    """Each path under root: its kind, inode, mode and bytes (a link's target)."""
    found = {}
    for folder, folders, files in os.walk(root):
        for name in files:
            path = os.path.join(folder, name)
            status = os.lstat(path)
            if stat.S_ISLNK(status.st_mode):
                content = os.readlink(path).encode()
            elif stat.S_ISREG(status.st_mode):
                content = read_raw(path)
            else:
                content = b""
            found[os.path.relpath(path, root)] = (status.st_mode, status.st_ino, content)
    return found


def read_raw(path):
    with open(path, "rb") as f:
        return f.read()


def main():
    if not all(os.path.exists(path) for path in GB_FILES.values()):
        print("Vim's Chinese files are not installed (vim-runtime)")
        sys.exit(77)
    with tempfile.TemporaryDirectory() as folder:
        root = os.path.join(folder, "tree")
        originals = {}  # path in the tree: (original bytes, codec it is in, --to to get it back)
        for name, source in GB_FILES.items():
            originals[f"gb/{name}"] = (read(source), "GB18030", "gb2312")
        utf8 = {}
        for source in UTF8_FILES:
            if not os.path.exists(source):
                continue
            text = read(source)
            name = os.path.basename(source).removesuffix(".gz")
            utf8[f"utf8/{name}"] = text
            gbk = iconv(text, "UTF-8", "GBK")
            if gbk is not None and gbk != text:
                originals[f"gb/{name}.gbk"] = (gbk, "GBK", "gbk")
        utf8["utf8/bom.txt"] = b"\xef\xbb\xbf\xe4\xbd\xa0\xe5\xa5\xbd\r\nline\r\n"
        lacks = "// 笑 😀 GBK lacks the second\n".encode()
        utf8["lacks/emoji.c"] = lacks
        bad = "int a; // 设计\n// 啊 ".encode("gbk") + b"\x81 x\n"
        binary = {"bin/vim.mo": read(MO_FILE), "bin/logo.png": png(),
                  "bin/true": read("/bin/true")}
        for path, (data, _, _) in originals.items():
            write(os.path.join(root, path), data)
        for path, data in {**utf8, **binary, "lib/bad.c": bad}.items():
            write(os.path.join(root, path), data)
        os.chmod(os.path.join(root, "gb/tutor.txt"), 0o640)
        os.chmod(os.path.join(root, "gb/menu.vim"), 0o600)
        os.makedirs(os.path.join(root, "links"))
        os.link(os.path.join(root, "gb/menu.vim"), os.path.join(root, "links/menu-hard.vim"))
        os.symlink("../gb/tutor.txt", os.path.join(root, "links/tutor-link.txt"))
        os.mkfifo(os.path.join(root, "links/fifo"))
        before = snapshot(root)

        result = subprocess.run([PROGRAM, "--dry-run", "tree"], capture_output=True,
                                env=ENGLISH, cwd=folder)
        report = result.stdout.decode().splitlines()
        check("--dry-run changes nothing", snapshot(root) == before)
        check("--dry-run: exit 1 for the bad file", result.returncode == 1, result)
        check("--dry-run: the summary says so",
              report[-1].startswith("Dry run, nothing written: "), report[-1:])

        result = subprocess.run([PROGRAM, "tree"], capture_output=True, env=ENGLISH, cwd=folder)
        report = result.stdout.decode().splitlines()
        lines = {line.split(": ", 1)[0].split(":")[0]: line for line in report[:-1]}
        after = snapshot(root)
        check("a run: exit 1 for the bad file, nothing on standard error",
              result.returncode == 1 and result.stderr == b"", result)
        for path, (data, codec, _) in originals.items():
            expected = iconv(data, codec, "UTF-8")
            mode, inode, content = after[path]
            check(f"{path}: the bytes of iconv -f {codec}", content == expected)
            check(f"{path}: its mode kept", mode == before[path][0],
                  f"{oct(mode)} {oct(before[path][0])}")
            if path.endswith(".gbk"):
                name = "utf8/" + os.path.basename(path).removesuffix(".gbk")
                check(f"{path}: the UTF-8 file it was made of", content == utf8[name])
            reported = lines.get(f"tree/{path}", "")
            check(f"{path}: reported converted", " → UTF-8, " in reported
                  and "lines with Chinese" in reported, reported)
        check("a hard link: one file, converted once, said once",
              after["links/menu-hard.vim"] == after["gb/menu.vim"]
              and os.stat(os.path.join(root, "gb/menu.vim")).st_nlink == 2
              and "the same file as tree/gb/menu.vim" in lines.get("tree/links/menu-hard.vim", ""),
              lines.get("tree/links/menu-hard.vim"))
        untouched = [*utf8, *binary, "lib/bad.c", "links/tutor-link.txt", "links/fifo"]
        check("UTF-8 and binary files, the bad file, the link and the FIFO untouched",
              all(after[path] == before[path] for path in untouched),
              [path for path in untouched if after[path] != before[path]])
        expected = {
            **{path: f"tree/{path}: UTF-8 already, left" for path in utf8},
            **{path: f"tree/{path}: binary, skipped" for path in binary},
            "links/tutor-link.txt": "tree/links/tutor-link.txt: symbolic link, not followed",
            "links/fifo": "tree/links/fifo: not a regular file, skipped",
        }
        for path, line in expected.items():
            check(f"{path}: reported", lines.get(f"tree/{path}") == line, lines.get(f"tree/{path}"))
        try:
            bad.decode("gbk")
        except UnicodeDecodeError as error:
            bytes_ = " ".join(f"{b:02X}" for b in bad[error.start:error.end])
            where = place(bad, "gbk", error.start)
        check("lib/bad.c: left, named where Python's codec finds the byte",
              lines.get("tree/lib/bad.c") ==
              f"tree/lib/bad.c:{where}: byte {bytes_} is neither UTF-8 nor GBK; left as it is",
              lines.get("tree/lib/bad.c"))
        converted = len(originals)
        check("the summary", report[-1] ==
              f"{converted} converted, {len(utf8)} already right, 1 left as they are, "
              f"{len(binary) + 3} skipped", report[-1])

        # Back: each file its original bytes; UTF-8 to GB 18030 as iconv writes it.
        converted_tutor = read_raw(os.path.join(root, "gb/tutor.txt"))
        for to in ("gb2312", "gbk"):
            paths = [os.path.join(root, p) for p, (_, _, t) in originals.items() if t == to]
            result = run(f"--to={to}", "--backup=.utf8", *paths)
            check(f"back --to={to}: exit 0", result.returncode == 0, result)
        backup = os.path.join(root, "gb/tutor.txt.utf8")
        check("--backup: the file before, its mode kept", read_raw(backup) == converted_tutor
              and stat.S_IMODE(os.stat(backup).st_mode) == 0o640, oct(os.stat(backup).st_mode))
        for path, (data, _, _) in originals.items():
            check(f"{path}: back to its original bytes", read_raw(os.path.join(root, path)) == data)
        names = [p for p in utf8 if p.startswith("utf8/") and p != "utf8/bom.txt"]
        result = run("--to=gb18030", *[os.path.join(root, p) for p in names])
        check("UTF-8 files --to=gb18030: exit 0", result.returncode == 0, result)
        for path in names:
            check(f"{path}: --to=gb18030 as iconv -t GB18030",
                  read_raw(os.path.join(root, path)) == iconv(utf8[path], "UTF-8", "GB18030"))
        emoji = os.path.join(root, "lacks/emoji.c")
        result = run("--to=gbk", emoji)
        try:
            lacks.decode().encode("gbk")
        except UnicodeEncodeError as error:
            where = place(lacks, "utf-8", len(lacks.decode()[:error.start].encode()))
        check("a character GBK lacks: left, named where Python's codec stops",
              result.returncode == 1 and read_raw(emoji) == lacks
              and result.stdout.decode().splitlines()[0] ==
              f"{emoji}:{where}: U+1F600 😀 is not in GBK; left as it is", result)

        # Files of many blocks: a pair cut by a block's end, readings given up late (UTF-8
        # after 180 KB of ASCII, GB2312 at a character only GBK has), a bad byte late.
        sample = "int 设计 = 1; // 中文注释，啊\n".encode("gbk")
        many = {"cut.c": b"x" + sample * 8000,
                "late-utf8.c": b"// ascii\n" * 20000 + sample,
                "late-gbk.c": sample * 5000 + "國\n".encode("gbk") + sample,
                "late-bad.c": sample * 5000 + b"\x81\x7f" + sample}
        big = os.path.join(folder, "big")
        for name, data in many.items():
            write(os.path.join(big, name), data)
        result = run(big)
        lines = result.stdout.decode().splitlines()
        for name, data in many.items():
            content = read_raw(os.path.join(big, name))
            if name != "late-bad.c":
                check(f"big/{name}: the bytes of iconv -f GBK",
                      content == iconv(data, "GBK", "UTF-8"))
                continue
            try:
                data.decode("gbk")
            except UnicodeDecodeError as error:
                bytes_ = " ".join(f"{b:02X}" for b in data[error.start:error.end])
                where = place(data, "gbk", error.start)
            check("big/late-bad.c: left untouched, named where Python's codec finds the byte",
                  content == data and f"{big}/late-bad.c:{where}: byte {bytes_} is neither "
                  "UTF-8 nor GBK; left as it is" in lines, lines)
        check("big: no temporary file left", sorted(os.listdir(big)) == sorted(many),
              os.listdir(big))

        # --errors: what Python's codecs write, each place named on standard error.
        cases = [(["--errors=replace"], "lib/bad.c", bad.decode("gbk", "replace").encode()),
                 (["--errors=escape"], "lib/bad.c",
                  bad.decode("gbk", "backslashreplace").encode()),
                 (["--to=gbk", "--errors=replace"], "lacks/emoji.c",
                  lacks.decode().encode("gbk", "replace")),
                 (["--to=gbk", "--errors=escape"], "lacks/emoji.c",
                  lacks.decode().encode("gbk", "backslashreplace"))]
        for arguments, path, expected in cases:
            original = read_raw(os.path.join(root, path))
            result = run(*arguments, os.path.join(root, path))
            check(f"{path} {' '.join(arguments)}: as Python's codecs",
                  result.returncode == 1 and result.stderr.count(b"\n") == 1
                  and read_raw(os.path.join(root, path)) == expected, result)
            write(os.path.join(root, path), original)
    finish()


if __name__ == "__main__":
    main()
