/*
 * Measures and draws text glyph by glyph with a FreeType face that the object owns. Without a
 * face, Width returns 0 and DrawCentred draws nothing.
 */
#include "tools/imagegen/CTextPainter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

CTextPainter::CTextPainter(const std::string& strFontFile)
{
    if (FT_Init_FreeType(&m_pLibrary) != 0) {
        m_pLibrary = nullptr;
        return;
    }
    if (FT_New_Face(m_pLibrary, strFontFile.c_str(), 0, &m_pFace) != 0)
        m_pFace = nullptr;
}

CTextPainter::~CTextPainter()
{
    // The face belongs to the library, so it is released first.
    if (m_pFace)
        FT_Done_Face(m_pFace);
    if (m_pLibrary)
        FT_Done_FreeType(m_pLibrary);
}

int CTextPainter::Width(const std::string& strText, int nPixelSize) const
{
    if (!m_pFace || FT_Set_Pixel_Sizes(m_pFace, 0, static_cast<FT_UInt>(nPixelSize)) != 0)
        return 0;
    long nWidth = 0;
    for (unsigned char c : strText) {
        if (FT_Load_Char(m_pFace, c, FT_LOAD_NO_HINTING) == 0)
            nWidth += m_pFace->glyph->advance.x;
    }
    // Advances are in 1/64 pixel; they are summed first and then cut to whole pixels.
    return static_cast<int>(nWidth >> 6);
}

void CTextPainter::DrawCentred(CCanvas& canvas, const std::string& strText, int nPixelSize, double x, double y,
                               const CCanvas::Rgba& color) const
{
    if (!m_pFace)
        return;
    // Width also sets the face's pixel size, which the loading below relies on. A width of 21 at x
    // = 50 starts the pen at 40.
    int nPen = static_cast<int>(std::lround(x)) - Width(strText, nPixelSize) / 2;
    const int nBaseline = static_cast<int>(std::lround(y));
    // Each byte is taken as one character code.
    for (unsigned char c : strText) {
        if (FT_Load_Char(m_pFace, c, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0)
            continue;
        const FT_GlyphSlot pGlyph = m_pFace->glyph;
        const FT_Bitmap& bitmap = pGlyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned col = 0; col < bitmap.width; ++col) {
                const unsigned char coverage = bitmap.buffer[row * bitmap.pitch + col];
                // bitmap_top counts upwards from the baseline while the canvas counts downwards,
                // hence the minus.
                canvas.Blend(nPen + pGlyph->bitmap_left + static_cast<int>(col),
                             nBaseline - pGlyph->bitmap_top + static_cast<int>(row), color, coverage / 255.0);
            }
        }
        nPen += static_cast<int>(pGlyph->advance.x >> 6);
    }
}
