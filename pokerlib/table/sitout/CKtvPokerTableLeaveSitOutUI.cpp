// The panel's construction, its objects, the messages it handles, the requests it sends and the sit-out states.
// The slide is in ...Slide.cpp, the countdown popups in ...Countdown.cpp.

#include "pokerlib/table/sitout/CKtvPokerTableLeaveSitOutUI.h"

#include <algorithm>

#include "framework/animation/IAnimateable.h"
#include "framework/animation/IJuggler.h"
#include "framework/app/CBoss.h"
#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/lists/IListView.h"
#include "framework/stage/CStage.h"
#include "pokerlib/app/PokerLibMessageIds.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/sitout/CKtvPokerTableLeaveSitOutListDataProvider.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"

namespace ktvpokerlib {

namespace {

// These two ids are fixed, while the root, popup and brief label ids are read in Create.
// AssignObjects fails without the list; the play button may be missing.
constexpr const char* kListId = "tableLeaveSitOutPopupList";
constexpr const char* kPlayButtonId = "sit_in_button";

int DeviceOrientation()
{
    // Without a device the result is 2, the value m_nOrientation also starts with, so no
    // orientation change is seen.
    libzarn::CDevice* pDevice = libzarn::CDevice::GetInstance();
    return pDevice ? static_cast<int>(pDevice->GetDeviceOrientation()) : 2;
}

std::shared_ptr<libzarn::IDisplayObject> FindIn(libzarn::IStage* pStage, const TKtvString<char>& strId)
{
    // An empty id gives null without asking the stage. Users of these objects must therefore allow
    // for null.
    return strId.empty() ? nullptr : pStage->GetDisplayObjectPtr(std::string(strId));
}

void Broadcast(int nId, const CKtvVariant& payload)
{
    // The all-tables choices leave through here. OnAllTablesMessage handles the same ids when they
    // arrive without a sender.
    if (libzarn::CBoss* pBoss = libzarn::CBoss::GetInstance())
        pBoss->BroadcastFrameworkMessage(nId, payload);
}

} // namespace

CKtvPokerTableLeaveSitOutUI::CKtvPokerTableLeaveSitOutUI(IKtvPokerTable* pTable) : m_pTable(pTable)
{
    if (m_pTable)
        m_eTableType = m_pTable->GetCurrentTableType();
}

CKtvPokerTableLeaveSitOutUI::~CKtvPokerTableLeaveSitOutUI()
{
    // The token ends first: a delayed call that fires from here on finds it dead and posts
    // nothing. Only then are the listeners and tweens taken away.
    m_lifeToken.End();
    DropFrameListeners();
    if (libzarn::IJuggler* pJuggler = Juggler()) {
        for (const SObjects* pSet : {m_pSet}) {
            if (pSet && pSet->spRoot)
                pJuggler->RemoveTweensByObject(pSet->spRoot.get());
            if (pSet && pSet->spPopup)
                pJuggler->RemoveTweensByObject(pSet->spPopup.get());
        }
    }
}

void CKtvPokerTableLeaveSitOutUI::CreateDataProvider()
{
    // Virtual, so a derived panel can supply its own provider. Create calls it before Initialize
    // and gives up if it leaves m_spProvider null.
    m_spProvider = std::make_shared<CKtvPokerTableLeaveSitOutListDataProvider>();
}

bool CKtvPokerTableLeaveSitOutUI::Create(const std::shared_ptr<libzarn::IDisplayObject>& container,
                                         CKtvObject* pDefinitions)
{
    libzarn::IStage* pStage = container ? container->GetStage() : nullptr;
    // These checks come before any member is changed. The container must be on a stage and have a
    // non-empty id, because AssignObjects finds the root by that id.
    if (!pStage || !pDefinitions || pDefinitions->GetParameters().empty() || !container->GetID() ||
        !*container->GetID())
        return false;
    m_strContainerId = container->GetID();
    // Second chance for the type: the table may have had none yet when the constructor asked.
    if (m_eTableType == POKER_TABLE_TYPE_NONE && m_pTable)
        m_eTableType = m_pTable->GetCurrentTableType();
    CreateDataProvider();
    if (!m_spProvider || !m_spProvider->Initialize(*pDefinitions, m_eTableType)) {
        m_spProvider.reset();
        return false;
    }
    // Both ids must be known before AssignObjects runs. One that is empty leaves its popup or
    // label objects null, and the panel works without them.
    m_strGlobalPopupId = dbread::String(dbread::Find(container->GetTag(), "globalSitOutPopupContainerObjId"));
    m_strBriefLabelId = dbread::String(dbread::Find(container->GetTag(), "briefInfoLabelContainerObjId"));
    if (!AssignObjects(pStage)) {
        m_spProvider.reset();
        return false;
    }
    m_nOrientation = DeviceOrientation();
    // A table id of 0 means there is no table to send a request for, so the sit-out options stay
    // disabled until ZRM_KTVPOKERLIB_TABLE_ID_SET enables them.
    m_spProvider->DisableSitoutOptions(GetTableId() == 0);
    // Set last: OnMessage passes everything on while m_pStage is null, so no message reaches a
    // half-created panel.
    m_pStage = pStage;
    return true;
}

// Finds the objects of a stage once and makes them the current set. A set whose root was found is
// reused on later calls, but the tags are read again each time, so the margins and times in use
// are those of the stage just assigned.
bool CKtvPokerTableLeaveSitOutUI::AssignObjects(libzarn::IStage* pStage)
{
    if (!pStage)
        return false;
    SObjects& set = m_mapSets[pStage];
    if (!set.spRoot) {
        set.spList = pStage->GetDisplayObjectPtr(kListId);
        // The list is the one object that must exist and be a list view. The entry that operator[]
        // has just added is erased again, so a failed stage leaves no empty set in the map.
        if (!set.spList || !set.spList->QueryInterface(libzarn::DISPLAY_OBJECT_INTERFACE_LIST_VIEW)) {
            m_mapSets.erase(pStage);
            return false;
        }
        set.spRoot = FindIn(pStage, m_strContainerId);
        set.spPopup = FindIn(pStage, m_strGlobalPopupId);
        // The text objects are named after their container: a popup id "info" looks for
        // "infoHeaderText" and "infoRemainingText". With an empty id the bare suffix must not be
        // looked up, hence the test.
        set.spPopupHeader = FindIn(pStage, m_strGlobalPopupId.empty() ? "" : m_strGlobalPopupId + "HeaderText");
        set.spPopupRemaining = FindIn(pStage, m_strGlobalPopupId.empty() ? "" : m_strGlobalPopupId + "RemainingText");
        set.spBrief = FindIn(pStage, m_strBriefLabelId);
        set.spBriefRemaining = FindIn(pStage, m_strBriefLabelId.empty() ? "" : m_strBriefLabelId + "RemainingText");
        set.spPlayButton = pStage->GetDisplayObjectPtr(kPlayButtonId);
    }
    if (set.spRoot) {
        const CKtvVariant& tag = set.spRoot->GetTag();
        // A margin that is missing or not a number leaves the saved one as it was.
        if (const CKtvVariant* pMargin = dbread::Find(tag, "layout_marginTop"); dbread::IsNumber(pMargin))
            m_varSavedMarginTop = *pMargin;
        // Limited to 0 to 10000 ms: a tag of 25000 gives 10000 and one of -5 gives 0. Without the
        // tag the time stays as it was, 40 ms at first.
        if (const CKtvVariant* pTime = dbread::Find(tag, "slideOneItemAnimationTime"); dbread::IsNumber(pTime))
            m_nSlideTimePerItemMs = std::clamp<int64_t>(dbread::Int64(pTime), 0, 10000);
    }
    if (set.spPopup) {
        // The margin is nested one level down, in the popupInitialPosition object of the popup's
        // tag.
        const CKtvVariant* pInitial = dbread::Find(set.spPopup->GetTag(), "popupInitialPosition");
        if (const CKtvVariant* pMargin = pInitial ? dbread::Find(*pInitial, "layout_marginTop") : nullptr;
            dbread::IsNumber(pMargin))
            m_fPopupInitialMargin = static_cast<float>(dbread::Double(pMargin));
    }
    if (set.spPopupHeader) {
        m_strSitoutModeLangId = dbread::String(dbread::Find(set.spPopupHeader->GetTag(), "sitoutModeLangId"));
        m_strLeaveModeLangId = dbread::String(dbread::Find(set.spPopupHeader->GetTag(), "leaveModeLangId"));
    }
    if (set.spBrief) {
        // Limited to between 0 and one hour (3600000 ms); without the tag the delay stays at its
        // current value, 3000 ms at first.
        if (const CKtvVariant* pDelay = dbread::Find(set.spBrief->GetTag(), "showDelay"); dbread::IsNumber(pDelay))
            m_nBriefDelayMs = std::clamp<int64_t>(dbread::Int64(pDelay), 0, 60 * 60 * 1000);
    }
    // A std::map keeps its elements in place, so this pointer stays good when the set of another
    // stage is added later.
    m_pSet = &set;
    return true;
}

// True for objects on the panel's stage or on the table's game stage, and for those two stages
// themselves. Messages from other windows are left alone.
bool CKtvPokerTableLeaveSitOutUI::IsOwnSender(libzarn::IDisplayObject* pSender) const
{
    if (!pSender)
        return false;
    libzarn::IStage* pStage = pSender->GetStage();
    if (pSender == static_cast<libzarn::IDisplayObject*>(m_pStage) || pStage == m_pStage)
        return true;
    libzarn::IStage* pTableStage = m_pTable ? static_cast<libzarn::IStage*>(m_pTable->GetTableGameStage()) : nullptr;
    return pTableStage && (pSender == static_cast<libzarn::IDisplayObject*>(pTableStage) || pStage == pTableStage);
}

int CKtvPokerTableLeaveSitOutUI::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    // Nothing is handled before Create has succeeded; the code below relies on both pointers and
    // on the provider.
    if (!m_pStage || !m_pSet)
        return MESSAGE_PASSED_ON;
    // A message without a sender belongs to no window and is treated as meant for all tables.
    if (!pSender)
        return OnAllTablesMessage(nId, data);
    if (!IsOwnSender(pSender))
        return MESSAGE_PASSED_ON;
    // StartRequestWait posts this id to the panel's own stage, so only that sender is acted on.
    // From the table's stage it is swallowed without effect.
    if (nId == ZRM_KTVPOKERLIB_SITOUT_UI_INTERNAL_REQUEST_DUE) {
        if (pSender == static_cast<libzarn::IDisplayObject*>(m_pStage))
            OnRequestDue(data);
        return MESSAGE_CONSUMED;
    }
    // The private slide and popup ids are tested as one range, so an id added between the two ends
    // is routed to OnPrivateMessage as well.
    if (nId >= ZRM_KTVPOKERLIB_SITOUT_UI_INTERNAL_FRAME_STARTS && nId <= ZRM_KTVPOKERLIB_SITOUT_UI_INTERNAL_POPUP_MOVE_DONE)
        return pSender == static_cast<libzarn::IDisplayObject*>(m_pStage) ? OnPrivateMessage(nId, data)
                                                                           : MESSAGE_PASSED_ON;
    return OnObjectMessage(pSender, nId, data);
}

