/*
 * Lays text out into lines, with or without word wrap, and finds where a row goes in the bitmap.
 * For wrapping, the tokens of SplitTextIntoWords are measured by MeasureToken and joined again
 * with a newline at each break; GetTextDataForRender then builds the lines from the joined text.
 * The size argument goes in as the box limit and comes back as the extent of the text. Both layout
 * methods hold g_mutexFreeTypeDraw while glyphs are loaded.
 */
#include "framework/assets/fonts/CTTFont.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace libzarn {

namespace {

// Pixel sums of absurd faces or spacings stay in the int range instead of wrapping.
int32_t SaturatedInt(long value)
{
    // A quarter of the range leaves headroom, so adding two or three saturated values still fits
    // an int32_t.
    return static_cast<int32_t>(std::clamp<long>(value, INT32_MIN / 4, INT32_MAX / 4));
}

bool IsSeparator(wchar_t c)
{
    return c == L'\t' || c == L'\n' || c == L'\r' || c == L' ';
}

// Moves every colour entry at or above max(nFirst, 1) down by nCount; a moved entry replaces one already there.
void ShiftColors(std::map<int32_t, SColor>& colors, int32_t nFirst, int32_t nCount)
{
    if (nCount <= 0 || colors.empty())
        return;
    // The threshold is at least 1, so the entry at index 0, the colour the text starts with, is
    // not moved.
    const int32_t nThreshold = std::max(nFirst, 1);
    // With entries at 0, 3 and 5, nFirst 4 and nCount 1, the entries 0 and 3 are copied as they
    // are and 5 becomes 4.
    std::map<int32_t, SColor> shifted(colors.begin(), colors.lower_bound(nThreshold));
    for (auto it = colors.lower_bound(nThreshold); it != colors.end(); ++it)
        shifted[it->first - nCount] = it->second;
    colors.swap(shifted);
}

// One line being built by the line layout.
struct SLineBuilder {
    CTTFont::STextLinesData line;
    bool bFirstChar = true;
};

} // namespace

void CTTFont::GetTextDataForRender(const TKtvString<wchar_t>& strText, const STTFontRenderParameters& params,
                                   TSize<unsigned int>& size, std::vector<STextLinesData>& lines)
{
    // The mutex has to be recursive, because the word-wrap method calls this one while already
    // holding it.
    std::lock_guard<std::recursive_mutex> lock(g_mutexFreeTypeDraw);
    lines.clear();
    const long nWidthLimit = size.width;
    const long nHeightLimit = size.height;
    // The face metrics are in 26.6 fixed point, so a shift by 6 gives whole pixels.
    const int nLineHeight = static_cast<int>(m_sizeMetrics.height >> 6);
    const int nDescender = std::abs(static_cast<int>(m_sizeMetrics.descender >> 6));
    const int nSpacing = params.m_nLineSpacing > 0 ? params.m_nLineSpacing : nLineHeight;
    const bool bExact = params.m_bExactBounds != 0;
    const bool bWrap = (params.m_nFlags & FLAG_WORDWRAP) != 0;
    const int nIndicator = params.m_nTextNotFitIndicatorWidth;
    const wchar_t* pszIndicator =
        params.m_lpwszCustomIndicatorTextNotFit ? params.m_lpwszCustomIndicatorTextNotFit : ms_lpwszTextNotFitIndicator;
    ApplyTransform(params);

    // With exact bounds the height is summed from the finished lines in endLine; otherwise it
    // starts at one line and grows by a line height at each break.
    long nHeight = bExact ? 0 : nLineHeight;
    long nTextWidth = 0;
    SLineBuilder current;
    CGlyphCache::SGlyph scratch;

    auto endLine = [&](bool bByBreak) {
        STextLinesData& line = current.line;
        if (bExact) {
            nHeight += line.m_nAscent + line.m_nDescent;
            if (bByBreak) {
                // A line ended by a break is filled up to the descender of the face; the last line
                // keeps the descent of its own glyphs.
                line.m_nExtraGap = nDescender - line.m_nDescent;
                nHeight += line.m_nExtraGap;
            }
            if (!lines.empty()) {
                STextLinesData& previous = lines.back();
                // The gap above this line is stored in the previous one. With a spacing of 20, a
                // previous descent of 3 and gap of 2, and an ascent of 12 here, 3 pixels are
                // added. An explicit line spacing may also pull lines together; the default one
                // only pushes them apart.
                const int change = nSpacing - (previous.m_nDescent + previous.m_nExtraGap + line.m_nAscent);
                if (params.m_nLineSpacing > 0 || change > 0) {
                    previous.m_nExtraGap += change;
                    nHeight += change;
                }
            }
        }
        nTextWidth = std::max<long>(nTextWidth, line.m_nWidth);
        lines.push_back(std::move(line));
        current = SLineBuilder();
    };

    bool bCut = false;
    for (size_t i = 0; i < strText.size() && !bCut; ++i) {
        const wchar_t c = strText[i];
        if (c == L'\r' || c == L'\n') {
            // A carriage return followed by a line feed is a single break.
            if (c == L'\r' && i + 1 < strText.size() && strText[i + 1] == L'\n')
                ++i;
            endLine(true);
            if (!bExact)
                nHeight += nLineHeight;
            continue;
        }
        const CGlyphCache::SGlyph* pGlyph = LoadGlyph(static_cast<uint32_t>(c), params, scratch);
        long nCharWidth = 0;
        if (pGlyph) {
            // Glyphs without pixels, such as a space, take the plain advance even when extra
            // spacing is set. On the first character the left bearing is left out, so the line
            // starts at its ink: an advance of 640 and a bearing of 128 give 10 - 2 = 8 pixels.
            if (params.m_nExtraCharSpace > 0 && pGlyph->m_nWidth > 0)
                nCharWidth = long(pGlyph->m_nWidth) + params.m_nExtraCharSpace +
                             (current.bFirstChar ? 0 : pGlyph->m_nBitmapLeft);
            else
                nCharWidth = (pGlyph->m_nAdvanceX >> 6) - (current.bFirstChar ? (pGlyph->m_nBearingX >> 6) : 0);
        }
        STextLinesData& line = current.line;
        // The indicator replaces the rest of the text once this character and the indicator would
        // reach the limit: 90 + 8 + 12 cuts at a limit of 110. With wrapping on, this happens only
        // when another line would exceed the height limit.
        if (nIndicator > 0 && nWidthLimit > 0 &&
            long(line.m_nWidth) + nCharWidth + nIndicator >= nWidthLimit &&
            (!bWrap || nHeight + nLineHeight > nHeightLimit)) {
            line.m_nWidth = SaturatedInt(long(line.m_nWidth) + nIndicator);
            line.m_strText += pszIndicator;
            bCut = true;
            break;
        }
        if (pGlyph && bExact) {
            line.m_nAscent = std::max(line.m_nAscent, SaturatedInt(pGlyph->m_nBearingY >> 6));
            line.m_nDescent = std::max(line.m_nDescent, SaturatedInt((pGlyph->m_nHeight - pGlyph->m_nBearingY) >> 6));
        }
        line.m_nWidth = SaturatedInt(long(line.m_nWidth) + nCharWidth);
        // A character without a glyph is still stored, with no width, so the line text keeps its
        // character count.
        line.m_strText.push_back(c);
        current.bFirstChar = false;
    }
    // This runs even for an empty text or after a final newline, so there is at least one line in
    // the result.
    endLine(false);
    // Bearings can make a sum negative, which would become a huge value in the unsigned size.
    size.width = static_cast<unsigned int>(std::max<long>(nTextWidth, 0));
    size.height = static_cast<unsigned int>(std::max<long>(nHeight, 0));
}

