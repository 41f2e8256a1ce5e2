// The window's font, ui/data/WindowFont.ttf (tools/make_window_font.py), as read-only
// data of the program: its pages are read from the program file only where FreeType
// touches them, and nothing is read from a file of its own at run time.
    .section .rodata.gbcode_window_font, "a"
    .balign 4096
    .globl gbcode_window_font
gbcode_window_font:
    .incbin "WindowFont.ttf"
gbcode_window_font_end:
    .balign 8
    .globl gbcode_window_font_size
gbcode_window_font_size:
    .quad gbcode_window_font_end - gbcode_window_font
    .section .note.GNU-stack, "", @progbits
