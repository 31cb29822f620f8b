// The tournament table's one-shot wait for the modal stage's next layout pass after the break counter shows during
// a hand: the counter's bounds are known only once it was laid out, and then its transparency over the seats is
// decided again.

#include "pokerlib/table/mtt/CMttPokerTableLibBase.h"

#include <atomic>

#include "framework/events/CEvent.h"
#include "framework/events/CEventDispatcher.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "pokerlib/table/mtt/MttTableMessageIds.h"
#include "pokerlib/table/tournament/CKtvPokerMttBreakSimplePopup.h"

namespace ktvpokerlib {

void CMttPokerTableLibBase::AddBreakLayoutListener(libzarn::IStage* pStage)
{
    DropBreakLayoutListener();
    auto* pDispatcher = dynamic_cast<libzarn::CEventDispatcher*>(pStage);
    if (!pDispatcher)
        return;
    // The stage dispatches inside its layout pass (the render thread, under its lock): the listener only posts,
    // once, and the table's own message drops it and does the work.
    auto spFired = std::make_shared<std::atomic<bool>>(false);
    CKtvLifeToken::Weak wpToken = m_mttLifeToken.GetWeak();
    m_spBreakLayoutListener = libzarn::CEventListener::Create(
        libzarn::CEvent::EVENT_STAGE_LAYOUT_RECALCULATED, [this, wpToken, spFired](libzarn::IEvent*) {
            if (!spFired->exchange(true))
                wpToken.RunIfAlive(
                    [&] { PostToMainStage(ZRM_KTVPOKERLIB_MTT_INTERNAL_BREAK_LAYOUT_DONE, CKtvVariant()); });
        });
    m_pBreakLayoutStage = pStage;
    pDispatcher->AddEventListener(m_spBreakLayoutListener);
    // A pass is asked for: showing the counter alone may bring none.
    pStage->RequestLayout();
}

void CMttPokerTableLibBase::DropBreakLayoutListener()
{
    if (m_spBreakLayoutListener)
        if (auto* pDispatcher = dynamic_cast<libzarn::CEventDispatcher*>(m_pBreakLayoutStage))
            pDispatcher->RemoveEventListener(m_spBreakLayoutListener);
    m_spBreakLayoutListener.reset();
    m_pBreakLayoutStage = nullptr;
}

void CMttPokerTableLibBase::OnBreakLayoutDone()
{
    if (!m_spBreakLayoutListener)
        return;
    DropBreakLayoutListener();
    UpdateRealVisibilityOfTheBreakSimplePopup();
}

void CMttPokerTableLibBase::OnOrientationChangedModalStageObjects(eDeviceOrientation eOrientation,
                                                                  libzarn::IStage* pStage)
{
    CKtvPokerTableBase::OnOrientationChangedModalStageObjects(eOrientation, pStage);
    if (m_break.bDuringHand && m_spBreakSimplePopup && m_spBreakSimplePopup->GetVisible())
        AddBreakLayoutListener(pStage);
}

} // namespace ktvpokerlib
