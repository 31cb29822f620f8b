#pragma once
// The rendered glyphs of one face by glyph index, per pixel size and style: metrics and coverage (0..255, rows top to bottom), so a
// text drawn again at the same size loads nothing. Bounded in glyph bytes; its owner serialises every call.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace libzarn {

class CGlyphCache {
public:
    // One glyph as layout and drawing read it (lengths in pixels unless marked 26.6).
    struct SGlyph {
        bool m_bLoaded = false;     // false: the glyph did not load; nothing else is set
        int m_nBitmapLeft = 0;
        int m_nBitmapTop = 0;
        int m_nWidth = 0;
        int m_nRows = 0;
        long m_nAdvanceX = 0;       // 26.6
        long m_nBearingX = 0;       // 26.6
        long m_nBearingY = 0;       // 26.6
        long m_nHeight = 0;         // 26.6
        std::vector<uint8_t> m_vecCoverage; // m_nWidth x m_nRows
    };

    // Most coverage bytes kept; beyond, the cache starts again empty.
    static constexpr size_t MAX_BYTES = size_t(16) << 20;

    // The key of a size and style.
    static uint32_t StyleKey(unsigned nPixelSize, bool bAntialiasing, bool bBold, bool bItalic)
    {
        return (nPixelSize & 0xFFFFu) | (bAntialiasing ? 1u << 16 : 0u) | (bBold ? 1u << 17 : 0u) |
               (bItalic ? 1u << 18 : 0u);
    }

    // The stored glyph, or null.
    const SGlyph* Find(uint32_t nStyle, uint32_t nGlyph) const;
    // Stores the glyph (moved in) and returns the stored copy.
    const SGlyph* Insert(uint32_t nStyle, uint32_t nGlyph, SGlyph&& glyph);
    void Clear();

private:
    static uint64_t Key(uint32_t nStyle, uint32_t nGlyph) { return (uint64_t(nStyle) << 32) | nGlyph; }

    std::unordered_map<uint64_t, SGlyph> m_mapGlyphs;
    size_t m_nBytes = 0;
};

} // namespace libzarn
