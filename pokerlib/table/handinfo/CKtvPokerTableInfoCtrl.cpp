/*
 * Shows the current and previous hand ids, the game type and the stake of a table, with a button
 * that opens the previous hand in a replayer. A hand event from the table state moves the ids in
 * OnHandChanged, and ShowData then writes the labels and the visibility from the members. The
 * display objects are looked up per stage and m_pSet points to those in use. Create has to come
 * first, and ResetGameInfo has to follow when the table gets a new state, since the listener is
 * tied to one state.
 */
#include "pokerlib/table/handinfo/CKtvPokerTableInfoCtrl.h"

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
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBHandHistoryTable.h"
#include "pokerlib/table/IKtvPokerAppOneWindowModeManager.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

namespace {

// The result owns nothing and is null for a missing object, so ShowData tests these pointers
// before use.
libzarn::ITextField* TextOf(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    return spObject ? static_cast<libzarn::ITextField*>(
                          spObject->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_TEXT_FIELD))
                    : nullptr;
}

} // namespace

CKtvPokerTableInfoCtrl::CKtvPokerTableInfoCtrl(IKtvPokerTable* pTable) : m_pTable(pTable)
{
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        m_pLangLocalizer = pBoss->GetLangLocalizer(nullptr);
    m_pHandHistoryTable =
        viewlookups::QueryTable<IKtvPokerDBHandHistoryTable>(CKtvPokerLibApplicationFactory::GetAppDatabase());
    m_spOneWindowModeManager = CKtvPokerLibApplicationFactory::GetAppOneWindowModeManager();
}

// The state holds its listeners weakly: the listener goes with the control, whichever of the two outlives the other.
CKtvPokerTableInfoCtrl::~CKtvPokerTableInfoCtrl() = default;

bool CKtvPokerTableInfoCtrl::Create(const ObjectPtr& spContainer, CKtvObject*)
{
    libzarn::IStage* pStage = spContainer ? spContainer->GetStage() : nullptr;
    if (!pStage)
        return false;
    // Has to precede ShowData, which does nothing while m_pSet is null.
    AssignObjects(pStage);
    m_pStage = pStage;
    ShowData();
    ListenToCurrentState();
    return true;
}

// A fresh listener on the table's current state: the table makes a new state at each load, and the state holds its
// listeners weakly, so the one on a replaced state ends with the old listener.
void CKtvPokerTableInfoCtrl::ListenToCurrentState()
{
    // The callback holds a plain pointer to this control, so no one else may keep the listener
    // alive beyond the control's life.
    m_spHandListener = libzarn::CEventListener::Create(Str(CKtvPokerDataTableState::EVENT_HAND_CHANGED),
                                                       [this](libzarn::IEvent* pEvent) { OnHandChanged(pEvent); });
    if (CKtvPokerDataTableState* pState = m_pTable ? m_pTable->GetCurrentTableState() : nullptr)
        pState->AddEventListener(m_spHandListener);
}

int CKtvPokerTableInfoCtrl::OnMessage(libzarn::IDisplayObject* pTarget, int nId, const CKtvVariant&)
{
    if (!m_pStage || !m_pSet)
        return MESSAGE_PASSED_ON;
    // Only messages without a target refresh the labels. ShowData asks for the number of opened
    // games again, so the replayer button can follow tables that open or close. The message still
    // goes on to others.
    if (!pTarget && (nId == libzarn::ZRM_LANGUAGE_CHANGED || nId == ZRM_KTVPOKERLIB_TABLE_MODULE_READY ||
                     nId == ZRM_KTVPOKERLIB_TABLE_MODULE_DESTROYED))
        RefreshLocked();
    // Testing pTarget first keeps a message without a target from matching a stage that has no
    // replayer button, where both pointers would be null.
    if (nId == libzarn::ZRM_LCLICK_END && pTarget && pTarget == m_pSet->spOpenReplayerButton.get()) {
        OpenReplayer();
        return 0;
    }
    return MESSAGE_PASSED_ON;
}

void CKtvPokerTableInfoCtrl::OpenReplayer()
{
    // Hand id 0 means there is no previous hand, so there is nothing to open.
    if (m_uPreviousHandId == 0 || !m_pTable)
        return;
    const IKtvPokerTable::CPokerTableParameters params = m_pTable->GetTableParameters();
    CKtvVariant::VariantMap map;
    map["handId"] = std::make_shared<CKtvVariant>(static_cast<unsigned long long>(m_uPreviousHandId));
    // The prefix sets the replayer's instance apart from this table's own: "t5" becomes "rpt5".
    map["instanceId"] = std::make_shared<CKtvVariant>(Str("rp") + m_pTable->GetTableInstance());
    map["sngTournamentId"] = std::make_shared<CKtvVariant>(static_cast<unsigned long long>(params.m_uSngTournamentId));
    map["mttTournamentId"] = std::make_shared<CKtvVariant>(static_cast<unsigned long long>(params.m_uTournamentId));
    map["cashgameId"] = std::make_shared<CKtvVariant>(static_cast<int>(params.m_nCashGameId));
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(ZRM_KTVPOKERLIB_OPEN_REPLAYER_TABLE, CKtvVariant(std::move(map)));
}