// Clicks and timers of the panel's own objects are consumed. The table's reports further down are
// passed on after handling, since they may concern others too.
int CKtvPokerTableLeaveSitOutUI::OnObjectMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& data)
{
    SObjects& set = *m_pSet;
    const bool bPopup = pSender == set.spPopup.get() && set.spPopup;
    const bool bBrief = pSender == set.spBrief.get() && set.spBrief;
    const bool bHeader = pSender == set.spPopupHeader.get() && set.spPopupHeader;
    switch (nId) {
    case libzarn::ZRM_ITEM_SELECTED_CLICKED:
        if (pSender != set.spList.get())
            return MESSAGE_PASSED_ON;
        // A click during the slide is consumed but chooses nothing. One without a selection
        // arrives as row -1.
        if (m_bShown && !m_bAnimating)
            OnItemChosen(dbread::Int(dbread::Find(data, "selection"), -1));
        return MESSAGE_CONSUMED;
    case libzarn::ZRM_STAGE_TIMER:
        if (!bPopup && !bBrief && !bHeader)
            return MESSAGE_PASSED_ON;
        OnCountdownTimer(pSender);
        return MESSAGE_CONSUMED;
    case libzarn::ZRM_LCLICK_END:
        // The play button asks to sit in at once. A click on the popup or the brief label only
        // opens the panel.
        if (set.spPlayButton && pSender == set.spPlayButton.get()) {
            SubmitSitoutmode(SITOUT_TARGET_PLAY);
            return MESSAGE_CONSUMED;
        }
        if (!bPopup && !bBrief)
            return MESSAGE_PASSED_ON;
        Show(true);
        return MESSAGE_CONSUMED;
    case ZRM_KTVPOKERLIB_TABLE_TARGET_SITOUT_MODE_CHANGED:
        if (dbread::IsNumber(&data))
            OnTargetModeReported(dbread::Int(&data));
        break;
    case ZRM_KTVPOKERLIB_TABLE_SITOUT_INFO:
        OnSitoutInfo(data);
        break;
    case ZRM_KTVPOKERLIB_TABLE_ID_SET:
        m_spProvider->DisableSitoutOptions(false);
        break;
    case ZRM_KTVPOKERLIB_TABLE_SITOUT_STATE_CHANGED:
        // The clamp comes before the narrowing to int: 4294967300 would otherwise become 4 and
        // mean sitting out. As 1000 it reaches the default branch of SetState, which enters no
        // state.
        if (dbread::IsNumber(&data))
            SetState(static_cast<int>(std::clamp<int64_t>(dbread::Int64(&data), -1, 1000)));
        break;
    case ZRM_KTVPOKERLIB_TABLE_ATTENTION_REQUIRED:
        OnAttentionRequired();
        break;
    default:
        break;
    }
    return MESSAGE_PASSED_ON;
}