// Each separator becomes a token of its own, so the tokens joined give the text back: "a  b"
// yields "a", two single spaces and "b". Tokens are appended to what the vector already holds.
void CTTFont::SplitTextIntoWords(const TKtvString<wchar_t>& strText, std::vector<TKtvString<wchar_t>>& tokens)
{
    size_t nStart = 0;
    for (size_t i = 0; i < strText.size(); ++i) {
        if (!IsSeparator(strText[i]))
            continue;
        if (i > nStart)
            tokens.emplace_back(strText.substr(nStart, i - nStart));
        tokens.emplace_back(1, strText[i]);
        nStart = i + 1;
    }
    if (nStart < strText.size())
        tokens.emplace_back(strText.substr(nStart));
}

// Adds up the characters without the first-character adjustment of GetTextDataForRender, so a word
// measures the same wherever it lands. It takes no lock itself; the wrapping method calls it with
// the mutex held.
int CTTFont::MeasureToken(const TKtvString<wchar_t>& strToken, const STTFontRenderParameters& params)
{
    CGlyphCache::SGlyph scratch;
    long nWidth = 0;
    for (const wchar_t c : strToken) {
        const CGlyphCache::SGlyph* pGlyph = LoadGlyph(static_cast<uint32_t>(c), params, scratch);
        if (!pGlyph)
            continue;
        const long nSum = long(params.m_nExtraCharSpace) + pGlyph->m_nBitmapLeft + pGlyph->m_nWidth;
        nWidth += (params.m_nExtraCharSpace > 0 && nSum != 0) ? nSum : (pGlyph->m_nAdvanceX >> 6);
    }
    return SaturatedInt(nWidth);
}

