#pragma once
// A frame that shows one page at a time out of the pages an adapter supplies: pages slide in by program or follow
// a horizontal drag, and a release either goes on with the change or takes it back; completed changes are reported.

#include <atomic>
#include <functional>
#include <memory>

#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/pages/IPageSwitch.h"
#include "framework/displayobj/pages/IPageSwitchAdapter.h"

namespace libzarn {

class CPageSwitch : public CFrameLayout, public IPageSwitch {
public:
    // Event data: pointer to the int32 selected page index.
    static constexpr const char* EVENT_PAGE_SELECTED = "pageswitch_page_selected";
    static constexpr float DEFAULT_PAGE_SWITCH_RATIO = 0.2f;
    static constexpr long long DEFAULT_PAGE_CHANGE_TIME = 250;

    static std::shared_ptr<CPageSwitch> Create();
    static std::shared_ptr<IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    // IPageSwitch
    int GetSelectedPageIndex() const override { return m_nSelectedPageIndex; }
    void SetSelectedPageIndex(int index) override;
    std::shared_ptr<IPageSwitchAdapter> GetPageSwitchAdapter() const override { return m_spPageSwitchAdapter; }
    void SetPageSwitchAdapter(const std::shared_ptr<IPageSwitchAdapter>& adapter) override;

    // Measures the page (a child) with the specs of the last measure pass; no effect while the pages move.
    virtual void MeasurePageObject(IDisplayObject* page);
    virtual void CompletePageChange(bool notify);
    virtual void NotifyPageChangeCompleted();

    // "transition", "pageChangeTime", "pageSwitchRatio", "pageMargin" after the frame's keys.
    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    void* QueryInterface(eDisplayObjectInterfaces id) override;
    bool DoesInterceptChildrenTouches() const override { return m_bTouchable; }
    void RequestLayout() override;
    void OnLayout(bool changed, int left, int top, int right, int bottom) override;
    // A moved switch places its pages again (back where its frame puts them), as it always did.
    bool LayoutDependsOnOwnPosition() const override { return true; }
    void OnMeasure(int widthSpec, int heightSpec) override;
    void UpdateFrame(long long elapsedMs) override;
    bool OnLClick(const CKtvVariant& message) override;
    bool OnLClickEnd(const CKtvVariant& message) override;
    bool OnMouseOver(const CKtvVariant& message) override;
    bool OnMouseMove(const CKtvVariant& message) override;
    bool OnMouseLeave(const CKtvVariant& message) override;
    bool OnMouseWheel(const CKtvVariant& message) override;
    void SetStage(IStage* stage) override;

    // State for tests.
    bool IsAnimating() const { return m_bAnimating; }
    bool IsDragging() const { return m_bDragging; }
    int GetTargetPageIndex() const { return m_nTargetPageIndex; }
    int GetPageMargin() const { return m_nPageMargin; }
    float GetPageSwitchRatio() const { return m_fPageSwitchRatio; }
    long long GetPageChangeTime() const { return m_nPageChangeTime; }
    long long GetElapsedTime() const { return m_nElapsedTime; }
    int GetTouchSlopValue() const { return m_nTouchSlop; }
    const std::shared_ptr<IDisplayObject>& GetSelectedPage() const { return m_spSelectedPage; }
    const std::shared_ptr<IDisplayObject>& GetIncomingPage() const { return m_spIncomingPage; }
    double Ease(double t) const { return m_fnTransition ? m_fnTransition(t) : t; }
    // For tests: every ordinary move runs the hit test, the path its skip while pressed is checked against.
    static void UsePlainMoves(bool plain) { ms_bPlainMoves.store(plain, std::memory_order_relaxed); }

protected:
    CPageSwitch();

private:
    bool IsActive() const;
    bool Moving() const { return m_bAnimating || m_bDragging; }
    // Ends a running animation at once, without notification.
    void FinishAnimationNow();
    // Hands the incoming page out at its start x, level with the pages (measured and laid out first).
    void PlaceIncoming(const std::shared_ptr<IDisplayObject>& page, int fromX);
    bool StartDrag(const CKtvVariant& message, int x, int y, int dx);
    void DragStep(int dx);
    void ReplaceNeighbour(int newX);
    void Release(int x);
    bool ForwardMove(const CKtvVariant& message, int dx, int x, int y);

    std::shared_ptr<IPageSwitchAdapter> m_spPageSwitchAdapter;
    int m_nSelectedPageIndex = -1;
    int m_nTargetPageIndex = -1;
    int m_nPageIndexToDetach = -1;
    std::shared_ptr<IDisplayObject> m_spSelectedPage;
    std::shared_ptr<IDisplayObject> m_spIncomingPage;
    int m_nPageMargin = 10;
    int m_ePageMarginMode = 0;
    float m_fPageMarginRatio = 0.0f;
    float m_fPageSwitchRatio = DEFAULT_PAGE_SWITCH_RATIO;
    int m_nPagesCount = 0;
    bool m_bAnimating = false;
    bool m_bDragging = false;
    long long m_nPageChangeTime = DEFAULT_PAGE_CHANGE_TIME;
    std::function<double(double)> m_fnTransition;
    long long m_nElapsedTime = 0;
    int m_nCurrentPageFromX = 0;
    int m_nCurrentPageToX = 0;
    int m_nIncomingPageFromX = 0;
    int m_nIncomingPageToX = 0;
    int m_nTouchStartX = 0;
    int m_nLastTouchX = 0;
    int m_nTouchStartY = 0;
    bool m_bPressed = false;
    int m_nNeighbourPageIndex = -1;
    bool m_bGestureDecided = false;
    bool m_bReverse = false;
    std::weak_ptr<IDisplayObject> m_wpHoveredObject;
    std::weak_ptr<IDisplayObject> m_wpPressedObject;
    static inline std::atomic<bool> ms_bPlainMoves{false};
};

} // namespace libzarn
