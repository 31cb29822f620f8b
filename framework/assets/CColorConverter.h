#pragma once
// Stateless pixel conversions between the framework's colour layouts: whole images with line padding, palettes and
// vertical flip (file rows to bitmaps), and runs of pixels between the 16-, 24- and 32-bit layouts. Never allocates.

#include <cstddef>
#include <cstdint>

#include "framework/render/ColorFormat.h"

namespace libzarn {

class CColorConverter {
public:
    // Whole images. Source rows are followed by nLinePadding bytes each; output rows are packed. With bFlip the
    // first source row becomes the last output row. Nothing is written for null buffers or a size below 1 x 1.
    // Palettes hold 32-bit entries laid out as file palettes store them (bytes blue, green, red, reserved); a
    // palette index beyond nPaletteEntries gives colour 0. A negative nPaletteEntries means "as many as an index
    // of that width can name".
    static void convert1BitToMonochrome(const void* pSource, void* pOutput, int width, int height, int nLinePadding,
                                        bool bFlip);
    static void convert4BitTo16Bit(const void* pSource, void* pOutput, int width, int height, const int32_t* pPalette,
                                   int nLinePadding, bool bFlip, int nPaletteEntries = -1);
    static void convert8BitTo16Bit(const void* pSource, void* pOutput, int width, int height, const int32_t* pPalette,
                                   int nLinePadding, bool bFlip, int nPaletteEntries = -1);
    static void convert8BitTo24Bit(const void* pSource, void* pOutput, int width, int height, const uint8_t* pPalette,
                                   int nLinePadding, bool bFlip, int nPaletteEntries = -1);
    static void convert8BitTo32Bit(const void* pSource, void* pOutput, int width, int height, const uint8_t* pPalette,
                                   int nLinePadding, bool bFlip, int nPaletteEntries = -1);
    static void convert16BitTo16Bit(const void* pSource, void* pOutput, int width, int height, int nLinePadding,
                                    bool bFlip);
    // With bSwap the first and third byte of each pixel change places (blue, green, red in; red, green, blue out).
    static void convert24BitTo24Bit(const void* pSource, void* pOutput, int width, int height, int nLinePadding,
                                    bool bFlip, bool bSwap);
    static void convert32BitTo32Bit(const void* pSource, void* pOutput, int width, int height, int nLinePadding,
                                    bool bFlip);
    // Nearest-sample resize of an A1R5G5B5 image (current size) into an A8R8G8B8 image (new size).
    static void convert16bitToA8R8G8B8andResize(const int16_t* pSource, int32_t* pOutput, int newWidth, int newHeight,
                                                int currentWidth, int currentHeight);

    // Runs of pixels: count pixels from pSource to pOutput; nothing for a count of 0 or less.
    static void convert_A1R5G5B5toR8G8B8(const void* pSource, int count, void* pOutput);
    static void convert_A1R5G5B5toB8G8R8(const void* pSource, int count, void* pOutput);
    static void convert_A1R5G5B5toA8R8G8B8(const void* pSource, int count, void* pOutput);
    static void convert_A1R5G5B5toA1R5G5B5(const void* pSource, int count, void* pOutput);
    static void convert_A1R5G5B5toR5G6B5(const void* pSource, int count, void* pOutput);
    static void convert_A8R8G8B8toR8G8B8(const void* pSource, int count, void* pOutput);
    static void convert_A8R8G8B8toB8G8R8(const void* pSource, int count, void* pOutput);
    static void convert_A8R8G8B8toA8R8G8B8(const void* pSource, int count, void* pOutput);
    static void convert_A8R8G8B8toA1R5G5B5(const void* pSource, int count, void* pOutput);
    static void convert_A8R8G8B8toR5G6B5(const void* pSource, int count, void* pOutput);
    static void convert_A8R8G8B8toR3G3B2(const void* pSource, int count, void* pOutput);
    static void convert_R8G8B8toR8G8B8(const void* pSource, int count, void* pOutput);
    static void convert_R8G8B8toA8R8G8B8(const void* pSource, int count, void* pOutput);
    static void convert_R8G8B8toA1R5G5B5(const void* pSource, int count, void* pOutput);
    static void convert_R8G8B8toR5G6B5(const void* pSource, int count, void* pOutput);
    static void convert_B8G8R8toA8R8G8B8(const void* pSource, int count, void* pOutput);
    static void convert_B8G8R8A8toA8R8G8B8(const void* pSource, int count, void* pOutput);
    static void convert_R5G6B5toR5G6B5(const void* pSource, int count, void* pOutput);
    static void convert_R5G6B5toR8G8B8(const void* pSource, int count, void* pOutput);
    static void convert_R5G6B5toB8G8R8(const void* pSource, int count, void* pOutput);
    static void convert_R5G6B5toA8R8G8B8(const void* pSource, int count, void* pOutput);
    static void convert_R5G6B5toA1R5G5B5(const void* pSource, int count, void* pOutput);

    // Between A1R5G5B5, R5G6B5, R8G8B8 and A8R8G8B8 (all sixteen pairs); any other pair writes nothing.
    static void convert_viaFormat(const void* pSource, ECOLOR_FORMAT sourceFormat, int count, void* pOutput,
                                  ECOLOR_FORMAT outputFormat);

    using RunFunction = void (*)(const void*, int, void*);
    // The run function convert_viaFormat uses for a pair, or null for a pair it does not convert.
    static RunFunction GetRunFunction(ECOLOR_FORMAT sourceFormat, ECOLOR_FORMAT outputFormat);
};

} // namespace libzarn
