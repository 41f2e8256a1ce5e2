/* Draws glyphs of a u8g2 font with u8g2's own code into its memory display and prints
   the ink drawn, for the tests to hold against the glyphs asked for. The font is the
   array U8G2_TEST_FONT linked in, or with an argument, the file of a raw font read at
   run time. For each code point read (hex, one a line):
     CODE ADVANCE LEFT BOTTOM WIDTH HEIGHT ROWS
   the box of the ink from the pen's origin on the baseline, ROWS its rows from the top
   in 0 and 1 joined by '/' ("-" for no ink); or "CODE missing". */
#include "u8g2.h"

#include <stdio.h>
#include <stdlib.h>

#define SIDE 128
#define ORIGIN_X 40
#define ORIGIN_Y 96

#ifdef U8G2_TEST_FONT
extern const uint8_t U8G2_TEST_FONT[];
#endif

static const uint8_t *ReadFont(const char *path) {
    FILE *file = fopen(path, "rb");
    if (file == NULL || fseek(file, 0, SEEK_END) != 0) {
        perror(path);
        exit(2);
    }
    long size = ftell(file);
    uint8_t *bytes = malloc((size_t)size);
    rewind(file);
    if (bytes == NULL || fread(bytes, 1, (size_t)size, file) != (size_t)size) {
        perror(path);
        exit(2);
    }
    fclose(file);
    return bytes;
}

int main(int argc, char **argv) {
    const uint8_t *font = NULL;
#ifdef U8G2_TEST_FONT
    font = U8G2_TEST_FONT;
#endif
    if (argc > 1) {
        font = ReadFont(argv[1]);
    }
    if (font == NULL) {
        fprintf(stderr, "no font\n");
        return 2;
    }
    u8g2_t u8g2;
    u8g2_SetupBitmap(&u8g2, &u8g2_cb_r0, SIDE, SIDE);
    u8x8_t *u8x8 = u8g2_GetU8x8(&u8g2);
    u8g2_InitDisplay(&u8g2);
    u8g2_SetFont(&u8g2, font);
    u8g2_SetFontMode(&u8g2, 1);
    unsigned code;
    static char rows[SIDE * (SIDE + 1) + 1];
    while (scanf("%x", &code) == 1) {
        if (!u8g2_IsGlyph(&u8g2, (uint16_t)code)) {
            printf("%04X missing\n", code);
            continue;
        }
        u8g2_ClearBuffer(&u8g2);
        int advance = (int8_t)u8g2_DrawGlyph(&u8g2, ORIGIN_X, ORIGIN_Y, (uint16_t)code);
        u8g2_SendBuffer(&u8g2);
        int x0 = SIDE, y0 = SIDE, x1 = -1, y1 = -1;
        for (int y = 0; y < SIDE; ++y) {
            for (int x = 0; x < SIDE; ++x) {
                if (u8x8_GetBitmapPixel(u8x8, x, y)) {
                    x0 = x < x0 ? x : x0;
                    x1 = x > x1 ? x : x1;
                    y0 = y < y0 ? y : y0;
                    y1 = y > y1 ? y : y1;
                }
            }
        }
        if (x1 < 0) {
            printf("%04X %d 0 0 0 0 -\n", code, advance);
            continue;
        }
        char *row = rows;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                *row++ = u8x8_GetBitmapPixel(u8x8, x, y) ? '1' : '0';
            }
            *row++ = y < y1 ? '/' : '\0';
        }
        printf("%04X %d %d %d %d %d %s\n", code, advance, x0 - ORIGIN_X, ORIGIN_Y - y1 - 1,
               x1 - x0 + 1, y1 - y0 + 1, rows);
    }
    return 0;
}
