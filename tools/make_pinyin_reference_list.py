#!/usr/bin/env python3
"""Writes core/data/PinyinReferenceListData.inc, the built-in pinyin reference list.

Input:  /usr/share/unicode/Unihan_Readings.txt.bz2 from Debian's unicode-data
        package (Unihan 15.0), fields kMandarin, kHanyuPinyin, kXHC1983,
        kHanyuPinlu and kTGHZ2013; Python's "gb2312" codec to turn codes into
        characters.
Output: core/data/PinyinReferenceListData.inc (or the path given as the first
        argument): one C++ array, kPinyinReferenceList, of the 4539 rows in
        display order, one row per line, characters written as GB2312 byte
        escapes. Same input, same bytes.

How the characters are placed:
- Areas 16-55 (1601-4074 without 2152) are already in pinyin order, so they
  keep GB2312's order, except that 2380 moves after 2381. Each character takes,
  among its readings that are headers, the first (kMandarin first, then the
  other fields in the order above) that keeps the syllables non-decreasing
  along that sequence and still leaves every later character a reading that
  fits.
- Areas 56-87 (without the code table's 42 absent codes) go under the first
  reading of kMandarin, except for the characters of OVERRIDES; those read
  "RU" or later are left out, because the list ends inside the "RU" section,
  after 4074.
Syllables are compared in capitals without tone marks; u-umlaut is written U.

Run from the project root: tools/make_pinyin_reference_list.py; --check
compares instead of writing and exits 1 on any difference, or 77 when the
Unihan file is not installed.
"""
import bz2
import os
import sys
import unicodedata

from generated_file import parse_arguments, write_or_check
from make_code_table import ABSENT_CODES  # the codes the code table leaves out

UNIHAN = "/usr/share/unicode/Unihan_Readings.txt.bz2"
FIELDS = ["kMandarin", "kHanyuPinyin", "kXHC1983", "kHanyuPinlu", "kTGHZ2013"]
MISSING_INPUT = 77

HEADERS = """
A AI AN ANG AO BA BAI BAN BANG BAO BEI BEN BENG BI BIAN BIAO BIE BIN BING BO BU
CA CAI CAN CANG CAO CE CEN CENG CHA CHAI CHAN CHANG CHAO CHE CHEN CHENG CHI CHONG
CHOU CHU CHUAI CHUAN CHUANG CHUI CHUN CHUO CI CONG COU CU CUAN CUI CUN CUO DA DAI
DAN DANG DAO DE DENG DI DIA DIAN DIAO DIE DING DIU DONG DOU DU DUAN DUI DUN DUO E
EI EN ER FA FAN FANG FEI FEN FENG FOU FU GA GAI GAN GANG GAO GE GEI GEN GENG GONG
GOU GU GUA GUAI GUAN GUANG GUI GUN GUO HA HAI HAN HANG HAO HE HEI HEN HENG HONG
HOU HU HUA HUAI HUAN HUANG HUI HUN HUO JI JIA JIAN JIANG JIAO JIE JIN JING JIONG
JIU JU JUAN JUE JUN KA KAI KAN KANG KAO KE KEN KENG KONG KOU KU KUA KUAI KUAN
KUANG KUI KUN KUO LA LAI LAN LANG LAO LE LEI LENG LI LIA LIAN LIANG LIAO LIE LIN
LING LIU LONG LOU LU LUAN LUE LUN LUO M MA MAI MAN MANG MAO ME MEI MEN MENG MI
MIAN MIAO MIE MIN MING MIU MO MOU MU NA NAI NAN NANG NAO NE NEI NEN NENG NG NI
NIAN NIANG NIAO NIE NIN NING NIU NONG NOU NU NUAN NUE NUO O OU PA PAI PAN PANG
PAO PEI PEN PENG PI PIAN PIAO PIE PIN PING PO POU PU QI QIA QIAN QIANG QIAO QIE
QIN QING QIONG QIU QU QUAN QUE QUN RAN RANG RAO RE REN RENG RI RONG ROU RU
""".split()

# Sections that hold no character of areas 16-55.
LATE_ONLY_SECTIONS = ["CEN", "DIA", "EI", "M", "NG", "NOU"]

# Areas 16-55: the list ends after 4074; 2152 is left out, and 2380 stands
# after 2381 (it goes to "FU": there is no "FO" section).
LAST_CODE = 4074
DROPPED_CODE = 2152
MOVED_CODE, MOVED_AFTER = 2380, 2381

# Areas 56-87: characters whose first kMandarin reading is not where the list
# puts them. Each is one of the character's Unihan readings.
OVERRIDES = {"吖": "A", "腌": "A", "呒": "M", "嗯": "NG", "嗲": "DIA"}


LONG_HEADER = 5
HEADER_PADDING = " " * 8
ENTRY_GAP = " " * 8
EMPTY_ROW_AFTER = "AO"
ROW_COUNT = 4539
ENTRY_COUNT = 4269
LATE_ENTRY_COUNT = 1940


def syllable(reading):
    """ "lǜ" -> "LU": tone marks and the umlaut are combining marks after NFD."""
    decomposed = unicodedata.normalize("NFD", reading)
    return "".join(c for c in decomposed if not unicodedata.combining(c)).upper()


