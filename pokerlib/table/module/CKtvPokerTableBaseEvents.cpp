// The table's events as a whole rather than the hand's: joining ("hello"), sitting out and in, queue errors, the
// low-big-blind warning, table notices, prize drops, table updates and emotes, the table address they come from,
// the stage update request and the hand history. Every server value is read kind-checked.

#include <algorithm>
#include <string>

#include "framework/displayobj/IDisplayObject.h"
#include "framework/stage/CStage.h"
#include "pokerlib/connection/PokerApiJID.h"
#include "pokerlib/connection/PokerApiRequests.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/account/IKtvPokerTokenData.h"
#include "pokerlib/db/tables/tournaments/IKtvPokerDBHandHistoryTable.h"
#include "pokerlib/services/xmpp/CXmppServiceSenders.h"
#include "pokerlib/table/background/CKtvPokerTableBackgroundCtrl.h"
#include "pokerlib/table/seats/CKtvPokerTablePlayerContainer.h"
#include "pokerlib/table/module/CKtvPokerTableBase.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/utils/CDateTimeUtil.h"

namespace ktvpokerlib {

namespace {

// Sorts server messages by kind and sub-kind and turns them into posted stage messages, message
// boxes or direct calls on the table's controls. HandleEvent unpacks sender and payload, offers
// them to the early handlers and then to HandleTableEvent, which picks the handler for the rest.
// The bool that comes back has a second use: only a message reported as handled can move the
// stored table address, so some handlers do their work and still answer false. Payloads are
// matched to this table by instance or table id, and parameters change only through
// m_spParameters.Update.
constexpr int ZRM_KTVPOKERLIB_TABLE_REBUY_EVENT = 109230;
constexpr int kSitInRefusedMode = 99;
constexpr int kSitInStateOk = 5;
constexpr int kMultiplierSngTableType = 3;
// A server timer counts at most a day: longer (and negative) ones are clamped before they become milliseconds.
constexpr int64_t kMaxTimerSeconds = 24 * 60 * 60;

// The clamp comes before the multiplication, so the product cannot overflow: 90 gives 90000, -5
// gives 0, and 100000 is cut to 86400 and gives 86400000.
int64_t TimerMs(const CKtvVariant* pTimer)
{
    return std::clamp<int64_t>(dbread::Int64(pTimer), 0, kMaxTimerSeconds) * 1000;
}

// A number in decimal, a text as it is: the tier as part of a key.
TKtvString<char> KeyPart(const CKtvVariant* pValue)
{
    // The number 3 and the text "3" give the same key part, so the sender may use either form.
    return dbread::IsNumber(pValue) ? TKtvString<char>(std::to_string(dbread::Int64(pValue)).c_str())
                                    : dbread::String(pValue);
}

// The comparison is exact and only text entries count: a number 5 in the list does not match "5".
// The list pointer is dereferenced only inside the loop, after VectorSize has reported an entry.
bool ListHolds(const CKtvVariant* pList, const TKtvString<char>& strValue)
{
    for (size_t i = 0; i < dbread::VectorSize(pList); ++i) {
        const CKtvVariant* pEntry = dbread::At(*pList, i);
        if (pEntry && pEntry->GetType() == CKtvVariant::Type::STRING && pEntry->AsString() == strValue)
            return true;
    }
    return false;
}

} // namespace

// "lowbb" and a scoped notice that was handled return before the address step, so neither can
// change m_strTableJid. The handler runs first and the address is adopted afterwards, so a handler
// that needs the new sender takes it as an argument.
bool CKtvPokerTableBase::HandleEvent(const CKtvObject& message, const Str& strKind, const Str& strSubKind)
{
    // A missing or non-text sender becomes an empty string, which MayBecomeTableJid turns down.
    CKtvVariant varSender;
    const Str strSender = message.GetParameter("fromjid", varSender) && varSender.GetType() == CKtvVariant::Type::STRING
                              ? varSender.AsString()
                              : Str();
    CKtvVariant payload;
    message.GetParameter("payLoad", payload);
    if (strKind == "lowbb")
        return HandleLowBBEvent(payload);
    // A notice the scoped handler declines is not lost: it goes on to HandleTableEvent with the
    // same payload.
    if (strKind == "notify" && HandleScopedNotifyEvent(payload, strSubKind))
        return true;
    const bool bHandled = HandleTableEvent(payload, strKind, strSubKind, strSender);
    // After "hello"/"ok" the two addresses are normally equal already, because OnHelloOk stores
    // the sender itself; this step serves the other handled messages.
    if (bHandled && m_spParameters && strSender != m_spParameters->m_strTableJid &&
        MayBecomeTableJid(strKind, strSubKind, payload, strSender))
        m_spParameters.Update([&strSender](Parameters& changed) { changed.m_strTableJid = strSender; });
    return bHandled;
}

// Decides in three steps: the sender must be on a service domain, a greeting is then judged by its
// instance alone, and any other message is accepted unless its sender is one of the services known
// from the token.
bool CKtvPokerTableBase::MayBecomeTableJid(const Str& strKind, const Str& strSubKind, const CKtvVariant& payload,
                                           const Str& strSenderJid)
{
    // Only an address on the poker services' domains can be a table's: without the token nothing tells a table
    // from anybody else, so the address stays.
    if (strSenderJid.empty() || !m_pTokenData || !m_pTokenData->IsServiceSenderJID(strSenderJid.c_str()))
        return false;
    if (strKind == "hello" && (strSubKind == "init" || strSubKind == "ok"))
        return IsForThisInstance(payload);
    // Services share one domain with the tables in places: only their own bare addresses are compared.
    const std::string strBare = CXmppServiceSenders::BareOf(strSenderJid.c_str());
    // A GetJID result equal to the key itself is not taken as an address and is left out of the
    // comparison.
    for (const char* pszKey : pokerapi::JID::ALL) {
        const Str strService = m_pTokenData->GetJID(pszKey);
        if (strService != pszKey && CXmppServiceSenders::BareOf(strService.c_str()) == strBare)
            return false;
    }
    // These two token entries hold lists of addresses, so each text element is compared in its
    // bare form. A list the token does not have is skipped and excludes nobody.
    for (const char* pszList : {"tourctrljids", "cgctrljids"}) {
        const CKtvVariant* pList = nullptr;
        if (!m_pTokenData->GetParameterRaw(pszList, pList))
            continue;
        for (size_t i = 0; i < dbread::VectorSize(pList); ++i) {
            const CKtvVariant* pEntry = dbread::At(*pList, i);
            if (pEntry && pEntry->GetType() == CKtvVariant::Type::STRING &&
                CXmppServiceSenders::BareOf(pEntry->AsString().c_str()) == strBare)
                return false;
        }
    }
    return true;
}

// The instance is read from "instance", or else from the first element of "p". A payload with
// neither counts as meant for this table, so a caller that needs a named instance must test for it
// separately, as HandleHelloEvent does for "init".
bool CKtvPokerTableBase::IsForThisInstance(const CKtvVariant& payload) const
{
    const CKtvVariant* pInstance = dbread::Find(payload, "instance");
    if (!pInstance) {
        const CKtvVariant* pHero = dbread::Find(payload, "p");
        pInstance = pHero ? dbread::At(*pHero, 0) : nullptr;
    }
    return !pInstance || dbread::String(pInstance) == GetTableInstance();
}

// Looks only at the payload's "instance", without the fallback to "p". Once the instance matches,
// the event counts as handled even if "warn" is absent or there is no first container to show it.
bool CKtvPokerTableBase::HandleLowBBEvent(const CKtvVariant& payload)
{
    if (!m_settingsCache.GetShowLowBBWarningZentrix())
        return false;
    if (dbread::String(dbread::Find(payload, "instance")) != GetTableInstance())
        return false;
    // The test is for the presence of "warn", not its value, so a false one reaches
    // ShowLowBBWarning too. Only the first container is told.
    if (const CKtvVariant* pWarn = dbread::Find(payload, "warn"); pWarn && !m_vecPlayerContainers.empty() &&
                                                                  m_vecPlayerContainers.front())
        m_vecPlayerContainers.front()->ShowLowBBWarning(dbread::Bool(pWarn));
    return true;
}

bool CKtvPokerTableBase::HandleTableEvent(const CKtvVariant& payload, const Str& strKind, const Str& strSubKind,
                                          const Str& strSenderJid)
{
    // These kinds are dropped as unhandled when they name another instance, which also keeps their
    // sender from becoming the table address. "init" is let through because HandleHelloEvent makes
    // its own, stricter check.
    const bool bOwnKind = strKind == "hello" || strKind == "tupdate" || strKind == "sitout" || strKind == "sitin";
    if (bOwnKind && strSubKind != "init" && !IsForThisInstance(payload))
        return false;
    if (strKind == "tupdate") {
        HandleServerMsgTUpdate(payload);
        return true;
    }
    if (strKind == "hello")
        return HandleHelloEvent(payload, strSubKind, strSenderJid);
    if (strKind == "leave")
        return HandleLeaveEvent(payload, strSubKind);
    if (strKind == "sitout") {
        // Only "ok" carries a mode to read; every other sub-kind resets the target mode to 0.
        const int nMode = strSubKind == "ok" ? dbread::Int(dbread::Find(payload, "sitoutmode")) : 0;
        PostToMainStage(ZRM_KTVPOKERLIB_TABLE_TARGET_SITOUT_MODE_CHANGED, CKtvVariant(nMode));
        return true;
    }
    if (strKind == "sitin")
        return HandleSitInEvent(payload, strSubKind);
    if (strKind == "joinSNGQueues")
        return HandleQueueErrorEvent(payload, strSubKind);
    if (strKind == "notify")
        return HandleNotifyEvent(payload, strSubKind);
    return false;
}

bool CKtvPokerTableBase::HandleHelloEvent(const CKtvVariant& payload, const Str& strSubKind,
                                          const Str& strSenderJid)
{
    if (strSubKind == "init") {
        // A greeting without an instance, or for another table, is reported as handled but gets no
        // answer.
        if (!dbread::Find(payload, "instance") || !IsForThisInstance(payload))
            return true;
        // The answer goes to the sender of this greeting and not to m_strTableJid, which
        // HandleEvent can update only after this method has returned.
        CKtvVariant::VariantVector vecCapabilities{std::make_shared<CKtvVariant>("manualtb")};
        // The hand-history export service does not exist yet: no "hh".
        pokerapi::Hello(dbread::UInt64(dbread::Find(payload, "tid")), GetTableInstance(), strSenderJid,
                        CKtvVariant(true), vecCapabilities, false);
        // The table greets again (a reconnection): a leave-queue question or its cancellation belongs to the
        // entry before it, so both are forgotten and the question goes.
        if (m_bQueueQuestionShown || m_bQueueCancelSent) {
            // With m_bQueueCancelSent cleared, a later exit request can send a cancellation again;
            // left set, it would make OnConfirmedGameExitRequest skip that step.
            m_bQueueQuestionShown = false;
            m_bQueueCancelSent = false;
            CloseModalMessageBox();
        }
        return true;
    }
    if (strSubKind == "ok")
        OnHelloOk(payload, strSenderJid);
    return true;
}

void CKtvPokerTableBase::OnHelloOk(const CKtvVariant& payload, const Str& strSenderJid)
{
    // An empty sender keeps the address already stored.
    if (!strSenderJid.empty())
        m_spParameters.Update([&strSenderJid](Parameters& changed) { changed.m_strTableJid = strSenderJid; });
    SetTableID(dbread::UInt64(dbread::Find(payload, "tid")));
    HidePlayersWaitingScreen();
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    // A table without a state yet is treated like the ordinary types: background, game group and
    // title come up at once. For kMultiplierSngTableType all of this is skipped here.
    if (!pState || pState->GetTableType() != kMultiplierSngTableType) {
        // The lock spans the background and the group, so both change together. An early return
        // added before UnlockGameStage would leave the stage locked.
        LockGameStage();
        if (m_spBackgroundCtrl)
            m_spBackgroundCtrl->Show(true);
        if (libzarn::CStage* pStage = ActiveGameStage())
            if (auto spGroup = pStage->GetDisplayObjectPtr("gameGroup"))
                spGroup->SetVisible(true);
        UnlockGameStage();
        UpdateWindowTitle();
    }
    // A "refid" of 500 at a table with m_nSngId 12 subscribes to the details of 500. A table whose
    // m_nSngId is 0 meets neither condition and subscribes to nothing here.
    const CKtvVariant* pRefId = dbread::Find(payload, "refid");
    if (pRefId && dbread::IsNumber(pRefId) && m_spParameters) {
        const int64_t nRefId = dbread::Int64(pRefId);
        const bool bSng = nRefId > 0 && m_spParameters->m_nSngId > 0;
        const bool bTournamentSng = m_spParameters->m_uTournamentId != 0 && m_spParameters->m_nSngId != 0;
        if (bSng || bTournamentSng) {
            m_bTournamentDetailsPending = false;
            m_uSubscribedTournamentId = static_cast<uint64_t>(nRefId);
            pokerapi::TourDetailsSubscribe(m_uSubscribedTournamentId, "SNG", true, 0);
        }
    }
    // Posted whether or not the "refid" branch subscribed; the instance names the table concerned.
    PostToMainStage(ZRM_KTVPOKERLIB_TABLE_TOURNAMENT_SUBSCRIBE, CKtvVariant(GetTableInstance()));
}

// "ok" posts the server's mode first and the sit-in state second. Any other sub-kind is a refusal
// and posts kSitInRefusedMode as the target mode. Both count as handled.
bool CKtvPokerTableBase::HandleSitInEvent(const CKtvVariant& payload, const Str& strSubKind)
{
    if (strSubKind == "ok") {
        PostToMainStage(ZRM_KTVPOKERLIB_TABLE_TARGET_SITOUT_MODE_CHANGED,
                        CKtvVariant(dbread::Int(dbread::Find(payload, "sitoutmode"))));
        PostToMainStage(ZRM_KTVPOKERLIB_TABLE_SITOUT_STATE_CHANGED, CKtvVariant(kSitInStateOk));
        return true;
    }
    PostToMainStage(ZRM_KTVPOKERLIB_TABLE_TARGET_SITOUT_MODE_CHANGED, CKtvVariant(kSitInRefusedMode));
    // The refusal has already been posted; "LOWSTACK" adds the rebuy event to it. An error code
    // that is not text matches nothing.
    const CKtvVariant* pCode = dbread::Find(payload, "errorcode");
    if (pCode && pCode->GetType() == CKtvVariant::Type::STRING && pCode->AsString() == "LOWSTACK")
        PostToMainStage(ZRM_KTVPOKERLIB_TABLE_REBUY_EVENT, CKtvVariant());
    return true;
}

// Every path returns false, even after a box was shown, so the sender of a queue error is never
// considered as the table address.
bool CKtvPokerTableBase::HandleQueueErrorEvent(const CKtvVariant& payload, const Str& strSubKind)
{
    const CKtvVariant* pCode = dbread::Find(payload, "errorcode");
    if (strSubKind != "error" || !pCode)
        return false;
    // An error this call has dealt with ends here, so no second box follows.
    if (ShowPriorityErrorsBox(pCode))
        return false;
    const Str strCode = dbread::String(pCode);
    SMessageBoxParameters box;
    // The box may be answered after the table is gone. The callbacks therefore carry a weak token
    // beside the raw this and touch the table only inside RunIfAlive.
    CKtvLifeToken::Weak wpToken = m_lifeToken.GetWeak();
    if (strCode == "INSUFFICIENT_FUNDS") {
        box.m_strText = "message.INSUFFICIENT_FUNDS_MAKE_DEPOSIT";
        box.m_nButtons = 2;
        box.m_fnResult = [this, wpToken](int nButton, const CKtvVariant& userValue) {
            wpToken.RunIfAlive([&] { OnInsufficientFundsConfirmBoxResult(nButton, userValue); });
        };
    } else {
        // The code is only part of a key that is looked up; it never becomes a format.
        box.m_strText = Str("message.") + strCode;
        // With a single button the result number says nothing, so the callback ignores it and asks
        // for the close on any answer.
        box.m_nButtons = 1;
        box.m_fnResult = [this, wpToken](int, const CKtvVariant&) {
            wpToken.RunIfAlive([&] { PostToMainStage(ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CKtvVariant()); });
        };
    }
    ShowModalMessageBox(box);
    return false;
}

// "sitouttime" posts its data and still answers false, which keeps its sender out of the address
// step; the two drop handlers decide their own result.
bool CKtvPokerTableBase::HandleNotifyEvent(const CKtvVariant& payload, const Str& strSubKind)
{
    if (strSubKind == "sitouttime") {
        CKtvVariant::VariantMap info;
        info["seconds"] = std::make_shared<CKtvVariant>(dbread::Int(dbread::Find(payload, "seconds")));
        // The local time of arrival travels with the seconds, so time already spent can be
        // subtracted later. A negative timestamp is raised to 0 first, since the unsigned cast
        // would turn it into a huge number.
        info["timeReceived"] =
            std::make_shared<CKtvVariant>(static_cast<unsigned long long>(std::max<int64_t>(0, CDateTimeUtil::GetTimestamp())));
        PostToMainStage(ZRM_KTVPOKERLIB_TABLE_SITOUT_INFO, CKtvVariant(std::move(info)));
        return false;
    }
    if (strSubKind == "prizedrop")
        return HandlePrizeDrop(payload);
    if (strSubKind == "launchpromodrop")
        return HandleLaunchPromoDrop(payload);
    return false;
}

// A match in either list is enough. Without token data there is nothing to compare, and nobody is
// excluded.
bool CKtvPokerTableBase::IsExcludedUser(const CKtvVariant* pJurisdictions, const CKtvVariant* pCountries)
{
    if (!m_pTokenData)
        return false;
    return (dbread::VectorSize(pJurisdictions) > 0 && ListHolds(pJurisdictions, m_pTokenData->GetJurisdiction())) ||
           (dbread::VectorSize(pCountries) > 0 && ListHolds(pCountries, m_pTokenData->GetCountry()));
}

// The checks run in a fixed order: table id, exclusion, hand id, then tier and timer. An excluded
// player's drop counts as handled before any member is written, so it leaves no trace at the
// table.
bool CKtvPokerTableBase::HandlePrizeDrop(const CKtvVariant& payload)
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    const CKtvVariant* pTid = dbread::Find(payload, "tid");
    if (!pTid || !pState || dbread::UInt64(pTid) != pState->GetTableID())
        return false;
    if (IsExcludedUser(dbread::Find(payload, "excluded"), dbread::Find(payload, "excludedcountries")))
        return true;
    const CKtvVariant* pHid = dbread::Find(payload, "hid");
    if (!pHid)
        return false;
    // Stored before tier and timer are checked, so the hand id changes even when one of them is
    // missing and the method answers false.
    m_uPrizeDropHandId = dbread::UInt64(pHid);
    const CKtvVariant* pTier = dbread::Find(payload, "tier");
    const CKtvVariant* pTimer = dbread::Find(payload, "timer");
    if (!pTier || !pTimer)
        return false;
    m_nPrizeDropTier = dbread::Int(pTier);
    StartPrizeDropAnimation(m_nPrizeDropTier, TimerMs(pTimer), dbread::String(dbread::Find(payload, "hrprize")));
    return true;
}

