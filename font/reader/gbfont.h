/* gbfont.h: reads the glyph images that gbcode-font --format=image writes, on a
   microcontroller or anywhere else. One C99 header: no allocation, nothing of the C
   library beyond <stdint.h> and <stddef.h>. The image is read through a callback, a
   few bytes at a time, from wherever it lies (SPI flash, an SD card, a file, memory),
   and never beyond the size it is opened with.

   The image, every number little-endian:
     header (GBFONT_HEADER_SIZE bytes)
       0  4  magic "GBFT"
       4  2  version, 1
       6  1  width of a glyph, dots
       7  1  height of a glyph, dots
       8  1  bits per dot: 1, 2, 4 or 8 (a level of ink each, 0 none)
       9  1  layout flags: GBFONT_SCAN_MASK bits of scan (0 rows, 1 columns,
             2 pages), GBFONT_LSB_FIRST, GBFONT_INVERTED, GBFONT_POSITIONS
      10  1  first area, 1 to 94
      11  1  0
      12  2  bytes per glyph
      14  2  glyph count
      16  4  offset of the index (0 with GBFONT_POSITIONS)
      20  4  offset of the glyphs
      24  4  offset of the Unicode table (0 without one)
      28  4  entries of the Unicode table
     glyphs: glyph count glyphs of bytes per glyph each, in the order of their
       internal codes.
     index: those codes (2 bytes each), ascending; glyph i is that of code i. With
       GBFONT_POSITIONS there is none: the glyphs are every position of the areas
       from the first on, 94 an area, and the code gives the glyph.
     Unicode table: entries of 4 bytes, a code point (2 bytes) and its internal code
       (2 bytes), ascending by code point.
   The header's offsets say where each part lies.

   Use:
     static int read_flash(void *context, uint32_t offset, uint8_t *buffer,
                           size_t length) { ... return 0 when all length bytes were read; }
     gbfont font;
     uint8_t glyph[32];
     if (gbfont_open(&font, read_flash, NULL, FLASH_FONT_SIZE) == GBFONT_OK &&
         gbfont_glyph_by_utf8(&font, text, length, &used, glyph, sizeof glyph) == GBFONT_OK)
         draw(glyph, font.width, font.height);
*/
#ifndef GBFONT_READER_H
#define GBFONT_READER_H

#include <stddef.h>
#include <stdint.h>

#define GBFONT_HEADER_SIZE 32u
#define GBFONT_VERSION 1u
#define GBFONT_SCAN_MASK 0x03u
#define GBFONT_SCAN_ROWS 0u
#define GBFONT_SCAN_COLUMNS 1u
#define GBFONT_SCAN_PAGES 2u
/* The first dot of a byte in its lowest bit, not its highest. */
#define GBFONT_LSB_FIRST 0x04u
/* Lit dots 0, the others 1. */
#define GBFONT_INVERTED 0x08u
/* No index: every position of the areas from the first, 94 an area. */
#define GBFONT_POSITIONS 0x10u
#define GBFONT_POSITIONS_PER_AREA 94u
#define GBFONT_UNICODE_ENTRY_SIZE 4u

typedef enum {
    GBFONT_OK = 0,
    /* The callback failed to read. */
    GBFONT_READ_FAILED,
    /* Not an image gbfont reads: wrong magic or version, a field out of range, a part
       that lies outside the image's size or over another part. */
    GBFONT_BAD_IMAGE,
    /* The code, or the character, is not in the image. */
    GBFONT_NOT_FOUND,
    /* The text does not start with a whole UTF-8 character. */
    GBFONT_BAD_UTF8,
    /* The image has no Unicode table to find characters by. */
    GBFONT_NO_UNICODE_TABLE,
    /* The buffer is smaller than a glyph (font->glyph_bytes). */
    GBFONT_BUFFER_TOO_SMALL
} gbfont_status;

/* Reads length bytes at offset of the image into buffer; returns 0 when it read them
   all. gbfont asks only for bytes below the size the image was opened with. */
typedef int (*gbfont_read_fn)(void *context, uint32_t offset, uint8_t *buffer, size_t length);

/* An open image. The fields from width to glyph_count are the header's, to read. */
typedef struct {
    gbfont_read_fn read;
    void *context;
    uint8_t width;
    uint8_t height;
    uint8_t bits_per_dot;
    uint8_t flags;
    uint8_t first_area;
    uint16_t glyph_bytes;
    uint16_t glyph_count;
    uint32_t index_offset;
    uint32_t glyphs_offset;
    uint32_t unicode_offset;
    uint32_t unicode_entries;
} gbfont;

static inline uint32_t gbfont_le(const uint8_t *bytes, unsigned count) {
    uint32_t value = 0;
    while (count-- > 0) {
        value = value << 8 | bytes[count];
    }
    return value;
}

/* Whether [offset, offset + length) lies in [GBFONT_HEADER_SIZE, size), apart from
   [other, other + other_length). */
