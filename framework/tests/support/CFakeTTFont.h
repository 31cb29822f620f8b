/*
 * Lays text out with plain arithmetic, so a test can work out the expected sizes and positions by
 * hand. Both DrawToBitmap overloads end in the wide-character one, which breaks the text into
 * lines, chooses the bitmap size, aligns each row and fills in the caller's parameter block before
 * it paints. That block is both input and output, and a null bitmap means that nothing was laid
 * out. The draw counter is the only state kept between calls.
 */
#pragma once
// A TrueType font stand-in with a fixed glyph box, for deterministic text-control tests: every code point is
// GLYPH_WIDTH x LINE_HEIGHT pixels (plus the extra spacing), lines break at line feeds and, with word wrap, at the
// last blank that fits. Glyph boxes are drawn solid (coverage 255, or the character's colour). Counts its draws.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "framework/assets/CBitmap.h"
#include "framework/assets/fonts/ITTFont.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvtest {

class CFakeTTFont : public libzarn::ITTFont {
public:
    static constexpr int GLYPH_WIDTH = 8;
    static constexpr int LINE_HEIGHT = 16;

    std::shared_ptr<libzarn::IBitmap> DrawToBitmap(const TKtvString<char>& text,
                                                   STTFontCalculateDrawParams* params) override
    {
        // The wide overload does the counting, so a narrow call counts once. The text ends at its
        // first zero character, because it passes through c_str().
        return DrawToBitmap(KtvString2WideString(std::string(text.c_str())), params);
    }

    std::shared_ptr<libzarn::IBitmap> DrawToBitmap(const TKtvString<wchar_t>& text,
                                                   STTFontCalculateDrawParams* params) override
    {
        // Counted before the checks, so calls that return null and calculate-only calls count too.
        ++m_nDraws;
        if (!params || !params->m_pRenderParams)
            return {};
        // Cleared before the empty-text exit, or the caller would keep the boxes of an earlier
        // call.
        if (params->m_pCharRects)
            params->m_pCharRects->clear();
        const STTFontRenderParameters& render = *params->m_pRenderParams;
        if (text.empty() || render.m_nFontSize == 0)
            return {};
        // The extra spacing follows the last glyph too: three characters with spacing 2 measure 3
        // * 10 = 30 pixels, not 28.
        const int advance = GLYPH_WIDTH + render.m_nExtraCharSpace;
        const std::vector<std::wstring> lines = Lines(std::wstring(text.c_str(), text.size()), render, params, advance);

        int textWidth = 0;
        for (const std::wstring& line : lines)
            textWidth = std::max(textWidth, static_cast<int>(line.size()) * advance);
        const int textHeight = static_cast<int>(lines.size()) * LINE_HEIGHT;
        const int areaWidth = params->m_rcArea.GetWidth();
        const int areaHeight = params->m_rcArea.GetHeight();
        // Without a flag or fit setting, a positive area size stands even if the text overflows
        // it.
        const bool followWidth = (render.m_nFlags & FLAG_AUTOSIZE_HORZ) || render.m_bFitWidthToText || areaWidth <= 0;
        const bool followHeight =
            (render.m_nFlags & FLAG_AUTOSIZE_VERT) || render.m_bFitHeightToText || areaHeight <= 0;
        const int width = std::max(followWidth ? textWidth : areaWidth, 1);
        const int height = std::max(followHeight ? textHeight : areaHeight, 1);

        int top = 0;
        // Text taller than the bitmap makes top negative here; the pixel loops clip it.
        if (render.m_nFlags & FLAG_VCENTER)
            top = (height - textHeight) / 2;
        else if (render.m_nFlags & FLAG_BOTTOM)
            top = height - textHeight;

        std::vector<libzarn::TRect<int>> glyphs;
        int smallestLeft = width;
        for (size_t row = 0; row < lines.size(); ++row) {
            const int lineWidth = static_cast<int>(lines[row].size()) * advance;
            int left = 0;
            if (render.m_nFlags & FLAG_HCENTER)
                left = (width - lineWidth) / 2;
            else if (render.m_nFlags & FLAG_RIGHT)
                left = width - lineWidth;
            // With a positive advance the widest line has the smallest left, so this left plus
            // textWidth spans all rows.
            smallestLeft = std::min(smallestLeft, left);
            const int y = top + static_cast<int>(row) * LINE_HEIGHT;
            for (size_t i = 0; i < lines[row].size(); ++i) {
                const int x = left + static_cast<int>(i) * advance;
                glyphs.emplace_back(x, y, x + GLYPH_WIDTH, y + LINE_HEIGHT);
            }
        }
        if (lines.empty())
            smallestLeft = 0;
        params->m_rcTextBounds = libzarn::TRect<int>(smallestLeft, top, smallestLeft + textWidth, top + textHeight);
        params->m_nUsedFontSize = render.m_nFontSize;
        params->m_nUsedExtraCharSpace = render.m_nExtraCharSpace;
        params->m_nLinesCount = static_cast<int32_t>(lines.size());
        params->m_nLineHeight = LINE_HEIGHT;
        if (params->m_pCharRects)
            *params->m_pCharRects = glyphs;
        // The results are already filled in; the 1 x 1 bitmap tells a finished measurement from
        // the null answer for empty text.
        if (params->m_bCalculateOnly)
            return std::make_shared<libzarn::CBitmap>(libzarn::ECF_A8, libzarn::TSize<int>(1, 1));

        const bool colour = params->m_eTextureType == TEXTURE_TYPE_4CHANNELS ||
                            (params->m_pTextColors && !params->m_pTextColors->empty());
        auto bitmap = std::make_shared<libzarn::CBitmap>(colour ? libzarn::ECF_A8R8G8B8 : libzarn::ECF_A8,
                                                         libzarn::TSize<int>(width, height));
        auto* pixels = static_cast<uint8_t*>(bitmap->Lock());
        if (!pixels)
            return bitmap;
        const int pitch = bitmap->GetPitch();
        uint32_t argb = 0xFFFFFFFFu;
        for (size_t g = 0; g < glyphs.size(); ++g) {
            // A colour stays in force until a later glyph has its own entry, and glyphs before the
            // first entry are white. Keys count glyph boxes, so line feeds and blanks dropped by
            // wrapping take no index.
            if (params->m_pTextColors) {
                const auto it = params->m_pTextColors->find(static_cast<int32_t>(g));
                if (it != params->m_pTextColors->end())
                    argb = it->second.m_uARGB;
            }
            const libzarn::TRect<int>& box = glyphs[g];
            // Clipped to the bitmap, because a box may lie partly or wholly outside it.
            for (int y = std::max(box.top, 0); y < std::min(box.bottom, height); ++y) {
                for (int x = std::max(box.left, 0); x < std::min(box.right, width); ++x) {
                    if (colour)
                        std::memcpy(pixels + y * pitch + x * 4, &argb, 4);
                    else
                        pixels[y * pitch + x] = 255;
                }
            }
        }
        bitmap->Unlock();
        return bitmap;
    }

