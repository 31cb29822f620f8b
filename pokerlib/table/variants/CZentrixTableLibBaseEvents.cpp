// The multiplier table's server events: the queue state, the draw start from the hello and the draw's prize data.

#include "pokerlib/table/variants/CZentrixTableLibBase.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "framework/stage/CStage.h"
#include "pokerlib/db/DBValueReaders.h"
#include "pokerlib/db/tables/lobby/CKtvPokerSNGQueueRecord.h"
#include "pokerlib/services/themes/IKtvAppGlobalThemeService.h"
#include "pokerlib/table/background/CKtvPokerTableBackgroundCtrl.h"
#include "pokerlib/table/module/TableModuleMessageIds.h"
#include "pokerlib/table/variants/zentrix/CZentrixBlindsPanel.h"
#include "pokerlib/table/variants/zentrix/CZentrixExtraFeatureLottery.h"
#include "pokerlib/table/variants/zentrix/CZentrixLottery.h"
#include "pokerlib/table/variants/zentrix/CZentrixTablePromoViews.h"
#include "pokerlib/ui/controls/CKtvStageLock.h"

namespace ktvpokerlib {

namespace {

// A base-16 colour part; false for anything that is not one.
bool ReadHexColor(const TKtvString<char>& strPart, uint32_t& uColor)
{
    // Parsed in 64 bits so that a value too large for a colour is rejected and not cut:
    // "100000000" is one above the limit. On failure uColor is not written, and the caller's
    // previous colour stays.
    uint64_t uValue = 0;
    if (!dbread::ParseHex(strPart, uValue) || uValue > 0xFFFFFFFFull)
        return false;
    uColor = static_cast<uint32_t>(uValue);
    return true;
}

TKtvString<char> Decimal(long long llValue)
{
    return TKtvString<char>(std::to_string(llValue).c_str());
}

} // namespace

bool CZentrixTableLibBase::HandleTableEvent(const CKtvVariant& payload, const Str& strKind, const Str& strSubKind,
                                            const Str& strSenderJid)
{
    // The extra feature sees every event first. One that it takes goes no further, neither to the
    // queue and draw handling below nor to the base class.
    if (OfferEventToExtraFeature(payload, strKind, strSubKind))
        return true;
    if (strKind == "notify" && strSubKind == "sngqueue") {
        HandleQueueState(payload);
        return true;
    }
    // A hello for this table prepares the draw and then still goes on to the base class. A hello
    // for another instance skips the draw step.
    if (strKind == "hello" && strSubKind == "init" &&
        dbread::String(dbread::Find(payload, "instance")) == GetTableInstance())
        HandleDrawStart(payload);
    return CKtvPokerTableBase::HandleTableEvent(payload, strKind, strSubKind, strSenderJid);
}

void CZentrixTableLibBase::HandleQueueState(const CKtvVariant& payload)
{
    // A queue state for another instance skips all of this and just clears the action flag at the
    // end.
    if (dbread::String(dbread::Find(payload, "instance")) == GetTableInstance()) {
        const CKtvVariant* pQueues = dbread::Find(payload, "queues");
        if (dbread::VectorSize(pQueues) > 0) {
            // A non-empty queue list means the table's own queue has been joined, so the played id
            // is recorded as the queued one.
            m_spParameters.Update([](Parameters& changed) { changed.m_nQueuedSngId = changed.m_nSngId; });
            const CKtvVariant* pFirst = dbread::At(*pQueues, 0);
            // An entry without queue, queued and required counts is no queue state.
            if (pFirst && dbread::VectorSize(pFirst) >= 3) {
                const int64_t llQueued = dbread::Int64(dbread::At(*pFirst, 1));
                const int64_t llRequired = dbread::Int64(dbread::At(*pFirst, 2));
                // Players still needed, never below zero: 3 required and 1 queued gives 2, and 4
                // queued for 3 seats gives 0. The clamp also keeps the 64-bit difference within
                // the cast.
                const int32_t nNeeded =
                    static_cast<int32_t>(std::clamp<int64_t>(llRequired - llQueued, 0, INT32_MAX));
                std::shared_ptr<CKtvPokerSNGQueueRecord> spRecord;
                const CKtvPokerSNGQueueRecord* pRecord = FindQueueRecord(dbread::Int(dbread::At(*pFirst, 0)), spRecord);
                // Without a queue record the default text is used; only a record whose game is
                // "Omaha" picks the other key.
                const char* pszKey = pRecord && pRecord->GetGame() == "Omaha" ? "table.zentploQueue" : "table.zentrixQueue";
                {
                    // The lock spans both calls, so the waiting text appears and the centred
                    // notification goes in one step.
                    CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
                    ShowWaitingScreenText(FormatStringWithTags(LeaveText(pszKey).c_str(), Decimal(nNeeded).c_str()));
                    HideCentredNotificationPanel();
                }
                if (m_spZentrixLottery)
                    m_spZentrixLottery->UpdateRequiredPlayersCountInQueue(nNeeded);
            }
        } else if (dbread::Find(payload, "errorcode")) {
            HandleQueueError(payload);
        } else if (m_bQueueCancelSent) {
            // An empty list without an error code, after a cancel was sent, is the server's
            // confirmation. The return skips the flag reset below. The error code has to be tested
            // first, or a refused cancel would pass for a confirmed one.
            OnQueueCancellationConfirmed();
            return;
        }
    }
    // Relaxed order is enough for a flag that stands alone; it does not make other data visible to
    // a thread that reads it.
    m_bActionRequired.store(false, std::memory_order_relaxed);
}

void CZentrixTableLibBase::HandleQueueError(const CKtvVariant& payload)
{
    if (m_bQueueCancelSent)
        CloseModalMessageBox();
    // The error ends whichever request was pending. A cancel flag left set would make a later
    // empty queue list look like a confirmed cancellation.
    m_bQueueCancelSent = false;
    m_bQueueJoinSent = false;
    CKtvVariant::VariantVector vecValues;
    // The placeholder values are taken only from a vector; anything else leaves the list empty and
    // the message is shown without them.
    if (const CKtvVariant* pValues = dbread::Find(payload, "phs"); dbread::IsVector(pValues))
        vecValues = pValues->AsVector();
    // Codes that have a priority box are finished there, so no second box is opened on top.
    if (ShowPriorityErrorsBox(dbread::Find(payload, "errorcode")))
        return;
    const Str strCode = dbread::String(dbread::Find(payload, "errorcode"));
    // The boxes are answered later, perhaps after the table has gone, so their callbacks run
    // through this weak token.
    CKtvLifeToken::Weak wpToken = m_lifeToken.GetWeak();
    if (strCode == "INSUFFICIENT_FUNDS") {
        ShowModalMessageBox(Str(), "message.INSUFFICIENT_FUNDS_MAKE_DEPOSIT", 2,
                            [this, wpToken](int nResult, const CKtvVariant& value) {
                                wpToken.RunIfAlive([&] { OnInsufficientFundsConfirmBoxResult(nResult, value); });
                            },
                            vecValues, Str(), 0);
        return;
    }
    // A regulatory code and any other code are told in the table's own box, which closes the table when answered.
    // The code only completes a key that is looked up; it never becomes a format.
    ShowModalMessageBox(Str(), Str("message.") + strCode, 1,
                        [this, wpToken](int, const CKtvVariant&) {
                            wpToken.RunIfAlive(
                                [&] { PostToMainStage(ZRM_KTVPOKERLIB_GAME_MODULE_CLOSE_REQUEST, CKtvVariant()); });
                        },
                        vecValues, Str(), 0);
}

void CZentrixTableLibBase::HandleDrawStart(const CKtvVariant& payload)
{
    const CKtvVariant* pDetails = dbread::Find(payload, "lotteryDetails");
    const CKtvVariant* pActive = dbread::Find(payload, "lotteryactive");
    // Both entries are required. A hello without them carries no draw and leaves the waiting
    // screen and prize data untouched.
    if (!pDetails || !pActive)
        return;
    {
        CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
        HideWaitingScreen();
    }
    const bool bActive = dbread::Bool(pActive);
    // Runs before either branch, so the prize, colours and background are in place by the time the
    // lottery starts or the waiting text returns.
    HandleLotteryStartMessage(*pDetails);
    const bool bResumed = m_spParameters && !m_spParameters->m_strResumeInstance.empty();
    bool bReadBoost = false;
    // The draw plays only when it is active and the player is neither resuming the table nor back
    // from a pause. Every other case shows the waiting text and notes the timing.
    if (bActive && !bResumed && !m_bReturnedFromPause) {
        // The extra feature gets the draw details before the lottery starts.
        if (CreateExtraFeatureLotteryInstance())
            GetExtraFeatureLottery()->PreparePossibleRun(*pDetails);
        OnStartingLottery();
        if (m_spZentrixLottery)
            m_spZentrixLottery->StartPlay(*pDetails);
        bReadBoost = m_bBoostPromotion;
    } else {
        {
            CKtvStageLock lock(GetActiveLayoutStageByCurrentOrientation());
            ShowWaitingScreenText(LeaveText("table.tournamentWillStartShortly"));
        }
        // An inactive draw stores 0, which GetRemainingIntroTimeMs takes to mean that nothing is
        // left to wait for.
        m_nDrawTimeRun = bActive ? dbread::Int(dbread::Find(payload, "lotteryrunning")) : 0;
        m_nDrawIntroLength = dbread::Int(dbread::Find(*pDetails, "totalIntroTime"));
        // The moment from which the remaining intro time is counted. It belongs with the two
        // numbers above and must be set together with them.
        m_tpHello = std::chrono::steady_clock::now();
        bReadBoost = m_bBoostPromotion && bActive;
    }
    // In both branches the boost is read only for an active draw with the promotion on. A field
    // the message lacks keeps its earlier value.
    if (const CKtvVariant* pBoost = bReadBoost ? dbread::Find(payload, "zentboost") : nullptr) {
        if (const CKtvVariant* p = dbread::Find(*pBoost, "animationtime"))
            m_nBoostAnimationTime = dbread::Int(p);
        if (const CKtvVariant* p = dbread::Find(*pBoost, "prizeid"))
            m_nBoostPrizeId = dbread::Int(p);
        if (m_spPromoViews)
            m_spPromoViews->SetBoostData(*pBoost);
    }
    // The token nudge asks the promotion about the queue this table plays.
    if (m_spPromoViews && m_spParameters && m_spParameters->m_nSngId > 0)
        m_spPromoViews->SetQueueId(static_cast<uint32_t>(m_spParameters->m_nSngId));
}

// Total length minus the part already run at the hello, minus the time since. With 12000 in total
// and 5000 run, 3000 ms after the hello leaves 4000, and from 7000 ms on the result is 0.
int32_t CZentrixTableLibBase::GetRemainingIntroTimeMs(std::chrono::steady_clock::time_point tpNow) const
{
    if (m_nDrawTimeRun <= 0)
        return 0;
    const int64_t llElapsed = std::chrono::duration_cast<std::chrono::milliseconds>(tpNow - m_tpHello).count();
    // Widened to 64 bits before subtracting, so the int fields cannot overflow here; the clamp
    // then brings the result back into range.
    const int64_t llLeft = static_cast<int64_t>(m_nDrawIntroLength) - m_nDrawTimeRun - llElapsed;
    return static_cast<int32_t>(std::clamp<int64_t>(llLeft, 0, INT32_MAX));
}

void CZentrixTableLibBase::HandleLotteryStartMessage(const CKtvVariant& details)
{
    // The draw data for the hand history starts as an empty map, so no value of an earlier draw
    // survives in it.
    m_varHandHistoryDrawData = CKtvVariant();
    m_varHandHistoryDrawData.Reset(CKtvVariant::Type::MAP);
    m_nZentrixBackgroundId = DEFAULT_BACKGROUND_ID;
    CKtvVariant* pTheme = nullptr;
    if (m_pThemeService)
        m_pThemeService->GetActiveThemeCustomProperty("zentrixData", pTheme);
    if (const CKtvVariant* pBackground = dbread::Find(details, "background")) {
        m_nZentrixBackgroundId = dbread::Int(pBackground);
        const CKtvVariant* pReplacements = pTheme ? dbread::Find(*pTheme, "backgroundReplacement") : nullptr;
        // The theme may swap the background. If it maps 4 to 9, then 9 is what the hand history,
        // the colour lookup and the table background all use.
        if (const CKtvVariant* pSwap = pReplacements ? dbread::Find(*pReplacements, Decimal(m_nZentrixBackgroundId).c_str()) : nullptr)
            m_nZentrixBackgroundId = dbread::Int(pSwap);
        m_varHandHistoryDrawData.AddToMap("background", m_nZentrixBackgroundId);
    }
    // The drawn mode is read only where "eliminationOrder" names an entry of "modeList".
    __SZentrixLotteryItemData__ drawnMode;
    const CKtvVariant* pOrder = dbread::Find(details, "eliminationOrder");
    const CKtvVariant* pModes = dbread::Find(details, "modeList");
    // The last mode in the elimination order is the drawn one: an order of 2, 0, 1 picks entry 1
    // of the mode list. A negative or too large index leaves drawnMode at its defaults.
    if (const size_t nOrder = dbread::VectorSize(pOrder)) {
        const int64_t llIndex = dbread::Int64(dbread::At(*pOrder, nOrder - 1), -1);
        if (llIndex >= 0 && static_cast<uint64_t>(llIndex) < dbread::VectorSize(pModes))
            GetZentrixLotteryItemData(dbread::At(*pModes, static_cast<size_t>(llIndex)), drawnMode);
    }
    // Reset before reading, so a message without "totalPrizes" does not show the prize of the
    // previous draw.
    m_drawPrize = __SZentrixLotteryItemData__();
    const CKtvVariant* pTotal = dbread::Find(details, "totalPrizes");
    GetZentrixLotteryItemData(pTotal, m_drawPrize);
    // HandlePrizeInfo appends to this list, so it has to be emptied first or the places of two
    // draws would run together.
    m_vecPrizesByPlace.clear();
    m_varHandHistoryDrawData.AddToMap("prizePoolValue", static_cast<long long>(m_drawPrize.llValuePerWinner));
    m_varHandHistoryDrawData.AddToMap("prizetype", m_drawPrize.nPrizeType);
    m_varHandHistoryDrawData.AddToMap("mainprizeCount", m_drawPrize.nMainPrizeCount);
    // Has to follow the background id and the prize, because the theme's colours are looked up by
    // both.
    ReadDrawColors(details, pTheme);
    if (const CKtvVariant* pPrizes = pTotal ? dbread::Find(*pTotal, "prizes") : nullptr; dbread::IsVector(pPrizes))
        for (const std::shared_ptr<CKtvVariant>& spEntry : pPrizes->AsVector())
            HandlePrizeInfo(spEntry);
    BuildPlacesText();
    // A total above the drawn mode's own value means something was added to the prize, and that is
    // what the indicator shows.
    m_bExtraIndicator = m_drawPrize.llValuePerWinner > drawnMode.llValuePerWinner;
    // Reads the prize, the text colour and the places text from members, so it must come after all
    // three are set.
    ShowBackgroundLabels();
    if (CKtvPokerTableBackgroundCtrl* pBackground = GetBackgroundCtrl()) {
        pBackground->SetTableHighlightColor(libzarn::SColor(m_uHighlightColor));
        pBackground->SetBackgroundId(m_nZentrixBackgroundId);
    }
    if (m_spBlindsPanel)
        m_spBlindsPanel->ShowExtraFeatureIndicator(m_bExtraIndicator);
}

// A theme colour pair for this background and multiplier wins; otherwise the message's "colorCode"
// is parsed. A colour found in neither keeps its previous value.
void CZentrixTableLibBase::ReadDrawColors(const CKtvVariant& details, const CKtvVariant* pTheme)
{
    bool bHighlight = false, bText = false;
    // The theme's colours are keyed by the multiplier; without a buy-in there is none to key by.
    const CKtvVariant* pCodes = pTheme && m_llQueueBuyIn > 0 ? dbread::Find(*pTheme, "tableColorCodes") : nullptr;
    const CKtvVariant* pByBackground = pCodes ? dbread::Find(*pCodes, Decimal(m_nZentrixBackgroundId).c_str()) : nullptr;
    // The key is the multiplier in hundredths, rounded down: a prize of 2500 on a buy-in of 1000
    // gives 250. The product is taken in 128 bits to avoid overflow, and a buy-in of 0 never gets
    // here as a divisor, because pCodes is then null.
    const long long llKey = static_cast<long long>(
        pByBackground ? (static_cast<__int128>(m_drawPrize.llValuePerWinner) * 100) / m_llQueueBuyIn : 0);
    const CKtvVariant* pPair = pByBackground ? dbread::Find(*pByBackground, Decimal(llKey).c_str()) : nullptr;
    // A pair must have exactly two entries, highlight first and text second; any other size falls
    // back to the message's colours.
    if (dbread::VectorSize(pPair) == 2) {
        m_uHighlightColor = dbread::UInt(dbread::At(*pPair, 0));
        m_uBackgroundTextColor = dbread::UInt(dbread::At(*pPair, 1));
        bHighlight = bText = true;
    } else if (const CKtvVariant* pCode = dbread::Find(details, "colorCode")) {
        const std::string strCode = dbread::String(pCode).c_str();
        // The part before the semicolon is the highlight and the part after it the text colour, as
        // in "1a2b3c;ffffff". Without a semicolon the whole string is the highlight and the text
        // colour is not touched.
        const size_t nSplit = strCode.find(';');
        bHighlight = ReadHexColor(strCode.substr(0, nSplit).c_str(), m_uHighlightColor);
        if (nSplit != std::string::npos)
            bText = ReadHexColor(strCode.substr(nSplit + 1).c_str(), m_uBackgroundTextColor);
    }
    // The hand history records a colour only if this message or the theme supplied it, not one
    // left over from before.
    if (bHighlight)
        m_varHandHistoryDrawData.AddToMap("colorCodeTableBack", static_cast<unsigned long long>(m_uHighlightColor));
    if (bText)
        m_varHandHistoryDrawData.AddToMap("colorCodeTableBackText", static_cast<unsigned long long>(m_uBackgroundTextColor));
}

void CZentrixTableLibBase::HandlePrizeInfo(const std::shared_ptr<CKtvVariant>& spEntry)
{
    if (!spEntry)
        return;
    const CKtvVariant* pPrize = dbread::Find(*spEntry, "prize");
    // A prize without a value counts as 0 but still fills its places, so the places after it keep
    // their position in the list.
    const int64_t llValue = pPrize ? dbread::Int64(dbread::Find(*pPrize, "value")) : 0;
    const int64_t llFirst = dbread::Int64(dbread::Find(*spEntry, "first"));
    const int64_t llLast = dbread::Int64(dbread::Find(*spEntry, "last"));
    if (llValue < 0 || llLast < llFirst)
        return;
    // Both ends belong to the range: first 4 and last 6 make three places, and 1 to 1 makes one.
    // The test below compares this with the room left and limits the subtrahend, so the unsigned
    // difference cannot wrap.
    const uint64_t uCount = static_cast<uint64_t>(llLast - llFirst) + 1;
    // Places beyond the cap are a range no table has: the whole range is ignored.
    if (uCount > MAX_PRIZE_PLACES - std::min(MAX_PRIZE_PLACES, m_vecPrizesByPlace.size()))
        return;
    // The list holds one value per place in order of arrival. GetPrizeForPlace looks up by
    // position, so it relies on the ranges coming from first place onward without gaps.
    m_vecPrizesByPlace.insert(m_vecPrizesByPlace.end(), static_cast<size_t>(uCount), llValue);
}

void CZentrixTableLibBase::BuildPlacesText()
{
    const size_t nPlaces = m_vecPrizesByPlace.size();
    // The text is built for two or three paid places. Any other number clears it, so the text of
    // an earlier draw does not linger.
    if (nPlaces != 2 && nPlaces != 3) {
        m_strPlacesText = Str();
        return;
    }
    auto amount = [this](size_t i) { return FormatMoney(m_vecPrizesByPlace[i], MONEY_FORMAT_MONEY, SPECIAL_CHIPS_FORMAT_NONE); };
    m_strPlacesText = Str("1st ") + amount(0) + " 2nd " + amount(1);
    if (nPlaces == 3)
        m_strPlacesText = m_strPlacesText + " 3rd " + amount(2);
}

// Place 1 is entry 0 of the list. Zero, a negative place or one past the last paid place earns 0,
// which IsCelebrationPrize then refuses.
int64_t CZentrixTableLibBase::GetPrizeForPlace(int32_t nPlace) const
{
    if (nPlace < 1 || static_cast<size_t>(nPlace) > m_vecPrizesByPlace.size())
        return 0;
    return m_vecPrizesByPlace[static_cast<size_t>(nPlace) - 1];
}

// The threshold itself counts: with a factor of 10 and a buy-in of 500, a prize of 5000 is
// celebrated and 4999 is not. The 128-bit product cannot overflow. With a buy-in of 0 the
// threshold is 0, so any positive prize passes.
bool CZentrixTableLibBase::IsCelebrationPrize(int64_t llPrize) const
{
    // Nothing won is never celebrated: the trophy form has no way to play again.
    return llPrize > 0 &&
           static_cast<__int128>(llPrize) >= static_cast<__int128>(m_nCelebrationFactor) * m_llQueueBuyIn;
}

} // namespace ktvpokerlib
