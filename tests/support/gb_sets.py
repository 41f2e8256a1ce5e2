"""What the tests of gbcode-lookup's GB character sets share: Python's codecs a sequence at
a time, and the places where GB 18030-2022 differs from its 2005 edition and from the C
library's iconv (glibc 2.36), which the tests' notes explain."""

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
