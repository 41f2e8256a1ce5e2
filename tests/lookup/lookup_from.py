#!/usr/bin/env python3
"""gbcode-lookup --from decoding against Python's codecs and the C library's iconv, over
every byte sequence of each set's form: every byte 00-7F, 80 and FF, every lead byte
81-FE with every byte 40-FF, and for GB 18030 every four bytes 81-FE 30-39 81-FE 30-39.
All of them in one text, --convert --errors=escape writes each character in UTF-8 and
each bad sequence as \\xNN escapes: the output must be, sequence by sequence, what the
references decode it to, or, for a sequence they refuse, the escapes of its bad bytes,
a byte after a stray lead byte that cannot continue it read anew; and each bad
sequence is named once on standard error.

The known disagreements, each checked to be what it is:
- GB2312, A1A4 and A1AA: the program has code page 936's U+00B7 and U+2014 (GB 18030's
  too); Python's gb2312 and iconv's have U+30FB and U+2015.
- GBK, 80 and FF: the program has code page 936's euro sign and U+F8F5; Python's gbk and
  iconv have no character there (iconv has the euro sign at 80).
- GBK, the user-defined areas and the other pairs GBK leaves empty: the program has code
  page 936's private-use code points, each the one Python's gb18030 gives the pair but
  for the pairs where GB 18030 put a character of its own; Python's gbk and iconv none.
- GB 18030-2022 against iconv (glibc 2.36): the 18 four-byte sequences of the private
  use code points that the 2022 edition moved there, which iconv refuses; and FE51,
  FE52, FE53, FE6C, FE76, FE91, private-use code points in both editions, which iconv
  has as ideographs of the second plane.
- GB 18030-2005 against Python's gb18030 (the 2000 edition): A8BC and 81 35 F4 37, which
  the 2005 edition swapped (U+1E3F and U+E7C7).
- GB 18030-2022 against Python: the 18 swaps of the 2022 edition, the pairs of the
  characters U+FE10-U+FE19 and U+9FB4-U+9FBB, and the four-byte sequences of the
  private-use code points that the pairs had in 2005.

Usage: lookup_from.py PROGRAM
"""
import ctypes
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from gb_sets import GLIBC_PLANE_2, SWAPS_2022, Reading, cp936_private_use, python  # noqa: E402
from program_run import ENGLISH, check, finish  # noqa: E402

PROGRAM = sys.argv[1]

class Iconv:
    """The C library's iconv(3), a sequence at a time."""
    libc = ctypes.CDLL(None, use_errno=True)
    libc.iconv_open.restype = ctypes.c_void_p
    libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
    libc.iconv.restype = ctypes.c_size_t
    libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p),
                           ctypes.POINTER(ctypes.c_size_t), ctypes.POINTER(ctypes.c_char_p),
                           ctypes.POINTER(ctypes.c_size_t)]

    def __init__(self, source):
        self.descriptor = self.libc.iconv_open(b"UTF-32LE", source.encode())
        self.out = ctypes.create_string_buffer(64)

    def decode(self, data):
        """The text of the whole sequence, or None when iconv refuses it or leaves some."""
        self.libc.iconv(self.descriptor, None, None, None, None)
        source = ctypes.c_char_p(data)
        left = ctypes.c_size_t(len(data))
        target = ctypes.c_char_p(ctypes.addressof(self.out))
        room = ctypes.c_size_t(len(self.out))
        if self.libc.iconv(self.descriptor, ctypes.byref(source), ctypes.byref(left),
                           ctypes.byref(target), ctypes.byref(room)) == ctypes.c_size_t(-1).value:
            return None
        if left.value != 0:
            return None
        return self.out.raw[:len(self.out) - room.value].decode("utf-32-le")


def sequences(four_bytes):
    singles = [bytes([b]) for b in range(0x80)] + [b"\x80", b"\xff"]
    pairs = [bytes([lead, trail]) for lead in range(0x81, 0xFF) for trail in range(0x40, 0x100)]
    quads = []
    if four_bytes:
        quads = [bytes([a, b, c, d]) for a in range(0x81, 0xFF) for b in range(0x30, 0x3A)
                 for c in range(0x81, 0xFF) for d in range(0x30, 0x3A)]
    return singles + pairs + quads