void CTTFont::GetTextDataForRenderWithWordWrap(const std::vector<TKtvString<wchar_t>>& tokens,
                                               const STTFontRenderParameters& params, TSize<unsigned int>& size,
                                               std::vector<STextLinesData>& lines, std::map<int32_t, SColor>& colors)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutexFreeTypeDraw);
    const long nWidthLimit = size.width;
    const bool bJustify = (params.m_nFlags & FLAG_HJUSTIFY) != 0;
    int nSpaceWidth = 0;
    bool bSpaceMeasured = false;

    TKtvString<wchar_t> strJoined;
    long nLineWidth = 0;
    size_t nLineChars = 0;
    // Counts the characters kept so far without the inserted newlines, which is how the colour map
    // is indexed.
    int32_t nPlaced = 0;
    // The width each line had when a wrap ended it; lines ended otherwise keep normal spaces.
    std::vector<long> vecRecorded;
    size_t nLine = 0;
    auto newLine = [&](long nRecorded) {
        // The records are matched to the finished lines by index, so every newline pushed here
        // takes one entry.
        vecRecorded.resize(nLine + 1, 0);
        vecRecorded[nLine] = nRecorded;
        ++nLine;
        strJoined.push_back(L'\n');
        nLineWidth = 0;
        nLineChars = 0;
    };

    for (const auto& token : tokens) {
        const int nTokenWidth = MeasureToken(token, params);
        const wchar_t first = token.empty() ? 0 : token[0];
        if (first == L' ' && token.size() == 1 && !bSpaceMeasured) {
            nSpaceWidth = nTokenWidth;
            bSpaceMeasured = true;
        }
        const bool bSingle = token.size() == 1;
        if (nTokenWidth <= 0 || (bSingle && first == L'\n')) {
            newLine(0);
            continue;
        }
        if (nLineWidth + nTokenWidth <= nWidthLimit) {
            strJoined += token;
            nLineWidth += nTokenWidth;
            nLineChars += token.size();
            nPlaced += static_cast<int32_t>(token.size());
            continue;
        }
        // A word too wide for the box that is first on its line goes there directly, without an
        // empty line before it.
        if (nLineChars > 0) {
            size_t nTrailing = 0;
            // Spaces before a wrap are dropped, so they count neither in the recorded width nor in
            // the colour indexes. If "ab cd" wraps before "cd", the "c" moves from index 3 to 2,
            // and so does a colour change set on it.
            while (nTrailing < nLineChars && strJoined[strJoined.size() - 1 - nTrailing] == L' ')
                ++nTrailing;
            strJoined.resize(strJoined.size() - nTrailing);
            nLineWidth -= static_cast<long>(nTrailing) * nSpaceWidth;
            nPlaced -= static_cast<int32_t>(nTrailing);
            ShiftColors(colors, nPlaced, static_cast<int32_t>(nTrailing));
            newLine(bSingle && first == L'\r' ? 0 : nLineWidth);
        }
        if (bSingle && (first == L'\t' || first == L'\r'))
            continue;
        if (bSingle && first == L' ') {
            ShiftColors(colors, nPlaced, 1);
            continue;
        }
        // The word starts the new line whole, even when it is wider than the box.
        strJoined += token;
        nLineWidth = nTokenWidth;
        nLineChars = token.size();
        nPlaced += static_cast<int32_t>(token.size());
    }

    GetTextDataForRender(strJoined, params, size, lines);
    if (!bJustify)
        return;
    for (size_t i = 0; i < lines.size() && i < vecRecorded.size(); ++i) {
        // A line without a recorded width ended a paragraph and is not stretched; the last line
        // has no record at all.
        if (vecRecorded[i] < 1)
            continue;
        const auto nSpaces = std::count(lines[i].m_strText.begin(), lines[i].m_strText.end(), L' ');
        if (nSpaces == 0)
            continue;
        lines[i].m_nSpacesCount = static_cast<int32_t>(nSpaces);
        // The slack up to the widest line, which size now holds, is shared among the spaces: (100
        // - 88) / 3 + 5 gives 9 pixels per space.
        lines[i].m_fSpaceWidth =
            float(long(size.width) - vecRecorded[i]) / float(nSpaces) + float(nSpaceWidth);
    }
}

int CTTFont::GetTextRowRenderXOffset(int nFlags, int nBitmapWidth, int nLineWidth)
{
    // A line wider than the bitmap starts at the left edge whatever the alignment, so its
    // beginning stays visible.
    if (nBitmapWidth < nLineWidth)
        return 0;
    if (nFlags & FLAG_HCENTER)
        return (nBitmapWidth - nLineWidth) >> 1;
    if (nFlags & FLAG_RIGHT)
        return nBitmapWidth - nLineWidth;
    return 0;
}

// Unlike the horizontal offset, this can be negative: text 80 high in a bitmap of 50 aligned to
// the bottom gives -30.
int CTTFont::GetTextRowRenderYOffset(int nFlags, int nBitmapHeight, int nTextHeight)
{
    if (nFlags & FLAG_VCENTER)
        return (nBitmapHeight - nTextHeight) >> 1;
    if (nFlags & FLAG_BOTTOM)
        return nBitmapHeight - nTextHeight;
    return 0;
}

} // namespace libzarn
