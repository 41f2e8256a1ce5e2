#!/usr/bin/env python3
"""Writes core/data/Cp936TableData.inc, the code page 936 tables of core/Cp936.cpp.

Input:  Python's own "gbk" codec, and the rules below for where Windows' code
        page 936 (as ICU's windows-936 converter has it) differs from that codec:
        - the single bytes 0x80 (U+20AC, the euro sign) and 0xFF (U+F8F5);
        - USER_DEFINED_AREAS, the three user-defined areas, which take the private
          use code points from U+E000 on, area by area, in byte order;
        - every other pair the codec leaves undefined (gaps in the symbol rows
          A2-A9, D7FA-D7FE, FE50-FEA0), which takes the private use code points
          that follow, in byte order.
        After these, every two-byte sequence with a lead byte 0x81-0xFE and a
        trail byte 0x40-0xFE other than 0x7F is a character. Checked: every
        character has one byte sequence, so there are no one-way (fallback)
        entries to decide on, and wherever the codec encodes a character at
        all, it gives the table's bytes.
        Python's "gb2312" codec, for which byte pairs are GB2312: its characters
        are those of the table at the same bytes, but for GB2312_DIFFERENCES,
        the two where that codec keeps the older mapping and code page 936 (as
        GB 18030) has the one in use.
Output: core/data/Cp936TableData.inc (or the path given as the first argument):
        - kPairCharacters: the character of each two-byte sequence, 191 trail
          bytes 0x40-0xFE per lead byte 0x81-0xFE, 0 where there is none;
        - kByte80Character, kByteFFCharacter: the two single bytes above ASCII;
        - kBlockOfCodePoints and kBlockCodes: the bytes of each BMP code point
          from U+0080 on in blocks of 256 code points, the block of code point
          c being kBlockOfCodePoints[c >> 8]; block 0 is empty. A code is
          lead << 8 | trail, the single byte itself for 0x80 and 0xFF, or 0 for
          none.
        - kGb2312Positions: for each GB2312 area 1-94, the positions 1-94 that
          hold a character, position p as bit p - 1 of two 64-bit words.
        Same input, same bytes.

Run from the project root: tools/make_cp936_table.py; --check compares
instead of writing and exits 1 on any difference.
"""
import sys

from generated_file import parse_arguments, write_or_check

FIRST_LEAD, LAST_LEAD = 0x81, 0xFE
FIRST_TRAIL, LAST_TRAIL = 0x40, 0xFE
NO_TRAIL = 0x7F
SINGLE_BYTES = {0x80: 0x20AC, 0xFF: 0xF8F5}
# (lead bytes, trail bytes), each inclusive.
USER_DEFINED_AREAS = [
    ((0xAA, 0xAF), (0xA1, 0xFE)),
    ((0xF8, 0xFE), (0xA1, 0xFE)),
    ((0xA1, 0xA7), (0x40, 0xA0)),
]
FIRST_PRIVATE_USE, LAST_PRIVATE_USE = 0xE000, 0xE864
# Byte pair: (the gb2312 codec's character, code page 936's character).
GB2312_DIFFERENCES = {
    b"\xA1\xA4": (0x30FB, 0x00B7),  # 0104, the middle dot
    b"\xA1\xAA": (0x2015, 0x2014),  # 0110, the dash
}
GB2312_AREAS = 94
GB2312_CHARACTERS = 7445
BLOCK_SIZE = 256
VALUES_PER_LINE = 8


def trail_bytes(first=FIRST_TRAIL, last=LAST_TRAIL):
    return [t for t in range(first, last + 1) if t != NO_TRAIL]


def codec_character(pair):
    try:
        return ord(pair.decode("gbk"))
    except UnicodeDecodeError:
        return None


def pair_characters():
    """Returns {pair bytes: code point} for every two-byte sequence."""
    characters = {}
    for lead in range(FIRST_LEAD, LAST_LEAD + 1):
        for trail in trail_bytes():
            pair = bytes([lead, trail])
            character = codec_character(pair)
            if character is not None:
                characters[pair] = character
    private_use = FIRST_PRIVATE_USE
    for (first_lead, last_lead), (first_trail, last_trail) in USER_DEFINED_AREAS:
        for lead in range(first_lead, last_lead + 1):
            for trail in trail_bytes(first_trail, last_trail):
                pair = bytes([lead, trail])
                if pair in characters:
                    sys.exit(f"user-defined {pair.hex()} is already {characters[pair]:04X}")
                characters[pair] = private_use
                private_use += 1
    for lead in range(FIRST_LEAD, LAST_LEAD + 1):
        for trail in trail_bytes():
            pair = bytes([lead, trail])
            if pair not in characters:
                characters[pair] = private_use
                private_use += 1
    if private_use != LAST_PRIVATE_USE + 1:
        sys.exit(f"private use ends at {private_use - 1:04X}, expected {LAST_PRIVATE_USE:04X}")
    return characters


def codes_by_code_point(characters):
    """Returns {code point: code} for every code point above ASCII."""
    codes = {character: byte for byte, character in SINGLE_BYTES.items()}
    for pair, character in characters.items():
        if character in codes:
            sys.exit(f"U+{character:04X} has two byte sequences")
        codes[character] = pair[0] << 8 | pair[1]
    for code_point in range(0x80, 0x10000):
        if 0xD800 <= code_point <= 0xDFFF:
            continue
        try:
            encoded = chr(code_point).encode("gbk")
        except UnicodeEncodeError:
            continue
        if int.from_bytes(encoded, "big") != codes.get(code_point):
            sys.exit(f"the codec encodes U+{code_point:04X} as {encoded.hex()}")
    return codes


