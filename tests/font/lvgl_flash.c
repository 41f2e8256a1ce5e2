/* An LVGL font that stays in a flash image, through LVGL itself built from its source and
 * gbfont_lvgl.h, the image read from its file a few bytes at a time as from SPI flash.
 *
 * lvgl_flash glyphs IMAGE < code-points: for each code point of standard input (one, in
 * hex, a line) "U+XXXX none" for a character the font has not, else
 * "U+XXXX ADVANCE BOX_W BOX_H OFS_X OFS_Y LEVELS", the levels of ink (0 to 2^bpp - 1) a
 * hex digit pair each, row after row, as lv_font_get_glyph_dsc and
 * lv_font_get_glyph_bitmap hand them over.
 *
 * lvgl_flash screen FONT TEXT-FILE: the text drawn by an lv_label on a 480 x 272 screen of
 * 32-bit colour, in the flash font of the image FONT or, for a FONT ending in .bin, in
 * LVGL's binary font loaded by lv_font_load (8) or lv_binfont_create (9), its line height
 * and baseline those of the image given as FLASH_LINE (height,base_line). Prints
 * "pixels HASH" (FNV-1a of the screen), "heap BYTES", the C library's heap in use after
 * the screen was drawn less that before the font was opened, and "state BYTES", what the
 * flash font keeps outside the heap (its gbfont_lvgl and buffer; 0 for the binary font). */
#define GBFONT_IMPLEMENTATION
#include "gbfont_lvgl.h"

#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define WIDTH 480
#define HEIGHT 272

static int read_file(void* context, uint32_t offset, uint8_t* buffer, size_t length) {
    FILE* file = (FILE*)context;
    return fseek(file, (long)offset, SEEK_SET) != 0 || fread(buffer, 1, length, file) != length;
}

static gbfont_lvgl flash;
static uint8_t flash_buffer[GBFONT_LVGL_BUFFER_BYTES(64 * 64)];

static const lv_font_t* open_flash(const char* path) {
    gbfont image;
    FILE* file = fopen(path, "rb");
    long size;
    gbfont_status status;
    if (file == NULL || fseek(file, 0, SEEK_END) != 0 || (size = ftell(file)) < 0) {
        fprintf(stderr, "lvgl_flash: %s: cannot be read\n", path);
        exit(2);
    }
    status = gbfont_open(&image, read_file, file, (uint32_t)size);
    if (status == GBFONT_OK) {
        status = gbfont_lvgl_init(&flash, &image, flash_buffer,
                                  GBFONT_LVGL_BUFFER_BYTES(image.glyph_bytes));
    }
    if (status != GBFONT_OK) {
        fprintf(stderr, "lvgl_flash: %s: status %d\n", path, (int)status);
        exit(2);
    }
    return &flash.font;
}

#if LVGL_VERSION_MAJOR >= 9
static int level_of(int opa, int bpp) {
    const int most = (1 << bpp) - 1;
    return (opa * most + 127) / 255;
}
#endif

static int glyphs(const char* path) {
    const lv_font_t* font = open_flash(path);
    const int bpp = flash.image.bits_per_dot;
    unsigned code;
#if LVGL_VERSION_MAJOR >= 9
    lv_draw_buf_t* buf = lv_draw_buf_create(64, 64, LV_COLOR_FORMAT_A8, 0);
#endif
    while (scanf("%x", &code) == 1) {
        lv_font_glyph_dsc_t dsc;
        int i;
        if (!lv_font_get_glyph_dsc(font, &dsc, code, 0) || dsc.resolved_font != font) {
            printf("U+%04X none\n", code);
            continue;
        }
        printf("U+%04X %d %d %d %d %d ", code, dsc.adv_w, dsc.box_w, dsc.box_h, dsc.ofs_x,
               dsc.ofs_y);
        if (dsc.box_w * dsc.box_h != 0) {
#if LVGL_VERSION_MAJOR == 8
            const uint8_t* bits = lv_font_get_glyph_bitmap(font, code);
            for (i = 0; i < dsc.box_w * dsc.box_h; ++i) {
                const int bit = i * bpp;
                printf("%02x", bits == NULL
                                   ? 0xFF
                                   : (bits[bit / 8] >> (8 - bpp - bit % 8)) & ((1 << bpp) - 1));
            }
#else
#if LVGL_VERSION_MINOR == 0
            const void* got = lv_font_get_glyph_bitmap(&dsc, code, buf);
#else
            const void* got = lv_font_get_glyph_bitmap(&dsc, buf);
#endif
            const uint32_t stride = lv_draw_buf_width_to_stride(dsc.box_w, LV_COLOR_FORMAT_A8);
            int y;
            for (y = 0; y < dsc.box_h; ++y) {
                for (i = 0; i < dsc.box_w; ++i) {
                    printf("%02x",
                           got == NULL
                               ? 0xFF
                               : level_of(((const uint8_t*)buf->data)[y * stride + i], bpp));
                }
            }
#endif
        }
        printf("\n");
    }
    return 0;
}

