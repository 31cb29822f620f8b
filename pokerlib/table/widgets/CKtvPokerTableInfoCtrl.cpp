/*
 * Writes the current and previous hand ids, the game type and the stakes into the text fields of a
 * table. The values live in the control, while the display objects are cached per stage, so
 * ShowData can redraw everything after a change of stage. Hand ids arrive through an event of the
 * table state, the game type is read from that state, and the stakes are handed in by the caller.
 * Each change ends in ShowData, under a stage lock except in Create.
 */
#include "pokerlib/table/widgets/CKtvPokerTableInfoCtrl.h"

#include <string>

#include "framework/app/CBoss.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/DisplayObjectInterfaces.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/text/ITextField.h"
#include "framework/events/CEventListener.h"
#include "framework/events/IEvent.h"
#include "framework/stage/IStage.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

namespace {

// Gives null for a missing object, which is why ShowData tests each text field before writing to
// it.
libzarn::ITextField* TextOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return spObject ? static_cast<libzarn::ITextField*>(
                          spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                    : nullptr;
}

} // namespace

// Without a localizer the control still works: Text then returns the key itself.
CKtvPokerTableInfoCtrl::CKtvPokerTableInfoCtrl(IKtvPokerTable* pTable) : m_pTable(pTable)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLangLocalizer = pBoss->GetLangLocalizer(nullptr);
}

// The state holds its listeners weakly: the listener goes with the control, whichever of the two outlives the other.
CKtvPokerTableInfoCtrl::~CKtvPokerTableInfoCtrl() = default;

// Needs a container that is already on a stage. The first ShowData fills the fields before any
// hand event arrives, and the listener is attached to the state the table has at this moment.
bool CKtvPokerTableInfoCtrl::Create(const ObjectPtr& spContainer, CKtvObject*)
{
    libzarn::IStage* pStage = spContainer ? spContainer->GetStage() : nullptr;
    if (!pStage)
        return false;
    AssignObjects(pStage);
    m_pStage = pStage;
    ShowData();
    m_spHandListener = libzarn::CEventListener::Create(Str(CKtvPokerDataTableState::EVENT_HAND_CHANGED),
                                                       [this](libzarn::IEvent* pEvent) { OnHandChanged(pEvent); });
    if (CKtvPokerDataTableState* pState = m_pTable ? m_pTable->GetCurrentTableState() : nullptr)
        pState->AddEventListener(m_spHandListener);
    return true;
}

int CKtvPokerTableInfoCtrl::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    if (!m_pStage || !m_pSet)
        return MESSAGE_PASSED_ON;
    // Only messages without a target object lead to a redraw. They are passed on as well, so that
    // other receivers still get them.
    if (!pTarget && (nId == libzarn::ZRM_LANGUAGE_CHANGED || nId == ZRM_KTVPOKERLIB_TABLE_MODULE_READY ||
                     nId == ZRM_KTVPOKERLIB_TABLE_MODULE_DESTROYED))
        RefreshLocked();
    return MESSAGE_PASSED_ON;
}

void CKtvPokerTableInfoCtrl::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    {
        // The lock takes the new stage directly, because m_pStage still holds the old one until
        // the block has ended and the lock is released.
        CKtvStageLock lock(pStage);
        AssignObjects(pStage);
        ShowData();
    }
    m_pStage = pStage;
}

void CKtvPokerTableInfoCtrl::SetGameStakeText(const Str& strText)
{
    m_strGameStake = strText;
    RefreshLocked();
}

void CKtvPokerTableInfoCtrl::ResetGameInfo()
{
    // Zero stands for "no hand". Clearing both ids keeps OnHandChanged from moving a hand of the
    // old game into the previous field, and the emptied game type makes ShowGameType read it from
    // the state again.
    m_uCurrentHandId = 0;
    m_uPreviousHandId = 0;
    m_strGameType.clear();
    m_strGameStake.clear();
    RefreshLocked();
}

