/*
 * Adapts the emotion widget to the interface the seats use, passing arguments and results through
 * and keeping no state beyond the widget. Create has to succeed before ShowEmotion can show
 * anything, and the two orientation calls belong together: the first clears the old stage's
 * objects, the second rebuilds the emote on the new stage.
 */
#include "pokerlib/table/emote/CKtvPokerTableSeatEmotionWidgetView.h"

#include "pokerlib/table/emote/CKtvPokerTablePlayerEmotionWidget.h"

namespace ktvpokerlib {

// Made here and never replaced, so the methods below use the widget without a null test.
CKtvPokerTableSeatEmotionWidgetView::CKtvPokerTableSeatEmotionWidgetView()
    : m_spWidget(std::make_shared<CKtvPokerTablePlayerEmotionWidget>())
{
}

CKtvPokerTableSeatEmotionWidgetView::~CKtvPokerTableSeatEmotionWidgetView() = default;

bool CKtvPokerTableSeatEmotionWidgetView::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                                 CKtvObject* pDefinitions)
{
    return m_spWidget->Create(spContainer, pDefinitions);
}

void CKtvPokerTableSeatEmotionWidgetView::SetPlayerHorzMirroredView(bool bMirrored)
{
    m_spWidget->SetPlayerHorzMirroredView(bMirrored);
}

bool CKtvPokerTableSeatEmotionWidgetView::ShowEmotion(int32_t nAssetId, int32_t nShowTimeSeconds)
{
    return m_spWidget->ShowEmotion(nAssetId, nShowTimeSeconds);
}

void CKtvPokerTableSeatEmotionWidgetView::Show(bool bShow)
{
    // The widget's result, which tells whether something was hidden, is dropped because this
    // interface returns nothing.
    m_spWidget->Show(bShow);
}

void CKtvPokerTableSeatEmotionWidgetView::OnBeforeOrientationChanged(int nOrientation)
{
    m_spWidget->OnBeforeOrientationChanged(static_cast<CKtvPokerTablePlayerEmotionWidget::Orientation>(nOrientation));
}

void CKtvPokerTableSeatEmotionWidgetView::OnOrientationChanged(int nOrientation, libzarn::IStage* pStage)
{
    m_spWidget->OnOrientationChanged(static_cast<CKtvPokerTablePlayerEmotionWidget::Orientation>(nOrientation),
                                     pStage);
}

int CKtvPokerTableSeatEmotionWidgetView::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& value)
{
    return m_spWidget->OnMessage(pTarget, nId, value);
}

void CKtvPokerTableSeatEmotionWidgetView::Install()
{
    // The table argument is not used; each call makes a view with a widget of its own.
    SetFactory([](IKtvPokerTable*) { return std::make_unique<CKtvPokerTableSeatEmotionWidgetView>(); });
}

} // namespace ktvpokerlib
