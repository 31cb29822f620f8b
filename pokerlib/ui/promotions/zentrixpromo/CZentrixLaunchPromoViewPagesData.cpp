// The launch-promotion page's contents: the normal list with its grouping of completed games, the mystery list,
// the time-based countdown and the non-monetary panel.

#include <algorithm>
#include <limits>
#include <map>
#include <utility>

#include "framework/assets/CLangLocalizer.h"
#include "framework/displayobj/IDisplayObject.h"
#include "framework/displayobj/layouts/CScrollLayout.h"
#include "framework/displayobj/text/ITextField.h"
#include "pokerlib/db/tables/lobby/CKtvPokerSNGQueueRecord.h"
#include "pokerlib/db/tables/lobby/IKtvPokerDBSNGQueuesTable.h"
#include "pokerlib/displayobject/controls/CDigitalDigitCell.h"
#include "pokerlib/services/promotions/IPromotionProviderItemZentrixPromo.h"
#include "pokerlib/ui/lobby/CZentrixPromoBannerPage.h"
#include "pokerlib/ui/promotions/zentrixpromo/CZentrixLaunchPromoViewPages.h"
#include "pokerlib/utils/CDateTimeUtil.h"
#include "pokerlib/utils/CKtvPokerCurrencyFormatter.h"
#include "pokerlib/utils/CKtvPokerLibHelpersCollection.h"
#include "shared/text/KtvStringUtils.h"

