/* gbfont_lvgl.h: an LVGL font (LVGL 8.3 and 9) whose glyphs stay in a flash image that
   gbcode-font --format=image wrote, read through gbfont.h as LVGL draws them. However
   large the font, a product keeps in RAM this font's state (a gbfont_lvgl) and one
   glyph's buffer; the image stays where it lies, read through gbfont.h's callback.

   Copyright (c) 2026 The gbcode developers

   Permission is hereby granted, free of charge, to any person obtaining a copy
   of this software and associated documentation files (the "Software"), to deal
   in the Software without restriction, including without limitation the rights
   to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
   copies of the Software, and to permit persons to whom the Software is
   furnished to do so, subject to the following conditions:

   The above copyright notice and this permission notice shall be included in all
   copies or substantial portions of the Software.

   THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
   IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
   FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
   AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
   LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
   OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE
   SOFTWARE.

   Building it: beside gbfont.h (gbcode-font --reader), with LVGL's headers on the
   include path; the file that defines GBFONT_IMPLEMENTATION (or each file, with
   GBFONT_STATIC) before including it holds the code of both headers.

   Use:
     static gbfont_lvgl chinese;
     static uint8_t chinese_buffer[GBFONT_LVGL_BUFFER_BYTES(32)];
     gbfont image;
     if (gbfont_open(&image, read_flash, NULL, FONT_SIZE) == GBFONT_OK &&
         gbfont_lvgl_init(&chinese, &image, chinese_buffer, sizeof chinese_buffer) == GBFONT_OK)
         lv_obj_set_style_text_font(label, &chinese.font, 0);

   LVGL asks for glyphs by code point: the image needs its Unicode table
   (--unicode-index). Each glyph LVGL draws is the box of its ink in its cell, placed
   from the pen's origin by the image's baseline, and advances the pen by the cell's
   width; a line is the cell's height. A character the image lacks is looked for in
   chinese.font.fallback, LVGL's own font chain (an ASCII font, say). Coded images
   (--compress) are decoded a glyph at a time into the buffer. The callbacks are LVGL
   8's or LVGL 9's by LVGL_VERSION_MAJOR and LVGL_VERSION_MINOR.
*/
#ifndef GBFONT_LVGL_H
#define GBFONT_LVGL_H

#include "gbfont.h"

#ifdef LV_LVGL_H_INCLUDE_SIMPLE
#include "lvgl.h"
#else
#include "lvgl/lvgl.h"
#endif

/* The bytes of the buffer of an image whose glyphs are glyph_bytes each (its header's
   bytes per glyph, font.glyph_bytes): a glyph's cell, and its box as LVGL 8 takes it. */
#define GBFONT_LVGL_BUFFER_BYTES(glyph_bytes) (2u * (glyph_bytes))

/* An LVGL font on an open image: font is the lv_font_t to draw with; the rest is its
   state, not to be changed. */
typedef struct {
    lv_font_t font;
    gbfont image;
    uint8_t* buffer;
    /* The code of the glyph whose box was found last, the box, and whether the buffer
       holds its cell. */
    uint16_t code;
    uint8_t found;
    uint8_t held;
    gbfont_box box;
} gbfont_lvgl;

#ifdef __cplusplus
extern "C" {
#endif

/* Fills lvgl from an open image that has a Unicode table, buffer holding capacity
   bytes, at least GBFONT_LVGL_BUFFER_BYTES(image->glyph_bytes); GBFONT_NO_UNICODE_TABLE
   or GBFONT_BUFFER_TOO_SMALL otherwise. The image is copied; buffer stays in use. */
GBFONT__DEF gbfont_status gbfont_lvgl_init(gbfont_lvgl* lvgl, const gbfont* image, uint8_t* buffer,
                                           size_t capacity);

#ifdef __cplusplus
}
#endif

#endif

#if (defined(GBFONT_IMPLEMENTATION) || defined(GBFONT_STATIC)) && !defined(GBFONT_LVGL__DEFINED)
#define GBFONT_LVGL__DEFINED

