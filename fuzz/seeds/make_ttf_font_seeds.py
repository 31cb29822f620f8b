#!/usr/bin/env python3
"""Writes the seed fonts of fuzz_framework_ttf_font: tiny TrueType files built from scratch (box and triangle
glyphs, a composite glyph, a kerning pair, odd metrics, a truncated copy). Run from the repository root:
python3 fuzz/seeds/make_ttf_font_seeds.py"""

import os
import struct

OUT = os.path.join("fuzz", "corpus", "framework_ttf_font")


def glyph_simple(contours):
    """contours: list of lists of (x, y) on-curve points."""
    pts = [p for c in contours for p in c]
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    data = struct.pack(">hhhhh", len(contours), min(xs), min(ys), max(xs), max(ys))
    end = -1
    for c in contours:
        end += len(c)
        data += struct.pack(">H", end)
    data += struct.pack(">H", 0)  # no instructions
    data += bytes([0x01] * len(pts))  # on curve, 16-bit deltas
    px = py = 0
    dx = b""
    dy = b""
    for x, y in pts:
        dx += struct.pack(">h", x - px)
        dy += struct.pack(">h", y - py)
        px, py = x, y
    data += dx + dy
    return data


def glyph_composite(parts):
    """parts: list of (glyph index, dx, dy)."""
    data = struct.pack(">hhhhh", -1, 0, 0, 1000, 800)
    for i, (index, dx, dy) in enumerate(parts):
        flags = 0x0001 | 0x0002  # 16-bit args, values are offsets
        if i + 1 < len(parts):
            flags |= 0x0020  # more components
        data += struct.pack(">HHhh", flags, index, dx, dy)
    return data


def cmap_format4(mapping):
    """mapping: sorted list of (code, glyph)."""
    segs = [(c, c, g - c) for c, g in mapping] + [(0xFFFF, 0xFFFF, 1)]
    n = len(segs)
    search = 2 ** (n.bit_length() - 1) * 2
    body = struct.pack(">HHHH", n * 2, search, (search // 2).bit_length() - 1, n * 2 - search)
    body += b"".join(struct.pack(">H", e) for _, e, _ in segs) + struct.pack(">H", 0)
    body += b"".join(struct.pack(">H", s) for s, _, _ in segs)
    body += b"".join(struct.pack(">h", ((d + 0x8000) % 0x10000) - 0x8000) for _, _, d in segs)
    body += b"".join(struct.pack(">H", 0) for _ in segs)
    sub = struct.pack(">HHH", 4, 6 + len(body), 0) + body
    return struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub


def font(glyphs, mapping, units_per_em=1000, advance=600, kern=None, ascender=800, descender=-200):
    glyf = b""
    loca = []
    for g in glyphs:
        loca.append(len(glyf) // 2)
        glyf += g + (b"\0" if len(g) % 2 else b"")
    loca.append(len(glyf) // 2)
    n = len(glyphs)
    tables = {
        b"head": struct.pack(">IIIIHHQQhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B, units_per_em, 0,
                             0, 0, descender, 1000, ascender, 0, 8, 2, 0, 0),
        b"hhea": struct.pack(">IhhhHhhhhhh4hhH", 0x00010000, ascender, descender, 0, advance, 0, 0, 1000, 1, 0, 0,
                             0, 0, 0, 0, 0, n),
        b"maxp": struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, n, 16, 4, 16, 4, 2, 0, 0, 0, 0, 64, 0, 2, 1),
        b"hmtx": b"".join(struct.pack(">Hh", advance, 0) for _ in glyphs),
        b"loca": b"".join(struct.pack(">H", o) for o in loca),
        b"glyf": glyf,
        b"cmap": cmap_format4(mapping),
    }
    if kern:
        pairs = b"".join(struct.pack(">HHh", l, r, v) for l, r, v in kern)
        sub = struct.pack(">HHHHHHH", 0, 14 + len(pairs), 0x0001, len(kern), 6, 0, 0) + pairs
        tables[b"kern"] = struct.pack(">HH", 0, 1) + sub
    tags = sorted(tables)
    count = len(tags)
    search = 2 ** (count.bit_length() - 1) * 16
    out = struct.pack(">IHHHH", 0x00010000, count, search, (search // 16).bit_length() - 1, count * 16 - search)
    offset = 12 + 16 * count
    body = b""
    for tag in tags:
        data = tables[tag]
        checksum = sum(struct.unpack(">%dI" % ((len(data) + 3) // 4), data + b"\0" * (-len(data) % 4))) & 0xFFFFFFFF
        out += struct.pack(">4sIII", tag, checksum, offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    return out + body


def main():
    os.makedirs(OUT, exist_ok=True)
    box = glyph_simple([[(50, 0), (50, 700), (550, 700), (550, 0)], [(150, 100), (450, 100), (450, 600), (150, 600)]])
    tri = glyph_simple([[(0, 0), (300, 750), (600, 0)]])
    bar = glyph_simple([[(250, -200), (250, 800), (350, 800), (350, -200)]])
    mapping = [(0x20, 0), (0x27, 3), (0x30, 2), (0x48, 1), (0x6A, 3), (0xC5, 1), (0x20AC, 2)]
    seeds = {
        "basic.ttf": font([b"", box, tri, bar], mapping),
        "composite.ttf": font([box, tri, bar, glyph_composite([(1, 0, 0), (3, 200, 0)])], mapping + [(0x6C, 4)]),
        "kerning.ttf": font([b"", box, tri, bar], mapping, kern=[(1, 2, -120), (2, 3, 40)]),
        "odd_metrics.ttf": font([b"", box, tri, bar], mapping, units_per_em=16, advance=65535, ascender=-5,
                                descender=300),
    }
    seeds["truncated.ttf"] = seeds["basic.ttf"][: len(seeds["basic.ttf"]) // 2]
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
