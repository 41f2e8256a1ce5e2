#!/usr/bin/env python3
"""gbcode-lookup against Python's gb2312 codec on the whole of GB2312: every one of
the 7445 characters as text (each format that carries codes), and every code,
exchange code and internal code 0101-9494, found or not.

Two codes differ on purpose: at 0104 and 0110 the program has code page 936's
characters, as GB 18030 has them (and Python's gbk and gb18030 codecs), where the
gb2312 codec keeps an older mapping.

Usage: lookup_reference.py PROGRAM
"""
import csv
import io
import json
import os
import re
import subprocess
import sys
import unicodedata

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from program_run import check, finish  # noqa: E402

PROGRAM = sys.argv[1]
GLYPH_BYTES = 32
# Code: (the gb2312 codec's character, the program's).
DIFFERENCES = {"0104": ("\u30fb", "\u00b7"), "0110": ("\u2015", "\u2014")}

def reference():
    """Every code 0101-9494: (code, exchange, internal, the character or None)."""
    rows = []
    for area in range(1, 95):
        for position in range(1, 95):
            code = f"{area:02}{position:02}"
            pair = bytes([0xA0 + area, 0xA0 + position])
            try:
                character = pair.decode("gb2312")
            except UnicodeDecodeError:
                character = None
            if code in DIFFERENCES:
                old, new = DIFFERENCES[code]
                assert character == old and pair.decode("gb18030") == new, code
                character = new
            exchange = bytes(byte - 0x80 for byte in pair)
            rows.append((code, exchange.hex().upper(), pair.hex().upper(), character))
    return rows


def expected_row(code, exchange, internal, character, given):
    """The csv row the program should write; given is what a row without a match keeps."""
    if character is None:
        return {"char": "", "code": "", "exchange": "", "internal": "", "unicode": "",
                "offset": "", **given}
    area, position = int(code[:2]), int(code[2:])
    return {"char": character, "code": code, "exchange": exchange, "internal": internal,
            "unicode": f"U+{ord(character):04X}",
            "offset": str(((area - 1) * 94 + position - 1) * GLYPH_BYTES)}


def run(arguments, stdin=b""):
    result = subprocess.run([PROGRAM, *arguments], input=stdin, capture_output=True, timeout=120)
    return result.returncode, result.stdout.decode(), result.stderr.decode()


def named(codes, message):
    """Standard error naming each code without a character, once, in order."""
    return "".join(f"gbcode-lookup: {message.format(*row)}\n" for row in codes if row[3] is None)


def grid_places(stdout):
    """The places of --area's grid, in order: (code, character, exchange, internal).
    Under each area's title and header, rows of ten places a column each: the row's
    name and characters, then codes, exchange codes and internal codes, six columns a
    place; a blank line between rows."""
    places = []
    for area in stdout.split("area ")[1:]:
        for group in filter(None, area.split("\n\n")):
            lines = group.strip("\n").split("\n")[-4:]
            # Blanks alone: U+3000 (0101) is a character here.
            characters = [cell for cell in lines[0].split(" ") if cell][1:]
            fields = [[cell for cell in line[6:].split(" ") if cell] for line in lines[1:]]
            places += zip(fields[0], characters, fields[1], fields[2])
    return places


def csv_rows(stdout):
    return list(csv.DictReader(io.StringIO(stdout, newline="")))