int CKtvPokerTableLeaveSitOutUI::OnAllTablesMessage(int nId, const CKtvVariant& data)
{
    switch (nId) {
    case ZRM_KTVPOKERLIB_TABLE_SITIN_ALL_TABLES:
        // The server is sent a plain sit-in, while the target remembers that it was an all-tables
        // choice. The target is set after sending because SendRequest first saves the old one for
        // ReleasePendingRequest.
        if (SendSeatedRequest(SITOUT_TARGET_PLAY))
            m_nTargetMode = SITOUT_TARGET_SITIN_ALL_TABLES;
        break;
    case ZRM_KTVPOKERLIB_TABLE_SITOUT_ALL_TABLES:
        if (SendSeatedRequest(SITOUT_TARGET_NEXT_HAND))
            m_nTargetMode = SITOUT_TARGET_SITOUT_ALL_TABLES;
        break;
    case ZRM_KTVPOKERLIB_TABLE_SITOUT_MODE_SUBMIT:
        // The payload is the cancel flag: false asks to leave all tables, true takes that back.
        // SubmitSitoutmode broadcasts both.
        if (dbread::IsScalar(&data))
            OnSitoutModeSubmitted(data.AsBool());
        break;
    case ZRM_KTVPOKERLIB_XMPP_MASTER_CONNECTION_STATE:
        OnMasterConnectionState(data);
        break;
    default:
        break;
    }
    return MESSAGE_PASSED_ON;
}

