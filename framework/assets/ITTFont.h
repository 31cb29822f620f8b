#pragma once
// A TrueType font as the text controls use it: lays a text out in a box and rasterises it into a new bitmap,
// reporting where the text and each glyph landed. Draw requests carry their own parameters and results.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/base/SColor.h"
#include "framework/base/TRect.h"
#include "shared/text/TKtvString.h"

namespace libzarn {

class IBitmap;

class ITTFont {
public:
    // Channel count of a drawn bitmap.
    enum eTextureType : int32_t {
        TEXTURE_TYPE_ONE_CHANNEL = 0,
        TEXTURE_TYPE_COLOR = 1,
    };

    // Flag bits of STTFontRenderParameters::m_nFlags.
    static constexpr int FLAG_LEFT = 0x2;
    static constexpr int FLAG_TOP = 0x4;
    static constexpr int FLAG_HCENTER = 0x8;
    static constexpr int FLAG_RIGHT = 0x10;
    static constexpr int FLAG_BOTTOM = 0x20;
    static constexpr int FLAG_VCENTER = 0x40;
    static constexpr int FLAG_AUTOSCALE = 0x80;
    static constexpr int FLAG_WORD_WRAP = 0x100;
    static constexpr int FLAG_AUTOSIZE_WIDTH = 0x200;
    static constexpr int FLAG_AUTOSIZE_HEIGHT = 0x400;
    static constexpr int FLAG_GROW = 0x800;
    static constexpr int FLAG_HJUSTIFY = 0x1000;

    // How to lay out and render; filled by the caller.
    struct STTFontRenderParameters {
        uint16_t m_nFontSize = 0;
        uint16_t m_nFontSizeMin = 0;
        int32_t m_nExtraCharSpace = 0;
        int32_t m_nLineSpacing = 0;
        int32_t m_nFlags = 0;
        uint8_t m_bAntialiasing = 1;
        uint8_t m_bBold = 0;
        uint8_t m_bItalic = 0;
        uint8_t m_bExactBounds = 0;
        uint8_t m_bFitWidthToText = 0;
        uint8_t m_bFitHeightToText = 0;
        uint8_t m_bShowTextNotFitIndicator = 0;
        const wchar_t* m_lpwszCustomIndicatorTextNotFit = nullptr;
        int32_t m_nTextNotFitIndicatorWidth = 0;
    };

    // One draw request with its results.
    struct STTFontCalculateDrawParams {
        uint8_t m_bCalculateOnly = 0;
        TRect<int> m_rcArea;
        STTFontRenderParameters* m_pRenderParams = nullptr;
        eTextureType m_eTextureType = TEXTURE_TYPE_ONE_CHANNEL;
        TRect<int> m_rcTextBounds;                                 // out
        const std::map<int32_t, SColor>* m_pTextColors = nullptr;
        std::vector<TRect<int>>* m_pCharRects = nullptr;           // out: emptied, then one per drawn glyph
        uint16_t m_nUsedFontSize = 0;                              // out
        int32_t m_nUsedExtraCharSpace = 0;                         // out
        int32_t m_nLinesCount = 0;                                 // out
        int32_t m_nLineHeight = 0;                                 // out
    };

    virtual ~ITTFont() = default;

    // The UTF-8 text drawn as the wide form draws it.
    virtual std::shared_ptr<IBitmap> DrawToBitmap(const TKtvString<char>& text, STTFontCalculateDrawParams* params) = 0;
    // The bitmap of the text, or empty when the text is empty or nothing can be drawn; a 1 x 1 bitmap with only
    // the results written when the request is calculate-only.
    virtual std::shared_ptr<IBitmap> DrawToBitmap(const TKtvString<wchar_t>& text,
                                                  STTFontCalculateDrawParams* params) = 0;
};

} // namespace libzarn
