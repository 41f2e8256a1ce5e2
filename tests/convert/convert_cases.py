#!/usr/bin/env python3
"""gbcode-convert's options, each on a small tree made in the test's own folder: a table
of cases, each a set of files, the command line, the exit status, the report's lines and
each file's bytes after, the bytes written compared with Python's codecs; then the
machine reports read back by Python's csv and json, and the Chinese messages.

Usage: convert_cases.py PROGRAM
"""
import csv
import io
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from program_run import ENGLISH, check, chinese_locale, finish  # noqa: E402

PROGRAM = os.path.abspath(sys.argv[1])
BOM = b"\xef\xbb\xbf"
TEXT = "/* 设计：啊 */\r\nint x;\r\n"
GB = TEXT.encode("gb2312")
UTF8 = TEXT.encode()
SUMMARY = "{} converted, {} already right, {} left as they are, {} skipped"

# (name, files before, arguments, status, report lines but the summary, files after; None:
# as before, summary counts)
CASES = [
    ("GB2312 to UTF-8, line ends kept", {"a.c": GB}, ["a.c"], 0,
     ["a.c: GB2312 → UTF-8, 1 line with Chinese"], {"a.c": UTF8}, (1, 0, 0, 0)),
    ("UTF-8 to GBK", {"a.c": UTF8}, ["--to=gbk", "a.c"], 0,
     ["a.c: UTF-8 → GBK, 1 line with Chinese"], {"a.c": TEXT.encode("gbk")}, (1, 0, 0, 0)),
    ("a GB2312 file is GBK already", {"a.c": GB}, ["--to=gbk", "a.c"], 0,
     ["a.c: GBK already, left"], None, (0, 1, 0, 0)),
    ("an ASCII file is UTF-8 already", {"a.c": b"int x;\n"}, ["a.c"], 0,
     ["a.c: UTF-8 already, left"], None, (0, 1, 0, 0)),
    ("GB 18030's four bytes", {"a.c": "笑😀\n".encode("gb18030")}, ["a.c"], 0,
     ["a.c: GB 18030 → UTF-8, 1 line with Chinese"], {"a.c": "笑😀\n".encode()},
     (1, 0, 0, 0)),
    ("--from=gbk reads GBK whatever the file", {"a.c": "啊".encode("gbk")},
     ["--from=gbk", "a.c"], 0, ["a.c: GBK → UTF-8, 1 line with Chinese"],
     {"a.c": "啊".encode()}, (1, 0, 0, 0)),
    ("--from=gb2312 names a byte GB2312 lacks", {"a.c": b"ab\n\x80"},
     ["--from=gb2312", "a.c"], 1, ["a.c:2:1: byte 80 is not GB2312; left as it is"], None,
     (0, 0, 1, 0)),
    ("a BOM kept", {"a.c": BOM + UTF8}, ["a.c"], 0, ["a.c: UTF-8 already, left"], None,
     (0, 1, 0, 0)),
    ("a BOM removed", {"a.c": BOM + UTF8}, ["--bom=remove", "a.c"], 0,
     ["a.c: UTF-8 → UTF-8, 1 line with Chinese"], {"a.c": UTF8}, (1, 0, 0, 0)),
    ("a BOM added", {"a.c": GB}, ["--bom=add", "a.c"], 0,
     ["a.c: GB2312 → UTF-8, 1 line with Chinese"], {"a.c": BOM + UTF8}, (1, 0, 0, 0)),
    ("no BOM in a GB file", {"a.c": BOM + UTF8}, ["--to=gb18030", "a.c"], 0,
     ["a.c: UTF-8 → GB 18030, 1 line with Chinese"], {"a.c": TEXT.encode("gb18030")},
     (1, 0, 0, 0)),
    ("--include and --exclude in folders",
     {"d/a.c": GB, "d/a.txt": GB, "d/.git/x.c": GB, "e.txt": GB},
     ["--include=*.c", "--exclude=.git", "d", "e.txt"], 0,
     ["d/a.c: GB2312 → UTF-8, 1 line with Chinese",
      "e.txt: GB2312 → UTF-8, 1 line with Chinese"],
     {"d/a.c": UTF8, "e.txt": UTF8}, (2, 0, 0, 0)),
    ("--include that matches nothing is said", {"d/a.txt": GB}, ["--include=*.c", "d"], 1,
     ["d: --include matches no file in it"], None, (0, 0, 1, 0)),
    ("a path given twice is converted once", {"a.c": GB}, ["a.c", "./a.c"], 0,
     ["a.c: GB2312 → UTF-8, 1 line with Chinese", "./a.c: the same file as a.c, done once"],
     {"a.c": UTF8}, (1, 0, 0, 1)),
    ("a binary file given by name", {"a.o": b"\x7fELF\x00\xb0\xa1"}, ["a.o"], 1,
     ["a.o: binary, skipped"], None, (0, 0, 0, 1)),
    ("a path that names nothing", {}, ["gone.c"], 1,
     ["gone.c: cannot be read: No such file or directory; left as it is"], None,
     (0, 0, 1, 0)),
    ("--backup keeps the original", {"a.c": GB}, ["--backup", "a.c"], 0,
     ["a.c: GB2312 → UTF-8, 1 line with Chinese"], {"a.c": UTF8, "a.c~": GB}, (1, 0, 0, 0)),
    ("--backup=SUFFIX", {"a.c": GB}, ["--backup=.orig", "a.c"], 0,
     ["a.c: GB2312 → UTF-8, 1 line with Chinese"], {"a.c": UTF8, "a.c.orig": GB},
     (1, 0, 0, 0)),
    ("--gb18030=2005 reads the 2005 edition, as Python's codec",
     {"a.c": b"\x82\x35\x90\x37"}, ["--gb18030=2005", "a.c"], 0,
     ["a.c: GB 18030-2005 → UTF-8, 1 line with Chinese"],
     {"a.c": b"\x82\x35\x90\x37".decode("gb18030").encode()}, (1, 0, 0, 0)),
    # The WHATWG Encoding Standard's gb18030 has A3A0 as U+3000.
    ("--gb18030=whatwg reads GB 18030 as browsers do", {"a.c": b"\xa3\xa0"},
     ["--from=gb18030", "--gb18030=whatwg", "a.c"], 0,
     ["a.c: GB 18030 (WHATWG) → UTF-8, 1 line with Chinese"], {"a.c": "\u3000".encode()},
     (1, 0, 0, 0)),
]

