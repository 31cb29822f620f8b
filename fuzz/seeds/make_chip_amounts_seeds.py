#!/usr/bin/env python3
"""Writes the operation scripts of fuzz_pokerlib_chip_amounts into fuzz/corpus/pokerlib_chip_amounts/: the worked
amounts of the chip towers and pots (25, 3625, 1234567, 2e9, the pot climbing from 600 to 1000, a street end with
contributions {150, 50}, a partly returned bet, winnings) and the edge values (0, negatives, INT64_MIN/MAX)."""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "corpus", "pokerlib_chip_amounts")

# Operation numbers of the target (the first byte of an operation modulo 14), then the pot byte.
SET_VALUE, SET_FINAL, ADD, MOVE, WINNINGS, COLLECT, HEIGHT, STEP, ORIENT, DEFINITION, SEAT_VALUE, LOOSE, FLY, MISC = range(14)


def i64(v):
    return struct.pack(">q", v)


def u64(v):
    return struct.pack(">Q", v)


def op(code, pot=0, rest=b""):
    return bytes([code, pot]) + rest


def step(ms):
    return op(STEP, 0, bytes([ms >> 8 & 0xFF, ms & 0xFF]))


def amounts(values):
    out = bytes([len(values)])
    for v in values:
        out += b"\x01" + i64(v)
    return out


def text(s):
    data = s.encode()
    assert len(data) < 24
    return bytes([len(data)]) + data


def definition(json):
    parts = [json[i:i + 23] for i in range(0, len(json), 23)]
    assert len(parts) <= 3
    parts += [""] * (3 - len(parts))
    return op(DEFINITION, 0, b"".join(text(p) for p in parts))


SEEDS = {
    "towers.bin": op(SET_VALUE, 0, i64(25)) + op(SET_VALUE, 1, i64(3625)) + op(SET_VALUE, 2, i64(1234567)) +
                  op(SEAT_VALUE, 0, i64(2000000000)) + step(500),
    "pot_climb.bin": op(SET_VALUE, 0, i64(600)) + op(SET_FINAL, 0, i64(1000)) + op(ADD, 0, i64(300)) +
                     op(ADD, 0, i64(300)) + op(ADD, 0, i64(300)),
    "street_end.bin": op(SEAT_VALUE, 0, i64(200)) + op(MOVE, 0, amounts([150, 50]) + amounts([])) + step(100) +
                      op(MOVE, 0, amounts([150, 50]) + amounts([])) + step(400),
    "returned_bet.bin": op(SEAT_VALUE, 0, i64(300)) + op(MOVE, 0, amounts([200]) + amounts([])) +
                        op(SEAT_VALUE, 0, i64(0)) + op(COLLECT, 0, i64(100)) + step(1500),
    "winnings.bin": op(MOVE, 0, amounts([]) + amounts([700, 0, 300])) + op(WINNINGS) + step(2000),
    "extremes.bin": op(SET_VALUE, 1, i64(-(1 << 63))) + op(SET_FINAL, 1, i64((1 << 63) - 1)) +
                    op(ADD, 1, i64((1 << 63) - 1)) + op(ADD, 1, i64((1 << 63) - 1)) + op(SEAT_VALUE, 0, i64(-1)) +
                    op(HEIGHT, 0, u64(0)) + op(SEAT_VALUE, 0, i64(2000000000)) + op(HEIGHT, 0, u64(5)) +
                    op(SEAT_VALUE, 0, i64(1999999999)) + op(HEIGHT, 0, u64(0xFFFFFFFF)),
    "orientation.bin": op(SEAT_VALUE, 0, i64(3625)) + op(ORIENT, 0, b"\x00") + op(ORIENT, 0, b"\x01") + step(16),
    "definition.bin": definition('{"chipsTowerHeightLimit":3}') + op(LOOSE, 0, i64(3625) + b"\x00") +
                      definition('{"texturePrefix":"x/"}') + op(FLY, 0, b"\x00\x10\x20\x00\x01") + step(500),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