static inline int gbfont_part_fits(uint32_t offset, uint64_t length, uint32_t size,
                                   uint32_t other, uint64_t other_length) {
    const uint64_t end = (uint64_t)offset + length;
    if (offset < GBFONT_HEADER_SIZE || end > size) {
        return 0;
    }
    return length == 0 || other_length == 0 || end <= other || other + other_length <= offset;
}

/* Reads and checks the header of an image of size bytes (the bytes read may go on
   beyond the image: size is the most gbfont reads). */
static inline gbfont_status gbfont_open(gbfont *font, gbfont_read_fn read, void *context,
                                        uint32_t size) {
    uint8_t header[GBFONT_HEADER_SIZE];
    uint32_t bytes_per_line;
    uint32_t lines;
    uint64_t glyphs_length;
    uint64_t index_length;
    uint64_t unicode_length;
    unsigned scan;
    if (size < GBFONT_HEADER_SIZE) {
        return GBFONT_BAD_IMAGE;
    }
    if (read(context, 0, header, GBFONT_HEADER_SIZE) != 0) {
        return GBFONT_READ_FAILED;
    }
    if (header[0] != 'G' || header[1] != 'B' || header[2] != 'F' || header[3] != 'T' ||
        gbfont_le(header + 4, 2) != GBFONT_VERSION) {
        return GBFONT_BAD_IMAGE;
    }
    font->read = read;
    font->context = context;
    font->width = header[6];
    font->height = header[7];
    font->bits_per_dot = header[8];
    font->flags = header[9];
    font->first_area = header[10];
    font->glyph_bytes = (uint16_t)gbfont_le(header + 12, 2);
    font->glyph_count = (uint16_t)gbfont_le(header + 14, 2);
    font->index_offset = gbfont_le(header + 16, 4);
    font->glyphs_offset = gbfont_le(header + 20, 4);
    font->unicode_offset = gbfont_le(header + 24, 4);
    font->unicode_entries = gbfont_le(header + 28, 4);
    scan = font->flags & GBFONT_SCAN_MASK;
    if (font->width == 0 || font->height == 0 || header[11] != 0 ||
        (font->bits_per_dot != 1 && font->bits_per_dot != 2 && font->bits_per_dot != 4 &&
         font->bits_per_dot != 8) ||
        scan > GBFONT_SCAN_PAGES ||
        (font->flags & ~(GBFONT_SCAN_MASK | GBFONT_LSB_FIRST | GBFONT_INVERTED |
                         GBFONT_POSITIONS)) != 0 ||
        font->first_area < 1 || font->first_area > GBFONT_POSITIONS_PER_AREA) {
        return GBFONT_BAD_IMAGE;
    }
    /* Rows or columns (pages: columns of a page's dots), each padded to whole bytes. */
    bytes_per_line = ((scan == GBFONT_SCAN_ROWS ? font->width : font->height) *
                          (uint32_t)font->bits_per_dot +
                      7) /
                     8;
    lines = scan == GBFONT_SCAN_ROWS ? font->height : font->width;
    if (font->glyph_bytes != bytes_per_line * lines) {
        return GBFONT_BAD_IMAGE;
    }
    if (font->flags & GBFONT_POSITIONS) {
        if (font->index_offset != 0 || font->glyph_count == 0 ||
            font->glyph_count % GBFONT_POSITIONS_PER_AREA != 0 ||
            font->first_area - 1u + font->glyph_count / GBFONT_POSITIONS_PER_AREA >
                GBFONT_POSITIONS_PER_AREA) {
            return GBFONT_BAD_IMAGE;
        }
        index_length = 0;
    } else {
        index_length = 2u * (uint64_t)font->glyph_count;
        if (!gbfont_part_fits(font->index_offset, index_length, size, 0, 0)) {
            return GBFONT_BAD_IMAGE;
        }
    }
    glyphs_length = (uint64_t)font->glyph_count * font->glyph_bytes;
    if (!gbfont_part_fits(font->glyphs_offset, glyphs_length, size, font->index_offset,
                          index_length)) {
        return GBFONT_BAD_IMAGE;
    }
    unicode_length = (uint64_t)font->unicode_entries * GBFONT_UNICODE_ENTRY_SIZE;
    if ((font->unicode_offset == 0) != (font->unicode_entries == 0)) {
        return GBFONT_BAD_IMAGE;
    }
    if (font->unicode_offset != 0 &&
        (!gbfont_part_fits(font->unicode_offset, unicode_length, size, font->index_offset,
                           index_length) ||
         !gbfont_part_fits(font->unicode_offset, unicode_length, size, font->glyphs_offset,
                           glyphs_length))) {
        return GBFONT_BAD_IMAGE;
    }
    return GBFONT_OK;
}

/* The glyph of an internal code (0xB0A1 for 啊) into glyph, which holds capacity bytes:
   font->glyph_bytes bytes in the image's layout. */
