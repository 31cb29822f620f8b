/*
 * Finds and stores glyphs under a combined style and glyph key, counting their bytes against a
 * fixed limit.
 */
#include "framework/assets/fonts/CGlyphCache.h"

namespace libzarn {

const CGlyphCache::SGlyph* CGlyphCache::Find(uint32_t nStyle, uint32_t nGlyph) const
{
    const auto it = m_mapGlyphs.find(Key(nStyle, nGlyph));
    return it != m_mapGlyphs.end() ? &it->second : nullptr;
}

const CGlyphCache::SGlyph* CGlyphCache::Insert(uint32_t nStyle, uint32_t nGlyph, SGlyph&& glyph)
{
    const size_t nBytes = glyph.m_vecCoverage.size() + sizeof(SGlyph);
    // Clearing destroys the stored glyphs, so a pointer from Find or Insert may be used only until
    // the next Insert.
    if (m_nBytes + nBytes > MAX_BYTES)
        Clear();
    m_nBytes += nBytes;
    auto [it, inserted] = m_mapGlyphs.insert_or_assign(Key(nStyle, nGlyph), std::move(glyph));
    (void)inserted;
    return &it->second;
}

void CGlyphCache::Clear()
{
    m_mapGlyphs.clear();
    m_nBytes = 0;
}

} // namespace libzarn
