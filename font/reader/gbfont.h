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

   Safety: gbfont_open refuses an image whose header, index, Unicode table, records'
   places or model is damaged (their CRC-32s, the index's order, every field's range),
   so that a lookup never reads out of the image nor gives one character's glyph for
   another. The glyphs themselves are too many to read at every start: gbfont_check
   reads them all once and compares their CRC-32, for a firmware that can afford it
   (after writing the image to flash, or at start-up on a small font). A coded glyph
   that is damaged decodes to wrong dots within its cell, never beyond the buffer.

   The image, every number little-endian; this is its one description:
     header (GBFONT_IMAGE_HEADER_SIZE bytes)
       0  4  magic "GBFT"
       4  2  version of the image format, GBFONT_IMAGE_VERSION (3)
       6  1  width of a glyph's cell, dots
       7  1  height of a glyph's cell, dots
       8  1  bits per dot: 1, 2, 4 or 8 (a level of ink each, 0 none)
       9  1  flags: GBFONT_SCAN_MASK bits of scan (0 rows, 1 columns, 2 pages),
             GBFONT_LSB_FIRST, GBFONT_INVERTED, GBFONT_POSITIONS, GBFONT_CODED,
             GBFONT_LONG_RECORDS
      10  1  first area, 1 to 94
      11  1  ascent: the rows of the cell above the baseline, at most its height
      12  2  bytes per glyph in its cell: what a glyph is read or decoded into
      14  2  glyph count
      16  4  offset of the index (0 with GBFONT_POSITIONS)
      20  4  offset of the glyphs
      24  4  offset of the Unicode table (0 without one)
      28  4  entries of the Unicode table, at most the glyph count
      32  4  offset of the checks
      36  4  offset of the records' places (0 without GBFONT_CODED)
      40  4  offset of the model (0 without GBFONT_CODED)
      44  4  bytes of the glyphs
      48  4  CRC-32 of the header's bytes 0 to 47
     glyphs: glyph count glyphs in the order of their internal codes. Without
       GBFONT_CODED each is its cell, bytes per glyph: its lines (rows, or columns with
       scan 1 or 2), each line padded to whole bytes; scan 2 (pages) packs a column's
       dots a byte for every 8 / bits per dot of them, the pages one after the other.
       With GBFONT_CODED (1 bit per dot only) each is a record coded alone, below.
     index: those codes (2 bytes each, lead byte << 8 | trail byte: GB2312's, or GBK's
       and GB 18030's two-byte codes, 0x8140 for 丂), strictly ascending; glyph i is
       that of code i.
       With GBFONT_POSITIONS there is none: the glyphs are every position of the areas
       from the first on, 94 an area, and the code gives the glyph.
     Unicode table: entries of 4 bytes, a code point (2 bytes) and its internal code
       (2 bytes), strictly ascending by code point.
     places (GBFONT_CODED): for every GBFONT_GROUP glyphs from the first, the offset of
       the first one's record from the glyphs' start (4 bytes); then the length of each
       record, 1 byte (2 with GBFONT_LONG_RECORDS). The records lie one after the other,
       so a group's offset is the sum of the lengths before it, and the lengths add up
       to the bytes of the glyphs. A glyph of no ink has a record of no bytes.
     model (GBFONT_CODED, GBFONT_MODEL_SIZE bytes): the probabilities the records are
       coded with, each the chance of a bit 0 in 256ths (1 to 255): 256 for the boxes,
       then 2048 for the dots.
     checks (GBFONT_CHECKS_SIZE bytes): the CRC-32s of the index, of the glyphs, of the
       Unicode table, of the places and of the model, 4 bytes each (0, the CRC-32 of
       nothing, for a part the image lacks).
   The header's offsets say where each part lies; no part lies over another. CRC-32 is
   that of zlib, gzip and PNG (polynomial 0x04C11DB7, reflected, starting from and
   ending with all bits inverted).

   A record is a binary arithmetic code, the range coder of LZMA with probabilities of 8
   bits: the decoder starts with range 0xFFFFFFFF and code the record's first 4 bytes,
   highest first, a byte beyond the record's end read as 0. A bit of probability p:
   bound = (range >> 8) * p; a 0 when code < bound, and range = bound; else a 1, code -=
   bound and range -= bound; then while range < 2^24, range <<= 8 and code = code << 8 |
   the next byte. The record holds the box of the glyph's ink in its cell, then its dots:
   its left column, top row, width - 1 and height - 1, fields 0 to 3 of 6 bits each,
   highest first, each bit with the model's probability 64 * field + node, node 1 for
   the first bit and twice the node plus the bit for the next; then the box's dots, rows
   from the top, each from the left, a lit dot 1, each with the probability 256 + its
   context: the dots at (0,-2), (0,-1), (-1,0), (-2,0), (-1,-1), (1,-1), (2,-2), (1,-2),
   (-1,-2), (-2,-1) and (-2,-2) from it (x right, y down) as its bits 0 to 10, a dot
   outside the box 0. The cell's dots outside the box are unlit.

   What a proportional font (LVGL's) draws of a glyph, gbfont_box_by_code gives: the
   box of its ink, x dots right of the pen's origin and ascent - y - height dots above
   the baseline; the pen advances by the cell's width.

   Images of the formats before stay readable. Version 2: a header of 40 bytes (its
   bytes 0 to 35 as above but byte 11 0, and at 36 the CRC-32 of bytes 0 to 35), glyphs
   in their cells, checks of 12 bytes (the index's, the glyphs', the Unicode table's).
   Version 1: its header's bytes 0 to 31 alone and no checks part, so that its damage is
   found only where a field is out of range; gbfont_check says GBFONT_NO_CHECKS. Both
   have their baseline at the cell's bottom (ascent the height).
*/
#ifndef GBFONT_READER_H
#define GBFONT_READER_H

#include <stddef.h>
#include <stdint.h>

#define GBFONT_IMAGE_VERSION 3u
#define GBFONT_IMAGE_HEADER_SIZE 52u
#define GBFONT_CHECKS_SIZE 20u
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
/* Each glyph a record coded alone, decoded into its cell. */
#define GBFONT_CODED 0x20u
/* Records' lengths of 2 bytes, not 1. */
#define GBFONT_LONG_RECORDS 0x40u
#define GBFONT_POSITIONS_PER_AREA 94u
#define GBFONT_UNICODE_ENTRY_SIZE 4u
/* Records a 4-byte offset in the places covers. */
#define GBFONT_GROUP 32u
#define GBFONT_MODEL_SIZE 2304u
/* Where the model's probabilities of the dots start, after those of the boxes. */
#define GBFONT_MODEL_DOTS 256u

typedef enum {
    GBFONT_OK = 0,
    /* The callback failed to read. */
    GBFONT_READ_FAILED,
    /* Not an image gbfont reads, or a damaged one: wrong magic or version, a CRC-32
       that does not match, a field out of range, an index out of order, a part that
       lies outside the image's size or over another part, a coded box beyond the cell. */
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

/* An open image. The fields from version to glyphs_length are the header's, to read. */
typedef struct {
    gbfont_read_fn read;
    void* context;
    uint16_t version;
    uint8_t width;
    uint8_t height;
    uint8_t bits_per_dot;
    uint8_t flags;
    uint8_t first_area;
    uint8_t ascent;
    uint16_t glyph_bytes;
    uint16_t glyph_count;
    uint32_t index_offset;
    uint32_t glyphs_offset;
    uint32_t unicode_offset;
    uint32_t unicode_entries;
    uint32_t places_offset;
    uint32_t model_offset;
    uint32_t glyphs_length;
    /* The glyphs' CRC-32 as the image gives it, for gbfont_check. */
    uint32_t glyphs_crc;
} gbfont;

/* The box of a glyph's ink in its cell: its top left dot at x, y (from the cell's top
   left), width x height dots; 0 x 0 at 0, 0 for a glyph of no ink. */
typedef struct {
    uint8_t x;
    uint8_t y;
    uint8_t width;
    uint8_t height;
} gbfont_box;

#ifdef GBFONT_STATIC
#define GBFONT__DEF static inline
#else
#define GBFONT__DEF extern
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Reads and checks the header, the index, the Unicode table and, of a coded image, the
   records' places and the model, of an image of size bytes (the bytes read may go on
   beyond the image: size is the most gbfont reads); *font is written only when it
   returns GBFONT_OK. */
GBFONT__DEF gbfont_status gbfont_open(gbfont* font, gbfont_read_fn read, void* context,
                                      uint32_t size);

/* Reads every glyph of an open image once and compares their CRC-32 with the image's:
   GBFONT_OK, GBFONT_BAD_IMAGE for glyphs that differ from those written, or
   GBFONT_NO_CHECKS for an image of version 1. */
GBFONT__DEF gbfont_status gbfont_check(const gbfont* font);

/* The glyph of an internal code (0xB0A1 for 啊, 0x8140 for 丂) into glyph, which holds capacity bytes:
   font->glyph_bytes bytes in the image's layout, decoded from its record in a coded
   image. */
GBFONT__DEF gbfont_status gbfont_glyph_by_code(const gbfont* font, uint16_t code, uint8_t* glyph,
                                               size_t capacity);

/* The box of the ink of the glyph of an internal code: of a coded image from its
   record's first bytes, glyph unused; else found in its cell, which is read into glyph
   as gbfont_glyph_by_code reads it. */
GBFONT__DEF gbfont_status gbfont_box_by_code(const gbfont* font, uint16_t code, gbfont_box* box,
                                             uint8_t* glyph, size_t capacity);

/* The level of ink (0 none, 2^bits_per_dot - 1 full) of the dot at x, y of a glyph that
   gbfont_glyph_by_code read, x < width and y < height, in any of the layouts. */
GBFONT__DEF unsigned gbfont_dot(const gbfont* font, const uint8_t* glyph, unsigned x, unsigned y);

/* The internal code of a code point, through the image's Unicode table. */
GBFONT__DEF gbfont_status gbfont_code_of(const gbfont* font, uint32_t code_point, uint16_t* code);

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
#define GBFONT__HEADER_SIZE_2 40u
#define GBFONT__CHECKS_SIZE_2 12u
/* Bytes read at a time to check a part: on the stack, so small. */
#define GBFONT__CHUNK 64u
/* Bytes of a record read at a time while it is decoded. */
#define GBFONT__RECORD_CHUNK 16u
#define GBFONT__BOX_FIELD_BITS 6u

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

static inline uint32_t gbfont__groups(const gbfont* font) {
    return (font->glyph_count + GBFONT_GROUP - 1u) / GBFONT_GROUP;
}

static inline unsigned gbfont__length_bytes(const gbfont* font) {
    return font->flags & GBFONT_LONG_RECORDS ? 2u : 1u;
}

/* The bytes of the places of a coded image's records. */
static inline uint32_t gbfont__places_length(const gbfont* font) {
    return font->flags & GBFONT_CODED
               ? 4u * gbfont__groups(font) + gbfont__length_bytes(font) * font->glyph_count
               : 0u;
}

/* Reads the offset of group's first record and the lengths of its first count records,
   which it adds up in *end from that offset. */
static inline gbfont_status gbfont__read_group(const gbfont* font, uint32_t group, uint32_t count,
                                               uint8_t* lengths, uint32_t* first, uint64_t* end) {
    const unsigned size = gbfont__length_bytes(font);
    uint8_t offset[4];
    uint32_t i;
    if (font->read(font->context, font->places_offset + 4u * group, offset, 4) != 0 ||
        (count != 0 &&
         font->read(font->context,
                    font->places_offset + 4u * gbfont__groups(font) + size * group * GBFONT_GROUP,
                    lengths, size * count) != 0)) {
        return GBFONT_READ_FAILED;
    }
    *first = gbfont__le(offset, 4);
    *end = *first;
    for (i = 0; i < count; ++i) {
        *end += gbfont__le(lengths + size * i, size);
    }
    return GBFONT_OK;
}

/* Whether a coded image's places are those of records one after the other, filling its
   glyphs. */
static inline gbfont_status gbfont__check_places(const gbfont* font) {
    uint8_t lengths[2 * GBFONT_GROUP];
    uint64_t end = 0;
    uint32_t group;
    for (group = 0; group < gbfont__groups(font); ++group) {
        const uint32_t rest = font->glyph_count - group * GBFONT_GROUP;
        uint32_t first;
        const uint64_t before = end;
        const gbfont_status status = gbfont__read_group(
            font, group, rest < GBFONT_GROUP ? rest : GBFONT_GROUP, lengths, &first, &end);
        if (status != GBFONT_OK) {
            return status;
        }
        if (first != before) {
            return GBFONT_BAD_IMAGE;
        }
    }
    return end == font->glyphs_length ? GBFONT_OK : GBFONT_BAD_IMAGE;
}

GBFONT__DEF gbfont_status gbfont_open(gbfont* font, gbfont_read_fn read, void* context,
                                      uint32_t size) {
    uint8_t header[GBFONT_IMAGE_HEADER_SIZE];
    uint8_t checks[GBFONT_CHECKS_SIZE] = {0};
    uint32_t header_size;
    uint32_t checks_size = 0;
    uint32_t checks_offset = 0;
    uint32_t bytes_per_line;
    uint32_t lines;
    uint32_t crc;
    uint32_t places_length;
    gbfont__keys codes;
    gbfont__keys code_points;
    gbfont_status status;
    gbfont__part parts[6];
    unsigned count = 1;
    unsigned flags_known = GBFONT_SCAN_MASK | GBFONT_LSB_FIRST | GBFONT_INVERTED | GBFONT_POSITIONS;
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
    if (image.version == 1) {
        header_size = GBFONT__HEADER_SIZE_1;
    } else if (image.version == 2 || image.version == GBFONT_IMAGE_VERSION) {
        header_size = image.version == 2 ? GBFONT__HEADER_SIZE_2 : GBFONT_IMAGE_HEADER_SIZE;
        checks_size = image.version == 2 ? GBFONT__CHECKS_SIZE_2 : GBFONT_CHECKS_SIZE;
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
    image.glyphs_length = (uint32_t)image.glyph_count * image.glyph_bytes;
    image.places_offset = 0;
    image.model_offset = 0;
    image.glyphs_crc = 0;
    if (image.version == GBFONT_IMAGE_VERSION) {
        image.ascent = header[11];
        image.places_offset = gbfont__le(header + 36, 4);
        image.model_offset = gbfont__le(header + 40, 4);
        image.glyphs_length = gbfont__le(header + 44, 4);
        flags_known |= GBFONT_CODED | GBFONT_LONG_RECORDS;
    } else {
        image.ascent = image.height;
        if (header[11] != 0) {
            return GBFONT_BAD_IMAGE;
        }
    }
    scan = image.flags & GBFONT_SCAN_MASK;
    if (image.width == 0 || image.height == 0 || image.ascent > image.height ||
        (image.bits_per_dot != 1 && image.bits_per_dot != 2 && image.bits_per_dot != 4 &&
         image.bits_per_dot != 8) ||
        scan > GBFONT_SCAN_PAGES || (image.flags & ~flags_known) != 0 || image.first_area < 1 ||
        image.first_area > GBFONT_POSITIONS_PER_AREA || image.unicode_entries > image.glyph_count ||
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
    if (image.flags & GBFONT_CODED) {
        /* Each field of a box is of 6 bits. */
        if (image.bits_per_dot != 1 || image.width > 64 || image.height > 64 ||
            image.places_offset == 0 || image.model_offset == 0) {
            return GBFONT_BAD_IMAGE;
        }
    } else if ((image.flags & GBFONT_LONG_RECORDS) || image.places_offset != 0 ||
               image.model_offset != 0 ||
               image.glyphs_length != (uint32_t)image.glyph_count * image.glyph_bytes) {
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
    places_length = gbfont__places_length(&image);
    /* The glyphs, then the parts the image has: the index, the Unicode table, the checks,
       the places and the model. */
    parts[0].offset = image.glyphs_offset;
    parts[0].length = image.glyphs_length;
    if (!(image.flags & GBFONT_POSITIONS)) {
        parts[count].offset = image.index_offset;
        parts[count++].length = 2u * (uint64_t)image.glyph_count;
    }
    if (image.unicode_entries != 0) {
        parts[count].offset = image.unicode_offset;
        parts[count++].length = (uint64_t)image.unicode_entries * GBFONT_UNICODE_ENTRY_SIZE;
    }
    if (checks_size != 0) {
        parts[count].offset = checks_offset;
        parts[count++].length = checks_size;
    }
    if (image.flags & GBFONT_CODED) {
        parts[count].offset = image.places_offset;
        parts[count++].length = places_length;
        parts[count].offset = image.model_offset;
        parts[count++].length = GBFONT_MODEL_SIZE;
    }
    if (!gbfont__parts_fit(parts, count, header_size, size)) {
        return GBFONT_BAD_IMAGE;
    }
    if (checks_size != 0) {
        if (read(context, checks_offset, checks, checks_size) != 0) {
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
    if (checks_size != 0 && crc != gbfont__le(checks, 4)) {
        return GBFONT_BAD_IMAGE;
    }
    status = gbfont__read_part(&image, image.unicode_offset,
                               image.unicode_entries * GBFONT_UNICODE_ENTRY_SIZE,
                               GBFONT_UNICODE_ENTRY_SIZE, &codes, &crc, &code_points);
    if (status != GBFONT_OK) {
        return status;
    }
    if (checks_size != 0 && crc != gbfont__le(checks + 8, 4)) {
        return GBFONT_BAD_IMAGE;
    }
    if (image.flags & GBFONT_CODED) {
        status = gbfont__read_part(&image, image.places_offset, places_length, 1, NULL, &crc,
                                   &code_points);
        if (status == GBFONT_OK && crc != gbfont__le(checks + 12, 4)) {
            status = GBFONT_BAD_IMAGE;
        }
        if (status == GBFONT_OK) {
            status = gbfont__read_part(&image, image.model_offset, GBFONT_MODEL_SIZE, 1, NULL, &crc,
                                       &code_points);
        }
        if (status == GBFONT_OK && crc != gbfont__le(checks + 16, 4)) {
            status = GBFONT_BAD_IMAGE;
        }
        if (status == GBFONT_OK) {
            status = gbfont__check_places(&image);
        }
        if (status != GBFONT_OK) {
            return status;
        }
    } else if (image.version == GBFONT_IMAGE_VERSION &&
               (gbfont__le(checks + 12, 4) != 0 || gbfont__le(checks + 16, 4) != 0)) {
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
        gbfont__read_part(font, font->glyphs_offset, font->glyphs_length, 1, NULL, &crc, &keys);
    if (status != GBFONT_OK) {
        return status;
    }
    return crc == font->glyphs_crc ? GBFONT_OK : GBFONT_BAD_IMAGE;
}

/* The glyph's number in the image of an internal code. */
static inline gbfont_status gbfont__find(const gbfont* font, uint16_t code, uint32_t* index) {
    if (font->flags & GBFONT_POSITIONS) {
        const unsigned area = (unsigned)(code >> 8) - 0xA0u;
        const unsigned position = (unsigned)(code & 0xFFu) - 0xA0u;
        if (area < font->first_area ||
            area - font->first_area >= font->glyph_count / GBFONT_POSITIONS_PER_AREA ||
            position < 1 || position > GBFONT_POSITIONS_PER_AREA) {
            return GBFONT_NOT_FOUND;
        }
        *index = (area - font->first_area) * GBFONT_POSITIONS_PER_AREA + position - 1;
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
        *index = low;
    }
    return GBFONT_OK;
}

/* A record being decoded: its bytes read a chunk at a time, and the range decoder. */
typedef struct {
    const gbfont* font;
    uint32_t start;
    uint32_t length;
    uint32_t at;
    uint32_t chunk_at;
    uint32_t chunk_length;
    uint32_t range;
    uint32_t code;
    int failed;
    uint8_t chunk[GBFONT__RECORD_CHUNK];
} gbfont__decoder;

static inline uint32_t gbfont__next_byte(gbfont__decoder* decoder) {
    if (decoder->at >= decoder->length) {
        return 0;
    }
    if (decoder->at - decoder->chunk_at >= decoder->chunk_length) {
        const uint32_t rest = decoder->length - decoder->at;
        decoder->chunk_at = decoder->at;
        decoder->chunk_length = rest < GBFONT__RECORD_CHUNK ? rest : GBFONT__RECORD_CHUNK;
        if (decoder->font->read(decoder->font->context, decoder->start + decoder->at,
                                decoder->chunk, decoder->chunk_length) != 0) {
            decoder->failed = 1;
            decoder->chunk_length = 0;
            return 0;
        }
    }
    return decoder->chunk[decoder->at++ - decoder->chunk_at];
}

/* The next bit, of the model's probability number probability. */
static inline unsigned gbfont__bit(gbfont__decoder* decoder, uint32_t probability) {
    uint8_t p = 0;
    uint32_t bound;
    unsigned bit = 1;
    if (decoder->font->read(decoder->font->context, decoder->font->model_offset + probability, &p,
                            1) != 0) {
        decoder->failed = 1;
    }
    bound = (decoder->range >> 8) * p;
    if (decoder->code < bound) {
        decoder->range = bound;
        bit = 0;
    } else {
        decoder->code -= bound;
        decoder->range -= bound;
    }
    while (decoder->range < (1u << 24)) {
        decoder->range <<= 8;
        decoder->code = decoder->code << 8 | gbfont__next_byte(decoder);
    }
    return bit;
}

/* Starts decoding glyph index's record, reading its box; a record of no bytes is the box
   0 x 0 of a glyph of no ink. */
static inline gbfont_status gbfont__start_record(const gbfont* font, uint32_t index,
                                                 gbfont__decoder* decoder, gbfont_box* box) {
    uint8_t lengths[2 * GBFONT_GROUP];
    const uint32_t group = index / GBFONT_GROUP;
    const uint32_t before = index - group * GBFONT_GROUP;
    const unsigned size = gbfont__length_bytes(font);
    uint32_t first;
    uint64_t end;
    unsigned values[4];
    unsigned field;
    unsigned i;
    gbfont_status status = gbfont__read_group(font, group, before + 1, lengths, &first, &end);
    box->x = 0;
    box->y = 0;
    box->width = 0;
    box->height = 0;
    if (status != GBFONT_OK) {
        return status;
    }
    decoder->length = gbfont__le(lengths + size * before, size);
    if (end > font->glyphs_length) {
        return GBFONT_BAD_IMAGE;
    }
    if (decoder->length == 0) {
        return GBFONT_OK;
    }
    decoder->font = font;
    decoder->start = font->glyphs_offset + (uint32_t)(end - decoder->length);
    decoder->at = 0;
    decoder->chunk_at = 0;
    decoder->chunk_length = 0;
    decoder->range = 0xFFFFFFFFu;
    decoder->code = 0;
    decoder->failed = 0;
    for (i = 0; i < 4; ++i) {
        decoder->code = decoder->code << 8 | gbfont__next_byte(decoder);
    }
    for (field = 0; field < 4; ++field) {
        unsigned node = 1;
        for (i = 0; i < GBFONT__BOX_FIELD_BITS; ++i) {
            node = node * 2 + gbfont__bit(decoder, (1u << GBFONT__BOX_FIELD_BITS) * field + node);
        }
        values[field] = node - (1u << GBFONT__BOX_FIELD_BITS);
    }
    if (decoder->failed) {
        return GBFONT_READ_FAILED;
    }
    if (values[0] + values[2] + 1 > font->width || values[1] + values[3] + 1 > font->height) {
        return GBFONT_BAD_IMAGE;
    }
    box->x = (uint8_t)values[0];
    box->y = (uint8_t)values[1];
    box->width = (uint8_t)(values[2] + 1);
    box->height = (uint8_t)(values[3] + 1);
    return GBFONT_OK;
}

/* Where dot x, y of a glyph lies: its byte, and the shift of its lowest bit there. */
static inline uint32_t gbfont__dot_byte(const gbfont* font, unsigned x, unsigned y,
                                        unsigned* shift) {
    const unsigned bits = font->bits_per_dot;
    const unsigned per_byte = 8u / bits;
    const unsigned scan = font->flags & GBFONT_SCAN_MASK;
    uint32_t byte;
    unsigned along;
    if (scan == GBFONT_SCAN_ROWS) {
        byte = (uint32_t)y * ((font->width * bits + 7u) / 8u) + x / per_byte;
        along = x % per_byte;
    } else if (scan == GBFONT_SCAN_COLUMNS) {
        byte = (uint32_t)x * ((font->height * bits + 7u) / 8u) + y / per_byte;
        along = y % per_byte;
    } else {
        byte = (uint32_t)(y / per_byte) * font->width + x;
        along = y % per_byte;
    }
    *shift = (font->flags & GBFONT_LSB_FIRST ? along : per_byte - 1u - along) * bits;
    return byte;
}

GBFONT__DEF unsigned gbfont_dot(const gbfont* font, const uint8_t* glyph, unsigned x, unsigned y) {
    unsigned shift;
    const uint32_t byte = gbfont__dot_byte(font, x, y, &shift);
    const unsigned most = (1u << font->bits_per_dot) - 1u;
    const unsigned level = glyph[byte] >> shift & most;
    return font->flags & GBFONT_INVERTED ? most - level : level;
}

/* Lights the dot at x, y of a glyph of 1 bit a dot, or leaves it unlit. */
static inline void gbfont__set_dot(const gbfont* font, uint8_t* glyph, unsigned x, unsigned y,
                                   unsigned lit) {
    unsigned shift;
    const uint32_t byte = gbfont__dot_byte(font, x, y, &shift);
    if (lit != ((font->flags & GBFONT_INVERTED) != 0)) {
        glyph[byte] = (uint8_t)(glyph[byte] | 1u << shift);
    } else {
        glyph[byte] = (uint8_t)(glyph[byte] & ~(1u << shift));
    }
}

/* Dot x of a row of a coded box, a bit each from the lowest; 0 outside the box. */
static inline uint32_t gbfont__at(uint64_t row, int x) {
    return x >= 0 && x < 64 ? (uint32_t)(row >> x) & 1u : 0u;
}

/* Decodes glyph index's record into its cell, glyph_bytes at glyph: the box's rows kept
   as bits, the two above the one being decoded for the dots' contexts. */
static inline gbfont_status gbfont__decode(const gbfont* font, uint32_t index, uint8_t* glyph) {
    gbfont__decoder decoder;
    gbfont_box box;
    uint64_t above2 = 0;
    uint64_t above = 0;
    unsigned x;
    unsigned y;
    uint32_t i;
    const gbfont_status status = gbfont__start_record(font, index, &decoder, &box);
    if (status != GBFONT_OK) {
        return status;
    }
    for (i = 0; i < font->glyph_bytes; ++i) {
        glyph[i] = 0;
    }
    if (font->flags & GBFONT_INVERTED) {
        for (y = 0; y < font->height; ++y) {
            for (x = 0; x < font->width; ++x) {
                gbfont__set_dot(font, glyph, x, y, 0);
            }
        }
    }
    for (y = 0; y < box.height; ++y) {
        uint64_t row = 0;
        for (x = 0; x < box.width; ++x) {
            const int at = (int)x;
            const uint32_t context =
                gbfont__at(above2, at) | gbfont__at(above, at) << 1 | gbfont__at(row, at - 1) << 2 |
                gbfont__at(row, at - 2) << 3 | gbfont__at(above, at - 1) << 4 |
                gbfont__at(above, at + 1) << 5 | gbfont__at(above2, at + 2) << 6 |
                gbfont__at(above2, at + 1) << 7 | gbfont__at(above2, at - 1) << 8 |
                gbfont__at(above, at - 2) << 9 | gbfont__at(above2, at - 2) << 10;
            const unsigned lit = gbfont__bit(&decoder, GBFONT_MODEL_DOTS + context);
            row |= (uint64_t)lit << x;
            if (lit) {
                gbfont__set_dot(font, glyph, box.x + x, box.y + y, 1);
            }
        }
        above2 = above;
        above = row;
    }
    return box.width != 0 && decoder.failed ? GBFONT_READ_FAILED : GBFONT_OK;
}

GBFONT__DEF gbfont_status gbfont_glyph_by_code(const gbfont* font, uint16_t code, uint8_t* glyph,
                                               size_t capacity) {
    uint32_t index = 0;
    gbfont_status status;
    if (capacity < font->glyph_bytes) {
        return GBFONT_BUFFER_TOO_SMALL;
    }
    status = gbfont__find(font, code, &index);
    if (status != GBFONT_OK) {
        return status;
    }
    if (font->flags & GBFONT_CODED) {
        return gbfont__decode(font, index, glyph);
    }
    if (font->read(font->context, font->glyphs_offset + index * font->glyph_bytes, glyph,
                   font->glyph_bytes) != 0) {
        return GBFONT_READ_FAILED;
    }
    return GBFONT_OK;
}

GBFONT__DEF gbfont_status gbfont_box_by_code(const gbfont* font, uint16_t code, gbfont_box* box,
                                             uint8_t* glyph, size_t capacity) {
    unsigned x;
    unsigned y;
    unsigned right = 0;
    unsigned bottom = 0;
    gbfont_status status;
    box->x = font->width;
    box->y = font->height;
    if (font->flags & GBFONT_CODED) {
        gbfont__decoder decoder;
        uint32_t index = 0;
        status = gbfont__find(font, code, &index);
        return status != GBFONT_OK ? status : gbfont__start_record(font, index, &decoder, box);
    }
    status = gbfont_glyph_by_code(font, code, glyph, capacity);
    if (status != GBFONT_OK) {
        return status;
    }
    for (y = 0; y < font->height; ++y) {
        for (x = 0; x < font->width; ++x) {
            if (gbfont_dot(font, glyph, x, y) != 0) {
                box->x = (uint8_t)(x < box->x ? x : box->x);
                box->y = (uint8_t)(y < box->y ? y : box->y);
                right = x + 1 > right ? x + 1 : right;
                bottom = y + 1;
            }
        }
    }
    if (right == 0) {
        box->x = 0;
        box->y = 0;
    }
    box->width = (uint8_t)(right - box->x);
    box->height = (uint8_t)(bottom - box->y);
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

GBFONT__DEF gbfont_status gbfont_code_of(const gbfont* font, uint32_t code_point, uint16_t* code) {
    uint32_t low = 0;
    uint32_t high = font->unicode_entries;
    uint8_t entry[GBFONT_UNICODE_ENTRY_SIZE];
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
            *code = (uint16_t)gbfont__le(entry + 2, 2);
            return GBFONT_OK;
        }
        if (found < code_point) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return GBFONT_NOT_FOUND;
}

GBFONT__DEF gbfont_status gbfont_glyph_by_utf8(const gbfont* font, const char* text, size_t length,
                                               size_t* used, uint8_t* glyph, size_t capacity) {
    uint32_t code_point = 0;
    uint16_t code = 0;
    gbfont_status status = gbfont_decode_utf8(text, length, used, &code_point);
    if (status == GBFONT_OK) {
        status = gbfont_code_of(font, code_point, &code);
    }
    return status == GBFONT_OK ? gbfont_glyph_by_code(font, code, glyph, capacity) : status;
}

#ifdef __cplusplus
}
#endif

#endif
