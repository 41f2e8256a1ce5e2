"""Reads back a C file of LVGL's plain text font format (lv_font_fmt_txt, as lv_font_conv
writes it with --no-compress, and gbcode-font with --format=lvgl): its glyphs, found by
their code points through its character maps, each with its advance, box, offsets and
levels of ink. Uncompressed bitmaps only."""
import re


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
    bitmap = bytes(_array(source, "glyph_bitmap"))
    descriptions = [tuple(int(v) for v in m) for m in re.findall(
        r"\{\.bitmap_index = (\d+), \.adv_w = (\d+), \.box_w = (\d+), \.box_h = (\d+), "
        r"\.ofs_x = (-?\d+), \.ofs_y = (-?\d+)\}", source)]
    glyphs_by_id = {}
    for glyph_id, (index, advance, width, height, left, bottom) in enumerate(descriptions):
        end = index + (width * height * bpp + 7) // 8
        bits = "".join(f"{byte:08b}" for byte in bitmap[index:end])
        levels = [int(bits[i * bpp:(i + 1) * bpp], 2) for i in range(width * height)]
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
