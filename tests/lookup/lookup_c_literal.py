#!/usr/bin/env python3
"""gbcode-lookup --format=c as a C program uses it: the literal compiled with cc, the
program's bytes compared with the C library's iconv for the same text, in each
character set. Texts with blanks, tabs, line ends of both kinds, ASCII (hex digits
right after escapes), and longer than 4096 bytes; the manual's own Chinese text.

Usage: lookup_c_literal.py PROGRAM MANUAL
"""
import os
import subprocess
import sys
import tempfile

PROGRAM, MANUAL = sys.argv[1], sys.argv[2]
ENGLISH = {**{k: v for k, v in os.environ.items() if not k.startswith(("LC_", "LANG"))},
           "LC_ALL": "C.UTF-8"}
ICONV_NAMES = {"gb2312": "GB2312", "gbk": "GBK", "gb18030": "GB18030"}


def gb2312_sample():
    """Every character of areas 16-40 and some symbols, in lines with ASCII between."""
    characters = []
    for area in (1, 3, *range(16, 41)):
        for position in range(1, 95):
            if (area, position) in ((1, 4), (1, 10)):
                continue  # converters differ there
            try:
                characters.append(bytes([0xA0 + area, 0xA0 + position]).decode("gb2312"))
            except UnicodeDecodeError:
                pass
    lines = []
    for i in range(0, len(characters), 17):
        lines.append(" ".join(characters[i:i + 17]) + f"\t{i:x} AaFf09\\\"?" + ("\r\n" if i % 2 else "\n"))
    return "".join(lines)


def texts():
    sample = gb2312_sample()
    assert len(sample.encode("gb2312")) > 4096
    with open(MANUAL, encoding="utf-8") as manual:
        page = manual.read()
    return [("温度 25\t℃\n第二行", "short text with a tab"), ("OK 你好", "ASCII and GB2312"),
            ("你a好F", "hex digits after characters"), (sample, "areas 01, 03, 16-40 in lines"),
            (page, "the Chinese manual page"), ("", "nothing")]


def compiled_bytes(literal, folder):
    source = os.path.join(folder, "literal.c")
    binary = os.path.join(folder, "literal")
    with open(source, "w", encoding="ascii") as f:
        f.write("#include <stdio.h>\nstatic const char text[] =\n" + literal +
                ";\nint main(void) { fwrite(text, 1, sizeof text - 1, stdout); return 0; }\n")
    subprocess.run(["cc", "-std=c99", "-Wall", "-Werror", "-o", binary, source], check=True)
    return subprocess.run([binary], capture_output=True, check=True).stdout


def main():
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        for text, name in texts():
            for charset, iconv_name in ICONV_NAMES.items():
                iconv = subprocess.run(["iconv", "-f", "UTF-8", "-t", iconv_name],
                                       input=text.encode(), capture_output=True)
                run = subprocess.run([PROGRAM, "--format=c", f"--charset={charset}"],
                                     input=text.encode(), capture_output=True, env=ENGLISH)
                if iconv.returncode != 0:
                    # No bytes for some character: nothing written, each named.
                    ok = run.returncode == 1 and run.stdout == b"" and b"is not in" in run.stderr
                else:
                    ok = run.returncode == 0 and run.stderr == b"" and \
                        compiled_bytes(run.stdout.decode("ascii"), folder) == iconv.stdout
                    long_form = len(iconv.stdout) > 4096
                    lines = run.stdout.decode("ascii").splitlines()
                    ok = ok and (len(lines) == (len(iconv.stdout) + 63) // 64 if long_form
                                 else len(lines) == 1)
                print(f"{'ok' if ok else 'FAIL'}: {name}, {charset} (iconv status {iconv.returncode})")
                failures += not ok
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