    std::atomic<int> m_nDraws{0};

private:
    // The lines of the text: split at line feeds, then, with word wrap and a box width, at the last blank that
    // fits (a word longer than the box stays whole on its own line).
    static std::vector<std::wstring> Lines(const std::wstring& text, const STTFontRenderParameters& render,
                                           const STTFontCalculateDrawParams* params, int advance)
    {
        std::vector<std::wstring> hard;
        size_t start = 0;
        // Runs one step past the end to close the last line, so "a\n" gives two lines, the second
        // empty.
        for (size_t i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == L'\n') {
                hard.push_back(text.substr(start, i - start));
                start = i + 1;
            }
        }
        const int limit = params->m_rcArea.GetWidth();
        // With horizontal autosize the bitmap follows the text, so there is no box width to wrap
        // at.
        if (!(render.m_nFlags & FLAG_WORDWRAP) || (render.m_nFlags & FLAG_AUTOSIZE_HORZ) || limit <= 0 ||
            advance <= 0)
            return hard;
        const size_t perLine = static_cast<size_t>(std::max(limit / advance, 1));
        std::vector<std::wstring> wrapped;
        for (std::wstring line : hard) {
            while (line.size() > perLine) {
                // The search starts at perLine, not one before it, because the blank at the break
                // is dropped and may sit just past the box. With perLine 6, "aa bb cc" is cut at
                // index 5 into "aa bb" and "cc".
                size_t cut = line.rfind(L' ', perLine);
                // A blank at index 0 would give an empty line, so the cut moves on to the first
                // blank after the overlong word.
                if (cut == std::wstring::npos || cut == 0)
                    cut = line.find(L' ', perLine);
                if (cut == std::wstring::npos)
                    break;
                wrapped.push_back(line.substr(0, cut));
                line.erase(0, cut + 1);
            }
            // The rest may be empty: with perLine 6, six letters and a trailing blank give a
            // second, empty line.
            wrapped.push_back(line);
        }
        return wrapped;
    }
};

} // namespace ktvtest
