#pragma once
// Gravity flags of a child inside its parent (horizontal part in bits 0-2 plus the clip bit 3, vertical part in
// bits 4-6 plus the clip bit 7) and the parsing of the "|"-joined gravity words of definitions.

#include "shared/text/TKtvString.h"

namespace libzarn {

class CGravity {
public:
    static constexpr int CENTER_HORIZONTAL = 0x01;
    static constexpr int LEFT = 0x03;
    static constexpr int RIGHT = 0x05;
    static constexpr int FILL_HORIZONTAL = 0x07;
    static constexpr int CLIP_HORIZONTAL = 0x08;
    static constexpr int CENTER_VERTICAL = 0x10;
    static constexpr int TOP = 0x30;
    static constexpr int BOTTOM = 0x50;
    static constexpr int FILL_VERTICAL = 0x70;
    static constexpr int CLIP_VERTICAL = 0x80;
    static constexpr int CENTER = 0x11;
    static constexpr int FILL = 0x77;
    // What a layout places by when a child's parameters name no gravity (left and top).
    static constexpr int DEFAULT_GRAVITY = 0x800033;
    // The gravity of layout parameters that name none.
    static constexpr int NO_GRAVITY = -1;

    // The OR of the words between the bars; words are compared exactly and keep their blanks, so unknown or
    // padded words add nothing. An empty text gives 0.
    static int ParseGravityString(const TKtvString<char>& text);
};

} // namespace libzarn
