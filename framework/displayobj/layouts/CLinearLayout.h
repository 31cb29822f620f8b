#pragma once
// The container that arranges its visible children one after another in a row or a column. Space left over along
// the line goes to the children by their weights; the layout's gravity places the block along the line and is the
// cross-axis gravity of children that name none.

#include <memory>

#include "framework/displayobj/layouts/CLayoutBase.h"
#include "framework/displayobj/layouts/ILinearLayout.h"

namespace libzarn {

class CLinearLayout : public CLayoutBase, public ILinearLayout {
public:
    static std::shared_ptr<CLinearLayout> Create();
    static std::shared_ptr<IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    eLinearLayoutOrientation GetOrientation() const override;
    void SetOrientation(eLinearLayoutOrientation orientation) override;
    void SetGravity(int gravity) override;
    float GetWeightSum() const override;
    void SetWeightSum(float weightSum) override;

    // Measure and layout along each orientation; the layout steps work in the layout's own coordinates.
    virtual void MeasureHorizontal(int widthSpec, int heightSpec);
    virtual void MeasureVertical(int widthSpec, int heightSpec);
    virtual void LayoutHorizontal(int left, int top, int right, int bottom);
    virtual void LayoutVertical(int left, int top, int right, int bottom);

    // "orientation", "gravity", "weightSum", "baselineAligned", "baselineAlignedChildIndex",
    // "measureWithLargestChild" after the layout base's keys.
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    void* QueryInterface(eDisplayObjectInterfaces id) override;
    void OnMeasure(int widthSpec, int heightSpec) override;
    void OnLayout(bool changed, int left, int top, int right, int bottom) override;
    void OnAddedToParent() override;
    void OnRemovedFromParent() override;

    int GetGravity() const { return m_nGravity; }
    int GetTotalLength() const { return m_nTotalLength; }
    bool GetBaselineAligned() const { return m_bBaselineAligned; }
    int GetBaselineAlignedChildIndex() const { return m_nBaselineAlignedChildIndex; }
    bool GetMeasureWithLargestChild() const { return m_bUseLargestChild; }

protected:
    CLinearLayout() = default;

private:
    // Children with a match-parent cross size measured again at the layout's measured cross size.
    void ForceUniformWidth(int heightSpec);
    void ForceUniformHeight(int widthSpec);

    eLinearLayoutOrientation m_eOrientation = LINEAR_LAYOUT_HORIZONTAL;
    int m_nTotalLength = 0;
    float m_fWeightSum = -1.0f;
    bool m_bBaselineAligned = false;
    int m_nBaselineAlignedChildIndex = -1;
    bool m_bUseLargestChild = false;
};

} // namespace libzarn
