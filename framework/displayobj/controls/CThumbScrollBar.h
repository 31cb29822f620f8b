#pragma once
// A scroll bar drawn from two objects of its definition, a track and a thumb sized to the page: the user drags
// the thumb (at most one step per frame) or clicks the track beside it to page, and every change the user makes
// is reported by "scrollbar.pos_changed". The track and thumb take the bar as parent but are not its children.

#include <list>
#include <memory>

#include "framework/displayobj/layouts/CFrameLayout.h"
#include "framework/displayobj/controls/IScrollBar.h"

namespace libzarn {

class CThumbScrollBar : public CFrameLayout, public IScrollBar {
public:
    static std::shared_ptr<CThumbScrollBar> Create();
    static std::shared_ptr<IDisplayObject> CreateWithInit(const CKtvVariant& definition);

    eScrollBarOrientation GetOrientation() const override { return m_eOrientation; }
    void SetOrientation(eScrollBarOrientation orientation) override { m_eOrientation = orientation; }
    int GetMinimumPosition() const override { return m_nMinimumPosition; }
    void SetMinimumPosition(int position) override;
    int GetMaximumPosition() const override { return m_nMaximumPosition; }
    void SetMaximumPosition(int position) override;
    int GetCurrentPosition() const override { return m_nCurrentPosition; }
    void SetCurrentPosition(int position) override;
    int GetStepValue() const override { return m_nStepValue; }
    void SetStepValue(int step) override;
    int GetPageValue() const override { return m_nPageValue; }
    void SetPageValue(int page) override;

    virtual void MeasureThumb(int width, int height);
    virtual void LayoutThumb();
    // Moves the thumb by the pointer's travel from the drag anchor and answers the position it shows.
    virtual int CalculateNewScrollPosByCoordinates(int x, int y, bool fire);
    virtual void FirePositionChangedEvent();
    virtual void HandleMouseMoveMessageData(const CKtvVariant& message);

    void SetPropertiesAsVariant(const CKtvVariant& definition) override;
    void* QueryInterface(eDisplayObjectInterfaces id) override;
    void OnLayout(bool changed, int left, int top, int right, int bottom) override;
    void OnMeasure(int widthSpec, int heightSpec) override;
    void UpdateFrame(long long elapsedMs) override;
    void Render(CRenderSupport* support, float parentAlpha) override;
    bool OnLClick(const CKtvVariant& message) override;
    bool OnLClickEnd(const CKtvVariant& message) override;
    bool OnMouseMove(const CKtvVariant& message) override;
    void SetStage(IStage* stage) override;

    const std::shared_ptr<IDisplayObject>& GetTrack() const { return m_spTrack; }
    const std::shared_ptr<IDisplayObject>& GetThumb() const { return m_spThumb; }
    void SetTrack(const std::shared_ptr<IDisplayObject>& track);
    void SetThumb(const std::shared_ptr<IDisplayObject>& thumb);
    bool IsThumbDragging() const { return m_bThumbDragging; }

protected:
    CThumbScrollBar();

private:
    bool IsVertical() const { return m_eOrientation == SCROLL_BAR_VERTICAL; }
    // The message's stage point in the bar's coordinates.
    TPoint<int> BarPoint(const CKtvVariant& message);
    void Adopt(const std::shared_ptr<IDisplayObject>& part);
    void RemeasureAndLayoutThumb();

    eScrollBarOrientation m_eOrientation = SCROLL_BAR_VERTICAL;
    int m_nMinimumPosition = 0;
    int m_nMaximumPosition = 0;
    int m_nCurrentPosition = 0;
    int m_nStepValue = 1;
    int m_nPageValue = 3;
    std::shared_ptr<IDisplayObject> m_spTrack;
    std::shared_ptr<IDisplayObject> m_spThumb;
    bool m_bUseExtendedTouchArea = false;
    bool m_bThumbDragging = false;
    int m_nDragAnchorX = 0;
    int m_nDragAnchorY = 0;
    TRect<int> m_rcThumb;
    std::list<CKtvVariant> m_lstPendingMoves;
};

} // namespace libzarn
