// The tournament table's framework messages (its rows after the table base's, its private messages and the
// settings broadcast), its server events and the juggler calls that only post back to it.

#include "pokerlib/table/mtt/CMttPokerTableLibBase.h"

#include "framework/animation/IJuggler.h"
#include "framework/stage/CStage.h"
#include "framework/window/IWindow.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/table/mtt/MttTableMessageIds.h"

namespace ktvpokerlib {

namespace {

// Differs from the 0 and -1 that the rows below return, so a listed row's own answer is never
// mistaken for "no such row". OnMessage turns it into -1 before returning.
constexpr int kNotListed = -2;

} // namespace

// Offers a message to the base first, then to the private rows, then to the tournament rows, and
// stops at the first that claims it. A message the base answers with 0 never reaches the rows
// here.
int CMttPokerTableLibBase::OnMessage(libzarn::IDisplayObject* pSender, int nMessageId, const CKtvVariant& payload)
{
    if (IsClosing())
        return 0;
    if (!IsValidStageInFrameworkMessageForHandling(pSender))
        return -1;
    if (CKtvPokerTableBase::OnMessage(pSender, nMessageId, payload) == 0)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_mutexMessageHandlers);
    // Asked again because closing may have begun while the base handled the message or while this
    // thread waited for the lock.
    if (IsClosing())
        return 0;
    // Without a sender only the settings broadcast is acted on. It still returns -1, and the
    // private and tournament rows are not tried.
    if (!pSender) {
        if (nMessageId == ZRM_KTVPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED)
            HandleSettingsChanged(payload);
        return -1;
    }
    if (const int nPrivate = HandlePrivateMessage(nMessageId, payload); nPrivate != kNotListed)
        return nPrivate;
    const int nResult = HandleMttSenderMessage(nMessageId, payload);
    return nResult == kNotListed ? -1 : nResult;
}

// Handles what the table posts to itself. A delayed message whose generation is outdated still
// returns 0: it is consumed, but its work is skipped.
int CMttPokerTableLibBase::HandlePrivateMessage(int nMessageId, const CKtvVariant& payload)
{
    switch (nMessageId) {
    case ZRM_KTVPOKERLIB_MTT_INTERNAL_REFRESH_DUE:
        if (IsCurrent(payload, m_uRefreshGeneration))
            OnTournamentDataUpdatedTimerFunc(CKtvVariant());
        return 0;
    case ZRM_KTVPOKERLIB_MTT_INTERNAL_ADVANCED_BREAK_DUE:
        if (IsCurrent(payload, m_uAdvancedBreakGeneration))
            ShowBreakAdvancedPopupDelayCall(CKtvVariant());
        return 0;
    case ZRM_KTVPOKERLIB_MTT_INTERNAL_COIN_RAIN_DUE:
        if (IsCurrent(payload, m_uCoinRainGeneration)) {
            {
                // The handle is dropped in its own scope, so this non-recursive mutex is free
                // again before the animation step runs. The advanced break and the asset unload
                // clear theirs through their Cancel methods.
                std::lock_guard<std::mutex> lock(m_mutexMttDelays);
                m_spCoinRainDelay.reset();
            }
            ExecuteCoinRainAnimationDelayFunction();
        }
        return 0;
    // Carries no generation: OnBreakLayoutDone does nothing once the layout listener is gone.
    case ZRM_KTVPOKERLIB_MTT_INTERNAL_BREAK_LAYOUT_DONE:
        OnBreakLayoutDone();
        return 0;
    case ZRM_KTVPOKERLIB_MTT_INTERNAL_UNLOAD_DUE:
        if (IsCurrent(payload, m_uAssetUnloadGeneration))
            UnloadItmBubbleAndCoinRainAssetsDelayCall();
        return 0;
    default:
        return kNotListed;
    }
}

