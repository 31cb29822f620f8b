#pragma once
// The plain coloured rectangle: the object's own four vertices, each corner with its own colour and alpha, drawn
// untextured. The base of every node that draws its own rectangle (layouts, texts); measures to its specs.

#include <memory>

#include "framework/displayobj/CDisplayObject.h"

namespace libzarn {

class CQuad : public CDisplayObject {
public:
    // A new quad owned by a shared pointer; empty when it cannot be allocated.
    static std::shared_ptr<CQuad> Create();
    // Create, then applies the definition when it is a map.
    static std::shared_ptr<IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    // Vertex 0 is left-bottom, 1 right-bottom, 2 left-top, 3 right-top. Indexes outside 0..3 read 0 and change
    // nothing; a change invalidates the object.
    int GetVertexColor(int index) const override;
    float GetVertexAlpha(int index) const override;
    void SetVertexColor(int index, int argb) override;
    void SetVertexColor(int index, const SColor& color) override;
    void SetVertexAlpha(int index, float alpha) override;

    // Reads "vertex_color" and "vertex_alpha" after the common keys.
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    // Cheap for the quad itself and for its parent when unrotated; otherwise the transformed corners' box.
    void GetBounds(IDisplayObject* target, TRect<int>& out) override;
    void* QueryInterface(eDisplayObjectInterfaces id) override;
    // The spec sizes less padding, within the maximum and at least the minimum; children get at-most specs.
    void OnMeasure(int widthSpec, int heightSpec) override;
    // The own rectangle, then the children.
    void Render(CRenderSupport* support, float parentAlpha) override;

    // A colour of a definition number: 32 bits, and an RGB value below 0x1000000 made opaque.
    static SColor ColorFromDefinitionNumber(const CKtvVariant& value);

protected:
    CQuad();

    // Picks the program on first use when none was named: the sprite program where it samples more than one
    // texture, the untextured quad program otherwise.
    void ChooseGPUProgram(CRenderSupport* support);

private:
    void ApplyVertexColors(const CKtvVariant& list);
    void ApplyVertexAlphas(const CKtvVariant& list);
};

} // namespace libzarn