// One table's share of leaving all tables, or of taking it back. It applies to cash games where
// the hero holds a seat. The request carries SITOUT_TARGET_LEAVE_MODE, but the target kept is
// SITOUT_TARGET_LEAVE_ALL_TABLES, by which SubmitSitoutmode later knows that sitting in must
// cancel at all tables.
void CKtvPokerTableLeaveSitOutUI::OnSitoutModeSubmitted(bool bCancel)
{
    if (!m_pTable)
        return;
    const IKtvPokerTable::CPokerTableParameters params = m_pTable->GetTableParameters();
    if (params.m_nCashGameId <= 0 || !HeroHoldsSeat(params) ||
        !SendRequest(bCancel ? SITOUT_TARGET_PLAY : SITOUT_TARGET_LEAVE_MODE, params))
        return;
    m_nTargetMode = bCancel ? SITOUT_TARGET_PLAY : SITOUT_TARGET_LEAVE_ALL_TABLES;
    m_spProvider->SelectItemsBySitoutTargetMode(m_nTargetMode);
}

void CKtvPokerTableLeaveSitOutUI::OnItemChosen(int nRow)
{
    int nActionId = 0;
    bool bBroadcast = false;
    int nTarget = SITOUT_TARGET_NONE;
    // A row is either an action, broadcast or posted to the panel's stage, or a sit-out mode. The
    // panel closes in either case, even if the row is neither.
    if (m_spProvider->GetItemActionData(nRow, nActionId, bBroadcast)) {
        if (bBroadcast)
            Broadcast(nActionId, CKtvVariant());
        else
            m_pStage->PostFrameworkMessage(nActionId, CKtvVariant());
    } else if (m_spProvider->GetItemSitOutMode(nRow, nTarget)) {
        // Choosing the selected mode again switches it off: with "next hand" selected, a second
        // click on it submits SITOUT_TARGET_PLAY.
        SubmitSitoutmode(m_spProvider->IsItemSelected(nRow) ? SITOUT_TARGET_PLAY : nTarget);
    }
    Show(false);
}

