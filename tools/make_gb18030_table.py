#!/usr/bin/env python3
"""Writes core/data/Gb18030TableData.inc, the GB 18030-2022 tables of core/Gb18030.cpp.

Input:  /usr/share/i18n/charmaps/GB18030.gz from Debian's locales package (the
        C library's charmap, glibc 2.36 on Debian 12): every one-, two- and
        four-byte sequence of GB 18030 with its character. That charmap is GB
        18030-2005 with 24 of its private use mappings replaced (its own
        comment says so), so it is taken with the corrections below to make it
        GB 18030-2022:
        - SWAPPED_2022, the 18 characters whose mapping the 2022 edition
          changed: each two-byte sequence now has the standard character (the
          charmap agrees), and the private use code point it had in 2005 takes
          the four-byte sequence that was the standard character's in 2005
          (the charmap gives the private use code point no sequence and that
          sequence no character). Source: GB 18030-2022 as ICU 73.2 implements
          it (https://github.com/unicode-org/icu/pull/2430, gb18030.ucm:
          "<UE78D> \\x84\\x31\\x82\\x36 |0"), and the table of row FE of
          https://github.com/eisoch/irg/issues/53.
        - KEPT_PUA_2022, the six sequences of row FE for which the charmap
          gives a supplementary ideograph: GB 18030-2022 keeps them at the
          private use code points of 2005, and the ideographs keep the
          four-byte sequences that arithmetic gives them. Source: ICU's
          gb18030-2022.ucm ("<UE816> \\xFE\\x51 |0") and
          https://github.com/eisoch/irg/issues/27, where the move was proposed
          and closed.
        The charmap also holds a block of 22 supplementary characters twice
        (U+1F737-U+1F74C, identical lines); identical repeats are accepted.
        The code page 936 table of tools/make_cp936_table.py (Python's "gbk"
        codec with its rules), on which the two-byte part is built: the pairs
        where GB 18030-2022 has another character are listed, and each of them
        has, in code page 936, a private use code point of U+E76C-U+E864.
        Python's own "gb18030" codec, which is the 2000 edition: checked to
        differ from the result exactly at PYTHON_2000_DIFFERENCES (the 2005
        change of A8BC and the 18 of 2022), a second source for everything
        else.
        The GB 18030-2005 edition of the 18 (SOURCES_2005): each pair's line
        in the charmap's note on the mappings it replaced, and Python's codec
        for the pair and the four-byte sequence.
Output: core/data/Gb18030TableData.inc (or the path given as the first
        argument):
        - kFourByteBmpCodes: how many four-byte sequences 81 30 81 30 -
          84 31 A4 39 there are (39420), sequence b1 b2 b3 b4 being number
          ((b1 - 0x81) * 10 + b2 - 0x30) * 1260 + (b3 - 0x81) * 10 + b4 - 0x30;
          each is one BMP code point.
        - kFourByteRanges: the BMP four-byte sequences as ranges, each a first
          sequence number and its code point, the numbers up to the next
          range's first going to consecutive code points.
        - kPairDifferences: the two-byte sequences whose GB 18030-2022
          character is not code page 936's: pair (lead << 8 | trail), the GB
          18030 character, code page 936's character.
        - kEdition2005Swaps: the 18 pairs of code points that GB 18030-2005
          has the other way round from 2022: the bytes of the first in 2022
          are the second in 2005, and the other way round.
        Supplementary code points are arithmetic (U+10000 is 90 30 81 30, in
        sequence order) and are only checked against the charmap here.
        Same input, same bytes.

Run from the project root: tools/make_gb18030_table.py; --check compares
instead of writing and exits 1 on any difference, or 77 when the charmap is not
installed.
"""
import gzip
import os
import re
import sys

from generated_file import parse_arguments, write_or_check
from make_cp936_table import pair_characters

CHARMAP = "/usr/share/i18n/charmaps/GB18030.gz"
MISSING_INPUT = 77

FOUR_BYTE_BMP_CODES = 39420
FIRST_SUPPLEMENTARY_NUMBER = (0x90 - 0x81) * 12600  # 90 30 81 30, U+10000

