"""Glyphs of an LVGL font against lv_font_conv's for the same characters (lvgl_font's
reading of its C file): the same characters, advance, box cropped to the ink and offsets
equal, and levels of ink equal but for what FreeType's versions change (lv_font_conv has
one of its own, built to WebAssembly): at most one level apart, in few glyphs."""
from program_run import check


def compare(name, got, theirs, most_glyphs, most_dots, whole_dots=False):
    """got: glyphs by code point; whole_dots: advances in whole dots, as LVGL hands them
    over (rounded from 16ths), not in 16ths."""
    missing = sorted(set(theirs) - set(got))
    check(f"{name}: every character", not missing and set(got) == set(theirs),
          "".join(chr(c) for c in missing[:20]) + f" {len(got)} {len(theirs)}")
    metrics, far = [], []
    glyphs_differing = dots_differing = 0
    for code_point, their_glyph in sorted(theirs.items()):
        if code_point not in got:
            continue
        mine, expected = got[code_point].cropped(), their_glyph.cropped()
        advance = (expected.advance16 + 8) // 16 if whole_dots else expected.advance16
        if (mine.advance16, mine.left, mine.bottom, mine.box()) != (
                advance, expected.left, expected.bottom, expected.box()):
            metrics.append(chr(code_point))
            continue
        differing = [(a, b) for row_a, row_b in zip(mine.rows, expected.rows)
                     for a, b in zip(row_a, row_b) if a != b]
        glyphs_differing += bool(differing)
        dots_differing += len(differing)
        if any(abs(a - b) > 1 for a, b in differing):
            far.append(chr(code_point))
    print(f"{name}: {len(theirs)} glyphs, {glyphs_differing} of them with "
          f"{dots_differing} dots a level apart")
    check(f"{name}: advance, box and offsets equal", not metrics, "".join(metrics[:40]))
    check(f"{name}: no dot more than one level apart", not far, "".join(far[:40]))
    check(f"{name}: at most {most_glyphs} glyphs and {most_dots} dots a level apart",
          glyphs_differing <= most_glyphs and dots_differing <= most_dots,
          f"{glyphs_differing} {dots_differing}")
