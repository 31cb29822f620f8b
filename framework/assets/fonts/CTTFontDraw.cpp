/*
 * Turns a string into a coverage or colour bitmap by settling on a layout and then drawing it
 * glyph by glyph. DrawToBitmap derives the limits from the caller's rectangle and FitText picks a
 * layout by growing, wrapping, shrinking or cutting. The bitmap size comes from that result, and
 * DrawGlyphs fills it. The steps share an SDrawState and also report through the caller's
 * parameters, which they modify. Layout and drawing both depend on the face's current pixel size,
 * so a step that tries other sizes must leave the chosen one set, and the whole sequence runs
 * under the FreeType lock.
 */
#include "framework/assets/fonts/CTTFont.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "framework/assets/CBitmap.h"
#include "framework/render/IVideoDriver.h"
#include "framework/window/IWindowsHost.h"
#include "shared/text/KtvStringUtils.h"

namespace libzarn {

// What the drawing steps hand on to each other.
struct CTTFont::SDrawState {
    // Zero means unbounded in this direction. DrawToBitmap refuses the call only when both limits
    // are zero.
    long nWidthLimit = 0;
    long nHeightLimit = 0;
    // Goes into a layout pass as the limits and comes out as the measured size, so it must be
    // reloaded with the limits before another pass.
    TSize<unsigned int> textSize;
    std::vector<STextLinesData> lines;
    std::map<int32_t, SColor> colors;
    // Tells CutWithIndicator which of the two layouts to repeat.
    bool bWrapped = false;
    int nMaxTextureSize = DEFAULT_MAX_TEXTURE_SIZE;

