#pragma once
// A vertical list used as a picker wheel: the item whose centre reaches the centre line (a selector object's, or
// the wheel's middle) is selected when scrolling comes to rest and is then moved to lie exactly on the line.
// Scrolling stops when the first or last item's centre reaches the line.

#include <memory>

#include "framework/displayobj/lists/CListView.h"

namespace libzarn {

class CWheelView : public CListView {
public:
    static std::shared_ptr<CWheelView> Create();
    static std::shared_ptr<IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    virtual std::shared_ptr<IDisplayObject> GetSelectorView() const { return m_spSelectorView; }
    // Selects the child covering the centre line, if any, and centres it.
    virtual void FindAndSetupNewSelectedItemAfterScroll();

    // The wheel stays vertical.
    void SetOrientation(eListViewOrientation) override {}
    // "selectorView" after the list's keys.
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    void OnLayout(bool changed, int left, int top, int right, int bottom) override;
    void OnMeasure(int widthSpec, int heightSpec) override;
    bool OnMouseLeave(const CKtvVariant& message) override { return CListView::OnMouseLeave(message); }
    void CheckSelectionChanged() override;
    void ScrollListViewItemsBy(int delta, bool align, bool update) override;
    void ReportScrollModeChange(int scrollMode) override;
    void RenderAdditionViews(CRenderSupport* support, float alpha) override;
    void SetStage(IStage* stage) override;

    // The centre line in the wheel's own coordinates.
    int GetCentreLine() const;

protected:
    CWheelView() = default;

private:
    static int CentreOf(const IDisplayObject* item) { return item->GetPosY() + (item->GetHeight() >> 1); }
    // Takes the old selection's selected look away at the first step of a scroll.
    void UnselectNextSelected();
    void RecycleChildAt(int index);

    std::shared_ptr<IDisplayObject> m_spSelectorView;
};

} // namespace libzarn
