#!/usr/bin/env python3
"""gbcode-lookup --convert and --detect on real files, against iconv and Python's codecs:
the Chinese manual pages of man-db, GnuPG's Chinese help (gnupg-l10n) and systemd's
Chinese catalogue, all UTF-8, and Vim's Chinese menu in GBK (vim-runtime).

- UTF-8 to GB 18030 and to GBK with --convert --charset: the bytes iconv -t writes; where
  iconv stops at a character GBK lacks, the program stops there too (the default policy,
  strict), having written the same bytes, and names it.
- Back with --from --convert: the bytes of iconv -f, which are the original file.
- --detect: the smallest set that Python's codecs decode the bytes in, ASCII, GB2312,
  GBK or GB 18030, and whether Python decodes them as UTF-8.
Exits 77 when none of the files is installed.

Usage: lookup_convert.py PROGRAM
"""
import glob
import gzip
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from program_run import ENGLISH, check, finish  # noqa: E402

PROGRAM = sys.argv[1]
UTF8_FILES = (sorted(glob.glob("/usr/share/man/zh_CN/man1/*.1.gz"))[:6]
              + ["/usr/share/gnupg/help.zh_CN.txt",
                 "/usr/lib/systemd/catalog/systemd.zh_CN.catalog"])
GBK_FILE = "/usr/share/vim/vim90/lang/menu_chinese_gb.936.vim"


def read(path):
    with (gzip.open if path.endswith(".gz") else open)(path, "rb") as f:
        return f.read()


def run(arguments, data):
    return subprocess.run([PROGRAM, *arguments], input=data, capture_output=True, env=ENGLISH)


def iconv(data, source, target):
    return subprocess.run(["iconv", "-f", source, "-t", target], input=data, capture_output=True)


def smallest_set(data):
    def decodes(codec):
        try:
            data.decode(codec)
            return True
        except UnicodeDecodeError:
            return False
    for name, codec in (("ASCII", "ascii"), ("GB2312", "gb2312"), ("GBK", "gbk"),
                        ("GB 18030", "gb18030")):
        if decodes(codec):
            return name, decodes("utf-8")
    return None, decodes("utf-8")


def check_detect(name, data):
    result = run(["--detect"], data)
    expected, utf8 = smallest_set(data)
    first = result.stdout.decode().splitlines()[0]
    note = "also valid UTF-8" if utf8 else "not UTF-8"
    told = expected or "none of ASCII, GB2312, GBK and GB 18030"
    check(f"{name}: --detect as Python's codecs tell",
          result.returncode == (0 if expected else 1)
          and first == f"standard input: {told} ({note})", first)


def main():
    present = [path for path in UTF8_FILES if os.path.exists(path)]
    if not present and not os.path.exists(GBK_FILE):
        print("none of the files is installed (man-db, gnupg-l10n, systemd, vim-runtime)")
        sys.exit(77)
    for path in present:
        text = read(path)
        name = os.path.basename(path)
        for charset, codec in (("gb18030", "GB18030"), ("gbk", "GBK")):
            theirs = iconv(text, "UTF-8", codec)
            ours = run(["--convert", f"--charset={charset}"], text)
            if theirs.returncode == 0:
                check(f"{name}: UTF-8 to {codec} as iconv", ours.returncode == 0
                      and ours.stdout == theirs.stdout and ours.stderr == b"",
                      ours.stderr.decode()[:200])
            else:
                check(f"{name}: UTF-8 to {codec} stops where iconv does", ours.returncode == 1
                      and ours.stdout == theirs.stdout and ours.stderr.count(b"\n") == 1,
                      ours.stderr.decode()[:200])
                continue
            back = run([f"--from={charset}", "--convert"], theirs.stdout)
            check(f"{name}: {codec} to UTF-8 as iconv, the file itself", back.returncode == 0
                  and back.stdout == iconv(theirs.stdout, codec, "UTF-8").stdout == text,
                  back.stderr.decode()[:200])
            check_detect(f"{name} in {codec}", theirs.stdout)
        check_detect(name, text)
    if os.path.exists(GBK_FILE):
        data = read(GBK_FILE)
        ours = run(["--from=gbk", "--convert"], data)
        check("Vim's GBK menu to UTF-8 as iconv", ours.returncode == 0
              and ours.stdout == iconv(data, "GBK", "UTF-8").stdout)
        check_detect("Vim's GBK menu", data)
        # Several files in one run, each named: one missing, one a folder, the others read.
        with tempfile.TemporaryDirectory() as folder:
            missing = os.path.join(folder, "missing")
            result = run(["--detect", "-i", GBK_FILE, "-i", missing, "--input", folder,
                          "--input=-"], b"abc")
            lines = result.stdout.decode().splitlines()
            check("--detect of several files, each named", result.returncode == 1
                  and lines[0].startswith(GBK_FILE + ": ")
                  and lines[-1] == "standard input: ASCII (also valid UTF-8)"
                  and result.stderr.decode() ==
                  f"gbcode-lookup: {missing}: cannot be read: No such file or directory\n"
                  f"gbcode-lookup: {folder}: cannot be read: Is a directory\n",
                  result)
    finish()


if __name__ == "__main__":
    main()
