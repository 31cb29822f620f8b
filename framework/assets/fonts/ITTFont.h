#pragma once
// A font that turns a text into a new bitmap: laid out into lines, optionally wrapped, shrunk, grown or cut to fit a
// box, aligned, and drawn in one channel (coverage) or four (colour and coverage). Callable from any thread.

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
    // Bits of STTFontRenderParameters::m_nFlags.
    enum : int32_t {
        FLAG_LEFT = 2,
        FLAG_TOP = 4,
        FLAG_HCENTER = 8,
        FLAG_RIGHT = 16,
        FLAG_BOTTOM = 32,
        FLAG_VCENTER = 64,
        FLAG_AUTOSCALE = 128,
        FLAG_WORDWRAP = 256,
        FLAG_AUTOSIZE_HORZ = 512,
        FLAG_AUTOSIZE_VERT = 1024,
        FLAG_GROW = 2048,
        FLAG_HJUSTIFY = 4096,
    };

    enum eTextureType : int32_t {
        TEXTURE_TYPE_1CHANNEL = 0,
        TEXTURE_TYPE_4CHANNELS = 1,
    };

    // How to lay out and render; filled by the caller.
    struct STTFontRenderParameters {
        uint16_t m_nFontSize = 0;       // pixels; 0 draws nothing
        uint16_t m_nFontSizeMin = 0;    // shrinking stops above this size
        int32_t m_nExtraCharSpace = 0;  // pixels after every glyph; a shrink writes its last scaled value back
        int32_t m_nLineSpacing = 0;     // baseline distance with exact bounds; <= 0: the face's line height
        int32_t m_nFlags = 0;
        uint8_t m_bAntialiasing = 1;
        uint8_t m_bBold = 0;
        uint8_t m_bItalic = 0;
        uint8_t m_bExactBounds = 0;     // line heights from the glyphs drawn, no margin
        uint8_t m_bFitWidthToText = 0;
        uint8_t m_bFitHeightToText = 0;
        uint8_t m_bShowTextNotFitIndicator = 0;
        const wchar_t* m_lpwszCustomIndicatorTextNotFit = nullptr; // null: "..."
        int32_t m_nTextNotFitIndicatorWidth = 0; // computed while drawing; callers pass 0
    };

    // One draw request and its results.
    struct STTFontCalculateDrawParams {
        uint8_t m_bCalculateOnly = 0;                  // in: measure only, the bitmap is 1 x 1
        TRect<int> m_rcArea;                           // in: the box
        STTFontRenderParameters* m_pRenderParams = nullptr; // in, required
        eTextureType m_eTextureType = TEXTURE_TYPE_1CHANNEL;
        TRect<int> m_rcTextBounds;                     // out: where the text lies in the bitmap
        std::map<int32_t, SColor>* m_pTextColors = nullptr; // in: colour changes by drawn-character index
        std::vector<TRect<int>>* m_pCharRects = nullptr;    // out: one rectangle per drawn glyph
        uint16_t m_nUsedFontSize = 0;                  // out
        int32_t m_nUsedExtraCharSpace = 0;             // out
        int32_t m_nLinesCount = 0;                     // out
        int32_t m_nLineHeight = 0;                     // out
    };

    virtual ~ITTFont() = default;

    // UTF-8 text: converted to code points and drawn by the wide form.
    virtual std::shared_ptr<IBitmap> DrawToBitmap(const TKtvString<char>& strText,
                                                  STTFontCalculateDrawParams* pParams) = 0;
    // Empty without parameters, for an empty text, size 0, an empty box or a text without extent.
    virtual std::shared_ptr<IBitmap> DrawToBitmap(const TKtvString<wchar_t>& strText,
                                                  STTFontCalculateDrawParams* pParams) = 0;
};

} // namespace libzarn