// Answers true on every path, including a notice for another table or one without tier or timer;
// those simply show no box.
bool CKtvPokerTableBase::HandleLaunchPromoDrop(const CKtvVariant& payload)
{
    CKtvPokerDataTableState* pState = GetCurrentTableState();
    const CKtvVariant* pTid = dbread::Find(payload, "tid");
    const CKtvVariant* pTier = dbread::Find(payload, "tier");
    const CKtvVariant* pTimer = dbread::Find(payload, "timer");
    if (!pTid || !pState || dbread::UInt64(pTid) != pState->GetTableID() || !pTier || !pTimer)
        return true;
    SMessageBoxParameters box;
    // Tier 2 gives "promo.launchPromo.2Win" and tier "gold" gives "promo.launchPromo.goldWin".
    box.m_strText = Str("promo.launchPromo.") + KeyPart(pTier) + "Win";
    box.m_nButtons = 1;
    // A day in milliseconds fits the box's 32-bit close time.
    box.m_uAutoCloseMs = static_cast<uint32_t>(TimerMs(pTimer));
    ShowModalMessageBox(box);
    return true;
}

// The payload is not read: the arrival of the update is itself the signal to hide the equity graph
// and the rabbit-hunt button and to show a time-limit warning that was held back.
void CKtvPokerTableBase::HandleServerMsgTUpdate(const CKtvVariant& /*payload*/)
{
    HideEquityGraph();
    if (m_pMainStage) {
        m_pMainStage->Lock();
        // Looked up by name under the stage lock. The timer is stopped along with hiding, as on a
        // click, so no earlier period keeps running on a hidden button.
        if (auto spRabbitHunt = m_pMainStage->GetDisplayObjectPtr("touchActivateRabbitHuntManual")) {
            spRabbitHunt->SetTimer(0, false);
            spRabbitHunt->SetVisible(false);
        }
        m_pMainStage->Unlock();
    }
    // The flag is cleared before the popup is made, so one pending warning yields one popup
    // however many updates follow.
    if (m_bTimeLimitWarningPending) {
        m_bTimeLimitWarningPending = false;
        CreateTimelimitFrWarningMessagePopup();
    }
}

