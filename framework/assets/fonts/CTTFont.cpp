/*
 * Opens fonts as FreeType faces and turns code points into glyph metrics, coverage and kerning.
 * Fonts created with the same key share one face and its glyph cache through a static registry;
 * Create takes the registered face or loads a new one, and the last font of a key removes it. The
 * library is opened by the first Create and closed once the registry is empty. LoadGlyph and its
 * helpers take no lock themselves, so the caller holds g_mutexFreeTypeDraw around SetPixelSize and
 * the glyph loads that follow it.
 */
#include "framework/assets/fonts/CTTFont.h"

#include <cstring>

#include FT_BITMAP_H
#include FT_OUTLINE_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_SYNTHESIS_H

#include "shared/files/CKtvFile.h"
#include "shared/files/CKtvFileAccessMode.h"
#include "shared/files/KtvPathFunctions.h"

namespace libzarn {

// Recursive because a failing Create destroys its new font while still holding the lock, and that
// destructor locks again.
std::recursive_mutex g_mutexFreeTypeDraw;

const wchar_t* const CTTFont::ms_lpwszTextNotFitIndicator = L"...";
FT_Library CTTFont::ms_libFreeType = nullptr;
bool CTTFont::ms_bLibFreeTypeLoaded = false;
std::map<TKtvString<char>, std::shared_ptr<CTTFont::STTFace>> CTTFont::ms_mapFaces;
std::atomic<int> CTTFont::ms_nDefaultMaxTextureSize{CTTFont::DEFAULT_MAX_TEXTURE_SIZE};
std::atomic<bool> CTTFont::ms_bGlyphCacheEnabled{true};

CTTFont::STTFace::~STTFace()
{
    // The face reads from m_vecData, which is freed only after this body has run, so the face has
    // to be closed here.
    if (m_pFace)
        FT_Done_Face(m_pFace);
}

CTTFont::CTTFont(const TKtvString<char>& strKey) : m_strFaceKey(strKey) {}

CTTFont::~CTTFont()
{
    std::lock_guard<std::recursive_mutex> lock(g_mutexFreeTypeDraw);
    if (m_spFace) {
        // With two fonts on one key the count is 3 when the first goes, and the entry stays; the
        // second then sees 2 and erases it.
        const auto it = ms_mapFaces.find(m_strFaceKey);
        // Only the registry and this font hold the face: the registry lets it go, which closes it.
        if (it != ms_mapFaces.end() && it->second == m_spFace && m_spFace.use_count() == 2)
            ms_mapFaces.erase(it);
        // After the erase this is the last reference, so the face closes here, before the library
        // it belongs to can be shut down.
        m_spFace.reset();
    }
    // Also runs for a font that never got a face, so a failed Create does not leave an unused
    // library open.
    ReleaseLibraryIfUnused();
}

std::shared_ptr<CTTFont> CTTFont::Create(const TKtvString<char>& strPath, bool, bool)
{
    if (strPath.empty() || !KtvFileExists(strPath))
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(g_mutexFreeTypeDraw);
    if (!InitLibrary())
        return nullptr;
    std::shared_ptr<CTTFont> spFont(new CTTFont(strPath));
    if (!spFont->TakeRegisteredFace() && !spFont->LoadFromFile(strPath))
        return nullptr;
    return spFont;
}

std::shared_ptr<CTTFont> CTTFont::Create(const CKtvBlob& data, const TKtvString<char>& strName, bool, bool)
{
    if (data.IsEmpty() || strName.empty() || data.GetSize() > MAX_FONT_FILE_SIZE)
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(g_mutexFreeTypeDraw);
    if (!InitLibrary())
        return nullptr;
    std::shared_ptr<CTTFont> spFont(new CTTFont(strName));
    // When the name is already registered, the given bytes are ignored and the existing face is
    // used. Otherwise they are copied, because the face needs data of its own for its whole life.
    if (!spFont->TakeRegisteredFace() && !spFont->LoadFromBytes(std::vector<unsigned char>(data.GetVector())))
        return nullptr;
    return spFont;
}

bool CTTFont::IsFontRegistered(const TKtvString<char>& strKey)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutexFreeTypeDraw);
    return ms_mapFaces.count(strKey) != 0;
}