// The all-tables targets are only broadcast, and the request for this table is then sent when the
// broadcast comes back through OnMessage. The other known targets are sent directly.
void CKtvPokerTableLeaveSitOutUI::SubmitSitoutmode(int nTarget)
{
    switch (nTarget) {
    case SITOUT_TARGET_LEAVE_ALL_TABLES:
        Broadcast(ZRM_KTVPOKERLIB_TABLE_SITOUT_MODE_SUBMIT, CKtvVariant(false));
        return;
    case SITOUT_TARGET_SITIN_ALL_TABLES:
        Broadcast(ZRM_KTVPOKERLIB_TABLE_SITIN_ALL_TABLES, CKtvVariant());
        return;
    case SITOUT_TARGET_SITOUT_ALL_TABLES:
        Broadcast(ZRM_KTVPOKERLIB_TABLE_SITOUT_ALL_TABLES, CKtvVariant());
        return;
    case SITOUT_TARGET_PLAY:
        // Leaving all tables was a broadcast, so sitting in again must be one too; a request for
        // this table alone would leave the others on their way out.
        if (m_nTargetMode == SITOUT_TARGET_LEAVE_ALL_TABLES) {
            Broadcast(ZRM_KTVPOKERLIB_TABLE_SITOUT_MODE_SUBMIT, CKtvVariant(true));
            return;
        }
        break;
    case SITOUT_TARGET_NEXT_HAND:
    case SITOUT_TARGET_NEXT_BIG_BLIND:
    case SITOUT_TARGET_LEAVE_MODE:
        break;
    default:
        // No other value is a mode the server knows.
        return;
    }
    // The target changes only if the request went out, so a refused one leaves the earlier choice
    // in force.
    if (SendRequest(nTarget))
        m_nTargetMode = nTarget;
}

bool CKtvPokerTableLeaveSitOutUI::HeroHoldsSeat(const IKtvPokerTable::CPokerTableParameters& params) const
{
    CKtvPokerDataTableState* pState = m_pTable ? m_pTable->GetCurrentTableState() : nullptr;
    // Seat 0 is a valid seat; a missing table state counts as no seat.
    return params.m_uTableId != 0 && pState && pState->GetHeroServerSeat() >= 0;
}

bool CKtvPokerTableLeaveSitOutUI::SendSeatedRequest(int nTarget)
{
    // Tested before the table parameters are read, which a repeated request would not need.
    if (!m_pTable || nTarget == m_nPendingRequest)
        return false;
    const IKtvPokerTable::CPokerTableParameters params = m_pTable->GetTableParameters();
    return HeroHoldsSeat(params) && SendRequest(nTarget, params);
}

bool CKtvPokerTableLeaveSitOutUI::SendRequest(int nTarget)
{
    return m_pTable && nTarget != m_nPendingRequest && SendRequest(nTarget, m_pTable->GetTableParameters());
}

