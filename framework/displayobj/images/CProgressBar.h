#pragma once
// The image that shows a ratio by showing that share of itself: without a scale area it moves one edge of its quad
// (cutting the texture there on request); with one it shrinks itself so that the stretched parts follow.

#include <memory>

#include "framework/displayobj/images/CImage.h"
#include "framework/displayobj/images/IProgressBar.h"

namespace libzarn {

class CProgressBar : public CImage, public IProgressBar {
public:
    static std::shared_ptr<CProgressBar> Create();
    static std::shared_ptr<IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    float GetProgressRatio() const override { return m_fRatio; }
    bool SetProgressRatio(float ratio) override;

    bool IsVertical() const { return m_nOrientation == 1; }
    bool IsReversed() const { return m_nReversed == 1; }
    bool GetResizeTexture() const { return m_bResizeTexture; }

    // "orientation", "direction", "resize_texture" and last "ratio", after the image's keys.
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    // "ratio" reads and writes the ratio.
    bool GetPropertyValue(const TKtvString<char>& name, CKtvVariant& value) override;
    void SetPropertyValue(const TKtvString<char>& name, const CKtvVariant& value) override;
    void* QueryInterface(eDisplayObjectInterfaces id) override;
    // The image's layout, then the moving edge or the shrunk size for the ratio.
    void OnLayout(bool changed, int left, int top, int right, int bottom) override;
    // Where the bar was placed in its parent by the last layout pass; a reversed scaled bar keeps its far edge there.
    void Layout(int left, int top, int right, int bottom) override;
    void CopyVertexDataTransformedTo(CVertexData2D& target, int targetIndex, const glm::mat4* modelView,
                                     bool copyUnits) override;

protected:
    CProgressBar() = default;

private:
    void MoveEdge(int width, int height);
    void ShrinkScaled();

    float m_fRatio = 0.0f;
    int m_nOrientation = 0;
    int m_nReversed = 0;
    bool m_bResizeTexture = true;
    TPoint<int> m_ptLayoutOrigin;
    bool m_bHasLayoutOrigin = false;
};

} // namespace libzarn
