#pragma once
// A quad that draws a list of coloured parts instead of its own rectangle: solid rectangles placed in percent of
// its size, each with optional soft edges fading to transparent. Parts follow the quad's size.

#include <memory>
#include <vector>

#include "framework/render/CVertexData2D.h"
#include "framework/displayobj/images/CQuad.h"

namespace libzarn {

class CQuadMultiColor : public CQuad {
public:
    // One drawn rectangle: its vertices (the colour in all four, alpha 0 on a soft part's outer edge) and its
    // edges as fractions of the quad's width (left, right) and height (top, bottom).
    struct __SColoredPart__ {
        CVertexData2D vertices{4, true};
        float left = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        float bottom = 0.0f;
    };

    static std::shared_ptr<CQuadMultiColor> Create();
    static std::shared_ptr<IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    // Appends the solid part of a rectangle (left, top, right, bottom in percent, clamped to 0..100) and one
    // soft part per non-zero soft width: a positive width fades inside the rectangle, a negative one outside it.
    // A rectangle that encloses no area after clamping adds nothing. Both take the stage lock when on a stage.
    virtual void AddColoredPart(const TRect<int>& rect, const TRect<int>& softWidths, const SColor& color);
    virtual void ResetColoredParts();

    // "colored_parts": the list replaces all parts; entries of another shape are skipped.
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    // The parts, then the children; the quad's own rectangle is not drawn.
    void Render(CRenderSupport* support, float parentAlpha) override;
    void UpdateVerticesWithSize() override;

    const std::vector<__SColoredPart__>& GetColoredParts() const { return m_vecColoredParts; }

protected:
    CQuadMultiColor() = default;

private:
    // A part over the fractions, in the colour; the listed vertices get alpha 0.
    void AppendPart(float left, float right, float top, float bottom, const SColor& color, int clear1, int clear2);
    void PlacePart(__SColoredPart__& part) const;
    void ApplyColoredParts(const CKtvVariant& list);

    std::vector<__SColoredPart__> m_vecColoredParts;
};

} // namespace libzarn
