/* Reads the glyphs of an LVGL font through LVGL itself, built from its source: a C font
 * linked in as `ours`, or a binary font loaded by lv_font_load (LVGL 8) or
 * lv_binfont_create (LVGL 9). For each code point of standard input (one, in hex, a line)
 * it prints "U+XXXX none" for a character the font has not, else
 * "U+XXXX ADVANCE BOX_W BOX_H OFS_X OFS_Y LEVELS", the levels of ink (0 to 2^bpp - 1) a
 * hex digit pair each, row after row.
 * Usage: lvgl_read BITS [FILE.bin] < code-points   (BITS a dot, the font's) */
#include "lvgl.h"

#include <stdio.h>
#include <stdlib.h>

/* The C font, when one is linked in. */
extern const lv_font_t ours __attribute__((weak));

static int Level(int opa, int bpp) {
    const int most = (1 << bpp) - 1;
    return (opa * most + 127) / 255;
}

int main(int argc, char ** argv) {
    lv_init();
    const lv_font_t * font = &ours;
    const int bpp = atoi(argv[1]);
    if(argc > 2) {
        char path[4096];
        snprintf(path, sizeof path, "A:%s", argv[2]);
#if LVGL_VERSION_MAJOR == 8
        font = lv_font_load(path);
#else
        font = lv_binfont_create(path);
#endif
        if(font == NULL) {
            fprintf(stderr, "lvgl_read: %s: LVGL did not load it\n", argv[2]);
            return 1;
        }
    }
#if LVGL_VERSION_MAJOR >= 9
    lv_draw_buf_t * buf = lv_draw_buf_create(512, 512, LV_COLOR_FORMAT_A8, 0);
#endif
    unsigned code;
    while(scanf("%x", &code) == 1) {
        lv_font_glyph_dsc_t dsc;
        if(!lv_font_get_glyph_dsc(font, &dsc, code, 0) || dsc.resolved_font != font) {
            printf("U+%04X none\n", code);
            continue;
        }
        printf("U+%04X %d %d %d %d %d ", code, dsc.adv_w, dsc.box_w, dsc.box_h, dsc.ofs_x,
               dsc.ofs_y);
        if(dsc.box_w * dsc.box_h != 0) {
#if LVGL_VERSION_MAJOR == 8
            const uint8_t * bits = lv_font_get_glyph_bitmap(font, code);
            for(int i = 0; i < dsc.box_w * dsc.box_h; ++i) {
                const int bit = i * bpp;
                printf("%02x", bits == NULL ? 0xFF : (bits[bit / 8] >> (8 - bpp - bit % 8)) & ((1 << bpp) - 1));
            }
#else
#if LVGL_VERSION_MINOR == 0
            const void * got = lv_font_get_glyph_bitmap(&dsc, code, buf);
#else
            const void * got = lv_font_get_glyph_bitmap(&dsc, buf);
#endif
            const uint32_t stride = lv_draw_buf_width_to_stride(dsc.box_w, LV_COLOR_FORMAT_A8);
            for(int y = 0; y < dsc.box_h; ++y) {
                for(int x = 0; x < dsc.box_w; ++x) {
                    printf("%02x", got == NULL ? 0xFF : Level(((const uint8_t *)buf->data)[y * stride + x], bpp));
                }
            }
#endif
        }
        printf("\n");
    }
    return 0;
}
