#!/usr/bin/env python3
"""gbcode-lookup's --charset=gbk and --charset=gb18030 against the C library's iconv and
Python's codecs, on every code: each Unicode scalar value as text (GB 18030 against
iconv's GB18030, GBK against Python's gbk), and back from its bytes with --internal;
every two-byte sequence of GBK's form with --internal (GBK against Python's gbk, GB 18030
against iconv). The four characters the program skips in a text (blank, tab, line
ends) are looked up by their bytes alone.

The known disagreements, each checked to be exactly what it is:
- GB 18030, the 18 characters of the 2022 edition: GB 18030-2005 had the private-use
  code points U+E78D-U+E796, U+E81E, U+E826, U+E82B, U+E82C, U+E832, U+E843, U+E854
  and U+E864 at the two-byte places (A6D9-A6DF, A6EC, A6ED, A6F3, FE59, FE61, FE66,
  FE67, FE6D, FE7E, FE90, FEA0) of characters that Unicode has since given code points
  of their own (U+FE10-U+FE19, U+9FB4-U+9FBB), which had four-byte sequences; the 2022
  edition swaps the two. The program and glibc 2.36's iconv have the characters at the
  two-byte places; for the private-use code points the program has the four-byte
  sequences the characters had (U+E78D is 84 31 82 36), which iconv refuses. Python's
  gb18030 is the 2005 edition: the test takes the swap from it and from iconv.
- GB 18030, FE51, FE52, FE53, FE6C, FE76 and FE91: the program has the private-use code
  points U+E816, U+E817, U+E818, U+E831, U+E83B and U+E855 there, as both editions
  do (and Python's gb18030); glibc's iconv has the characters of the second plane that
  those places were meant for (U+20087, U+20089, U+200CC, U+215D7, U+2298F, U+241FE),
  which the standard gives four-byte sequences, as the program and Python do.
- GBK, the single bytes 0x80 and 0xFF: the program has code page 936's euro sign U+20AC
  (Microsoft's cp936.txt) and U+F8F5 (its bestfit936.txt) there, both ways; Python's gbk
  has neither byte nor either character.
- GBK, the user-defined areas (AAA1-AFFE, F8A1-FEFE, A140-A7A0): the program has code
  page 936's private-use code points there, as Windows does; Python's gbk has none. Each
  is the private-use code point that Python's gb18030 gives the same bytes, but for the
  pairs where GB 18030 put a character of its own (A2E3 the euro sign, A8BF, A989-A995
  and others), which code page 936 predates.

Usage: lookup_charsets.py PROGRAM
"""
import csv
import io
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from gb_sets import GLIBC_PLANE_2, SWAPS_2022, python  # noqa: E402
from program_run import check, finish  # noqa: E402

PROGRAM = sys.argv[1]
SKIPPED = {0x09, 0x0A, 0x0D, 0x20}
SCALARS = [c for c in range(0x110000) if not 0xD800 <= c <= 0xDFFF]
# The private-use code points the 2022 edition moved from two bytes to four.
MOVED_2022 = sorted(private_use for _, private_use, _ in SWAPS_2022.values())
# Two-byte places: the private-use code point, and glibc's character of the second plane.
PLANE_2_OF = dict(GLIBC_PLANE_2.values())
BATCH = 20000  # --internal arguments a run, within the system's limit on arguments

def csv_rows(arguments, stdin=b""):
    result = subprocess.run([PROGRAM, "--format=csv", *arguments], input=stdin,
                            capture_output=True, check=False)
    if result.returncode not in (0, 1):
        raise RuntimeError(f"{arguments[:3]}: status {result.returncode}: {result.stderr[:200]}")
    return list(csv.DictReader(io.StringIO(result.stdout.decode(), newline="")))


def internal_rows(charset, codes):
    """The rows of --internal for each code, a batch at a time."""
    rows = []
    for i in range(0, len(codes), BATCH):
        rows += csv_rows([f"--charset={charset}", "--internal", *codes[i:i + BATCH]])
    return rows


def iconv(data, source, target):
    result = subprocess.run(["iconv", "-f", source, "-t", target], input=data,
                            capture_output=True)
    return result.stdout if result.returncode == 0 else None


def sequences(data):
    """GB 18030 bytes cut into their sequences by the form alone: a byte below 0x80,
    a lead byte and a trail byte, or four bytes with a digit second and fourth."""
    out, i = [], 0
    while i < len(data):
        length = 1 if data[i] < 0x80 else 4 if 0x30 <= data[i + 1] <= 0x39 else 2
        out.append(data[i:i + length])
        i += length
    return out


def hex_of(data):
    return data.hex().upper()


