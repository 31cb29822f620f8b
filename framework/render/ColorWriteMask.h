#pragma once
// Which colour channels a draw writes; the values are the channel bits the GPU back end takes unchanged.

namespace libzarn {

enum eColorWriteMask : unsigned int {
    COLOR_WRITE_MASK_NONE = 0,
    COLOR_WRITE_MASK_ALPHA = 1,
    COLOR_WRITE_MASK_BLUE = 2,
    COLOR_WRITE_MASK_GREEN = 4,
    COLOR_WRITE_MASK_RED = 8,
    COLOR_WRITE_MASK_ALL = 15,
};

} // namespace libzarn