namespace ktvpokerlib {

namespace {

using Objects = CPromotionPageObjects;

// A round is open while fewer of its entries hit the jackpot than it has entries.
bool IsOpen(const SZentrixLaunchPromoJackpotHitData& data) { return data.m_uHitCount < data.m_uEntryCount; }

// Seconds from now to a server time, signed whatever the time's size.
int64_t SecondsUntilServerTime(uint64_t nTarget)
{
    const int64_t nNow = CDateTimeUtil::GetTimestamp();
    // Times past the signed range are cut to its maximum first; cast directly, they would turn
    // negative and look long past.
    const int64_t nTarget64 = static_cast<int64_t>(std::min<uint64_t>(nTarget, std::numeric_limits<int64_t>::max()));
    // With a negative clock the subtraction adds to the target and could overflow. For nNow = -5,
    // targets above max - 5 give max instead. With nNow at zero or more, both operands are
    // non-negative, so the difference always fits.
    if (nNow < 0 && nTarget64 > std::numeric_limits<int64_t>::max() + nNow)
        return std::numeric_limits<int64_t>::max();
    return nTarget64 - nNow;
}

TKtvString<char> Decimal(long long nValue) { return std::to_string(nValue).c_str(); }

} // namespace

// Turns the queue and buy-in pairs into at most nRows row plans, ordered by buy-in and then by id.
// Open queues get a row each, while the completed queues of one buy-in share a single row that
// sums their entries. For example, queues 3 and 7 at buy-in 100, both completed with 10 and 5
// entries, become one row for queue 3 with nTotalRounds 15. A queue without data, or one that
// fnAvailable turns down, gets no row of its own.
std::vector<CZentrixLaunchPromoViewPages::SRowPlan>
CZentrixLaunchPromoViewPages::PlanNormalList(QueueBuyIns vecPairs, size_t nRows, const DataLookup& fnData,
                                             const AvailabilityLookup& fnAvailable)
{
    // Sorting brings equal buy-ins together, which both the reset of vecGrouped and the inner loop
    // below depend on. The id as second key keeps the row order the same between updates.
    std::stable_sort(vecPairs.begin(), vecPairs.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    std::vector<SRowPlan> vecPlan;
    std::vector<int32_t> vecGrouped;
    for (size_t n = 0; n < vecPairs.size(); ++n) {
        const auto& [nId, nBuyIn] = vecPairs[n];
        // vecGrouped holds ids of the current buy-in only, so an id that also occurs under another
        // buy-in is still looked at there.
        if (n > 0 && vecPairs[n - 1].second != nBuyIn)
            vecGrouped.clear();
        // This queue's entries are already counted in the completed row above it, so a row of its
        // own would count them twice.
        if (std::find(vecGrouped.begin(), vecGrouped.end(), nId) != vecGrouped.end())
            continue;
        HitDataPtr spData = fnData ? fnData(nId) : nullptr;
        if (!spData || vecPlan.size() >= nRows || !fnAvailable || !fnAvailable(nId))
            continue;
        SRowPlan plan;
        plan.nQueueId = nId;
        plan.nBuyIn = nBuyIn;
        plan.spData = spData;
        // A record with as many hits as entries is completed, and so is one with zero entries,
        // since 0 < 0 is false.
        const bool bOpen = IsOpen(*spData);
        if (bOpen) {
            plan.eKind = spData->m_bActive ? eRowKind::ACTIVE : eRowKind::PENDING;
        } else {
            plan.eKind = eRowKind::COMPLETED;
            plan.nTotalRounds = spData->m_uEntryCount;
            // Only later pairs need a look: an earlier completed queue that had got a row would
            // have put this one into vecGrouped, and the loop would not have come here. fnData can
            // be called unchecked, because spData came from it.
            for (size_t k = n + 1; k < vecPairs.size() && vecPairs[k].second == nBuyIn; ++k) {
                HitDataPtr spOther = fnData(vecPairs[k].first);
                if (!spOther || IsOpen(*spOther))
                    continue;
                // Grouped queues are not put to fnAvailable: their entries count towards the total
                // once the first queue of the group has a row. Open queues are skipped here and
                // get their turn in the outer loop.
                vecGrouped.push_back(vecPairs[k].first);
                plan.nTotalRounds += spOther->m_uEntryCount;
            }
        }
        vecPlan.push_back(std::move(plan));
    }
    return vecPlan;
}

// Works out what the countdown shows. Hours stay visible until the phase has started; after that
// TimeBasedFor decides from the time left.
CZentrixLaunchPromoViewPages::SClock CZentrixLaunchPromoViewPages::ClockFor(int64_t nSecondsLeft, bool bPhaseStarted)
{
    const CZentrixPromoBannerPage::STimeBased timeBased = CZentrixPromoBannerPage::TimeBasedFor(nSecondsLeft);
    SClock clock;
    clock.strText = timeBased.strText;
    clock.bHoursShown = !bPhaseStarted || timeBased.bHoursShown;
    // The first two cells are the hour digits. When they are hidden, the text starts at cell 2 so
    // that it fills the cells that remain visible.
    clock.nStartCell = clock.bHoursShown ? 0 : 2;
    return clock;
}

std::shared_ptr<CKtvPokerSNGQueueRecord> CZentrixLaunchPromoViewPages::Queue(int32_t nQueueId) const
{
    // Negative ids mean no queue and are stopped before the cast, which would turn -1 into
    // 4294967295. Callers have to expect null, both for this and for a missing table.
    return m_pQueues && nQueueId >= 0 ? m_pQueues->GetQueueById(static_cast<uint32_t>(nQueueId)) : nullptr;
}

libzarn::SColor CZentrixLaunchPromoViewPages::WidgetColour(int64_t nBuyIn) const
{
    // The colour map is keyed by 32-bit values. Without this check a buy-in of 4294967396 would be
    // narrowed to 100 and take the colour of that buy-in. Out-of-range and unlisted buy-ins get
    // the same default.
    if (nBuyIn < std::numeric_limits<int32_t>::min() || nBuyIn > std::numeric_limits<int32_t>::max())
        return 0xffffffff;
    auto it = m_mapWidgetColours.find(static_cast<int32_t>(nBuyIn));
    return it == m_mapWidgetColours.end() ? libzarn::SColor(0xffffffff) : it->second;
}

// Formats through the cache m_mapAmounts, which UpdateViewData empties at the start of each pass.
// Without a formatter the result is an empty string, and nothing is cached.
TKtvString<char> CZentrixLaunchPromoViewPages::Amount(int64_t nAmount) const
{
    if (!m_spFormatter)
        return TKtvString<char>();
    // Rows of one buy-in show the same amounts: each is formatted once per update.
    auto it = m_mapAmounts.find(nAmount);
    if (it == m_mapAmounts.end())
        it = m_mapAmounts.emplace(nAmount, m_spFormatter->FormatEuro(nAmount, libzarn::FORMAT_AMOUNT_AUTO_GROUPED)).first;
    return it->second;
}

TKtvString<char> CZentrixLaunchPromoViewPages::GameName(const CKtvPokerSNGQueueRecord& queue) const
{
    return CKtvPokerLibHelpersCollection::GetZenTrixGameTypeStringFromTags(queue.GetTags(), m_pLocalizer);
}

TKtvString<char> CZentrixLaunchPromoViewPages::Text(const char* pszKey) const
{
    return Objects::Localized(m_pLocalizer, pszKey);
}

// Does nothing for an object that is missing or is not a text field, so rows may lack either of
// their texts.
void CZentrixLaunchPromoViewPages::SetColouredText(libzarn::IDisplayObject* pObject, const TKtvString<char>& strText,
                                                   libzarn::SColor colour)
{
    if (libzarn::ITextField* pText = Objects::AsText(pObject)) {
        pText->SetFontColor(colour);
        pText->SetText(strText);
    }
}

// Entry point of a full refresh: it shows exactly one of the three panels and then fills it. The
// jurisdiction is decided first, so a non-monetary one hides the countdown and the lists even for
// a time-based promotion.
void CZentrixLaunchPromoViewPages::UpdateViewData()
{
    if (!m_pObjects || !m_pItem || !m_pQueues)
        return;
    // The language or the format may have changed since the last update.
    m_mapAmounts.clear();
    const bool bTimeBased = m_pItem->IsTimeBased();
    const bool bMonetary = CKtvPokerLibHelpersCollection::IsPromotionsJurisdictionMonetary();
    Objects::SetVisible(m_pObjects->spScroll.get(), bMonetary && !bTimeBased);
    Objects::SetVisible(m_pObjects->spTimeBased.get(), bMonetary && bTimeBased);
    Objects::SetVisible(m_pObjects->spNonMonetary.get(), !bMonetary);
    // The time-based flag is passed on because the non-monetary panel takes its data from a
    // different call in that case. Mystery and normal promotions share the scroll panel and its
    // rows.
    if (!bMonetary)
        UpdateViewDataForNonMonetary(bTimeBased);
    else if (bTimeBased)
        UpdateViewDataForTimeBasedJP(true);
    else if (m_pItem->IsMystery())
        UpdateViewDataForMysteryJP();
    else
        ShowNormalList();
}

// Collects the queues, lets PlanNormalList decide which rows to show, and then fills the row
// objects from the plan. The decisions stay in the planner, which sees the promotion only through
// the two lookups passed to it.
void CZentrixLaunchPromoViewPages::ShowNormalList()
{
    Objects::SetVisible(m_pObjects->spMysteryInfoContainer.get(), false);
    // Each queue is read once per update: its record serves the rows below.
    QueueBuyIns vecPairs;
    std::vector<std::pair<int32_t, std::shared_ptr<CKtvPokerSNGQueueRecord>>> vecQueues;
    for (int nId : m_pQueues->GetJPSNGIds("HoldEm", {})) {
        if (std::shared_ptr<CKtvPokerSNGQueueRecord> spQueue = Queue(nId)) {
            // Both vectors are filled together, so every id in the plan has a non-null record in
            // vecQueues. The lookup by lower_bound below relies on this and does not test for a
            // miss.
            vecPairs.emplace_back(nId, spQueue->GetBuyIn());
            vecQueues.emplace_back(nId, std::move(spQueue));
        }
    }
    // Ordered by id for the binary search below; vecPairs is sorted separately, by buy-in.
    std::sort(vecQueues.begin(), vecQueues.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // State of the previous update is dropped first. If no row turns out to be active, the id
    // stays -1.
    m_nActiveGameId = -1;
    m_vecRowGameIds.clear();
    IPromotionProviderItemZentrixPromo* pItem = m_pItem;
    // The number of row objects is passed as the limit, which keeps vecRows[k] in range for each
    // plan below. Both lookups refuse negative ids before casting them to unsigned.
    const std::vector<SRowPlan> vecPlan = PlanNormalList(
        std::move(vecPairs), m_pObjects->vecRows.size(),
        [pItem](int32_t nId) { return nId >= 0 ? pItem->GetPromotionDataBySngId(static_cast<uint32_t>(nId)) : nullptr; },
        [pItem](int32_t nId) { return nId >= 0 && pItem->IsZentrixGameAvailableForPromo(static_cast<uint32_t>(nId)); });
    const SRowTexts texts = RowTexts();
    for (size_t k = 0; k < vecPlan.size(); ++k) {
        const SRowPlan& plan = vecPlan[k];
        const SItemObjects& row = m_pObjects->vecRows[k];
        const auto itQueue = std::lower_bound(vecQueues.begin(), vecQueues.end(), plan.nQueueId,
                                              [](const auto& entry, int32_t nId) { return entry.first < nId; });
        const CKtvPokerSNGQueueRecord& queue = *itQueue->second;
        if (row.spWidget)
            row.spWidget->SetColor(WidgetColour(plan.nBuyIn));
        if (plan.eKind == eRowKind::ACTIVE) {
            // If several rows are active, the last one in plan order stays as the active game.
            m_nActiveGameId = plan.nQueueId;
            FillActiveRow(row, queue, plan.nBuyIn, *plan.spData, texts.strActive, true);
        } else if (plan.eKind == eRowKind::PENDING) {
            FillPendingRow(row, queue, plan.nBuyIn, *plan.spData, texts.strPending);
        } else {
            FillCompletedRow(row, queue, plan, texts);
        }
        // Rows are reused from update to update, so an open row has to switch back on the
        // indicator and touch that a completed row switched off.
        if (plan.eKind != eRowKind::COMPLETED) {
            Objects::SetVisible(row.spSelectIndicator.get(), true);
            if (row.spTouch)
                row.spTouch->SetTouchable(true);
            // m_vecRowGameIds runs parallel to the rows: entry k belongs to row k.
            // FillCompletedRow adds the entry for completed rows, so each row adds exactly one.
            m_vecRowGameIds.push_back(plan.nQueueId);
        }
        Objects::SetVisible(row.spRow.get(), true);
        // Done after the row has been filled and made visible, so its bounds are read in its new
        // state.
        if (plan.eKind == eRowKind::ACTIVE)
            ScrollRowIntoView(row);
    }
    // Rows beyond the plan may still show content from an earlier, longer list.
    HideRowsFrom(vecPlan.size());
}

CZentrixLaunchPromoViewPages::SRowTexts CZentrixLaunchPromoViewPages::RowTexts() const
{
    SRowTexts texts;
    texts.strActive = Text("zentrixPromoPopup.text.activeItem");
    texts.strPending = Text("zentrixPromoPopup.text.pendingItem");
    texts.strCompleted = Text("zentrixPromoPopup.text.completedItem");
    texts.strCompletedWithGame = Text("zentrixPromoPopup.text.completedItemWithGameName");
    return texts;
}

// Fills the texts of a running game, for the normal and the mystery list. The template receives
// prize pool, games left, buy-in and game name in that order. Only the normal list asks for the
// value field.
void CZentrixLaunchPromoViewPages::FillActiveRow(const SItemObjects& row, const CKtvPokerSNGQueueRecord& queue,
                                                 int64_t nBuyIn, const SZentrixLaunchPromoJackpotHitData& data,
                                                 const TKtvString<char>& strTemplate, bool bShowValue)
{
    const TKtvString<char> strPrizePool =
        Amount(CKtvPokerLibHelpersCollection::GetJPSNGPrizepoolValue(data.m_uGuaranteedMultiplier, nBuyIn, &queue));
    // Never shown below zero: 500 rounds with 480 played leave 20, while 510 played would give -10
    // and shows 0.
    const int64_t nGamesLeft = std::max<int64_t>(0, static_cast<int64_t>(data.m_uMaxRounds) - data.m_uTournamentsPlayed);
    const TKtvString<char> strGamesLeft = Decimal(nGamesLeft);
    const TKtvString<char> strBuyIn = Amount(nBuyIn);
    const TKtvString<char> strGame = GameName(queue);
    SetColouredText(row.spTextDesc.get(),
                    FormatStringWithTags(strTemplate.c_str(), strPrizePool.c_str(), strGamesLeft.c_str(),
                                         strBuyIn.c_str(), strGame.c_str()),
                    m_textActive);
    Objects::SetVisible(row.spTextDesc.get(), true);
    if (bShowValue) {
        // Entries that have not hit yet: 5 entries with 2 hits show 3.
        SetColouredText(row.spTextValue.get(), Decimal(static_cast<int64_t>(data.m_uEntryCount) - data.m_uHitCount),
                        m_textActive);
    }
    Objects::SetVisible(row.spTextValue.get(), bShowValue);
}

// Like the active row, but the template takes only prize pool and game name, and the value field
// is always shown.
void CZentrixLaunchPromoViewPages::FillPendingRow(const SItemObjects& row, const CKtvPokerSNGQueueRecord& queue,
                                                  int64_t nBuyIn, const SZentrixLaunchPromoJackpotHitData& data,
                                                  const TKtvString<char>& strTemplate)
{
    const TKtvString<char> strPrizePool =
        Amount(CKtvPokerLibHelpersCollection::GetJPSNGPrizepoolValue(data.m_uGuaranteedMultiplier, nBuyIn, &queue));
    const TKtvString<char> strGame = GameName(queue);
    SetColouredText(row.spTextDesc.get(),
                    FormatStringWithTags(strTemplate.c_str(), strPrizePool.c_str(), strGame.c_str()),
                    m_textNormal);
    SetColouredText(row.spTextValue.get(), Decimal(static_cast<int64_t>(data.m_uEntryCount) - data.m_uHitCount),
                    m_textNormal);
    Objects::SetVisible(row.spTextDesc.get(), true);
    Objects::SetVisible(row.spTextValue.get(), true);
}

// Fills the shared row of a buy-in's completed games and makes it inert: no value, no indicator,
// no touch.
void CZentrixLaunchPromoViewPages::FillCompletedRow(const SItemObjects& row, const CKtvPokerSNGQueueRecord& queue,
                                                    const SRowPlan& plan, const SRowTexts& texts)
{
    const TKtvString<char> strTotal = Decimal(static_cast<long long>(plan.nTotalRounds));
    // The multiplier is passed as 0, so the amount does not depend on the record's guaranteed
    // multiplier, which may differ between the grouped queues.
    const TKtvString<char> strPrizePool =
        Amount(CKtvPokerLibHelpersCollection::GetJPSNGPrizepoolValue(0, plan.nBuyIn, &queue));
    TKtvString<char> strText;
    // A total equal to the queue's own entries means that no other queue added any, so the game
    // can be named. With 10 entries of its own and 5 from another queue the total is 15, and the
    // text without a name is used, as the row may cover different games.
    if (plan.nTotalRounds == plan.spData->m_uEntryCount) {
        const TKtvString<char> strGame = GameName(queue);
        strText = FormatStringWithTags(texts.strCompletedWithGame.c_str(), strTotal.c_str(), strPrizePool.c_str(),
                                       strGame.c_str());
    } else {
        strText = FormatStringWithTags(texts.strCompleted.c_str(), strTotal.c_str(), strPrizePool.c_str());
    }
    SetColouredText(row.spTextDesc.get(), strText, m_textCompleted);
    Objects::SetVisible(row.spTextDesc.get(), true);
    Objects::SetVisible(row.spTextValue.get(), false);
    Objects::SetVisible(row.spSelectIndicator.get(), false);
    if (row.spTouch)
        row.spTouch->SetTouchable(false);
    // The 0 holds the place of a row that cannot be selected; without it the ids of the rows below
    // would move up by one.
    m_vecRowGameIds.push_back(0);
}

// Moves the list only when the row is not fully inside it, so a refresh leaves the position alone
// while the active row can be seen.
void CZentrixLaunchPromoViewPages::ScrollRowIntoView(const SItemObjects& row)
{
    auto* pScroll = dynamic_cast<libzarn::CScrollLayout*>(m_pObjects->spScroll.get());
    if (!pScroll || !row.spRow)
        return;
    libzarn::TRect<int> bounds;
    row.spRow->GetBounds(pScroll, bounds);
    // A bottom edge smaller than the row's height means that the row begins above the top edge:
    // with height 60 and bottom 40 it starts at -20. For the lower edge, a list 400 high and a
    // bottom of 430 give 30.
    if (bounds.bottom < row.spRow->GetHeight())
        pScroll->ScrollTo(bounds.top);
    else if (bounds.bottom > pScroll->GetHeight())
        pScroll->ScrollTo(bounds.bottom - pScroll->GetHeight());
}

void CZentrixLaunchPromoViewPages::HideRowsFrom(size_t nFirst)
{
    for (size_t k = nFirst; k < m_pObjects->vecRows.size(); ++k)
        Objects::SetVisible(m_pObjects->vecRows[k].spRow.get(), false);
}

// Shows either the one active game in the first row or, while none is active, the games that may
// come, as plain rows. The info text is switched to match. Rows that are not used are hidden at
// the end.
void CZentrixLaunchPromoViewPages::UpdateViewDataForMysteryJP()
{
    if (!m_pObjects || !m_pItem)
        return;
    m_vecRowGameIds.clear();
    size_t nUsed = 0;
    libzarn::ITextField* pInfo = Objects::AsText(m_pObjects->spMysteryInfoText.get());
    if (HitDataPtr spActive = m_pItem->GetActiveJPGameData()) {
        m_vecRowGameIds.push_back(spActive->m_iTemplateId);
        std::shared_ptr<CKtvPokerSNGQueueRecord> spQueue = Queue(spActive->m_iTemplateId);
        if (spQueue && !m_pObjects->vecRows.empty()) {
            const SItemObjects& row = m_pObjects->vecRows[0];
            if (row.spWidget)
                row.spWidget->SetColor(WidgetColour(spQueue->GetBuyIn()));
            // The last argument keeps the value field hidden, so the number of entries left is not
            // shown in the mystery list.
            FillActiveRow(row, *spQueue, spQueue->GetBuyIn(), *spActive, Text("zentrixPromoPopup.text.activeItem"), false);
            Objects::SetVisible(row.spSelectIndicator.get(), true);
            if (row.spTouch)
                row.spTouch->SetTouchable(true);
            Objects::SetVisible(row.spRow.get(), true);
            nUsed = 1;
        }
        if (pInfo)
            pInfo->SetTextLangId(m_strMysteryActiveLangId);
    } else {
        // In this branch m_vecRowGameIds stays empty, which fits rows that cannot be touched.
        struct SCandidate {
            int32_t nQueueId;
            int64_t nBuyIn;
            TKtvString<char> strGame;
        };
        std::vector<SCandidate> vecCandidates;
        std::vector<HitDataPtr> vecRecords;
        m_pItem->GetPromotionRecords(vecRecords);
        for (const HitDataPtr& spRecord : vecRecords) {
            // Null records and records whose queue is not in the table are left out, since neither
            // buy-in nor name could be shown.
            std::shared_ptr<CKtvPokerSNGQueueRecord> spQueue = spRecord ? Queue(spRecord->m_iTemplateId) : nullptr;
            if (spQueue)
                vecCandidates.push_back({spRecord->m_iTemplateId, spQueue->GetBuyIn(), GameName(*spQueue)});
        }
        // Equal buy-ins keep one order between refreshes: the queue id decides.
        std::stable_sort(vecCandidates.begin(), vecCandidates.end(), [](const SCandidate& a, const SCandidate& b) {
            return a.nBuyIn != b.nBuyIn ? a.nBuyIn < b.nBuyIn : a.nQueueId < b.nQueueId;
        });
        nUsed = std::min(vecCandidates.size(), m_pObjects->vecRows.size());
        for (size_t k = 0; k < nUsed; ++k) {
            const SItemObjects& row = m_pObjects->vecRows[k];
            if (row.spWidget)
                row.spWidget->SetColor(WidgetColour(vecCandidates[k].nBuyIn));
            SetColouredText(row.spTextDesc.get(), Amount(vecCandidates[k].nBuyIn) + " " + vecCandidates[k].strGame,
                            m_textNormal);
            Objects::SetVisible(row.spTextDesc.get(), true);
            // Each property is set here because the same row objects may have served as active
            // rows before, with indicator and touch switched on.
            Objects::SetVisible(row.spTextValue.get(), false);
            Objects::SetVisible(row.spSelectIndicator.get(), false);
            if (row.spTouch)
                row.spTouch->SetTouchable(false);
            Objects::SetVisible(row.spRow.get(), true);
        }
        if (pInfo)
            pInfo->SetTextLangId(m_strMysteryWaitingLangId);
    }
    Objects::SetVisible(m_pObjects->spMysteryInfoContainer.get(), true);
    HideRowsFrom(nUsed);
}

// Refreshes the countdown to the start of the next phase or, once it runs, to its end. The digits
// are redone on each call, the longer text only when forced or when the countdown has jumped up.
void CZentrixLaunchPromoViewPages::UpdateViewDataForTimeBasedJP(bool bForce)
{
    if (!m_pObjects || !m_pItem)
        return;
    HitDataPtr spPhase = m_pItem->GetNextAvailableTimeBasedJPGameData();
    Objects::SetVisible(m_pObjects->spPhaseInfo.get(), spPhase != nullptr);
    // Returning here also leaves the timer unset, so without a phase this method does not schedule
    // another pass.
    if (!spPhase)
        return;
    const int64_t nUntilStart = SecondsUntilServerTime(spPhase->m_ullStartingTime);
    const bool bStarted = nUntilStart <= 0;
    // The target changes at the start: 120 seconds before it, 120 is shown; 30 seconds after it,
    // with the end 570 seconds away, 570 is shown. A phase already over shows 0.
    const int64_t nLeft = std::max<int64_t>(0, bStarted ? SecondsUntilServerTime(spPhase->m_ullEndingTime) : nUntilStart);
    // Towards one target the time left only shrinks, so a larger value means a new target, for
    // example from 1 to 600 when a phase begins. The text is then redone without bForce. The
    // comparison has to come before the last value is overwritten.
    const bool bGrew = nLeft > m_nLastCountdown;
    m_nLastCountdown = nLeft;
    const SClock clock = ClockFor(nLeft, bStarted);
    Objects::SetVisible(m_pObjects->spHourDigits.get(), clock.bHoursShown);
    CZentrixPromoBannerPage::SpreadOverCells(clock.strText, m_pObjects->vecDigits, clock.nStartCell);
    if (m_pObjects->spTimeBased)
        m_pObjects->spTimeBased->SetTimer(m_nCountdownPeriodMs, false);
    if (!bForce && !bGrew)
        return;
    libzarn::ITextField* pTimerText = Objects::AsText(m_pObjects->spTimerText.get());
    if (!pTimerText)
        return;
    // The wording follows the record's active flag, not bStarted, which is worked out from the
    // clock.
    if (!spPhase->m_bActive) {
        pTimerText->SetText(Text("zentrixPromo.text.timeBased.nextJackpot"));
        return;
    }
    if (std::shared_ptr<CKtvPokerSNGQueueRecord> spQueue = Queue(spPhase->m_iTemplateId)) {
        const int64_t nBuyIn = spQueue->GetBuyIn();
        const TKtvString<char> strPrize = Amount(
            CKtvPokerLibHelpersCollection::GetJPSNGPrizepoolValue(spPhase->m_uGuaranteedMultiplier, nBuyIn, spQueue.get()));
        const TKtvString<char> strBuyIn = Amount(nBuyIn);
        const TKtvString<char> strGame = GameName(*spQueue);
        pTimerText->SetText(FormatStringWithTags(Text("zentrixPromo.text.timeBased.jackpotHitWithin").c_str(),
                                                 strPrize.c_str(), strBuyIn.c_str(), strGame.c_str()));
    }
}

// Fills the panel used where the jurisdiction is not monetary. It shows the boosted game while the
// record is flagged active and the not-active notice otherwise.
void CZentrixLaunchPromoViewPages::UpdateViewDataForNonMonetary(bool bTimeBased)
{
    if (!m_pObjects || !m_pItem)
        return;
    HitDataPtr spData = bTimeBased ? m_pItem->GetNextAvailableTimeBasedJPGameData() : m_pItem->GetActiveJPGameData();
    const bool bActive = spData && spData->m_bActive;
    if (bActive) {
        if (std::shared_ptr<CKtvPokerSNGQueueRecord> spQueue = Queue(spData->m_iTemplateId)) {
            const int64_t nBuyIn = spQueue->GetBuyIn();
            Objects::SetText(m_pObjects->spBoostedPrizePool.get(),
                             Amount(CKtvPokerLibHelpersCollection::GetJPSNGPrizepoolValue(spData->m_uGuaranteedMultiplier,
                                                                                          nBuyIn, spQueue.get())));
            Objects::SetText(m_pObjects->spBoostedStake.get(), Amount(nBuyIn));
            Objects::SetText(m_pObjects->spGameType.get(), GameName(*spQueue));
        }
    }
    // The two parts exclude each other, and they are switched after the texts are set, so the
    // active part appears with its new contents.
    Objects::SetVisible(m_pObjects->spNotActive.get(), !bActive);
    Objects::SetVisible(m_pObjects->spNonMonetaryActive.get(), bActive);
    Objects::SetVisible(m_pObjects->spNonMonetary.get(), true);
}

} // namespace ktvpokerlib
