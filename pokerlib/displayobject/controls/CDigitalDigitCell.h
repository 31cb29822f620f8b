#pragma once
// One character as a seven-segment display: seven sticks cut from one stick texture, on in the highlight colour
// at the on alpha, off in the cell's own colour at the off alpha. Measures (w, 2w); the sticks are no children.

#include <array>
#include <map>
#include <memory>

#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/layouts/CLayoutBase.h"

namespace ktvpokerlib {

class CDigitalDigitCell : public libzarn::CLayoutBase {
public:
    // Segment order: 0 top, 1 middle, 2 bottom, 3 upper left, 4 upper right, 5 lower left, 6 lower right.
    static constexpr int STICKS_COUNT = 7;

    // Character to segment mask (bit i = segment i on): 0 (nothing), "0" to "9", "-" and "_".
    static const std::map<char, unsigned char> ms_mapDigitSticksRepresentation;

    // A new cell owned by a shared pointer; empty when it cannot be allocated.
    static std::shared_ptr<CDigitalDigitCell> Create();
    // Create, then applies the definition when it is a map.
    static std::shared_ptr<libzarn::IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    ~CDigitalDigitCell() override;

    virtual char GetDigit() const;
    // False for a character outside the table (nothing changes); the segments are recoloured when the character
    // differs from the shown one or when forced.
    virtual bool SetDigit(char digit, bool force);
    virtual void SetAlphaStickOff(float alpha);
    virtual void SetAlphaStickOn(float alpha);
    virtual void SetColorStickHighlight(const libzarn::SColor& color);
    // The arrangement is that of an upright stick texture for both orientations.
    virtual void SetStickTextureVerticalOrientation(bool vertical, bool force);
    virtual void SetStickTexture(const TKtvString<char>& name);
    virtual void SetStickTexture(const std::shared_ptr<libzarn::ITexture>& texture);

    void SetPosZ(int z) override;
    void SetDepthTestEnabled(bool enabled) override;
    // The layout base's keys, then "stickTexture", "stickTextureOrientation", "colorStickHighlight",
    // "alphaStickOff", "alphaStickOn" and "digit".
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    void OnLayout(bool changed, int left, int top, int right, int bottom) override;
    // Sticks of length t and thickness s from the stick texture's aspect, so that t + s is about the width; (0, 0)
    // without a texture. The cell itself always measures (width, 2 x width).
    void OnMeasure(int widthSpec, int heightSpec) override;
    void Render(libzarn::CRenderSupport* support, float parentAlpha) override;

    // A segment (tests and layouts that read the geometry back); null outside 0 .. 6.
    libzarn::CImage* GetStick(int index) const;

protected:
    CDigitalDigitCell();

private:
    // Runs the body under the stage lock when the cell has a stage.
    template <typename F>
    void UnderStageLock(F&& body);

    char m_cDigit = 0;
    std::array<std::shared_ptr<libzarn::CImage>, STICKS_COUNT> m_arrSticks;
    float m_fAlphaStickOff = 1.0f;
    float m_fAlphaStickOn = 1.0f;
    libzarn::SColor m_colorStickHighlight{0xFFFFFFFFu};
    bool m_bStickTextureVertical = true;
};

} // namespace ktvpokerlib