# GB 18030-2022's changes: (pair, the 2005 edition's private use code point,
# the 2022 edition's character, the private use code point's 2022 four-byte
# sequence, which was the character's in 2005).
SWAPPED_2022 = [
    (0xA6D9, 0xE78D, 0xFE10, 0x84318236),
    (0xA6DA, 0xE78E, 0xFE12, 0x84318238),
    (0xA6DB, 0xE78F, 0xFE11, 0x84318237),
    (0xA6DC, 0xE790, 0xFE13, 0x84318239),
    (0xA6DD, 0xE791, 0xFE14, 0x84318330),
    (0xA6DE, 0xE792, 0xFE15, 0x84318331),
    (0xA6DF, 0xE793, 0xFE16, 0x84318332),
    (0xA6EC, 0xE794, 0xFE17, 0x84318333),
    (0xA6ED, 0xE795, 0xFE18, 0x84318334),
    (0xA6F3, 0xE796, 0xFE19, 0x84318335),
    (0xFE59, 0xE81E, 0x9FB4, 0x82359037),
    (0xFE61, 0xE826, 0x9FB5, 0x82359038),
    (0xFE66, 0xE82B, 0x9FB6, 0x82359039),
    (0xFE67, 0xE82C, 0x9FB7, 0x82359130),
    (0xFE6D, 0xE832, 0x9FB8, 0x82359131),
    (0xFE7E, 0xE843, 0x9FB9, 0x82359132),
    (0xFE90, 0xE854, 0x9FBA, 0x82359133),
    (0xFEA0, 0xE864, 0x9FBB, 0x82359134),
]
# The GB 18030-2005 edition of the same 18, each from two sources that the
# generator reads and checks: the charmap keeps the 2005 mapping of each pair
# as a comment line ("% <UE78D>     /xa6/xd9         <Private Use>", in its
# note on the 24 private use mappings it replaced, from its line 57237 in glibc
# 2.36); and Python's gb18030 codec, the 2000 edition, which the 2005 one left
# unchanged at these places, decodes the pair to the private use code point and
# the four-byte sequence to the character. The key is the pair; the value is the
# charmap's comment line, as it must appear there.
SOURCES_2005 = {
    0xA6D9: "% <UE78D>     /xa6/xd9         <Private Use>",
    0xA6DA: "% <UE78E>     /xa6/xda         <Private Use>",
    0xA6DB: "% <UE78F>     /xa6/xdb         <Private Use>",
    0xA6DC: "% <UE790>     /xa6/xdc         <Private Use>",
    0xA6DD: "% <UE791>     /xa6/xdd         <Private Use>",
    0xA6DE: "% <UE792>     /xa6/xde         <Private Use>",
    0xA6DF: "% <UE793>     /xa6/xdf         <Private Use>",
    0xA6EC: "% <UE794>     /xa6/xec         <Private Use>",
    0xA6ED: "% <UE795>     /xa6/xed         <Private Use>",
    0xA6F3: "% <UE796>     /xa6/xf3         <Private Use>",
    0xFE59: "% <UE81E>     /xfe/x59         <Private Use>",
    0xFE61: "% <UE826>     /xfe/x61         <Private Use>",
    0xFE66: "% <UE82B>     /xfe/x66         <Private Use>",
    0xFE67: "% <UE82C>     /xfe/x67         <Private Use>",
    0xFE6D: "% <UE832>     /xfe/x6d         <Private Use>",
    0xFE7E: "% <UE843>     /xfe/x7e         <Private Use>",
    0xFE90: "% <UE854>     /xfe/x90         <Private Use>",
    0xFEA0: "% <UE864>     /xfe/xa0         <Private Use>",
}
# (pair, its private use code point in 2005 and 2022, the charmap's character).
KEPT_PUA_2022 = [
    (0xFE51, 0xE816, 0x20087),
    (0xFE52, 0xE817, 0x20089),
    (0xFE53, 0xE818, 0x200CC),
    (0xFE6C, 0xE831, 0x215D7),
    (0xFE76, 0xE83B, 0x2298F),
    (0xFE91, 0xE855, 0x241FE),
]
# Sequence: (Python's gb18030 codec, GB 18030-2022), where they differ.
PYTHON_2000_DIFFERENCES = {
    bytes.fromhex("a8bc"): (0xE7C7, 0x1E3F),  # the 2005 edition's change
    bytes.fromhex("8135f437"): (0x1E3F, 0xE7C7),
}
for _pair, _pua, _character, _four in SWAPPED_2022:
    PYTHON_2000_DIFFERENCES[_pair.to_bytes(2, "big")] = (_pua, _character)
    PYTHON_2000_DIFFERENCES[_four.to_bytes(4, "big")] = (_character, _pua)

CP936_FIRST_DIFFERENT, CP936_LAST_DIFFERENT = 0xE76C, 0xE864
LINE = re.compile(r"^<U([0-9A-F]+)>(?:\.\.<U([0-9A-F]+)>)?\s+((?:/x[0-9a-f]{2})+)\s")
VALUES_PER_LINE = 4


def number_of(sequence):
    b1, b2, b3, b4 = sequence
    return ((b1 - 0x81) * 10 + b2 - 0x30) * 1260 + (b3 - 0x81) * 10 + b4 - 0x30