void CTTFont::SetDefaultMaxTextureSize(int nSize)
{
    ms_nDefaultMaxTextureSize = nSize > 0 ? nSize : DEFAULT_MAX_TEXTURE_SIZE;
}

void CTTFont::SetGlyphCacheEnabled(bool bEnabled)
{
    // Switching off only makes LoadGlyph bypass the cache; glyphs already stored stay and are
    // found again after switching on.
    ms_bGlyphCacheEnabled = bEnabled;
}

bool CTTFont::InitLibrary()
{
    if (ms_bLibFreeTypeLoaded)
        return true;
    if (FT_Init_FreeType(&ms_libFreeType) != 0) {
        ms_libFreeType = nullptr;
        return false;
    }
    FT_UInt engine = FT_HINTING_ADOBE;
    FT_Property_Set(ms_libFreeType, "cff", "hinting-engine", &engine);
    ms_bLibFreeTypeLoaded = true;
    return true;
}

void CTTFont::ReleaseLibraryIfUnused()
{
    if (ms_bLibFreeTypeLoaded && ms_mapFaces.empty()) {
        FT_Done_FreeType(ms_libFreeType);
        ms_libFreeType = nullptr;
        ms_bLibFreeTypeLoaded = false;
    }
}

bool CTTFont::TakeRegisteredFace()
{
    const auto it = ms_mapFaces.find(m_strFaceKey);
    if (it == ms_mapFaces.end())
        return false;
    m_spFace = it->second;
    // A plain copy of the pointer, valid as long as m_spFace holds the face.
    m_pFTFace = m_spFace->m_pFace;
    return true;
}

bool CTTFont::LoadFromFile(const TKtvString<char>& strPath)
{
    CKtvFile file(strPath, CKtvFileAccessMode::READ | CKtvFileAccessMode::BINARY);
    if (!file.IsOpen() && !file.OpenFile())
        return false;
    const int64_t nSize = file.GetSize();
    if (nSize <= 0 || static_cast<uint64_t>(nSize) > MAX_FONT_FILE_SIZE)
        return false;
    std::vector<unsigned char> bytes(static_cast<size_t>(nSize));
    if (file.Read(bytes.data(), static_cast<unsigned int>(nSize)) != static_cast<unsigned int>(nSize))
        return false;
    return LoadFromBytes(std::move(bytes));
}

bool CTTFont::LoadFromBytes(std::vector<unsigned char>&& bytes)
{
    auto spFace = std::make_shared<STTFace>();
    spFace->m_vecData = std::move(bytes);
    // FreeType does not copy the data of a memory face, so the bytes are moved to their final
    // place before their address is passed. Index 0 opens the first face of a collection.
    if (FT_New_Memory_Face(ms_libFreeType, spFace->m_vecData.data(), static_cast<FT_Long>(spFace->m_vecData.size()),
                           0, &spFace->m_pFace) != 0) {
        // Keeps the destructor from closing a face that was never opened.
        spFace->m_pFace = nullptr;
        return false;
    }
    // A font without a Unicode map is still accepted; LoadGlyph copes with a face that has no map
    // at all.
    FT_Select_Charmap(spFace->m_pFace, FT_ENCODING_UNICODE);
    // Registered before the move below empties spFace. Registry and font then hold one reference
    // each, the count of 2 the destructor looks for.
    ms_mapFaces[m_strFaceKey] = spFace;
    m_spFace = std::move(spFace);
    m_pFTFace = m_spFace->m_pFace;
    return true;
}

bool CTTFont::SetPixelSize(unsigned int nPixelSize)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutexFreeTypeDraw);
    if (!m_pFTFace || nPixelSize == 0 || FT_Set_Pixel_Sizes(m_pFTFace, 0, nPixelSize) != 0)
        return false;
    // The size is set on the shared face, but metrics and m_nPixelSize are this font's own copies.
    // Another font of the same key can change the face's size, so it must be set again before
    // glyphs are loaded.
    m_sizeMetrics = m_pFTFace->size->metrics;
    m_nPixelSize = nPixelSize;
    return true;
}

