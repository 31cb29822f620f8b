#pragma once
// The 32-bit measureSpec a parent hands a child per axis: the mode in bits 30-31, the size in bits 0-29; and the
// measured-size word a node records: the size in bits 0-23, its state in bits 24-31.

namespace libzarn {

class CMeasureConstraint {
public:
    static constexpr int MODE_SHIFT = 30;
    static constexpr int MODE_MASK = static_cast<int>(0xC0000000u);
    static constexpr int SIZE_MASK = 0x3FFFFFFF;

    // The node may be as large as it wants.
    static constexpr int UNSPECIFIED = 0;
    // The node must take the size.
    static constexpr int EXACTLY = 0x40000000;
    // The size is an upper bound.
    static constexpr int AT_MOST = static_cast<int>(0x80000000u);

    // Measured sizes: the low 24 bits are the size, the top byte its state.
    static constexpr int MEASURED_SIZE_MASK = 0x00FFFFFF;
    static constexpr int MEASURED_STATE_MASK = static_cast<int>(0xFF000000u);
    // The node wanted more room than it was allowed.
    static constexpr int MEASURED_STATE_TOO_SMALL = 0x01000000;

    // A measureSpec of the mode with the size (bits above 29 of the size are dropped).
    static constexpr int Make(int size, int mode) { return (size & SIZE_MASK) | (mode & MODE_MASK); }
    static constexpr int GetMode(int measureSpec) { return measureSpec & MODE_MASK; }
    static constexpr int GetSize(int measureSpec) { return measureSpec & SIZE_MASK; }
};

} // namespace libzarn
