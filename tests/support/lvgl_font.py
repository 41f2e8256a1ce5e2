"""Reads back a C file of LVGL's plain text font format (lv_font_fmt_txt, as lv_font_conv
writes it, and gbcode-font with --format=lvgl), and LVGL's binary font (lv_font_conv's
--format bin, gbcode-font's --format=lvgl-bin), as LVGL's own loaders read them: the
glyphs, found by their code points through the character maps, each with its advance,
box, offsets and levels of ink, compressed or not."""
import re
import struct


class Glyph:
    def __init__(self, advance16, left, bottom, rows):
        self.advance16 = advance16
        self.left = left        # ofs_x
        self.bottom = bottom    # ofs_y
        self.rows = rows        # levels, top row first

    def cropped(self):
        """The glyph cropped to its ink (levels other than 0), its offsets moved to match;
        a glyph of no ink is 0 x 0 at 0, 0."""
        inked = [(x, y) for y, row in enumerate(self.rows) for x, level in enumerate(row) if level]
        if not inked:
            return Glyph(self.advance16, 0, 0, [])
        x0 = min(x for x, _ in inked)
        x1 = max(x for x, _ in inked)
        y0 = min(y for _, y in inked)
        y1 = max(y for _, y in inked)
        return Glyph(self.advance16, self.left + x0, self.bottom + len(self.rows) - 1 - y1,
                     [row[x0:x1 + 1] for row in self.rows[y0:y1 + 1]])

    def box(self):
        return (len(self.rows[0]) if self.rows else 0, len(self.rows))