static inline gbfont_status gbfont_glyph_by_code(const gbfont *font, uint16_t code,
                                                 uint8_t *glyph, size_t capacity) {
    uint32_t index;
    if (capacity < font->glyph_bytes) {
        return GBFONT_BUFFER_TOO_SMALL;
    }
    if (font->flags & GBFONT_POSITIONS) {
        const unsigned area = (unsigned)(code >> 8) - 0xA0u;
        const unsigned position = (unsigned)(code & 0xFFu) - 0xA0u;
        if (area < font->first_area ||
            area - font->first_area >= font->glyph_count / GBFONT_POSITIONS_PER_AREA ||
            position < 1 || position > GBFONT_POSITIONS_PER_AREA) {
            return GBFONT_NOT_FOUND;
        }
        index = (area - font->first_area) * GBFONT_POSITIONS_PER_AREA + position - 1;
    } else {
        /* The first code not below the one sought. */
        uint32_t low = 0;
        uint32_t high = font->glyph_count;
        uint8_t bytes[2];
        while (low < high) {
            const uint32_t middle = low + (high - low) / 2;
            if (font->read(font->context, font->index_offset + 2 * middle, bytes, 2) != 0) {
                return GBFONT_READ_FAILED;
            }
            if (gbfont_le(bytes, 2) < code) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        if (low == font->glyph_count) {
            return GBFONT_NOT_FOUND;
        }
        if (font->read(font->context, font->index_offset + 2 * low, bytes, 2) != 0) {
            return GBFONT_READ_FAILED;
        }
        if (gbfont_le(bytes, 2) != code) {
            return GBFONT_NOT_FOUND;
        }
        index = low;
    }
    if (font->read(font->context, font->glyphs_offset + index * font->glyph_bytes, glyph,
                   font->glyph_bytes) != 0) {
        return GBFONT_READ_FAILED;
    }
    return GBFONT_OK;
}

/* The code point of the UTF-8 character text starts with, and its bytes in *used;
   GBFONT_BAD_UTF8, with *used 1 to skip a byte (0 for no text), when there is none:
   an overlong form, a surrogate, a code point beyond U+10FFFF, a character cut off. */
static inline gbfont_status gbfont_decode_utf8(const char *text, size_t length, size_t *used,
                                               uint32_t *code_point) {
    const uint8_t *bytes = (const uint8_t *)text;
    uint32_t value;
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    size_t count;
    size_t i;
    *used = length == 0 ? 0 : 1;
    if (length == 0) {
        return GBFONT_BAD_UTF8;
    }
    if (bytes[0] < 0x80) {
        *code_point = bytes[0];
        return GBFONT_OK;
    }
    if (bytes[0] >= 0xC2 && bytes[0] <= 0xDF) {
        count = 2;
        value = bytes[0] & 0x1Fu;
    } else if (bytes[0] >= 0xE0 && bytes[0] <= 0xEF) {
        count = 3;
        value = bytes[0] & 0x0Fu;
        low = bytes[0] == 0xE0 ? 0xA0 : 0x80;
        high = bytes[0] == 0xED ? 0x9F : 0xBF;
    } else if (bytes[0] >= 0xF0 && bytes[0] <= 0xF4) {
        count = 4;
        value = bytes[0] & 0x07u;
        low = bytes[0] == 0xF0 ? 0x90 : 0x80;
        high = bytes[0] == 0xF4 ? 0x8F : 0xBF;
    } else {
        return GBFONT_BAD_UTF8;
    }
    if (length < count) {
        return GBFONT_BAD_UTF8;
    }
    for (i = 1; i < count; ++i) {
        if (bytes[i] < low || bytes[i] > high) {
            return GBFONT_BAD_UTF8;
        }
        low = 0x80;
        high = 0xBF;
        value = value << 6 | (bytes[i] & 0x3Fu);
    }
    *used = count;
    *code_point = value;
    return GBFONT_OK;
}

/* The glyph of the UTF-8 character that text (length bytes) starts with, found
   through the image's Unicode table; *used is set to the character's bytes, so that
   a text is drawn a character at a time, also past one the image lacks. */
static inline gbfont_status gbfont_glyph_by_utf8(const gbfont *font, const char *text,
                                                 size_t length, size_t *used, uint8_t *glyph,
                                                 size_t capacity) {
    uint32_t code_point = 0;
    uint32_t low = 0;
    uint32_t high = font->unicode_entries;
    uint8_t entry[GBFONT_UNICODE_ENTRY_SIZE];
    const gbfont_status decoded = gbfont_decode_utf8(text, length, used, &code_point);
    if (decoded != GBFONT_OK) {
        return decoded;
    }
    if (font->unicode_entries == 0) {
        return GBFONT_NO_UNICODE_TABLE;
    }
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        uint32_t found;
        if (font->read(font->context, font->unicode_offset + GBFONT_UNICODE_ENTRY_SIZE * middle,
                       entry, GBFONT_UNICODE_ENTRY_SIZE) != 0) {
            return GBFONT_READ_FAILED;
        }
        found = gbfont_le(entry, 2);
        if (found == code_point) {
            return gbfont_glyph_by_code(font, (uint16_t)gbfont_le(entry + 2, 2), glyph, capacity);
        }
        if (found < code_point) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return GBFONT_NOT_FOUND;
}

#endif