void CKtvPokerTableInfoCtrl::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation, libzarn::IStage* pStage)
{
    {
        // Locks the stage passed in, not m_pStage, which still names the former one until the end
        // of this method. The inner block ends the lock before the member changes.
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
    m_uCurrentHandId = 0;
    m_uPreviousHandId = 0;
    // ShowGameType fills the type only while it is empty, so clearing it makes the next refresh
    // read it from the new state.
    m_strGameType.clear();
    m_strGameStake.clear();
    // Reads the table's current state, so the new state must already be in place when this method
    // is called.
    ListenToCurrentState();
    RefreshLocked();
}

void CKtvPokerTableInfoCtrl::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return;
    // Each stage gets its own set, made at its first use. The sets live on the heap, so m_pSet
    // stays valid when the map grows.
    std::unique_ptr<__SDisplayObjectsSet__>& upSet = m_mapDisplaySets[pStage];
    if (!upSet)
        upSet = std::make_unique<__SDisplayObjectsSet__>();
    __SDisplayObjectsSet__& set = *upSet;
    // The current hand object marks the set as filled. On a stage without "textCurrentHandId" the
    // lookups are repeated at each call.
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
    // An event from a state the table has since replaced is ignored, so an old hand can't
    // overwrite the ids.
    if (!pEvent || !pState || pEvent->GetTarget() != pState)
        return;
    // The same hand announced again (a re-sent greeting after a reconnection) moves nothing.
    const uint64_t uHand = pState->GetHandID();
    if (uHand == m_uCurrentHandId)
        return;
    // The unset id 0 never becomes the previous hand. Hand 101 leaves the previous id at 0, and
    // hand 102 then makes it 101. If the id drops to 0 in between, 101 is still kept as the
    // previous one.
    if (m_uCurrentHandId != 0)
        m_uPreviousHandId = m_uCurrentHandId;
    m_uCurrentHandId = uHand;
    RefreshLocked();
}

void CKtvPokerTableInfoCtrl::RefreshLocked()
{
    // The lock spans the whole of ShowData, so a caller that changed a member needs none of its
    // own.
    CKtvStageLock lock(m_pStage);
    ShowData();
}

CKtvPokerTableInfoCtrl::Str CKtvPokerTableInfoCtrl::Text(const char* pszKey) const
{
    // Without a localizer the key itself is shown in place of a translation.
    return m_pLangLocalizer ? m_pLangLocalizer->GetText(Str(pszKey), true) : Str(pszKey);
}

void CKtvPokerTableInfoCtrl::ShowData()
{
    if (!m_pSet)
        return;
    __SDisplayObjectsSet__& set = *m_pSet;
    // Stays empty when there is no hand, and is written all the same so that an earlier id is
    // erased.
    Str strCurrent;
    if (m_uCurrentHandId != 0 && set.pCurrentHandText)
        strCurrent = Text("table.handId.hand") + Str(std::to_string(m_uCurrentHandId));
    if (set.pCurrentHandText)
        set.pCurrentHandText->SetText(strCurrent);
    if (set.spCurrentHand)
        set.spCurrentHand->SetVisible(m_uCurrentHandId != 0);
    // Replayer and spectating tables show no previous hand, even when an id is known; without a
    // table the id alone decides.
    const bool bPrevious =
        m_uPreviousHandId != 0 && !(m_pTable && (m_pTable->IsReplayerTable() || m_pTable->IsSpectatingTable()));
    if (set.pPreviousHandText)
        set.pPreviousHandText->SetText(bPrevious ? Text("table.handId.previous") +
                                                       Str(std::to_string(m_uPreviousHandId))
                                                 : Str());
    if (set.spPreviousHand)
        set.spPreviousHand->SetVisible(bPrevious);
    if (set.spOpenReplayerButton)
        set.spOpenReplayerButton->SetVisible(IsReplayerButtonAllowed());
    // Must run before the next step, since it may fill m_strGameType for the first time.
    ShowGameType();
    if (set.pGameTypeText)
        set.pGameTypeText->SetText(m_strGameType);
    if (set.pGameStakeText)
        set.pGameStakeText->SetText(m_strGameStake);
}

bool CKtvPokerTableInfoCtrl::IsReplayerButtonAllowed()
{
    // The history table is asked last, and only for a real id on a table that is neither a
    // replayer nor spectated. A hand without a record there gets no button.
    if (!m_pTable || m_pTable->IsReplayerTable() || m_pTable->IsSpectatingTable() || m_uPreviousHandId == 0 ||
        !m_pHandHistoryTable || !m_pHandHistoryTable->IsHandRecordExist(m_uPreviousHandId, false))
        return false;
    // The replayer needs a free place: with a limit of 4, three opened games allow it and four
    // don't. Without a manager there is no limit.
    return !m_spOneWindowModeManager ||
           m_spOneWindowModeManager->GetOpenedGamesCount() < m_spOneWindowModeManager->GetMaxAllowedOpenedGamesLimit();
}

void CKtvPokerTableInfoCtrl::ShowGameType()
{
    CKtvPokerDataTableState* pState = m_pTable ? m_pTable->GetCurrentTableState() : nullptr;
    // A type once found is kept until ResetGameInfo clears it, so later refreshes skip the state.
    if (!m_strGameType.empty() || !pState)
        return;
    const int32_t nType = pState->GetGameType();
    // Variant 2 is tested first and takes its Texas name for any type but 1. In other variants a
    // type besides 0 and 1 leaves the text empty, so the next refresh tries again.
    if (pState->GetGameVariant() == 2)
        m_strGameType = Text(nType == 1 ? "common.variant.vortanOmaha" : "common.variant.vortanTexas");
    else if (nType == 1)
        m_strGameType = Text("table.gameType.omaha");
    else if (nType == 0)
        m_strGameType = Text("table.gameType.texas");
}

} // namespace ktvpokerlib