def field_readings(value):
    """Readings of one field value, in order: "10140.030:fú,bó" -> fú, bó;
    "fǒu(230)" -> fǒu."""
    for token in value.split():
        for reading in token.rsplit(":", 1)[-1].split(","):
            yield reading.split("(", 1)[0]


def read_unihan(path):
    """Character -> {field: [syllable, ...]} for the fields in FIELDS."""
    table = {}
    with bz2.open(path, "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            point, field, value = line.rstrip("\n").split("\t")
            if field in FIELDS:
                char = chr(int(point[2:], 16))
                table.setdefault(char, {})[field] = [syllable(r) for r in field_readings(value)]
    return table


def char_of(code):
    return bytes([code // 100 + 160, code % 100 + 160]).decode("gb2312")


def codes_of_areas(first, last):
    return [a * 100 + p for a in range(first, last + 1) for p in range(1, 95)]


def header_readings(fields):
    """The character's distinct readings that are headers, kMandarin first."""
    result = []
    for field in FIELDS:
        for s in fields.get(field, []):
            if s in HEADERS and s not in result:
                result.append(s)
    return result


def place_level_one(unihan):
    """Areas 16-55 in list order, each with its section: [(code, syllable)]."""
    codes = [c for c in codes_of_areas(16, 55) if c <= LAST_CODE and c != DROPPED_CODE]
    moved = codes.index(MOVED_CODE)
    codes[moved : moved + 2] = [MOVED_AFTER, MOVED_CODE]
    choices = [header_readings(unihan.get(char_of(c), {})) for c in codes]

    # ceiling[k]: the highest syllable character k may take so that characters
    # k+1... can still follow in non-decreasing order.
    ceiling = [None] * len(codes)
    limit = HEADERS[-1]
    for k in range(len(codes) - 1, -1, -1):
        ceiling[k] = limit
        fitting = [s for s in choices[k] if s <= limit]
        if not fitting:
            sys.exit(f"{codes[k]}: no reading fits the order of areas 16-55")
        limit = max(fitting)

    placed = []
    floor = HEADERS[0]
    for code, readings, top in zip(codes, choices, ceiling):
        floor = next(s for s in readings if floor <= s <= top)
        placed.append((code, floor))
    return placed


def place_level_two(unihan):
    """Areas 56-87 up to the "RU" section: [(code, syllable)] in code order."""
    placed = []
    for code in codes_of_areas(56, 87):
        if code in ABSENT_CODES:
            continue
        char = char_of(code)
        fields = unihan.get(char, {})
        if char in OVERRIDES:
            s = OVERRIDES[char]
            if s not in {r for readings in fields.values() for r in readings}:
                sys.exit(f"{code}: {s} is not one of its readings")
        elif "kMandarin" in fields:
            s = fields["kMandarin"][0]
        else:
            sys.exit(f"{code}: no kMandarin reading")
        if s >= HEADERS[-1]:
            continue
        if s not in HEADERS:
            sys.exit(f"{code}: {s} is not a header")
        placed.append((code, s))
    return placed


def build_rows(unihan):
    level_one = place_level_one(unihan)
    level_two = place_level_two(unihan)
    if len(level_two) != LATE_ENTRY_COUNT:
        sys.exit(f"{len(level_two)} characters of areas 56-87, expected {LATE_ENTRY_COUNT}")
    sections = {h: [] for h in HEADERS}
    for code, s in level_one + level_two:
        sections[s].append(code)
    early = {s for _, s in level_one}
    for h in HEADERS:
        if not sections[h]:
            sys.exit(f"section {h} is empty")
        if (h in early) == (h in LATE_ONLY_SECTIONS):
            sys.exit(f"section {h}: wrong mix of areas 16-55 and 56-87")

    rows = []
    for h in HEADERS:
        rows.append(h + HEADER_PADDING if len(h) == LONG_HEADER else h)
        for code in sections[h]:
            rows.append(char_of(code).encode("gb2312") + f"{ENTRY_GAP}{code:04d}".encode("ascii"))
        if h == EMPTY_ROW_AFTER:
            rows.append("")
    entries = sum(isinstance(r, bytes) for r in rows)
    if len(rows) != ROW_COUNT or entries != ENTRY_COUNT:
        sys.exit(f"{len(rows)} rows with {entries} entries, expected {ROW_COUNT}, {ENTRY_COUNT}")
    return rows


def literal(row):
    if isinstance(row, str):
        return f'"{row}"'
    # The character's two bytes are escaped; the blank after them ends the escape.
    return '"' + "".join(f"\\x{b:02X}" for b in row[:2]) + row[2:].decode("ascii") + '"'


def render(unihan):
    rows = build_rows(unihan)
    lines = [
        "// Generated by tools/make_pinyin_reference_list.py from Unihan; do not edit.",
        "// Rows in display order; characters are GB2312 bytes.",
        "",
        f"inline constexpr std::array<std::string_view, {len(rows)}> kPinyinReferenceList = {{",
    ]
    lines += [f"    {literal(r)}," for r in rows]
    lines += ["};", ""]
    return "\n".join(lines).encode("ascii")


def main():
    check, path = parse_arguments("core/data/PinyinReferenceListData.inc")
    if not os.path.exists(UNIHAN):
        print(f"{UNIHAN} not found: install the unicode-data package", file=sys.stderr)
        sys.exit(MISSING_INPUT if check else 1)
    write_or_check(path, render(read_unihan(UNIHAN)), check)


if __name__ == "__main__":
    main()