// Rows returning 0 claim the message. Rows returning -1 do their work but report the same result
// as a message that is not listed.
int CMttPokerTableLibBase::HandleMttSenderMessage(int nMessageId, const CKtvVariant& payload)
{
    switch (nMessageId) {
    case ZRM_KTVPOKERLIB_TABLE_BACKGROUND_TEXTURES_READY:
        if (IsPreloading())
            OnGameLoadedAndReady();
        return -1;
    case ZRM_KTVPOKERLIB_TABLE_NEW_HAND_STARTED:
        OnNewHandStarted();
        return -1;
    case ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_SHOW:
        OnAddonShown();
        return -1;
    case ZRM_KTVPOKERLIB_MTT_REBUY_ADDON_POPUP_HIDDEN:
        OnRebuyAddonPopupHidden();
        return -1;
    case ZRM_KTVPOKERLIB_MTT_TOURNAMENT_SUBSCRIBE:
        SubscribeForTournamentDataUpdate();
        return -1;
    case ZRM_KTVPOKERLIB_TOURNAMENT_TABLE_INFO_POPUP_SHOW:
        ToggleTournamentInfoPopup();
        return 0;
    case ZRM_KTVPOKERLIB_MTT_BALANCE_POPUP_SHOW:
        OnBalancePopupRequested();
        return 0;
    case ZRM_KTVPOKERLIB_MTT_ITM_BUBBLE_FINISHED:
        OnBubbleFinished();
        return -1;
    case ZRM_KTVPOKERLIB_MTT_BREAK_POPUP_SHOW:
        OpenAdvancedBreakPopup();
        return 0;
    case ZRM_KTVPOKERLIB_MTT_BREAK_ADVANCED_POPUP_CLOSED:
        OnAdvancedBreakPopupClosed();
        return -1;
    case ZRM_KTVPOKERLIB_MTT_BREAK_ADVANCED_POPUP_OPENED:
        // Keeps HandleServerMsgTUpdate from opening the popup again on later updates of the same
        // break; OnNewHandStarted clears it when the break ends.
        m_break.bAdvancedShown = true;
        return -1;
    case ZRM_KTVPOKERLIB_MTT_BREAK_SIMPLE_POPUP:
        OnSimpleBreakPopupShowRequested();
        return -1;
    case ZRM_KTVPOKERLIB_MTT_BREAK_SIMPLE_POPUP_RESULT:
        OnSimpleBreakPopupRequested();
        return -1;
    case ZRM_KTVPOKERLIB_MTT_ZENTRIX_PLAY:
        OpenMultiplierSng(payload);
        return 0;
    default:
        return kNotListed;
    }
}

bool CMttPokerTableLibBase::HandleEvent(const CKtvObject& message, const Str& strKind, const Str& strSubKind)
{
    if (strKind == "inmoneystatus") {
        HandleMoneyStatus(message);
        return true;
    }
    return CKtvPokerTableBase::HandleEvent(message, strKind, strSubKind);
}

bool CMttPokerTableLibBase::HandleTableEvent(const CKtvVariant& payload, const Str& strKind, const Str& strSubKind,
                                             const Str& strSenderJid)
{
    if (strKind == "bounties") {
        HandleBountiesEvent(payload);
        return true;
    }
    // Only the error form has work here, yet every rebuy or add-on event counts as handled and
    // does not reach the base.
    if (strKind == "mttrebuy" || strKind == "mttaddon") {
        if (strSubKind == "error")
            HandleRebuyAddonError(payload, strKind == "mttrebuy");
        return true;
    }
    // The base receives the reveal in either case, so its result decides whether the event counts
    // as handled.
    if (strKind == "bountyreveal") {
        if (IsMttJpPkoTable())
            HandleBountyReveal(payload);
        return CKtvPokerTableBase::HandleTableEvent(payload, strKind, strSubKind, strSenderJid);
    }
    if (strKind == "notify" && strSubKind == "tour")
        return HandleTourNotify(payload, strSubKind, strSenderJid);
    return CKtvPokerTableBase::HandleTableEvent(payload, strKind, strSubKind, strSenderJid);
}

// The order decides who gets a notice: break first, then the notification popup, then the rebuy
// offer, then the add-on offer. A notice of type "break" ends here even when HandleBreakNotify
// ignores its breaktype.
bool CMttPokerTableLibBase::HandleTourNotify(const CKtvVariant& payload, const Str& strSubKind,
                                             const Str& strSenderJid)
{
    if (dbread::String(dbread::Find(payload, "type")) == "break") {
        HandleBreakNotify(payload);
        return true;
    }
    // The notice popup takes the notices it shows; the rest are offers or the base's.
    if (OfferToNotificationPopup(payload))
        return true;
    if (ParseRebuyAddonData(payload, true)) {
        HandleRebuyOffer();
        return true;
    }
    if (ParseRebuyAddonData(payload, false)) {
        HandleAddonOffer();
        return true;
    }
    return CKtvPokerTableBase::HandleTableEvent(payload, "notify", strSubKind, strSenderJid);
}

