/* Reads an image that gbcode-font --format=image wrote, through gbfont.h, as a firmware
   would: each character of a UTF-8 text (or each internal code given in hex after
   --codes) as a line of its status and, when found, the glyph's rows as --format=text
   draws them: █ for a 1 bit and · for a 0, or with more bits a dot the nearest of five
   shades of each level. --check: the status of gbfont_check.
   --damage OFFSET LENGTH [STEP]: the image damaged in each way a byte of those (or of
   every STEPth of them) can be, each of its bits flipped and the byte made 00 and FF,
   one at a time, each opened from memory and checked; a line of how many of them gbfont_open
   refused, gbfont_check refused, and were accepted, and of those how many gave any glyph other than
   the undamaged image's, by code or by character. Usage: read_image IMAGE TEXT | read_image IMAGE
   --codes CODE... | read_image IMAGE --check | read_image IMAGE --damage OFFSET LENGTH [STEP] */
#define GBFONT_IMPLEMENTATION
#include "gbfont.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int read_file(void* context, uint32_t offset, uint8_t* buffer, size_t length) {
    FILE* file = (FILE*)context;
    return fseek(file, (long)offset, SEEK_SET) != 0 || fread(buffer, 1, length, file) != length;
}

static const char* status_name(gbfont_status status) {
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
    case GBFONT_NO_CHECKS:
        return "no checks";
    }
    return "?";
}