def sequence_of(number):
    b4 = 0x30 + number % 10
    number //= 10
    b3 = 0x81 + number % 126
    number //= 126
    b2 = 0x30 + number % 10
    b1 = 0x81 + number // 10
    return bytes([b1, b2, b3, b4])


def read_charmap():
    """Returns {byte sequence: code point} from the charmap."""
    characters = {}
    with gzip.open(CHARMAP, "rt", encoding="ascii") as f:
        lines = iter(f)
        for line in lines:
            if line.startswith("CHARMAP"):
                break
        for line in lines:
            if line.startswith("END CHARMAP"):
                break
            match = LINE.match(line)
            if not match:
                continue
            first = int(match[1], 16)
            last = int(match[2], 16) if match[2] else first
            sequence = bytes(int(x, 16) for x in match[3].split("/x")[1:])
            if first != last and len(sequence) != 4:
                sys.exit(f"range U+{first:04X}.. of {len(sequence)} bytes")
            for code_point in range(first, last + 1):
                if characters.get(sequence, code_point) != code_point:
                    sys.exit(f"{sequence.hex()} is U+{characters[sequence]:04X} and"
                             f" U+{code_point:04X}")
                characters[sequence] = code_point
                if len(sequence) == 4:
                    sequence = sequence_of(number_of(sequence) + 1)
    return characters


def gb18030_2022():
    """Returns {byte sequence: code point} for every two-byte and BMP four-byte sequence."""
    characters = read_charmap()
    code_points = set(characters.values())
    for pair, pua, character, four in SWAPPED_2022:
        pair, four = pair.to_bytes(2, "big"), four.to_bytes(4, "big")
        if characters.get(pair) != character or four in characters or pua in code_points:
            sys.exit(f"the charmap does not have {pair.hex()} as the 2022 edition's"
                     f" U+{character:04X} with {four.hex()} free")
        characters[four] = pua
    for pair, pua, ideograph in KEPT_PUA_2022:
        pair = pair.to_bytes(2, "big")
        four = sequence_of(FIRST_SUPPLEMENTARY_NUMBER + ideograph - 0x10000)
        if characters.get(pair) != ideograph or four in characters or pua in code_points:
            sys.exit(f"the charmap does not have {pair.hex()} as U+{ideograph:04X}"
                     f" with {four.hex()} free")
        characters[pair] = pua
        characters[four] = ideograph

    for sequence, code_point in characters.items():
        if len(sequence) == 4 and code_point > 0xFFFF:
            number = number_of(sequence) - FIRST_SUPPLEMENTARY_NUMBER
            if number != code_point - 0x10000:
                sys.exit(f"{sequence.hex()} is U+{code_point:04X}, not by arithmetic")
        elif len(sequence) not in (1, 2, 4) or len(sequence) == 1 and sequence[0] != code_point:
            sys.exit(f"{sequence.hex()} is U+{code_point:04X}")
    table = {s: c for s, c in characters.items() if len(s) != 1 and c <= 0xFFFF}
    pairs = [s for s in table if len(s) == 2]
    if len(pairs) != 126 * 190:
        sys.exit(f"{len(pairs)} two-byte sequences, expected {126 * 190}")
    numbers = sorted(number_of(s) for s in table if len(s) == 4)
    if numbers != list(range(FOUR_BYTE_BMP_CODES)):
        sys.exit("the BMP four-byte sequences are not 81308130-8431A439, each once")
    expected = [c for c in range(0x80, 0x10000) if not 0xD800 <= c <= 0xDFFF]
    if sorted(table.values()) != expected:
        sys.exit("the sequences are not every BMP code point above ASCII, each once")
    return table


def read_charmap_comments():
    """Returns the comment lines of the charmap, right spaces stripped."""
    with gzip.open(CHARMAP, "rt", encoding="ascii") as f:
        return {line.rstrip() for line in f if line.startswith("%")}


def edition_2005_swaps():
    """Returns [(2022 character, 2005 private use code point, pair, four-byte sequence)],
    each checked against the charmap's comment and Python's codec."""
    comments = read_charmap_comments()
    if sorted(SOURCES_2005) != sorted(pair for pair, *_ in SWAPPED_2022):
        sys.exit("SOURCES_2005 names other pairs than SWAPPED_2022")
    swaps = []
    for pair, pua, character, four in SWAPPED_2022:
        source = SOURCES_2005[pair]
        expected = f"% <U{pua:04X}>"
        if source not in comments or not source.startswith(expected) or \
                f"/x{pair >> 8:02x}/x{pair & 0xFF:02x}" not in source:
            sys.exit(f"the charmap has no comment {source!r} for {pair:04X} as U+{pua:04X}")
        pair_bytes, four_bytes = pair.to_bytes(2, "big"), four.to_bytes(4, "big")
        if pair_bytes.decode("gb18030") != chr(pua) or four_bytes.decode("gb18030") != chr(character):
            sys.exit(f"Python's gb18030 has not {pair:04X} as U+{pua:04X}"
                     f" and {four:08X} as U+{character:04X}")
        swaps.append((character, pua, pair, four))
    return swaps