def gb2312_positions(characters):
    """Returns, for each area, the bit mask of its positions that hold a character."""
    masks = []
    count = 0
    for area in range(1, GB2312_AREAS + 1):
        mask = 0
        for position in range(1, GB2312_AREAS + 1):
            pair = bytes([0xA0 + area, 0xA0 + position])
            try:
                character = ord(pair.decode("gb2312"))
            except UnicodeDecodeError:
                continue
            expected = GB2312_DIFFERENCES.get(pair, (character, character))
            if (character, characters[pair]) != expected:
                sys.exit(f"gb2312 {pair.hex()} is {character:04X}, code page 936 has"
                         f" {characters[pair]:04X}")
            mask |= 1 << (position - 1)
            count += 1
        masks.append(mask)
    if count != GB2312_CHARACTERS:
        sys.exit(f"GB2312 has {count} characters, expected {GB2312_CHARACTERS}")
    return masks


def array_lines(values, row_length, row_comment):
    """Rows of row_length values, each under a comment line, VALUES_PER_LINE to a line."""
    lines = []
    for row_start in range(0, len(values), row_length):
        lines.append(f"    // {row_comment(row_start // row_length)}")
        row = values[row_start:row_start + row_length]
        lines += ["    " + " ".join(f"0x{v:04X}," for v in row[start:start + VALUES_PER_LINE])
                  for start in range(0, len(row), VALUES_PER_LINE)]
    return lines


def render():
    characters = pair_characters()
    codes = codes_by_code_point(characters)

    trail_count = LAST_TRAIL - FIRST_TRAIL + 1
    pair_values = [characters.get(bytes([lead, trail]), 0)
                   for lead in range(FIRST_LEAD, LAST_LEAD + 1)
                   for trail in range(FIRST_TRAIL, LAST_TRAIL + 1)]
    lead_count = LAST_LEAD - FIRST_LEAD + 1

    block_of = [0] * (0x10000 // BLOCK_SIZE)
    block_values = [0] * BLOCK_SIZE
    block_starts = [None]
    for high in range(len(block_of)):
        block = [codes.get(high * BLOCK_SIZE + low, 0) for low in range(BLOCK_SIZE)]
        if any(block):
            block_of[high] = len(block_starts)
            block_starts.append(high * BLOCK_SIZE)
            block_values += block

    lines = [
        "// Generated by tools/make_cp936_table.py; do not edit.",
        "// Windows' code page 936 both ways: every two-byte sequence's character, and every",
        "// BMP code point's bytes.",
        "",
        f"inline constexpr unsigned char kFirstLeadByte = 0x{FIRST_LEAD:02X};",
        f"inline constexpr unsigned char kLastLeadByte = 0x{LAST_LEAD:02X};",
        f"inline constexpr unsigned char kFirstTrailByte = 0x{FIRST_TRAIL:02X};",
        f"inline constexpr unsigned char kLastTrailByte = 0x{LAST_TRAIL:02X};",
        f"inline constexpr char16_t kByte80Character = 0x{SINGLE_BYTES[0x80]:04X};",
        f"inline constexpr char16_t kByteFFCharacter = 0x{SINGLE_BYTES[0xFF]:04X};",
        "",
        "// The character of lead byte L and trail byte T at",
        "// (L - kFirstLeadByte) * (kLastTrailByte - kFirstTrailByte + 1) + T - kFirstTrailByte;",
        "// 0: none.",
        f"inline constexpr std::array<char16_t, {lead_count} * {trail_count}> kPairCharacters = {{",
    ]
    lines += array_lines(pair_values, trail_count, lambda row: f"lead 0x{FIRST_LEAD + row:02X}")
    lines += [
        "};",
        "",
        f"// The block of code points c to c + {BLOCK_SIZE - 1}, for c a multiple of {BLOCK_SIZE},"
        f" in kBlockCodes.",
        f"inline constexpr std::array<std::uint8_t, {len(block_of)}> kBlockOfCodePoints = {{",
    ]
    lines += ["    " + " ".join(f"{b}," for b in block_of[start:start + 16])
              for start in range(0, len(block_of), 16)]
    lines += [
        "};",
        "",
        "// The code of each code point: lead << 8 | trail, a single byte, or 0 for none.",
        f"inline constexpr std::array<std::uint16_t, {len(block_starts)} * {BLOCK_SIZE}>"
        f" kBlockCodes = {{",
    ]
    lines += array_lines(
        block_values, BLOCK_SIZE,
        lambda block: "none" if block_starts[block] is None else f"U+{block_starts[block]:04X}")
    lines += [
        "};",
        "",
        "// GB2312 within the pairs above: area A, position P (each 1-94) is the pair",
        "// 0xA0 + A, 0xA0 + P, and holds a character when bit (P - 1) % 64 of word",
        "// 2 * (A - 1) + (P - 1) / 64 is set.",
        f"inline constexpr std::array<std::uint64_t, {GB2312_AREAS} * 2> kGb2312Positions = {{",
    ]
    for area, mask in enumerate(gb2312_positions(characters), start=1):
        lines.append(f"    0x{mask & (1 << 64) - 1:016X}, 0x{mask >> 64:016X}, // area {area:02}")
    lines += ["};", ""]
    return "\n".join(lines).encode("ascii")


def main():
    check, path = parse_arguments("core/data/Cp936TableData.inc")
    write_or_check(path, render(), check)


if __name__ == "__main__":
    main()
