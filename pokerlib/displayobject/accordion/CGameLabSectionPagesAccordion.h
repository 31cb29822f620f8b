#pragma once
// A horizontal accordion of adapter-supplied pages: the current page expanded, every other page an upright
// bookmark shrinking with its distance. Bookmark presses, swipes and the wheel change the page, optionally through
// page-change animations composed of ratio-driven channels. Runs on the window's threads under the stage lock.

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "framework/displayobj/layouts/CFrameLayout.h"
#include "pokerlib/displayobject/accordion/IGameLabSectionPagesAccordion.h"
#include "pokerlib/displayobject/accordion/SAnimationRatioRangeRecord.h"

namespace ktvpokerlib {

class CGameLabSectionPagesAccordion : public libzarn::CFrameLayout, public IGameLabSectionPagesAccordion {
public:
    // Event data of both: pointer to std::pair<int32, int32> (current page, next current page).
    static constexpr const char* EVENT_PAGE_CHANGE_STARTED = "gamelabsectionpagesaccordion_page_change_started";
    static constexpr const char* EVENT_PAGE_CHANGE_FINISHED = "gamelabsectionpagesaccordion_page_change_finished";

    static std::shared_ptr<CGameLabSectionPagesAccordion> Create();
    static std::shared_ptr<libzarn::IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    // IGameLabSectionPagesAccordion
    int GetCurrentPageIndex() const override { return m_nCurrentPageIndex; }
    // While a change runs the index is kept and applied once it has finished.
    void SetCurrentPageIndex(int index) override;
    int GetNextCurrentPageIndex() const override { return m_nNextCurrentPageIndex; }
    std::shared_ptr<IGameLabSectionPagesAccordionAdapter> GetPagesAdapter() const override { return m_spAdapter; }
    void SetPagesAdapter(const std::shared_ptr<IGameLabSectionPagesAccordionAdapter>& adapter) override;
    // Ignored while a change is armed or running.
    void BrowseToPage(int index, eAccordionAnimationType type) override;

    virtual bool IsStagePointInsideCurrentPageArea(int x, int y);
    virtual bool IsStagePointInsideBookmarkArea(int index, int x, int y);
    virtual int GetBookmarkIndexByStagePoint(int x, int y);
    virtual void ProceedAnimationPageChangeByBookmarkTouchByMainRatio(float ratio, int elapsed);
    virtual void ProceedAnimationPageChangeByBookmarkTouch(float ratio);
    virtual void ProceedAnimationIntermediatePageChangeByBookmarkTouch(float ratio);
    virtual void AnimateChannelByRatioPageChangeByBookmarkTouch(int channel, float ratio);
    virtual void ProceedAnimationPageChangeBySwipeByMainRatio(float ratio);
    virtual void AnimateChannelByRatioPageChangeBySwipe(int channel, float ratio);
    // Refills the list from a vector of {"channel", "range": [start, end], "transition"}; an empty vector keeps it.
    virtual void ReadAnimationRatioRanges(const CKtvVariant* ranges, std::vector<SAnimationRatioRangeRecord>& out);
    virtual void SetupDataForNextIntermediatePageAnimation();

    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    void UpdateFrame(long long elapsedMs) override;
    bool DoesInterceptChildrenTouches() const override { return m_bTouchable; }
    void RequestLayout() override;
    void OnMeasure(int widthSpec, int heightSpec) override;
    void OnLayout(bool changed, int left, int top, int right, int bottom) override;
    bool CanScrollHorizontallyOnTouch(int dx) const override;
    void SetStage(libzarn::IStage* stage) override;
    bool OnLClick(const CKtvVariant& message) override;
    bool OnLClickEnd(const CKtvVariant& message) override;
    bool OnMouseOver(const CKtvVariant& message) override;
    bool OnMouseMove(const CKtvVariant& message) override;
    bool OnMouseLeave(const CKtvVariant& message) override;
    bool OnMouseWheel(const CKtvVariant& message) override;

