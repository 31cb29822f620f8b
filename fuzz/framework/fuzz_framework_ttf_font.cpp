// Fuzzes TrueType and OpenType font bytes (fonts are downloaded assets): a face is opened from memory and a fixed
// text drawn at a few sizes and styles. A bad face gives no font; odd metrics give clipped drawing, never a write
// outside the bitmap.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "framework/assets/IBitmap.h"
#include "framework/assets/fonts/CTTFont.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t nSize)
{
    using libzarn::ITTFont;
    CKtvBlob bytes;
    bytes.m_vecData.assign(pData, pData + nSize);
    auto spFont = libzarn::CTTFont::Create(bytes, "fuzz", true, true);
    if (!spFont) {
        if (libzarn::CTTFont::IsFontRegistered("fuzz"))
            std::abort();
        return 0;
    }
    const TKtvString<wchar_t> text(L"Hold'em\n\x20AC" L"0.05 \x00C5j");
    int style = 0;
    for (const uint16_t size : {1, 7, 16, 64}) {
        ITTFont::STTFontRenderParameters render;
        render.m_nFontSize = size;
        render.m_bBold = style & 1;
        render.m_bItalic = (style >> 1) & 1;
        render.m_bAntialiasing = !((style >> 2) & 1);
        render.m_nFlags = ITTFont::FLAG_WORDWRAP | ITTFont::FLAG_HCENTER;
        ++style;
        ITTFont::STTFontCalculateDrawParams params;
        params.m_rcArea = libzarn::TRect<int>(0, 0, 96, 48);
        params.m_pRenderParams = &render;
        std::vector<libzarn::TRect<int>> rects;
        params.m_pCharRects = &rects;
        if (auto spBitmap = spFont->DrawToBitmap(text, &params)) {
            const auto& dim = spBitmap->GetDimension();
            if (dim.width > 96 || dim.height > 48)
                std::abort();
        }
    }
    return 0;
}