# Bad usage: exit 2, one line, nothing read or written.
USAGE = [
    (["--to=big5", "a.c"], "gbcode-convert: --to=big5: expected --to=utf-8, gb2312, gbk or gb18030\n"),
    ([], "gbcode-convert: gbcode-convert: expected at least one PATH, a file or a folder\n"),
    (["--to=gbk", "--bom=add", "a.c"],
     "gbcode-convert: --bom=add: expected with --to=utf-8: a GB file has no byte-order mark\n"),
    (["--backup=a/b", "a.c"], "gbcode-convert: --backup=a/b: expected --backup=SUFFIX, "
                              "SUFFIX without \"/\"\n"),
]


def make(folder, files):
    for path, data in files.items():
        full = os.path.join(folder, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)


def contents(folder):
    found = {}
    for parent, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(parent, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, folder)] = f.read()
    return found


def run(folder, arguments, env=ENGLISH):
    return subprocess.run([PROGRAM, *arguments], capture_output=True, cwd=folder, env=env)


def main():
    for name, files, arguments, status, lines, after, counts in CASES:
        with tempfile.TemporaryDirectory() as folder:
            make(folder, files)
            result = run(folder, arguments)
            report = result.stdout.decode().splitlines()
            expected = {**files, **(after or {})}
            check(f"{name}: status, report and files", result.returncode == status
                  and report == lines + [SUMMARY.format(*counts)]
                  and contents(folder) == expected,
                  f"{result.returncode} {report} {contents(folder)} {result.stderr}")
    for arguments, message in USAGE:
        with tempfile.TemporaryDirectory() as folder:
            make(folder, {"a.c": GB})
            result = run(folder, arguments)
            check(f"{arguments}: bad usage", result.returncode == 2 and result.stdout == b""
                  and result.stderr.decode() == message and contents(folder) == {"a.c": GB},
                  result)

    # The machine reports, read back by Python; a name that is not UTF-8 comes back whole.
    with tempfile.TemporaryDirectory() as folder:
        gbk_name = "设计.c".encode("gbk")
        make(folder, {"d/a.c": GB, "d/b.c": UTF8, "d/c.c": b"a\x81 \n", "d/e.png": b"\x89PNG\x00"})
        with open(os.path.join(folder.encode(), b"d", gbk_name), "wb") as f:
            f.write(GB)
        result = run(folder, ["--dry-run", "--report=csv", "d"])
        rows = list(csv.DictReader(io.StringIO(result.stdout.decode("utf-8", "surrogateescape"),
                                               newline="")))
        check("--report=csv: a row a file, read by Python's csv", result.returncode == 1
              and [(r["path"], r["status"], r["from"], r["to"], r["lines_with_chinese"],
                    r["line"], r["column"]) for r in rows] ==
              [("d/a.c", "converted", "GB2312", "UTF-8", "1", "", ""),
               ("d/b.c", "already", "UTF-8", "UTF-8", "", "", ""),
               ("d/c.c", "left", "", "", "", "1", "2"),
               ("d/e.png", "binary", "", "", "", "", ""),
               (os.fsdecode(b"d/" + gbk_name), "converted", "GB2312", "UTF-8", "1", "", "")]
              and rows[2]["detail"] == "byte 81 is neither UTF-8 nor GBK", rows)
        result = run(folder, ["--dry-run", "--report=json", "d"])
        report = json.loads(result.stdout)
        check("--report=json: read by Python's json, a name not UTF-8 back whole",
              [(f["path"], f["status"]) for f in report["files"]] ==
              [("d/a.c", "converted"), ("d/b.c", "already"), ("d/c.c", "left"),
               ("d/e.png", "binary"), (os.fsdecode(b"d/" + gbk_name), "converted")]
              and os.path.exists(os.path.join(folder, report["files"][4]["path"]))
              and report["dry_run"] is True
              and report["summary"] == {"converted": 2, "already": 1, "left": 1, "skipped": 1},
              report)

    # The report and messages in Chinese, from the catalogue built beside the program.
    with tempfile.TemporaryDirectory() as folder:
        env = {**ENGLISH, **chinese_locale(folder), "LC_ALL": "zh_CN.UTF-8"}
        make(folder, {"a.c": GB, "b.c": b"a\x81 "})
        result = run(folder, ["a.c", "b.c"], env)
        check("in Chinese", result.stdout.decode().splitlines() ==
              ["a.c：GB2312 → UTF-8，1 行含中文",
               "b.c:1:2：字节 81 既不是 UTF-8 也不是 GBK；保持原样",
               "转换 1 个，已正确 0 个，保持原样 1 个，跳过 0 个"], result)
        help_text = run(folder, ["--help"], env).stdout.decode()
        check("--help in Chinese", help_text.startswith("用法：gbcode-convert"), help_text[:80])
    finish()


if __name__ == "__main__":
    main()