static uint32_t screen_pixels[WIDTH * HEIGHT];

#if LVGL_VERSION_MAJOR >= 9
static void flush(lv_display_t* display, const lv_area_t* area, uint8_t* pixels) {
    int y;
    for (y = area->y1; y <= area->y2; ++y) {
        memcpy(&screen_pixels[y * WIDTH + area->x1],
               pixels + (size_t)(y - area->y1) * (area->x2 - area->x1 + 1) * 4,
               (size_t)(area->x2 - area->x1 + 1) * 4);
    }
    lv_display_flush_ready(display);
}
#else
static void flush(lv_disp_drv_t* driver, const lv_area_t* area, lv_color_t* pixels) {
    int y;
    for (y = area->y1; y <= area->y2; ++y) {
        memcpy(&screen_pixels[y * WIDTH + area->x1],
               pixels + (size_t)(y - area->y1) * (area->x2 - area->x1 + 1),
               (size_t)(area->x2 - area->x1 + 1) * 4);
    }
    lv_disp_flush_ready(driver);
}
#endif

/* Blocks of the heap's arena and those mapped apart, as a large font's are. */
static size_t heap_in_use(void) {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

static int screen(const char* font_path, const char* text_path, const char* line) {
    static uint8_t draw_buffer[WIDTH * HEIGHT * 4];
    static char text[8192];
    FILE* file = fopen(text_path, "rb");
    const size_t length = file == NULL ? 0 : fread(text, 1, sizeof text - 1, file);
    const size_t dot = strlen(font_path);
    const int binary = dot > 4 && strcmp(font_path + dot - 4, ".bin") == 0;
    lv_font_t* loaded = NULL;
    const lv_font_t* font;
    int line_height;
    int base_line;
    size_t before;
    uint32_t hash = 2166136261u;
    size_t i;
    lv_obj_t* label;
    text[length] = '\0';
#if LVGL_VERSION_MAJOR >= 9
    lv_display_t* display = lv_display_create(WIDTH, HEIGHT);
    lv_display_set_color_format(display, LV_COLOR_FORMAT_XRGB8888);
    lv_display_set_buffers(display, draw_buffer, NULL, sizeof draw_buffer,
                           LV_DISPLAY_RENDER_MODE_FULL);
    lv_display_set_flush_cb(display, flush);
#else
    static lv_disp_draw_buf_t buffers;
    static lv_disp_drv_t driver;
    lv_disp_draw_buf_init(&buffers, draw_buffer, NULL, WIDTH * HEIGHT);
    lv_disp_drv_init(&driver);
    driver.hor_res = WIDTH;
    driver.ver_res = HEIGHT;
    driver.flush_cb = flush;
    driver.draw_buf = &buffers;
    driver.full_refresh = 1;
    lv_disp_drv_register(&driver);
#endif
    lv_refr_now(NULL);
    before = heap_in_use();
    if (binary) {
        char path[4096];
        snprintf(path, sizeof path, "A:%s", font_path);
#if LVGL_VERSION_MAJOR == 8
        loaded = lv_font_load(path);
#else
        loaded = lv_binfont_create(path);
#endif
        if (loaded == NULL) {
            fprintf(stderr, "lvgl_flash: %s: LVGL did not load it\n", font_path);
            return 1;
        }
        if (sscanf(line, "%d,%d", &line_height, &base_line) != 2) {
            return 2;
        }
        loaded->line_height = line_height;
        loaded->base_line = base_line;
        font = loaded;
    } else {
        font = open_flash(font_path);
    }
    label = lv_label_create(lv_scr_act());
    lv_obj_set_width(label, WIDTH);
    lv_obj_set_style_text_font(label, font, 0);
    lv_label_set_text_static(label, text);
    lv_refr_now(NULL);
    for (i = 0; i < WIDTH * HEIGHT; ++i) {
        hash = (hash ^ (screen_pixels[i] & 0xFFFFFFu)) * 16777619u;
    }
    printf("pixels %08x\nheap %zu\nstate %zu\n", hash, heap_in_use() - before,
           binary ? (size_t)0 : sizeof flash + GBFONT_LVGL_BUFFER_BYTES(flash.image.glyph_bytes));
    return 0;
}

int main(int argc, char** argv) {
    lv_init();
    if (argc == 3 && strcmp(argv[1], "glyphs") == 0) {
        return glyphs(argv[2]);
    }
    if (argc == 5 && strcmp(argv[1], "screen") == 0) {
        return screen(argv[2], argv[3], argv[4]);
    }
    fprintf(stderr, "usage: lvgl_flash glyphs IMAGE | lvgl_flash screen FONT TEXT LINE\n");
    return 2;
}
