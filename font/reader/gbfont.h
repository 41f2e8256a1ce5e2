/* gbfont.h: reads the glyph images that gbcode-font --format=image writes, on a
   microcontroller or anywhere else. One C99 header (C++ too): no allocation, nothing of
   the C library beyond <stdint.h> and <stddef.h>. The image is read through a callback,
   a few bytes at a time, from wherever it lies (SPI flash, an SD card, a file, memory),
   and never beyond the size it is opened with.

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

   Building it:
     In one C file of the firmware, for the one copy of the code:
       #define GBFONT_IMPLEMENTATION
       #include "gbfont.h"
     In every other file, only:
       #include "gbfont.h"
     Or, where code size does not matter (a host's tools, tests), define GBFONT_STATIC
     before each include instead: each file then has static inline copies of its own.
   Names that start with gbfont__ or GBFONT__ are the header's own, not to be used.

   Use:
     static int read_flash(void *context, uint32_t offset, uint8_t *buffer,
                           size_t length) { ... return 0 when all length bytes were read; }
     gbfont font;
     uint8_t glyph[32];
     if (gbfont_open(&font, read_flash, NULL, FLASH_FONT_SIZE) == GBFONT_OK &&
         gbfont_glyph_by_utf8(&font, text, length, &used, glyph, sizeof glyph) == GBFONT_OK)
         draw(glyph, font.width, font.height);

   Safety: gbfont_open refuses an image whose header, index or Unicode table is damaged
   (their CRC-32s, the index's order, every field's range), so that a lookup never
   reads out of the image nor gives one character's glyph for another. The glyphs
   themselves are too many to read at every start: gbfont_check reads them all once
   and compares their CRC-32, for a firmware that can afford it (after writing the
   image to flash, or at start-up on a small font).

   The image, every number little-endian; this is its one description:
     header (GBFONT_IMAGE_HEADER_SIZE bytes)
       0  4  magic "GBFT"
       4  2  version of the image format, GBFONT_IMAGE_VERSION (2)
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
      28  4  entries of the Unicode table, at most the glyph count
      32  4  offset of the checks
      36  4  CRC-32 of the header's bytes 0 to 35
     glyphs: glyph count glyphs of bytes per glyph each, in the order of their
       internal codes. Each glyph is its lines (rows, or columns with scan 1 or 2), each
       line padded to whole bytes; scan 2 (pages) packs a column's dots a byte for
       every 8 / bits per dot of them, the pages one after the other.
     index: those codes (2 bytes each), strictly ascending; glyph i is that of code i.
       With GBFONT_POSITIONS there is none: the glyphs are every position of the areas
       from the first on, 94 an area, and the code gives the glyph.
     Unicode table: entries of 4 bytes, a code point (2 bytes) and its internal code
       (2 bytes), strictly ascending by code point.
     checks (GBFONT_CHECKS_SIZE bytes): the CRC-32s of the index, of the glyphs and of
       the Unicode table, 4 bytes each (0, the CRC-32 of nothing, for a part the image
       lacks).
   The header's offsets say where each part lies; no part lies over another. CRC-32 is
   that of zlib, gzip and PNG (polynomial 0x04C11DB7, reflected, starting from and
   ending with all bits inverted).

   Images of version 1, the format before, stay readable: a header of 32 bytes (its
   bytes 0 to 31 as above, the version 1) and no checks part, so that their damage is
   found only where a field is out of range; gbfont_check says GBFONT_NO_CHECKS.
*/
#ifndef GBFONT_READER_H
#define GBFONT_READER_H

#include <stddef.h>
#include <stdint.h>

#define GBFONT_IMAGE_VERSION 2u
#define GBFONT_IMAGE_HEADER_SIZE 40u
#define GBFONT_CHECKS_SIZE 12u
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
    /* Not an image gbfont reads, or a damaged one: wrong magic or version, a CRC-32
       that does not match, a field out of range, an index out of order, a part that
       lies outside the image's size or over another part. */
    GBFONT_BAD_IMAGE,
    /* The code, or the character, is not in the image. */
    GBFONT_NOT_FOUND,
    /* The text does not start with a whole UTF-8 character. */
    GBFONT_BAD_UTF8,
    /* The image has no Unicode table to find characters by. */
    GBFONT_NO_UNICODE_TABLE,
    /* The buffer is smaller than a glyph (font->glyph_bytes). */
    GBFONT_BUFFER_TOO_SMALL,
    /* An image of version 1 has no CRC-32 of its glyphs to check them by. */
    GBFONT_NO_CHECKS
} gbfont_status;

