#!/usr/bin/env python3
"""Writes the seeds of fuzz_framework_text_layout: draw parameters (the harness's byte layout) followed by text as
32-bit little-endian code points. Run from the repository root: python3 fuzz/seeds/make_text_layout_seeds.py"""

import os
import struct

OUT = os.path.join("fuzz", "corpus", "framework_text_layout")

# Flag bits of the draw parameters.
HCENTER, VCENTER, AUTOSCALE, WORDWRAP, HORZ, VERT, GROW, HJUSTIFY = 8, 64, 128, 256, 512, 1024, 2048, 4096


def seed(size, flags, text, size_min=0, spacing=0, line_spacing=0, bits=0x01, box=(200, 40), extra=0, colors=()):
    data = bytes([size - 1, size_min, spacing & 0xFF, line_spacing & 0xFF]) + struct.pack("<H", flags)
    data += bytes([bits, 128, 128]) + struct.pack("<HH", *box) + bytes([extra])
    if extra & 4:
        for index, color in colors:
            data += bytes([index]) + struct.pack("<I", color)
    return data + b"".join(struct.pack("<I", c) for c in text)


def codes(text):
    return [ord(c) for c in text]


def main():
    os.makedirs(OUT, exist_ok=True)
    seeds = {
        "lobby_cell": seed(13, HCENTER | VCENTER, codes("Hold'em NL \u20ac0.05/\u20ac0.10")),
        "wrap_justify": seed(16, WORDWRAP | HJUSTIFY, codes("the quick brown fox jumps over the lazy dog " * 3),
                             box=(160, 400)),
        "autoscale_cut": seed(24, AUTOSCALE, codes("A very long tournament title that never fits"), size_min=10,
                              bits=0x41, box=(120, 30)),
        "autosize_exact": seed(20, HORZ | VERT, codes("Lobby\r\nTables\r\rCash\n\n"), bits=0x09, box=(0, 0)),
        "grow": seed(10, GROW, codes("6-max"), box=(400, 200)),
        "colors_four_channels": seed(18, 0, codes("red green blue"), bits=0x07, extra=6,
                                     colors=((0, 0xFFFF0000), (4, 0xFF00FF00), (10, 0xFF0000FF))),
        "odd_code_points": seed(16, WORDWRAP, [0, 0xD800, 0xDFFF, 0x110000, 0xFFFFFFFF, 0x0D, 0x0A, 0x0D, 0x0D,
                                               0x0A, 0x0A, 0x09, 0x20, 0x20, 0x41], bits=0xC1),
    }
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