def check_python_codec(table):
    for sequence, code_point in table.items():
        try:
            python = ord(sequence.decode("gb18030"))
        except UnicodeDecodeError:
            python = None
        expected = PYTHON_2000_DIFFERENCES.get(sequence, (code_point, code_point))
        if (python, code_point) != expected:
            sys.exit(f"Python's gb18030 codec has {sequence.hex()} as"
                     f" {python and f'U+{python:04X}'}, the table U+{code_point:04X}")


def pair_differences(table):
    """Returns [(pair, GB 18030 code point, code page 936 code point)] where they differ."""
    cp936 = pair_characters()
    differences = []
    for sequence in sorted(s for s in table if len(s) == 2):
        code_point, cp936_code_point = table[sequence], cp936[sequence]
        if code_point == cp936_code_point:
            continue
        if not CP936_FIRST_DIFFERENT <= cp936_code_point <= CP936_LAST_DIFFERENT:
            sys.exit(f"code page 936 has {sequence.hex()} as U+{cp936_code_point:04X}")
        differences.append((sequence[0] << 8 | sequence[1], code_point, cp936_code_point))
    return differences


def ranges(table):
    """Returns [(first sequence number, its code point)] of the BMP four-byte sequences."""
    by_number = sorted((number_of(s), c) for s, c in table.items() if len(s) == 4)
    starts = []
    for number, code_point in by_number:
        if not starts or code_point != by_number[number - 1][1] + 1:
            starts.append((number, code_point))
    return starts


def value_lines(values):
    return ["    " + " ".join(values[start:start + VALUES_PER_LINE])
            for start in range(0, len(values), VALUES_PER_LINE)]


def render():
    table = gb18030_2022()
    check_python_codec(table)
    differences = pair_differences(table)
    starts = ranges(table)
    lines = [
        "// Generated by tools/make_gb18030_table.py; do not edit.",
        "// GB 18030-2022 beyond code page 936: the BMP code points of the four-byte",
        "// sequences, and the two-byte sequences whose character is not code page 936's.",
        "",
        f"inline constexpr int kFourByteBmpCodes = {FOUR_BYTE_BMP_CODES};",
        f"inline constexpr char16_t kFirstDifferentCp936Character = 0x{CP936_FIRST_DIFFERENT:04X};",
        f"inline constexpr char16_t kLastDifferentCp936Character = 0x{CP936_LAST_DIFFERENT:04X};",
        "",
        "// {first sequence number, its code point}; the numbers up to the next range's",
        "// first (kFourByteBmpCodes after the last) go to consecutive code points.",
        f"inline constexpr std::array<FourByteRange, {len(starts)}> kFourByteRanges = {{{{",
    ]
    lines += value_lines([f"{{{n}, 0x{c:04X}}}," for n, c in starts])
    lines += [
        "}};",
        "",
        "// {lead << 8 | trail, GB 18030-2022's character, code page 936's character}.",
        f"inline constexpr std::array<PairDifference, {len(differences)}> kPairDifferences = {{{{",
    ]
    lines += value_lines([f"{{0x{p:04X}, 0x{g:04X}, 0x{c:04X}}}," for p, g, c in differences])
    swaps = edition_2005_swaps()
    lines += [
        "}};",
        "",
        "// GB 18030-2005: {GB 18030-2022's character, the 2005 edition's private use code",
        "// point at its pair}; in 2005 each had the other's bytes. Sources: the C library's",
        "// charmap (its note on the mappings it replaced) and Python's gb18030 codec.",
        f"inline constexpr std::array<Edition2005Swap, {len(swaps)}> kEdition2005Swaps = {{{{",
    ]
    lines += [f"    {{0x{c:04X}, 0x{u:04X}}}, // {p:04X}, {f:08X}" for c, u, p, f in swaps]
    lines += ["}};", ""]
    return "\n".join(lines).encode("ascii")


def main():
    check, path = parse_arguments("core/data/Gb18030TableData.inc")
    if not os.path.exists(CHARMAP):
        print(f"{CHARMAP} is not installed (Debian package locales)")
        sys.exit(MISSING_INPUT if check else 1)
    write_or_check(path, render(), check)


if __name__ == "__main__":
    main()
