// The round's life: its definitions, the prepared offer from the draw's details, its start and stop, the clicks
// that buy, cancel and choose the payment, the server's answers and results, and the request it sends.

#include "pokerlib/table/variants/zentrix/CZentrixExtraFeatureLottery.h"

#include <algorithm>
#include <limits>

#include "framework/app/CDevice.h"
#include "framework/app/FrameworkMessageIds.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/events/CEventListener.h"
#include "framework/stage/IStage.h"
#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerDBBalanceTable.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/lobby/CKtvPokerSNGQueueRecord.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBTournamentTicketsTable.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/table/IKtvPokerTable.h"
#include "pokerlib/table/state/CKtvPokerDataTableState.h"
#include "pokerlib/table/variants/zentrix/ZentrixDrawObjects.h"
#include "pokerlib/table/variants/zentrix/ZentrixLotteryItemData.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"
#include "pokerlib/ui/controls/ViewLookups.h"
#include "shared/variant/CKtvObject.h"

namespace ktvpokerlib {

using namespace zentrixdraw;

namespace {

// A list gives orientation 1 its element 0 and orientation 2 its element 1 (element 0 again for a list of one);
// a number serves both; anything else leaves the values.
void ReadPerOrientation(const CKtvVariant& config, const char* pszKey, float (&values)[2])
{
    // Index 0 of the pair belongs to orientation 1 and index 1 to orientation 2, so a reader of
    // the values has to subtract one from the orientation.
    const CKtvVariant* pValue = dbread::Find(config, pszKey);
    if (dbread::IsNumber(pValue)) {
        values[0] = values[1] = static_cast<float>(dbread::Double(pValue));
        return;
    }
    const size_t nSize = dbread::VectorSize(pValue);
    if (nSize == 0)
        return;
    values[0] = static_cast<float>(dbread::Double(dbread::At(*pValue, 0)));
    // A list of [0.8, 1.2] gives 0.8 and 1.2, while [0.8] gives 0.8 twice. Elements after the
    // second are ignored.
    values[1] = static_cast<float>(dbread::Double(dbread::At(*pValue, nSize > 1 ? 1 : 0)));
}

// The "time" of a key-frame list's last frame; 0 for an empty list or a last frame without one.
float LastKeyTime(const CKtvVariant* pList)
{
    // The last frame by position is taken, not the one with the greatest time, so the list has to
    // be in time order: frames at 0, 0.2 and 0.5 give 0.5.
    const size_t nSize = dbread::VectorSize(pList);
    const CKtvVariant* pLast = nSize > 0 ? dbread::At(*pList, nSize - 1) : nullptr;
    const CKtvVariant* pTime = dbread::IsMap(pLast) ? dbread::Find(*pLast, "time") : nullptr;
    return dbread::IsNumber(pTime) ? static_cast<float>(dbread::Double(pTime)) : 0.0f;
}

} // namespace

// Holds both locks for a scope. The round's own mutex is deferred in the initializer because the
// stage has to be locked before it. Locked methods call one another, as OnMessage does with
// StopFeature, so both locks have to allow the same thread to enter again. The stage pointer is
// kept so that the destructor unlocks the same stage that was locked here.
CZentrixExtraFeatureLottery::SLocks::SLocks(const CZentrixExtraFeatureLottery& round)
    : pStage(round.m_pStage), own(round.m_mutex, std::defer_lock)
{
    if (pStage)
        pStage->Lock();
    own.lock();
}

CZentrixExtraFeatureLottery::SLocks::~SLocks()
{
    // Unlocked by hand, since the member's own destructor would run after this body and so release
    // the mutex after the stage's lock instead of before it.
    own.unlock();
    if (pStage)
        pStage->Unlock();
}

CZentrixExtraFeatureLottery::CZentrixExtraFeatureLottery(IKtvPokerTable* pTable) : m_pTable(pTable) {}

CZentrixExtraFeatureLottery::~CZentrixExtraFeatureLottery()
{
    m_spHandListener.reset();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_pCurrentSet = nullptr;
    m_mapSets.clear();
}

// Follows two links: the container's tag names the configuration, and the configuration names the
// draw's definition. Both have to be maps. Everything is checked before the first member is
// written, so a refusal leaves the round as it was and Create can be called again. After one
// success, further calls return false.
bool CZentrixExtraFeatureLottery::Create(const std::shared_ptr<libzarn::IDisplayObject>& spContainer,
                                         CKtvObject* pDefinitions)
{
    if (m_bCreated || !spContainer || !spContainer->GetStage() || !pDefinitions)
        return false;
    const char* pszId = spContainer->GetID();
    if (!pszId || !*pszId)
        return false;
    const TKtvString<char> strConfigId = dbread::String(dbread::Find(spContainer->GetTag(), "configurationDefId"));
    CKtvVariant config;
    CKtvVariant drawConfig;
    if (strConfigId.empty() || !pDefinitions->GetParameter(strConfigId, config) || !dbread::IsMap(&config))
        return false;
    const TKtvString<char> strDrawId = dbread::String(dbread::Find(config, "zentrixLotteryConfigurationDefId"));
    if (strDrawId.empty() || !pDefinitions->GetParameter(strDrawId, drawConfig) || !dbread::IsMap(&drawConfig))
        return false;
    // The stage's lock first, then the round's own, as everywhere.
    CKtvStageLock stageLock(spContainer->GetStage());
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_strContainerId = pszId;
    spContainer->SetVisible(false);
    m_bVisible = false;
    m_config = std::move(config);
    m_drawConfig = std::move(drawConfig);
    // The member is passed, not the local it was moved from, because ReadConfiguration keeps
    // pointers into its argument. Replacing m_config later without reading it again would leave
    // those pointers dangling.
    ReadConfiguration(m_config);
    std::shared_ptr<IKtvPokerAppDB> spDatabase = CKtvPokerLibApplicationFactory::GetAppDatabase();
    m_spFormatter = CKtvPokerLibApplicationFactory::GetPokerCurrencyFormatter();
    m_pTheme = viewlookups::QueryService<IKtvAppGlobalThemeService>();
    m_pQueuesTable = viewlookups::QueryTable<IKtvPokerDBSNGQueuesTable>(spDatabase);
    m_pTicketsTable = viewlookups::QueryTable<IKtvPokerDBTournamentTicketsTable>(spDatabase);
    // The rate is read once here. Without a balance table the member keeps the value it already
    // had.
    if (IKtvPokerDBBalanceTable* pBalance = viewlookups::QueryTable<IKtvPokerDBBalanceTable>(spDatabase))
        m_fCurrencyRate = static_cast<float>(pBalance->GetCurrencyRate());
    m_pStage = spContainer->GetStage();
    m_bCreated = true;
    m_nState = STATE_IDLE;
    // The callback captures the bare this pointer, so it must not run once the round is gone. It
    // ends in StopFeature(false), which does nothing unless a round is under way.
    m_spHandListener = libzarn::CEventListener::Create(TKtvString<char>(CKtvPokerDataTableState::EVENT_HAND_CHANGED),
                                                       [this](libzarn::IEvent* pEvent) { OnHandChanged(pEvent); });
    if (CKtvPokerDataTableState* pState = m_pTable ? m_pTable->GetCurrentTableState() : nullptr)
        pState->AddEventListener(m_spHandListener);
    return true;
}

// The two tween lists are kept as pointers into config, not copied, so config has to outlive their
// use.
void CZentrixExtraFeatureLottery::ReadConfiguration(const CKtvVariant& config)
{
    m_pBlinkTweens = dbread::Find(config, "animationBlinkColorTweens");
    m_pFinalBlinkTweens = dbread::Find(config, "animationBlinkFinalColorTweens");
    // One blink step lasts as long as its key-frame list, so the step time is the last frame's
    // time. With an empty list the step time keeps its earlier value.
    if (dbread::VectorSize(m_pBlinkTweens) > 0)
        m_fBlinkStepTime = LastKeyTime(m_pBlinkTweens);
    if (dbread::VectorSize(m_pFinalBlinkTweens) > 0)
        m_fFinalBlinkStepTime = LastKeyTime(m_pFinalBlinkTweens);
    ReadPerOrientation(config, "scaleItemNormal", m_scaleItemNormal);
    ReadPerOrientation(config, "scaleItemCurrent", m_scaleItemCurrent);
    ReadPerOrientation(config, "offsetFirstItem", m_offsetFirstItem);
    ReadPerOrientation(config, "distanceBetweenItems", m_distanceBetweenItems);
}

// Decides whether the coming game can offer the extra round. True means the round is in
// STATE_PREPARED, which StartFeature requires. False means no offer, and m_bDeclinedWhenPrepared
// tells whether a decline was also sent to the server.
bool CZentrixExtraFeatureLottery::PreparePossibleRun(const CKtvVariant& details)
{
    const SLocks locks(*this);
    // Cleared ahead of the checks, so the flag speaks of the latest call even when that call is
    // refused at once.
    m_bDeclinedWhenPrepared = false;
    // A round prepared for an earlier game that never offered it is prepared anew.
    if (!m_bCreated || m_bVisible || !m_pStage || (m_nState != STATE_IDLE && m_nState != STATE_PREPARED))
        return false;
    // Dropping to idle first means that the early returns below cannot leave an earlier
    // preparation in force.
    m_nState = STATE_IDLE;
    const CKtvVariant* pAvailable = dbread::Find(details, "extraAvailable");
    if (!pAvailable || !dbread::Bool(pAvailable))
        return false;
    m_bExtraAvailable = true;
    const CKtvVariant* pTime = dbread::Find(details, "extraScreenTime");
    // An offer with too little time is declined on the player's behalf: 2 is declined, 3 goes on,
    // and a missing or non-numeric time counts as too short.
    if (!dbread::IsNumber(pTime) || dbread::Int64(pTime) < 3) {
        m_bDeclinedWhenPrepared = true;
        SendZentrixExtraCommand(false, 0);
        return false;
    }
    // The queue record supplies the buy-in, the tags and the context for the colours. It isn't a
    // condition of the offer: without a table, a positive queue id or a record, the round is still
    // marked as prepared.
    if (m_pQueuesTable && m_pTable) {
        const int32_t nQueueId = m_pTable->GetTableParameters().m_nSngId;
        std::shared_ptr<CKtvPokerSNGQueueRecord> spRecord =
            nQueueId > 0 ? m_pQueuesTable->GetQueueById(static_cast<uint32_t>(nQueueId)) : nullptr;
        if (spRecord) {
            // Clamped before the cast, as a negative amount would turn into a huge unsigned one:
            // -1 would become 18446744073709551615.
            m_uBuyIn = static_cast<uint64_t>(std::max<int64_t>(spRecord->GetBuyIn(), 0));
            m_queueTags = spRecord->GetTags();
            const CKtvVariant* pColors = dbread::Find(m_drawConfig, "lottery_items_colors");
            CKtvVariant* pThemed = nullptr;
            // The active theme's colours replace the configured ones only if its map holds the
            // same key; otherwise the configured ones stay.
            if (m_pTheme && m_pTheme->GetActiveThemeCustomProperty("zentrixData", pThemed) && dbread::IsMap(pThemed))
                if (const CKtvVariant* p = dbread::Find(*pThemed, "lottery_items_colors"))
                    pColors = p;
            // Colours given as a map are resolved against the queue's record, while a plain list
            // is taken as it is, one colour per element and in the same order.
            if (dbread::IsMap(pColors)) {
                FillZentrixLotteryColorsArray(pColors, spRecord.get(), m_vecItemColors);
            } else if (dbread::IsVector(pColors)) {
                m_vecItemColors.clear();
                for (const std::shared_ptr<CKtvVariant>& spColor : pColors->AsVector())
                    m_vecItemColors.push_back(dbread::UInt(spColor.get()));
            }
        }
    }
    m_nState = STATE_PREPARED;
    return true;
}

// The round's data from lottery details: the two lists of one non-zero size (at most MAX_MODES), the drawn mode
// (the last elimination entry) inside the mode list and holding a value. Nothing changes on a refusal.
bool CZentrixExtraFeatureLottery::ReadRound(const CKtvVariant& details, bool bAppend)
{
    const CKtvVariant* pModes = dbread::Find(details, "modeList");
    const CKtvVariant* pOrder = dbread::Find(details, "eliminationOrder");
    const size_t nModes = dbread::VectorSize(pModes);
    if (nModes == 0 || nModes > MAX_MODES || nModes != dbread::VectorSize(pOrder))
        return false;
    const VariantList& order = pOrder->AsVector();
    // With three modes and an order of [2, 0, 1], mode 1 is the drawn one. An absent last entry
    // becomes -1 and is refused by the range check.
    const int64_t llMode = order.back() ? dbread::Int64(order.back().get(), -1) : -1;
    if (llMode < 0 || static_cast<size_t>(llMode) >= nModes)
        return false;
    const CKtvVariant* pMode = dbread::At(*pModes, static_cast<size_t>(llMode));
    const CKtvVariant* pValue = dbread::IsMap(pMode) ? dbread::Find(*pMode, "value") : nullptr;
    if (!dbread::IsNumber(pValue))
        return false;
    const int64_t llValue = dbread::Int64(pValue);
    // A first round starts the lists and the pool afresh, while a bought round adds to them. The
    // elimination order is replaced in both cases, as it describes just the latest draw.
    if (!bAppend) {
        m_vecRoundModes.clear();
        m_vecRoundValues.clear();
        m_llPrizePool = 0;
    }
    m_eliminationOrder = order;
    m_vecRoundModes.push_back(static_cast<int32_t>(llMode));
    m_vecRoundValues.push_back(llValue);
    // The pool saturates rather than wrapping on absurd values.
    int64_t llSum = 0;
    // Signed overflow is undefined in C++, so the sum is made with a checked built-in. A sum can
    // overflow only in the direction of the added value, so that value's sign picks the limit.
    // Normally 300 plus 200 simply gives 500.
    if (__builtin_add_overflow(m_llPrizePool, llValue, &llSum))
        llSum = llValue > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    m_llPrizePool = llSum;
    return true;
}

// Shows the prepared round with its first draw and opens the wait for the player. A refusal comes
// before anything is shown and leaves the state prepared, so a later call with complete details
// can still succeed.
bool CZentrixExtraFeatureLottery::StartFeature(const CKtvVariant& details)
{
    const SLocks locks(*this);
    // A round that was never prepared has neither the queue's buy-in nor its colours: it is refused.
    if (!m_bCreated || m_bVisible || !m_pStage || m_nState != STATE_PREPARED)
        return false;
    // Details without this flag keep the answer that PreparePossibleRun stored.
    if (const CKtvVariant* pAvailable = dbread::Find(details, "extraAvailable"))
        m_bExtraAvailable = dbread::Bool(pAvailable);
    if (!m_bExtraAvailable)
        return false;
    const CKtvVariant* pTime = dbread::Find(details, "extraScreenTime");
    const CKtvVariant* pMaxTimes = dbread::Find(details, "maximumExtraTimes");
    const CKtvVariant* pMaxMultiplier = dbread::Find(details, "maximumExtraMultiplier");
    // ReadRound comes last in the condition because it writes the round's data. It therefore runs
    // only once the other fields are known to be present.
    if (!pTime || !pMaxTimes || !pMaxMultiplier || !ReadRound(details, false))
        return false;
    m_nExtraTimes = 0;
    m_nDecisionTime = std::max(0, dbread::Int(pTime));
    m_nMaxExtraTimes = std::max(0, dbread::Int(pMaxTimes));
    m_nMaxExtraMultiplier = dbread::Int(pMaxMultiplier);
    // Remembered for the whole round, so that StopFeature can name the instance it was shown for
    // even if the table has since changed to another one.
    m_strTableInstance = m_pTable ? m_pTable->GetTableInstance() : TKtvString<char>();
    m_blinkKeyFrames.clear();
    libzarn::IDevice* pDevice = libzarn::CDevice::GetInstance();
    // The objects are assigned before the state changes and before the set is used below. Without
    // a device the orientation falls back to 2.
    AssignObjects(m_pStage, pDevice ? static_cast<int32_t>(pDevice->GetDeviceOrientation()) : 2);
    ChangeState(STATE_WAITING_USER);
    if (m_pCurrentSet) {
        PlayFromStart(m_pCurrentSet->logo);
        Visible(m_pCurrentSet->root, true);
    }
    m_bVisible = true;
    PostToStage(ZRM_KTVPOKERLIB_ZENTRIX_EXTRA_FEATURE_STARTED, CKtvVariant());
    return true;
}

// Ends a running round and returns true, or returns false and does nothing when none is running.
// Callers use the result to learn whether the stop message was posted. Pass true when the player's
// side gives the offer up, and false when the server or the game has already ended it.
bool CZentrixExtraFeatureLottery::StopFeature(bool bSendDecline)
{
    const SLocks locks(*this);
    // This relies on the numeric order of the states: those in which no round is shown have to
    // rank below STATE_WAITING_USER.
    if (m_nState < STATE_WAITING_USER)
        return false;
    ArmTimeLeftTimer(false);
    if (m_pCurrentSet) {
        Visible(m_pCurrentSet->timeLeftContainer, false);
        StopAnim(m_pCurrentSet->logo);
        Visible(m_pCurrentSet->root, false);
    }
    // Payment returns to cash, and the data taken from the queue is dropped, so the next round has
    // to go through PreparePossibleRun again.
    m_bPayWithCash = true;
    m_uBuyIn = 0;
    m_queueTags.clear();
    m_vecItemColors.clear();
    m_blinkKeyFrames.clear();
    // The round is already idle and hidden when the decline goes out and the stop is announced.
    m_nState = STATE_IDLE;
    m_bVisible = false;
    if (bSendDecline)
        SendZentrixExtraCommand(false, 0);
    PostToStage(ZRM_KTVPOKERLIB_ZENTRIX_EXTRA_FEATURE_STOPPED, CKtvVariant(m_strTableInstance));
    return true;
}

// Returns true when the event belongs to this feature, even if it changes nothing, and false when
// it is for another instance or of another kind. Two kinds are handled: the reply to a request,
// where an error ends the round, and the notification that carries a bought round's result.
bool CZentrixExtraFeatureLottery::HandleTableEvent(const CKtvVariant& payload, const TKtvString<char>& strKind,
                                                   const TKtvString<char>& strSubKind)
{
    const SLocks locks(*this);
    if (!m_bCreated)
        return false;
    // The table's present instance is preferred, and the one saved at the start serves when there
    // is no table. An empty instance matches no event.
    const TKtvString<char> strInstance = m_pTable ? m_pTable->GetTableInstance() : m_strTableInstance;
    if (strInstance.empty() || dbread::String(dbread::Find(payload, "instance")) != strInstance)
        return false;
    if (strKind == "jpsngextra") {
        // The table moves on to the game once: a round that was shown tells so while it stops.
        if (strSubKind == "error" && !StopFeature(false))
            PostToStage(ZRM_KTVPOKERLIB_ZENTRIX_EXTRA_FEATURE_STOPPED, CKtvVariant(strInstance));
        return true;
    }
    if (strKind != "notify" || strSubKind != "tour" || dbread::String(dbread::Find(payload, "type")) != "jpsngextra")
        return false;
    const CKtvVariant* pDetails = dbread::Find(payload, "lotteryDetails");
    if (!dbread::IsMap(pDetails))
        return false;
    // Only the answer to the round bought counts, and only once: a repeated, late or skipping result (its round is
    // not the next one) changes nothing, so the rounds shown and their tiles stay one to one.
    const CKtvVariant* pTimes = dbread::Find(*pDetails, "extraTimes");
    // A result without a round number is taken as the next one. With one extra round done and a
    // maximum of three, 2 is accepted, while 1 is a repeat and 3 a skip. The sum is made in 64
    // bits so that it cannot overflow.
    const int64_t llTimes = pTimes ? dbread::Int64(pTimes) : int64_t{m_nExtraTimes} + 1;
    if (m_nState != STATE_WAITING_SERVER || llTimes != int64_t{m_nExtraTimes} + 1 || llTimes > m_nMaxExtraTimes)
        return true;
    // The cast loses nothing, as the value was just checked against the 32-bit maximum.
    const int32_t nTimes = static_cast<int32_t>(llTimes);
    // The counter moves only after the round was read, which keeps it in step with the lists that
    // ReadRound extends.
    if (!ReadRound(*pDetails, true))
        return true;
    m_nExtraTimes = nTimes;
    if (const CKtvVariant* pAvailable = dbread::Find(*pDetails, "extraAvailable"))
        m_bExtraAvailable = dbread::Bool(pAvailable);
    m_nDecisionTime = std::max(0, dbread::Int(dbread::Find(*pDetails, "extraScreenTime")));
    m_nMaxExtraTimes = std::max(0, dbread::Int(dbread::Find(*pDetails, "maximumExtraTimes")));
    m_nMaxExtraMultiplier = dbread::Int(dbread::Find(*pDetails, "maximumExtraMultiplier"));
    const CKtvVariant* pIntro = dbread::Find(*pDetails, "totalIntroTime");
    // A negative intro time becomes 0, and a missing one takes the default.
    m_nIntroTime = pIntro ? std::max(0, dbread::Int(pIntro)) : DEFAULT_INTRO_MS;
    // The state changes last, when the count, the limits and the intro time already belong to the
    // new round.
    ChangeState(STATE_PLAYING_ROUND);
    return true;
}

// Returns 0 for a message it has used up and -1 for one left to others. During a draw it also
// drives the sequence: the end of the current tile's tween starts its colour blink, and the end of
// a blink moves the round on to its next wait.
int CZentrixExtraFeatureLottery::OnMessage(libzarn::IDisplayObject* pSender, int nId, const CKtvVariant& payload)
{
    const SLocks locks(*this);
    if (!m_bCreated)
        return -1;
    // Messages without a sender are handled before the visibility check. Turning the feature off
    // in the settings stops a running round and declines it, while an update that lacks this
    // setting changes nothing.
    if (!pSender) {
        if (nId == ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED) {
            const CKtvVariant* pSetting = dbread::Find(payload, "enableZentrixExtraFeature");
            if (pSetting && !dbread::Bool(pSetting, true))
                StopFeature(true);
        }
        return -1;
    }
    if (!m_bVisible || !m_pCurrentSet)
        return -1;
    __SDisplayObjectsSet__& set = *m_pCurrentSet;
    if (nId == libzarn::ZRM_LCLICK_END) {
        if (Is(set.cancelButton, pSender)) {
            StopFeature(true);
            return 0;
        }
        if (Is(set.buyButton, pSender)) {
            // A click on the disabled button is still used up, but buys nothing.
            if (pSender->GetEnabled())
                OnBuyClicked();
            return 0;
        }
        // The two payment buttons work as a pair, so a choice needs both to exist. The click is
        // then passed on with -1, unlike those on cancel and buy.
        if (Is(set.ticketButton, pSender) && set.cashButton) {
            set.cashButton->SetSelectedState(false);
            set.ticketButton->SetSelectedState(true);
            m_bPayWithCash = false;
        } else if (Is(set.cashButton, pSender) && set.ticketButton) {
            set.ticketButton->SetSelectedState(false);
            set.cashButton->SetSelectedState(true);
            m_bPayWithCash = true;
        }
        return -1;
    }
    // The timer's message is used up even while the container is hidden; just the text update is
    // skipped.
    if (nId == libzarn::ZRM_STAGE_TIMER && Is(set.timeLeftContainer, pSender)) {
        if (set.timeLeftContainer->GetVisible())
            UpdateTimeLeftText();
        return 0;
    }
    // Stops that arrive while m_bReapplying is set do not advance the round.
    if (nId == libzarn::ZRM_ANIMATION_STOPPED && !m_bReapplying && m_nState == STATE_PLAYING_ROUND) {
        __SZentgonAnimationObjects__* pCurrent = Tile(m_nExtraTimes);
        for (__SZentgonAnimationObjects__& tile : set.tiles) {
            if (Is(tile.tween, pSender)) {
                // The end of another tile's tween is used up without effect; only the tile of the
                // latest round may start the blink.
                if (&tile == pCurrent) {
                    // Called before the colour animation is tested and played, so that it is
                    // prepared for this round.
                    PrepareBlinkColorAnimation();
                    if (tile.colorAnimation) {
                        Visible(tile.colorObject, true);
                        Visible(tile.highlight, true);
                        PlayFromStart(tile.colorAnimation);
                    }
                }
                return 0;
            }
            if (Is(tile.colorAnimation, pSender)) {
                ChangeState(m_bExtraAvailable ? STATE_WAITING_USER : STATE_WAITING_NOTHING_TO_BUY);
                return 0;
            }
        }
    }
    return -1;
}

// The request goes out only once the round has moved on to waiting for the server.
void CZentrixExtraFeatureLottery::OnBuyClicked()
{
    // A refused state change ends the click here, so no request is sent without the round waiting
    // for its answer.
    if (!ChangeState(STATE_WAITING_SERVER))
        return;
    // Cash goes out with ticket id 0, which is also what FirstTicketId returns when it finds no
    // ticket.
    const uint64_t uTicketId = m_bPayWithCash ? 0 : FirstTicketId();
    SendZentrixExtraCommand(true, uTicketId);
}

// Uses the same query as FirstTicketId. The two have to be kept alike, or the number counted would
// no longer describe the tickets that a purchase picks from.
int CZentrixExtraFeatureLottery::CountTickets() const
{
    // The queues table is not queried here, but the buy-in and the tags used below were read from
    // it.
    if (!m_pTicketsTable || !m_pQueuesTable)
        return 0;
    // The buy-in is unsigned while the query takes a signed amount, so it is capped first; a
    // larger value would otherwise turn negative.
    return static_cast<int>(
        m_pTicketsTable->GetTickets(0, static_cast<int64_t>(std::min<uint64_t>(m_uBuyIn, INT64_MAX)), m_queueTags, true, true)
            .size());
}

uint64_t CZentrixExtraFeatureLottery::FirstTicketId() const
{
    if (!m_pTicketsTable || !m_pQueuesTable)
        return 0;
    const IKtvPokerDBTournamentTicketsTable::RecordList tickets =
        m_pTicketsTable->GetTickets(0, static_cast<int64_t>(std::min<uint64_t>(m_uBuyIn, INT64_MAX)), m_queueTags, true, true);
    // The first ticket in the order the table returns them is taken; no sorting is done here.
    return tickets.empty() ? 0 : tickets.front().m_uId;
}

// Sends both the purchase and the decline, the latter as false with ticket id 0. The table's
// parameters are read at the time of sending, and without a table nothing is sent.
void CZentrixExtraFeatureLottery::SendZentrixExtraCommand(bool bExtra, uint64_t uTicketId)
{
    if (!m_pTable)
        return;
    const IKtvPokerTable::CPokerTableParameters params = m_pTable->GetTableParameters();
    pokerapi::ZentrixExtra(params.m_uTableId, params.m_strInstance, params.m_strTableJid, bExtra, uTicketId);
}

void CZentrixExtraFeatureLottery::OnHandChanged(libzarn::IEvent* /*pEvent*/)
{
    // A new hand ends the offer without a decline being sent.
    StopFeature(false);
}

void CZentrixExtraFeatureLottery::PostToStage(int nId, const CKtvVariant& payload)
{
    // There is no stage until Create has succeeded, and a message posted before that is dropped.
    if (m_pStage)
        m_pStage->PostFrameworkMessage(nId, payload);
}

} // namespace ktvpokerlib
