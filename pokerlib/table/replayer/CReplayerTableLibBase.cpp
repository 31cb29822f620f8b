// The replayer table: construction, definitions, layout, the step machine, its controls and navigation. The
// download and the error box are in CReplayerTableLibBaseDownload.cpp.

#include "pokerlib/table/replayer/CReplayerTableLibBase.h"

#include <cstring>

#include "framework/animation/IJuggler.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/services/cachedfiles/CCachedAssetsLoadingHelper.h"
#include "pokerlib/table/background/CKtvPokerTableBackgroundCtrl.h"
#include "pokerlib/table/module/CKtvPokerTableDefinitionCache.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/replayer/CKtvReplayStepCursor.h"
#include "pokerlib/table/replayer/ReplayerMessageIds.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"

namespace ktvpokerlib {

namespace {

// The kind of a message: its first tag, read in place.
const TKtvString<char>& FirstTag(const CKtvObject& message)
{
    // Gives the fallback paths something lasting to refer to. The other result refers into the
    // message, so it is valid only while that message lives.
    static const TKtvString<char> s_strNone;
    const auto it = message.GetParameters().find("tags");
    if (it == message.GetParameters().end() || !it->second)
        return s_strNone;
    const CKtvVariant* pKind = dbread::At(*it->second, 0);
    return pKind && pKind->GetType() == CKtvVariant::Type::STRING ? pKind->AsString() : s_strNone;
}

// Only NONE and vectors or maps without entries count as empty; a scalar such as 0 or an empty
// string does not.
bool IsEmptyVariant(const CKtvVariant& value)
{
    const CKtvVariant::Type eType = value.GetType();
    if (eType == CKtvVariant::Type::NONE)
        return true;
    return (eType == CKtvVariant::Type::VECTOR || eType == CKtvVariant::Type::MAP) && value.GetSize() == 0;
}

} // namespace

CReplayerTableLibBase::CReplayerTableLibBase()
{
    m_strTableDefPath = m_bDesktop ? "app:/assets/table/replayerTable-Desktop.rdf.bin"
                                   : "app:/assets/table/replayerTable.rdf.bin";
}

CReplayerTableLibBase::~CReplayerTableLibBase()
{
    // A callback running now finishes its hand-over first; later ones do nothing. The transfer is aborted here,
    // on the thread that destroys the table, never on the listener's worker.
    m_downloadLife.End();
    {
        // The pending call is guarded by this mutex here just as in CancelReplayStep and
        // UpdateDelayedCall.
        std::lock_guard<std::mutex> lock(m_mutexDelays);
        m_pReplayStepDelayedCall.reset();
    }
    ReleaseListener();
}

std::shared_ptr<libzarn::IGameModule> CReplayerTableLibBase::CreateReplayerTableLibBaseGameModule()
{
    return std::make_shared<CReplayerTableLibBase>();
}

CKtvPokerTableDefinitionCache& CReplayerTableLibBase::ReplayerDefinitions()
{
    // One cache shared by all replayer tables, created on the first call and kept after a table is
    // destroyed.
    static CKtvPokerTableDefinitionCache cache;
    return cache;
}

bool CReplayerTableLibBase::QueryInterface(const char* pszIID, void** ppOut)
{
    if (pszIID && ppOut && std::strcmp(pszIID, IID_REPLAYER) == 0) {
        *ppOut = static_cast<IKtvPokerReplayerTable*>(this);
        return true;
    }
    return CKtvPokerTableBase::QueryInterface(pszIID, ppOut);
}

bool CReplayerTableLibBase::ParseTableDataDefFile()
{
    std::shared_ptr<const CKtvObject> spParsed = ReplayerDefinitions().Get(m_strTableDefPath);
    if (!spParsed)
        return false;
    m_objModuleDef = *spParsed;
    return true;
}

// The cap keeps the cast in range and leaves room for the step to stand one past the last message
// without overflowing.
int32_t CReplayerTableLibBase::MessageCount() const
{
    return m_pHandHistory ? static_cast<int32_t>(std::min<size_t>(m_pHandHistory->m_vecMessages.size(), INT32_MAX - 1))
                          : 0;
}

// A step equal to the message count is allowed and means that the replay has run out. A step of -1
// is allowed too and is raised to 0 by OnUpdateReplayStep.
void CReplayerTableLibBase::SetStep(int32_t nStep)
{
    m_iReplayStep = CKtvReplayStepCursor::Clamp(nStep, MessageCount());
}

// Does no bounds check of its own: a hand must be loaded and the index must lie inside it, which
// Resolve ensures before it asks.
bool CReplayerTableLibBase::IsSkippedKind(int32_t nIndex) const
{
    const TKtvString<char>& strKind = FirstTag(m_pHandHistory->m_vecMessages[static_cast<size_t>(nIndex)]);
    return strKind == "pturn" || strKind == "manualtb";
}

void CReplayerTableLibBase::GetValidHandHistoryMessageData(bool bForce)
{
    // A loaded hand is reused, but a failed load is not remembered, so the next call asks the
    // table again.
    if (!bForce && m_pHandHistory)
        return;
    m_pHandHistory = m_pHandHistoryTable ? m_pHandHistoryTable->GetHandHistoryMessageData(m_ullHandId) : nullptr;
    m_bDownloadedHand = false;
    if (m_pHandHistory) {
        const bool bMysteryProgressive = m_pHandHistory->m_bMysteryProgressive;
        m_spParameters.Update([bMysteryProgressive](Parameters& changed) {
            changed.m_bMysteryProgressive = bMysteryProgressive;
        });
    }
    UpdateReplayHandMessageHistoryWithAppThemeData();
}

void CReplayerTableLibBase::OnCreateTableLayout()
{
    // The layout is built only during preloading and only for a known hand id; otherwise nothing
    // is read or posted.
    if (!IsPreloading() || !m_spParameters || m_spParameters->m_uReplayedHandId == 0)
        return;
    CKtvVariant value;
    if (m_objModuleDef.GetParameter("handSerializedDataErrorMessagePrefix", value) && !value.AsString().empty()) {
        m_strErrorMessagePrefix = value.AsString();
        // The prefix is made to end in a dot, so "a.b" becomes "a.b." and "a.b." stays. The test
        // for an empty string above keeps the index size() - 1 valid.
        if (m_strErrorMessagePrefix.c_str()[m_strErrorMessagePrefix.size() - 1] != '.')
            m_strErrorMessagePrefix += ".";
    }
    if (m_objModuleDef.GetParameter("handSerializedDataErrorMessageDefaultCode", value) && !value.AsString().empty())
        m_strErrorMessageDefaultCode = value.AsString();
    // Cleared first, so that a definition without the block leaves it empty instead of keeping an
    // earlier one.
    m_varZentrixTableColors.Clear();
    m_objModuleDef.GetParameter("zentrixTableColors", m_varZentrixTableColors);
    m_ullHandId = m_spParameters->m_uReplayedHandId;
    m_strHandTableInstance = m_pHandHistoryTable ? m_pHandHistoryTable->GetTableInstance(m_ullHandId) : Str();
    GetValidHandHistoryMessageData(false);
    if (m_pHandHistory) {
        // Starts on the last message with both steps equal: a hand of 40 messages starts at 39.
        m_iReplayStep = m_iPrevReplayStep = MessageCount() - 1;
        BuildReplayLayout();
        return;
    }
    std::shared_ptr<IKtvCommonDBAppConfigTable> spConfig = CKtvPokerLibHelpersCollection::GetDBTableAppConfig();
    CKtvVariant enabled;
    // Only a setting that exists, is a BOOL and is true allows the download; anything else ends in
    // the close request below.
    if (spConfig && spConfig->GetValue("enableReplayerHandHistorySerializedData", enabled) &&
        enabled.GetType() == CKtvVariant::Type::BOOL && enabled.AsBool()) {
        RequestHandDataFromHttpApi();
        return;
    }
    PostToMainStage(ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CKtvVariant());
}

// The replay UI is created on top of the base layout, and the ready message goes out only once
// both are done.
void CReplayerTableLibBase::BuildReplayLayout()
{
    CKtvPokerTableBase::OnCreateTableLayout();
    CreateReplayUI();
    PostToMainStage(ZRM_KTVPOKERLIB_REPLAYER_LAYOUT_READY, CKtvVariant());
}

void CReplayerTableLibBase::OnGameLoadedAndReady()
{
    if (!IsPreloading())
        return;
    // This has to precede GoToHandNow, which refuses to run while the table is preloading. The
    // guard above also makes repeated calls harmless once preloading has ended.
    CKtvPokerTableBase::OnGameLoadedAndReady();
    if (m_pHandHistory)
        GoToHandNow(m_ullHandId);
}

bool CReplayerTableLibBase::GoToHand(uint64_t uHandId)
{
    if (IsPreloading())
        return false;
    // The change of hand is only queued and runs later from OnMessage, so true means that the
    // request was posted, not that the hand exists.
    PostToMainStage(ZRM_KTVPOKERLIB_REPLAYER_INTERNAL_GOTO_HAND, CKtvVariant(static_cast<unsigned long long>(uHandId)));
    return true;
}

bool CReplayerTableLibBase::GoToHandNow(uint64_t uHandId)
{
    if (IsPreloading())
        return false;
    const uint64_t uPrevious = std::exchange(m_ullHandId, uHandId);
    // Asking for the current hand again reuses its data and just plays its last message. The load
    // is forced because m_pHandHistory may still hold the previous hand.
    if (uPrevious != uHandId || !m_pHandHistory) {
        GetValidHandHistoryMessageData(true);
        m_bBountyDataPending = true;
    }
    if (m_pHandHistory)
        m_iReplayStep = MessageCount() - 1;
    // Runs even if the load failed: HandleReplayStep then reports that nothing was played and the
    // replay is paused.
    OnUpdateReplayStep(CKtvVariant());
    SetReplayHandId(uHandId);
    return true;
}

// Plays the message at the current step, arms the timer for the next one and moves the step on.
// Between calls the step therefore names the next message: after index 39 of 40 it stands at 40,
// and the following call finds nothing to play and pauses.
void CReplayerTableLibBase::OnUpdateReplayStep(const CKtvVariant& /*payload*/)
{
    if (m_iReplayStep < 0)
        m_iReplayStep = 0;
    if (HandleReplayStep()) {
        SetReplayPaused(true);
        return;
    }
    UpdateDelayedCall();
    ++m_iReplayStep;
}

void CReplayerTableLibBase::CancelReplayStep()
{
    // Declared before the lock because locals are destroyed in reverse order: the old call is
    // released after the mutex is unlocked, so nothing its destruction triggers runs under the
    // lock.
    std::shared_ptr<libzarn::IAnimateable> spCall;
    std::lock_guard<std::mutex> lock(m_mutexDelays);
    spCall = std::move(m_pReplayStepDelayedCall);
    // Makes a due message that is already queued stale, since it carries the earlier number.
    ++m_uReplayStepGeneration;
}

// Returns true when nothing could be played and false after a message was pushed. Any pending
// timer is cancelled first, so a manual step and an automatic one cannot both advance the replay.
bool CReplayerTableLibBase::HandleReplayStep()
{
    CancelReplayStep();
    const int32_t nCount = MessageCount();
    if (m_iReplayStep < 0 || m_ullHandId == 0 || !m_pHandHistory || m_iReplayStep >= nCount)
        return true;
    if (m_pHandHistory->m_vecMessages[static_cast<size_t>(m_iReplayStep)].GetParameters().empty())
        return true;
    // Can move both steps past skipped messages, so the step read by UpdateReplayUI is the index
    // really shown.
    const int32_t nIndex = CKtvReplayStepCursor::Resolve(m_iReplayStep, m_iPrevReplayStep, nCount,
                                                         [this](int32_t n) { return IsSkippedKind(n); });
    if (nIndex < 0)
        return true;
    const CKtvObject& message = m_pHandHistory->m_vecMessages[static_cast<size_t>(nIndex)];
    // Checked again because Resolve may have settled on another message than the one tested above.
    if (message.GetParameters().empty())
        return true;
    // The bounty reveal is posted before the finishing message itself is pushed.
    if (FirstTag(message) == "finished" && IsMttJpPkoTable() && !IsEmptyVariant(m_pHandHistory->m_varBountyReveal))
        PostToMainStage(ZRM_KTVPOKERLIB_MTT_BOUNTY_ELIMINATION_SCENE, m_pHandHistory->m_varBountyReveal);
    PushServerMessage(message);
    UpdateReplayUI();
    return false;
}

void CReplayerTableLibBase::UpdateDelayedCall()
{
    // Cancelling comes before the pause test, so calling this on a paused replay stops its timer.
    // It must also stay ahead of the lock below, because CancelReplayStep takes the same
    // non-recursive mutex.
    CancelReplayStep();
    if (!HasReplayControls() || GetReplayPaused())
        return;
    libzarn::IWindow* pWindow = m_pMainStage ? m_pMainStage->GetWindowDevice() : nullptr;
    libzarn::IJuggler* pJuggler = pWindow ? pWindow->GetJuggler() : nullptr;
    if (!pJuggler)
        return;
    std::lock_guard<std::mutex> lock(m_mutexDelays);
    // Read after the cancel has raised it, so only this call's message will match in OnMessage.
    const CKtvVariant generation(static_cast<unsigned long long>(m_uReplayStepGeneration));
    // The delayed call runs on the render thread: it only posts, the step is played on the message thread.
    CKtvLifeToken::Weak wpToken = m_lifeToken.GetWeak();
    m_pReplayStepDelayedCall = pJuggler->DelayCall(
        [this, wpToken](const CKtvVariant& due) {
            // The token guards the raw this pointer: once the table's life has ended, the callback
            // does nothing.
            wpToken.RunIfAlive([&] { PostToMainStage(ZRM_KTVPOKERLIB_REPLAYER_INTERNAL_STEP_DUE, due); });
        },
        kReplayStepMs, generation);
}

void CReplayerTableLibBase::UpdateReplayUI()
{
    if (!HasReplayControls())
        return;
    SReplayNavigation nav;
    // Runs before OnUpdateReplayStep moves the step on, so the flags describe the message just
    // pushed: in a hand of 40, index 0 is the start and 39 the end.
    nav.bAtStart = m_iReplayStep == 0;
    nav.bAtEnd = !m_pHandHistory || m_iReplayStep >= MessageCount() - 1;
    if (m_pHandHistoryTable) {
        nav.bPreviousHand = m_pHandHistoryTable->GetPreviousHandId(m_ullHandId) != 0;
        // The second test matches the fallback in StepToOtherHand, which goes to the table's first
        // hand when there is no direct next one.
        nav.bNextHand = m_pHandHistoryTable->GetNextHandId(m_ullHandId) != 0 ||
                        m_pHandHistoryTable->GetFirstHandIdByTableInstance(m_strHandTableInstance) > m_ullHandId;
    }
    if (m_pHandHistory) {
        // An index of 0 counts as a street the hand did not reach.
        nav.bFlop = m_pHandHistory->m_iFlopIndex > 0;
        nav.bTurn = m_pHandHistory->m_iTurnIndex > 0;
        nav.bRiver = m_pHandHistory->m_iRiverIndex > 0;
    }
    UpdateReplayNavigation(nav);
}

void CReplayerTableLibBase::UpdateReplayerBountyData()
{
    // Without a hand the flag stays raised, so the data is sent once a hand has loaded.
    if (!m_bBountyDataPending || !m_pHandHistory)
        return;
    // Lowered before the data is examined, so a hand without bounties is not examined again at
    // each stage update.
    m_bBountyDataPending = false;
    const CKtvVariant& bounties = m_pHandHistory->m_varBounties;
    if (IsEmptyVariant(bounties))
        return;
    const bool bPko = IsMttJpPkoTable();
    if (const CKtvVariant* pEntry = dbread::Find(bounties, bPko ? "mpko" : "d"))
        PostToMainStage(bPko ? ZRM_KTVPOKERLIB_TABLE_VECTOR_UPDATE : ZRM_KTVPOKERLIB_TABLE_BOUNTIES_UPDATE, *pEntry);
}

void CReplayerTableLibBase::UpdateStageState()
{
    CKtvPokerTableBase::UpdateStageState();
    UpdateReplayerBountyData();
}

// Called after the controls that move or resume the replay within a hand; the jump to another hand
// returns before it.
void CReplayerTableLibBase::SyncPlayerStreetWithTableState()
{
    for (const auto& spSeat : m_vecPlayerContainers)
        if (spSeat)
            spSeat->UseEquityStreetFromTableState();
}

int32_t CReplayerTableLibBase::GetTableBackgroundId(const CKtvVariant& /*data*/)
{
    if (m_ullHandId == 0)
        return kDefaultBackgroundId;
    // Loads the hand if that has not happened yet, as the background may be wanted before the
    // layout is built.
    GetValidHandHistoryMessageData(false);
    return m_pHandHistory && m_pHandHistory->m_iBackgroundId > 0 ? m_pHandHistory->m_iBackgroundId
                                                                  : kDefaultBackgroundId;
}

void CReplayerTableLibBase::StepToOtherHand(bool bNext)
{
    if (!m_pHandHistoryTable)
        return;
    uint64_t uId = bNext ? m_pHandHistoryTable->GetNextHandId(m_ullHandId)
                         : m_pHandHistoryTable->GetPreviousHandId(m_ullHandId);
    // With no neighbour the table's first hand is tried. Going back from that first hand yields
    // the current id, which the test below turns into no move.
    if (uId == 0)
        uId = m_pHandHistoryTable->GetFirstHandIdByTableInstance(m_strHandTableInstance);
    if (uId != 0 && uId != m_ullHandId)
        GoToHandNow(uId);
}

int CReplayerTableLibBase::HandleControl(int nMessageId)
{
    // Taken before the step changes, because Resolve reads the direction of travel from it.
    m_iPrevReplayStep = m_iReplayStep;
    const uint32_t uStoredLength = m_pHandHistoryTable ? m_pHandHistoryTable->GetHistoryLength(m_ullHandId) : 0;
    switch (nMessageId) {
    case ZRM_KTVPOKERLIB_REPLAY_CONTROL_1:
        OnUpdateReplayStep(CKtvVariant());
        break;
    case ZRM_KTVPOKERLIB_REPLAY_CONTROL_2:
        // The step is already one past the message shown. With message 5 on screen the step is 6,
        // so going back gives 4 with a previous step of 6, and skipped messages are passed over
        // backwards.
        SetStep(m_iReplayStep - 2);
        OnUpdateReplayStep(CKtvVariant());
        break;
    case ZRM_KTVPOKERLIB_REPLAY_CONTROL_3:
    case ZRM_KTVPOKERLIB_REPLAY_CONTROL_4:
        // A step equal to the stored length means the hand was played out, so it starts over;
        // otherwise only the timer is armed again. Both sides are widened so that signed and
        // unsigned values compare correctly.
        if (static_cast<int64_t>(m_iReplayStep) == static_cast<int64_t>(uStoredLength)) {
            SetStep(0);
            OnUpdateReplayStep(CKtvVariant());
        } else {
            UpdateDelayedCall();
        }
        // Returns -1 so that the message passes on, and leaves out the street sync below.
        if (nMessageId == ZRM_KTVPOKERLIB_REPLAY_CONTROL_4)
            return -1;
        break;
    case ZRM_KTVPOKERLIB_REPLAY_CONTROL_5:
        SetStep(0);
        OnUpdateReplayStep(CKtvVariant());
        break;
    case ZRM_KTVPOKERLIB_REPLAY_CONTROL_6:
        // Without a loaded hand the stored length stands in, but SetStep then clamps against a
        // message count of 0.
        SetStep((m_pHandHistory ? MessageCount() : static_cast<int32_t>(std::min<uint32_t>(uStoredLength, INT32_MAX))) - 1);
        OnUpdateReplayStep(CKtvVariant());
        break;
    case ZRM_KTVPOKERLIB_REPLAY_CONTROL_7:
    case ZRM_KTVPOKERLIB_REPLAY_CONTROL_8:
    case ZRM_KTVPOKERLIB_REPLAY_CONTROL_9:
        if (m_pHandHistory) {
            // A street that was not reached has index 0, so its control goes to the start of the
            // hand.
            SetStep(nMessageId == ZRM_KTVPOKERLIB_REPLAY_CONTROL_7   ? m_pHandHistory->m_iFlopIndex
                    : nMessageId == ZRM_KTVPOKERLIB_REPLAY_CONTROL_8 ? m_pHandHistory->m_iTurnIndex
                                                                     : m_pHandHistory->m_iRiverIndex);
            OnUpdateReplayStep(CKtvVariant());
        }
        break;
    case ZRM_KTVPOKERLIB_REPLAY_CONTROL_10:
    case ZRM_KTVPOKERLIB_REPLAY_CONTROL_11:
        StepToOtherHand(nMessageId == ZRM_KTVPOKERLIB_REPLAY_CONTROL_11);
        return 0;
    default:
        return -1;
    }
    SyncPlayerStreetWithTableState();
    return 0;
}

void CReplayerTableLibBase::HandleDownloadDone(uint64_t uGeneration)
{
    int nTransfer = 0, nCode = 0;
    std::vector<unsigned char> vecBody;
    {
        std::lock_guard<std::mutex> lockDownload(m_mutexDownload);
        // Drops a notice from an earlier download and a second notice for the same one, since the
        // flag is lowered on first use.
        if (!m_bDownloadDone || uGeneration != m_uDownloadGeneration)
            return;
        m_bDownloadDone = false;
        nTransfer = m_nDownloadTransferCode;
        nCode = m_nDownloadHttpCode;
        // The body is moved out by swapping, so the handlers below run without the download mutex.
        vecBody.swap(m_vecDownloadBody);
    }
    // A transfer error takes precedence; the HTTP code decides nothing here and is only passed
    // along.
    if (nTransfer != 0)
        OnHttpOperationError(nTransfer, nCode);
    else
        OnHttpOperationCompleted(nCode, vecBody);
}

// The result 0 means handled and -1 lets the message pass on. The base table is asked first, then
// the asset handler, and only what both leave over reaches the replay's own messages.
int CReplayerTableLibBase::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    if (IsClosing())
        return 0;
    if (!IsValidStageInFrameworkMessageForHandling(pSender))
        return -1;
    if (CKtvPokerTableBase::OnMessage(pSender, nMessageId, payload) == 0)
        return 0;
    // Recursive, so a handler that re-enters OnMessage on the same thread does not block on
    // itself.
    std::lock_guard<std::recursive_mutex> lock(m_mutexMessageHandlers);
    if (HandleJpPkoAssetsMessage(pSender, nMessageId, payload) == 0)
        return 0;
    if (!pSender) {
        if (nMessageId != IKtvPokerDBHandHistoryTable::ZRM_KTVPOKERLIB_HAND_HISTORY_UPDATED)
            return -1;
        // A change in the stored history can add or remove neighbouring hands, so the navigation
        // is worked out again.
        UpdateReplayUI();
        return 0;
    }
    switch (nMessageId) {
    case ZRM_KTVPOKERLIB_TABLE_BACKGROUND_TEXTURES_READY:
        GetValidHandHistoryMessageData(false);
        // The highlight is set before OnGameLoadedAndReady, which may start playing the hand.
        if (m_pHandHistory && m_pHandHistory->m_iBackgroundId > 0 && m_spBackgroundCtrl) {
            LockGameStage();
            m_spBackgroundCtrl->SetTableHighlightColor(libzarn::SColor(m_pHandHistory->m_uTableBackColour));
            UnlockGameStage();
        }
        OnGameLoadedAndReady();
        return -1;
    case ZRM_KTVPOKERLIB_REPLAYER_INTERNAL_STEP_DUE: {
        bool bCurrent = false;
        {
            std::lock_guard<std::mutex> lockDelays(m_mutexDelays);
            // Both tests are needed. If a call armed under generation 7 has posted its message and
            // the user then steps, the counter moves on and the late message is ignored instead of
            // playing one step too many.
            bCurrent = m_pReplayStepDelayedCall && dbread::UInt64(&payload) == m_uReplayStepGeneration;
        }
        if (bCurrent)
            OnUpdateReplayStep(CKtvVariant());
        return 0;
    }
    case ZRM_KTVPOKERLIB_REPLAYER_INTERNAL_GOTO_HAND:
        GoToHandNow(dbread::UInt64(&payload));
        return 0;
    case ZRM_KTVPOKERLIB_REPLAYER_INTERNAL_DOWNLOAD_DONE:
        HandleDownloadDone(dbread::UInt64(&payload));
        return 0;
    default:
        // Relies on the control ids being consecutive from 1 to 11; an id added between them would
        // be sent to HandleControl as well.
        if (nMessageId >= ZRM_KTVPOKERLIB_REPLAY_CONTROL_1 && nMessageId <= ZRM_KTVPOKERLIB_REPLAY_CONTROL_11)
            return HandleControl(nMessageId);
        return -1;
    }
}

} // namespace ktvpokerlib
