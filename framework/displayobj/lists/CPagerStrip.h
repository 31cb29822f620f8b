#pragma once
// A horizontal list of tabs or titles in a work area with margins and a fixed extra gap between items: a row that
// fits is spread over the work area or aligned in it; a longer row scrolls no further than its ends and shows
// navigation objects at the ends with hidden items, which page the row when clicked.

#include <memory>

#include "framework/base/AppCursor.h"
#include "framework/displayobj/lists/CListView.h"

namespace libzarn {

class CPagerStrip : public CListView {
public:
    enum eWorkAreaAlignment : int { WORK_AREA_LEFT = 0, WORK_AREA_RIGHT = 1, WORK_AREA_CENTER = 2 };

    static std::shared_ptr<CPagerStrip> Create();
    static std::shared_ptr<IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    // Shows each navigation object only while items are hidden beyond its end.
    virtual void UpdateOverScrollNavObjectsVisibility();

    // The strip stays horizontal.
    void SetOrientation(eListViewOrientation) override {}
    CLayoutParams* GetLayoutParams() override;
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    void OnLayout(bool changed, int left, int top, int right, int bottom) override;
    void OnMeasure(int widthConstraint, int heightConstraint) override;
    void Render(CRenderSupport* support, float parentAlpha) override;
    void RenderAdditionViews(CRenderSupport* support, float alpha) override;
    bool OnLClick(const CKtvVariant& message) override;
    bool OnLClickEnd(const CKtvVariant& message) override;
    bool OnMouseMove(const CKtvVariant& message) override;
    bool CanScrollHorizontallyOnTouch(int direction) const override;
    void SetStage(IStage* stage) override;
    void LayoutChildrenHorizontal() override;
    void ScrollListViewItemsBy(int delta, bool align, bool update) override;
    int ConvertPointToPosition(int xStage, int yStage) override;

    int GetWorkAreaAlignment() const { return m_eWorkAreaAlignment; }
    int GetWorkAreaOffsetLeft() const { return m_nWorkAreaOffsetLeft; }
    int GetWorkAreaOffsetRight() const { return m_nWorkAreaOffsetRight; }
    int GetMinItemsOffset() const { return m_nMinItemsOffset; }
    int GetMaxItemsOffset() const { return m_nMaxItemsOffset; }
    const std::shared_ptr<IDisplayObject>& GetHeaderNavObject() const { return m_spOverScrollHeaderNavObj; }
    const std::shared_ptr<IDisplayObject>& GetFooterNavObject() const { return m_spOverScrollFooterNavObj; }

protected:
    CPagerStrip();

    // The list's fills, with the extra gap between items and the work area's margins.
    IDisplayObject* FillDown(int position, int nextLeft) override;
    IDisplayObject* FillUp(int position, int nextRight) override;
    IDisplayObject* FillSpecific(int position, int left) override;
    IDisplayObject* FillFromMiddle(int childrenLeft, int childrenRight) override;
    IDisplayObject* FillFromSelection(int selectedLeft, int childrenLeft, int childrenRight) override;
    void AdjustViewsUpOrDown() override;
    void CorrectTooHigh(int childCount) override;

private:
    // Edges of the work area the row is kept in, and the gap kept at the strip's ends on touch devices.
    int LeftLimit() const;
    int RightLimit() const;
    int EdgeGap() const;
    bool IsDesktop() const { return GetDeviceTypeAtConstruction() == 1; }
    bool LastItemShown() const;
    static void ReadDimension(const CKtvVariant& definition, const char* key, int& mode, float& ratio, int& pixels);
    void UpdateStageDimensions();
    std::shared_ptr<IDisplayObject> BuildNavObject(const CKtvVariant& definition, const char* key, int gravity);
    // Moves the anchor of a fill into the work area, then fills around it.
    IDisplayObject* FillAroundAnchor(IDisplayObject* anchor, int position, bool clamp);
    void ClampIntoWorkArea(IDisplayObject* anchor);
    void ArrangeFittingRow();
    IDisplayObject* AddDisplayObjectLeft(IDisplayObject* neighbour, int position);
    IDisplayObject* AddDisplayObjectRight(IDisplayObject* neighbour, int position);
    void ScrollTowardsStart(bool align);
    void ScrollTowardsEnd(bool align);
    // Hit tests in the strip's coordinates; items are widened by half the gap on touch devices.
    bool HitsNavObject(const std::shared_ptr<IDisplayObject>& nav, int x, int y) const;
    bool HitsItem(int x, int y) const;
    bool PageBack();
    bool PageForward();
    static void SetAppCursor(eAppCursor cursor);

    int m_eWorkAreaOffsetLeftMode = 0;
    int m_eWorkAreaOffsetRightMode = 0;
    int m_eMinItemsOffsetMode = 0;
    int m_eMaxItemsOffsetMode = 0;
    int m_eWorkAreaAlignment = WORK_AREA_LEFT;
    int m_nWorkAreaOffsetLeft = 0;
    int m_nWorkAreaOffsetRight = 0;
    int m_nMinItemsOffset = 0;
    int m_nMaxItemsOffset = 0;
    float m_fWorkAreaOffsetLeftRatio = 0.0f;
    float m_fWorkAreaOffsetRightRatio = 0.0f;
    float m_fMinItemsOffsetRatio = 0.0f;
    float m_fMaxItemsOffsetRatio = 0.0f;
    std::shared_ptr<IDisplayObject> m_spOverScrollHeaderNavObj;
    std::shared_ptr<IDisplayObject> m_spOverScrollFooterNavObj;
    bool m_bHeaderNavPressed = false;
    bool m_bFooterNavPressed = false;
};

} // namespace libzarn