    // Read-outs for views and tests.
    bool IsAnimationActive() const { return m_bAnimationActive; }
    bool GetCurrentPageInCenter() const { return m_bCurrentPageInCenter; }
    bool GetAnimatePageChange() const { return m_bAnimatePageChange; }
    bool GetSwipeEnabled() const { return m_bSwipeEnabled; }
    float GetBookmarkScaleFactor() const { return m_fBookmarkScaleFactor; }
    int GetBookmarkMargin() const { return m_nBookmarkMargin; }
    int GetDragThreshold() const { return m_nTouchSlop; }
    int GetMeasuredCurrentPageWidth() const { return m_nMeasuredCurrentPageWidth; }
    int GetLargestBookmarkExtent() const { return m_nLargestBookmarkExtent; }
    int GetPagesCount() const { return m_nPagesCount; }
    int GetBookmarkTouchDuration() const { return m_nBookmarkTouchDuration; }
    int GetIntermediateDuration() const { return m_nIntermediateDuration; }
    int GetSwipeDuration() const { return m_nSwipeDuration; }
    float GetMainRatioDivider() const { return m_fMainRatioDivider; }
    int GetTotalBookmarkTouchDuration() const { return m_nTotalBookmarkTouchDuration; }
    int GetPressedBookmarkIndex() const { return m_nPressedBookmarkIndex; }
    const std::vector<SAnimationRatioRangeRecord>& GetBookmarkTouchRanges() const { return m_vecBookmarkTouchRanges; }
    const std::vector<SAnimationRatioRangeRecord>& GetIntermediateRanges() const { return m_vecIntermediateRanges; }
    const std::vector<SAnimationRatioRangeRecord>& GetSwipeRanges() const { return m_vecSwipeRanges; }
    // The object cached for a page (its page or bookmark container), or empty.
    std::shared_ptr<libzarn::IDisplayObject> GetPageObject(int page) const;
    bool IsBookmarkAt(int page) const;

protected:
    CGameLabSectionPagesAccordion();

private:
    struct SPoint {
        int x = 0;
        int y = 0;
    };

    // ---- pages, measure, layout (CGameLabSectionPagesAccordion.cpp)
    void ReadLayoutKeys(const CKtvVariant& definition);
    void ReadAnimationKeys(const CKtvVariant& definition);
    libzarn::TSize<int> StageSize() const;
    bool HasPages() const { return m_spAdapter && m_nPagesCount > 0; }
    bool IsActive() const { return m_bVisible && m_bTouchable && m_bEnabled; }
    void ClearAdapterState();
    void DetachAllChildren();
    std::shared_ptr<libzarn::IDisplayObject> CachedOrObtained(int page, bool bookmark);
    int LeftEdgeOf(int page) const;
    void LayoutBookmarks(int current, int edge, int centreLine, int direction);
    bool StagePointInObject(libzarn::IDisplayObject* object, int x, int y);
    void PostChanged(int page);

    // ---- input (CGameLabSectionPagesAccordionInput.cpp)
    void PressBookmark(int index);
    void RestorePressedBookmark();
    bool MoveWhileDragging(const CKtvVariant& message, int x);
    void DetectSwipe(const CKtvVariant& message, int x, int y);
    bool Hover(const CKtvVariant& message, int x, int y);
    void ArmChange(int target, bool bookmarkTouch);

    // ---- animations (CGameLabSectionPagesAccordionAnimation.cpp)
    void StartChange();
    void StartBookmarkTouchChange();
    void StartSwipeChange();
    std::shared_ptr<libzarn::IDisplayObject> AttachAnimated(int page, bool bookmark, int zOrder);
    void TakeNeighbour(int page, int outgoingWidth);
    void TakeStartPosition(libzarn::IDisplayObject* neighbour, int outgoingWidth);
    float ScaleYAt(int page) const;
    void RunRanges(const std::vector<SAnimationRatioRangeRecord>& ranges, float last, float ratio, bool swipe);
    void FinishBookmarkTouchChange();
    void FinishSwipeChange();
    void CompleteRunningChange();
    void ClearAnimationState();
    void DispatchPageChange(const char* type);
    void AfterFinishing();
    void FrameRelayout();

    // ---- channels (CGameLabSectionPagesAccordionChannels.cpp)
    // The bookmark standing for a page: the current page's own bookmark object, else the cached object.
    libzarn::IDisplayObject* BookmarkObject(int page) const;
    int Half(libzarn::IDisplayObject* object, float scale) const;
    // Re-flows the bookmarks of the pages from first on in steps of step (while they exist) from an edge (towards
    // higher x when up) from the starting scale, each next one f times smaller; the alpha is set too when it is
    // not negative.
    void Reflow(int first, int step, int edge, bool up, float scale, float alpha);
    void PlaceReentering(libzarn::IDisplayObject* object, bool forward, int outgoingWidth);
    void ChannelTouchNeighbour(float r, bool slideUnder);
    void ChannelTouchBeyondNeighbour(float r);
    void ChannelTarget(float r, bool reflowBehind);
    void ChannelTouchReentering(float r);
    void ChannelSwipeRun(float r);
    void ChannelSwipeBehind(float r);