/* Reads length bytes at offset of the image into buffer; returns 0 when it read them
   all. gbfont asks only for bytes below the size the image was opened with. */
typedef int (*gbfont_read_fn)(void* context, uint32_t offset, uint8_t* buffer, size_t length);

/* An open image. The fields from version to unicode_entries are the header's, to read. */
typedef struct {
    gbfont_read_fn read;
    void* context;
    uint16_t version;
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
    /* The glyphs' CRC-32 as the image gives it, for gbfont_check. */
    uint32_t glyphs_crc;
} gbfont;

#ifdef GBFONT_STATIC
#define GBFONT__DEF static inline
#else
#define GBFONT__DEF extern
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Reads and checks the header, the index and the Unicode table of an image of size
   bytes (the bytes read may go on beyond the image: size is the most gbfont reads);
   *font is written only when it returns GBFONT_OK. */
GBFONT__DEF gbfont_status gbfont_open(gbfont* font, gbfont_read_fn read, void* context,
                                      uint32_t size);

/* Reads every glyph of an open image once and compares their CRC-32 with the image's:
   GBFONT_OK, GBFONT_BAD_IMAGE for glyphs that differ from those written, or
   GBFONT_NO_CHECKS for an image of version 1. */
GBFONT__DEF gbfont_status gbfont_check(const gbfont* font);

/* The glyph of an internal code (0xB0A1 for 啊) into glyph, which holds capacity bytes:
   font->glyph_bytes bytes in the image's layout. */
GBFONT__DEF gbfont_status gbfont_glyph_by_code(const gbfont* font, uint16_t code, uint8_t* glyph,
                                               size_t capacity);

/* The code point of the UTF-8 character text starts with, and its bytes in *used;
   GBFONT_BAD_UTF8, with *used 1 to skip a byte (0 for no text), when there is none:
   an overlong form, a surrogate, a code point beyond U+10FFFF, a character cut off. */
GBFONT__DEF gbfont_status gbfont_decode_utf8(const char* text, size_t length, size_t* used,
                                             uint32_t* code_point);

/* The glyph of the UTF-8 character that text (length bytes) starts with, found
   through the image's Unicode table; *used is set to the character's bytes, so that
   a text is drawn a character at a time, also past one the image lacks. */
GBFONT__DEF gbfont_status gbfont_glyph_by_utf8(const gbfont* font, const char* text, size_t length,
                                               size_t* used, uint8_t* glyph, size_t capacity);

#ifdef __cplusplus
}
#endif

#endif

#if (defined(GBFONT_IMPLEMENTATION) || defined(GBFONT_STATIC)) && !defined(GBFONT__DEFINED)
#define GBFONT__DEFINED

#define GBFONT__HEADER_SIZE_1 32u
/* Bytes read at a time to check a part: on the stack, so small. */
#define GBFONT__CHUNK 64u

