#!/usr/bin/env python3
"""gbcode-lookup run as a script runs it, case by case: each mode and format, the
codes the window's table leaves out, rows without a match and the exit status, and
every kind of bad input.

Usage: lookup_cases.py PROGRAM VERSION
"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from make_code_table import ABSENT_CODES  # noqa: E402
from program_run import ENGLISH, check, finish  # noqa: E402

PROGRAM, VERSION = sys.argv[1], sys.argv[2]

HEADER = "char  code  exchange  internal  unicode\n"
NI_HAO = HEADER + "你    3667  4463      C4E3      U+4F60\n好    2635  3A43      BAC3      U+597D\n"


def error(message):
    return "gbcode-lookup: " + message + "\n"


def missing(place, character, count, charset="GB2312"):
    """The one line naming a character without bytes: its first place, how often it came."""
    name = f"U+{ord(character):04X} {character}" if ord(character) >= 0x20 else f"U+{ord(character):04X}"
    return error(f"{place}: {name} is not in {charset} (occurrences: {count})")


def literal(data):
    """A C literal of bytes as the manual has it: one line up to 4096 bytes, else lines of 64."""
    def escaped(part):
        return '"' + "".join(f"\\x{byte:02X}" for byte in part) + '"\n'
    if len(data) <= 4096:
        return escaped(data)
    return "".join(escaped(data[i:i + 64]) for i in range(0, len(data), 64))


# (name, arguments, standard input, exit status, standard output, standard error);
# None: not compared.
CASES = [
    # Text, the default mode, in the default format.
    ("text", ["你好"], b"", 0, NI_HAO, ""),
    ("text skips blanks, tabs and line ends", ["\t你 \r\n好 "], b"", 0, NI_HAO, ""),
    ("text of several arguments, in order", ["你", "好"], b"", 0, NI_HAO, ""),
    ("text on standard input", [], "你 好\n".encode(), 0, NI_HAO, ""),
    ("0101, a wide blank, and the last character", ["\u3000齄"], b"", 0,
     HEADER + "\u3000    0101  2121      A1A1      U+3000\n齄    8794  777E      F7FE      U+9F44\n", ""),
    ("code page 936's middle dot and dash", ["·—"], b"", 0,
     HEADER + "·     0104  2124      A1A4      U+00B7\n—     0110  212A      A1AA      U+2014\n", ""),
    ("characters outside GB2312 get rows without codes, status 1, each named once; ASCII one byte",
     ["國镕A😀国"], b"", 1,
     HEADER + "國    -     -         -         U+570B\n镕    -     -         -         U+9555\n"
     "A     -     -         41        U+0041\n😀    -     -         -         U+1F600\n国    2590  397A      B9FA      U+56FD\n",
     missing("arguments:1:1", "國", 1) + missing("arguments:1:2", "镕", 1)
     + missing("arguments:1:4", "😀", 1)),
    ("a control character is not written into the table", ["\x1b\x7f"], b"", 0,
     HEADER + "      -     -         1B        U+001B\n      -     -         7F        U+007F\n", ""),
    ("the arguments are one text for places, an argument a line", ["--format=json", "啊", "啊\n國"],
     b"", 1, None, missing("arguments:3:1", "國", 1)),
    ("each character without bytes named once in every format, at its first place", ["--format=csv"],
     "國\n 啊國\r\n😀國".encode(), 1, None,
     missing("standard input:1:1", "國", 3) + missing("standard input:3:1", "😀", 1)),
    ("no text on standard input: the header alone", [], b" \n", 0, HEADER, ""),
    ("glyph offsets, aligned to the right", ["--glyph-bytes=32", "\u3000啊"], b"", 0,
     "char  code  exchange  internal  unicode   offset\n"
     "\u3000    0101  2121      A1A1      U+3000         0\n啊    1601  3021      B0A1      U+554A     45120\n", ""),
    # The other formats.
    ("csv", ["--format=csv", "啊A"], b"", 0,
     "char,code,exchange,internal,unicode\r\n啊,1601,3021,B0A1,U+554A\r\nA,,,41,U+0041\r\n", ""),
    ("csv quotes a comma and a quote", ["--format=csv", ',"'], b"", 0,
     'char,code,exchange,internal,unicode\r\n",",,,2C,U+002C\r\n"""",,,22,U+0022\r\n', ""),
    ("csv with offsets", ["--format=csv", "--glyph-bytes=72", "齄A"], b"", 0,
     "char,code,exchange,internal,unicode,offset\r\n齄,8794,777E,F7FE,U+9F44,588744\r\nA,,,41,U+0041,\r\n", ""),
    ("json", ["--format=json", '啊"\\\x01'], b"", 0,
     '[\n  {"char": "啊", "code": "1601", "exchange": "3021", "internal": "B0A1", "unicode": "U+554A"},\n'
     '  {"char": "\\"", "code": null, "exchange": null, "internal": "22", "unicode": "U+0022"},\n'
     '  {"char": "\\\\", "code": null, "exchange": null, "internal": "5C", "unicode": "U+005C"},\n'
     '  {"char": "\\u0001", "code": null, "exchange": null, "internal": "01", "unicode": "U+0001"}\n]\n', ""),
    ("json with offsets", ["--format=json", "--glyph-bytes=1", "--code", "0102", "0201"], b"", 1,
     '[\n  {"char": "、", "code": "0102", "exchange": "2122", "internal": "A1A2", "unicode": "U+3001", "offset": 1},\n'
     '  {"char": null, "code": "0201", "exchange": null, "internal": null, "unicode": null, "offset": null}\n]\n',
     error("code 0201 names no GB2312 character")),
    ("json of nothing", ["--format=json"], b"", 0, "[]\n", ""),
    # Areas: a place without a character is no failure.
    ("--area as csv: a row a place", ["--area=10", "--format=csv"], b"", 0,
     "char,code,exchange,internal,unicode\r\n" + "".join(f",10{p:02},,,\r\n" for p in range(1, 95)), ""),
    ("--area as c: its characters' bytes", ["--area", "16", "--format=c", "--charset=gbk"], b"", 0,
     literal(b"".join(bytes([0xB0, 0xA0 + p]) for p in range(1, 95))), ""),
    ("c", ["--format=c", "你好"], b"", 0, '"\\xC4\\xE3\\xBA\\xC3"\n', ""),
    ("c from standard input, its line ends too", ["--format=c"], "你\n好\n".encode(), 0,
     '"\\xC4\\xE3\\x0A\\xBA\\xC3\\x0A"\n', ""),
    ("c holds every character: blanks, tabs, line ends, ASCII", ["--format=c", "--charset=gbk"],
     "温度 25\t℃\r\n第二行".encode(), 0, literal("温度 25\t℃\r\n第二行".encode("gbk")), ""),
    ("c: ASCII is one byte in GB2312", ["--format=c", "OK 你好"], b"", 0,
     literal("OK 你好".encode("gb2312")), ""),
    ("c of 4096 bytes: one line", ["--format=c"], b"x" * 4096, 0, literal(b"x" * 4096), ""),
    ("c of 4097 bytes: lines of 64", ["--format=c"], "你".encode() * 2048 + b"x", 0,
     ('"' + "\\xC4\\xE3" * 32 + '"\n') * 64 + '"\\x78"\n', ""),
    ("c of nothing", ["--format=c"], b"", 0, '""\n', ""),
    ("c of files, one unreadable: nothing", ["--format=c", "--input=/dev/null", "--input=/nonexistent"],
     b"", 1, "", error("/nonexistent: cannot be read: No such file or directory")),
    ("c names each character outside GB2312 once and writes nothing", ["--format=c", "你國A國"],
     b"", 1, "", missing("arguments:1:2", "國", 2)),
    ("c of codes", ["--format=c", "--code", "3667", "0101"], b"", 0, '"\\xC4\\xE3\\xA1\\xA1"\n',
     ""),
    ("c of codes that name nothing", ["--format=c", "--code", "3667", "0000", "5590"], b"", 1,
     "", error("code 0000 names no GB2312 character")
     + error("code 5590 names no GB2312 character")),
    ("c of an internal code that names nothing", ["--format=c", "--internal", "aaa1"], b"", 1,
     "", error("internal code AAA1 names no GB2312 character")),
    # Codes.
    ("codes, found and not", ["--code", "0101", "8794", "5645", "5590", "0000", "9999", "1000"],
     b"", 1, HEADER + "\u3000    0101  2121      A1A1      U+3000\n齄    8794  777E      F7FE      U+9F44\n"
     "赝    5645  584D      D8CD      U+8D5D\n-     5590  -         -         -\n-     0000  -         -         -\n"
     "-     9999  -         -         -\n-     1000  -         -         -\n",
     "".join(error(f"code {code} names no GB2312 character") for code in ("5590", "0000", "9999", "1000"))),
    ("codes with offsets", ["--code", "--format=csv", "--glyph-bytes=32", "0101", "8794",
                            "9494"], b"", 1,
     "char,code,exchange,internal,unicode,offset\r\n\u3000,0101,2121,A1A1,U+3000,0\r\n"
     "齄,8794,777E,F7FE,U+9F44,261664\r\n,9494,,,,\r\n", error("code 9494 names no GB2312 character")),
    # Internal codes.
    ("internal codes, either case, found and not",
     ["--internal", "b0a1", "D8cd", "A1A1", "F7FE", "41", "B040", "FEFE"], b"", 1,
     HEADER + "啊    1601  3021      B0A1      U+554A\n赝    5645  584D      D8CD      U+8D5D\n"
     "\u3000    0101  2121      A1A1      U+3000\n齄    8794  777E      F7FE      U+9F44\n"
     "A     -     -         41        U+0041\n"
     "-     -     -         B040      -\n-     -     -         FEFE      -\n",
     "".join(error(f"internal code {code} names no GB2312 character") for code in ("B040", "FEFE"))),
    ("options after the codes", ["1601", "--code", "--format=csv"], b"", 0,
     "char,code,exchange,internal,unicode\r\n啊,1601,3021,B0A1,U+554A\r\n", ""),
    ("after --, options are text", ["--", "--code"], b"", 0, None, ""),
    # Exchange codes: each byte of the internal code less 80H.
    ("exchange codes, either case, found and not", ["--exchange", "3021", "7e7e", "2121", "577e"],
     b"", 1, HEADER + "啊    1601  3021      B0A1      U+554A\n-     -     7E7E      -         -\n"
     "\u3000    0101  2121      A1A1      U+3000\n-     -     577E      -         -\n",
     error("exchange code 7E7E names no GB2312 character") + error("exchange code 577E names no GB2312 character")),
    ("exchange codes in csv and json", ["--format=csv", "--exchange", "777E"], b"", 0,
     "char,code,exchange,internal,unicode\r\n齄,8794,777E,F7FE,U+9F44\r\n", ""),
    ("c of an exchange code that names nothing", ["--format=c", "--exchange", "2A7E"], b"", 1, "",
     error("exchange code 2A7E names no GB2312 character")),
    # Character sets: the internal code and the C literal in each.
    ("gbk: code page 936's characters beyond GB2312, one byte for ASCII and the euro sign",
     ["--charset=gbk", "國镕€A啊😀"], b"", 1,
     HEADER + "國    -     -         87F8      U+570B\n镕    -     -         E946      U+9555\n"
     "€     -     -         80        U+20AC\nA     -     -         41        U+0041\n"
     "啊    1601  3021      B0A1      U+554A\n😀    -     -         -         U+1F600\n",
     missing("arguments:1:6", "😀", 1, "GBK")),
    # A2A0 lies in a user-defined area: code page 936 has a private-use code point there.
    ("gbk: internal codes of 2 and 4 digits", ["--charset=gbk", "--internal", "87f8", "41", "80",
                                               "b0a1", "A2A0"], b"", 0,
     HEADER + "國    -     -         87F8      U+570B\nA     -     -         41        U+0041\n"
     "€     -     -         80        U+20AC\n啊    1601  3021      B0A1      U+554A\n"
     "\ue585     -     -         A2A0      U+E585\n", ""),
    ("gbk: c", ["--charset=gbk", "--format=c", "國A"], b"", 0, '"\\x87\\xF8\\x41"\n', ""),
    ("gbk: c names a character outside GBK", ["--charset=gbk", "--format=c", "😀"], b"", 1, "",
     missing("arguments:1:1", "😀", 1, "GBK")),
    ("gb18030: one, two and four bytes, the 2022 edition's U+FE10",
     ["--charset=gb18030", "A啊國😀\U00020000\ufe10"], b"", 0,
     HEADER + "A     -     -         41        U+0041\n啊    1601  3021      B0A1      U+554A\n"
     "國    -     -         87F8      U+570B\n😀    -     -         9439FC36  U+1F600\n"
     "𠀀    -     -         95328236  U+20000\n︐    -     -         A6D9      U+FE10\n", ""),
    ("gb18030: internal codes of 2, 4 and 8 digits", ["--charset=gb18030", "--format=csv",
                                                      "--internal", "41", "b0a1", "81308130",
                                                      "95328236", "84318236", "E3329A36"], b"", 1,
     "char,code,exchange,internal,unicode\r\nA,,,41,U+0041\r\n啊,1601,3021,B0A1,U+554A\r\n"
     "\x80,,,81308130,U+0080\r\n𠀀,,,95328236,U+20000\r\n\ue78d,,,84318236,U+E78D\r\n"
     ",,,E3329A36,\r\n", error("internal code E3329A36 names no GB 18030 character")),
    ("gb18030: c", ["--charset=gb18030", "--format=c", "A😀"], b"", 0,
     '"\\x41\\x94\\x39\\xFC\\x36"\n', ""),
    ("gb18030: c of a four-byte code that names nothing", ["--charset=gb18030", "--format=c",
                                                           "--internal", "8431A530"], b"", 1, "",
     error("internal code 8431A530 names no GB 18030 character")),
    ("--code gives GB2312's characters, their internal code in the charset",
     ["--charset=gb18030", "--format=csv", "--code", "1601"], b"", 0,
     "char,code,exchange,internal,unicode\r\n啊,1601,3021,B0A1,U+554A\r\n", ""),
    # Worked steps.
    ("steps of a character", ["--steps", "啊"], b"", 0,
     "area-position code (区位码): 1601, area 16, position 01\n"
     "in hexadecimal: area 16 = 10H, position 01 = 01H\n"
     "exchange code (国标码): 10H + 20H = 30H, 01H + 20H = 21H: 3021\n"
     "internal code (机内码): 30H + 80H = B0H, 21H + 80H = A1H: B0A1\n"
     "Unicode code point: 啊 U+554A\n", ""),
    ("steps of the last code", ["--steps", "--code", "8794"], b"", 0,
     "area-position code (区位码): 8794, area 87, position 94\n"
     "in hexadecimal: area 87 = 57H, position 94 = 5EH\n"
     "exchange code (国标码): 57H + 20H = 77H, 5EH + 20H = 7EH: 777E\n"
     "internal code (机内码): 77H + 80H = F7H, 7EH + 80H = FEH: F7FE\n"
     "Unicode code point: 齄 U+9F44\n", ""),
    ("steps of an exchange code and an internal code, the same",
     ["--steps", "--exchange", "2121"], b"", 0,
     "area-position code (区位码): 0101, area 01, position 01\n"
     "in hexadecimal: area 01 = 01H, position 01 = 01H\n"
     "exchange code (国标码): 01H + 20H = 21H, 01H + 20H = 21H: 2121\n"
     "internal code (机内码): 21H + 80H = A1H, 21H + 80H = A1H: A1A1\n"
     "Unicode code point: \u3000 U+3000\n", ""),
    ("steps in another charset", ["--steps", "--charset=gb18030", "--internal", "b0a1"], b"", 0,
     "area-position code (区位码): 1601, area 16, position 01\n"
     "in hexadecimal: area 16 = 10H, position 01 = 01H\n"
     "exchange code (国标码): 10H + 20H = 30H, 01H + 20H = 21H: 3021\n"
     "internal code (机内码): 30H + 80H = B0H, 21H + 80H = A1H: B0A1\n"
     "Unicode code point: 啊 U+554A\nin GB 18030: B0A1\n", ""),
    ("steps of a character outside GB2312, in GBK", ["--steps", "--charset=gbk", " 國 "], b"", 0,
     "國 is not in GB2312: it has no area-position code, exchange code or internal code there\n"
     "Unicode code point: 國 U+570B\nin GBK: 87F8\n", ""),
    ("steps of ASCII: its one byte", ["--steps", "["], b"", 0,
     "[ is ASCII, outside GB2312's areas: it has no area-position code or exchange code; its "
     "internal code is its one byte, 5B\nUnicode code point: [ U+005B\n", ""),
    ("steps of a character outside GB2312: status 1", ["--steps", "😀"], b"", 1,
     "😀 is not in GB2312: it has no area-position code, exchange code or internal code there\n"
     "Unicode code point: 😀 U+1F600\n", ""),
    # Why a code names nothing, worked back to its area and position.
    ("steps of a code without a character", ["--steps", "--code", "0827"], b"", 1,
     "area-position code (区位码): 0827, area 08, position 27\n"
     "GB2312 has no character at area 08, position 27: its characters are in areas 01-09 and "
     "16-87, and not at every position of them\n", ""),
    ("steps of a code of position 00", ["--steps", "--code", "0800"], b"", 1,
     "area-position code (区位码): 0800, area 08, position 00\n"
     "there is no position 00: the positions of an area are 01-94\n", ""),
    ("steps of a code of area 99", ["--steps", "--code", "9901"], b"", 1,
     "area-position code (区位码): 9901, area 99, position 01\n"
     "there is no area 99: the areas are 01-94\n", ""),
    ("steps of an exchange code without a character", ["--steps", "--exchange", "2a7e"], b"", 1,
     "exchange code (国标码): 2A7E: 2AH - 20H = 0AH, 7EH - 20H = 5EH\n"
     "area-position code (区位码): 1094, area 10, position 94\n"
     "GB2312 has no character at area 10, position 94: its characters are in areas 01-09 and "
     "16-87, and not at every position of them\n", ""),
    ("steps of an internal code without a character", ["--steps", "--internal", "AAA1"], b"", 1,
     "internal code (机内码): AAA1: AAH - A0H = 0AH, A1H - A0H = 01H\n"
     "area-position code (区位码): 1001, area 10, position 01\n"
     "GB2312 has no character at area 10, position 01: its characters are in areas 01-09 and "
     "16-87, and not at every position of them\n", ""),
    ("steps of an internal code below A1", ["--steps", "--internal", "8140"], b"", 1,
     "internal code 8140: each byte of a GB2312 internal code is A1-FE\n", ""),
    ("steps with the glyph offset", ["--steps", "--glyph-bytes=72", "--code", "8794"], b"", 0,
     "area-position code (区位码): 8794, area 87, position 94\n"
     "in hexadecimal: area 87 = 57H, position 94 = 5EH\n"
     "exchange code (国标码): 57H + 20H = 77H, 5EH + 20H = 7EH: 777E\n"
     "internal code (机内码): 77H + 80H = F7H, 7EH + 80H = FEH: F7FE\n"
     "glyph offset in a font file in GB2312 order, 72 bytes a glyph: ((87 - 1) × 94 + (94 - 1)) × 72 = 588744\n"
     "Unicode code point: 齄 U+9F44\n", ""),
    ("steps of a character on standard input", ["--steps"], " 啊\n".encode(), 0,
     "area-position code (区位码): 1601, area 16, position 01\n"
     "in hexadecimal: area 16 = 10H, position 01 = 01H\n"
     "exchange code (国标码): 10H + 20H = 30H, 01H + 20H = 21H: 3021\n"
     "internal code (机内码): 30H + 80H = B0H, 21H + 80H = A1H: B0A1\n"
     "Unicode code point: 啊 U+554A\n", ""),
    ("steps of a code on standard input", ["--steps", "--code"], b"0800\n", 1,
     "area-position code (区位码): 0800, area 08, position 00\n"
     "there is no position 00: the positions of an area are 01-94\n", ""),
    # Help and version.
    ("version", ["--version"], b"", 0, f"gbcode-lookup {VERSION}\n", ""),
    # Bad input: one line naming the argument, nothing on standard output, status 2.
    ("code of three digits", ["--code", "160"], b"", 2, "",
     error("--code 160: expected four digits AAPP, such as 1601")),
    ("code of five digits", ["--code", "1601", "16011"], b"", 2, "",
     error("--code 16011: expected four digits AAPP, such as 1601")),
    ("code with a letter", ["--code", "16a1"], b"", 2, "",
     error("--code 16a1: expected four digits AAPP, such as 1601")),
    ("code with a blank", ["--code", " 1601"], b"", 2, "",
     error("--code  1601: expected four digits AAPP, such as 1601")),
    ("code of full-width digits", ["--code", "１６０１"], b"", 2, "",
     error("--code １６０１: expected four digits AAPP, such as 1601")),
    ("no codes", ["--code"], b"", 2, "", error("--code: expected at least one code AAPP")),
    ("internal code not hexadecimal", ["--internal", "B0G1"], b"", 2, "",
     error("--internal B0G1: expected a GB2312 byte sequence of 2 or 4 hexadecimal digits, such as 41 or "
           "B0A1, or a run of them")),
    ("internal code of three digits", ["--internal", "B0A"], b"", 2, "",
     error("--internal B0A: expected a GB2312 byte sequence of 2 or 4 hexadecimal digits, such as 41 or "
           "B0A1, or a run of them")),
    ("internal code with a prefix", ["--internal", "0xB0A1"], b"", 2, "",
     error("--internal 0xB0A1: expected a GB2312 byte sequence of 2 or 4 hexadecimal digits, such as 41 or "
           "B0A1, or a run of them")),
    ("no internal codes", ["--internal"], b"", 2, "",
     error("--internal: expected at least one code")),
    ("both modes", ["--code", "--internal", "1601"], b"", 2, "",
     error("--internal: expected one of --code, --exchange, --internal and --area")),
    *[(f"--area={value}", [f"--area={value}"], b"", 2, "",
       error(f"--area={value}: expected --area=AA or AA-BB, areas 01-94, such as 16 or 16-17"))
      for value in ("0", "95", "00-01", "17-16", "1-", "-3", "016", "a", "16-17-18")],
    ("--area with a text", ["--area=16", "啊"], b"", 2, "", error("--area: expected without TEXT or codes")),
    ("--area with codes", ["--area=16", "--code", "1601"], b"", 2, "",
     error("--code: expected one of --code, --exchange, --internal and --area")),
    ("--area with --steps", ["--area=16", "--steps"], b"", 2, "",
     error("--steps: expected one character or one code")),
    ("html without --area", ["--format=html", "啊"], b"", 2, "", error("--format=html: expected with --area")),
    ("exchange code with a byte below 21", ["--exchange", "2020"], b"", 2, "",
     error("--exchange 2020: expected four hexadecimal digits, each byte 21-7E, such as 3021")),
    ("exchange code with a byte above 7E", ["--exchange", "307F"], b"", 2, "",
     error("--exchange 307F: expected four hexadecimal digits, each byte 21-7E, such as 3021")),
    ("exchange code given as an internal code", ["--exchange", "B0A1"], b"", 2, "",
     error("--exchange B0A1: expected four hexadecimal digits, each byte 21-7E, such as 3021")),
    ("exchange code of three digits", ["--exchange", "302"], b"", 2, "",
     error("--exchange 302: expected four hexadecimal digits, each byte 21-7E, such as 3021")),
    ("no exchange codes", ["--exchange"], b"", 2, "", error("--exchange: expected at least one code")),
    # ASCII is one byte in GB2312 as stored (EUC-CN), as in GBK and GB 18030.
    ("gb2312: two digits, ASCII", ["--charset=gb2312", "--internal", "41"], b"", 0,
     HEADER + "A     -     -         41        U+0041\n", ""),
    *[(f"gbk: {name}", ["--charset=gbk", "--internal", code], b"", 2, "",
       error(f"--internal {code}: expected a GBK byte sequence of 2 or 4 hexadecimal digits, "
             "such as 41 or 87F8, or a run of them"))
      for name, code in [("a lead byte alone", "B0"), ("a trail byte 7F", "817F"),
                         ("a trail byte FF", "81FF"), ("a trail byte below 40", "8130"),
                         ("a pair and a lead byte", "B0A1B0"), ("odd digits", "B0A"),
                         ("not hexadecimal", "B0G1")]],
    *[(f"gb18030: {name}", ["--charset=gb18030", "--internal", code], b"", 2, "",
       error(f"--internal {code}: expected a GB 18030 byte sequence of 2, 4 or 8 hexadecimal "
             "digits, such as 41, 87F8 or 95328236, or a run of them"))
      for name, code in [("0x80", "80"), ("0xFF", "FF"), ("a four-byte start", "8130"),
                         ("six digits", "813081"), ("a digit where a lead byte goes", "81303030"),
                         ("a pair and a four-byte start", "B0A18130")]],
    # A run of sequences, blanks allowed: a row a character, each sequence's own.
    ("gb2312: a run of pairs", ["--format=csv", "--internal", "C4E3BAC3", "b0a1 a2a1"], b"", 1,
     "char,code,exchange,internal,unicode\r\n你,3667,4463,C4E3,U+4F60\r\n"
     "好,2635,3A43,BAC3,U+597D\r\n啊,1601,3021,B0A1,U+554A\r\n,,,A2A1,\r\n",
     error("internal code A2A1 names no GB2312 character")),
    ("gbk: a run of single bytes and pairs", ["--charset=gbk", "--format=csv", "--internal",
                                              "41 87F8\t80"], b"", 0,
     "char,code,exchange,internal,unicode\r\nA,,,41,U+0041\r\n國,,,87F8,U+570B\r\n"
     "€,,,80,U+20AC\r\n", ""),
    ("gb18030: a run of one, two and four bytes", ["--charset=gb18030", "--format=csv",
                                                   "--internal", "9532823641B0A1"], b"", 0,
     "char,code,exchange,internal,unicode\r\n𠀀,,,95328236,U+20000\r\nA,,,41,U+0041\r\n"
     "啊,1601,3021,B0A1,U+554A\r\n", ""),
    ("steps of a run", ["--steps", "--internal", "C4E3BAC3"], b"", 2, "",
     error("--steps: expected one character or one code")),
    ("unknown charset", ["--charset=big5", "你"], b"", 2, "",
     error("--charset=big5: expected --charset=gb2312, gbk or gb18030")),
    ("charset in upper case", ["--charset=GBK", "--internal", "87F8"], b"", 0,
     "char  code  exchange  internal  unicode\n國    -     -         87F8      U+570B\n", ""),
    ("steps of two characters", ["--steps", "你好"], b"", 2, "",
     error("--steps: expected one character or one code")),
    ("steps of two codes", ["--steps", "--code", "1601", "1602"], b"", 2, "",
     error("--steps: expected one character or one code")),
    ("steps of two characters on standard input", ["--steps"], "啊\n吧".encode(), 2, "",
     error("--steps: expected one character or one code")),
    ("steps of nothing on standard input", ["--steps"], b" \n", 2, "",
     error("--steps: expected one character or one code")),
    ("steps of a bad code on standard input", ["--steps", "--code"], b"16a1", 2, "",
     error("--code 16a1: expected four digits AAPP, such as 1601")),
    ("steps with a format", ["--steps", "--format=csv", "啊"], b"", 2, "",
     error("--steps: expected without --format")),
    ("a flag with a value", ["--code=1601"], b"", 2, "",
     error("--code=1601: --code takes no value")),
    ("a prefix of one option", ["--cod", "1601", "--form", "csv"], b"", 0,
     "char,code,exchange,internal,unicode\r\n啊,1601,3021,B0A1,U+554A\r\n", ""),
    ("unknown format", ["--format=xml", "你"], b"", 2, "",
     error("--format=xml: expected --format=table, csv, json, c or html")),
    ("format without a value", ["你", "--format"], b"", 2, "",
     error("--format: expected --format=table, csv, json, c or html")),
    ("format's value not a word", ["--format", "你"], b"", 2, "",
     error("--format 你: expected --format=table, csv, json, c or html")),
    ("format in upper case", ["--format=CSV", "你"], b"", 0,
     "char,code,exchange,internal,unicode\r\n你,3667,4463,C4E3,U+4F60\r\n", ""),
    ("glyph bytes zero", ["--glyph-bytes=0", "你"], b"", 2, "",
     error("--glyph-bytes=0: expected --glyph-bytes=N, N a positive integer")),
    ("glyph bytes negative", ["--glyph-bytes=-32", "你"], b"", 2, "",
     error("--glyph-bytes=-32: expected --glyph-bytes=N, N a positive integer")),
    ("glyph bytes not a number", ["--glyph-bytes=32x", "你"], b"", 2, "",
     error("--glyph-bytes=32x: expected --glyph-bytes=N, N a positive integer")),
    ("glyph bytes empty", ["--glyph-bytes=", "你"], b"", 2, "",
     error("--glyph-bytes=: expected --glyph-bytes=N")),
    ("glyph bytes beyond 64-bit offsets", ["--glyph-bytes=2087680406712263", "你"], b"", 2, "",
     error("--glyph-bytes=2087680406712263: expected --glyph-bytes=N, N at most 2087680406712262")),
    ("unknown option", ["--bogus"], b"", 2, "", error("--bogus: unknown option; see gbcode-lookup --help")),
    ("unknown short option", ["-c", "1601"], b"", 2, "",
     error("-c: unknown option; see gbcode-lookup --help")),
    ("help with more", ["--help", "你"], b"", 2, "", error("--help: expected alone")),
    ("checked before any output", ["你好", "--format=xml"], b"", 2, "",
     error("--format=xml: expected --format=table, csv, json, c or html")),
    ("invalid UTF-8 in an argument", ["你", b"a\xff"], b"", 2, "",
     error("argument 2: expected UTF-8, invalid at byte offset 1")),
    ("a surrogate in an argument", [b"\xed\xa0\x80"], b"", 2, "",
     error("argument 1: expected UTF-8, invalid at byte offset 0")),
    ("invalid UTF-8 in a code", ["--code", b"16\xc0\xb1"], b"", 2, "",
     error("argument 2: expected UTF-8, invalid at byte offset 2")),
    ("standard input that cannot be read: the system's reason", ["--format=c"], None, 2, "",
     error("standard input: cannot be read: Is a directory")),
    # Invalid UTF-8 on standard input: reported at that point, after the rows before it.
    ("invalid UTF-8 on standard input", [], "你".encode() + b"\xff" + "好".encode(), 2,
     HEADER + "你    3667  4463      C4E3      U+4F60\n",
     error("standard input:1:2: expected UTF-8 text (byte offset 3)")),
    ("standard input ending inside a character", ["--format=csv"], "你".encode() + b"\xe5\xa5",
     2, "char,code,exchange,internal,unicode\r\n你,3667,4463,C4E3,U+4F60\r\n",
     error("standard input:1:2: expected UTF-8 text (byte offset 3)")),
    ("an overlong form on standard input", ["--format=json"], b"\xc0\xa0", 2, "[",
     error("standard input:1:1: expected UTF-8 text (byte offset 0)")),
    ("invalid UTF-8 on standard input, for c: nothing written", ["--format=c"],
     "你".encode() + b"\x80", 2, "", error("standard input:1:2: expected UTF-8 text (byte offset 3)")),
    ("c: an overlong form of a character met before is still invalid", ["--format=c"],
     "啊·".encode() + b"\xe0\x82\xb7", 2, "",
     error("standard input:1:3: expected UTF-8 text (byte offset 5)")),
    # Standard input is read in pieces of 64 KiB: characters across their ends.
    ("a character across the end of a piece", ["--format=c"], b" " * 65535 + "你".encode() * 2,
     0, literal(b" " * 65535 + "你".encode("gb2312") * 2), ""),
    # A literal longer than the 8 MiB held in memory goes by a temporary file.
    ("a long literal", ["--format=c"], "你\n".encode() * 3000000, 0,
     literal("你\n".encode("gb2312") * 3000000), ""),
    ("a long literal, then a character outside GB2312", ["--format=c"],
     "你".encode() * 10000 + "國".encode(), 1, "", missing("standard input:1:10001", "國", 1)),
    ("a character cut at the end of a piece and not completed", ["--format=c"],
     b" " * 65535 + b"\xe4\xbd" + b"A", 2, "",
     error("standard input:1:65536: expected UTF-8 text (byte offset 65535)")),
    ("invalid UTF-8 in a later piece", ["--format=c"],
     b" " * 65535 + "你".encode() + b" " * 70000 + b"\xe4\xbd\x41", 2, "",
     error("standard input:1:135537: expected UTF-8 text (byte offset 135538)")),
    # GB-encoded input: each character's row as in UTF-8, each bad sequence named with its
    # place, the column in characters, and reading going on; --strict stops there.
    ("--from=gbk: rows and a bad sequence", ["--from=gbk", "--format=csv"],
     b"\xc4\xe3\n\x81\x7f\xc3", 1,
     "char,code,exchange,internal,unicode\r\n你,3667,4463,C4E3,U+4F60\r\n\x7f,,,7F,U+007F\r\n",
     error("standard input:2:1: byte 81 is not GBK (byte offset 3)")
     + error("standard input:2:3: byte C3 is not GBK (byte offset 5)")),
    ("--from=gbk: every bad sequence named, the rows after them kept", ["--from=gbk"],
     b"a\x81\x7fb\n\x80\x81", 1, HEADER + "a     -     -         61        U+0061\n"
     "      -     -         7F        U+007F\n"
     "b     -     -         62        U+0062\n€     -     -         -         U+20AC\n",
     error("standard input:1:2: byte 81 is not GBK (byte offset 1)")
     + error("standard input:2:2: byte 81 is not GBK (byte offset 6)")
     + missing("standard input:2:1", "€", 1)),
    ("--from=gb2312 --strict: the rows before the first", ["--from=gb2312", "--strict"],
     "你".encode("gb2312") + b"\x81\x40" + "好".encode("gb2312"), 1, HEADER +
     "你    3667  4463      C4E3      U+4F60\n",
     error("standard input:1:2: byte 81 is not GB2312 (byte offset 2)")),
    ("--from=gb18030 --gb18030=2005: the edition's character", ["--from=gb18030",
                                                                "--gb18030=2005", "--format=csv",
                                                                "--charset=gb18030"],
     b"\xa6\xd9", 0, "char,code,exchange,internal,unicode\r\n\ue78d,,,A6D9,U+E78D\r\n", ""),
    ("--gb18030=2005 names the edition", ["--charset=gb18030", "--gb18030=2005", "--internal",
                                           "8431A530"], b"", 1, None,
     error("internal code 8431A530 names no GB 18030-2005 character")),
    # --convert, each policy, both ways.
    ("--convert --from=gbk: strict stops at the first", ["--convert", "--from=gbk"],
     b"a\xb0\xa1\x81\x7fb", 1, "a啊",
     error("standard input:1:3: byte 81 is not GBK (byte offset 3)")),
    ("--convert --from=gbk --errors=replace", ["--convert", "--from=gbk", "--errors=replace"],
     b"a\x81\x7fb\n\xa1", 1, "a\ufffd\x7fb\n\ufffd",
     error("standard input:1:2: byte 81 is not GBK (byte offset 1)")
     + error("standard input:2:1: byte A1 is not GBK (byte offset 5)")),
    ("--convert --from=gb18030 --errors=skip", ["--convert", "--from=gb18030", "--errors=skip"],
     b"\x80\x95\x32\x82\x36\x85\x30\x81\x30", 1, "𠀀",
     error("standard input:1:1: byte 80 is not GB 18030 (byte offset 0)")
     + error("standard input:1:3: bytes 85 30 81 30 are not GB 18030 (byte offset 5)")),
    ("--convert --from=gb18030 --errors=escape", ["--convert", "--from=gb18030",
                                                  "--errors=escape"],
     b"a\x81\x30", 1, "a\\x81\\x30",
     error("standard input:1:2: bytes 81 30 are not GB 18030 (byte offset 1)")),
    ("--convert to gb2312: strict", ["--convert"], "啊國啊".encode(), 1, b"\xb0\xa1",
     error("standard input:1:2: U+570B 國 is not in GB2312 (byte offset 3)")),
    ("--convert to gbk --errors=escape, as Python's backslashreplace",
     ["--convert", "--charset=gbk", "--errors=escape"], "國😀\n𠀀".encode(), 1,
     "國😀\n𠀀".encode("gbk", "backslashreplace"),
     error("standard input:1:2: U+1F600 😀 is not in GBK (byte offset 3)")
     + error("standard input:2:1: U+20000 𠀀 is not in GBK (byte offset 8)")),
    ("--convert to gb2312 --errors=replace, invalid UTF-8 too", ["--convert", "--errors=replace"],
     "國".encode() + b"\xff", 1, "??",
     error("standard input:1:1: U+570B 國 is not in GB2312 (byte offset 0)")
     + error("standard input:1:2: byte FF is not UTF-8 (byte offset 3)")),
    # A byte that cannot continue a sequence is read anew after the bad lead byte: 'a'
    # after A1 in GB2312, 7F after a lead byte in every set, as iconv and Python keep them.
    ("--convert --from=gb2312 --errors=replace: the byte after a stray lead byte kept",
     ["--convert", "--from=gb2312", "--errors=replace"], b"\xa1abc\xb0\x7f", 1,
     "\ufffdabc\ufffd\x7f", error("standard input:1:1: byte A1 is not GB2312 (byte offset 0)")
     + error("standard input:1:5: byte B0 is not GB2312 (byte offset 4)")),
    ("--convert --errors=replace: one ? for a cut UTF-8 sequence", ["--convert", "--charset=gbk",
                                                                   "--errors=replace"],
     b"\xe4\xbdb", 1, "?b", error("standard input:1:1: bytes E4 BD are not UTF-8 (byte offset 0)")),
    ("--convert --errors=escape: \\xNN for U+0080-U+00FF, as Python's backslashreplace",
     ["--convert", "--errors=escape"], "©國".encode(), 1, "\\xa9\\u570b",
     error("standard input:1:1: U+00A9 © is not in GB2312 (byte offset 0)")
     + error("standard input:1:2: U+570B 國 is not in GB2312 (byte offset 2)")),
    ("--convert --from=gbk --charset=gb18030: GBK to GB 18030, as iconv",
     ["--convert", "--from=gbk", "--charset=gb18030"], "國".encode("gbk") + b"\x80\xb0\xa1",
     0, "國€啊".encode("gb18030"), ""),
    ("--convert --from=gb18030 --charset=gb2312 --errors=replace: what GB2312 lacks, ?",
     ["--convert", "--from=gb18030", "--charset=gb2312", "--errors=replace"],
     "啊國".encode("gb18030") + b"\x80", 1, b"\xb0\xa1??",
     error("standard input:1:2: U+570B 國 is not in GB2312 (byte offset 2)")
     + error("standard input:1:3: byte 80 is not GB 18030 (byte offset 4)")),
    # --detect: the smallest set and why each larger one.
    ("--detect: GBK with its reasons", ["--detect"], "a\n 你國".encode("gbk"), 0,
     "standard input: GBK (not UTF-8)\nstandard input: needs GB2312 from 2:2: U+4F60 你\n"
     "standard input: needs GBK from 2:3: U+570B 國\n", ""),
    ("--detect: GBK's byte 80 and a four-byte character, none", ["--detect"],
     b"\x80" + "𠀀".encode("gb18030"), 1,
     "standard input: none of ASCII, GB2312, GBK and GB 18030 (not UTF-8)\n"
     "standard input: needs GB 18030 from 1:2: U+20000 𠀀\nstandard input: not GB 18030 from 1:1: byte 80\n",
     ""),
    # UTF-8 read as GBK pairs, the first character cut between two pieces of 16 KiB.
    ("--detect: UTF-8 that is also GBK, across pieces", ["--detect"],
     b"a" * 16378 + "你好".encode(), 0,
     "standard input: GBK (also valid UTF-8)\n"
     "standard input: needs GB2312 from 1:16379: U+6D63 浣\n"
     "standard input: needs GBK from 1:16380: U+72B2 犲\n", ""),
    ("--detect: bytes of no set", ["--detect"], b"ab\n\x81\x7f", 1,
     "standard input: none of ASCII, GB2312, GBK and GB 18030 (not UTF-8)\n"
     "standard input: not GBK or GB 18030 from 2:1: byte 81\n", ""),
    # A byte-order mark says UTF-8, whatever GB set its bytes might be read as.
    ("--detect: UTF-8 with a byte-order mark", ["--detect"], "\ufeff你好\n".encode(), 0,
     "standard input: UTF-8 with a byte-order mark\n", ""),
    ("--detect: a byte-order mark alone", ["--detect"], "\ufeff".encode(), 0,
     "standard input: UTF-8 with a byte-order mark\n", ""),
    ("--detect: ASCII", ["--detect"], b"plain\n", 0,
     "standard input: ASCII (also valid UTF-8)\n", ""),
    # Options of the text read go with reading it.
    ("--from with TEXT", ["--from=gbk", "你"], b"", 2, "",
     error("--from: expected no TEXT, codes or --code, --exchange and --internal: it is about "
           "standard input or --input's files")),
    ("--errors without --convert", ["--errors=skip"], b"", 2, "",
     error("--errors=skip: expected with --convert")),
    ("--detect with --format", ["--detect", "--format=csv"], b"", 2, "",
     error("--detect: expected without --steps, --format, --glyph-bytes and the other of "
           "--convert and --detect")),
    ("an unknown edition", ["--gb18030=2000"], b"", 2, "",
     error("--gb18030=2000: expected --gb18030=2005, 2022 or whatwg")),
    ("a file that is not there, the others read", ["-i", "/nonexistent", "--input=-"], "你".encode(),
     1, HEADER + "你    3667  4463      C4E3      U+4F60\n",
     error("/nonexistent: cannot be read: No such file or directory")),
]