void CKtvPokerTableInfoCtrl::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapDisplaySets[pStage];
    if (!upSet)
        upSet = std::make_unique<__SDisplayObjectsSet__>();
    __SDisplayObjectsSet__& set = *upSet;
    // The current hand object marks a set as filled. If the stage has none, the whole lookup is
    // repeated at the next call for that stage.
    if (!set.spCurrentHand) {
        set.spCurrentHand = pStage->GetDisplayObjectPtr(std::string("textCurrentHandId"));
        set.pCurrentHandText = TextOf(set.spCurrentHand);
        set.spPreviousHand = pStage->GetDisplayObjectPtr(std::string("textPreviousHandId"));
        set.pPreviousHandText = TextOf(set.spPreviousHand);
        set.spOpenReplayerButton = pStage->GetDisplayObjectPtr(std::string("buttonOpenReplayerTable"));
        set.pGameTypeText = TextOf(pStage->GetDisplayObjectPtr(std::string("textGameTypeInfo")));
        set.pGameStakeText = TextOf(pStage->GetDisplayObjectPtr(std::string("textGameStakeInfo")));
    }
    m_pSet = &set;
}

void CKtvPokerTableInfoCtrl::OnHandChanged(libzarn::IEvent* pEvent)
{
    CKtvPokerDataTableState* pState = m_pTable ? m_pTable->GetCurrentTableState() : nullptr;
    // Events from a state that is no longer the table's current one are ignored.
    if (!pEvent || !pState || pEvent->GetTarget() != pState)
        return;
    // With 100 as the current hand, a change to 101 moves 100 to previous. If the state then
    // reports 0, previous becomes 101 and stays so when hand 102 starts, because a zero is not
    // carried over.
    if (m_uCurrentHandId != 0)
        m_uPreviousHandId = m_uCurrentHandId;
    m_uCurrentHandId = pState->GetHandID();
    RefreshLocked();
}

void CKtvPokerTableInfoCtrl::RefreshLocked()
{
    CKtvStageLock lock(m_pStage);
    ShowData();
}

CKtvPokerTableInfoCtrl::Str CKtvPokerTableInfoCtrl::Text(const char* pszKey) const
{
    return m_pLangLocalizer ? m_pLangLocalizer->GetText(Str(pszKey), true) : Str(pszKey);
}

void CKtvPokerTableInfoCtrl::ShowData()
{
    if (!m_pSet)
        return;
    __SDisplayObjectsSet__& set = *m_pSet;
    // Stays empty when there is no hand, so the field is cleared as well as hidden. The id follows
    // the localized label directly, so any space between them has to come from the label.
    Str strCurrent;
    if (m_uCurrentHandId != 0 && set.pCurrentHandText)
        strCurrent = Text("table.handId.hand") + Str(std::to_string(m_uCurrentHandId));
    if (set.pCurrentHandText)
        set.pCurrentHandText->SetText(strCurrent);
    if (set.spCurrentHand)
        set.spCurrentHand->SetVisible(m_uCurrentHandId != 0);
    // A replayer table does not show a previous hand, even when an id is known.
    const bool bPrevious = m_uPreviousHandId != 0 && !(m_pTable && m_pTable->IsReplayerTable());
    if (set.pPreviousHandText)
        set.pPreviousHandText->SetText(bPrevious ? Text("table.handId.previous") +
                                                       Str(std::to_string(m_uPreviousHandId))
                                                 : Str());
    if (set.spPreviousHand)
        set.spPreviousHand->SetVisible(bPrevious);
    // Opening the previous hand in the replayer comes with the hand history's replayer: its button stays hidden.
    if (set.spOpenReplayerButton)
        set.spOpenReplayerButton->SetVisible(false);
    ShowGameType();
    if (set.pGameTypeText)
        set.pGameTypeText->SetText(m_strGameType);
    if (set.pGameStakeText)
        set.pGameStakeText->SetText(m_strGameStake);
}

void CKtvPokerTableInfoCtrl::ShowGameType()
{
    CKtvPokerDataTableState* pState = m_pTable ? m_pTable->GetCurrentTableState() : nullptr;
    if (!m_strGameType.empty() || !pState)
        return;
    const int32_t nType = pState->GetGameType();
    // The variant is tested before the type: variant 2 with type 1 gives the Omaha text and with
    // any other type the Texas text. Under other variants a type besides 0 and 1 leaves the text
    // empty, so the next ShowData asks the state again.
    if (pState->GetGameVariant() == 2)
        m_strGameType = Text(nType == 1 ? "common.variant.vortanOmaha" : "common.variant.vortanTexas");
    else if (nType == 1)
        m_strGameType = Text("table.gameType.omaha");
    else if (nType == 0)
        m_strGameType = Text("table.gameType.texas");
}

} // namespace ktvpokerlib