// The seat number is the server's and is compared with GetServerSeatIndex, not with the position
// in the vector. A missing, non-numeric, negative or unknown seat answers false and shows nothing.
bool CKtvPokerTableBase::HandleEmoteServerMessage(const CKtvVariant& payload)
{
    const CKtvVariant* pSeat = dbread::Find(payload, "seat");
    if (!pSeat || !dbread::IsNumber(pSeat))
        return false;
    const int64_t nSeat = dbread::Int64(pSeat);
    if (nSeat < 0)
        return false;
    // Only a seat of the table's layout has a server seat: one left unconfigured is never the emote's.
    for (const auto& spSeat : m_vecPlayerContainers) {
        if (spSeat && spSeat->IsConfigured() && spSeat->GetServerSeatIndex() == nSeat) {
            spSeat->ShowEmotion(payload);
            return true;
        }
    }
    return false;
}

// The payload must be this table's instance as text; anything else answers -1 and leaves the state
// feed alone.
int CKtvPokerTableBase::OnHandlerMessageTableStateChanged(const CKtvVariant& payload)
{
    if (payload.GetType() != CKtvVariant::Type::STRING || payload.AsString() != GetTableInstance())
        return -1;
    // A request that "blinds" already served (the posted flag is clear) does nothing.
    m_stateFeed.OnStageUpdateRequested();
    return 0;
}

void CKtvPokerTableBase::AddToHandHistory(const CKtvObject& message)
{
    // Spectated and replayed tables add nothing to the history, so it takes messages only from
    // tables being played.
    if (m_pHandHistoryTable && !IsSpectatingTable() && !IsReplayerTable())
        m_pHandHistoryTable->OnHandMessage(message);
}

} // namespace ktvpokerlib