// Sends one request and remembers it as pending. Only the same target is held back: a different
// one may go while the first is unanswered and takes its place as the pending one.
bool CKtvPokerTableLeaveSitOutUI::SendRequest(int nTarget, const IKtvPokerTable::CPokerTableParameters& params)
{
    // The same request twice before the server answered the first would only be sent twice.
    if (!m_pTable || nTarget == m_nPendingRequest)
        return false;
    const bool bSent =
        nTarget == SITOUT_TARGET_PLAY
            ? pokerapi::Sitin(params.m_uTableId, params.m_strInstance, params.m_strTableJid)
            : pokerapi::Sitout(params.m_uTableId, params.m_strInstance, params.m_strTableJid, nTarget);
    // Nothing is recorded for a request that was not sent, so the same choice can be tried again
    // at once.
    if (!bSent)
        return false;
    m_nPendingRequest = nTarget;
    // Callers change m_nTargetMode only after this returns, so the value saved is the one from
    // before. If "next hand" is sent and then SITOUT_TARGET_LEAVE_MODE while that is pending, the
    // saved target is "next hand".
    m_nTargetBeforeRequest = m_nTargetMode;
    ArmRequestWait();
    return true;
}

void CKtvPokerTableLeaveSitOutUI::ArmRequestWait()
{
    libzarn::IJuggler* pJuggler = Juggler();
    // No wait can run without a juggler. The new number makes a due message of an earlier wait
    // stale.
    if (!pJuggler || !m_pStage) {
        ++m_uRequestWait;
        m_spRequestWait.reset();
        return;
    }
    // The due time moves with every request, even when the running wait is kept. Sent at 1000 ms
    // it is 21000; another request at 15000 moves it to 35000.
    m_llRequestDueMs = pJuggler->GetElapsedTime() + REQUEST_ANSWER_WAIT_MS;
    // A wait still running, or still queued for the juggler's next pass, ends no later than the new due time: when
    // it fires, it waits out the rest. One the juggler no longer holds (purged with its window's animations) would
    // never fire: a new one is started. (A queued one counted as gone started a new wait for every request while
    // the window drew no frame, each left in the juggler's queue.)
    if (!m_spRequestWait || !pJuggler->Holds(m_spRequestWait))
        StartRequestWait(*pJuggler, REQUEST_ANSWER_WAIT_MS);
}

void CKtvPokerTableLeaveSitOutUI::StartRequestWait(libzarn::IJuggler& juggler, long long llMs)
{
    // Each wait has its own number, carried in its message. Raising the counter is enough to
    // cancel a wait whose message is already queued.
    const uint64_t uWait = ++m_uRequestWait;
    // The call runs on the juggler's thread: it only posts, and the message thread does the work.
    CKtvLifeToken::Weak wpToken = m_lifeToken.GetWeak();
    // Copied to a local because the call runs on another thread and must not read the member,
    // which an orientation change can replace.
    libzarn::IStage* pStage = m_pStage;
    m_spRequestWait = juggler.DelayCall(
        [wpToken, pStage](const CKtvVariant& due) {
            wpToken.RunIfAlive([&] { pStage->PostFrameworkMessage(ZRM_KTVPOKERLIB_SITOUT_UI_INTERNAL_REQUEST_DUE, due); });
        },
        llMs, CKtvVariant(static_cast<unsigned long long>(uWait)));
}

void CKtvPokerTableLeaveSitOutUI::OnRequestDue(const CKtvVariant& data)
{
    // The number is that of a wait since replaced or cancelled.
    if (dbread::UInt64(&data) != m_uRequestWait)
        return;
    m_spRequestWait.reset();
    // SetState clears the pending request but lets the wait run on, so a wait often ends here with
    // nothing left to do.
    if (m_nPendingRequest == SITOUT_TARGET_NONE)
        return;
    libzarn::IJuggler* pJuggler = Juggler();
    // The time left if a later request moved the due time: a wait that fires at 21000 with 35000
    // due starts another of 14000 ms. Without a juggler this is 0 and the request is released at
    // once.
    const long long llLeftMs = pJuggler ? m_llRequestDueMs - pJuggler->GetElapsedTime() : 0;
    if (llLeftMs > 0 && m_pStage)
        StartRequestWait(*pJuggler, llLeftMs);
    else
        ReleasePendingRequest();
}

void CKtvPokerTableLeaveSitOutUI::OnMasterConnectionState(const CKtvVariant& data)
{
    // 0: disconnected, 4: reconnecting, 3: logged in again. A request on the lost stream, or queued while it was
    // down (the queue is dropped at the login), gets no answer.
    const int nState = dbread::Int(dbread::Find(data, "state"), -1);
    // A message without a state reads as -1 and is ignored, not taken for 0, disconnected.
    if ((nState == 0 || nState == 3 || nState == 4) && m_nPendingRequest != SITOUT_TARGET_NONE)
        ReleasePendingRequest();
}