class _Bits:
    """Bits from the highest of each byte on, as LVGL reads glyphs."""

    def __init__(self, data, bit=0):
        self.data, self.bit = data, bit

    def take(self, count):
        value = 0
        for _ in range(count):
            byte = self.data[self.bit // 8] if self.bit // 8 < len(self.data) else 0
            value = value << 1 | (byte >> (7 - self.bit % 8) & 1)
            self.bit += 1
        return value

    def signed(self, count):
        value = self.take(count)
        return value - (1 << count) if value >> (count - 1) else value


def _decompressed(bits, count, bpp):
    """count levels of LVGL's compressed glyphs, read as lv_font_fmt_txt.c's rle_next reads
    them: a level equal to the one before starts a run, each 1 bit after it one more of
    it, a 0 bit then a new level; the 11th 1 bit is followed by a 6-bit count of the rest."""
    levels = []
    state, previous, run, start = "single", 0, 0, bits.bit
    while len(levels) < count:
        if state == "single":
            level = bits.take(bpp)
            if bits.bit - bpp != start and previous == level:
                run, state = 0, "repeated"
            previous = level
        elif state == "repeated":
            one = bits.take(1)
            run += 1
            if one:
                level = previous
                if run == 11:
                    run = bits.take(6)
                    if run:
                        state = "counter"
                    else:
                        level = previous = bits.take(bpp)
                        state = "single"
            else:
                level = previous = bits.take(bpp)
                state = "single"
        else:
            level = previous
            run -= 1
            if run == 0:
                level = previous = bits.take(bpp)
                state = "single"
        levels.append(level)
    return levels


def _levels(data, start_bit, width, height, bpp, bitmap_format):
    bits = _Bits(data, start_bit)
    if bitmap_format == 0:
        return [bits.take(bpp) for _ in range(width * height)]
    levels = _decompressed(bits, width * height, bpp)
    if bitmap_format == 1:
        for i in range(width, width * height):
            levels[i] ^= levels[i - width]
    return levels


def _array(source, name):
    """The numbers of a C array: "name[] = { ... };", comments left out."""
    match = re.search(re.escape(name) + r"\[\]\s*=\s*\{(.*?)\};", source, re.S)
    if match is None:
        raise ValueError(f"no array {name}")
    body = re.sub(r"/\*.*?\*/", "", match.group(1), flags=re.S)
    return [int(token, 0) for token in re.findall(r"0x[0-9a-fA-F]+|\d+", body)]


def _field(source, name):
    return int(re.search(r"\." + name + r"\s*=\s*(-?\d+)", source).group(1))


def read(source):
    """The font of a C file: (glyphs by code point, its line height, base line and bits a dot)."""
    bpp = _field(source, "bpp")
    bitmap_format = _field(source, "bitmap_format")
    bitmap = bytes(_array(source, "glyph_bitmap"))
    descriptions = [tuple(int(v) for v in m) for m in re.findall(
        r"\{\.bitmap_index = (\d+), \.adv_w = (\d+), \.box_w = (\d+), \.box_h = (\d+), "
        r"\.ofs_x = (-?\d+), \.ofs_y = (-?\d+)\}", source)]
    glyphs_by_id = {}
    for glyph_id, (index, advance, width, height, left, bottom) in enumerate(descriptions):
        levels = _levels(bitmap, index * 8, width, height, bpp, bitmap_format)
        glyphs_by_id[glyph_id] = Glyph(advance, left, bottom,
                                       [levels[y * width:(y + 1) * width] for y in range(height)])
    glyphs = {}
    cmaps = re.search(r"cmaps\[\]\s*=\s*\{(.*)\};", source, re.S).group(1)
    for entry in re.findall(r"\{([^{}]*\.range_start[^{}]*)\}", cmaps):
        start = _field(entry, "range_start")
        length = _field(entry, "range_length")
        first_id = _field(entry, "glyph_id_start")
        kind = re.search(r"\.type = (\w+)", entry).group(1)
        codes = re.search(r"\.unicode_list = (\w+)", entry).group(1)
        ids = re.search(r"\.glyph_id_ofs_list = (\w+)", entry).group(1)
        if kind == "LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY":
            pairs = [(start + i, first_id + i) for i in range(length)]
        elif kind == "LV_FONT_FMT_TXT_CMAP_FORMAT0_FULL":
            pairs = [(start + i, first_id + offset) for i, offset in enumerate(_array(source, ids))
                     if offset or i == 0]
        elif kind == "LV_FONT_FMT_TXT_CMAP_SPARSE_TINY":
            pairs = [(start + offset, first_id + i)
                     for i, offset in enumerate(_array(source, codes))]
        else:
            pairs = [(start + offset, first_id + glyph) for offset, glyph in
                     zip(_array(source, codes), _array(source, ids))]
        for code_point, glyph_id in pairs:
            glyphs[code_point] = glyphs_by_id[glyph_id]
    return glyphs, _field(source, "line_height"), _field(source, "base_line"), bpp


def read_bin(data):
    """The font of LVGL's binary font, as lv_font_load and lv_binfont_create read it: (glyphs
    by code point, its line height, base line and bits a dot)."""
    def table(offset, label):
        size, found = struct.unpack_from("<I4s", data, offset)
        if found != label:
            raise ValueError(f"{label} expected at {offset}, {found} found")
        return size
    head_size = table(0, b"head")
    (_, _, _, ascent, descent, _, _, _, _, _, default_advance, _, loca_format, _,
     advance_format, bpp, xy_bits, wh_bits, advance_bits, compression, _, _, _,
     _) = struct.unpack_from("<IHHHhHhHhhHHBBBBBBBBBBhH", data, 8)
    cmap_start = head_size
    cmap_size = table(cmap_start, b"cmap")
    (map_count,) = struct.unpack_from("<I", data, cmap_start + 8)
    maps = [struct.unpack_from("<IIHHHBB", data, cmap_start + 12 + 16 * i)
            for i in range(map_count)]
    loca_start = cmap_start + cmap_size
    loca_size = table(loca_start, b"loca")
    (glyph_count,) = struct.unpack_from("<I", data, loca_start + 8)
    offsets = struct.unpack_from(f"<{glyph_count}{'I' if loca_format else 'H'}", data,
                                 loca_start + 12)
    glyf_start = loca_start + loca_size
    table(glyf_start, b"glyf")
    glyphs_by_id = {}
    for glyph_id in range(1, glyph_count):
        bits = _Bits(data, (glyf_start + offsets[glyph_id]) * 8)
        advance = bits.take(advance_bits) if advance_bits else default_advance
        if advance_format == 0:
            advance *= 16
        left, bottom = bits.signed(xy_bits), bits.signed(xy_bits)
        width, height = bits.take(wh_bits), bits.take(wh_bits)
        levels = _levels(data, bits.bit, width, height, bpp, compression)
        glyphs_by_id[glyph_id] = Glyph(advance, left, bottom,
                                       [levels[y * width:(y + 1) * width] for y in range(height)])
    glyphs = {}
    for offset, start, length, first_id, entries, kind, _ in maps:
        at = cmap_start + offset
        if kind == 0:  # format 0, full: a glyph offset each code point, 0 none
            pairs = [(start + i, first_id + o) for i, o in
                     enumerate(struct.unpack_from(f"<{entries}B", data, at)) if o or i == 0]
        elif kind == 2:  # format 0, tiny: every code point of the range in order
            pairs = [(start + i, first_id + i) for i in range(length)]
        else:
            codes = struct.unpack_from(f"<{entries}H", data, at)
            ids = (struct.unpack_from(f"<{entries}H", data, at + 2 * entries) if kind == 1
                   else range(entries))
            pairs = [(start + c, first_id + i) for c, i in zip(codes, ids)]
        for code_point, glyph_id in pairs:
            glyphs[code_point] = glyphs_by_id[glyph_id]
    return glyphs, ascent - descent, -descent, bpp