#ifdef __cplusplus
extern "C" {
#endif

static inline uint32_t gbfont__le(const uint8_t* bytes, unsigned count) {
    uint32_t value = 0;
    while (count-- > 0) {
        value = value << 8 | bytes[count];
    }
    return value;
}

/* The CRC-32 of length bytes after those of crc (0 to start). */
static inline uint32_t gbfont__crc32(uint32_t crc, const uint8_t* bytes, size_t length) {
    static const uint32_t table[256] = {
        0x00000000u, 0x77073096u, 0xEE0E612Cu, 0x990951BAu, 0x076DC419u, 0x706AF48Fu, 0xE963A535u,
        0x9E6495A3u, 0x0EDB8832u, 0x79DCB8A4u, 0xE0D5E91Eu, 0x97D2D988u, 0x09B64C2Bu, 0x7EB17CBDu,
        0xE7B82D07u, 0x90BF1D91u, 0x1DB71064u, 0x6AB020F2u, 0xF3B97148u, 0x84BE41DEu, 0x1ADAD47Du,
        0x6DDDE4EBu, 0xF4D4B551u, 0x83D385C7u, 0x136C9856u, 0x646BA8C0u, 0xFD62F97Au, 0x8A65C9ECu,
        0x14015C4Fu, 0x63066CD9u, 0xFA0F3D63u, 0x8D080DF5u, 0x3B6E20C8u, 0x4C69105Eu, 0xD56041E4u,
        0xA2677172u, 0x3C03E4D1u, 0x4B04D447u, 0xD20D85FDu, 0xA50AB56Bu, 0x35B5A8FAu, 0x42B2986Cu,
        0xDBBBC9D6u, 0xACBCF940u, 0x32D86CE3u, 0x45DF5C75u, 0xDCD60DCFu, 0xABD13D59u, 0x26D930ACu,
        0x51DE003Au, 0xC8D75180u, 0xBFD06116u, 0x21B4F4B5u, 0x56B3C423u, 0xCFBA9599u, 0xB8BDA50Fu,
        0x2802B89Eu, 0x5F058808u, 0xC60CD9B2u, 0xB10BE924u, 0x2F6F7C87u, 0x58684C11u, 0xC1611DABu,
        0xB6662D3Du, 0x76DC4190u, 0x01DB7106u, 0x98D220BCu, 0xEFD5102Au, 0x71B18589u, 0x06B6B51Fu,
        0x9FBFE4A5u, 0xE8B8D433u, 0x7807C9A2u, 0x0F00F934u, 0x9609A88Eu, 0xE10E9818u, 0x7F6A0DBBu,
        0x086D3D2Du, 0x91646C97u, 0xE6635C01u, 0x6B6B51F4u, 0x1C6C6162u, 0x856530D8u, 0xF262004Eu,
        0x6C0695EDu, 0x1B01A57Bu, 0x8208F4C1u, 0xF50FC457u, 0x65B0D9C6u, 0x12B7E950u, 0x8BBEB8EAu,
        0xFCB9887Cu, 0x62DD1DDFu, 0x15DA2D49u, 0x8CD37CF3u, 0xFBD44C65u, 0x4DB26158u, 0x3AB551CEu,
        0xA3BC0074u, 0xD4BB30E2u, 0x4ADFA541u, 0x3DD895D7u, 0xA4D1C46Du, 0xD3D6F4FBu, 0x4369E96Au,
        0x346ED9FCu, 0xAD678846u, 0xDA60B8D0u, 0x44042D73u, 0x33031DE5u, 0xAA0A4C5Fu, 0xDD0D7CC9u,
        0x5005713Cu, 0x270241AAu, 0xBE0B1010u, 0xC90C2086u, 0x5768B525u, 0x206F85B3u, 0xB966D409u,
        0xCE61E49Fu, 0x5EDEF90Eu, 0x29D9C998u, 0xB0D09822u, 0xC7D7A8B4u, 0x59B33D17u, 0x2EB40D81u,
        0xB7BD5C3Bu, 0xC0BA6CADu, 0xEDB88320u, 0x9ABFB3B6u, 0x03B6E20Cu, 0x74B1D29Au, 0xEAD54739u,
        0x9DD277AFu, 0x04DB2615u, 0x73DC1683u, 0xE3630B12u, 0x94643B84u, 0x0D6D6A3Eu, 0x7A6A5AA8u,
        0xE40ECF0Bu, 0x9309FF9Du, 0x0A00AE27u, 0x7D079EB1u, 0xF00F9344u, 0x8708A3D2u, 0x1E01F268u,
        0x6906C2FEu, 0xF762575Du, 0x806567CBu, 0x196C3671u, 0x6E6B06E7u, 0xFED41B76u, 0x89D32BE0u,
        0x10DA7A5Au, 0x67DD4ACCu, 0xF9B9DF6Fu, 0x8EBEEFF9u, 0x17B7BE43u, 0x60B08ED5u, 0xD6D6A3E8u,
        0xA1D1937Eu, 0x38D8C2C4u, 0x4FDFF252u, 0xD1BB67F1u, 0xA6BC5767u, 0x3FB506DDu, 0x48B2364Bu,
        0xD80D2BDAu, 0xAF0A1B4Cu, 0x36034AF6u, 0x41047A60u, 0xDF60EFC3u, 0xA867DF55u, 0x316E8EEFu,
        0x4669BE79u, 0xCB61B38Cu, 0xBC66831Au, 0x256FD2A0u, 0x5268E236u, 0xCC0C7795u, 0xBB0B4703u,
        0x220216B9u, 0x5505262Fu, 0xC5BA3BBEu, 0xB2BD0B28u, 0x2BB45A92u, 0x5CB36A04u, 0xC2D7FFA7u,
        0xB5D0CF31u, 0x2CD99E8Bu, 0x5BDEAE1Du, 0x9B64C2B0u, 0xEC63F226u, 0x756AA39Cu, 0x026D930Au,
        0x9C0906A9u, 0xEB0E363Fu, 0x72076785u, 0x05005713u, 0x95BF4A82u, 0xE2B87A14u, 0x7BB12BAEu,
        0x0CB61B38u, 0x92D28E9Bu, 0xE5D5BE0Du, 0x7CDCEFB7u, 0x0BDBDF21u, 0x86D3D2D4u, 0xF1D4E242u,
        0x68DDB3F8u, 0x1FDA836Eu, 0x81BE16CDu, 0xF6B9265Bu, 0x6FB077E1u, 0x18B74777u, 0x88085AE6u,
        0xFF0F6A70u, 0x66063BCAu, 0x11010B5Cu, 0x8F659EFFu, 0xF862AE69u, 0x616BFFD3u, 0x166CCF45u,
        0xA00AE278u, 0xD70DD2EEu, 0x4E048354u, 0x3903B3C2u, 0xA7672661u, 0xD06016F7u, 0x4969474Du,
        0x3E6E77DBu, 0xAED16A4Au, 0xD9D65ADCu, 0x40DF0B66u, 0x37D83BF0u, 0xA9BCAE53u, 0xDEBB9EC5u,
        0x47B2CF7Fu, 0x30B5FFE9u, 0xBDBDF21Cu, 0xCABAC28Au, 0x53B39330u, 0x24B4A3A6u, 0xBAD03605u,
        0xCDD70693u, 0x54DE5729u, 0x23D967BFu, 0xB3667A2Eu, 0xC4614AB8u, 0x5D681B02u, 0x2A6F2B94u,
        0xB40BBE37u, 0xC30C8EA1u, 0x5A05DF1Bu, 0x2D02EF8Du};
    crc = ~crc;
    while (length-- > 0) {
        crc = crc >> 8 ^ table[(crc ^ *bytes++) & 0xFFu];
    }
    return ~crc;
}

/* A part of the image: where it lies and how long it is. */
typedef struct {
    uint32_t offset;
    uint64_t length;
} gbfont__part;

/* Whether each part lies in [header_size, size) and none over another (one of no
   bytes lies over none). */
static inline int gbfont__parts_fit(const gbfont__part* parts, unsigned count, uint32_t header_size,
                                    uint32_t size) {
    unsigned i;
    unsigned j;
    for (i = 0; i < count; ++i) {
        const uint64_t end = (uint64_t)parts[i].offset + parts[i].length;
        if (parts[i].offset < header_size || end > size) {
            return 0;
        }
        for (j = 0; j < i; ++j) {
            if (parts[i].length != 0 && parts[j].length != 0 && end > parts[j].offset &&
                parts[j].offset + parts[j].length > parts[i].offset) {
                return 0;
            }
        }
    }
    return 1;
}

/* Whether the image has a glyph for code, an index's codes being from lowest to
   highest. */
static inline int gbfont__holds(const gbfont* font, uint32_t code, uint32_t lowest,
                                uint32_t highest) {
    const uint32_t area = (code >> 8) - 0xA0u;
    const uint32_t position = (code & 0xFFu) - 0xA0u;
    if (!(font->flags & GBFONT_POSITIONS)) {
        return code >= lowest && code <= highest;
    }
    return area >= font->first_area &&
           area - font->first_area < font->glyph_count / GBFONT_POSITIONS_PER_AREA &&
           position >= 1 && position <= GBFONT_POSITIONS_PER_AREA;
}

/* The first and the last key of a part's entries: their first two bytes. */
typedef struct {
    uint32_t first;
    uint32_t last;
} gbfont__keys;

/* Reads the length bytes at offset into *crc, entries of entry_size bytes: with 2 or
   more, each entry's key above the one before, the first and last put in *keys; with 4,
   entries of the Unicode table, their codes those of glyphs the image holds, an index's
   codes being those of codes. */
static inline gbfont_status gbfont__read_part(const gbfont* font, uint32_t offset, uint32_t length,
                                              unsigned entry_size, const gbfont__keys* codes,
                                              uint32_t* crc, gbfont__keys* keys) {
    uint8_t chunk[GBFONT__CHUNK];
    uint32_t done = 0;
    keys->first = 0;
    keys->last = 0;
    *crc = 0;
    while (done < length) {
        const uint32_t step =
            length - done < GBFONT__CHUNK ? length - done : GBFONT__CHUNK / entry_size * entry_size;
        uint32_t i;
        if (font->read(font->context, offset + done, chunk, step) != 0) {
            return GBFONT_READ_FAILED;
        }
        for (i = 0; entry_size >= 2 && i < step; i += entry_size) {
            const uint32_t key = gbfont__le(chunk + i, 2);
            if ((done + i != 0 && key <= keys->last) ||
                (entry_size == GBFONT_UNICODE_ENTRY_SIZE &&
                 !gbfont__holds(font, gbfont__le(chunk + i + 2, 2), codes->first, codes->last))) {
                return GBFONT_BAD_IMAGE;
            }
            if (done + i == 0) {
                keys->first = key;
            }
            keys->last = key;
        }
        *crc = gbfont__crc32(*crc, chunk, step);
        done += step;
    }
    return GBFONT_OK;
}

GBFONT__DEF gbfont_status gbfont_open(gbfont* font, gbfont_read_fn read, void* context,
                                      uint32_t size) {
    uint8_t header[GBFONT_IMAGE_HEADER_SIZE];
    uint8_t checks[GBFONT_CHECKS_SIZE] = {0};
    uint32_t header_size;
    uint32_t checks_offset = 0;
    uint32_t bytes_per_line;
    uint32_t lines;
    uint32_t crc;
    gbfont__keys codes;
    gbfont__keys code_points;
    gbfont_status status;
    gbfont__part parts[4];
    unsigned count = 1;
    gbfont image;
    unsigned scan;
    if (size < GBFONT__HEADER_SIZE_1) {
        return GBFONT_BAD_IMAGE;
    }
    if (read(context, 0, header, GBFONT__HEADER_SIZE_1) != 0) {
        return GBFONT_READ_FAILED;
    }
    if (header[0] != 'G' || header[1] != 'B' || header[2] != 'F' || header[3] != 'T') {
        return GBFONT_BAD_IMAGE;
    }
    image.version = (uint16_t)gbfont__le(header + 4, 2);
    if (image.version == GBFONT_IMAGE_VERSION) {
        header_size = GBFONT_IMAGE_HEADER_SIZE;
        if (size < header_size) {
            return GBFONT_BAD_IMAGE;
        }
        if (read(context, GBFONT__HEADER_SIZE_1, header + GBFONT__HEADER_SIZE_1,
                 header_size - GBFONT__HEADER_SIZE_1) != 0) {
            return GBFONT_READ_FAILED;
        }
        if (gbfont__crc32(0, header, header_size - 4) != gbfont__le(header + header_size - 4, 4)) {
            return GBFONT_BAD_IMAGE;
        }
        checks_offset = gbfont__le(header + 32, 4);
    } else if (image.version == 1) {
        header_size = GBFONT__HEADER_SIZE_1;
    } else {
        return GBFONT_BAD_IMAGE;
    }
    image.read = read;
    image.context = context;
    image.width = header[6];
    image.height = header[7];
    image.bits_per_dot = header[8];
    image.flags = header[9];
    image.first_area = header[10];
    image.glyph_bytes = (uint16_t)gbfont__le(header + 12, 2);
    image.glyph_count = (uint16_t)gbfont__le(header + 14, 2);
    image.index_offset = gbfont__le(header + 16, 4);
    image.glyphs_offset = gbfont__le(header + 20, 4);
    image.unicode_offset = gbfont__le(header + 24, 4);
    image.unicode_entries = gbfont__le(header + 28, 4);
    image.glyphs_crc = 0;
    scan = image.flags & GBFONT_SCAN_MASK;
    if (image.width == 0 || image.height == 0 || header[11] != 0 ||
        (image.bits_per_dot != 1 && image.bits_per_dot != 2 && image.bits_per_dot != 4 &&
         image.bits_per_dot != 8) ||
        scan > GBFONT_SCAN_PAGES ||
        (image.flags &
         ~(GBFONT_SCAN_MASK | GBFONT_LSB_FIRST | GBFONT_INVERTED | GBFONT_POSITIONS)) != 0 ||
        image.first_area < 1 || image.first_area > GBFONT_POSITIONS_PER_AREA ||
        image.unicode_entries > image.glyph_count ||
        (image.unicode_offset == 0) != (image.unicode_entries == 0)) {
        return GBFONT_BAD_IMAGE;
    }
    /* Rows or columns (pages: columns of a page's dots), each padded to whole bytes. */
    bytes_per_line =
        ((scan == GBFONT_SCAN_ROWS ? image.width : image.height) * (uint32_t)image.bits_per_dot +
         7) /
        8;
    lines = scan == GBFONT_SCAN_ROWS ? image.height : image.width;
    if (image.glyph_bytes != bytes_per_line * lines) {
        return GBFONT_BAD_IMAGE;
    }
    if (image.flags & GBFONT_POSITIONS) {
        if (image.index_offset != 0 || image.glyph_count == 0 ||
            image.glyph_count % GBFONT_POSITIONS_PER_AREA != 0 ||
            image.first_area - 1u + image.glyph_count / GBFONT_POSITIONS_PER_AREA >
                GBFONT_POSITIONS_PER_AREA) {
            return GBFONT_BAD_IMAGE;
        }
    }
    /* The glyphs, then the parts the image has: the index, the Unicode table, the checks. */
    parts[0].offset = image.glyphs_offset;
    parts[0].length = (uint64_t)image.glyph_count * image.glyph_bytes;
    if (!(image.flags & GBFONT_POSITIONS)) {
        parts[count].offset = image.index_offset;
        parts[count++].length = 2u * (uint64_t)image.glyph_count;
    }
    if (image.unicode_entries != 0) {
        parts[count].offset = image.unicode_offset;
        parts[count++].length = (uint64_t)image.unicode_entries * GBFONT_UNICODE_ENTRY_SIZE;
    }
    if (image.version != 1) {
        parts[count].offset = checks_offset;
        parts[count++].length = GBFONT_CHECKS_SIZE;
    }
    if (!gbfont__parts_fit(parts, count, header_size, size)) {
        return GBFONT_BAD_IMAGE;
    }
    if (image.version != 1) {
        if (read(context, checks_offset, checks, GBFONT_CHECKS_SIZE) != 0) {
            return GBFONT_READ_FAILED;
        }
        image.glyphs_crc = gbfont__le(checks + 4, 4);
    }
    status = gbfont__read_part(&image, image.index_offset,
                               image.flags & GBFONT_POSITIONS ? 0 : 2u * image.glyph_count, 2, NULL,
                               &crc, &codes);
    if (status != GBFONT_OK) {
        return status;
    }
    if (image.version != 1 && crc != gbfont__le(checks, 4)) {
        return GBFONT_BAD_IMAGE;
    }
    status = gbfont__read_part(&image, image.unicode_offset,
                               image.unicode_entries * GBFONT_UNICODE_ENTRY_SIZE,
                               GBFONT_UNICODE_ENTRY_SIZE, &codes, &crc, &code_points);
    if (status != GBFONT_OK) {
        return status;
    }
    if (image.version != 1 && crc != gbfont__le(checks + 8, 4)) {
        return GBFONT_BAD_IMAGE;
    }
    *font = image;
    return GBFONT_OK;
}

GBFONT__DEF gbfont_status gbfont_check(const gbfont* font) {
    gbfont__keys keys;
    uint32_t crc;
    gbfont_status status;
    if (font->version == 1) {
        return GBFONT_NO_CHECKS;
    }
    status =
        gbfont__read_part(font, font->glyphs_offset,
                          (uint32_t)font->glyph_count * font->glyph_bytes, 1, NULL, &crc, &keys);
    if (status != GBFONT_OK) {
        return status;
    }
    return crc == font->glyphs_crc ? GBFONT_OK : GBFONT_BAD_IMAGE;
}

GBFONT__DEF gbfont_status gbfont_glyph_by_code(const gbfont* font, uint16_t code, uint8_t* glyph,
                                               size_t capacity) {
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
            if (gbfont__le(bytes, 2) < code) {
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
        if (gbfont__le(bytes, 2) != code) {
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

GBFONT__DEF gbfont_status gbfont_decode_utf8(const char* text, size_t length, size_t* used,
                                             uint32_t* code_point) {
    const uint8_t* bytes = (const uint8_t*)text;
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

GBFONT__DEF gbfont_status gbfont_glyph_by_utf8(const gbfont* font, const char* text, size_t length,
                                               size_t* used, uint8_t* glyph, size_t capacity) {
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
        found = gbfont__le(entry, 2);
        if (found == code_point) {
            return gbfont_glyph_by_code(font, (uint16_t)gbfont__le(entry + 2, 2), glyph, capacity);
        }
        if (found < code_point) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return GBFONT_NOT_FOUND;
}

#ifdef __cplusplus
}
#endif

#endif