def absent_code_cases():
    """The codes the window's table leaves out, in each mode: all found, as GB2312 has them."""
    codes = [f"{code:04}" for code in sorted(ABSENT_CODES)]
    characters = "".join(ABSENT_CODES[code] for code in sorted(ABSENT_CODES))
    internals = [bytes([int(c[:2]) + 0xA0, int(c[2:]) + 0xA0]).hex().upper() for c in codes]
    exchanges = [bytes([int(c[:2]) + 0x20, int(c[2:]) + 0x20]).hex().upper() for c in codes]
    rows = "".join(f"{ch},{code},{exchange},{internal},U+{ord(ch):04X}\r\n"
                   for ch, code, exchange, internal in zip(characters, codes, exchanges, internals))
    csv = "char,code,exchange,internal,unicode\r\n" + rows
    assert len(codes) == 42
    return [
        ("the 42 codes the window leaves out, as text", ["--format=csv", characters], b"", 0, csv,
         ""),
        ("the 42 codes the window leaves out, as codes", ["--format=csv", "--code", *codes], b"", 0,
         csv, ""),
        ("the 42 codes the window leaves out, as internal codes",
         ["--format=csv", "--internal", *internals], b"", 0, csv, ""),
    ]


def main():
    for name, arguments, stdin, status, stdout, stderr in CASES + absent_code_cases():
        args = [a.encode() if isinstance(a, str) else a for a in arguments]
        # None: a folder, which reads fail on.
        folder = os.open("/", os.O_RDONLY | os.O_DIRECTORY) if stdin is None else None
        result = subprocess.run([PROGRAM, *args], capture_output=True, timeout=60, env=ENGLISH,
                                **({"stdin": folder} if stdin is None else {"input": stdin}))
        if folder is not None:
            os.close(folder)
        # Bytes where the output is in a GB set, text otherwise.
        got = (result.returncode, result.stdout if isinstance(stdout, bytes)
               else result.stdout.decode(errors="replace"), result.stderr.decode(errors="replace"))
        wanted = (status, stdout, stderr)
        check(name, all(w is None or g == w for g, w in zip(got, wanted)),
              f"\n  wanted {wanted!r}\n  got    {got!r}")
    # Past the memory held, a temporary file in $TMPDIR: a failure there names it.
    held = subprocess.run([PROGRAM, "--format=c"], input="你".encode() * 5000000, capture_output=True,
                          env={**ENGLISH, "TMPDIR": "/nonexistent-folder"})
    check("a temporary file that cannot be made", (held.returncode, held.stdout, held.stderr.decode())
          == (2, b"", error("/nonexistent-folder: cannot make a temporary file for the output held "
                            "back: No such file or directory")), held.stderr)
    help_run = subprocess.run([PROGRAM, "--help"], capture_output=True, text=True, env=ENGLISH)
    help_text = help_run.stdout
    check("--help: the usage first, examples, on a screen", help_run.returncode == 0
          and help_run.stderr == "" and help_text.startswith(
              "Usage: gbcode-lookup [OPTION...] [TEXT...]\n"
              "       gbcode-lookup [OPTION...] --code AAPP...\n")
          and "Examples:\n" in help_text and len(help_text.splitlines()) <= 40,
          f"\n  got {help_run!r}")
    listed = re.findall(r"^ +(?:-[a-z], )?(--[a-z0-9-]+)", help_text, re.MULTILINE)
    check("--help lists every option", sorted(listed) == sorted(
        ["--code", "--exchange", "--internal", "--area", "--charset", "--format", "--glyph-bytes",
         "--steps", "--from", "--gb18030", "--input", "--strict", "--convert", "--errors",
         "--detect", "--help", "--version"]), listed)
    check("--help says what an option does",
          "      --code             the arguments are area-position codes, four digits AAPP\n"
          in help_text and "  -i, --input=FILE       read FILE" in help_text)
    finish()


if __name__ == "__main__":
    main()