    // A text exactly as large as its limit still fits: width 100 passes a limit of 100, and 101
    // does not.
    bool Fits() const
    {
        return !((nWidthLimit > 0 && long(textSize.width) > nWidthLimit) ||
                 (nHeightLimit > 0 && long(textSize.height) > nHeightLimit));
    }
};

namespace {

// Returns -1 when there is no host, no shared driver or no positive size, so that the caller falls
// back to the configurable default. A driver's larger size is capped at DEFAULT_MAX_TEXTURE_SIZE.
int MaxTextureSize()
{
    IWindowsHost* pHost = IWindowsHost::Get();
    IVideoDriver* pDriver = pHost ? pHost->GetSharedVideoDriver() : nullptr;
    if (pDriver) {
        const int nSize = pDriver->GetMaxTextureSize();
        if (nSize > 0)
            return std::min(nSize, CTTFont::DEFAULT_MAX_TEXTURE_SIZE);
    }
    return -1;
}

} // namespace

std::shared_ptr<IBitmap> CTTFont::DrawToBitmap(const TKtvString<char>& strText, STTFontCalculateDrawParams* pParams)
{
    // Colour indices in the parameters therefore count wide characters after the conversion, not
    // bytes of the input.
    return DrawToBitmap(KtvString2WideString(strText), pParams);
}

std::shared_ptr<IBitmap> CTTFont::DrawToBitmap(const TKtvString<wchar_t>& strText,
                                               STTFontCalculateDrawParams* pParams)
{
    if (!pParams)
        return nullptr;
    // Cleared before the remaining early returns, so a refused call does not leave rectangles of a
    // previous text behind.
    if (pParams->m_pCharRects)
        pParams->m_pCharRects->clear();
    if (!pParams->m_pRenderParams || strText.empty() || pParams->m_pRenderParams->m_nFontSize == 0)
        return nullptr;
    STTFontRenderParameters& rp = *pParams->m_pRenderParams;

    SDrawState state;
    const int nDriverSize = MaxTextureSize();
    state.nMaxTextureSize = nDriverSize > 0 ? nDriverSize : ms_nDefaultMaxTextureSize.load();
    const long T = state.nMaxTextureSize;
    // An inverted rectangle counts as an empty one: left 50 and right 20 give 0, not -30.
    const long nBoxWidth = std::clamp<long>(long(pParams->m_rcArea.right) - pParams->m_rcArea.left, 0, T);
    const long nBoxHeight = std::clamp<long>(long(pParams->m_rcArea.bottom) - pParams->m_rcArea.top, 0, T);
    state.nWidthLimit = (rp.m_nFlags & FLAG_AUTOSIZE_HORZ) ? T : nBoxWidth;
    state.nHeightLimit = (rp.m_nFlags & FLAG_AUTOSIZE_VERT) ? T : nBoxHeight;
    if (state.nWidthLimit == 0 && state.nHeightLimit == 0)
        return nullptr;

    // Taken before the pixel size is set and held to the end: the face is shared, and another font
    // changing its size midway would spoil both measurement and glyphs.
    std::lock_guard<std::recursive_mutex> lock(g_mutexFreeTypeDraw);
    if (!m_pFTFace || !SetPixelSize(rp.m_nFontSize))
        return nullptr;
    FitText(strText, *pParams, state);

    const long w = state.textSize.width;
    const long h = state.textSize.height;
    const bool bExact = rp.m_bExactBounds != 0;
    // An autosized width gets 5 spare columns unless exact bounds are asked for, so a text 100
    // wide gives 105. Otherwise the box width is used, or the text width capped by the box when
    // the bitmap is to fit the text.
    long BW = 0;
    if (rp.m_nFlags & FLAG_AUTOSIZE_HORZ)
        BW = bExact ? w : w + 5;
    else if (rp.m_bFitWidthToText)
        BW = (nBoxWidth == 0 || w < nBoxWidth) ? w : nBoxWidth;
    else
        BW = nBoxWidth;
    long BH = 0;
    long Y = 0;
    if (rp.m_nFlags & FLAG_AUTOSIZE_VERT) {
        BH = bExact ? h : h + 4;
        Y = GetTextRowRenderYOffset(rp.m_nFlags, int(std::min<long>(BH, INT32_MAX)), int(std::min<long>(h, INT32_MAX)));
    } else if (rp.m_bFitHeightToText) {
        BH = nBoxHeight == 0 ? h : std::min(h, nBoxHeight);
    } else {
        BH = nBoxHeight;
        // Text taller than the box starts at the top whatever the alignment, so its first lines
        // stay visible.
        Y = h > BH ? 0 : GetTextRowRenderYOffset(rp.m_nFlags, int(BH), int(h));
    }
    // The bitmap becomes a texture: it never exceeds the largest texture edge.
    BW = std::min(BW, T);
    BH = std::min(BH, T);
    Y = std::clamp<long>(Y, 0, T);
    // Read after FitText, so this is the line height at the size finally chosen, in whole pixels
    // from 26.6 fixed point.
    pParams->m_nLineHeight = static_cast<int32_t>(m_sizeMetrics.height >> 6);
    pParams->m_nLinesCount = static_cast<int32_t>(state.lines.size());

    // Becomes the smallest line offset, that is the left edge of the widest line's alignment;
    // 65535 is just a start value above it.
    long nLeft = 65535;
    for (const auto& line : state.lines)
        nLeft = std::min<long>(nLeft, GetTextRowRenderXOffset(rp.m_nFlags, int(BW), line.m_nWidth));
    // Nothing to draw still reports bounds, line height and line count, but gives no bitmap.
    if (h == 0 || w == 0 || BW <= 0 || BH <= 0) {
        pParams->m_rcTextBounds = TRect<int>(65535, int(Y), int(65535 + std::min<long>(w, T)), int(Y + h));
        return nullptr;
    }
    std::shared_ptr<CBitmap> spBitmap;
    if (pParams->m_bCalculateOnly) {
        // A calculating caller gets a 1 by 1 placeholder, since null means failure. The bounds
        // were worked out from BW and do not depend on it.
        spBitmap = std::make_shared<CBitmap>(ECF_A8, TSize<int>(1, 1));
    } else {
        const bool bColor = pParams->m_eTextureType == TEXTURE_TYPE_4CHANNELS || !state.colors.empty();
        spBitmap = std::make_shared<CBitmap>(bColor ? ECF_A8R8G8B8 : ECF_A8, TSize<int>(int(BW), int(BH)));
    }
    if (!spBitmap->Lock())
        return nullptr;
    // Must be set before DrawGlyphs, which takes the top of the first line from it.
    pParams->m_rcTextBounds = TRect<int>(int(nLeft), int(Y), int(nLeft + w), int(Y + h));
    if (!pParams->m_bCalculateOnly)
        DrawGlyphs(*pParams, state, *spBitmap);
    spBitmap->Unlock();
    return spBitmap;
}

void CTTFont::FitText(const TKtvString<wchar_t>& strText, STTFontCalculateDrawParams& params, SDrawState& state)
{
    STTFontRenderParameters& rp = *params.m_pRenderParams;
    state.textSize = TSize<unsigned int>(unsigned(state.nWidthLimit), unsigned(state.nHeightLimit));
    GetTextDataForRender(strText, rp, state.textSize, state.lines);
    params.m_nUsedFontSize = rp.m_nFontSize;
    params.m_nUsedExtraCharSpace = rp.m_nExtraCharSpace;
    if (params.m_pTextColors)
        state.colors = *params.m_pTextColors;

    // Wrapping is tried only after the plain layout overflows, so a text that fits keeps its own
    // breaks.
    if (state.Fits()) {
        if (rp.m_nFlags & FLAG_GROW)
            GrowToFit(strText, params, state);
        return;
    }
    if (rp.m_nFlags & FLAG_WORDWRAP) {
        std::vector<TKtvString<wchar_t>> tokens;
        SplitTextIntoWords(strText, tokens);
        // Each wrap pass receives the map by mutable reference, so it starts again from the
        // caller's colours and changes do not pile up.
        state.colors = params.m_pTextColors ? *params.m_pTextColors : std::map<int32_t, SColor>();
        state.textSize = TSize<unsigned int>(unsigned(state.nWidthLimit), unsigned(state.nHeightLimit));
        GetTextDataForRenderWithWordWrap(tokens, rp, state.textSize, state.lines, state.colors);
        state.bWrapped = true;
    }
    // FLAG_GROW works both ways: it enlarges a text that fits and shrinks one that does not.
    if (rp.m_nFlags & (FLAG_AUTOSCALE | FLAG_GROW))
        ShrinkToFit(strText, params, state);
    if (rp.m_bShowTextNotFitIndicator && !state.Fits())
        CutWithIndicator(strText, params, state);
}

// Raises the size one pixel at a time and keeps the last layout strictly inside the box. With a
// width limit of 100, a trial 99 wide is kept and one 100 wide ends the search.
void CTTFont::GrowToFit(const TKtvString<wchar_t>& strText, STTFontCalculateDrawParams& params, SDrawState& state)
{
    STTFontRenderParameters& rp = *params.m_pRenderParams;
    // Only a box dimension bounds the growth: an autosized one follows the text.
    const bool bWidthBounds = !(rp.m_nFlags & FLAG_AUTOSIZE_HORZ) && state.nWidthLimit > 0;
    const bool bHeightBounds = !(rp.m_nFlags & FLAG_AUTOSIZE_VERT) && state.nHeightLimit > 0;
    if (!bWidthBounds && !bHeightBounds)
        return;
    auto inside = [&](const TSize<unsigned int>& size) {
        return (!bWidthBounds || long(size.width) < state.nWidthLimit) &&
               (!bHeightBounds || long(size.height) < state.nHeightLimit);
    };
    if (!inside(state.textSize))
        return;
    const unsigned nMax = std::min<unsigned>(65535u, unsigned(rp.m_nFontSize) * MAX_GROWTH_FACTOR);
    // Trials go into a separate list and are swapped in on success, so a failed one does not
    // damage the accepted layout.
    std::vector<STextLinesData> lines;
    for (unsigned nSize = unsigned(rp.m_nFontSize) + 1; nSize <= nMax; ++nSize) {
        if (!SetPixelSize(nSize))
            break;
        TSize<unsigned int> size(unsigned(state.nWidthLimit), unsigned(state.nHeightLimit));
        GetTextDataForRender(strText, rp, size, lines);
        if (!inside(size))
            break;
        state.lines.swap(lines);
        state.textSize = size;
        params.m_nUsedFontSize = static_cast<uint16_t>(nSize);
        params.m_nUsedExtraCharSpace = rp.m_nExtraCharSpace;
    }
    // The last trial may have left the face at a rejected size, while the metrics and glyphs used
    // next must match the accepted one.
    SetPixelSize(params.m_nUsedFontSize);
}

// Lowers the size one pixel per pass until the text fits. Sizes at or below m_nFontSizeMin are not
// tried: from 12 with a minimum of 9, the passes use 11 and 10. Without a higher minimum the last
// size is 4. If nothing fits, the last layout stays for CutWithIndicator.
void CTTFont::ShrinkToFit(const TKtvString<wchar_t>& strText, STTFontCalculateDrawParams& params, SDrawState& state)
{
    STTFontRenderParameters& rp = *params.m_pRenderParams;
    STTFontRenderParameters copy = rp;
    copy.m_nTextNotFitIndicatorWidth = 0;
    // Line spacing tightens along with the size: 5 starts as 4, the passes use 3, 2 and 1, and it
    // then stays at 1.
    copy.m_nLineSpacing = std::max(rp.m_nLineSpacing, 1) - 1;
    int nSize = rp.m_nFontSize;
    int nSpacing = rp.m_nExtraCharSpace;
    while (!state.Fits() && nSize >= 5) {
        const int nNewSize = nSize - 1;
        if (nNewSize <= rp.m_nFontSizeMin)
            break;
        if (!SetPixelSize(unsigned(nNewSize)))
            break;
        // Scaled from the original spacing, not the previous pass, so rounding does not
        // accumulate. Size 20 with spacing 3 gives 2 at size 15: 2.25 plus 0.5, rounded down.
        nSpacing = static_cast<int>(std::floor(double(nNewSize) / rp.m_nFontSize * rp.m_nExtraCharSpace + 0.5));
        copy.m_nExtraCharSpace = nSpacing;
        if (copy.m_nLineSpacing >= 2)
            --copy.m_nLineSpacing;
        params.m_nUsedFontSize = static_cast<uint16_t>(nNewSize);
        params.m_nUsedExtraCharSpace = nSpacing;
        state.textSize = TSize<unsigned int>(unsigned(state.nWidthLimit), unsigned(state.nHeightLimit));
        GetTextDataForRender(strText, copy, state.textSize, state.lines);
        if ((rp.m_nFlags & FLAG_WORDWRAP) && !state.Fits()) {
            std::vector<TKtvString<wchar_t>> tokens;
            SplitTextIntoWords(strText, tokens);
            state.colors = params.m_pTextColors ? *params.m_pTextColors : std::map<int32_t, SColor>();
            state.textSize = TSize<unsigned int>(unsigned(state.nWidthLimit), unsigned(state.nHeightLimit));
            GetTextDataForRenderWithWordWrap(tokens, copy, state.textSize, state.lines, state.colors);
            state.bWrapped = true;
        }
        nSize = nNewSize;
    }
    // Written back because the cut and DrawGlyphs read the spacing from the caller's parameters;
    // the caller sees the reduced value afterwards.
    rp.m_nExtraCharSpace = nSpacing;
}

void CTTFont::CutWithIndicator(const TKtvString<wchar_t>& strText, STTFontCalculateDrawParams& params,
                               SDrawState& state)
{
    STTFontRenderParameters copy = *params.m_pRenderParams;
    const wchar_t* pszIndicator =
        copy.m_lpwszCustomIndicatorTextNotFit ? copy.m_lpwszCustomIndicatorTextNotFit : ms_lpwszTextNotFitIndicator;
    copy.m_lpwszCustomIndicatorTextNotFit = pszIndicator;
    copy.m_nTextNotFitIndicatorWidth = 0;
    SetPixelSize(params.m_nUsedFontSize);
    std::vector<STextLinesData> indicatorLines;
    TSize<unsigned int> indicatorSize(0, 0);
    // The indicator is measured first, at the final size and spacing, because the cut below needs
    // its width.
    GetTextDataForRender(TKtvString<wchar_t>(pszIndicator), copy, indicatorSize, indicatorLines);
    copy.m_nTextNotFitIndicatorWidth = static_cast<int32_t>(indicatorSize.width);
    state.textSize = TSize<unsigned int>(unsigned(state.nWidthLimit), unsigned(state.nHeightLimit));
    if (state.bWrapped) {
        std::vector<TKtvString<wchar_t>> tokens;
        SplitTextIntoWords(strText, tokens);
        state.colors = params.m_pTextColors ? *params.m_pTextColors : std::map<int32_t, SColor>();
        GetTextDataForRenderWithWordWrap(tokens, copy, state.textSize, state.lines, state.colors);
    } else {
        GetTextDataForRender(strText, copy, state.textSize, state.lines);
    }
}

void CTTFont::DrawGlyphs(STTFontCalculateDrawParams& params, const SDrawState& state, IBitmap& bitmap)
{
    const STTFontRenderParameters& rp = *params.m_pRenderParams;
    const TSize<int>& bitmapSize = bitmap.GetDimension();
    const bool bExact = rp.m_bExactBounds != 0;
    const long height = m_sizeMetrics.height;
    const long descender = std::labs(m_sizeMetrics.descender);
    const long ascender = m_sizeMetrics.ascender;
    // Both terms are cut to whole pixels separately, so this can differ from the plain ascender.
    // Height 1250, descender 250 and ascender 950 give 15 - 0 = 15, where 950 >> 6 is 14.
    const int nBaseline = static_cast<int>(((height - descender) >> 6) - ((height - ascender - descender) >> 6));
    const int nLineHeight = static_cast<int>(height >> 6);
    const int Y = params.m_rcTextBounds.top;
    // Holds a glyph that is not cached; the pointer from LoadGlyph is valid until the next call.
    CGlyphCache::SGlyph scratch;
    // Colour and character index run on across lines, so a colour holds until the next map entry.
    // Characters without a loadable glyph still use up an index.
    uint32_t uColor = 0xFFFFFF;
    int32_t nCharIndex = 0;
    long nLineTop = Y;
    for (const auto& line : state.lines) {
        const int X = GetTextRowRenderXOffset(rp.m_nFlags, bitmapSize.width, line.m_nWidth);
        const int nLineBaseline = bExact ? line.m_nAscent : nBaseline;
        const bool bJustified = line.m_fSpaceWidth >= 0.0f && line.m_nSpacesCount > 0;
        long pen = 0;
        bool bFirst = true;
        int nSpaces = 0;
        long nAdded = 0;
        for (const wchar_t c : line.m_strText) {
            const auto itColor = state.colors.find(nCharIndex++);
            if (itColor != state.colors.end())
                uColor = itColor->second.m_uARGB & 0xFFFFFF;
            // Justified spaces only move the pen and get no rectangle. Steps alternate between
            // rounding and truncating, and the last takes the remainder: three spaces of 3.4 give
            // 3, 3 and 4, together 10.
            if (bJustified && c == L' ') {
                long step = 0;
                if (nSpaces == line.m_nSpacesCount - 1 && nSpaces != 0)
                    step = static_cast<long>(line.m_fSpaceWidth * float(nSpaces + 1) - float(nAdded));
                else if (nSpaces % 2 == 1)
                    step = static_cast<long>(line.m_fSpaceWidth);
                else
                    step = static_cast<long>(line.m_fSpaceWidth + 0.5f);
                pen += step;
                nAdded += step;
                ++nSpaces;
                continue;
            }
            const CGlyphCache::SGlyph* pGlyph = LoadGlyph(static_cast<uint32_t>(c), rp, scratch);
            if (!pGlyph)
                continue;
            // The first glyph ignores its left bearing, so the line's ink starts at the line's
            // edge.
            const long x = bFirst ? std::max<long>(pen, 0) : pen + pGlyph->m_nBitmapLeft;
            const long nLeft = X + x;
            const long nTop = nLineTop + nLineBaseline - pGlyph->m_nBitmapTop;
            // Halving the range leaves room for the negations and subtractions that DrawGlyph
            // makes with these positions.
            if (nLeft > INT32_MIN / 2 && nLeft < INT32_MAX / 2 && nTop > INT32_MIN / 2 && nTop < INT32_MAX / 2)
                DrawGlyph(*pGlyph, int(nLeft), int(nTop), uColor, bitmap);
            if (params.m_pCharRects) {
                const long nRight = std::min<long>(bitmapSize.width, nLeft + (pGlyph->m_nAdvanceX >> 6));
                const long nBottom = std::min<long>(bitmapSize.height, nTop + pGlyph->m_nRows);
                params.m_pCharRects->emplace_back(int(nLeft), int(nTop), int(nRight), int(nBottom));
            }
            // x already includes the left bearing, so it is taken off again. From pen 10 with
            // bearing 1 and advance 10, x is 11 and the next pen 20.
            pen = x + (pGlyph->m_nAdvanceX >> 6) - (pGlyph->m_nBearingX >> 6) + rp.m_nExtraCharSpace;
            bFirst = false;
        }
        if (bExact) {
            const int nHeight = line.m_nAscent + line.m_nDescent + line.m_nExtraGap;
            params.m_nLineHeight = nHeight;
            nLineTop += nHeight;
        } else {
            nLineTop += nLineHeight;
        }
    }
}

void CTTFont::DrawGlyph(const CGlyphCache::SGlyph& glyph, int nLeft, int nTop, uint32_t uColor, IBitmap& bitmap)
{
    const TSize<int>& size = bitmap.GetDimension();
    auto* pPixels = static_cast<uint8_t*>(bitmap.Lock());
    if (!pPixels)
        return;
    const int nPitch = bitmap.GetPitch();
    const bool bFourBytes = bitmap.GetBytesPerPixel() == 4;
    // Red and blue exchanged, so that the bytes in memory read red, green, blue, alpha.
    const uint32_t uRGBA = ((uColor & 0xFF) << 16) | (uColor & 0xFF00) | ((uColor >> 16) & 0xFF);
    // Clips the glyph to the bitmap: a left of -3 skips three columns, and a glyph wholly outside
    // leaves an empty range.
    const int j0 = std::max(0, -nTop);
    const int j1 = std::min(glyph.m_nRows, size.height - nTop);
    const int c0 = std::max(0, -nLeft);
    const int c1 = std::min(glyph.m_nWidth, size.width - nLeft);
    for (int j = j0; j < j1; ++j) {
        const uint8_t* pSource = glyph.m_vecCoverage.data() + size_t(j) * size_t(glyph.m_nWidth);
        uint8_t* pRow = pPixels + size_t(nTop + j) * size_t(nPitch);
        for (int c = c0; c < c1; ++c) {
            const uint8_t coverage = pSource[c];
            if (!bFourBytes) {
                // Zero coverage is skipped so that an overlapping glyph box does not erase its
                // neighbour's pixels.
                if (coverage)
                    pRow[nLeft + c] = coverage;
                continue;
            }
            uint8_t* pPixel = pRow + size_t(nLeft + c) * 4;
            uint32_t value;
            std::memcpy(&value, pPixel, 4);
            // OR keeps what earlier glyphs set. Pixels of zero coverage inside the box still
            // receive the colour, with their alpha unchanged.
            value |= (uint32_t(coverage) << 24) | uRGBA;
            std::memcpy(pPixel, &value, 4);
        }
    }
}

} // namespace libzarn
