#pragma once
// CTextPainter: draws short texts in one TrueType font onto a canvas, with the font engine's own grey-scale
// anti-aliasing and no hinting, so the same font file always gives the same pixels.

#include <string>

#include "tools/imagegen/CCanvas.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

class CTextPainter {
public:
    explicit CTextPainter(const std::string& strFontFile);
    ~CTextPainter();
    CTextPainter(const CTextPainter&) = delete;
    CTextPainter& operator=(const CTextPainter&) = delete;

    // False when the font could not be opened.
    bool IsOpen() const { return m_pFace != nullptr; }
    // The advance width of the text at the pixel size.
    int Width(const std::string& strText, int nPixelSize) const;
    // Draws the text with its baseline at y, centred on x.
    void DrawCentred(CCanvas& canvas, const std::string& strText, int nPixelSize, double x, double y,
                     const CCanvas::Rgba& color) const;

private:
    FT_LibraryRec_* m_pLibrary = nullptr;
    FT_FaceRec_* m_pFace = nullptr;
};