// The juggler's calls run on the render thread: each only posts its message with the generation it was made for.
std::shared_ptr<libzarn::IAnimateable> CMttPokerTableLibBase::PostLater(int nMessageId, long long llDelayMs,
                                                                        bool bRepeat, uint64_t uGeneration)
{
    // With no stage, window or juggler nothing is scheduled and the caller stores null, so the
    // "running" and "pending" queries then answer false.
    libzarn::IWindow* pWindow = m_pMainStage ? m_pMainStage->GetWindowDevice() : nullptr;
    libzarn::IJuggler* pJuggler = pWindow ? pWindow->GetJuggler() : nullptr;
    const CKtvVariant generation(static_cast<unsigned long long>(uGeneration));
    if (!pJuggler)
        return nullptr;
    // The call may come due after the table is gone, so the captured this is used only inside
    // RunIfAlive.
    CKtvLifeToken::Weak wpToken = m_mttLifeToken.GetWeak();
    auto fnPost = [this, wpToken, nMessageId](const CKtvVariant& due) {
        wpToken.RunIfAlive([&] { PostToMainStage(nMessageId, due); });
    };
    return bRepeat ? pJuggler->RepeatCall(fnPost, llDelayMs, 0, generation)
                   : pJuggler->DelayCall(fnPost, llDelayMs, generation);
}

// Tells a due message from one overtaken by a cancel or a new schedule. Scheduled as generation 5
// and then cancelled, the counter stands at 6, so a message already posted with 5 is ignored. A
// payload that is not a number never matches.
bool CMttPokerTableLibBase::IsCurrent(const CKtvVariant& payload, uint64_t uGeneration) const
{
    return dbread::IsNumber(&payload) && dbread::UInt64(&payload) == uGeneration;
}

void CMttPokerTableLibBase::StartTournamentRefresh()
{
    std::lock_guard<std::mutex> lock(m_mutexMttDelays);
    // The counter rises before the call is made, so the ticks carry the new number and those of an
    // earlier refresh no longer match.
    m_spRefresh = PostLater(ZRM_KTVPOKERLIB_MTT_INTERNAL_REFRESH_DUE, kTournamentRefreshMs, true, ++m_uRefreshGeneration);
}

void CMttPokerTableLibBase::StopTournamentRefresh()
{
    // Declared outside the locked block so that the old handle is released after the mutex is. The
    // move leaves m_spRefresh null, which IsTournamentRefreshRunning reads as stopped.
    std::shared_ptr<libzarn::IAnimateable> spOld;
    {
        std::lock_guard<std::mutex> lock(m_mutexMttDelays);
        ++m_uRefreshGeneration;
        spOld = std::move(m_spRefresh);
    }
}

bool CMttPokerTableLibBase::IsTournamentRefreshRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutexMttDelays);
    return m_spRefresh != nullptr;
}

bool CMttPokerTableLibBase::IsAssetUnloadPending() const
{
    std::lock_guard<std::mutex> lock(m_mutexMttDelays);
    return m_spAssetUnloadDelay != nullptr;
}

// Scheduling again restarts the wait, since the earlier call's message no longer matches the
// generation.
void CMttPokerTableLibBase::ScheduleAdvancedBreak()
{
    std::lock_guard<std::mutex> lock(m_mutexMttDelays);
    m_spAdvancedBreakDelay = PostLater(ZRM_KTVPOKERLIB_MTT_INTERNAL_ADVANCED_BREAK_DUE, m_llAdvancedBreakDelayMs, false,
                                       ++m_uAdvancedBreakGeneration);
}

void CMttPokerTableLibBase::CancelAdvancedBreak()
{
    // Declared before the lock: locals are destroyed in reverse order, so the mutex is unlocked
    // before the old handle is released.
    std::shared_ptr<libzarn::IAnimateable> spOld;
    std::lock_guard<std::mutex> lock(m_mutexMttDelays);
    ++m_uAdvancedBreakGeneration;
    spOld = std::move(m_spAdvancedBreakDelay);
}

// Turning the setting off does not withdraw this call; ExecuteCoinRainAnimationDelayFunction
// checks the money state and the setting again when it is due.
void CMttPokerTableLibBase::ScheduleCoinRain()
{
    std::lock_guard<std::mutex> lock(m_mutexMttDelays);
    m_spCoinRainDelay =
        PostLater(ZRM_KTVPOKERLIB_MTT_INTERNAL_COIN_RAIN_DUE, m_llCoinRainDelayMs, false, ++m_uCoinRainGeneration);
}

void CMttPokerTableLibBase::ScheduleAssetUnload()
{
    std::lock_guard<std::mutex> lock(m_mutexMttDelays);
    m_spAssetUnloadDelay =
        PostLater(ZRM_KTVPOKERLIB_MTT_INTERNAL_UNLOAD_DUE, kAssetUnloadDelayMs, false, ++m_uAssetUnloadGeneration);
}

// Called when either animation is switched on again, and by the due unload itself, which clears
// the handle so that IsAssetUnloadPending turns false.
void CMttPokerTableLibBase::CancelAssetUnload()
{
    std::shared_ptr<libzarn::IAnimateable> spOld;
    std::lock_guard<std::mutex> lock(m_mutexMttDelays);
    ++m_uAssetUnloadGeneration;
    spOld = std::move(m_spAssetUnloadDelay);
}

} // namespace ktvpokerlib
