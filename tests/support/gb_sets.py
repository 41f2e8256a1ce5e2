"""What the tests of gbcode-lookup's GB character sets share: Python's codecs a sequence at
a time, and the places where GB 18030-2022 differs from its 2005 edition and from the C
library's iconv (glibc 2.36), which the tests' notes explain."""
import codecs

# The 18 characters the 2022 edition swapped with the private-use code points the 2005
# one had at their pairs: pair: (the 2022 character, the 2005 private-use code point,
# the four bytes that code point has in 2022, which were the character's in 2005).
SWAPS_2022 = {
    0xA6D9: (0xFE10, 0xE78D, "84318236"), 0xA6DA: (0xFE12, 0xE78E, "84318238"),
    0xA6DB: (0xFE11, 0xE78F, "84318237"), 0xA6DC: (0xFE13, 0xE790, "84318239"),
    0xA6DD: (0xFE14, 0xE791, "84318330"), 0xA6DE: (0xFE15, 0xE792, "84318331"),
    0xA6DF: (0xFE16, 0xE793, "84318332"), 0xA6EC: (0xFE17, 0xE794, "84318333"),
    0xA6ED: (0xFE18, 0xE795, "84318334"), 0xA6F3: (0xFE19, 0xE796, "84318335"),
    0xFE59: (0x9FB4, 0xE81E, "82359037"), 0xFE61: (0x9FB5, 0xE826, "82359038"),
    0xFE66: (0x9FB6, 0xE82B, "82359039"), 0xFE67: (0x9FB7, 0xE82C, "82359130"),
    0xFE6D: (0x9FB8, 0xE832, "82359131"), 0xFE7E: (0x9FB9, 0xE843, "82359132"),
    0xFE90: (0x9FBA, 0xE854, "82359133"), 0xFEA0: (0x9FBB, 0xE864, "82359134"),
}
# Row FE's pairs that both editions keep at private-use code points, which glibc has as
# the ideographs of the second plane they were meant for: pair: (code point, ideograph).
GLIBC_PLANE_2 = {0xFE51: (0xE816, 0x20087), 0xFE52: (0xE817, 0x20089),
                 0xFE53: (0xE818, 0x200CC), 0xFE6C: (0xE831, 0x215D7),
                 0xFE76: (0xE83B, 0x2298F), 0xFE91: (0xE855, 0x241FE)}


def python(data, codec):
    """What Python's codec decodes the bytes to, or None when it refuses them."""
    try:
        return data.decode(codec)
    except UnicodeDecodeError:
        return None


def cp936_private_use():
    """Code page 936's private-use code points, by the rule of Microsoft's table: U+E000 on
    for the user-defined areas AAA1-AFFE, F8A1-FEFE and A140-A7A0 in that order, then the
    other pairs that GBK (Python's gbk) leaves empty, in byte order."""
    trails = [t for t in range(0x40, 0xFF) if t != 0x7F]
    user_defined = ([bytes([lead, t]) for lead in range(0xAA, 0xB0) for t in range(0xA1, 0xFF)]
                    + [bytes([lead, t]) for lead in range(0xF8, 0xFF) for t in range(0xA1, 0xFF)]
                    + [bytes([lead, t]) for lead in range(0xA1, 0xA8) for t in trails
                       if t < 0xA1])
    listed = set(user_defined)
    others = [bytes([lead, t]) for lead in range(0x81, 0xFF) for t in trails
              if python(bytes([lead, t]), "gbk") is None and bytes([lead, t]) not in listed]
    return {pair: chr(0xE000 + i) for i, pair in enumerate(user_defined + others)}


