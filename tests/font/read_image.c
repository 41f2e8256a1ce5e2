/* Reads an image that gbcode-font --format=image wrote, through gbfont.h, as a firmware
   would: each character of a UTF-8 text (or each internal code given in hex after
   --codes) as a line of its status and, when found, the glyph's rows as --format=text
   draws them: █ for a 1 bit and · for a 0, or with more bits a dot the nearest of five
   shades of each level.
   Usage: read_image IMAGE TEXT | read_image IMAGE --codes CODE... */
#include "gbfont.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int read_file(void *context, uint32_t offset, uint8_t *buffer, size_t length) {
    FILE *file = (FILE *)context;
    return fseek(file, (long)offset, SEEK_SET) != 0 || fread(buffer, 1, length, file) != length;
}

static const char *status_name(gbfont_status status) {
    switch (status) {
    case GBFONT_OK:
        return "ok";
    case GBFONT_READ_FAILED:
        return "read failed";
    case GBFONT_BAD_IMAGE:
        return "bad image";
    case GBFONT_NOT_FOUND:
        return "not found";
    case GBFONT_BAD_UTF8:
        return "bad UTF-8";
    case GBFONT_NO_UNICODE_TABLE:
        return "no Unicode table";
    case GBFONT_BUFFER_TOO_SMALL:
        return "buffer too small";
    }
    return "?";
}

/* The value of dot (x, y), its bits_per_dot bits, in the layout the header gives. */
static unsigned value_of(const gbfont *font, const uint8_t *glyph, unsigned x, unsigned y) {
    const unsigned scan = font->flags & GBFONT_SCAN_MASK;
    const unsigned bits = font->bits_per_dot;
    const unsigned per_byte = 8u / bits;
    unsigned byte;
    unsigned index;
    if (scan == GBFONT_SCAN_ROWS) {
        byte = y * ((font->width * bits + 7u) / 8u) + x / per_byte;
        index = x % per_byte;
    } else if (scan == GBFONT_SCAN_COLUMNS) {
        byte = x * ((font->height * bits + 7u) / 8u) + y / per_byte;
        index = y % per_byte;
    } else {
        byte = y / per_byte * font->width + x;
        index = y % per_byte;
    }
    if (!(font->flags & GBFONT_LSB_FIRST)) {
        index = per_byte - 1u - index;
    }
    return glyph[byte] >> (index * bits) & ((1u << bits) - 1u);
}

static void print_glyph(const gbfont *font, gbfont_status status, const uint8_t *glyph) {
    static const char *const shades[] = {" ", "\xE2\x96\x91", "\xE2\x96\x92", "\xE2\x96\x93",
                                         "\xE2\x96\x88"};
    const unsigned full = (1u << font->bits_per_dot) - 1u;
    unsigned x;
    unsigned y;
    printf("%s\n", status_name(status));
    if (status != GBFONT_OK) {
        return;
    }
    for (y = 0; y < font->height; ++y) {
        for (x = 0; x < font->width; ++x) {
            const unsigned value = value_of(font, glyph, x, y);
            if (full == 1) {
                fputs(value ? shades[4] : "\xC2\xB7", stdout);
            } else {
                fputs(shades[(value * 4u + full / 2u) / full], stdout);
            }
        }
        putchar('\n');
    }
}

int main(int argc, char **argv) {
    static uint8_t glyph[64 * 64];
    gbfont font;
    gbfont_status status;
    FILE *file;
    long size;
    if (argc < 3 || (file = fopen(argv[1], "rb")) == NULL || fseek(file, 0, SEEK_END) != 0 ||
        (size = ftell(file)) < 0) {
        fprintf(stderr, "usage: read_image IMAGE TEXT | read_image IMAGE --codes CODE...\n");
        return 2;
    }
    status = gbfont_open(&font, read_file, file, (uint32_t)size);
    if (status != GBFONT_OK) {
        printf("open: %s\n", status_name(status));
        return 1;
    }
    if (strcmp(argv[2], "--codes") == 0) {
        int i;
        for (i = 3; i < argc; ++i) {
            const uint16_t code = (uint16_t)strtoul(argv[i], NULL, 16);
            print_glyph(&font, gbfont_glyph_by_code(&font, code, glyph, sizeof glyph), glyph);
        }
    } else {
        const char *text = argv[2];
        size_t length = strlen(text);
        while (length > 0) {
            size_t used;
            status = gbfont_glyph_by_utf8(&font, text, length, &used, glyph, sizeof glyph);
            print_glyph(&font, status, glyph);
            text += used;
            length -= used;
        }
    }
    fclose(file);
    return 0;
}
