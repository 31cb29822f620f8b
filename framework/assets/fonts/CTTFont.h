#pragma once
// A TrueType or OpenType font over a FreeType face shared by every font of the same file or name; it lays texts out
// (breaks, word wrap, justification, cut with an indicator) and draws them into new bitmaps. All FreeType work of
// every font, including creating and destroying faces, is serialised by one recursive lock.

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "framework/assets/fonts/CGlyphCache.h"
#include "framework/assets/fonts/ITTFont.h"
#include "framework/base/TPoint.h"
#include "framework/base/TSize.h"
#include "shared/files/CKtvBlob.h"

namespace libzarn {

// Held by every measure, draw, creation and destruction of any font.
extern std::recursive_mutex g_mutexFreeTypeDraw;

class CTTFont : public ITTFont {
public:
    // Largest font file accepted, in bytes.
    static constexpr size_t MAX_FONT_FILE_SIZE = size_t(8) << 20;
    // The size limit used when no shared video driver exists.
    static constexpr int DEFAULT_MAX_TEXTURE_SIZE = 8192;
    // Growing the pixel size (FLAG_GROW) stops at this multiple of the starting size.
    static constexpr int MAX_GROWTH_FACTOR = 4;
    // A glyph whose outline box is wider or taller than this multiple of the pixel size is not drawn.
    static constexpr int MAX_GLYPH_EXTENT_FACTOR = 8;
    static const wchar_t* const ms_lpwszTextNotFitIndicator;

    // The face shared by the fonts of one key; closing it frees its bytes.
    struct STTFace {
        FT_Face m_pFace = nullptr;
        std::vector<unsigned char> m_vecData;
        CGlyphCache m_glyphCache;
        ~STTFace();
    };

    // One laid-out line.
    struct STextLinesData {
        int32_t m_nWidth = 0;
        TKtvString<wchar_t> m_strText; // without its break; with the indicator when cut
        float m_fSpaceWidth = -1.0f;   // justified space width, -1 when not justified
        int32_t m_nSpacesCount = 0;    // spaces of a justified line
        int32_t m_nAscent = 0;         // exact-bounds mode only
        int32_t m_nDescent = 0;
        int32_t m_nExtraGap = 0;
    };

    // A font from a file (path schemes allowed) or from the file's bytes registered under a name; empty when the
    // file is missing, empty or too large, the name is empty, or FreeType cannot open the face. The two flags are
    // reserved and have no effect.
    static std::shared_ptr<CTTFont> Create(const TKtvString<char>& strPath, bool bReserved1 = true,
                                           bool bReserved2 = true);
    static std::shared_ptr<CTTFont> Create(const CKtvBlob& data, const TKtvString<char>& strName,
                                           bool bReserved1 = true, bool bReserved2 = true);
    // Whether a face is registered under the key (a path or a name).
    static bool IsFontRegistered(const TKtvString<char>& strKey);
    // Overrides the size limit used without a shared video driver; 0 restores DEFAULT_MAX_TEXTURE_SIZE.
    static void SetDefaultMaxTextureSize(int nSize);
    // Switches the glyph cache off (every glyph loads from the face) or back on; both give the same pixels.
    static void SetGlyphCacheEnabled(bool bEnabled);

    ~CTTFont() override;

    CTTFont(const CTTFont&) = delete;
    CTTFont& operator=(const CTTFont&) = delete;

    std::shared_ptr<IBitmap> DrawToBitmap(const TKtvString<char>& strText,
                                          STTFontCalculateDrawParams* pParams) override;
    std::shared_ptr<IBitmap> DrawToBitmap(const TKtvString<wchar_t>& strText,
                                          STTFontCalculateDrawParams* pParams) override;

    // Kerning of the pair (previous, character) in pixels at the face's current size; (0, 0) when either is 0 or
    // the face has none.
    TPoint<int> GetKerning(wchar_t character, wchar_t previous);