void CKtvPokerTableLeaveSitOutUI::ReleasePendingRequest()
{
    m_nPendingRequest = SITOUT_TARGET_NONE;
    ++m_uRequestWait;
    m_spRequestWait.reset();
    // The list must show the restored target, so the selection is set after it.
    m_nTargetMode = m_nTargetBeforeRequest;
    if (m_spProvider)
        m_spProvider->SelectItemsBySitoutTargetMode(m_nTargetMode);
}

uint64_t CKtvPokerTableLeaveSitOutUI::GetTableId()
{
    return m_pTable ? m_pTable->GetTableParameters().m_uTableId : 0;
}

std::shared_ptr<libzarn::IDisplayObject> CKtvPokerTableLeaveSitOutUI::GetPlayButton()
{
    return m_pSet ? m_pSet->spPlayButton : nullptr;
}

void CKtvPokerTableLeaveSitOutUI::SetState(int nSeatStatus)
{
    if (!m_pStage)
        return;
    // Any seat status reported counts as the server's answer, even one that changes no state
    // below. The target mode is kept, unlike in ReleasePendingRequest.
    m_nPendingRequest = SITOUT_TARGET_NONE;
    // Catches an orientation change on the same stage. m_nOrientation is updated only if the
    // objects were found, so the next status tries again otherwise.
    if (const int nOrientation = DeviceOrientation(); nOrientation != m_nOrientation && AssignObjects(m_pStage)) {
        m_nOrientation = nOrientation;
        BindList(true);
        m_spProvider->NotifyOrientationChanged(nOrientation);
    }
    CKtvPokerTableStateBaseSitOutUI* pNew = nullptr;
    switch (nSeatStatus) {
    case 0:
    case 1:
    case 2:
        pNew = &m_stateInPlay;
        break;
    case 3:
        pNew = &m_stateInPlay;
        // Status 3 does not end a sit-out: from sitting out it stays there, from any other state
        // it means in play.
        if (m_pCurrentState == &m_stateSittingOut)
            pNew = &m_stateSittingOut;
        break;
    case 4:
        pNew = &m_stateSittingOut;
        break;
    case 5:
        pNew = &m_stateSittingIn;
        // Sitting in settles the question: a sit-out target still remembered is dropped, so the
        // check below no longer holds back a later in-play status.
        m_nTargetMode = SITOUT_TARGET_PLAY;
        break;
    case 6:
        pNew = &m_stateWaitingForBigBlind;
        break;
    default:
        return;
    }
    // A sit-out the hero asked for is not undone by the hand he is still playing.
    const bool bSitOutPending = m_nTargetMode >= SITOUT_TARGET_NEXT_HAND && m_nTargetMode <= SITOUT_TARGET_SITOUT_ALL_TABLES;
    // A state is not entered twice. With "next hand" chosen, status 1 changes nothing, while
    // status 4 still leads to sitting out. The range test behind bSitOutPending depends on the
    // order of the SITOUT_TARGET_ values.
    if (pNew == m_pCurrentState || (pNew == &m_stateInPlay && bSitOutPending))
        return;
    m_pStage->Lock();
    // The old state leaves before the new one enters, and m_pCurrentState already names the new
    // one when Enter runs. There is no old state at first or after ResetGame.
    if (m_pCurrentState)
        m_pCurrentState->Exit(this);
    m_pCurrentState = pNew;
    m_pCurrentState->Enter(this);
    m_pStage->Unlock();
}

void CKtvPokerTableLeaveSitOutUI::CloseItemByOneTouchLayer()
{
    Show(false);
}

bool CKtvPokerTableLeaveSitOutUI::IsTouchIsInsideOneTouchCloseLayerItem(libzarn::IDisplayObject* pPressed)
{
    // False while the panel slides or is closed. Only the list and the root themselves match, not
    // objects inside them.
    return m_pSet && pPressed && m_bShown && !m_bAnimating &&
           (pPressed == m_pSet->spList.get() || pPressed == m_pSet->spRoot.get());
}