def main():
    codes = reference()
    characters = [row for row in codes if row[3] is not None]
    check("GB2312 has 7445 characters", len(characters) == 7445, len(characters))
    text = "".join(character for _, _, _, character in characters)
    # Lines of 40 characters, as a text file would have them.
    text_lines = "\n".join(text[i:i + 40] for i in range(0, len(text), 40)) + "\n"

    status, stdout, stderr = run(["--format=csv", f"--glyph-bytes={GLYPH_BYTES}"],
                                 text_lines.encode())
    wanted = [expected_row(*row, {}) for row in characters]
    check("7445 characters as text, csv", (status, stderr, csv_rows(stdout)) == (0, "", wanted))

    status, stdout, stderr = run(["--format=json", f"--glyph-bytes={GLYPH_BYTES}", text])
    wanted_json = [{**row, "offset": int(row["offset"])} for row in wanted]
    check("7445 characters as text, json", (status, stderr, json.loads(stdout)) == (0, "", wanted_json))

    status, stdout, stderr = run(["--format=table", f"--glyph-bytes={GLYPH_BYTES}", text])
    lines = stdout.splitlines()[1:]
    table = [[line[0], *line[1:].split()] for line in lines]
    wanted_table = [[row["char"], row["code"], row["exchange"], row["internal"], row["unicode"],
                     row["offset"]] for row in wanted]
    check("7445 characters as text, table", (status, stderr, table) == (0, "", wanted_table))
    # The code column starts six terminal columns in: a wide character takes two.
    misaligned = [line for line in lines
                  if (2 if unicodedata.east_asian_width(line[0]) in "WF" else 1)
                  + len(line[1:]) - len(line[1:].lstrip(" ")) != 6]
    check("the table's columns are aligned", not misaligned, misaligned[:5])

    # Line ends too; more than 4096 bytes, so adjacent literals of 64 bytes a line.
    status, stdout, stderr = run(["--format=c"], text_lines.encode())
    pieces = re.fullmatch(r'(?:"(?:\\x[0-9A-F]{2}){64}"\n)*"(?:\\x[0-9A-F]{2}){1,64}"\n', stdout)
    got_bytes = bytes.fromhex(stdout.replace("\\x", "").replace('"', "").replace("\n", "")) \
        if pieces else None
    wanted_bytes = text_lines.translate({ord(new): old for old, new in DIFFERENCES.values()}) \
        .encode("gb2312")
    check("7445 characters as text, c: the gb2312 codec's bytes but for the two mappings",
          (status, stderr, got_bytes) == (0, "", wanted_bytes))

    status, stdout, stderr = run(["--format=csv", f"--glyph-bytes={GLYPH_BYTES}", "--code",
                                  *[code for code, _, _, _ in codes]])
    wanted = [expected_row(*row, {"code": row[0]}) for row in codes]
    check("8836 codes 0101-9494", (status, stderr, csv_rows(stdout))
          == (1, named(codes, "code {0} names no GB2312 character"), wanted))

    status, stdout, stderr = run(["--format=csv", f"--glyph-bytes={GLYPH_BYTES}", "--internal",
                                  *[internal.lower() for _, _, internal, _ in codes]])
    wanted = [expected_row(*row, {"internal": row[2]}) for row in codes]
    check("8836 internal codes A1A1-FEFE", (status, stderr, csv_rows(stdout))
          == (1, named(codes, "internal code {2} names no GB2312 character"), wanted))

    status, stdout, stderr = run(["--format=csv", f"--glyph-bytes={GLYPH_BYTES}", "--exchange",
                                  *[exchange.lower() for _, exchange, _, _ in codes]])
    wanted = [expected_row(*row, {"exchange": row[1]}) for row in codes]
    check("8836 exchange codes 2121-7E7E", (status, stderr, csv_rows(stdout))
          == (1, named(codes, "exchange code {1} names no GB2312 character"), wanted))
    # Every area whole: a row a position in csv, and the grid of the table.
    status, stdout, stderr = run(["--format=csv", f"--glyph-bytes={GLYPH_BYTES}", "--area=1-94"])
    wanted = [expected_row(*row, {"code": row[0]}) for row in codes]
    check("--area=1-94, csv", (status, stderr, csv_rows(stdout)) == (0, "", wanted))
    status, stdout, stderr = run(["--area=01-94"])
    check("--area=01-94, the grid", (status, stderr, grid_places(stdout))
          == (0, "", [(code, character or "-", exchange if character else "-",
                       internal if character else "-")
                      for code, exchange, internal, character in codes]))
    finish()


if __name__ == "__main__":
    main()