def gb18030():
    refused = set(MOVED_2022) | set(PLANE_2_OF)
    glibc_pairs = set(PLANE_2_OF.values())
    text_points = [c for c in SCALARS if c not in SKIPPED]
    check("iconv refuses the 24 private-use code points",
          all(iconv(chr(c).encode(), "UTF-8", "GB18030") is None for c in refused))
    # iconv's bytes of every other scalar value, cut into sequences.
    reference_points = [c for c in text_points if c not in refused]
    data = iconv("".join(map(chr, reference_points)).encode(), "UTF-8", "GB18030")
    reference = dict(zip(reference_points, sequences(data)))
    check("iconv's GB18030 has every other scalar value", len(reference) == len(reference_points))

    rows = csv_rows(["--charset=gb18030"], "".join(map(chr, text_points)).encode())
    got = {ord(row["char"]): row["internal"] for row in rows}
    wrong = [hex(c) for c in reference_points
             if c not in glibc_pairs and got.get(c) != hex_of(reference[c])]
    check(f"{len(reference_points) - 6} scalar values as text, as iconv has them", not wrong,
          wrong[:10])
    # The swap of 2022: the private-use code point takes the four bytes that Python's
    # 2005 codec gives the character now at its two-byte place, which iconv decodes.
    swapped = {hex(c): got.get(c) for c in MOVED_2022
               if got.get(c) != hex_of(iconv(chr(c).encode("gb18030"), "GB18030", "UTF-8")
                                       .decode().encode("gb18030"))}
    check("the 18 private-use code points of 2022 in the four bytes of their characters",
          not swapped, swapped)
    different = {hex(c): got.get(c) for pua, plane2 in PLANE_2_OF.items() for c in (pua, plane2)
                 if got.get(c) != hex_of(chr(c).encode("gb18030"))}
    check("FE51, FE52, FE53, FE6C, FE76, FE91 and the characters of the second plane as "
          "Python's gb18030 has them", not different, different)
    check("iconv has the characters of the second plane at those two-byte places",
          all(iconv(chr(plane2).encode(), "UTF-8", "GB18030") == chr(pua).encode("gb18030")
              for pua, plane2 in PLANE_2_OF.items()))

    # Back from the bytes checked above, the skipped four too, with --internal.
    codes = {c: got[c] if c in got else f"{c:02X}" for c in SCALARS}
    rows = internal_rows("gb18030", list(codes.values()))
    wrong = [(hex(c), row["char"]) for (c, code), row in zip(codes.items(), rows)
             if row["char"] != chr(c) or row["internal"] != code]
    check(f"{len(SCALARS)} scalar values back from their bytes", not wrong, wrong[:10])

    # Every two-byte sequence: the character iconv decodes it to, but at the six places.
    pairs = [bytes([lead, trail]) for lead in range(0x81, 0xFF)
             for trail in range(0x40, 0xFF) if trail != 0x7F]
    decoded = iconv(b"".join(pairs), "GB18030", "UTF-32LE")
    reference = [chr(int.from_bytes(decoded[i:i + 4], "little"))
                 for i in range(0, len(decoded), 4)]
    for pua, plane2 in PLANE_2_OF.items():
        reference[pairs.index(chr(pua).encode("gb18030"))] = chr(pua)
    rows = internal_rows("gb18030", [pair.hex() for pair in pairs])
    wrong = [pair.hex() for pair, row, char in zip(pairs, rows, reference) if row["char"] != char]
    check(f"{len(pairs)} two-byte sequences as iconv decodes them", len(reference) == len(pairs)
          and not wrong, wrong[:10])


def gbk():
    pairs = [bytes([lead, trail]) for lead in range(0x81, 0xFF)
             for trail in range(0x40, 0xFF) if trail != 0x7F]
    rows = internal_rows("gbk", [pair.hex() for pair in pairs])
    program = {pair: row["char"] or None for pair, row in zip(pairs, rows)}
    agree = [pair for pair in pairs if program[pair] == python(pair, "gbk")]
    user_defined = {pair: char for pair, char in program.items()
                    if char is not None and python(pair, "gbk") is None}
    check("every other pair as Python's gbk decodes it",
          len(agree) + len(user_defined) == len(pairs), len(pairs) - len(agree))
    check("the pairs Python's gbk has none for: private-use code points",
          all(0xE000 <= ord(char) <= 0xF8FF for char in user_defined.values()))
    own = sorted(pair.hex().upper() for pair, char in user_defined.items()
                 if python(pair, "gb18030") != char)
    check(f"{len(user_defined)} private-use code points, each Python's gb18030's but where "
          "GB 18030 has a character of its own",
          len(user_defined) == 2149 and len(own) == 81 and own[:2] == ["A2E3", "A8BF"]
          and all(not 0xE000 <= ord(python(bytes.fromhex(p), "gb18030")) <= 0xF8FF for p in own),
          (len(user_defined), len(own), own[:5]))
    singles = internal_rows("gbk", [f"{byte:02x}" for byte in range(0x80)] + ["80", "ff"])
    check("single bytes: ASCII, 0x80 the euro sign, 0xFF U+F8F5",
          [row["char"] for row in singles] == [chr(b) for b in range(0x80)] + ["\u20ac", "\uf8f5"])

    # Every code point of the BMP as text: the bytes Python's gbk gives it, or those of
    # its private-use place above.
    points = [c for c in range(0x10000) if not 0xD800 <= c <= 0xDFFF and c not in SKIPPED]
    rows = csv_rows(["--charset=gbk"], "".join(map(chr, points)).encode())
    got = {ord(row["char"]): row["internal"] for row in rows}
    places = {char: pair for pair, char in user_defined.items()}
    places.update({"\u20ac": b"\x80", "\uf8f5": b"\xff"})

    def expected(c):
        if chr(c) in places:
            return hex_of(places[chr(c)])
        try:
            return hex_of(chr(c).encode("gbk"))
        except UnicodeEncodeError:
            return ""
    wrong = [hex(c) for c in points if got.get(c) != expected(c)]
    check(f"{len(points)} code points of the BMP as text", not wrong, wrong[:10])


def main():
    gbk()
    gb18030()
    finish()


if __name__ == "__main__":
    main()