class Reading:
    """How gbcode-lookup reads and writes the bytes of a set ("gb2312", "gbk", "gb18030",
    "gb18030-2005"): Python's codec of the set, with what the program does otherwise,
    each said where it is done:
    - Mapping: code page 936's U+00B7 and U+2014 at A1A4 and A1AA in GB2312 (Python's
      gb2312 has U+30FB and U+2015); in GBK the euro sign at 80, U+F8F5 at FF and the
      private-use code points of the pairs Python's gbk leaves empty; in GB 18030 the
      2005 edition's swap at A8BC and, in 2022, the 18 swaps of SWAPS_2022 (Python's
      gb18030 is the 2000 edition).
    - Resynchronising: Python's decoders take every bad sequence as its first byte alone;
      the program takes a pair of a lead and a trail byte that is no character (GB2312's
      A1-FE A1-FE, as iconv does) and four bytes of GB 18030's four-byte form that are
      none (as the WHATWG decoder does) as one bad sequence. Where Python's decoder finds
      a text ending inside a sequence, it takes the rest as one bad sequence even when
      a byte of it could not continue one (81 30 41 at the end); the program takes the
      lead byte alone, as the WHATWG decoder does.
    The policies are Python's error handlers: replace, backslashreplace (escape),
    ignore (skip)."""

    HANDLERS = {"replace": "replace", "escape": "backslashreplace", "skip": "ignore"}

    def __init__(self, name):
        self.name = name
        self.codec = "gb18030" if name.startswith("gb18030") else name
        swaps = {}
        if self.codec == "gb18030":
            swaps = {0xE7C7: 0x1E3F, 0x1E3F: 0xE7C7}
            if name == "gb18030":
                for character, private_use, _ in SWAPS_2022.values():
                    swaps[character] = private_use
                    swaps[private_use] = character
        elif name == "gb2312":
            swaps = {0x30FB: 0xB7, 0x2015: 0x2014}
        self.decoded = swaps
        self.encoded = {}
        for theirs, ours in swaps.items():
            self.encoded[chr(ours)] = chr(theirs).encode(self.codec)
        if name == "gb2312":
            self.encoded.update({"\u30fb": None, "\u2015": None})
        self.characters = {}
        if name == "gbk":
            self.characters = {b"\x80": "\u20ac", b"\xff": "\uf8f5", **cp936_private_use()}
            self.encoded.update({c: b for b, c in self.characters.items()})

    def sequence_length(self, data, start):
        """The length of the bad sequence at start, as the program takes it."""
        lead = lambda b: 0x81 <= b <= 0xFE
        digit = lambda b: 0x30 <= b <= 0x39
        rest = data[start:start + 4]
        if self.codec == "gb2312":
            euc = [0xA1 <= b <= 0xFE for b in rest[:2]]
            return 2 if euc == [True, True] else 1
        if self.codec == "gb18030" and len(rest) >= 2 and lead(rest[0]) and digit(rest[1]):
            if len(rest) == 4 and lead(rest[2]) and digit(rest[3]):
                return 4
            if len(rest) < 4 and start + len(rest) == len(data) and (len(rest) == 2 or lead(rest[2])):
                return len(rest)
        return 1

    def decode(self, data, policy):
        """The text the program reads the bytes as, and how many bad sequences it names."""
        bad = 0

        def known(error):
            nonlocal bad
            start = error.start
            for length in (1, 2):
                character = self.characters.get(data[start:start + length])
                if character is not None:
                    return character, start + length
            length = self.sequence_length(data, start)
            bad += 1
            written = {"replace": "\ufffd", "skip": "",
                       "escape": "".join(f"\\x{b:02x}" for b in data[start:start + length])}
            return written[policy], start + length

        codecs.register_error("gbcode-known", known)
        text = data.decode(self.codec, "gbcode-known")
        return text.translate(self.decoded), bad

    def encode(self, text, policy):
        """The bytes the program writes for a text, and how many characters it names as
        not in the set."""
        out = bytearray()
        missing = 0
        for character in text:
            if character in self.encoded:
                known = self.encoded[character]
            else:
                try:
                    known = character.encode(self.codec)
                except UnicodeEncodeError:
                    known = None
            if known is None:
                missing += 1
                known = character.encode(self.codec, self.HANDLERS[policy])
            out += known
        return bytes(out), missing