#ifdef __cplusplus
extern "C" {
#endif

/* The box of the glyph of a code point, into lvgl->box: found again only for another
   glyph than the last. */
static inline int gbfont_lvgl__box(gbfont_lvgl* lvgl, uint32_t letter) {
    uint16_t code = 0;
    if (gbfont_code_of(&lvgl->image, letter, &code) != GBFONT_OK) {
        return 0;
    }
    if (lvgl->found && lvgl->code == code) {
        return 1;
    }
    lvgl->found = 0;
    lvgl->held = 0;
    if (gbfont_box_by_code(&lvgl->image, code, &lvgl->box, lvgl->buffer, lvgl->image.glyph_bytes) !=
        GBFONT_OK) {
        return 0;
    }
    lvgl->code = code;
    lvgl->found = 1;
    /* A cell found its box by being read into the buffer; a coded glyph is not yet. */
    lvgl->held = !(lvgl->image.flags & GBFONT_CODED);
    return 1;
}

/* The cell of the glyph of a code point in the buffer, and its box in lvgl->box. */
static inline int gbfont_lvgl__glyph(gbfont_lvgl* lvgl, uint32_t letter) {
    if (!gbfont_lvgl__box(lvgl, letter)) {
        return 0;
    }
    if (!lvgl->held) {
        if (gbfont_glyph_by_code(&lvgl->image, lvgl->code, lvgl->buffer, lvgl->image.glyph_bytes) !=
            GBFONT_OK) {
            lvgl->found = 0;
            return 0;
        }
        lvgl->held = 1;
    }
    return 1;
}

static bool gbfont_lvgl__glyph_dsc(const lv_font_t* font, lv_font_glyph_dsc_t* dsc, uint32_t letter,
                                   uint32_t letter_next) {
    gbfont_lvgl* lvgl = (gbfont_lvgl*)(uintptr_t)font->dsc;
    (void)letter_next;
    if (!gbfont_lvgl__box(lvgl, letter)) {
        return false;
    }
    dsc->adv_w = lvgl->image.width;
    dsc->box_w = lvgl->box.width;
    dsc->box_h = lvgl->box.height;
    dsc->ofs_x = (int16_t)lvgl->box.x;
    dsc->ofs_y = lvgl->box.height == 0
                     ? 0
                     : (int16_t)((int)lvgl->image.ascent - lvgl->box.y - lvgl->box.height);
    dsc->is_placeholder = 0;
#if LVGL_VERSION_MAJOR > 9 || (LVGL_VERSION_MAJOR == 9 && LVGL_VERSION_MINOR > 0)
    dsc->format = (lv_font_glyph_format_t)lvgl->image.bits_per_dot;
    dsc->gid.index = letter;
#else
    dsc->bpp = lvgl->image.bits_per_dot;
#endif
    return true;
}

#if LVGL_VERSION_MAJOR >= 9
/* The glyph's box as LVGL 9 draws it: a byte of opacity a dot, rows of the draw
   buffer's stride. */
static const void* gbfont_lvgl__draw(gbfont_lvgl* lvgl, uint32_t letter, lv_draw_buf_t* out) {
    const unsigned most = (1u << lvgl->image.bits_per_dot) - 1u;
    uint32_t stride;
    unsigned x;
    unsigned y;
    if (out == NULL || !gbfont_lvgl__glyph(lvgl, letter)) {
        return NULL;
    }
    stride = lv_draw_buf_width_to_stride(lvgl->box.width, LV_COLOR_FORMAT_A8);
    for (y = 0; y < lvgl->box.height; ++y) {
        uint8_t* row = (uint8_t*)out->data + y * stride;
        for (x = 0; x < lvgl->box.width; ++x) {
            const unsigned level =
                gbfont_dot(&lvgl->image, lvgl->buffer, lvgl->box.x + x, lvgl->box.y + y);
            row[x] = (uint8_t)((level * 255u + most / 2u) / most);
        }
    }
    return out;
}

#if LVGL_VERSION_MINOR == 0
static const void* gbfont_lvgl__glyph_bitmap(lv_font_glyph_dsc_t* dsc, uint32_t letter,
                                             lv_draw_buf_t* out) {
    return gbfont_lvgl__draw((gbfont_lvgl*)(uintptr_t)dsc->resolved_font->dsc, letter, out);
}
#else
static const void* gbfont_lvgl__glyph_bitmap(lv_font_glyph_dsc_t* dsc, lv_draw_buf_t* out) {
    return gbfont_lvgl__draw((gbfont_lvgl*)(uintptr_t)dsc->resolved_font->dsc, dsc->gid.index, out);
}
#endif
#else
/* The glyph's box as LVGL 8 draws it: its levels packed from the highest bits, rows one
   after the other, after the cell in the buffer. */
static const uint8_t* gbfont_lvgl__glyph_bitmap(const lv_font_t* font, uint32_t letter) {
    gbfont_lvgl* lvgl = (gbfont_lvgl*)(uintptr_t)font->dsc;
    const unsigned bits = lvgl->image.bits_per_dot;
    uint8_t* packed = lvgl->buffer + lvgl->image.glyph_bytes;
    uint32_t at = 0;
    unsigned x;
    unsigned y;
    uint32_t i;
    if (!gbfont_lvgl__glyph(lvgl, letter)) {
        return NULL;
    }
    for (i = 0; i < lvgl->image.glyph_bytes; ++i) {
        packed[i] = 0;
    }
    for (y = 0; y < lvgl->box.height; ++y) {
        for (x = 0; x < lvgl->box.width; ++x, at += bits) {
            const unsigned level =
                gbfont_dot(&lvgl->image, lvgl->buffer, lvgl->box.x + x, lvgl->box.y + y);
            packed[at / 8] = (uint8_t)(packed[at / 8] | level << (8u - bits - at % 8));
        }
    }
    return packed;
}
#endif

GBFONT__DEF gbfont_status gbfont_lvgl_init(gbfont_lvgl* lvgl, const gbfont* image, uint8_t* buffer,
                                           size_t capacity) {
    static const lv_font_t none;
    if (image->unicode_entries == 0) {
        return GBFONT_NO_UNICODE_TABLE;
    }
    if (capacity < GBFONT_LVGL_BUFFER_BYTES(image->glyph_bytes)) {
        return GBFONT_BUFFER_TOO_SMALL;
    }
    lvgl->font = none;
    lvgl->font.get_glyph_dsc = gbfont_lvgl__glyph_dsc;
    lvgl->font.get_glyph_bitmap = gbfont_lvgl__glyph_bitmap;
    lvgl->font.line_height = image->height;
    lvgl->font.base_line = image->height - image->ascent;
    lvgl->font.subpx = LV_FONT_SUBPX_NONE;
    lvgl->font.underline_position = -1;
    lvgl->font.underline_thickness = 1;
    lvgl->font.dsc = lvgl;
    lvgl->image = *image;
    lvgl->buffer = buffer;
    lvgl->code = 0;
    lvgl->found = 0;
    lvgl->held = 0;
    return GBFONT_OK;
}

#ifdef __cplusplus
}
#endif

#endif
