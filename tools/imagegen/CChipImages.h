#pragma once
// CChipImages: the table's chip atlas, 256 x 64 with its XML description: one chip per denomination seen from the
// side, "chip/chip_<d>" for the 17 denominations, 32 x 10 pixels each (a 7-pixel edge under a 3-pixel top).

#include <cstdint>
#include <string>
#include <vector>

#include "tools/imagegen/CCanvas.h"

class CChipImages {
public:
    static constexpr int ATLAS_WIDTH = 256;
    static constexpr int ATLAS_HEIGHT = 64;
    static constexpr int CHIP_WIDTH = 32;
    static constexpr int CHIP_HEIGHT = 10;
    static constexpr int COLUMNS = 7;
    static constexpr int PITCH_X = 36;
    static constexpr int PITCH_Y = 14;

    struct SChip {
        int64_t nDenomination = 0;
        uint32_t uColor = 0; // 0xAARRGGBB of its edge
        int x = 0;
        int y = 0;
    };

    // The denominations, largest first, with their colours and cells.
    static std::vector<SChip> Chips();
    static CCanvas Chip(uint32_t uColor);
    static CCanvas DrawAtlas();
    static std::string Description();

    CChipImages() = delete;
};