void CKtvPokerTableLeaveSitOutUI::DisableSitOutUI()
{
    HideAtOnce();
    if (m_spProvider)
        m_spProvider->DisableSitoutOptions(true);
    SetGlobalSitoutInfoPopupVisiblity(0);
}

void CKtvPokerTableLeaveSitOutUI::ResetGame()
{
    HideAtOnce();
    if (m_pStage)
        m_pStage->Lock();
    // Exit runs while the state is still current and the target still set; both are cleared
    // afterwards.
    if (m_pCurrentState)
        m_pCurrentState->Exit(this);
    m_pCurrentState = nullptr;
    m_nTargetMode = SITOUT_TARGET_NONE;
    m_nPendingRequest = SITOUT_TARGET_NONE;
    // As in ReleasePendingRequest, a due message already queued becomes stale. The old target is
    // not restored here, since the reset forgets it as well.
    ++m_uRequestWait;
    m_spRequestWait.reset();
    if (m_pStage)
        m_pStage->Unlock();
}

void CKtvPokerTableLeaveSitOutUI::OnBeforeOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation)
{
    // Acts only for the orientation the panel has now, the one being left. OnOrientationChanged
    // does the opposite and ignores that one.
    if (!m_pSet || static_cast<int>(eOrientation) != m_nOrientation)
        return;
    m_bInfoPending = false;
    // Kept across StopSlide, which hides the root, so that OnOrientationChanged still knows
    // whether to show the panel on the new stage.
    const bool bShown = m_bShown;
    StopSlide();
    m_bShown = bShown;
    SObjects& set = *m_pSet;
    // Saved before the objects are hidden below; RestoreAfterOrientation gets these three values
    // once the new set is in place.
    m_bSavedPopupVisible = IsVisible(set.spPopup);
    m_bSavedBriefVisible = IsVisible(set.spBrief);
    m_bSavedPlayVisible = IsVisible(set.spPlayButton);
    for (const auto& spObject : {set.spPopup, set.spPopupHeader, set.spBrief}) {
        StopTimer(spObject);
    }
    m_bTimerRunning = false;
    SetVisible(set.spPopup, false);
    SetVisible(set.spBrief, false);
    SetVisible(set.spPlayButton, false);
}

void CKtvPokerTableLeaveSitOutUI::OnOrientationChanged(libzarn::IDevice::eDeviceOrientation eOrientation,
                                                       libzarn::IStage* pStage)
{
    if (!pStage || !m_spProvider || static_cast<int>(eOrientation) == m_nOrientation)
        return;
    pStage->Lock();
    if (AssignObjects(pStage)) {
        m_nOrientation = static_cast<int>(eOrientation);
        m_spProvider->NotifyOrientationChanged(m_nOrientation);
        m_spProvider->SelectItemsBySitoutTargetMode(m_nTargetMode);
        m_pStage = pStage;
        // A panel that was open, or still sliding with m_bShown set, appears fully open: margin 0
        // is set directly, with no slide.
        if (m_bShown) {
            BindList(true);
            m_pSet->spRoot->SetPropertyValue("layout_marginTop", CKtvVariant(0.0f));
            SetVisible(m_pSet->spRoot, true);
        }
        RestoreAfterOrientation(m_bSavedPopupVisible, m_bSavedBriefVisible, m_bSavedPlayVisible);
    }
    m_pStage = pStage;
    pStage->Unlock();
}

bool CKtvPokerTableLeaveSitOutUI::IsVisible(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    // A missing object counts as hidden.
    return spObject && spObject->GetVisible();
}

void CKtvPokerTableLeaveSitOutUI::SetVisible(const std::shared_ptr<libzarn::IDisplayObject>& spObject, bool bVisible)
{
    // An object already in the wanted state is not redrawn.
    if (!spObject || spObject->GetVisible() == bVisible)
        return;
    spObject->SetVisible(bVisible);
    spObject->Invalidate(false);
}

void CKtvPokerTableLeaveSitOutUI::StopTimer(const std::shared_ptr<libzarn::IDisplayObject>& spObject)
{
    // A set value of 0 means no timer is running, and setting 0 stops one.
    if (spObject && spObject->GetTimerSetValue() != 0)
        spObject->SetTimer(0, false);
}

} // namespace ktvpokerlib
