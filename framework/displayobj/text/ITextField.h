#pragma once
// The text-label interface of a display object (QueryInterface value 5): the text, its font and size, alignment,
// fitting, style, localised text and colour palette, and measuring another text with the same settings.

#include <vector>

#include "framework/assets/fonts/ITTFont.h"
#include "framework/base/SColor.h"
#include "framework/base/TRect.h"
#include "shared/text/TKtvString.h"

namespace libzarn {

class ITextField {
public:
    // Alignment flags, shared with the font's render parameters.
    enum : int {
        ALIGN_LEFT = 0x2,
        ALIGN_TOP = 0x4,
        ALIGN_HCENTER = 0x8,
        ALIGN_RIGHT = 0x10,
        ALIGN_BOTTOM = 0x20,
        ALIGN_VCENTER = 0x40,
        ALIGN_HJUSTIFY = 0x1000,
    };
    // Autosize flags: the width, the height follows the text.
    enum : int {
        AUTOSIZE_HORZ = 0x200,
        AUTOSIZE_VERT = 0x400,
    };

    virtual ~ITextField() = default;

    virtual const TRect<int>& GetTextBounds() const = 0;
    virtual const TKtvString<char>& GetText() const = 0;
    virtual void SetText(const TKtvString<char>& text) = 0;
    virtual const TKtvString<char>& GetFont() const = 0;
    virtual void SetFont(const TKtvString<char>& name) = 0;
    virtual unsigned short GetFontSize() const = 0;
    virtual void SetFontSize(unsigned short pixels) = 0;
    virtual void SetFontSize(const TKtvString<char>& size) = 0;
    virtual const SColor& GetFontColor() const = 0;
    virtual void SetFontColor(const SColor& color) = 0;
    virtual int GetAlign() const = 0;
    virtual void SetAlign(int flags) = 0;
    virtual bool GetAutoscale() const = 0;
    virtual void SetAutoscale(bool autoscale) = 0;
    virtual int GetAutosize() const = 0;
    virtual void SetAutosize(int flags) = 0;
    virtual bool GetWordwrap() const = 0;
    virtual void SetWordwrap(bool wrap) = 0;
    virtual bool GetUpperCaseMode() const = 0;
    virtual void SetUpperCaseMode(bool upper) = 0;
    virtual bool IsBoldFontStyle() const = 0;
    virtual void SetBoldFontStyle(bool bold) = 0;
    virtual bool IsItalicFontStyle() const = 0;
    virtual void SetItalicFontStyle(bool italic) = 0;
    virtual void SetBorder(bool border) = 0;
    virtual int GetExtraCharSpace() const = 0;
    virtual void SetExtraCharSpace(int pixels) = 0;
    virtual const TKtvString<char>& GetTextLangId() const = 0;
    virtual void SetTextLangId(const TKtvString<char>& id) = 0;
    virtual std::vector<SColor> GetTextColorData() const = 0;
    virtual void SetTextColorData(const std::vector<SColor>& colors) = 0;
    virtual ITTFont::eTextureType GetTextureType() const = 0;
    virtual void SetTextureType(ITTFont::eTextureType type) = 0;
    virtual bool GetShowNoFitIndicator() const = 0;
    virtual void SetShowNotFitIndicator(bool show) = 0;
    // Measures another text with this field's settings; false (params untouched) for an empty text, no font or
    // no size.
    virtual bool CalculateFreeTextParams(const TKtvString<char>& text, ITTFont::STTFontCalculateDrawParams& params) = 0;
    virtual int GetLineHeight() const = 0;
    virtual int GetTextLinesCount() const = 0;
};

} // namespace libzarn