/* The value of dot (x, y), its bits_per_dot bits, in the layout the header gives. */
static unsigned value_of(const gbfont* font, const uint8_t* glyph, unsigned x, unsigned y) {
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

static void print_glyph(const gbfont* font, gbfont_status status, const uint8_t* glyph) {
    static const char* const shades[] = {" ", "\xE2\x96\x91", "\xE2\x96\x92", "\xE2\x96\x93",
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

typedef struct {
    const uint8_t* bytes;
    uint32_t size;
} memory;

static int read_memory(void* context, uint32_t offset, uint8_t* buffer, size_t length) {
    const memory* image = (const memory*)context;
    if (offset > image->size || length > image->size - offset) {
        fprintf(stderr, "read of %lu bytes at %lu beyond the image\n", (unsigned long)length,
                (unsigned long)offset);
        exit(2);
    }
    memcpy(buffer, image->bytes + offset, length);
    return 0;
}

/* Whether an image that opened gives each code's glyph, and each code point's, as the
   undamaged one does: the same status, and the same bytes when found. */
static int same_glyphs(const gbfont* font, const gbfont* undamaged) {
    static uint8_t glyph[64 * 64];
    static uint8_t expected[64 * 64];
    uint32_t code;
    if (font->width != undamaged->width || font->height != undamaged->height ||
        font->bits_per_dot != undamaged->bits_per_dot || font->flags != undamaged->flags) {
        return 0;
    }
    for (code = 0; code <= 0xFFFFu; ++code) {
        const gbfont_status status =
            gbfont_glyph_by_code(font, (uint16_t)code, glyph, sizeof glyph);
        if (status != gbfont_glyph_by_code(undamaged, (uint16_t)code, expected, sizeof expected) ||
            (status == GBFONT_OK && memcmp(glyph, expected, font->glyph_bytes) != 0)) {
            return 0;
        }
    }
    for (code = 0; code <= 0xFFFFu; ++code) {
        /* The code point as UTF-8, surrogates aside. */
        char text[3];
        size_t length;
        size_t used;
        gbfont_status status;
        if (code >= 0xD800u && code <= 0xDFFFu) {
            continue;
        }
        if (code < 0x80u) {
            text[0] = (char)code;
            length = 1;
        } else if (code < 0x800u) {
            text[0] = (char)(0xC0u | code >> 6);
            text[1] = (char)(0x80u | (code & 0x3Fu));
            length = 2;
        } else {
            text[0] = (char)(0xE0u | code >> 12);
            text[1] = (char)(0x80u | (code >> 6 & 0x3Fu));
            text[2] = (char)(0x80u | (code & 0x3Fu));
            length = 3;
        }
        status = gbfont_glyph_by_utf8(font, text, length, &used, glyph, sizeof glyph);
        if (status !=
                gbfont_glyph_by_utf8(undamaged, text, length, &used, expected, sizeof expected) ||
            (status == GBFONT_OK && memcmp(glyph, expected, font->glyph_bytes) != 0)) {
            return 0;
        }
    }
    return 1;
}

static int damage(FILE* file, uint32_t size, uint32_t offset, uint32_t length, uint32_t step) {
    uint8_t* bytes = (uint8_t*)malloc(size);
    uint8_t* damaged = (uint8_t*)malloc(size);
    memory image;
    memory undamaged_image;
    gbfont undamaged;
    unsigned long counts[4] = {0, 0, 0, 0}; /* open refused, check refused, accepted, wrong */
    uint32_t at;
    if (bytes == NULL || damaged == NULL || step == 0 || fseek(file, 0, SEEK_SET) != 0 ||
        fread(bytes, 1, size, file) != size || offset > size || length > size - offset) {
        fprintf(stderr, "cannot read the image, or the range is beyond it\n");
        return 2;
    }
    memcpy(damaged, bytes, size);
    undamaged_image.bytes = bytes;
    undamaged_image.size = size;
    image.bytes = damaged;
    image.size = size;
    if (gbfont_open(&undamaged, read_memory, &undamaged_image, size) != GBFONT_OK) {
        fprintf(stderr, "the undamaged image does not open\n");
        return 2;
    }
    for (at = offset; at < offset + length; at += step) {
        unsigned way;
        for (way = 0; way < 10; ++way) {
            const uint8_t value = way < 8    ? (uint8_t)(bytes[at] ^ 1u << way)
                                  : way == 8 ? 0x00u
                                             : 0xFFu;
            gbfont font;
            gbfont_status status;
            if (value == bytes[at]) {
                continue;
            }
            damaged[at] = value;
            status = gbfont_open(&font, read_memory, &image, size);
            if (status == GBFONT_BAD_IMAGE) {
                ++counts[0];
            } else if (status == GBFONT_OK && gbfont_check(&font) == GBFONT_BAD_IMAGE) {
                ++counts[1];
            } else {
                ++counts[2];
                counts[3] += status != GBFONT_OK || !same_glyphs(&font, &undamaged);
            }
            damaged[at] = bytes[at];
        }
    }
    printf("open refused %lu, check refused %lu, accepted %lu, wrong glyphs %lu\n", counts[0],
           counts[1], counts[2], counts[3]);
    free(bytes);
    free(damaged);
    return 0;
}

int main(int argc, char** argv) {
    static uint8_t glyph[64 * 64];
    gbfont font;
    gbfont_status status;
    FILE* file;
    long size;
    if (argc < 3 || (file = fopen(argv[1], "rb")) == NULL || fseek(file, 0, SEEK_END) != 0 ||
        (size = ftell(file)) < 0) {
        fprintf(stderr, "usage: read_image IMAGE TEXT | read_image IMAGE --codes CODE...\n");
        return 2;
    }
    if (strcmp(argv[2], "--damage") == 0) {
        if (argc != 5 && argc != 6) {
            return 2;
        }
        return damage(file, (uint32_t)size, (uint32_t)strtoul(argv[3], NULL, 10),
                      (uint32_t)strtoul(argv[4], NULL, 10),
                      argc == 6 ? (uint32_t)strtoul(argv[5], NULL, 10) : 1u);
    }
    status = gbfont_open(&font, read_file, file, (uint32_t)size);
    if (status != GBFONT_OK) {
        printf("open: %s\n", status_name(status));
        return 1;
    }
    if (strcmp(argv[2], "--check") == 0) {
        printf("check: %s\n", status_name(gbfont_check(&font)));
    } else if (strcmp(argv[2], "--codes") == 0) {
        int i;
        for (i = 3; i < argc; ++i) {
            const uint16_t code = (uint16_t)strtoul(argv[i], NULL, 16);
            print_glyph(&font, gbfont_glyph_by_code(&font, code, glyph, sizeof glyph), glyph);
        }
    } else {
        const char* text = argv[2];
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
