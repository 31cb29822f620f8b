#pragma once
// The seats' emote view made of the emotion widget: every call goes to one widget of its own, made when the seat
// first needs an emote. Install makes it the view every seat makes from then on.

#include <memory>

#include "pokerlib/table/seats/IKtvPokerTableSeatEmotionView.h"

namespace ktvpokerlib {

class CKtvPokerTablePlayerEmotionWidget;

class CKtvPokerTableSeatEmotionWidgetView : public IKtvPokerTableSeatEmotionView {
public:
    CKtvPokerTableSeatEmotionWidgetView();
    ~CKtvPokerTableSeatEmotionWidgetView() override;

    bool Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer, CKtvObject* pDefinitions) override;
    void SetPlayerHorzMirroredView(bool bMirrored) override;
    bool ShowEmotion(int32_t nAssetId, int32_t nShowTimeSeconds) override;
    void Show(bool bShow) override;
    void OnBeforeOrientationChanged(int nOrientation) override;
    void OnOrientationChanged(int nOrientation, libzarn::IStage* pStage) override;
    int OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& value) override;

    // The seats' factory from now on makes this view.
    static void Install();
    const CKtvPokerTablePlayerEmotionWidget* GetWidget() const { return m_spWidget.get(); }

private:
    std::shared_ptr<CKtvPokerTablePlayerEmotionWidget> m_spWidget;
};

} // namespace ktvpokerlib
