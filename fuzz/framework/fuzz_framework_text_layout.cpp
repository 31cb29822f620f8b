// Fuzzes text layout and drawing with a real face (DejaVuSans) and server-controlled text: any draw parameters
// and any 32-bit code points (0, surrogates, values past U+10FFFF, runs of CR and LF). The bitmap stays within
// the texture limit and drawing stays inside it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>

#include "framework/assets/IBitmap.h"
#include "framework/assets/fonts/CTTFont.h"

namespace {

// Both the limit handed to the font class and the bound checked after drawing, so the two cannot
// drift apart.
constexpr int kMaxTexture = 2048;

struct SReader {
    const uint8_t* p;
    size_t n;
    // Reads little-endian: bytes 34 12 give Next(2) == 0x1234. When the input runs out the missing
    // high bytes stay zero, so a short input still yields a full set of parameters. Callers ask
    // for at most 4 bytes, since a shift by 32 would be undefined.
    uint32_t Next(size_t bytes)
    {
        uint32_t value = 0;
        for (size_t i = 0; i < bytes && n > 0; ++i, ++p, --n)
            value |= uint32_t(*p) << (8 * i);
        return value;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t nSize)
{
    using libzarn::ITTFont;
    static std::shared_ptr<libzarn::CTTFont> s_spFont = [] {
        // The default limit is set before the font is created, and the one font then serves every
        // run.
        libzarn::CTTFont::SetDefaultMaxTextureSize(kMaxTexture);
        return libzarn::CTTFont::Create(KTV_DEJAVU_FONT_DIR "/DejaVuSans.ttf");
    }();
    // Without the face nothing would be exercised, so a failed load stops the run instead of
    // passing quietly.
    if (!s_spFont)
        std::abort();
    SReader in{pData, nSize};
    ITTFont::STTFontRenderParameters render;
    // The size is 1 to 128, never 0. The minimum below is 0 to 63 and is drawn independently, so
    // it can exceed the size.
    render.m_nFontSize = static_cast<uint16_t>(1 + in.Next(1) % 128);
    render.m_nFontSizeMin = static_cast<uint16_t>(in.Next(1) % 64);
    render.m_nExtraCharSpace = static_cast<int8_t>(in.Next(1));
    render.m_nLineSpacing = static_cast<int8_t>(in.Next(1));
    render.m_nFlags = static_cast<int32_t>(in.Next(2));
    const uint32_t bits = in.Next(1);
    render.m_bAntialiasing = bits & 1;
    render.m_bBold = (bits >> 1) & 1;
    render.m_bItalic = (bits >> 2) & 1;
    render.m_bExactBounds = (bits >> 3) & 1;
    render.m_bFitWidthToText = (bits >> 4) & 1;
    render.m_bFitHeightToText = (bits >> 5) & 1;
    render.m_bShowTextNotFitIndicator = (bits >> 6) & 1;
    if (bits & 0x80)
        render.m_lpwszCustomIndicatorTextNotFit = L"\x2026";
    ITTFont::STTFontCalculateDrawParams params;
    // The origin lies in -128..127 and each extent in 0..2048, so the right or bottom edge can
    // reach 2175, past the texture limit.
    const int left = int(in.Next(1)) - 128, top = int(in.Next(1)) - 128;
    params.m_rcArea = libzarn::TRect<int>(left, top, left + int(in.Next(2) % 2049), top + int(in.Next(2) % 2049));
    params.m_pRenderParams = &render;
    const uint32_t extra = in.Next(1);
    params.m_bCalculateOnly = extra & 1;
    params.m_eTextureType = (extra & 2) ? ITTFont::TEXTURE_TYPE_4CHANNELS : ITTFont::TEXTURE_TYPE_1CHANNEL;
    std::map<int32_t, libzarn::SColor> colors;
    if (extra & 4)
        for (int i = 0; i < 3; ++i)
            colors[int32_t(in.Next(1))] = libzarn::SColor(in.Next(4));
    params.m_pTextColors = colors.empty() ? nullptr : &colors;
    std::vector<libzarn::TRect<int>> rects;
    params.m_pCharRects = &rects;

    TKtvString<wchar_t> text;
    // Each character takes four bytes; a tail of one to three bytes is dropped, and the cap bounds
    // the time of one run.
    while (in.n >= 4 && text.size() < 2048)
        text.push_back(static_cast<wchar_t>(in.Next(4)));
    if (auto spBitmap = s_spFont->DrawToBitmap(text, &params)) {
        const auto& dim = spBitmap->GetDimension();
        if (dim.width > kMaxTexture || dim.height > kMaxTexture)
            std::abort();
    }
    return 0;
}
