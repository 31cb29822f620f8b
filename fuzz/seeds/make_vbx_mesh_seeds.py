#!/usr/bin/env python3
"""Writes the mesh file seeds of fuzz_framework_vbx_mesh into fuzz/corpus/framework_vbx_mesh/."""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "corpus", "framework_vbx_mesh")


def material(ambient, exponent):
    rec = bytearray(332)
    struct.pack_into("<3f", rec, 0, ambient, ambient, ambient)
    struct.pack_into("<f", rec, 52, exponent)
    return bytes(rec)


def mesh(vertices, indices, flags=0, mat=0):
    out = struct.pack("<4I", flags, mat, vertices, len(indices))
    fmt = "<%dI" if len(indices) >= 65535 else "<%dH"
    out += struct.pack(fmt % len(indices), *indices)
    for v in range(vertices):
        out += struct.pack("<18f", *([float(v)] * 18))
    return out


def vbx(materials, meshes):
    return b"ktvvbx" + struct.pack("<I", len(materials)) + b"".join(materials) + struct.pack("<I", len(meshes)) + b"".join(meshes)


SEEDS = {
    "minimal.ktvvbx": vbx([], []),
    "one_material.ktvvbx": vbx([material(0.5, 8.0)], []),
    "triangle.ktvvbx": vbx([material(0.5, 8.0)], [mesh(3, [0, 1, 2], flags=0x100)]),
    "two_meshes.ktvvbx": vbx([material(0.1, 2.0), material(0.9, 32.0)], [mesh(4, [0, 1, 2, 2, 3, 0]), mesh(2, [], mat=1)]),
    "wide_indices.ktvvbx": vbx([], [mesh(4, [i % 4 for i in range(65535)])]),
    "index_past_end.ktvvbx": vbx([], [mesh(3, [0, 1, 3])]),
    "truncated.ktvvbx": vbx([material(0.5, 8.0)], [mesh(3, [0, 1, 2])])[:-7],
    "lying_counts.ktvvbx": b"ktvvbx" + struct.pack("<II", 0, 1) + struct.pack("<4I", 0, 0, 1 << 24, 1 << 26),
    "ten_bytes.ktvvbx": b"ktvvbx\x00\x00\x00\x00",
}

os.makedirs(OUT, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)