def check_set(name, arguments, expected, first_bad, references):
    """Runs the program on every sequence; expected(sequence) is the character or None,
    first_bad the message of the first bad sequence. A sequence that is none is written
    as the program reads it (Reading): escapes for its bad bytes, and a byte after a stray
    lead byte that cannot continue it read anew."""
    all_sequences = sequences(name.startswith("GB 18030"))
    wanted = [expected(s) for s in all_sequences]
    reading = Reading({"GB2312": "gb2312", "GBK": "gbk", "GB 18030-2005": "gb18030-2005",
                       "GB 18030-2022": "gb18030"}[name])
    read = [reading.decode(s, "escape") if c is None else (c, 0)
            for s, c in zip(all_sequences, wanted)]
    result = subprocess.run([PROGRAM, *arguments, "--convert", "--errors=escape"],
                            input=b"".join(all_sequences), capture_output=True, env=ENGLISH)
    output = result.stdout.decode("utf-8", "surrogateescape")
    mismatches = []
    position = 0
    for sequence, (piece, _) in zip(all_sequences, read):
        if not output.startswith(piece, position):
            mismatches.append(f"{sequence.hex()}: wanted {piece!r}, got "
                              f"{output[position:position + 8]!r}")
            break
        position += len(piece)
    bad = sum(count for _, count in read)
    lines = result.stderr.decode().splitlines()
    check(f"{name}: every sequence as the references have it", not mismatches
          and position == len(output) and result.returncode == (1 if bad else 0),
          f"{mismatches} status {result.returncode}")
    check(f"{name}: each bad sequence named once, with its place",
          len(lines) == bad and lines[0] == "gbcode-lookup: standard input:" + first_bad,
          lines[:2])
    for reference, disagreements in references:
        differ = {s.hex() for s, c in zip(all_sequences, wanted) if reference(s) != c}
        check(f"{name}: differs from {reference.__name__} only where listed",
              differ == disagreements, sorted(differ - disagreements)[:8] +
              ["missing"] + sorted(disagreements - differ)[:8])


def main():
    iconv = {codec: Iconv(codec) for codec in ("GB2312", "GBK", "GB18030")}
    # GB2312: the pairs of Python's gb2312 codec, with code page 936's two characters.
    def gb2312(s):
        if len(s) == 1:
            return s.decode() if s[0] < 0x80 else None
        if python(s, "gb2312") is None:
            return None
        return python(s, "gbk")

    def python_gb2312(s):
        return python(s, "gb2312")

    def iconv_gb2312(s):
        return iconv["GB2312"].decode(s)

    # The byte 0A before them ends line 1.
    check_set("GB2312", ["--from=gb2312"], gb2312, "2:118: byte 80 is not GB2312 (byte offset 128)",
              [(python_gb2312, {"a1a4", "a1aa"}), (iconv_gb2312, {"a1a4", "a1aa"})])

    # GBK: Python's gbk, and code page 936's private-use code points where it has none.
    private_use = cp936_private_use()

    def gbk(s):
        if s == b"\x80":
            return "\u20ac"
        if s == b"\xff":
            return "\uf8f5"
        character = python(s, "gbk")
        return private_use.get(s) if character is None else character

    def python_gbk(s):
        return python(s, "gbk")

    def iconv_gbk(s):
        return iconv["GBK"].decode(s)

    user_defined = {s.hex() for s in private_use}
    check_set("GBK", ["--from=gbk"], gbk, "2:183: byte 81 is not GBK (byte offset 256)",
              [(python_gbk, user_defined | {"80", "ff"}), (iconv_gbk, user_defined | {"ff"})])

    # GB 18030-2005: Python's gb18030 with the 2005 edition's swap.
    def gb18030_2005(s):
        return {b"\xa8\xbc": "\u1e3f", b"\x81\x35\xf4\x37": "\ue7c7"}.get(s, python(s, "gb18030"))

    def python_gb18030(s):
        return python(s, "gb18030")

    check_set("GB 18030-2005", ["--from=gb18030", "--gb18030=2005"], gb18030_2005,
              "2:118: byte 80 is not GB 18030-2005 (byte offset 128)",
              [(python_gb18030, {"a8bc", "8135f437"})])

    # GB 18030-2022: the 2005 edition with the 18 swaps.
    swapped = {}
    for pair, (character, private_use, four) in SWAPS_2022.items():
        swapped[pair.to_bytes(2, "big")] = chr(character)
        swapped[bytes.fromhex(four)] = chr(private_use)

    def gb18030_2022(s):
        return swapped.get(s, gb18030_2005(s))

    def iconv_gb18030(s):
        return iconv["GB18030"].decode(s)

    moved = {four for _, _, four in SWAPS_2022.values()}
    check_set("GB 18030-2022", ["--from=gb18030"], gb18030_2022,
              "2:118: byte 80 is not GB 18030 (byte offset 128)",
              [(python_gb18030, {"a8bc", "8135f437"} | {s.hex() for s in swapped}),
               (iconv_gb18030, moved | {f"{pair:04x}" for pair in GLIBC_PLANE_2})])
    finish()


if __name__ == "__main__":
    main()