    // Layout, run under g_mutexFreeTypeDraw at the pixel size set last. The size holds the limits of the cut going
    // in and the text size coming out.
    void GetTextDataForRender(const TKtvString<wchar_t>& strText, const STTFontRenderParameters& params,
                              TSize<unsigned int>& size, std::vector<STextLinesData>& lines);
    // Appends one token per tab, line feed, carriage return and space and one per run of other characters.
    static void SplitTextIntoWords(const TKtvString<wchar_t>& strText, std::vector<TKtvString<wchar_t>>& tokens);
    void GetTextDataForRenderWithWordWrap(const std::vector<TKtvString<wchar_t>>& tokens,
                                          const STTFontRenderParameters& params, TSize<unsigned int>& size,
                                          std::vector<STextLinesData>& lines, std::map<int32_t, SColor>& colors);
    // Horizontal offset of a line of the width in a bitmap of width nBitmapWidth, by FLAG_HCENTER / FLAG_RIGHT.
    static int GetTextRowRenderXOffset(int nFlags, int nBitmapWidth, int nLineWidth);
    // Vertical offset of a text of height nTextHeight in a bitmap of height nBitmapHeight, by FLAG_VCENTER /
    // FLAG_BOTTOM.
    static int GetTextRowRenderYOffset(int nFlags, int nBitmapHeight, int nTextHeight);

    // The current pixel size; false when the face refuses it.
    bool SetPixelSize(unsigned int nPixelSize);
    const FT_Size_Metrics& GetSizeMetrics() const { return m_sizeMetrics; }

private:
    explicit CTTFont(const TKtvString<char>& strKey);

    static bool InitLibrary();
    static void ReleaseLibraryIfUnused();
    bool LoadFromFile(const TKtvString<char>& strPath);
    bool LoadFromBytes(std::vector<unsigned char>&& bytes);
    bool TakeRegisteredFace();

    // The glyph of the code point at the current size in the style of the parameters (slant, bold, mono), from the
    // cache or freshly loaded into pScratch; null when it does not load. Valid until the next call.
    const CGlyphCache::SGlyph* LoadGlyph(uint32_t nCodePoint, const STTFontRenderParameters& params,
                                         CGlyphCache::SGlyph& scratch);
    // Loads the glyph with the flags and renders it unless its outline is oversized; false when it does not load.
    bool LoadAndRender(unsigned int nGlyph, int nLoadFlags);
    void ApplyTransform(const STTFontRenderParameters& params);
    int MeasureToken(const TKtvString<wchar_t>& strToken, const STTFontRenderParameters& params);

    // Drawing steps.
    struct SDrawState;
    void FitText(const TKtvString<wchar_t>& strText, STTFontCalculateDrawParams& params, SDrawState& state);
    void GrowToFit(const TKtvString<wchar_t>& strText, STTFontCalculateDrawParams& params, SDrawState& state);
    void ShrinkToFit(const TKtvString<wchar_t>& strText, STTFontCalculateDrawParams& params, SDrawState& state);
    void CutWithIndicator(const TKtvString<wchar_t>& strText, STTFontCalculateDrawParams& params, SDrawState& state);
    void DrawGlyphs(STTFontCalculateDrawParams& params, const SDrawState& state, IBitmap& bitmap);
    void DrawGlyph(const CGlyphCache::SGlyph& glyph, int nLeft, int nTop, uint32_t uColor, IBitmap& bitmap);

    TKtvString<char> m_strFaceKey;
    std::shared_ptr<STTFace> m_spFace;
    FT_Face m_pFTFace = nullptr;
    FT_Size_Metrics m_sizeMetrics{};
    unsigned int m_nPixelSize = 0;

    static FT_Library ms_libFreeType;
    static bool ms_bLibFreeTypeLoaded;
    static std::map<TKtvString<char>, std::shared_ptr<STTFace>> ms_mapFaces;
    static std::atomic<int> ms_nDefaultMaxTextureSize;
    static std::atomic<bool> ms_bGlyphCacheEnabled;
};

} // namespace libzarn