    std::shared_ptr<IGameLabSectionPagesAccordionAdapter> m_spAdapter;
    int m_nCurrentPageIndex = -1;
    int m_nNextCurrentPageIndex = -1;
    bool m_bCurrentPageInCenter = true;
    bool m_bAnimatePageChange = false;
    bool m_bSwipeEnabled = true;
    float m_fBookmarkScaleFactor = 0.95f;
    int m_nBookmarkMargin = 2;
    int m_nBookmarkMarginUnit = 0;
    float m_fBookmarkMarginFraction = 0.0f;
    int m_nMeasuredCurrentPageWidth = 0;
    int m_nLargestBookmarkExtent = 0;
    int m_nPagesCount = 0;
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> m_vecPageObjects;
    std::vector<bool> m_vecBookmarkFlags;
    bool m_bPressInsideCurrentPage = false;
    bool m_bSwipeDetectionStopped = false;
    bool m_bDragging = false;
    bool m_bFlickAllowed = false;
    bool m_bMovingTowardsLowerX = false;
    int m_nPressX = 0;
    int m_nLastX = 0;
    int m_nPressY = 0;
    long long m_llPressTimeMs = 0;
    int m_nPressedBookmarkIndex = -1;
    float m_fRememberedBookmarkScale = 1.0f;
    std::weak_ptr<libzarn::IDisplayObject> m_wpHoveredChild;
    std::weak_ptr<libzarn::IDisplayObject> m_wpPressedChild;
    bool m_bLayoutRequestedDuringAnimation = false;
    // A SetCurrentPageIndex that came while a change ran, applied when it has finished (-1: none).
    int m_nDeferredCurrentPageIndex = -1;
    int m_nLastMeasureWidthSpec = 0;
    int m_nLastMeasureHeightSpec = 0;

    // Animation state.
    bool m_bAnimationActive = false;
    bool m_bKindBookmarkTouch = false;
    bool m_bKindSwipe = false;
    bool m_bArmedByBookmarkRelease = false;
    bool m_bStarted = false;
    long long m_llElapsed = 0;
    int m_nBookmarkTouchDuration = 1000;
    int m_nIntermediateDuration = 150;
    float m_fMainRatioDivider = 0.5f;
    int m_nTotalBookmarkTouchDuration = 1000;
    int m_nSwipeDuration = 1000;
    std::vector<SAnimationRatioRangeRecord> m_vecBookmarkTouchRanges;
    std::vector<SAnimationRatioRangeRecord> m_vecIntermediateRanges;
    std::vector<SAnimationRatioRangeRecord> m_vecSwipeRanges;
    float m_fLastMainRatio = 0.0f;
    float m_fLastIntermediateRatio = 0.0f;
    std::shared_ptr<libzarn::IDisplayObject> m_spTargetPage;
    std::shared_ptr<libzarn::IDisplayObject> m_spCurrentPage;
    std::shared_ptr<libzarn::IDisplayObject> m_spCurrentBookmark;
    int m_nStepPageIndex = -1;
    int m_nLastCompletedIntermediateStep = -1;
    std::shared_ptr<libzarn::IDisplayObject> m_spOutgoingPage;
    std::shared_ptr<libzarn::IDisplayObject> m_spIncomingPage;
    std::vector<std::shared_ptr<libzarn::IDisplayObject>> m_vecIntermediatePages;
    SPoint m_ptPagePosition;
    SPoint m_ptStartPosition;
    SPoint m_ptDestination;
    SPoint m_ptNeighbourPosition;
    int m_nNeighbourExtent = 0;
    int m_nReenteringWidth = 0;
    float m_fSecondNeighbourScale = 1.0f;
    // Positions x of the swipe's run of bookmarks (c + s up to t) when the change started.
    std::vector<int> m_vecSwipeRunStartX;
    // The snapshot's current and target pages (the indices as they stood when the change started).
    int m_nAnimCurrent = -1;
    int m_nAnimTarget = -1;
};

} // namespace ktvpokerlib