void CTTFont::ApplyTransform(const STTFontRenderParameters& params)
{
    if (params.m_bItalic) {
        // Values are 16.16 fixed point: 0x10000 is 1 and 0x4000 is 0.25, so x grows by a quarter
        // of y. A point 20 pixels above the baseline moves 5 to the right.
        FT_Matrix shear{0x10000, 0x4000, 0, 0x10000};
        FT_Set_Transform(m_pFTFace, &shear, nullptr);
    } else {
        // The transform stays on the shared face, so upright text must clear what an italic glyph
        // left behind.
        FT_Set_Transform(m_pFTFace, nullptr, nullptr);
    }
}

namespace {

// Copies the slot's bitmap as 0..255 coverage, top row first, whatever its pitch and pixel mode.
void CopyCoverage(const FT_Bitmap& bitmap, CGlyphCache::SGlyph& glyph)
{
    glyph.m_nWidth = static_cast<int>(bitmap.width);
    glyph.m_nRows = static_cast<int>(bitmap.rows);
    glyph.m_vecCoverage.assign(size_t(glyph.m_nWidth) * size_t(glyph.m_nRows), 0);
    if (!bitmap.buffer || glyph.m_vecCoverage.empty())
        return;
    const int pitch = bitmap.pitch;
    const unsigned char* pTop = bitmap.buffer;
    // With pitch -16 and 10 rows the top row starts at byte 144; each further row then steps back
    // 16 bytes, and the last one starts at byte 0.
    if (pitch < 0)
        pTop -= static_cast<ptrdiff_t>(pitch) * (glyph.m_nRows - 1);
    const bool bMono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    // The value is divided by the number of levels and truncated: with 256 levels, 128 becomes 127
    // and 255 becomes 254.
    const int grays = bitmap.num_grays > 0 ? bitmap.num_grays : 256;
    for (int j = 0; j < glyph.m_nRows; ++j) {
        const unsigned char* pRow = pTop + static_cast<ptrdiff_t>(pitch) * j;
        uint8_t* pOut = glyph.m_vecCoverage.data() + size_t(j) * size_t(glyph.m_nWidth);
        for (int c = 0; c < glyph.m_nWidth; ++c) {
            // One bit per pixel, highest bit first: pixel 10 is in byte 1 under the mask 0x20.
            if (bMono)
                pOut[c] = (pRow[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0;
            else
                pOut[c] = static_cast<uint8_t>(static_cast<int>(pRow[c] / float(grays) * 255.0f));
        }
    }
}

} // namespace

bool CTTFont::LoadAndRender(unsigned int nGlyph, int nLoadFlags)
{
    // The render flag is removed so that the outline can be measured before any bitmap is
    // allocated for it.
    if (FT_Load_Glyph(m_pFTFace, nGlyph, nLoadFlags & ~FT_LOAD_RENDER) != 0)
        return false;
    FT_GlyphSlot slot = m_pFTFace->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // A face with absurd outlines (a tiny em, huge coordinates) would make each glyph a giant bitmap.
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        const long nLimit = static_cast<long>(MAX_GLYPH_EXTENT_FACTOR) * (m_nPixelSize + 2);
        if (((box.xMax - box.xMin) >> 6) > nLimit || ((box.yMax - box.yMin) >> 6) > nLimit)
            return false;
    }
    const FT_Render_Mode mode = FT_LOAD_TARGET_MODE(nLoadFlags) == FT_RENDER_MODE_MONO ? FT_RENDER_MODE_MONO
                                                                                       : FT_RENDER_MODE_NORMAL;
    return slot->format == FT_GLYPH_FORMAT_BITMAP || FT_Render_Glyph(slot, mode) == 0;
}

const CGlyphCache::SGlyph* CTTFont::LoadGlyph(uint32_t nCodePoint, const STTFontRenderParameters& params,
                                              CGlyphCache::SGlyph& scratch)
{
    // Read once, so that the lookup and the store below agree even if another thread flips the
    // switch meanwhile.
    const bool bCache = ms_bGlyphCacheEnabled.load(std::memory_order_relaxed);
    const uint32_t nStyle =
        CGlyphCache::StyleKey(m_nPixelSize, params.m_bAntialiasing != 0, params.m_bBold != 0, params.m_bItalic != 0);
    // Keyed by glyph: every code point the face lacks shares glyph 0. Without a character map, FreeType reads a
    // character code as the glyph index.
    const FT_UInt nGlyph =
        m_pFTFace->charmap ? FT_Get_Char_Index(m_pFTFace, static_cast<FT_ULong>(nCodePoint)) : FT_UInt(nCodePoint);
    // Failed glyphs are stored as well, with m_bLoaded false, so they are not tried again on each
    // draw.
    if (bCache)
        if (const CGlyphCache::SGlyph* pGlyph = m_spFace->m_glyphCache.Find(nStyle, nGlyph))
            return pGlyph->m_bLoaded ? pGlyph : nullptr;

    CGlyphCache::SGlyph glyph;
    FT_Int32 flags = FT_LOAD_RENDER;
    if (!params.m_bAntialiasing)
        flags |= FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO;
    // Must come before the load, because FreeType applies the transform while loading the glyph.
    ApplyTransform(params);
    if (LoadAndRender(nGlyph, flags)) {
        FT_GlyphSlot slot = m_pFTFace->glyph;
        bool bOk = true;
        // A glyph without ink (a space) has no bitmap to thicken: FreeType refuses it, and the glyph must keep
        // its advance.
        const bool bInk = slot->bitmap.rows > 0 && slot->bitmap.width > 0;
        // The slot must own its bitmap before it can be changed. The strength 64 is one pixel in
        // 26.6 units.
        if (params.m_bBold && bInk)
            bOk = FT_GlyphSlot_Own_Bitmap(slot) == 0 && FT_Bitmap_Embolden(ms_libFreeType, &slot->bitmap, 64, 64) == 0;
        if (bOk) {
            glyph.m_bLoaded = true;
            glyph.m_nBitmapLeft = slot->bitmap_left;
            glyph.m_nBitmapTop = slot->bitmap_top;
            glyph.m_nAdvanceX = slot->advance.x;
            glyph.m_nBearingX = slot->metrics.horiBearingX;
            glyph.m_nBearingY = slot->metrics.horiBearingY;
            glyph.m_nHeight = slot->metrics.height;
            CopyCoverage(slot->bitmap, glyph);
        }
    }
    if (bCache) {
        const CGlyphCache::SGlyph* pGlyph = m_spFace->m_glyphCache.Insert(nStyle, nGlyph, std::move(glyph));
        return pGlyph->m_bLoaded ? pGlyph : nullptr;
    }
    // Without the cache the result lives in the caller's scratch glyph and lasts until that is
    // reused.
    scratch = std::move(glyph);
    return scratch.m_bLoaded ? &scratch : nullptr;
}

TPoint<int> CTTFont::GetKerning(wchar_t character, wchar_t previous)
{
    if (character == 0 || previous == 0)
        return TPoint<int>();
    std::lock_guard<std::recursive_mutex> lock(g_mutexFreeTypeDraw);
    if (!m_pFTFace || !FT_HAS_KERNING(m_pFTFace))
        return TPoint<int>();
    FT_Vector delta{};
    const FT_UInt left = FT_Get_Char_Index(m_pFTFace, static_cast<FT_ULong>(static_cast<uint32_t>(previous)));
    const FT_UInt right = FT_Get_Char_Index(m_pFTFace, static_cast<FT_ULong>(static_cast<uint32_t>(character)));
    if (FT_Get_Kerning(m_pFTFace, left, right, FT_KERNING_DEFAULT, &delta) != 0)
        return TPoint<int>();
    // Scalable faces report 26.6 units, so -128 becomes -2 pixels; for other faces the values are
    // already whole pixels.
    if (FT_IS_SCALABLE(m_pFTFace))
        return TPoint<int>(static_cast<int>(delta.x >> 6), static_cast<int>(delta.y >> 6));
    return TPoint<int>(static_cast<int>(delta.x), static_cast<int>(delta.y));
}

} // namespace libzarn
