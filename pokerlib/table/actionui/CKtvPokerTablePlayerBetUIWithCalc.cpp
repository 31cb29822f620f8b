/*
 * Adds a keypad to the bet control. A click on the open button creates the calculator view on
 * first use, gives it the current limits and shows it. The view answers with messages handled in
 * OnMessage: shown and hidden switch the step and quick-bet buttons off and on, and an entered
 * amount becomes the bet value. The keypad works in round totals while this control works in
 * amounts on top of m_llMot, so m_llMot is added on the way out and subtracted on the way back.
 */
#include "pokerlib/table/actionui/CKtvPokerTablePlayerBetUIWithCalc.h"

#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/actionui/CKtvPokerTablePlayerEnterBetCalculatorView.h"

namespace ktvpokerlib {

CKtvPokerTablePlayerBetUIWithCalc::CKtvPokerTablePlayerBetUIWithCalc(IKtvPokerTable* pTable,
                                                                     CKtvPokerTablePlayerActionUI* pPanel)
    : CKtvPokerTablePlayerBetUI(pTable, pPanel)
{
}

// Defined here, where the calculator view is a complete type, because the header only
// forward-declares it and the unique_ptr member must be able to delete it.
CKtvPokerTablePlayerBetUIWithCalc::~CKtvPokerTablePlayerBetUIWithCalc() = default;

CKtvPokerTablePlayerBetUI::__SDisplayObjectsSet__* CKtvPokerTablePlayerBetUIWithCalc::CreateDisplayObjectsSet()
{
    // The base set has a virtual destructor, so this larger set can be deleted through the base
    // pointer that is returned.
    return new __SDisplayObjectsSetWithCalc__();
}

void CKtvPokerTablePlayerBetUIWithCalc::AssignAdditionalObjects(libzarn::IStage* pStage, __SDisplayObjectsSet__* pSet)
{
    auto* pCalcSet = dynamic_cast<__SDisplayObjectsSetWithCalc__*>(pSet);
    // A button already found is kept, while one that was missing is looked up again at the next
    // call.
    if (!pStage || !pCalcSet || !pCalcSet->spContainer || pCalcSet->spOpenCalculator)
        return;
    pCalcSet->spOpenCalculator = pStage->GetDisplayObjectPtr(Str("betButtonOpenCalculator"), pSet->spContainer.get());
}

CKtvPokerTablePlayerBetUI::ObjectPtr CKtvPokerTablePlayerBetUIWithCalc::OpenButton() const
{
    // m_pSet has the base type and may be null; the cast then gives null and the caller sees no
    // button.
    const auto* pCalcSet = dynamic_cast<const __SDisplayObjectsSetWithCalc__*>(m_pSet);
    return pCalcSet ? pCalcSet->spOpenCalculator : nullptr;
}

void CKtvPokerTablePlayerBetUIWithCalc::ActivateBetButtons(bool bActivate)
{
    if (!m_pSet)
        return;
    for (const ObjectPtr& spButton : {m_pSet->spMinus, m_pSet->spPlus, m_pSet->spReset})
        if (spButton)
            spButton->SetVisible(bActivate);
    for (const ObjectPtr& spButton : m_pSet->vecQuickButtons)
        if (spButton)
            spButton->SetVisible(bActivate);
}

void CKtvPokerTablePlayerBetUIWithCalc::OpenCalculator()
{
    if (!m_pStage)
        return;
    if (!m_upCalculator) {
        const CKtvVariant* pId = dbread::Find(m_varCreationParams, "calculatorViewContainerId");
        const std::string strId = pId ? std::string(dbread::String(pId).c_str()) : DEFAULT_CALCULATOR_CONTAINER;
        auto upView = std::make_unique<CKtvPokerTablePlayerEnterBetCalculatorView>(m_pTable);
        // The view is kept only once Create succeeds. When the container is missing,
        // m_upCalculator stays empty and the next click tries again.
        if (!upView->Create(m_pStage->GetDisplayObjectPtr(strId), nullptr))
            return;
        m_upCalculator = std::move(upView);
    }
    // The keypad composes the round total: the active limits (the slider's when there is one) plus the hero's
    // round contribution.
    m_upCalculator->SetLimits(CKtvPokerTableBetAmounts::SaturatingAdd(GetMin(), m_llMot),
                              CKtvPokerTableBetAmounts::SaturatingAdd(GetMax(), m_llMot), m_llStep);
    // The limits must be set before this call, because showing the view builds its input context
    // from them.
    m_upCalculator->Show(true);
}

int CKtvPokerTablePlayerBetUIWithCalc::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant& payload)
{
    if (!pTarget || !m_pStage || !m_pSet || !m_bVisible)
        return -1;
    switch (nId) {
    case libzarn::ZRM_LCLICK_END:
        if (const ObjectPtr spOpen = OpenButton(); spOpen && spOpen.get() == pTarget) {
            OpenCalculator();
            return 0;
        }
        break;
    case ZRM_KTVPOKERLIB_BET_CALCULATOR_VIEW_SHOWN:
        ActivateBetButtons(false);
        return 0;
    case ZRM_KTVPOKERLIB_BET_CALCULATOR_VIEW_HIDDEN:
        ActivateBetButtons(true);
        return 0;
    case ZRM_KTVPOKERLIB_BET_CALC_VALUE_ENTERED:
        m_bTyped = false;
        // The entered amount is a round total. With m_llMot 20 and limits 40 to 500 the keypad
        // gets 60 to 520, and an entered 100 sets a bet of 80 here.
        SetBetValue(CKtvPokerTableBetAmounts::SaturatingSub(dbread::Int64(&payload), m_llMot));
        ActivateBetButtons(true);
        return 0;
    default:
        break;
    }
    // The keypad sees the remaining messages before the base control. It returns 0 just for a
    // click on one of its own keys, so other clicks still reach the slider, buttons and input.
    if (m_upCalculator && m_upCalculator->OnMessage(pTarget, nId, payload) == 0)
        return 0;
    return CKtvPokerTablePlayerBetUI::OnMessage(pTarget, nId, payload);
}

bool CKtvPokerTablePlayerBetUIWithCalc::Show(bool bShow)
{
    if (!m_pStage)
        return false;
    m_pStage->Lock();
    const bool bChanged = CKtvPokerTablePlayerBetUI::Show(bShow);
    // The buttons are restored on showing because OnMessage drops the keypad's hidden message
    // while this control is not visible. Hiding this control also closes the keypad, so that it
    // does not stay open without its owner.
    if (bChanged && bShow)
        ActivateBetButtons(true);
    else if (bChanged && m_upCalculator)
        m_upCalculator->Show(false);
    m_pStage->Unlock();
    return bChanged;
}

void CKtvPokerTablePlayerBetUIWithCalc::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    if (m_upCalculator)
        m_upCalculator->OnBeforeOrientationChanged(eOrientation);
    CKtvPokerTablePlayerBetUI::OnBeforeOrientationChanged(eOrientation);
}

void CKtvPokerTablePlayerBetUIWithCalc::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                             libzarn::IStage* pStage)
{
    CKtvPokerTablePlayerBetUI::OnOrientationChanged(eOrientation, pStage);
    if (m_upCalculator)
        m_upCalculator->OnOrientationChanged(eOrientation, pStage);
    // Button objects are held per stage, so their visibility has to be applied again after a turn
    // of the device: hidden while the keypad is open, visible otherwise.
    if (m_bVisible)
        ActivateBetButtons(!m_upCalculator || !m_upCalculator->GetVisible());
}

} // namespace ktvpokerlib
